#pragma once

#include "console/base/consolesettings.h"

#include <QString>

namespace qv {

// Snort's command line as Apply builds it from the settings of pages 1 and 3: the executable in
// double quotes, one space, then the options part. Options are plain text concatenation; no path
// is checked and nothing typed is quoted beyond what the option itself adds.
class TSnortCommandLine
{
public:
    explicit TSnortCommandLine(const TConsoleSettings &settings);

    // 17, 18 or 20, from the settings' Version text; 20 for any other text.
    static int versionnumber(const TConsoleSettings &settings);

    // Appends one option, named by its switch ("-c", "-l", "-A", ...) or "Additional", to the
    // options part. The separating space comes first, so an option that then adds nothing for
    // the version or mode leaves it standing.
    void buildcommandline(const QString &option);
    // Requests every option the settings ask for, in Snort's fixed order, on an empty part.
    void buildall();

    QString options() const;
    // The program part, one space, the options part.
    QString commandline() const;

private:
    QString text(const QString &option) const;
    QString quoted(const QString &text) const;

    const TConsoleSettings &m_settings;
    int m_version;
    QString m_options;
};

// The whole command line for the settings.
QString buildcommandline(const TConsoleSettings &settings);
// The options part alone (the service installation needs it without the program).
QString buildcommandoptions(const TConsoleSettings &settings);

} // namespace qv
