#pragma once

#include <QByteArrayView>

namespace qv {

// The first occurrence of needle in haystack, comparing ASCII letters without regard to case
// and every other byte as it is; -1 when there is none. Horspool's skip table over case-folded
// bytes: the text is read once, never copied or folded whole.
qint64 caselessfind(QByteArrayView haystack, QByteArrayView needle);

} // namespace qv
