/*
 * Splits a rule's option list at the ";" outside quotes, trimming only ASCII blanks. optionspans
 * scans once, tracking whether it is inside a quote, and records for each non-blank option where
 * it starts, where its text stops and where the next begins. makeoption turns a span into name,
 * value and whole text; splitoptions does this for every span.
 */
#include "console/ruletools/optionsplit.h"

#include "console/base/trimmedwhere.h"

namespace qv {

namespace {

bool isasciiblank(QChar c)
{
    // Space, or the control range from tab to carriage return (tab, line feed, vertical tab, form
    // feed, carriage return).
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

TOptionText makeoption(QStringView text, const TOptionSpan &span)
{
    TOptionText option;
    option.start = span.start;
    option.end = span.end;
    option.unclosedquote = span.unclosedquote;
    option.text = asciitrimmed(text.mid(span.start, span.stop - span.start)).toString();
    // Only the first colon splits, so a value keeps its own colons: pcre:"/a:b/" gives the name
    // pcre and the value "/a:b/".
    const qsizetype colon = option.text.indexOf(u':');
    if (colon < 0) {
        option.name = option.text.toLower();
    } else {
        option.name = asciitrimmed(option.text.left(colon)).toString().toLower();
        option.value = asciitrimmed(option.text.mid(colon + 1)).toString();
    }
    return option;
}

} // namespace

QStringView asciitrimmed(QStringView text)
{
    return trimmedwhere(text, isasciiblank);
}

QVarLengthArray<TOptionSpan, 32> optionspans(QStringView text)
{
    QVarLengthArray<TOptionSpan, 32> spans;
    qsizetype start = 0;
    bool quoted = false;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Steps over the escaped character, so \" does not close the quote.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            // An empty or blank option such as the middle of ";;" gives no span, but the next
            // option still starts after it.
            if (!asciitrimmed(text.mid(start, i - start)).isEmpty())
                spans.append({start, i, i + 1});
            start = i + 1;
        }
    }
    if (!asciitrimmed(text.mid(start)).isEmpty()) {
        // An unclosed quote runs to the end; its last ";" still ends the option, as it would
        // have without the quote, so that writing the option back adds no second one.
        qsizetype stop = length;
        while (stop > start && isasciiblank(text.at(stop - 1)))
            --stop;
        // stop stays above start here, since the remaining text is not blank, so stop - 1 is
        // inside it.
        if (quoted && text.at(stop - 1) == u';')
            --stop;
        spans.append({start, stop, length, quoted});
    }
    return spans;
}

QList<TOptionText> splitoptions(QStringView text)
{
    QList<TOptionText> options;
    for (const TOptionSpan &span : optionspans(text))
        options.append(makeoption(text, span));
    return options;
}

QString optiontext(const QString &name, const QString &value)
{
    return value.isEmpty() ? name : name + u':' + value;
}

} // namespace qv
