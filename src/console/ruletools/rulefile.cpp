#include "console/ruletools/rulefile.h"

#include "console/ruletools/optionsplit.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace qv {

namespace {

const std::array<QStringView, 5> actions{u"alert", u"log", u"activate", u"dynamic", u"pass"};

// Short lines are never rules: no rule can be written in fewer characters.
constexpr qsizetype ShortestRule = 22;

bool beginslikerule(QStringView line)
{
    for (qsizetype at = 0; at < 3 && at < line.size(); ++at) {
        for (QStringView action : actions) {
            if (line.mid(at).startsWith(action))
                return true;
        }
    }
    return false;
}

bool isaction(QStringView word)
{
    for (QStringView action : actions) {
        if (word == action)
            return true;
    }
    return false;
}

bool isdirection(QStringView word)
{
    return word == u"->" || word == u"<>" || word == u"<-";
}

bool isblank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

bool splitmessage(const QString &optiontext, QString &msg, QString &options)
{
    msg.clear();
    for (const TOptionText &option : splitoptions(optiontext)) {
        if (option.name != u"msg")
            continue;
        // The message is written back between quotes: only a quoted text comes back the same.
        const QString &value = option.value;
        if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
            return false;
        bool escaped = false;
        for (qsizetype i = 1; i < value.size() - 1; ++i) {
            if (value.at(i) == u'"' && !escaped)
                return false;
            escaped = !escaped && value.at(i) == u'\\';
        }
        if (escaped)
            return false;
        msg = value.mid(1, value.size() - 2);
        options = (optiontext.left(option.start) + optiontext.mid(option.end)).trimmed();
        return true;
    }
    options = optiontext.trimmed();
    return true;
}

TRuleLineKind readruleline(const QString &rawline, TRuleEntry &entry)
{
    const QString line = rawline.trimmed();
    if (line.size() < ShortestRule || !beginslikerule(line))
        return TRuleLineKind::other;
    const bool enabled = !line.startsWith(u'#');
    const QString text = enabled ? line : line.mid(1).trimmed();
    const qsizetype open = text.indexOf(u'(');
    if (open < 0 || !text.endsWith(u')'))
        return TRuleLineKind::candidate;

    // The header: the action and six words, all before the option list.
    QStringList words;
    qsizetype at = 0;
    while (at < open && words.size() < 8) {
        while (at < open && isblank(text.at(at)))
            ++at;
        const qsizetype start = at;
        while (at < open && !isblank(text.at(at)))
            ++at;
        if (at > start)
            words << text.mid(start, at - start);
    }
    if (words.size() != 7 || !isaction(words.at(0)) || !isdirection(words.at(4)))
        return TRuleLineKind::candidate;

    entry.enabled = enabled;
    entry.action = words.at(0);
    entry.protocol = words.at(1);
    entry.srcaddr = words.at(2);
    entry.srcport = words.at(3);
    entry.direction = words.at(4);
    entry.dstaddr = words.at(5);
    entry.dstport = words.at(6);
    QString msg;
    QString options;
    if (!splitmessage(text.mid(open + 1, text.size() - open - 2).trimmed(), msg, options))
        return TRuleLineKind::candidate;
    entry.msg = msg;
    entry.options = options;
    return TRuleLineKind::rule;
}

QString ruleline(const TRuleEntry &e)
{
    QString line;
    line.reserve(e.msg.size() + e.options.size() + 96);
    if (!e.enabled)
        line += QStringLiteral("# ");
    for (const QString *field :
         {&e.action, &e.protocol, &e.srcaddr, &e.srcport, &e.direction, &e.dstaddr}) {
        line += *field;
        line += u' ';
    }
    line += e.dstport;
    line += QStringLiteral(" (msg:\"");
    line += e.msg;
    line += QStringLiteral("\"; ");
    line += e.options;
    line += u')';
    return line;
}

TRuleFileText readrulefile(const QByteArray &bytes)
{
    TRuleFileText file;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        file.latin1 = true;
        text = QString::fromLatin1(bytes);
    }
    const qsizetype firstbreak = text.indexOf(u'\n');
    if (firstbreak > 0 && text.at(firstbreak - 1) == u'\r')
        file.lineending = QStringLiteral("\r\n");
    const bool crlf = file.lineending.size() == 2;

    QStringList pending;
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start < length) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = length;
        qsizetype stop = end;
        // Only a file of CR LF lines loses its CRs here; they come back with every line written.
        if (crlf && stop > start && text.at(stop - 1) == u'\r')
            --stop;
        const QString line = text.mid(start, stop - start);
        start = end + 1;

        TRuleEntry entry;
        switch (readruleline(line, entry)) {
        case TRuleLineKind::rule:
            file.rows.append(TRuleRow{std::move(entry), std::move(pending)});
            pending.clear();
            break;
        case TRuleLineKind::candidate:
            ++file.keptcandidates;
            pending.append(line);
            break;
        case TRuleLineKind::other:
            pending.append(line);
            break;
        }
    }
    file.trailer = std::move(pending);
    return file;
}

QByteArray writerulefile(const QList<TRuleRow> &rows, const QStringList &trailer,
                         const QString &lineending, bool latin1)
{
    QString text;
    qsizetype size = 0;
    for (const TRuleRow &row : rows)
        size += row.entry.options.size() + row.entry.msg.size() + 100;
    text.reserve(size);
    const auto addline = [&](const QString &line) {
        text += line;
        text += lineending;
    };
    for (const TRuleRow &row : rows) {
        for (const QString &line : row.before)
            addline(line);
        addline(ruleline(row.entry));
    }
    for (const QString &line : trailer)
        addline(line);
    return latin1 ? text.toLatin1() : text.toUtf8();
}

} // namespace qv
