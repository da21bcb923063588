#pragma once

#include "console/base/consolesettings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

class SecretBox;
class SettingsTree;
struct SettingsEntry;

// What a load found, beyond the values themselves, so that the caller can run its own steps
// (activity log, configuration file reader, duplicate removal, timers) in order.
struct SettingsLoadResult
{
    bool configapplied = false;
    bool attachmentsOpened = false; // false: the attachment list was left as it was
    bool monitoringOpened = false;  // false: the monitored files were left as they were
    qint32 monitorCount = 0;        // the count read from Monitoring, at most 100
    bool passwordWasClear = false;  // a password was stored in the clear; the next save protects it
    // DBPass is stored protected but does not decrypt here: the field is empty, the stored value
    // is kept until a new password is entered.
    bool passwordUndecryptable = false;
    QString treeError; // the tree file could not be read; every value was absent
    // The load was abandoned because the console is ending: settings are as they were.
    bool interrupted = false;
};

// What the user is told when passwordUndecryptable is set.
inline constexpr char undecryptablePasswordMessage[] =
    "The stored database password could not be decrypted: the key file is missing or belongs to "
    "another installation. Enter the password again.";

// Loads and saves TConsoleSettings in the settings tree below the base key of one console
// instance, walking the value table of settingsschema.h.
class SettingsStore
{
public:
    using FileExists = std::function<bool(const QString &path)>;

    // treeFilePath: the settings tree file; keyFilePath: the key that protects DBPass.
    SettingsStore(QString treeFilePath, QString keyFilePath, QString suffix = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // "Software\Tallowmere\Quorvane": the console's key below the machine's root key.
    static QString productKey();
    // "HKEY_LOCAL_MACHINE\" and the product key, followed directly by the suffix.
    static QString baseKey(const QString &suffix);

    QString suffix() const;
    void setSuffix(const QString &suffix);

    // Asked now and then while a long settings file is read; true abandons the load (the console
    // is ending).
    void setInterruption(std::function<bool()> interruption);

    // How the existence rules of Rulefile and Filterfile look at files; by default a regular
    // file that exists.
    void setFileExists(FileExists fileExists);

    // Reads the tree file again and copies every value found into settings; a missing value
    // follows its absent rule. Sets settings.configapplied.
    SettingsLoadResult load(TConsoleSettings &settings);

    // Writes every value (OinkLastModified excepted) and saves the tree file. On failure the
    // file is unchanged and error receives the text to show.
    bool save(const TConsoleSettings &settings, QString *error = nullptr);
    // Writes only the named values (OinkLastModified included) and saves the tree file: what
    // background work records between two saves (the rotation schedule, the installed update).
    bool saveValues(const TConsoleSettings &settings, const QStringList &names,
                    QString *error = nullptr);

private:
    QString keyPath(const char *subKey) const;
    void loadEntry(const SettingsEntry &entry, TConsoleSettings &settings,
                   SettingsLoadResult &result);
    void loadList(const SettingsEntry &entry, TConsoleSettings &settings,
                  SettingsLoadResult &result);
    bool saveEntry(const SettingsEntry &entry, const TConsoleSettings &settings, QString *error);
    void saveList(const SettingsEntry &entry, const TConsoleSettings &settings);

    std::unique_ptr<SettingsTree> m_tree;
    std::unique_ptr<SecretBox> m_secretBox;
    QString m_suffix;
    FileExists m_fileExists;
    std::function<bool()> m_interruption;
    // Per password value, the protected form last read or written and its clear text: saving an
    // unchanged password again keeps the same stored text instead of a fresh encryption.
    struct StoredPassword
    {
        QString protectedText;
        QString clearText;
    };
    QHash<QString, StoredPassword> m_passwords;
};

} // namespace qv
