/*
 * Loads and saves TConsoleSettings in a settings tree file, row by row as the schema table lists
 * them. A load reads the whole tree and takes the applied flag from whether the base key exists.
 * It then fills each field by its kind and rule, and checks the paths once all values are in. A
 * save writes every row back and then saves the tree. m_passwords keeps each password's protected
 * and clear text, so an unchanged password is written back without being protected again. The
 * suffix is read at each access, so it must be set before load or save.
 */
#include "console/shell/settingsstore.h"

#include "common/platform/consolekey.h"
#include "common/platform/secretbox.h"
#include "common/platform/settingstree.h"
#include "console/shell/settingsschema.h"
#include "console/snortconf/snortversion.h"

#include <QFileInfo>
#include <QMap>
#include <QtEndian>
#include <bit>
#include <cmath>

namespace qv {

namespace {

using T = TConsoleSettings;

// The subkeys a load opens with create, as the console always has.
constexpr const char *createdByLoad[] = {settingskeys::settings, settingskeys::options,
                                         settingskeys::sound, settingskeys::objects};

// The floor for AlertMailInterval: a stored interval under one minute loads as 60000.
constexpr qint32 msPerMinute = 60000;

// DateTime values are 8 bytes: a little-endian IEEE double of days since 30 December 1899.
std::optional<double> decodeDateTime(const std::optional<QByteArray> &bytes)
{
    // A missing value and a value of any length other than 8 bytes are both treated as absent.
    if (!bytes || bytes->size() != sizeof(double))
        return std::nullopt;
    // The bytes are read as a little-endian 64-bit integer and then reinterpreted bit for bit as a
    // double, so the result does not depend on the host's byte order.
    const double days = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes->constData()));
    // A NaN or an infinity is no point in time; it counts as a damaged value.
    if (!std::isfinite(days))
        return std::nullopt;
    return days;
}

QByteArray encodeDateTime(double days)
{
    // The buffer is left uninitialized because the next line overwrites all 8 bytes.
    QByteArray bytes(sizeof(double), Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<quint64>(days), bytes.data());
    return bytes;
}

// The index i of a value named prefix + i, written as the console writes it (plain decimal).
std::optional<qint32> itemIndex(const QString &name, QLatin1String prefix)
{
    // The prefix match ignores case: "checkfile3" matches the prefix "CheckFile" and gives 3.
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString digits = name.mid(prefix.size());
    bool ok = false;
    const qint32 index = digits.toInt(&ok);
    // The round trip through QString::number rejects any spelling the console would not write.
    // "03" and "+3" both fail, so only "3" names item 3, and negatives are rejected too.
    if (!ok || index < 0 || QString::number(index) != digits)
        return std::nullopt;
    return index;
}

} // namespace

// The tree and the secret box are owned here. The default file test accepts only existing regular
// files, and setFileExists can replace it. The tree gets no interruption callback until
// setInterruption is called.
SettingsStore::SettingsStore(QString treeFilePath, QString keyFilePath, QString suffix)
    : m_tree(std::make_unique<SettingsTree>(std::move(treeFilePath))),
      m_secretBox(std::make_unique<SecretBox>(std::move(keyFilePath))), m_suffix(std::move(suffix)),
      m_fileExists([](const QString &path) { return QFileInfo(path).isFile(); })
{}

// Defaulted here, where SettingsTree and SecretBox are complete types, as unique_ptr deletion
// requires.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::productKey()
{
    return consoleProductKey();
}

QString SettingsStore::baseKey(const QString &suffix)
{
    // The suffix is appended with no separator added, so a suffix that needs a "\" must carry it.
    return QLatin1String("HKEY_LOCAL_MACHINE\\") + productKey() + suffix;
}

QString SettingsStore::suffix() const
{
    return m_suffix;
}

void SettingsStore::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
}

void SettingsStore::setInterruption(std::function<bool()> interruption)
{
    // The callback is also kept, so that a tree recreated after a damaged load can be given it
    // again.
    m_interruption = std::move(interruption);
    m_tree->setInterruption(m_interruption);
}

void SettingsStore::setFileExists(FileExists fileExists)
{
    m_fileExists = std::move(fileExists);
}

QString SettingsStore::keyPath(const char *subKey) const
{
    // The path is rebuilt from the current suffix on each call, so setSuffix takes effect on the
    // next read or write.
    return baseKey(m_suffix) + QLatin1String(subKey);
}

SettingsLoadResult SettingsStore::load(TConsoleSettings &settings)
{
    SettingsLoadResult result;
    if (!m_tree->load(&result.treeError)) {
        if (m_tree->wasInterrupted()) {
            // The console is ending: nothing further is read, nothing is reported.
            result.interrupted = true;
            // Clearing the error keeps a shutdown from showing up as a damaged file.
            result.treeError.clear();
            return result;
        }
        // Read nothing of a damaged file; a later save reports the damage instead of
        // overwriting it.
        m_tree = std::make_unique<SettingsTree>(m_tree->filePath());
        // The fresh tree did not get the interruption callback, so it is set again here.
        m_tree->setInterruption(m_interruption);
    }

    // Only this line can set the applied flag. Every later step can only clear it.
    settings.configapplied = m_tree->keyExists(keyPath(settingskeys::base));
    // These subkeys now exist in the tree even if nothing is read. Attachments and Monitoring are
    // left uncreated, so loadList can tell whether they were ever stored.
    for (const char *subKey : createdByLoad)
        m_tree->createKey(keyPath(subKey));

    for (const SettingsEntry &entry : settingsSchema()) {
        if (entry.rule == SettingsRule::CountedList)
            loadList(entry, settings, result);
        else
            loadEntry(entry, settings, result);
    }

    // Rules on the loaded paths, checked once every value is in.
    for (const SettingsEntry &entry : settingsSchema()) {
        // Called only for the three path rules below, whose rows hold QString members.
        const auto text = [&] { return settings.*std::get<QString T::*>(entry.member); };
        switch (entry.rule) {
        case SettingsRule::ExistingFile:
            if (!m_fileExists(text()))
                settings.configapplied = false;
            break;
        case SettingsRule::FilterFile:
            // A filter file is needed only while filtering is on: with Filterset false, a missing
            // Filterfile keeps the flag.
            if (settings.Filterset && !m_fileExists(text()))
                settings.configapplied = false;
            break;
        case SettingsRule::NotEmpty:
            if (text().isEmpty())
                settings.configapplied = false;
            break;
        default:
            break;
        }
    }

    result.configapplied = settings.configapplied;
    return result;
}

// Reads one non-list row by its kind and then applies the row's rule. A missing value, or one of
// another kind, goes to the absent handling instead.
void SettingsStore::loadEntry(const SettingsEntry &entry, TConsoleSettings &settings,
                              SettingsLoadResult &result)
{
    const QString key = keyPath(entry.key);
    const QString name = QLatin1String(entry.name);

    // This comes before the absent handling. Without a stored Referencecheck, neither the mode nor
    // the applied flag is touched. A stored mode of 1 gives 1, and 0, 3 or a missing mode give 2.
    if (entry.rule == SettingsRule::ReferenceMode) {
        // Only a stored Referencecheck makes the mode count; then anything but basic is url.
        if (!m_tree->readDword(key, QStringLiteral("Referencecheck")))
            return;
        const auto mode = m_tree->readDword(key, name);
        settings.*std::get<qint32 T::*>(entry.member) = mode && qint32(*mode) == 1 ? 1 : 2;
        return;
    }

    // Applies the row's absent setting. Clear resets the member to its default whatever its type,
    // so OinkLastModified becomes an empty string.
    const auto absent = [&] {
        switch (entry.absent) {
        case SettingsAbsent::Keep:
            break;
        case SettingsAbsent::NotApplied:
            settings.configapplied = false;
            break;
        case SettingsAbsent::Clear:
            std::visit(
                [&](auto member) {
                    using Field = std::remove_reference_t<decltype(settings.*member)>;
                    settings.*member = Field();
                },
                entry.member);
            break;
        }
    };

    switch (entry.kind()) {
    case SettingsKind::Bool: {
        const auto value = m_tree->readDword(key, name);
        if (!value)
            return absent();
        settings.*std::get<bool T::*>(entry.member) = *value != 0;
        // For Createdscript, a stored 0 clears the applied flag even though the base key exists.
        if (entry.rule == SettingsRule::AppliedFlag && *value == 0)
            settings.configapplied = false;
        return;
    }
    case SettingsKind::Integer: {
        const auto value = m_tree->readDword(key, name);
        if (!value)
            return absent();
        qint32 &field = settings.*std::get<qint32 T::*>(entry.member);
        const qint32 number = qint32(*value);
        switch (entry.rule) {
        case SettingsRule::Priority:
            // An out-of-range priority or checksum mode keeps the field's previous value rather
            // than taking a default.
            if (number >= 0 && number <= 2)
                field = number;
            break;
        case SettingsRule::ChecksumMode:
            if (number >= 1 && number <= 6)
                field = number;
            break;
        case SettingsRule::Logview:
            // 0 or 3 load as 1.
            field = number == 1 || number == 2 ? number : 1;
            break;
        case SettingsRule::WholeMinutes:
            // Integer division: 59999 / 60000 is 0, so it loads as 60000, while 60001 is kept.
            // -59999 also gives 0 and becomes 60000.
            field = number / msPerMinute == 0 ? msPerMinute : number;
            break;
        default:
            field = number;
            break;
        }
        return;
    }
    case SettingsKind::String: {
        const auto value = m_tree->readString(key, name);
        if (!value)
            return absent();
        QString &field = settings.*std::get<QString T::*>(entry.member);
        switch (entry.rule) {
        case SettingsRule::VersionText:
            // An unrecognized version text keeps the previous value.
            if (snortversionfromregistrytext(*value).has_value())
                field = *value;
            break;
        case SettingsRule::LogPath: {
            // Splits after the last "/": "C:/snort/log/alert.ids" gives "C:/snort/log/" and
            // "alert.ids", and a path without "/" is all file name.
            const qsizetype cut = value->lastIndexOf(QLatin1Char('/')) + 1;
            settings.logfolder = value->left(cut);
            settings.alertfilename = value->mid(cut);
            break;
        }
        case SettingsRule::Secret: {
            const SecretBox::Unprotected password = m_secretBox->unprotect(*value);
            field = password.clearText;
            // A non-empty value that was stored unprotected is flagged, so the caller can report
            // it.
            result.passwordWasClear |= password.form == SecretBox::Form::Clear && !value->isEmpty();
            result.passwordUndecryptable |= password.form == SecretBox::Form::Undecryptable;
            // A value that does not decrypt stays as stored until a new password is entered:
            // the right key file may yet come back.
            m_passwords[name] = {password.form == SecretBox::Form::Clear ? QString() : *value,
                                 password.clearText};
            break;
        }
        default:
            field = *value;
            break;
        }
        return;
    }
    case SettingsKind::DateTime: {
        // A value of the wrong length, or one that is not a finite number, counts as absent.
        const auto value = decodeDateTime(m_tree->readBinary(key, name));
        if (!value)
            return absent();
        settings.*std::get<double T::*>(entry.member) = *value;
        return;
    }
    case SettingsKind::List:
        // List rows never reach this point, because load sends them to loadList.
        return;
    }
}

// The stored count, clamped to the range 0..maxCount, bounds which numbered items are taken.
// Missing or non-string items are skipped and the gaps close up: with a count of 3 and items
// CheckFile0 and CheckFile2, the list has two entries.
void SettingsStore::loadList(const SettingsEntry &entry, TConsoleSettings &settings,
                             SettingsLoadResult &result)
{
    const QString key = keyPath(entry.key);
    // A key that was never stored leaves the list as it was, and its opened flag false.
    if (!m_tree->keyExists(key))
        return;

    const auto stored = m_tree->readDword(key, QLatin1String(entry.name));
    // A missing or negative count reads as 0, which empties the list.
    qint32 count = stored ? qMax(qint32(*stored), 0) : 0;
    if (entry.maxCount >= 0)
        count = qMin(count, entry.maxCount);

    // Items 0 .. count-1 in order, skipping missing ones; found from the names present, so a
    // huge stored count costs nothing.
    QMap<qint32, QString> items;
    const QLatin1String prefix(entry.itemPrefix);
    for (const QString &name : m_tree->valueNames(key)) {
        const auto index = itemIndex(name, prefix);
        if (!index || *index >= count)
            continue;
        if (const auto path = m_tree->readString(key, name))
            items.insert(*index, *path);
    }

    QStringList &list = settings.*std::get<QStringList T::*>(entry.member);
    // QMap iterates in key order, so the items come out by index whatever order the names were
    // found in.
    list = items.values();
    // The two counted-list rows share this code, so the list is told apart by which member it is.
    if (&list == &settings.monitoredFiles) {
        result.monitoringOpened = true;
        // This is the clamped count, which can be larger than the list when items are missing.
        result.monitorCount = count;
    } else {
        result.attachmentsOpened = true;
    }
}

// Writes the rows in table order, then saves the file. Only a password that cannot be protected
// stops the save early, and then the file is not written.
bool SettingsStore::save(const TConsoleSettings &settings, QString *error)
{
    for (const SettingsEntry &entry : settingsSchema()) {
        if (entry.rule == SettingsRule::CountedList)
            saveList(entry, settings);
        else if (!saveEntry(entry, settings, error))
            return false;
    }
    return m_tree->save(error);
}

// Writes only the rows whose names are given, matched without regard to case. Unlike save, it also
// writes NotWritten rows, so the name "OinkLastModified" alone stores that value.
bool SettingsStore::saveValues(const TConsoleSettings &settings, const QStringList &names,
                               QString *error)
{
    for (const SettingsEntry &entry : settingsSchema()) {
        if (!names.contains(QLatin1String(entry.name), Qt::CaseInsensitive))
            continue;
        if (entry.rule == SettingsRule::NotWritten)
            m_tree->writeString(keyPath(entry.key), QLatin1String(entry.name),
                                settings.*std::get<QString T::*>(entry.member));
        else if (entry.rule == SettingsRule::CountedList)
            saveList(entry, settings);
        else if (!saveEntry(entry, settings, error))
            return false;
    }
    return m_tree->save(error);
}

// Only a Secret row can fail, when protecting the password fails. error then receives the secret
// box's message.
bool SettingsStore::saveEntry(const SettingsEntry &entry, const TConsoleSettings &settings,
                              QString *error)
{
    const QString key = keyPath(entry.key);
    const QString name = QLatin1String(entry.name);

    switch (entry.kind()) {
    case SettingsKind::Bool: {
        // For Createdscript, the applied flag is written instead of the field, so the next load
        // reads it back into the flag.
        const bool value = entry.rule == SettingsRule::AppliedFlag
                               ? settings.configapplied
                               : settings.*std::get<bool T::*>(entry.member);
        m_tree->writeDword(key, name, value ? 1 : 0);
        return true;
    }
    case SettingsKind::Integer: {
        qint32 value = settings.*std::get<qint32 T::*>(entry.member);
        // Any reference mode other than 1 is written as 2, which is how load reads it.
        if (entry.rule == SettingsRule::ReferenceMode)
            value = value == 1 ? 1 : 2;
        else if (entry.rule == SettingsRule::ChecksumMode && (value < 1 || value > 6))
            value = 0;
        // A negative value is stored as its two's-complement DWORD.
        m_tree->writeDword(key, name, quint32(value));
        return true;
    }
    case SettingsKind::String: {
        const QString &value = settings.*std::get<QString T::*>(entry.member);
        switch (entry.rule) {
        case SettingsRule::NotWritten:
            return true;
        case SettingsRule::VersionText:
            // An unrecognized version text is not written, so the stored value stays as it was.
            if (snortversionfromregistrytext(value).has_value())
                m_tree->writeString(key, name, value);
            return true;
        case SettingsRule::LogPath:
            // The single stored path is rebuilt from the two parts held in memory: "C:/log/" +
            // "alert.ids".
            m_tree->writeString(key, name, settings.logfolder + settings.alertfilename);
            return true;
        case SettingsRule::Secret: {
            StoredPassword &stored = m_passwords[name];
            // The password is protected again only when it has changed or no protected text is
            // held. This happens after a clear-text load or for a name never loaded. Otherwise the
            // held text is reused as it is, which also keeps a value that did not decrypt.
            if (value != stored.clearText || stored.protectedText.isEmpty()) {
                bool ok = false;
                QString failure;
                const QString protectedText = m_secretBox->protect(value, &ok, &failure);
                if (!ok) {
                    if (error)
                        *error = failure;
                    return false;
                }
                stored = {protectedText, value};
            }
            m_tree->writeString(key, name, stored.protectedText);
            return true;
        }
        default:
            m_tree->writeString(key, name, value);
            return true;
        }
    }
    case SettingsKind::DateTime:
        m_tree->writeBinary(key, name,
                            encodeDateTime(settings.*std::get<double T::*>(entry.member)));
        return true;
    case SettingsKind::List:
        return true;
    }
    return true;
}

// There is no count limit on save: a monitored list longer than 100 is written whole, but only its
// first 100 items load back.
void SettingsStore::saveList(const SettingsEntry &entry, const TConsoleSettings &settings)
{
    // The key is written whole, so a removed item disappears.
    const QString key = keyPath(entry.key);
    const QStringList &list = settings.*std::get<QStringList T::*>(entry.member);
    m_tree->deleteKey(key);
    m_tree->createKey(key);
    // The count is the list size, so the next load takes exactly these items: prefix0 up to
    // prefix(size-1).
    m_tree->writeDword(key, QLatin1String(entry.name), quint32(list.size()));
    const QLatin1String prefix(entry.itemPrefix);
    for (qsizetype i = 0; i < list.size(); ++i)
        m_tree->writeString(key, prefix + QString::number(i), list.at(i));
}

} // namespace qv
