#include "console/snortconf/configreader.h"

#include "console/snortconf/configkeyreader.h"
#include "console/snortconf/configline.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/preprocessorreader.h"
#include "console/snortconf/snortconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringTokenizer>
#include <algorithm>

namespace qv {

namespace {

bool startswithword(const QString &line, QLatin1String word)
{
    return line.startsWith(word, Qt::CaseInsensitive);
}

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

// Reads the lines of one file into the model; keeps the state of the ruletype block.
class LineReader
{
public:
    LineReader(TSnortConfig &config, TInlineSettings *inlinesettings)
        : m_config(config), m_inlinesettings(inlinesettings)
    {}

    void read(const QString &line);
    void finish();

private:
    void readvarline(const QString &line);
    void readruletypeline(const QString &line);
    void readoutputline(const QString &line);
    void readincludeline(const QString &line);

    TSnortConfig &m_config;
    TInlineSettings *m_inlinesettings;
    int m_currentruletype = -1;
    bool m_blockopen = false;
};

void LineReader::read(const QString &line)
{
    if (startswithword(line, QLatin1String("config")) && line != QLatin1String("config"))
        readconfigline(line, m_config.detection, m_inlinesettings);
    if (startswithword(line, QLatin1String("var")))
        readvarline(line);
    if (startswithword(line, QLatin1String("preprocessor")))
        readpreprocessorline(line, m_config);
    const bool ruletype =
        startswithword(line, QLatin1String("ruletype")) && line.contains(QLatin1Char(' '));
    if (ruletype)
        readruletypeline(line);

    const bool comment = line.contains(QLatin1Char('#'));
    if (!comment) {
        if (line.contains(QLatin1Char('}')))
            m_blockopen = false;
        // The name of a ruletype such as "alertall" is no type line of its own.
        if (m_blockopen && !ruletype) {
            if (line.contains(QLatin1String("TYPE LOG"), Qt::CaseInsensitive))
                m_config.outputtree.inserttypeline(m_currentruletype, QStringLiteral("type log"));
            if (line.contains(QLatin1String("TYPE ALERT"), Qt::CaseInsensitive))
                m_config.outputtree.inserttypeline(m_currentruletype, QStringLiteral("type alert"));
        }
        if (startswithword(line, QLatin1String("output")))
            readoutputline(line);
    }
    readincludeline(line);
}

// The sorted lists are filled unsorted while reading and sorted once here, in the order the
// model's sorted insertion gives: without regard to case, equal entries in reading order.
void LineReader::finish()
{
    const auto before = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    QStringList &choices = m_config.preprocessors.portscan.pscanhostchoices;
    std::stable_sort(choices.begin(), choices.end(), before);
    QStringList &arphosts = m_config.preprocessors.arpspoof.arphostlist;
    std::stable_sort(arphosts.begin(), arphosts.end(), before);
}

void LineReader::readvarline(const QString &line)
{
    const VarLineParts parts = splitvarline(line);
    m_config.netvarlist.append({parts.name, parts.value});
    m_config.preprocessors.portscan.pscanhostchoices.append(QLatin1Char('$') + parts.name);
}

void LineReader::readruletypeline(const QString &line)
{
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

void LineReader::readincludeline(const QString &line)
{
    // "include x.rules # note" is not a rule file; "#include x.rules" is a disabled one.
    if (line.indexOf(QLatin1Char('#')) > 0)
        return;
    static const QLatin1String includeWord("include ");
    const qsizetype at = line.indexOf(includeWord, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const QString path = line.mid(at + includeWord.size());
    if (path == m_config.ruleclassificationlabel || path.contains(QLatin1Char(' ')))
        return;
    m_config.idsrulefilelist.append({path, !line.startsWith(QLatin1Char('#'))});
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
    if (confpath.isEmpty() || !QFileInfo(confpath).isFile())
        return ReadConfResult::missing;
    // Without a program folder the working copy would land in whatever the current folder is.
    if (context.programfolder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program folder for the working copy \"%1\".")
                         .arg(workingcopyname());
        return ReadConfResult::failed;
    }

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
        Q_EMIT config.configurationread();
        return ReadConfResult::failed;
    }

    const QString text = QString::fromUtf8(content);
    LineReader reader(config, inlinesettings);
    for (const QStringView rawline : QStringTokenizer(text, QLatin1Char('\n'))) {
        const QString line = trimconfigline(rawline);
        if (!line.isEmpty())
            reader.read(line);
    }
    reader.finish();
    Q_EMIT config.configurationread();
    return ReadConfResult::read;
}

} // namespace qv
