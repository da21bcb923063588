/*
 * Reduces a Snort option list to a comparison string. split cuts it at semicolons outside quotes
 * into lower-cased names and values, normal rewrites each option in one canonical spelling, and
 * detectionsignature arranges the results into an ordered chain of payload checks, each content
 * carrying its modifiers, followed by a sorted set of the rest.
 */
#include "support/ruledetection.h"

#include <QStringList>
#include <algorithm>

namespace qv::test {

namespace {

struct Option
{
    QString name;
    QString value;
};

// A deliberately plain splitter, independent of the one under test: quotes and backslashes
// inside quotes are honoured.
QList<Option> split(const QString &text)
{
    QList<Option> options;
    QString current;
    bool quoted = false;
    const auto flush = [&] {
        const QString option = current.trimmed();
        current.clear();
        if (option.isEmpty())
            return;
        const qsizetype colon = option.indexOf(u':');
        options.append(colon < 0 ? Option{option.toLower(), QString()}
                                 : Option{option.left(colon).trimmed().toLower(),
                                          option.mid(colon + 1).trimmed()});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a backslash and the character after it are copied together and skipped
        // past, so an escaped quote does not end the quoted text.
        if (quoted && c == u'\\' && i + 1 < text.size()) {
            current += c;
            current += text.at(++i);
            continue;
        }
        // The quote itself still falls through to be copied, and a semicolon separates only
        // outside quotes: content:"a;b"; nocase gives two options.
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted)
            flush();
        else
            current += c;
    }
    // The text after the last semicolon, or a list with none, still becomes an option; blank
    // pieces are dropped.
    flush();
    return options;
}

QString normal(const Option &option)
{
    QString v = option.value;
    const QString &n = option.name;
    // Only for these names are surrounding quotes dropped, so ttl:"<5" and ttl:<5 compare equal.
    if ((n == u"ttl" || n == u"tos" || n == u"id" || n == u"logto") && v.startsWith(u'"') &&
        v.endsWith(u'"') && v.size() >= 2)
        v = v.mid(1, v.size() - 2);
    // All blanks go, inside content strings too, so |00 00| and |0000| match.
    v.remove(u' ');
    if (n == u"flags" || n == u"fragbits") {
        v = v.toLower();
        // Sorting the letters makes their order irrelevant: SF,12 becomes ,12fs.
        std::sort(v.begin(), v.end());
    } else if (n == u"flow") {
        QStringList words = v.split(u',');
        words.sort();
        v = words.join(u',');
    } else if (n == u"byte_test" || n == u"byte_jump") {
        QStringList words = v.toLower().split(u',');
        if (!words.contains(u"string"))
            words.removeAll(QStringLiteral("big"));
        v = words.join(u',');
    }
    return n + u':' + v;
}

bool ismodifier(const QString &name)
{
    static const QStringList modifiers{
        QStringLiteral("offset"),          QStringLiteral("depth"),
        QStringLiteral("distance"),        QStringLiteral("within"),
        QStringLiteral("nocase"),          QStringLiteral("rawbytes"),
        QStringLiteral("regex"),           QStringLiteral("fast_pattern"),
        QStringLiteral("http_uri"),        QStringLiteral("http_raw_uri"),
        QStringLiteral("http_header"),     QStringLiteral("http_raw_header"),
        QStringLiteral("http_method"),     QStringLiteral("http_cookie"),
        QStringLiteral("http_raw_cookie"), QStringLiteral("http_client_body"),
        QStringLiteral("http_stat_code"),  QStringLiteral("http_stat_msg")};
    return modifiers.contains(name);
}

bool ispayload(const QString &name)
{
    static const QStringList checks{QStringLiteral("content"),      QStringLiteral("uricontent"),
                                    QStringLiteral("content-list"), QStringLiteral("pcre"),
                                    QStringLiteral("byte_test"),    QStringLiteral("byte_jump"),
                                    QStringLiteral("byte_extract"), QStringLiteral("byte_math"),
                                    QStringLiteral("isdataat"),     QStringLiteral("file_data"),
                                    QStringLiteral("pkt_data"),     QStringLiteral("base64_decode"),
                                    QStringLiteral("base64_data"),  QStringLiteral("asn1")};
    return checks.contains(name);
}

} // namespace

QString detectionsignature(const QString &options)
{
    QStringList sequence;
    QStringList modifiers;
    QStringList others;
    // Modifiers collected since the last content are sorted and appended in braces to the newest
    // entry of the sequence; with no entry yet they are dropped.
    const auto closecontent = [&] {
        if (!sequence.isEmpty() && !modifiers.isEmpty()) {
            modifiers.sort();
            sequence.last() += u'{' + modifiers.join(u'|') + u'}';
        }
        modifiers.clear();
    };
    for (const Option &option : split(options)) {
        if (option.name == u"msg")
            continue;
        if (ismodifier(option.name)) {
            modifiers << normal(option);
        } else if (ispayload(option.name)) {
            // Only a check whose name contains content closes the modifiers before it, so
            // modifiers after a pcre wait and attach to whatever check is last when the next
            // content comes.
            if (option.name.contains(u"content"))
                closecontent();
            sequence << normal(option);
        } else {
            others << normal(option);
        }
    }
    // For example content:"A"; nocase; depth:4; sid:1 gives content:"A"{depth:4|nocase:} || sid:1.
    closecontent();
    others.sort();
    return sequence.join(u" > ") + QStringLiteral(" || ") + others.join(u' ');
}

} // namespace qv::test
