/*
 * Reads Snort's configuration file into the model. readconf copies the file to a working copy in
 * the program folder, clears the model, splits the text into logical statements and hands each one
 * to a LineReader. The LineReader fills variables, preprocessors, output tree, rule files and
 * settings, and reports which model item owns the statement. It carries the open ruletype block
 * from one statement to the next, so statements must be read in file order, and finish then sorts
 * two lists. The statements with their owners, the file's lines and a snapshot of the model form
 * the document that buildconf later merges changes into.
 */
#include "console/snortconf/configreader.h"

#include "console/snortconf/configkeyreader.h"
#include "console/snortconf/configline.h"
#include "console/snortconf/confrendering.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/preprocessorreader.h"
#include "console/snortconf/snortconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace qv {

namespace {

// A prefix test ignoring case, not a whole-word test: "configfoo" also starts with "config".
bool startswithword(const QString &line, QLatin1String word)
{
    return line.startsWith(word, Qt::CaseInsensitive);
}

// Matches are substrings anywhere in the line, ignoring case. The file plugins are tested first,
// so "output alert_fast: x.csv" counts as a file output, not csv.
TOutputKind outputkindofline(const QString &line)
{
    static const QLatin1String filePlugins[] = {
        QLatin1String("ALERT_FULL"), QLatin1String("ALERT_FAST"), QLatin1String("LOG_TCPDUMP"),
        QLatin1String("LOG_UNIFIED"), QLatin1String("ALERT_UNIFIED")};
    for (const QLatin1String plugin : filePlugins) {
        if (line.contains(plugin, Qt::CaseInsensitive))
            return TOutputKind::file;
    }
    if (line.contains(QLatin1String("ALERT_SYSLOG"), Qt::CaseInsensitive))
        return TOutputKind::syslog;
    if (line.contains(QLatin1String("DATABASE"), Qt::CaseInsensitive))
        return TOutputKind::database;
    if (line.contains(QLatin1String("XML"), Qt::CaseInsensitive))
        return TOutputKind::xml;
    if (line.contains(QLatin1String("TRAP_SNMP"), Qt::CaseInsensitive))
        return TOutputKind::snmp;
    if (line.contains(QLatin1String("CSV"), Qt::CaseInsensitive))
        return TOutputKind::csv;
    return TOutputKind::none;
}

// What one statement belongs to in the model.
struct StatementOwner
{
    TStatementOwner owner = TStatementOwner::kept;
    // Position of the owning item in its list, or -1 for owners that have none, such as config and
    // classification.
    int index = -1;
    // Filled only for config statements; the merge groups config statements by this key.
    QString configkey;

    void set(TStatementOwner what, int at)
    {
        // A line that passes several tests belongs to the first item it filled.
        if (owner != TStatementOwner::kept)
            return;
        owner = what;
        index = at;
    }
};

// Reads the statements of one file into the model; keeps the state of the ruletype block.
class LineReader
{
public:
    LineReader(TSnortConfig &config, TInlineSettings *inlinesettings)
        : m_config(config), m_inlinesettings(inlinesettings)
    {}

    StatementOwner read(const QString &line);
    void finish();

private:
    void readvarline(const QString &line, TVarKeyword keyword);
    void readruletypeline(const QString &line);
    void readoutputline(const QString &line);
    void readincludeline(const QString &line, StatementOwner &owner);

    TSnortConfig &m_config;
    TInlineSettings *m_inlinesettings;
    // Index of the top-level output item of the last ruletype read, -1 before any.
    int m_currentruletype = -1;
    // True from a ruletype line until a "}" on a line without "#".
    bool m_blockopen = false;
};

// The tests are not an else chain, so one statement can fill several parts of the model, while the
// owner recorded is the first one set.
StatementOwner LineReader::read(const QString &line)
{
    StatementOwner owner;
    // A bare "config" with nothing after it is not read as a config line.
    if (startswithword(line, QLatin1String("config")) && line != QLatin1String("config")) {
        readconfigline(line, m_config.detection, m_inlinesettings);
        owner.set(TStatementOwner::config, -1);
        owner.configkey = modelconfigkey(splitconfigline(line).key);
    }
    if (const std::optional<TVarKeyword> keyword = varlinekeyword(line)) {
        readvarline(line, *keyword);
        owner.set(TStatementOwner::variable, int(m_config.netvarlist.size()) - 1);
    }
    if (startswithword(line, QLatin1String("preprocessor"))) {
        // Known preprocessors are owned by their enum value; any other is owned by the last entry
        // of preunsupported.
        if (const std::optional<TPreprocessor> known = readpreprocessorline(line, m_config))
            owner.set(TStatementOwner::preprocessor, int(*known));
        else
            owner.set(TStatementOwner::unsupported, int(m_config.preunsupported.size()) - 1);
    }
    // A ruletype needs a blank somewhere in the line, so "ruletype" alone opens no block.
    const bool ruletype =
        startswithword(line, QLatin1String("ruletype")) && line.contains(QLatin1Char(' '));
    if (ruletype) {
        readruletypeline(line);
        owner.set(TStatementOwner::output, m_currentruletype);
    }

    // A "#" anywhere, even after the statement, keeps braces, type lines and output lines from
    // being read.
    const bool comment = line.contains(QLatin1Char('#'));
    if (!comment) {
        // The braces and type lines of a ruletype block are part of the ruletype.
        if (m_blockopen && (line.contains(QLatin1Char('{')) || line.contains(QLatin1Char('}'))))
            owner.set(TStatementOwner::output, m_currentruletype);
        // The closing brace itself has just been given to the ruletype before the block is closed.
        if (line.contains(QLatin1Char('}')))
            m_blockopen = false;
        // The name of a ruletype such as "alertall" is no type line of its own.
        if (m_blockopen && !ruletype) {
            if (line.contains(QLatin1String("TYPE LOG"), Qt::CaseInsensitive)) {
                m_config.outputtree.inserttypeline(m_currentruletype, QStringLiteral("type log"));
                owner.set(TStatementOwner::output, m_currentruletype);
            }
            if (line.contains(QLatin1String("TYPE ALERT"), Qt::CaseInsensitive)) {
                m_config.outputtree.inserttypeline(m_currentruletype, QStringLiteral("type alert"));
                owner.set(TStatementOwner::output, m_currentruletype);
            }
        }
        if (startswithword(line, QLatin1String("output"))) {
            readoutputline(line);
            // Inside a block the output belongs to the ruletype; outside it is the top-level item
            // just appended, the last of the tree.
            owner.set(TStatementOwner::output, m_blockopen
                                                   ? m_currentruletype
                                                   : int(m_config.outputtree.items().size()) - 1);
        }
    }
    // Runs for comments too, so "#include x.rules" is read as a disabled rule file.
    readincludeline(line, owner);
    return owner;
}

// The sorted lists are filled unsorted while reading and sorted once here, in the order the
// model's sorted insertion gives: without regard to case, equal entries in reading order.
void LineReader::finish()
{
    const auto before = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // readvarline fills the host choices with "$NAME" entries in file order; stable_sort keeps
    // that order among names equal but for case.
    QStringList &choices = m_config.preprocessors.portscan.pscanhostchoices;
    std::stable_sort(choices.begin(), choices.end(), before);
    QStringList &arphosts = m_config.preprocessors.arpspoof.arphostlist;
    std::stable_sort(arphosts.begin(), arphosts.end(), before);
}

// A port variable is no host: it is not offered as a monitored network of portscan.
void LineReader::readvarline(const QString &line, TVarKeyword keyword)
{
    const VarLineParts parts = splitvarline(line, keyword);
    m_config.netvarlist.append({parts.name, parts.value, keyword});
    if (keyword != TVarKeyword::portvar)
        m_config.preprocessors.portscan.pscanhostchoices.append(QLatin1Char('$') + parts.name);
}

void LineReader::readruletypeline(const QString &line)
{
    // The name is everything after the first blank, so "ruletype alertall {" gives the name
    // "alertall {".
    const QString name = line.mid(line.indexOf(QLatin1Char(' ')) + 1);
    m_currentruletype = m_config.outputtree.appendtoplevel(name, TOutputKind::ruletype).top;
    m_blockopen = true;
}

void LineReader::readoutputline(const QString &line)
{
    const TOutputKind kind = outputkindofline(line);
    if (m_blockopen)
        m_config.outputtree.appendchild(m_currentruletype, line, kind);
    else
        m_config.outputtree.appendtoplevel(line, kind);
}

void LineReader::readincludeline(const QString &line, StatementOwner &owner)
{
    // "include x.rules # note" is not a rule file; "#include x.rules" is a disabled one.
    if (line.indexOf(QLatin1Char('#')) > 0)
        return;
    static const QLatin1String includeWord("include ");
    // Found anywhere in the line, ignoring case; the path is the rest of the line after the word,
    // unchanged.
    const qsizetype at = line.indexOf(includeWord, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const QString path = line.mid(at + includeWord.size());
    // The classification file is recognised by equality with the current label, before the blank
    // test. A "#" copy of it is owned by nothing and is not listed as a rule file.
    if (path == m_config.ruleclassificationlabel) {
        if (!line.startsWith(QLatin1Char('#')))
            owner.set(TStatementOwner::classification, -1);
        return;
    }
    // A path with a blank, such as a comment sentence holding "include", is not a rule file.
    if (path.contains(QLatin1Char(' ')))
        return;
    // The file is enabled exactly when the line does not begin with "#".
    m_config.idsrulefilelist.append({path, !line.startsWith(QLatin1Char('#'))});
    owner.set(TStatementOwner::rulefile, int(m_config.idsrulefilelist.size()) - 1);
}

// The interface and the filter path stay: the file never names the interface, and names the
// filter only while its switch is on, so clearing them would lose them at every apply.
void clearinlinesettings(TInlineSettings &settings)
{
    settings.incarpcheck = false;
    settings.incapplayercheck = false;
    settings.inc2ndlayercheck = false;
    settings.incpacketrawcheck = false;
    settings.incpayloadcheck = false;
    settings.incinterfacecheck = false;
    settings.incyearcheck = false;
    settings.incutcstampcheck = false;
    settings.incstreamcheck = false;
    settings.incchecksumcheckbox = false;
    settings.hideipcheck = false;
    settings.filtersetcheck = false;
    settings.testingordercheck = false;
    settings.loggingcheck = false;
    settings.ipedit.clear();
    settings.snaplenedit.clear();
}

// Reads the whole file into content and writes the same bytes to the copy through QSaveFile, so
// the copy is replaced only by a complete write. The caller parses content, not the copy.
bool makeworkingcopy(const QString &confpath, const QString &copypath, QByteArray &content,
                     QString *error)
{
    QFile source(confpath);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Cannot open file \"%1\". %2").arg(confpath, source.errorString());
        return false;
    }
    content = source.readAll();
    // readAll reports no failure of its own, so the device error is checked after it.
    if (source.error() != QFileDevice::NoError) {
        if (error)
            *error =
                QStringLiteral("Cannot read file \"%1\". %2").arg(confpath, source.errorString());
        return false;
    }
    QSaveFile copy(copypath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(content) != content.size() ||
        !copy.commit()) {
        if (error)
            *error =
                QStringLiteral("Cannot create file \"%1\". %2").arg(copypath, copy.errorString());
        return false;
    }
    return true;
}

} // namespace

QString workingcopyname()
{
    return QStringLiteral("snortconf.ids");
}

ReadConfResult readconf(const QString &confpath, TSnortConfig &config, const ReadContext &context,
                        QString *error)
{
    // A missing file returns before anything is cleared, leaving the model as it was.
    if (confpath.isEmpty() || !QFileInfo(confpath).isFile())
        return ReadConfResult::missing;
    // Without a program folder the working copy would land in whatever the current folder is.
    if (context.programfolder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program folder for the working copy \"%1\".")
                         .arg(workingcopyname());
        return ReadConfResult::failed;
    }

    // Outside inline mode null is passed to the whole reading, so the settings stay untouched.
    TInlineSettings *inlinesettings =
        context.inlinesettings && context.inlinesettings->logginginlinecheck
            ? context.inlinesettings
            : nullptr;
    config.clearforreading();
    // The file is the only store of the detection options: what it does not say is off.
    config.detection = TDetectionOptions{};
    if (inlinesettings)
        clearinlinesettings(*inlinesettings);

    QByteArray content;
    const QString copypath = QDir(context.programfolder).filePath(workingcopyname());
    if (!makeworkingcopy(confpath, copypath, content, error)) {
        // The model has already been cleared, so listeners are told even on this failure.
        Q_EMIT config.configurationread();
        return ReadConfResult::failed;
    }

    const QString text = QString::fromUtf8(content);
    TConfDocument document;
    const QList<TLogicalStatement> statements = splitstatements(text, document.lines);
    document.statements.reserve(statements.size());
    LineReader reader(config, inlinesettings);
    for (const TLogicalStatement &logical : statements) {
        TConfStatement statement;
        statement.firstline = logical.firstline;
        statement.linecount = logical.linecount;
        if (!logical.text.isEmpty()) {
            const StatementOwner owner = reader.read(logical.text);
            statement.owner = owner.owner;
            statement.index = owner.index;
            statement.configkey = owner.configkey;
            // Only non-comment statements get a rank, which the merge uses to place new lines by
            // section.
            if (!logical.comment)
                statement.rank = statementrank(logical.text);
        }
        document.statements.append(std::move(statement));
    }
    // Sorting comes after every statement and before the snapshot, so the snapshot holds the
    // sorted lists.
    reader.finish();
    document.present = true;
    // The snapshot records the model as read; the merge compares the current model with it to find
    // what changed.
    document.snapshot = snapshotconf(config, inlinesettings);
    config.document = std::move(document);
    Q_EMIT config.configurationread();
    return ReadConfResult::read;
}

} // namespace qv
