#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

// The machine-wide typed settings tree (the registry of the console), kept in one text file in
// the registry-export syntax. Key paths are written in full from the hive name, with "\" between
// the parts, e.g. "HKEY_LOCAL_MACHINE\Software\Tallowmere\Quorvane\Objects". Key and value names
// compare without regard to case and keep the case they were first written with.
//
// Changes are made in memory and reach the file with save(): under a lock the kernel releases
// when its holder dies, save() reads the file again, replays this object's changes onto it and
// replaces the file atomically, so two programs never interleave writes nor lose each other's
// values, and a killed program neither tears the file nor blocks the next save.
//
// The file is read in UTF-8 or, as the registry editor exports it, in UTF-16 with a byte-order
// mark; it is always written in UTF-8. A file of zero bytes is an empty tree.
class SettingsTree
{
public:
    // Asked now and then while a load reads a long file; true abandons the load.
    using Interruption = std::function<bool()>;

    // Opens the tree of the given file; nothing is read until load().
    explicit SettingsTree(QString filePath);
    ~SettingsTree();
    SettingsTree(const SettingsTree &) = delete;
    SettingsTree &operator=(const SettingsTree &) = delete;

    // The file named by QUORVANE_REGISTRY, else $XDG_CONFIG_HOME/tallowmere/registry.reg.
    static QString defaultFilePath();

    QString filePath() const;

    void setInterruption(Interruption interruption);

    // Reads the file, dropping changes not yet saved. A missing file is an empty tree. A damaged
    // file leaves the tree as it was and gives an error naming the file and the line; so does
    // an interrupted load, after which wasInterrupted() is true.
    bool load(QString *error = nullptr);
    bool wasInterrupted() const;
    // Writes the pending changes (see the class comment); the tree then equals the file. On
    // failure (a damaged file included: it is never replaced) the file is unchanged and the
    // changes stay pending.
    bool save(QString *error = nullptr);

    bool keyExists(const QString &key) const;
    void createKey(const QString &key); // with its missing parents
    void deleteKey(const QString &key); // with everything below it
    QStringList valueNames(const QString &key) const;
    QStringList subKeys(const QString &key) const;

    // A value of another kind reads as missing.
    std::optional<quint32> readDword(const QString &key, const QString &name) const;
    std::optional<QString> readString(const QString &key, const QString &name) const;
    std::optional<QByteArray> readBinary(const QString &key, const QString &name) const;

    // Writing creates the key when it is missing.
    void writeDword(const QString &key, const QString &name, quint32 value);
    void writeString(const QString &key, const QString &name, const QString &value);
    void writeBinary(const QString &key, const QString &name, const QByteArray &value);
    void deleteValue(const QString &key, const QString &name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace qv
