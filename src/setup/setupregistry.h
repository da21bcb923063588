#pragma once

#include "setup/bundlefolder.h"
#include "setup/setuprecord.h"

#include <QString>
#include <QStringList>

namespace qv {

class SettingsTree;

// The values the setup tool keeps in the settings tree: its own answers (read back at the next
// start) and the console settings it seeds below the console's key without a registry suffix.
// Writes change the tree in memory; the caller saves it.
class SetupRegistry
{
public:
    explicit SetupRegistry(SettingsTree &tree);

    static QString apacheKey();
    static QString snortKey();
    // The console's key without a suffix, and one of its subkeys ("Objects", "Options", ...).
    static QString consoleKey(const QString &subKey = {});

    // Fills the record with the answers of the previous run: the Apache and Snort answers, the
    // interface (as its number in adapterNames when it names a listed adapter) and, with Basic
    // authentication, the user name of the password file. The password is never read back.
    void loadanswers(SetupRecord &record, const BundleFolder &folder,
                     const QStringList &adapterNames) const;
    void writeanswers(const SetupRecord &record);

    // The console's program paths for the bundle: Snort's program, configuration,
    // classification file and alert log, and the Oinkmaster files.
    void writeconsolepaths(const BundleFolder &folder);
    // The console's interface, Snort command line, log view and ACID address for the bundle.
    // interfaceName is the capture device Snort listens on, empty for Snort's own choice.
    void writeconsoleoptions(const BundleFolder &folder, const SetupRecord &record,
                             const QString &interfaceName);

    // Snort's command line in the console's own form: the program in double quotes, the bundle's
    // configuration and log folder, -d -e -X, and -i with the device when one is chosen.
    static QString commandline(const BundleFolder &folder, const QString &interfaceName);

private:
    SettingsTree &m_tree;
};

} // namespace qv
