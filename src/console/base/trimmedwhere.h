#pragma once

#include <QStringView>

namespace qv {

// The text without the characters at either end for which drop holds. Qt's trimmed() drops
// Unicode blanks; the files read here each have their own idea of a blank.
template <typename Predicate> QStringView trimmedwhere(QStringView text, Predicate drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text.at(begin)))
        ++begin;
    while (end > begin && drop(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace qv
