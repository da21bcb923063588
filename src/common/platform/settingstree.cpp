/*
 * Keeps the settings tree in memory and saves it by merging. Every write or delete is applied to
 * the loaded tree at once and also queued as a Change. save takes the file lock, reads the file
 * again, replays the queue onto it, writes it whole and then adopts that tree. Changes another
 * program saved since the load therefore survive, and ours win where both touched the same value.
 * load replaces the tree and drops the queue; reads look only at the tree in memory.
 */
#include "settingstree.h"

#include "settingsfileformat.h"
#include "settingsfilelock.h"
#include "settingsnode.h"
#include "wholefilewrite.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

// How long a save waits for another program's save to finish.
constexpr int lockWaitMs = 10000;

// One queued edit, kept as a path and a value so it can be replayed onto a tree read later.
struct Change
{
    enum class Kind
    {
        WriteValue,
        DeleteValue,
        CreateKey,
        DeleteKey
    };
    Kind kind;
    QStringList path;
    SettingsValue value; // WriteValue; DeleteValue uses value.name
};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reads the file into root; a missing file is an empty tree.
bool readFile(const QString &filePath, SettingsNode *root, QString *error,
              const SettingsTree::Interruption &interruption = {}, bool *interrupted = nullptr)
{
    // A missing file leaves root empty, so the first save starts from nothing.
    QFile file(filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(nativePath(filePath), file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    // readAll cannot report a failure itself, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(nativePath(filePath), file.errorString());
        return false;
    }
    return SettingsFileFormat::parse(text, filePath, root, error, interruption, interrupted);
}

// Refuses an empty path or one with a line break, and changes nothing then. WriteValue and
// CreateKey create missing keys; deleting a value or key that is not there does nothing.
bool apply(const Change &change, SettingsNode *root)
{
    if (!SettingsNode::isValidPath(change.path))
        return false;
    switch (change.kind) {
    case Change::Kind::WriteValue:
        root->make(change.path)->setValue(change.value);
        break;
    case Change::Kind::DeleteValue:
        if (SettingsNode *node = root->find(change.path))
            node->removeValue(change.value.name);
        break;
    case Change::Kind::CreateKey:
        root->make(change.path);
        break;
    case Change::Kind::DeleteKey:
        root->remove(change.path);
        break;
    }
    return true;
}

} // namespace

struct SettingsTree::Private
{
    QString filePath;
    std::unique_ptr<SettingsNode> root = std::make_unique<SettingsNode>();
    QList<Change> pending;
    Interruption interruption;
    bool interrupted = false;

    // Nothing is found when the kind differs, so readDword on a string value gives nullopt.
    const SettingsValue *value(const QString &key, const QString &name,
                               SettingsValue::Kind kind) const
    {
        const SettingsNode *node = root->find(SettingsNode::splitPath(key));
        const SettingsValue *v = node ? node->value(name) : nullptr;
        return v && v->kind == kind ? v : nullptr;
    }

    // apply's result is dropped. A change with an invalid path leaves the tree as it is but is
    // still queued, and save then fails on it with an invalid key name.
    void record(Change change)
    {
        apply(change, root.get());
        pending.append(std::move(change));
    }

    void write(const QString &key, SettingsValue value)
    {
        record({Change::Kind::WriteValue, SettingsNode::splitPath(key), std::move(value)});
    }
};

SettingsTree::SettingsTree(QString filePath) : d(std::make_unique<Private>())
{
    d->filePath = std::move(filePath);
}

SettingsTree::~SettingsTree() = default;

// A non-empty QUORVANE_REGISTRY names the file in place of the file under the XDG configuration
// folder.
QString SettingsTree::defaultFilePath()
{
    const QString overridden = qEnvironmentVariable("QUORVANE_REGISTRY");
    if (!overridden.isEmpty())
        return overridden;
    return xdgConfigHome() + QLatin1String("/tallowmere/registry.reg");
}

QString SettingsTree::filePath() const
{
    return d->filePath;
}

void SettingsTree::setInterruption(Interruption interruption)
{
    d->interruption = std::move(interruption);
}

bool SettingsTree::wasInterrupted() const
{
    return d->interrupted;
}

// The file is parsed into a fresh tree that replaces the current one only on success, so a failed
// or interrupted load keeps the old tree and its queue. A successful load drops unsaved changes.
bool SettingsTree::load(QString *error)
{
    auto root = std::make_unique<SettingsNode>();
    if (!readFile(d->filePath, root.get(), error, d->interruption, &d->interrupted))
        return false;
    d->root = std::move(root);
    d->pending.clear();
    return true;
}

// The folder must exist before the lock file beside the settings file can be created. The file is
// read again only under the lock, so no other save can come between the read and the write. The
// lock is released when lock goes out of scope, at every return.
bool SettingsTree::save(QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(d->filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("%1: the folder cannot be created")
                        .arg(nativePath(info.absolutePath())));

    SettingsFileLock lock(d->filePath);
    if (!lock.acquire(lockWaitMs, error))
        return false;

    // Another program may have saved since our load: start from the file as it is now.
    auto root = std::make_unique<SettingsNode>();
    // Read without the interruption callback, so a save runs to its end.
    if (!readFile(d->filePath, root.get(), error))
        return false;
    for (const Change &change : std::as_const(d->pending)) {
        // On failure the queue and the tree in memory stay as they were.
        if (!apply(change, root.get()))
            return fail(QStringLiteral("%1: invalid key name \"%2\"")
                            .arg(nativePath(d->filePath), change.path.join(QLatin1Char('\\'))));
    }

    if (!writeWholeFile(d->filePath, SettingsFileFormat::format(*root), error))
        return false;

    // The adopted tree includes what other programs saved, so reads now see that too.
    d->root = std::move(root);
    d->pending.clear();
    return true;
}

bool SettingsTree::keyExists(const QString &key) const
{
    const QStringList path = SettingsNode::splitPath(key);
    // The empty path is refused because find would return the root itself, which always exists.
    return !path.isEmpty() && d->root->find(path);
}

void SettingsTree::createKey(const QString &key)
{
    // Queued, so a save recreates the key even if another program deleted it since the load; a key
    // with no values is written as an empty section.
    d->record({Change::Kind::CreateKey, SettingsNode::splitPath(key), {}});
}

void SettingsTree::deleteKey(const QString &key)
{
    // Removes the key with all its subkeys and values, in memory at once and from the file at the
    // next save.
    d->record({Change::Kind::DeleteKey, SettingsNode::splitPath(key), {}});
}

QStringList SettingsTree::valueNames(const QString &key) const
{
    // Names come in the order the values were first written.
    QStringList names;
    const QStringList path = SettingsNode::splitPath(key);
    if (const SettingsNode *node = path.isEmpty() ? nullptr : d->root->find(path)) {
        for (const SettingsValue &v : node->values())
            names.append(v.name);
    }
    return names;
}

QStringList SettingsTree::subKeys(const QString &key) const
{
    QStringList names;
    // An empty key finds the root, so its subkeys are the hives. Names come in case-folded order,
    // in their stored spelling.
    if (const SettingsNode *node = d->root->find(SettingsNode::splitPath(key))) {
        for (const auto &[folded, child] : node->children())
            names.append(child->name());
    }
    return names;
}

std::optional<quint32> SettingsTree::readDword(const QString &key, const QString &name) const
{
    // nullopt when the key or the value is missing, or when the value is of another kind.
    if (const SettingsValue *v = d->value(key, name, SettingsValue::Kind::Dword))
        return v->number;
    return std::nullopt;
}

std::optional<QString> SettingsTree::readString(const QString &key, const QString &name) const
{
    if (const SettingsValue *v = d->value(key, name, SettingsValue::Kind::String))
        return v->text;
    return std::nullopt;
}

std::optional<QByteArray> SettingsTree::readBinary(const QString &key, const QString &name) const
{
    if (const SettingsValue *v = d->value(key, name, SettingsValue::Kind::Binary))
        return v->bytes;
    return std::nullopt;
}

void SettingsTree::writeDword(const QString &key, const QString &name, quint32 value)
{
    SettingsValue v;
    v.name = name;
    v.kind = SettingsValue::Kind::Dword;
    v.number = value;
    d->write(key, std::move(v));
}

void SettingsTree::writeString(const QString &key, const QString &name, const QString &value)
{
    SettingsValue v;
    v.name = name;
    v.kind = SettingsValue::Kind::String;
    v.text = value;
    d->write(key, std::move(v));
}

void SettingsTree::writeBinary(const QString &key, const QString &name, const QByteArray &value)
{
    SettingsValue v;
    v.name = name;
    v.kind = SettingsValue::Kind::Binary;
    v.bytes = value;
    d->write(key, std::move(v));
}

// Queued even when the value does not exist, so a save also removes a value of that name that
// another program wrote since the load.
void SettingsTree::deleteValue(const QString &key, const QString &name)
{
    SettingsValue v;
    v.name = name;
    d->record({Change::Kind::DeleteValue, SettingsNode::splitPath(key), std::move(v)});
}

} // namespace qv
