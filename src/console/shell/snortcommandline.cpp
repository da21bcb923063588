/*
 * Turns the console settings into Snort's command line. The constructor fixes the version number
 * once; buildall clears the options part and walks a fixed table of switches in order, passing
 * each one whose setting and version allow it to buildcommandline, which appends the words text
 * gives for it. text looks at the version and mode again and may add arguments, quotes or nothing.
 * commandline and options only read the finished part, so buildall must run first. The object
 * keeps a reference to the settings, which must outlive it; the two free functions build one on
 * the stack for a single call.
 */
#include "console/shell/snortcommandline.h"

#include "console/shell/inlinesettingsmapping.h"
#include "console/snortconf/snortversion.h"

#include <QStringList>

namespace qv {

// Only the version is captured here; every other field is read through the reference when text
// runs, so later changes to them are seen.
TSnortCommandLine::TSnortCommandLine(const TConsoleSettings &settings)
    : m_settings(settings), m_version(versionnumber(settings))
{}

int TSnortCommandLine::versionnumber(const TConsoleSettings &settings)
{
    // Version text that is not recognised falls back to TSnortVersion::snort20, so an empty or
    // unknown Version builds as for that version.
    return snortversionnumber(
        snortversionfromregistrytext(settings.Version).value_or(TSnortVersion::snort20));
}

void TSnortCommandLine::buildcommandline(const QString &option)
{
    // The first option gets no leading space; e.g. after "-c" with its file, requesting "-b" gives
    // that text plus " -b".
    if (!m_options.isEmpty())
        m_options += QLatin1Char(' ');
    m_options += text(option);
}

void TSnortCommandLine::buildall()
{
    const TConsoleSettings &s = m_settings;
    // With 17, 18 or 20, above16 holds for every one and above17 for 18 and 20; e.g. on 17, -G,
    // -w, -k, -U, -y and -z are never requested.
    const bool above16 = m_version > 16;
    const bool above17 = m_version > 17;
    // The order of this table is the order on the command line; the flag only decides whether text
    // is asked, and text may still return nothing.
    const std::pair<const char *, bool> requests[] = {
        {"-c", true},
        {"-l", true},
        {"-A", s.Alertmodeset},
        {"-b", s.TCPdumpformat},
        {"-i", !s.Interface.isEmpty()},
        {"-s", above16 && s.Remotesyslog},
        // Alerts to the system's event log: syslog here, unless -s is already asked for.
        {"-E", s.NTeventlog && above16 && !s.Remotesyslog},
        {"-G", above17 && s.Referencecheck},
        {"-w", above17 && s.Dump802},
        {"-N", s.DisableLogging},
        {"-F", s.Filterset},
        {"-h", !s.Homenetedit.isEmpty()},
        {"-o", s.Ruletestingorder},
        {"-a", s.ARP},
        {"-C", s.Payloaddata},
        {"-d", s.Applayer},
        {"-e", s.Secondlayer},
        {"-O", s.ObfuscateIP},
        {"-P", !s.Snaplenedit.isEmpty()},
        {"-X", above16 && s.Rawpackets},
        {"-I", above16 && s.Interfacename},
        {"-k", above17 && s.Checksumcheck},
        {"-U", above17 && s.UTC},
        {"-y", above17 && s.Year},
        {"-z", above17 && s.Stream4option},
        {"Additional", !s.Parametersedit.isEmpty()},
    };
    // Cleared first so a second buildall rebuilds the part instead of appending the same switches
    // again.
    m_options.clear();
    for (const auto &[option, requested] : requests) {
        if (requested)
            buildcommandline(QLatin1String(option));
    }
}

QString TSnortCommandLine::options() const
{
    return m_options;
}

QString TSnortCommandLine::commandline() const
{
    // If buildall has not run or requested nothing, the result ends in the single space after the
    // program.
    return quoted(m_settings.Snortexeedit) + QLatin1Char(' ') + m_options;
}

QString TSnortCommandLine::quoted(const QString &text) const
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString TSnortCommandLine::text(const QString &option) const
{
    const TConsoleSettings &s = m_settings;
    const QString space = QStringLiteral(" ");
    // Fast wins when both alert modes are set; with neither, -A adds no words.
    if (option == QLatin1String("-A")) {
        if (s.Alertmodefast)
            return QStringLiteral("-A fast");
        if (s.Alertmodefull)
            return QStringLiteral("-A full");
        return {};
    }
    // Only versions below 20 get -a.
    if (option == QLatin1String("-a"))
        return m_version < 20 ? option : QString();
    if (option == QLatin1String("-c"))
        return option + space + quoted(s.Rulefile);
    if (option == QLatin1String("-F"))
        return option + space + quoted(s.Filterfile);
    if (option == QLatin1String("-l"))
        return option + space + quoted(s.logfolder.chopped(s.logfolder.isEmpty() ? 0 : 1));
    if (option == QLatin1String("-h"))
        return option + space + s.Homenetedit;
    if (option == QLatin1String("-i"))
        return option + space + s.Interface;
    if (option == QLatin1String("-P"))
        return option + space + s.Snaplenedit;
    if (option == QLatin1String("-s")) {
        // From 20 on, -s takes no server; below 20 it carries Syslogip and, when given, the port,
        // e.g. loghost and 514 give "-s loghost:514".
        if (m_version >= 20)
            return option;
        QString server = option + space + s.Syslogip;
        if (!s.Syslogport.isEmpty())
            server += QLatin1Char(':') + s.Syslogport;
        return server;
    }
    // The event-log request is written as -s; buildall asks for it only when -s itself is not
    // requested, so -s appears once.
    if (option == QLatin1String("-E"))
        return m_version > 16 ? QStringLiteral("-s") : QString();
    if (option == QLatin1String("-I") || option == QLatin1String("-X"))
        return m_version > 16 ? option : QString();
    if (option == QLatin1String("-G")) {
        if (m_version <= 17)
            return {};
        // Referencemode 1 and 2 pick basic and url; any other value drops -G.
        if (s.Referencemode == 1)
            return QStringLiteral("-G basic");
        if (s.Referencemode == 2)
            return QStringLiteral("-G url");
        return {};
    }
    if (option == QLatin1String("-k")) {
        if (m_version <= 17 || !s.Checksumcheck)
            return {};
        // An unrecognised Checksummode still yields "-k " with no mode word.
        const std::optional<TChecksumMode> mode = checksumModeOf(s.Checksummode);
        return QStringLiteral("-k ") + (mode ? checksummodetext(*mode) : QString());
    }
    if (option == QLatin1String("-U") || option == QLatin1String("-y") ||
        option == QLatin1String("-w") || option == QLatin1String("-z"))
        return m_version > 17 ? option : QString();
    // The additional parameters go in as typed, so they may hold several switches.
    if (option == QLatin1String("Additional"))
        return s.Parametersedit;
    // Switches with no argument and no version rule; a name handled neither above nor here gives
    // empty text.
    static const QStringList bareSwitches = {
        QStringLiteral("-b"), QStringLiteral("-C"), QStringLiteral("-d"), QStringLiteral("-e"),
        QStringLiteral("-N"), QStringLiteral("-o"), QStringLiteral("-O")};
    return bareSwitches.contains(option) ? option : QString();
}

QString buildcommandline(const TConsoleSettings &settings)
{
    TSnortCommandLine line(settings);
    line.buildall();
    return line.commandline();
}

QString buildcommandoptions(const TConsoleSettings &settings)
{
    TSnortCommandLine line(settings);
    line.buildall();
    return line.options();
}

} // namespace qv
