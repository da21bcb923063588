#include "console/ruletools/rulefile.h"

#include "console/ruletools/optionsplit.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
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
    // Only the message is wanted here: the options are looked at where they stand, so a file of
    // 50,000 rules is not split into half a million option texts on the way.
    for (const TOptionSpan &span : optionspans(optiontext)) {
        const QStringView option =
            asciitrimmed(QStringView(optiontext).mid(span.start, span.stop - span.start));
        const qsizetype colon = option.indexOf(u':');
        const QStringView name = colon < 0 ? option : asciitrimmed(option.left(colon));
        if (name.size() != 3 || name.at(0).toLower() != u'm' || name.at(1).toLower() != u's' ||
            name.at(2).toLower() != u'g')
            continue;
        // The message is written back between quotes: only a quoted text comes back the same.
        const QStringView value = colon < 0 ? QStringView() : asciitrimmed(option.mid(colon + 1));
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
        msg = value.mid(1, value.size() - 2).toString();
        options = asciitrimmed(optiontext.left(span.start) + optiontext.mid(span.end)).toString();
        return true;
    }
    options = asciitrimmed(optiontext).toString();
    return true;
}

TRuleLineKind readruleline(const QString &rawline, TRuleEntry &entry)
{
    const QString line = asciitrimmed(rawline).toString();
    if (line.size() < ShortestRule || !beginslikerule(line))
        return TRuleLineKind::other;
    const bool enabled = !line.startsWith(u'#');
    const QString text = enabled ? line : asciitrimmed(QStringView(line).mid(1)).toString();
    const qsizetype open = text.indexOf(u'(');
    if (open < 0 || !text.endsWith(u')'))
        return TRuleLineKind::candidate;

    // The header: the action and six words, all before the option list.
    QVarLengthArray<QStringView, 8> words;
    qsizetype at = 0;
    while (at < open && words.size() < 8) {
        while (at < open && isblank(text.at(at)))
            ++at;
        const qsizetype start = at;
        while (at < open && !isblank(text.at(at)))
            ++at;
        if (at > start)
            words.append(QStringView(text).mid(start, at - start));
    }
    if (words.size() != 7 || !isaction(words.at(0)) || !isdirection(words.at(4)))
        return TRuleLineKind::candidate;

    entry.enabled = enabled;
    entry.action = words.at(0).toString();
    entry.protocol = words.at(1).toString();
    entry.srcaddr = words.at(2).toString();
    entry.srcport = words.at(3).toString();
    entry.direction = words.at(4).toString();
    entry.dstaddr = words.at(5).toString();
    entry.dstport = words.at(6).toString();
    QString msg;
    QString options;
    if (!splitmessage(
            asciitrimmed(QStringView(text).mid(open + 1, text.size() - open - 2)).toString(), msg,
            options))
        return TRuleLineKind::candidate;
    entry.msg = msg;
    entry.options = options;
    return TRuleLineKind::rule;
}

namespace {

// The pieces of a rule line in order, each handed to add, so that a line is either built as a
// text or written straight into a file's bytes.
template <typename Add> void rulepieces(const TRuleEntry &e, Add &&add)
{
    if (!e.enabled)
        add(u"# ");
    for (const QString *field :
         {&e.action, &e.protocol, &e.srcaddr, &e.srcport, &e.direction, &e.dstaddr}) {
        add(*field);
        add(u" ");
    }
    add(e.dstport);
    add(u" (msg:\"");
    add(e.msg);
    add(u"\"; ");
    add(e.options);
    add(u")");
}

// Reads the lines of bytes into file, decoding line by line (a whole file decoded at once would
// cost a second copy of it, twice its size). False, with file partly filled, when a line is not
// UTF-8 and latin1 was not asked for.
bool readrulelines(const QByteArray &bytes, bool latin1, TRuleFileText &file)
{
    file = TRuleFileText();
    file.latin1 = latin1;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The first line tells the line ending; a file of one line without its line feed ends in
    // its CR alone, which is written back as CR LF and must read back as the same line.
    const qsizetype firstbreak = bytes.indexOf('\n');
    const qsizetype firstend = firstbreak < 0 ? bytes.size() : firstbreak;
    if (firstend > 0 && bytes.at(firstend - 1) == '\r')
        file.lineending = QStringLiteral("\r\n");
    const bool crlf = file.lineending.size() == 2;

    QStringList pending;
    qsizetype start = 0;
    const qsizetype length = bytes.size();
    while (start < length) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = length;
        qsizetype stop = end;
        // Only a file of CR LF lines loses its CRs here; they come back with every line written.
        if (crlf && stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        const QByteArrayView raw(bytes.constData() + start, stop - start);
        start = end + 1;
        const QString line = latin1 ? QString::fromLatin1(raw) : QString(utf8.decode(raw));
        if (utf8.hasError())
            return false;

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
    return true;
}

} // namespace

QString ruleline(const TRuleEntry &e)
{
    QString line;
    line.reserve(e.msg.size() + e.options.size() + 96);
    rulepieces(e, [&line](QStringView piece) { line += piece; });
    return line;
}

TRuleFileText readrulefile(const QByteArray &bytes)
{
    TRuleFileText file;
    // A file that is not UTF-8 throughout is read and written byte for byte.
    if (!readrulelines(bytes, false, file))
        readrulelines(bytes, true, file);
    return file;
}

QByteArray writerulefile(const QList<TRuleRow> &rows, const QStringList &trailer,
                         const QString &lineending, bool latin1)
{
    // The lines are encoded straight into the file's bytes: a file of 50,000 rules would
    // otherwise be built once more as one long text and then converted as a whole.
    const auto eachpiece = [&](auto &&add) {
        const auto addline = [&](QStringView line) {
            add(line);
            add(lineending);
        };
        for (const TRuleRow &row : rows) {
            for (const QString &line : row.before)
                addline(line);
            rulepieces(row.entry, add);
            add(lineending);
        }
        for (const QString &line : trailer)
            addline(line);
    };
    qsizetype characters = 0;
    eachpiece([&characters](QStringView piece) { characters += piece.size(); });
    QStringEncoder encoder(latin1 ? QStringEncoder::Latin1 : QStringEncoder::Utf8);
    QByteArray bytes(encoder.requiredSpace(characters), Qt::Uninitialized);
    char *end = bytes.data();
    eachpiece([&](QStringView piece) { end = encoder.appendToBuffer(end, piece); });
    bytes.truncate(end - bytes.constData());
    return bytes;
}

} // namespace qv
