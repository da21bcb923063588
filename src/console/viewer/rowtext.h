#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qv {

// A row of the alert log as it is drawn: UTF-8 decoded, with the byte offset of every character
// so that a click, a selection and a search hit map between bytes and characters. A byte that
// is not part of valid UTF-8 and a control character show as U+FFFD (a binary log stays
// readable and never moves the layout); a tab shows as a blank.
struct RowText
{
    QString text;
    // byteOf[i] is the offset in the row of character i; byteOf[text.size()] is the row's length.
    QList<qsizetype> byteOf;

    // The character that holds (or, past the end, follows) the byte offset.
    qsizetype characterAt(qsizetype byteOffset) const;
};

RowText decoderow(QByteArrayView bytes);

} // namespace qv
