/*
 * Decodes one row's bytes to display text, with a parallel byteOf list that maps each UTF-16 unit
 * back to its byte offset, plus a final entry for the row's end. Valid UTF-8 becomes its
 * characters and tabs become spaces. Control bytes and invalid bytes each become one replacement
 * character. characterAt searches byteOf to turn a byte offset into a character index.
 */
#include "console/viewer/rowtext.h"

#include <algorithm>

namespace qv {

namespace {

constexpr char16_t replacement = 0xFFFD;

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at i and its code point; 0 when it is not valid.
int sequence(QByteArrayView bytes, qsizetype i, char32_t *codepoint)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // Leads 0xC0, 0xC1 and those above 0xF4 are refused outright, since they can only start
    // overlong or out-of-range sequences.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if (!continuation(at(i + k)))
            return 0;
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms such as E0 80 80 for U+0000; surrogate code points and
    // values above U+10FFFF are refused too.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codepoint = value;
    return length;
}

} // namespace

qsizetype RowText::characterAt(qsizetype byteOffset) const
{
    // byteOf is ascending, so upper_bound less one is the last character starting at or before the
    // offset. Example: byteOf {0,1,3} and offset 2 give index 1.
    const auto found = std::upper_bound(byteOf.cbegin(), byteOf.cend(), byteOffset);
    qsizetype index = std::max<qsizetype>(0, (found - byteOf.cbegin()) - 1);
    // Never between the halves of a surrogate pair.
    while (index > 0 && byteOf[index - 1] == byteOf[index])
        --index;
    return index;
}

RowText decoderow(QByteArrayView bytes)
{
    RowText row;
    row.text.reserve(bytes.size());
    row.byteOf.reserve(bytes.size() + 1);
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            row.byteOf.append(i);
            if (byte == '\t')
                row.text.append(u' ');
            else if (byte < 0x20 || byte == 0x7F)
                row.text.append(QChar(replacement));
            else
                row.text.append(QChar(char16_t(byte)));
            ++i;
            continue;
        }
        char32_t codepoint = 0;
        const int length = sequence(bytes, i, &codepoint);
        // A bad sequence costs only its first byte, so decoding resumes at the next byte and a
        // valid character that follows is still found.
        if (length == 0) {
            row.byteOf.append(i);
            row.text.append(QChar(replacement));
            ++i;
            continue;
        }
        if (codepoint > 0xFFFF) {
            // Both halves of a surrogate pair point at the sequence's first byte.
            row.byteOf.append(i);
            row.byteOf.append(i);
            row.text.append(QChar::highSurrogate(codepoint));
            row.text.append(QChar::lowSurrogate(codepoint));
        } else {
            row.byteOf.append(i);
            row.text.append(QChar(char16_t(codepoint)));
        }
        i += length;
    }
    row.byteOf.append(bytes.size());
    return row;
}

} // namespace qv
