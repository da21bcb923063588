/*
 * Tests SettingsStore, which saves a TConsoleSettings into a settings tree file, loads it back,
 * and reports in a SettingsLoadResult whether the loaded configuration counts as applied. The
 * helpers walk settingsSchema, whose entries tie each stored name to a key, a kind, a rule and a
 * pointer to the matching member, so most tests cover every value without naming it. Tests usually
 * prepare a tree by saving filledSettings, then change single values through SettingsTree as
 * another writer would, and then load with a fresh store. init gives each test function a new
 * temporary folder, so no tree or key file carries over.
 */
#include "common/platform/settingstree.h"
#include "console/shell/settingsschema.h"
#include "console/shell/settingsstore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace qv;

namespace {

// Must equal SettingsStore::baseKey with no suffix, as the first test checks; every key below is
// built from it.
const QString baseKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane");

// Builds an entry's full key from the base, the suffix and the entry's own key, as in "\\Objects";
// with suffix "2" that gives baseKey + "2\\Objects".
QString keyOf(const SettingsEntry &entry, const QString &suffix = {})
{
    return baseKey + suffix + QLatin1String(entry.key);
}

// Linear search by stored name. qFatal ends the whole run when no entry has that name, so a
// mistyped name in a data row cannot pass unnoticed.
const SettingsEntry &entryNamed(const QString &name)
{
    for (const SettingsEntry &entry : settingsSchema()) {
        if (QLatin1String(entry.name) == name)
            return entry;
    }
    qFatal("no value named %s", qPrintable(name));
}

// entry.member is a variant of pointers to members of different types. std::visit hands the lambda
// the concrete pointer, so the field is wrapped with its own type and two fields compare as
// QVariants of that type.
QVariant fieldValue(const TConsoleSettings &settings, const SettingsEntry &entry)
{
    return std::visit([&](auto member) { return QVariant::fromValue(settings.*member); },
                      entry.member);
}

// Converts the QVariant to the member's own type with value<Field>(), so a row can give
// QVariant(0) for a qint32 field. A value that does not convert yields a default-constructed
// Field.
void setFieldValue(TConsoleSettings &settings, const SettingsEntry &entry, const QVariant &value)
{
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(settings.*member)>;
            settings.*member = value.value<Field>();
        },
        entry.member);
}

// Copies the field(s) that one value fills from one settings object into another.
void copyField(TConsoleSettings &to, const TConsoleSettings &from, const SettingsEntry &entry)
{
    // The log path entry stands for two fields, the folder and the file name, so a single
    // pointer-to-member copy would miss one of them.
    if (entry.rule == SettingsRule::LogPath) {
        to.logfolder = from.logfolder;
        to.alertfilename = from.alertfilename;
        return;
    }
    setFieldValue(to, entry, fieldValue(from, entry));
}

// Settings in which every value differs from its initial value and from every other value, as
// an applied configuration would be.
TConsoleSettings filledSettings()
{
    TConsoleSettings s;
    // index starts at 1 for the first entry and makes integer, text and date values differ from
    // one entry to the next.
    int index = 0;
    for (const SettingsEntry &entry : settingsSchema()) {
        ++index;
        const QString name = QLatin1String(entry.name);
        switch (entry.kind()) {
        case SettingsKind::Bool: {
            bool &field = s.*std::get<bool TConsoleSettings::*>(entry.member);
            // Flipping makes each bool differ from its initial value, whatever that is.
            field = !field;
            break;
        }
        case SettingsKind::Integer: {
            qint32 &field = s.*std::get<qint32 TConsoleSettings::*>(entry.member);
            // Fields whose loads are range-checked get a valid non-initial value instead, because
            // an out-of-range one would not survive the round trip (see loadNormalises); 180000,
            // for example, is three whole minutes.
            switch (entry.rule) {
            case SettingsRule::Priority:
            case SettingsRule::Logview:
                field = 2;
                break;
            case SettingsRule::WholeMinutes:
                field = 180000;
                break;
            case SettingsRule::ChecksumMode:
                field = 4;
                break;
            case SettingsRule::ReferenceMode:
                field = 1;
                break;
            default:
                field = -1000 - index; // signed values come back signed
                break;
            }
            break;
        }
        case SettingsKind::String: {
            QString &field = s.*std::get<QString TConsoleSettings::*>(entry.member);
            switch (entry.rule) {
            // Load accepts only some Version strings, so a valid one is used.
            case SettingsRule::VersionText:
                field = QStringLiteral("17");
                break;
            case SettingsRule::LogPath:
                // The LogPath entry fills both halves; the space, accent and quotes exercise
                // quoting of the joined path in the file.
                s.logfolder = QStringLiteral("/var/log/snort \u00e9/");
                s.alertfilename = QStringLiteral("alert \"x\".ids");
                break;
            default:
                // Text with a non-ASCII letter, quotes, a backslash, a semicolon and a tab, which
                // the file format must carry through unchanged.
                field = name + QStringLiteral(" \u00fc \"q\" \\ ;\t%1").arg(index);
                break;
            }
            break;
        }
        case SettingsKind::DateTime:
            // The quarter day checks that fractional parts survive the binary round trip.
            s.*std::get<double TConsoleSettings::*>(entry.member) = 45000.25 + index;
            break;
        case SettingsKind::List:
            // Three items, one of them with a space, which is why a load of this tree reports
            // monitorCount 3.
            s.*std::get<QStringList TConsoleSettings::*>(entry.member) = {
                name + QStringLiteral("/one"), name + QStringLiteral("/two words"),
                name + QStringLiteral("/three")};
            break;
        }
    }
    // Createdscript is saved from the applied flag rather than from its field, so both are set
    // true to make a saved and reloaded copy equal to this object.
    s.Createdscript = true;
    s.configapplied = true;
    return s;
}

// Names the values in which two settings differ, for failure messages.
QByteArray differences(const TConsoleSettings &actual, const TConsoleSettings &expected)
{
    QStringList names;
    for (const SettingsEntry &entry : settingsSchema()) {
        if (fieldValue(actual, entry) != fieldValue(expected, entry))
            names << QStringLiteral("%1: %2 / %3")
                         .arg(QLatin1String(entry.name), fieldValue(actual, entry).toString(),
                              fieldValue(expected, entry).toString());
    }
    // The file name is printed as hex of its UTF-8 bytes, so quotes or invisible characters in it
    // show exactly in a failure message.
    if (actual.alertfilename != expected.alertfilename)
        names << QStringLiteral("alertfilename: %1 / %2")
                     .arg(QString::fromLatin1(actual.alertfilename.toUtf8().toHex()),
                          QString::fromLatin1(expected.alertfilename.toUtf8().toHex()));
    if (actual.configapplied != expected.configapplied)
        names << QStringLiteral("configapplied %1").arg(actual.configapplied);
    return names.join(QLatin1String(", ")).toUtf8();
}

// Compares whole settings with operator== and, on failure, names the differing values; both
// arguments are evaluated again to build the message.
#define COMPARE_SETTINGS(actual, expected)                                                         \
    QVERIFY2((actual) == (expected), differences(actual, expected).constData())

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opens and every byte is written; Truncate drops any longer old
    // content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Any non-empty path counts as existing, so filled settings pass the load's existence rules, while
// an empty path, as left by a missing value, fails them.
const auto everyPathExists = [](const QString &path) { return !path.isEmpty(); };

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void baseKeyIsFollowedByTheSuffix();
    void suffixSelectsItsOwnTree();
    void saveThenLoadGivesEveryValueBack();
    void storedNames_data();
    void storedNames();
    void firstStartGivesInitialState();
    void loadOnEmptyTreeKeepsFieldsButClearsLastModified();
    void missingValue_data();
    void missingValue();
    void listKeys_data();
    void listKeys();
    void loadNormalises_data();
    void loadNormalises();
    void referenceMode_data();
    void referenceMode();
    void logPathSplits_data();
    void logPathSplits();
    void saveRules_data();
    void saveRules();
    void dateTimeIsLittleEndianDays();
    void clearPasswordIsProtectedAtNextSave_data();
    void clearPasswordIsProtectedAtNextSave();
    void savingTwiceGivesIdenticalFiles();
    void removedItemsDisappear();
    void lastModifiedIsNotWrittenButSurvives();
    void existenceRules_data();
    void existenceRules();
    void defaultExistenceCheckWantsAFile();
    void unwritableTreeGivesError();
    void damagedTreeIsReportedAndNotOverwritten();
    void randomDamageNeverBreaksLoading();

private:
    // The tree file and the key file handed to each store both live in the per-function temporary
    // folder.
    QString treePath() const { return m_dir->filePath(QStringLiteral("registry.reg")); }
    QString keyFilePath() const { return m_dir->filePath(QStringLiteral("registry.key")); }
    std::unique_ptr<SettingsStore> makeStore(const QString &suffix = {}) const;
    void saveFilled();
    void writeRaw(const QString &key, const QString &name, const QVariant &value);
    void removeRaw(const QString &key, const QString &name);

    // Replaced in init before every test function, which removes the previous folder and its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

std::unique_ptr<SettingsStore> TestSettingsStore::makeStore(const QString &suffix) const
{
    // Stores made here answer existence questions with everyPathExists; tests that need the real
    // check or a recording one build SettingsStore directly.
    auto store = std::make_unique<SettingsStore>(treePath(), keyFilePath(), suffix);
    store->setFileExists(everyPathExists);
    return store;
}

void TestSettingsStore::saveFilled()
{
    QString error;
    QVERIFY2(makeStore()->save(filledSettings(), &error), qPrintable(error));
}

// Writes one value as another program would: a QString is a String, a QByteArray a binary
// value, any number a DWORD.
void TestSettingsStore::writeRaw(const QString &key, const QString &name, const QVariant &value)
{
    // Each call loads, changes and saves the whole tree, so successive writes accumulate. A number
    // goes through quint32, so -1 and 0xFFFFFFFF both end up as the same DWORD.
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    if (value.typeId() == QMetaType::QString)
        tree.writeString(key, name, value.toString());
    else if (value.typeId() == QMetaType::QByteArray)
        tree.writeBinary(key, name, value.toByteArray());
    else
        tree.writeDword(key, name, quint32(value.toLongLong()));
    QVERIFY(tree.save());
}

void TestSettingsStore::removeRaw(const QString &key, const QString &name)
{
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    // The value must be present in one of the three kinds before it is deleted, so a row naming a
    // value the save never wrote fails instead of testing nothing.
    QVERIFY(tree.readDword(key, name) || tree.readString(key, name) || tree.readBinary(key, name));
    tree.deleteValue(key, name);
    QVERIFY(tree.save());
}

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::baseKeyIsFollowedByTheSuffix()
{
    QCOMPARE(SettingsStore::baseKey(QString()), baseKey);
    // The suffix follows the base directly, with no separator.
    QCOMPARE(SettingsStore::baseKey(QStringLiteral("2")), baseKey + QLatin1Char('2'));
}

// A tree saved under suffix "2" lives in its own key. The plain store finds nothing and loads
// defaults, while the suffixed store gets the filled values back.
void TestSettingsStore::suffixSelectsItsOwnTree()
{
    QString error;
    QVERIFY2(makeStore(QStringLiteral("2"))->save(filledSettings(), &error), qPrintable(error));

    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QCOMPARE(tree.readString(baseKey + QStringLiteral("2\\Objects"), QStringLiteral("Version")),
             QStringLiteral("17"));

    TConsoleSettings plain;
    makeStore()->load(plain);
    COMPARE_SETTINGS(plain, TConsoleSettings());

    TConsoleSettings second;
    makeStore(QStringLiteral("2"))->load(second);
    TConsoleSettings expected = filledSettings();
    // Save never writes OinkLastModified, and a load that finds none leaves the field empty.
    expected.OinkLastModified.clear();
    COMPARE_SETTINGS(second, expected);
}

void TestSettingsStore::saveThenLoadGivesEveryValueBack()
{
    const TConsoleSettings filled = filledSettings();
    // Every value of the table changes something, so each one is checked below.
    for (const SettingsEntry &entry : settingsSchema()) {
        // NotWritten values never reach the file, so they cannot be compared after a round trip.
        if (entry.rule == SettingsRule::NotWritten)
            continue;
        TConsoleSettings single;
        copyField(single, filled, entry);
        // A value that changed nothing when copied alone would pass the round trip even if it were
        // lost.
        QVERIFY2(!(single == TConsoleSettings()), entry.name);
    }

    QString error;
    QVERIFY2(makeStore()->save(filled, &error), qPrintable(error));
    TConsoleSettings loaded;
    const SettingsLoadResult result = makeStore()->load(loaded);

    TConsoleSettings expected = filled;
    expected.OinkLastModified.clear(); // only the online update writes it
    COMPARE_SETTINGS(loaded, expected);
    QVERIFY(result.configapplied);
    QVERIFY(result.attachmentsOpened);
    QVERIFY(result.monitoringOpened);
    // The three monitored files of filledSettings.
    QCOMPARE(result.monitorCount, 3);
    // The save stored the passwords in protected form, so none was read as plain text.
    QVERIFY(!result.passwordWasClear);
    QVERIFY(result.treeError.isEmpty());
}

// Lists, per key, the value names a save writes, in their order; comparing the lists fails on a
// missing, extra or reordered name. OinkLastModified is absent from Settings because save never
// writes it, and each list key holds its count followed by one numbered item per element.
void TestSettingsStore::storedNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("names");

    const auto words = [](const char *text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '));
    };
    QTest::newRow("base") << QString() << words("Createdscript Commandline");
    QTest::newRow("Settings")
        << QStringLiteral("\\Settings")
        << words("Priority Logtodir Logistodb DBServer DBPort DBName DBUser DBPass AutostartSnort "
                 "Snortservice Noprocess Minimizeconsole Norestart Filterset AlertExeRun "
                 "ExternViewerRun ExternHTMLRun AlertMail SMTPlogging SQLHTMLDoReport Logrotator "
                 "ShowRotation AutoBlock Firewallplugin OinkActive OinkPerl Oinkscript Oinkconf "
                 "OinkInterval Oinkrules OinkDoBackup OinkBackup OinkReEnable OinkSelfTest");
    QTest::newRow("Options")
        << QStringLiteral("\\Options")
        << words("SnortLogfile AlarmWAV AlertEXE Logview ExternalViewer ExternHTML SMTPserver "
                 "Sender AlertMailInterval Recipients AlertDBQuery AlertDBOutput AlertDNS Addlast "
                 "Addlastcount SMTPlogfile SMTPSecurity SMTPUser SMTPPass SQLReportHTML "
                 "SQLReportTemplate SQLDNSResolve "
                 "Rotatetype Rotatedir LogRotateHour LogRotateMinute LogRotateCombo "
                 "LogRotateInterval Nextrotate Lastrotate");
    QTest::newRow("Attachments") << QStringLiteral("\\Options\\Attachments")
                                 << words("AttachCount IDSFile0 IDSFile1 IDSFile2");
    QTest::newRow("Monitoring") << QStringLiteral("\\Options\\Monitoring")
                                << words("MonitorCount CheckFile0 CheckFile1 CheckFile2");
    QTest::newRow("Sound") << QStringLiteral("\\Sound") << words("Soundtype");
    QTest::newRow("Objects")
        << QStringLiteral("\\Objects")
        << words("Version Snortexeedit Parametersedit Homenetedit Interface ActivityLog "
                 "ActLogStart ActLogSnort ActLogScript ActLogFile ActLogSQL ActLogAlertMail "
                 "ActLogAutoBlock ActLogRotation ActLogOnlineupdate ActLogExternal ActPurgeLog "
                 "ActPurgeLimit Rulefile Filterfile Ruletestingorder ExternalIDSeditor "
                 "Classification Inlineconfig Remotesyslog Syslogip Syslogport NTeventlog "
                 "DisableLogging Alertmodeset Alertmodefast Alertmodefull ARP Applayer 2ndlayer "
                 "Dump802 Payloaddata Rawpackets Stream4option TCPdumpformat ObfuscateIP "
                 "Interfacename Referencecheck Referencemode UTC Year Snaplenedit Checksumcheck "
                 "Checksummode Quorvanestart");
    QTest::newRow("Lookups") << QStringLiteral("\\Lookups")
                             << words("Bugtraq CVE Arachnids McAfee Nessus CVESearch Whois");
}

void TestSettingsStore::storedNames()
{
    QFETCH(QString, key);
    QFETCH(QStringList, names);
    saveFilled();
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QCOMPARE(tree.valueNames(baseKey + key), names);
}

// With no tree file, load reports nothing applied and no list key opened, and leaves a
// default-constructed object unchanged; the checks after COMPARE_SETTINGS pin some of those
// defaults.
void TestSettingsStore::firstStartGivesInitialState()
{
    TConsoleSettings settings;
    const SettingsLoadResult result = makeStore()->load(settings);

    QVERIFY(!result.configapplied);
    QVERIFY(!settings.configapplied);
    QVERIFY(!result.attachmentsOpened);
    QVERIFY(!result.monitoringOpened);
    QVERIFY(result.treeError.isEmpty());
    COMPARE_SETTINGS(settings, TConsoleSettings());

    QVERIFY(settings.Logtodir);
    QVERIFY(!settings.Logistodb);
    QCOMPARE(settings.Priority, 0);
    QCOMPARE(settings.Version, QStringLiteral("20"));
    QVERIFY(settings.Alertmodefull);
    QVERIFY(!settings.Alertmodefast);
    QCOMPARE(settings.Checksummode, 1);
    QCOMPARE(settings.Rotatetype, 0);
    QCOMPARE(settings.Soundtype, 0);
    QCOMPARE(settings.AlertMailInterval, 60000);
    QCOMPARE(settings.OinkInterval, 15);
    QCOMPARE(settings.ActPurgeLimit, 2);
    QCOMPARE(settings.Logview, 1);
    QCOMPARE(settings.LogRotateInterval, QStringLiteral("0"));
    QCOMPARE(settings.logfolder + settings.alertfilename, QStringLiteral("/var/log/snort/alert"));

    // A load alone writes nothing.
    QVERIFY(!QFile::exists(treePath()));
}

// A missing tree leaves every field as it was, except configapplied, which goes false, and
// OinkLastModified, which goes empty.
void TestSettingsStore::loadOnEmptyTreeKeepsFieldsButClearsLastModified()
{
    TConsoleSettings settings = filledSettings();
    makeStore()->load(settings);

    TConsoleSettings expected = filledSettings();
    expected.configapplied = false;
    expected.OinkLastModified.clear();
    COMPARE_SETTINGS(settings, expected);
}

// Gives two rows per non-list entry: one with the value removed and one with it replaced by a
// value of another kind. applied says whether the load still counts as applied. For example,
// Rulefile under Objects clears it, Interface under Objects keeps it, DBServer under Settings
// clears it, and any Lookups value keeps it.
void TestSettingsStore::missingValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wrongKind");
    QTest::addColumn<bool>("applied");

    // The Objects values keep the flag, except the three that the existence rules watch (a
    // kept empty path names no file), and so do the optional look-up addresses, the update's
    // self-test switch and the mail relay's security; every other key's values clear it, except
    // the stamp of the online update.
    const QSet<QString> clearing = {QStringLiteral("Classification"), QStringLiteral("Rulefile"),
                                    QStringLiteral("Filterfile")};
    for (const SettingsEntry &entry : settingsSchema()) {
        // Counted lists have their own table in listKeys.
        if (entry.rule == SettingsRule::CountedList)
            continue;
        const QString name = QLatin1String(entry.name);
        const bool objects = QLatin1String(entry.key) == QLatin1String("\\Objects");
        const bool lookups = QLatin1String(entry.key) == QLatin1String("\\Lookups");
        const bool optional = lookups || name == QLatin1String("OinkSelfTest") ||
                              name == QLatin1String("SMTPSecurity") ||
                              name == QLatin1String("SMTPUser") ||
                              name == QLatin1String("SMTPPass");
        const bool applied = optional || (objects ? !clearing.contains(name)
                                                  : name == QLatin1String("OinkLastModified"));
        QTest::addRow("%s absent", entry.name) << name << false << applied;
        QTest::addRow("%s wrong kind", entry.name) << name << true << applied;
    }
}

void TestSettingsStore::missingValue()
{
    QFETCH(QString, name);
    QFETCH(bool, wrongKind);
    QFETCH(bool, applied);
    const SettingsEntry &entry = entryNamed(name);

    saveFilled();
    // Save never writes the stamp, so it is put in here to check that a load reads it alongside
    // the damaged value.
    writeRaw(baseKey + QStringLiteral("\\Settings"), QStringLiteral("OinkLastModified"),
             QStringLiteral("stamp"));
    if (wrongKind) {
        // A DWORD where text or bytes belong, else text.
        const bool dword =
            entry.kind() == SettingsKind::Bool || entry.kind() == SettingsKind::Integer;
        writeRaw(keyOf(entry), name, dword ? QVariant(QStringLiteral("1")) : QVariant(1));
    } else {
        removeRaw(keyOf(entry), name);
    }

    const TConsoleSettings initial;
    TConsoleSettings loaded;
    makeStore()->load(loaded);

    // loaded started default-constructed, so the affected field is expected at its initial value
    // while every other field keeps its filled one.
    TConsoleSettings expected = filledSettings();
    expected.OinkLastModified = QStringLiteral("stamp");
    expected.configapplied = applied;
    copyField(expected, initial, entry);
    if (name == QLatin1String("Referencecheck"))
        expected.Referencemode = initial.Referencemode; // not read without Referencecheck
    if (name == QLatin1String("Referencemode"))
        expected.Referencemode = 2; // Referencecheck is there: anything but basic is url
    COMPARE_SETTINGS(loaded, expected);
}

// Each row removes one list key and then writes the given values. A missing key leaves the list as
// it was ("kept") and reports the key as not opened, and a present key without a count gives an
// empty list. With AttachCount 4 and IDSFile1 missing, the list is f0, f2 and f3. A count of
// qint32's maximum with two items gives just f0 and f1. Lower-case names still load, so names
// match regardless of case. Of 150 monitored files, only the first 100 load.
void TestSettingsStore::listKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("values"); // written after the key was removed
    QTest::addColumn<bool>("keyPresent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("monitorCount");

    const QString attach = QStringLiteral("\\Options\\Attachments");
    const QString monitor = QStringLiteral("\\Options\\Monitoring");
    const QStringList kept = {QStringLiteral("kept")};
    const QVariantMap none;
    const auto files = [](const char *prefix, int count) {
        QVariantMap map;
        for (int i = 0; i < count; ++i)
            map.insert(QLatin1String(prefix) + QString::number(i), QStringLiteral("f%1").arg(i));
        return map;
    };
    const auto names = [](int from, int to) {
        QStringList list;
        for (int i = from; i < to; ++i)
            list << QStringLiteral("f%1").arg(i);
        return list;
    };

    QTest::newRow("attachments key missing") << attach << none << false << kept << 0;
    QTest::newRow("monitoring key missing") << monitor << none << false << kept << 0;
    QTest::newRow("attachments without count")
        << attach << files("IDSFile", 2) << true << QStringList() << 0;
    QTest::newRow("monitoring without count")
        << monitor << files("CheckFile", 2) << true << QStringList() << 0;

    QVariantMap sparse = files("IDSFile", 4);
    sparse.remove(QStringLiteral("IDSFile1"));
    sparse.insert(QStringLiteral("AttachCount"), 4);
    QTest::newRow("missing item skipped")
        << attach << sparse << true
        << QStringList{QStringLiteral("f0"), QStringLiteral("f2"), QStringLiteral("f3")} << 0;

    QVariantMap beyond = files("IDSFile", 3);
    beyond.insert(QStringLiteral("AttachCount"), 2);
    QTest::newRow("items beyond the count ignored") << attach << beyond << true << names(0, 2) << 0;

    QVariantMap negative = files("CheckFile", 3);
    negative.insert(QStringLiteral("MonitorCount"), -1);
    QTest::newRow("negative count") << monitor << negative << true << QStringList() << 0;

    QVariantMap huge = files("IDSFile", 2);
    huge.insert(QStringLiteral("AttachCount"), std::numeric_limits<qint32>::max());
    QTest::newRow("huge count") << attach << huge << true << names(0, 2) << 0;

    QVariantMap oddNames = files("IDSFile", 2);
    oddNames.insert(QStringLiteral("IDSFile01"), QStringLiteral("leading zero"));
    oddNames.insert(QStringLiteral("IDSFile-1"), QStringLiteral("negative"));
    oddNames.insert(QStringLiteral("IDSFilex"), QStringLiteral("no number"));
    oddNames.insert(QStringLiteral("AttachCount"), 3);
    QTest::newRow("only plain numbered names") << attach << oddNames << true << names(0, 2) << 0;

    QVariantMap wrongKind = files("IDSFile", 3);
    wrongKind.insert(QStringLiteral("IDSFile1"), 7);
    wrongKind.insert(QStringLiteral("AttachCount"), 3);
    QTest::newRow("item of another kind skipped")
        << attach << wrongKind << true << QStringList{QStringLiteral("f0"), QStringLiteral("f2")}
        << 0;

    QVariantMap lowerCase = files("checkfile", 2);
    lowerCase.insert(QStringLiteral("monitorcount"), 2);
    QTest::newRow("names in another case") << monitor << lowerCase << true << names(0, 2) << 2;

    QVariantMap many = files("CheckFile", 150);
    many.insert(QStringLiteral("MonitorCount"), 150);
    QTest::newRow("150 monitored files load 100")
        << monitor << many << true << names(0, 100) << 100;
}

void TestSettingsStore::listKeys()
{
    QFETCH(QString, key);
    QFETCH(QVariantMap, values);
    QFETCH(bool, keyPresent);
    QFETCH(QStringList, expected);
    QFETCH(int, monitorCount);

    saveFilled();
    {
        SettingsTree tree(treePath());
        QVERIFY(tree.load());
        tree.deleteKey(baseKey + key);
        if (keyPresent)
            tree.createKey(baseKey + key);
        QVERIFY(tree.save());
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        writeRaw(baseKey + key, it.key(), it.value());

    const bool monitoring = key.endsWith(QLatin1String("Monitoring"));
    TConsoleSettings loaded = filledSettings();
    // Both lists start as "kept", so a list whose key is not read stays "kept", while the other
    // key loads its filled items.
    loaded.attachments = loaded.monitoredFiles = {QStringLiteral("kept")};
    const SettingsLoadResult result = makeStore()->load(loaded);

    QCOMPARE(monitoring ? loaded.monitoredFiles : loaded.attachments, expected);
    const TConsoleSettings filled = filledSettings();
    QCOMPARE(monitoring ? loaded.attachments : loaded.monitoredFiles,
             monitoring ? filled.attachments : filled.monitoredFiles);
    QCOMPARE(monitoring ? result.monitoringOpened : result.attachmentsOpened, keyPresent);
    QVERIFY(monitoring ? result.attachmentsOpened : result.monitoringOpened);
    // A list key never changes the flag.
    QVERIFY(result.configapplied);
    // The untouched monitoring key still holds three items when attachments are tested.
    QCOMPARE(result.monitorCount, monitoring ? monitorCount : 3);
}

// stored is written raw over the saved value, and before is put in the field ahead of the load, so
// a refused value shows up as before surviving. Logview outside 1..2 becomes 1, and intervals
// under 60000 become 60000. Priority 3 or -1, Checksummode 0 or 7, and Version "18" or empty are
// ignored. Any non-zero DWORD is true, and 0xFFFFFFFF loads as -1.
void TestSettingsStore::loadNormalises_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("applied");

    const QVariant fast(true);
    QTest::newRow("Logview 0 is 1")
        << QStringLiteral("Logview") << QVariant(0) << QVariant(2) << QVariant(1) << true;
    QTest::newRow("Logview 3 is 1")
        << QStringLiteral("Logview") << QVariant(3) << QVariant(2) << QVariant(1) << true;
    QTest::newRow("Logview 2") << QStringLiteral("Logview") << QVariant(2) << QVariant(1)
                               << QVariant(2) << true;
    QTest::newRow("AlertMailInterval 30000 is a minute")
        << QStringLiteral("AlertMailInterval") << QVariant(30000) << QVariant(5) << QVariant(60000)
        << true;
    QTest::newRow("AlertMailInterval 0 is a minute")
        << QStringLiteral("AlertMailInterval") << QVariant(0) << QVariant(5) << QVariant(60000)
        << true;
    QTest::newRow("AlertMailInterval 59999 is a minute")
        << QStringLiteral("AlertMailInterval") << QVariant(59999) << QVariant(5) << QVariant(60000)
        << true;
    QTest::newRow("AlertMailInterval 120000")
        << QStringLiteral("AlertMailInterval") << QVariant(120000) << QVariant(5)
        << QVariant(120000) << true;
    QTest::newRow("Priority 1") << QStringLiteral("Priority") << QVariant(1) << QVariant(2)
                                << QVariant(1) << true;
    QTest::newRow("Priority 3 changes nothing")
        << QStringLiteral("Priority") << QVariant(3) << QVariant(2) << QVariant(2) << true;
    QTest::newRow("Priority -1 changes nothing")
        << QStringLiteral("Priority") << QVariant(-1) << QVariant(1) << QVariant(1) << true;
    QTest::newRow("Checksummode 6")
        << QStringLiteral("Checksummode") << QVariant(6) << QVariant(4) << QVariant(6) << true;
    QTest::newRow("Checksummode 0 changes nothing")
        << QStringLiteral("Checksummode") << QVariant(0) << QVariant(4) << QVariant(4) << true;
    QTest::newRow("Checksummode 7 changes nothing")
        << QStringLiteral("Checksummode") << QVariant(7) << QVariant(4) << QVariant(4) << true;
    QTest::newRow("Version 19") << QStringLiteral("Version") << QVariant(QStringLiteral("19"))
                                << QVariant(QStringLiteral("17")) << QVariant(QStringLiteral("19"))
                                << true;
    QTest::newRow("Version 18 changes nothing")
        << QStringLiteral("Version") << QVariant(QStringLiteral("18"))
        << QVariant(QStringLiteral("17")) << QVariant(QStringLiteral("17")) << true;
    QTest::newRow("Version empty changes nothing")
        << QStringLiteral("Version") << QVariant(QString()) << QVariant(QStringLiteral("20"))
        << QVariant(QStringLiteral("20")) << true;
    QTest::newRow("Bool non-zero is true")
        << QStringLiteral("Logistodb") << QVariant(5) << QVariant(false) << QVariant(true) << true;
    QTest::newRow("Bool zero is false")
        << QStringLiteral("Alertmodefast") << QVariant(0) << fast << QVariant(false) << true;
    QTest::newRow("Integer is signed") << QStringLiteral("Addlastcount") << QVariant(0xFFFFFFFFLL)
                                       << QVariant(3) << QVariant(-1) << true;
    // Only these last rows clear the flag: a Createdscript of 0, an empty Classification and an
    // unreadable date.
    QTest::newRow("Createdscript 0 is not applied")
        << QStringLiteral("Createdscript") << QVariant(0) << QVariant(true) << QVariant(false)
        << false;
    QTest::newRow("empty Classification is not applied")
        << QStringLiteral("Classification") << QVariant(QString()) << QVariant(QStringLiteral("c"))
        << QVariant(QString()) << false;
    // A date needs eight bytes; shorter data counts as missing, which keeps the field and clears
    // the flag.
    QTest::newRow("DateTime of 4 bytes is missing")
        << QStringLiteral("Nextrotate") << QVariant(QByteArray(4, '\0')) << QVariant(7.5)
        << QVariant(7.5) << false;
    QByteArray nan(8, '\0');
    nan[6] = char(0xF8);
    nan[7] = char(0x7F);
    QTest::newRow("DateTime NaN is missing")
        << QStringLiteral("Lastrotate") << QVariant(nan) << QVariant(7.5) << QVariant(7.5) << false;
    QByteArray negative(8, '\0');
    negative[6] = char(0xF0);
    negative[7] = char(0xBF);
    // A negative date is taken as it is and keeps the flag.
    QTest::newRow("DateTime before 1899") << QStringLiteral("Lastrotate") << QVariant(negative)
                                          << QVariant(7.5) << QVariant(-1.0) << true;
}

void TestSettingsStore::loadNormalises()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, before);
    QFETCH(QVariant, expected);
    QFETCH(bool, applied);
    const SettingsEntry &entry = entryNamed(name);

    saveFilled();
    writeRaw(keyOf(entry), name, stored);

    TConsoleSettings loaded = filledSettings();
    setFieldValue(loaded, entry, before);
    const SettingsLoadResult result = makeStore()->load(loaded);
    QCOMPARE(fieldValue(loaded, entry), expected);
    // The flag is checked both in the result and in the loaded settings.
    QCOMPARE(result.configapplied, applied);
    QCOMPARE(loaded.configapplied, applied);
}

// Referencemode is read only when Referencecheck is present as a DWORD, whatever its value. Then 1
// stays 1, and anything else, including an absent or text mode, becomes 2. When the mode is not
// read, the field keeps the 7 it was given.
void TestSettingsStore::referenceMode_data()
{
    QTest::addColumn<QVariant>("check");
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<int>("expected");

    const QVariant absent;
    QTest::newRow("check with no mode is url") << QVariant(1) << absent << 2;
    QTest::newRow("check off with no mode is url") << QVariant(0) << absent << 2;
    QTest::newRow("basic") << QVariant(0) << QVariant(1) << 1;
    QTest::newRow("2 is url") << QVariant(1) << QVariant(2) << 2;
    QTest::newRow("any other is url") << QVariant(1) << QVariant(9) << 2;
    QTest::newRow("mode of another kind is url")
        << QVariant(1) << QVariant(QStringLiteral("1")) << 2;
    QTest::newRow("no check: mode not read") << absent << QVariant(1) << 7;
    QTest::newRow("check of another kind: mode not read")
        << QVariant(QStringLiteral("1")) << QVariant(1) << 7;
}

void TestSettingsStore::referenceMode()
{
    QFETCH(QVariant, check);
    QFETCH(QVariant, mode);
    QFETCH(int, expected);

    saveFilled();
    const QString objects = baseKey + QStringLiteral("\\Objects");
    // Both values are removed first, so each row writes exactly the kinds it lists.
    removeRaw(objects, QStringLiteral("Referencecheck"));
    removeRaw(objects, QStringLiteral("Referencemode"));
    if (check.isValid())
        writeRaw(objects, QStringLiteral("Referencecheck"), check);
    if (mode.isValid())
        writeRaw(objects, QStringLiteral("Referencemode"), mode);

    TConsoleSettings loaded;
    loaded.Referencemode = 7;
    makeStore()->load(loaded);
    QCOMPARE(loaded.Referencemode, expected);
}

// SnortLogfile is cut just after its last slash, so "/alert.ids" gives "/" and "alert.ids", and a
// path with no slash is all file name.
void TestSettingsStore::logPathSplits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");

    QTest::newRow("full path") << QStringLiteral("/var/log/snort/alert.ids")
                               << QStringLiteral("/var/log/snort/") << QStringLiteral("alert.ids");
    QTest::newRow("root") << QStringLiteral("/alert.ids") << QStringLiteral("/")
                          << QStringLiteral("alert.ids");
    QTest::newRow("folder only") << QStringLiteral("/var/log/snort/")
                                 << QStringLiteral("/var/log/snort/") << QString();
    QTest::newRow("file only") << QStringLiteral("alert.ids") << QString()
                               << QStringLiteral("alert.ids");
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestSettingsStore::logPathSplits()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    QFETCH(QString, file);

    saveFilled();
    writeRaw(baseKey + QStringLiteral("\\Options"), QStringLiteral("SnortLogfile"), stored);
    TConsoleSettings loaded;
    auto store = makeStore();
    store->load(loaded);
    QCOMPARE(loaded.logfolder, folder);
    QCOMPARE(loaded.alertfilename, file);

    // The pair is saved as the same path again.
    QVERIFY(store->save(loaded));
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QCOMPARE(tree.readString(baseKey + QStringLiteral("\\Options"), QStringLiteral("SnortLogfile")),
             stored);
}

// Lists the DWORD or text that a save writes for a field value; an invalid stored means nothing is
// written. Referencemode 1 stays 1 and any other becomes 2. Checksummode 0 and 6 stay as they are
// and 9 becomes 0. An empty Version is not written, and a negative integer keeps its bits as
// quint32. Createdscript follows configapplied, which is true in filledSettings, so a false field
// still writes 1.
void TestSettingsStore::saveRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("field");
    QTest::addColumn<QVariant>("stored"); // invalid: not written

    QTest::newRow("Referencemode 1")
        << QStringLiteral("Referencemode") << QVariant(1) << QVariant(1u);
    QTest::newRow("Referencemode 0 is url")
        << QStringLiteral("Referencemode") << QVariant(0) << QVariant(2u);
    QTest::newRow("Referencemode 5 is url")
        << QStringLiteral("Referencemode") << QVariant(5) << QVariant(2u);
    QTest::newRow("Checksummode 6")
        << QStringLiteral("Checksummode") << QVariant(6) << QVariant(6u);
    QTest::newRow("Checksummode 0")
        << QStringLiteral("Checksummode") << QVariant(0) << QVariant(0u);
    QTest::newRow("Checksummode 9 is none checked")
        << QStringLiteral("Checksummode") << QVariant(9) << QVariant(0u);
    QTest::newRow("Version 20") << QStringLiteral("Version") << QVariant(QStringLiteral("20"))
                                << QVariant(QStringLiteral("20"));
    QTest::newRow("Version none checked")
        << QStringLiteral("Version") << QVariant(QString()) << QVariant();
    QTest::newRow("Bool true is 1")
        << QStringLiteral("Logistodb") << QVariant(true) << QVariant(1u);
    QTest::newRow("Bool false is 0")
        << QStringLiteral("Logtodir") << QVariant(false) << QVariant(0u);
    QTest::newRow("negative kept as given")
        << QStringLiteral("Addlastcount") << QVariant(-5) << QVariant(quint32(-5));
    QTest::newRow("DBPort kept as given")
        << QStringLiteral("DBPort") << QVariant(QString()) << QVariant(QStringLiteral(""));
    QTest::newRow("purge limit kept as given")
        << QStringLiteral("ActPurgeLimit") << QVariant(0) << QVariant(0u);
    QTest::newRow("Createdscript follows the flag, not the field")
        << QStringLiteral("Createdscript") << QVariant(false) << QVariant(1u);
    QTest::newRow("OinkLastModified never written")
        << QStringLiteral("OinkLastModified") << QVariant(QStringLiteral("Tue")) << QVariant();
}

void TestSettingsStore::saveRules()
{
    QFETCH(QString, name);
    QFETCH(QVariant, field);
    QFETCH(QVariant, stored);
    const SettingsEntry &entry = entryNamed(name);

    TConsoleSettings settings = filledSettings();
    setFieldValue(settings, entry, field);
    QString error;
    QVERIFY2(makeStore()->save(settings, &error), qPrintable(error));

    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QVariant actual;
    // Reads a DWORD first and then text; a value written as neither leaves actual invalid,
    // matching rows whose stored is invalid.
    if (const auto number = tree.readDword(keyOf(entry), name))
        actual = *number;
    else if (const auto text = tree.readString(keyOf(entry), name))
        actual = *text;
    QCOMPARE(actual, stored);
}

// Nextrotate is written as binary, and the expected bytes pin both the encoding of 2.5 and the
// byte order.
void TestSettingsStore::dateTimeIsLittleEndianDays()
{
    TConsoleSettings settings = filledSettings();
    settings.Nextrotate = 2.5;
    QVERIFY(makeStore()->save(settings));
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QCOMPARE(tree.readBinary(baseKey + QStringLiteral("\\Options"), QStringLiteral("Nextrotate")),
             QByteArray::fromHex("0000000000000440"));
}

void TestSettingsStore::clearPasswordIsProtectedAtNextSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("database") << QStringLiteral("DBPass");
    QTest::newRow("mail relay") << QStringLiteral("SMTPPass");
}

// A password written as plain text loads as it is, sets passwordWasClear and keeps the flag. The
// next save writes it protected, so neither the whole text nor a piece of it is readable. A later
// load recovers the password and no longer sees plain text.
void TestSettingsStore::clearPasswordIsProtectedAtNextSave()
{
    QFETCH(QString, name);
    const SettingsEntry &entry = entryNamed(name);
    // The entry's member is a QString, so std::get picks that alternative directly.
    const auto field = std::get<QString TConsoleSettings::*>(entry.member);
    const QString password = QStringLiteral("s3cret-Cl\u00e4r");
    saveFilled();
    writeRaw(keyOf(entry), name, password);

    auto store = makeStore();
    TConsoleSettings settings;
    SettingsLoadResult result = store->load(settings);
    QCOMPARE(settings.*field, password);
    QVERIFY(result.passwordWasClear);
    QVERIFY(result.configapplied);

    QVERIFY(store->save(settings));
    const QByteArray file = readAll(treePath());
    QVERIFY(!file.contains(password.toUtf8()));
    QVERIFY(!file.contains("s3cret"));

    TConsoleSettings again;
    result = makeStore()->load(again);
    QCOMPARE(again.*field, password);
    QVERIFY(!result.passwordWasClear);

    // Nothing of a protected password is readable in the file either.
    TConsoleSettings changed = filledSettings();
    changed.*field = QStringLiteral("another-s3cret");
    QVERIFY(makeStore()->save(changed));
    QVERIFY(!readAll(treePath()).contains("another-s3cret"));
}

// Saves are byte-for-byte repeatable, protected passwords included, and a store that only loaded
// the tree writes the same bytes as the one that first saved it.
void TestSettingsStore::savingTwiceGivesIdenticalFiles()
{
    auto store = makeStore();
    QVERIFY(store->save(filledSettings()));
    const QByteArray first = readAll(treePath());
    QVERIFY(store->save(filledSettings()));
    QCOMPARE(readAll(treePath()), first);

    // A store that loaded the tree saves the same values the same way.
    auto other = makeStore();
    TConsoleSettings loaded;
    other->load(loaded);
    QVERIFY(other->save(loaded));
    QCOMPARE(readAll(treePath()), first);

    // With the file written as the console writes text files.
    QVERIFY(first.contains("\r\n"));
}

// A save rewrites the list keys whole. After one item of each list is removed, the removed texts
// and the now unused names IDSFile2 and CheckFile2 are gone, and the remaining items load back in
// order.
void TestSettingsStore::removedItemsDisappear()
{
    auto store = makeStore();
    TConsoleSettings settings = filledSettings();
    QVERIFY(store->save(settings));
    const QString removedAttachment = settings.attachments.takeAt(1);
    const QString removedFile = settings.monitoredFiles.takeAt(0);
    QVERIFY(readAll(treePath()).contains(removedAttachment.toUtf8()));
    QVERIFY(readAll(treePath()).contains(removedFile.toUtf8()));

    QVERIFY(store->save(settings));
    const QByteArray file = readAll(treePath());
    QVERIFY(!file.contains(removedAttachment.toUtf8()));
    QVERIFY(!file.contains(removedFile.toUtf8()));
    QVERIFY(!file.contains("IDSFile2"));
    QVERIFY(!file.contains("CheckFile2"));

    TConsoleSettings loaded;
    makeStore()->load(loaded);
    QCOMPARE(loaded.attachments, settings.attachments);
    QCOMPARE(loaded.monitoredFiles, settings.monitoredFiles);

    // An empty list still leaves its key holding the count.
    settings.attachments.clear();
    QVERIFY(store->save(settings));
    SettingsTree tree(treePath());
    QVERIFY(tree.load());
    QCOMPARE(tree.valueNames(baseKey + QStringLiteral("\\Options\\Attachments")),
             QStringList{QStringLiteral("AttachCount")});
}

// Save leaves the stamp in the tree alone, so a stamp written by another writer between load and
// save survives, and the field's own value is never stored.
void TestSettingsStore::lastModifiedIsNotWrittenButSurvives()
{
    auto store = makeStore();
    TConsoleSettings settings;
    store->load(settings);
    // The online update writes its stamp on its own between load and save.
    writeRaw(baseKey + QStringLiteral("\\Settings"), QStringLiteral("OinkLastModified"),
             QStringLiteral("Mon, 01 Jan 2024 10:00:00 GMT"));
    settings.OinkLastModified = QStringLiteral("stale");
    QVERIFY(store->save(settings));

    TConsoleSettings loaded;
    makeStore()->load(loaded);
    QCOMPARE(loaded.OinkLastModified, QStringLiteral("Mon, 01 Jan 2024 10:00:00 GMT"));
}

// Load checks that Rulefile exists, and Filterfile only while Filterset is on; Classification need
// only be non-empty. Any failed rule clears the flag.
void TestSettingsStore::existenceRules_data()
{
    QTest::addColumn<bool>("rulefileExists");
    QTest::addColumn<bool>("filterset");
    QTest::addColumn<bool>("filterfileExists");
    QTest::addColumn<QString>("classification");
    QTest::addColumn<bool>("applied");

    const QString classes = QStringLiteral("/etc/snort/classification.config");
    QTest::newRow("all there") << true << true << true << classes << true;
    QTest::newRow("no configuration file") << false << true << true << classes << false;
    QTest::newRow("filter on without its file") << true << true << false << classes << false;
    QTest::newRow("filter off without its file") << true << false << false << classes << true;
    QTest::newRow("empty classification") << true << false << false << QString() << false;
    QTest::newRow("classification need not exist")
        << true << false << true << QStringLiteral("/nowhere/classification.config") << true;
}

void TestSettingsStore::existenceRules()
{
    QFETCH(bool, rulefileExists);
    QFETCH(bool, filterset);
    QFETCH(bool, filterfileExists);
    QFETCH(QString, classification);
    QFETCH(bool, applied);

    TConsoleSettings settings = filledSettings();
    settings.Rulefile = QStringLiteral("/etc/snort/snort.conf");
    settings.Filterfile = QStringLiteral("/etc/snort/filter.bpf");
    settings.Filterset = filterset;
    settings.Classification = classification;
    QVERIFY(makeStore()->save(settings));

    QSet<QString> files;
    if (rulefileExists)
        files << settings.Rulefile;
    if (filterfileExists)
        files << settings.Filterfile;
    // Built directly so that the check records every path it is asked about.
    SettingsStore store(treePath(), keyFilePath());
    QStringList asked;
    store.setFileExists([&](const QString &path) {
        asked << path;
        return files.contains(path);
    });
    TConsoleSettings loaded;
    QCOMPARE(store.load(loaded).configapplied, applied);
    QCOMPARE(loaded.configapplied, applied);
    QVERIFY(asked.contains(settings.Rulefile));
    QCOMPARE(asked.contains(settings.Filterfile), filterset);
    // The classification path is never handed to the existence check.
    QVERIFY(!asked.contains(classification) || classification.isEmpty());
}

// A store with no check set by the caller needs Rulefile to be an existing file; an existing
// folder fails.
void TestSettingsStore::defaultExistenceCheckWantsAFile()
{
    const QString conf = m_dir->filePath(QStringLiteral("snort.conf"));
    QVERIFY(writeAll(conf, "var HOME_NET any\r\n"));

    TConsoleSettings settings = filledSettings();
    // The filter is off, so only the configuration file is checked.
    settings.Filterset = false;
    settings.Rulefile = conf;
    QVERIFY(makeStore()->save(settings));
    TConsoleSettings loaded;
    QVERIFY(SettingsStore(treePath(), keyFilePath()).load(loaded).configapplied);

    settings.Rulefile = m_dir->path(); // a folder is no configuration file
    QVERIFY(makeStore()->save(settings));
    QVERIFY(!SettingsStore(treePath(), keyFilePath()).load(loaded).configapplied);
}

// The tree path runs through a regular file, so no folder can be made for it. The save fails,
// names that path in its error, and leaves the blocking file as it was.
void TestSettingsStore::unwritableTreeGivesError()
{
    const QString blocker = m_dir->filePath(QStringLiteral("not-a-folder"));
    QVERIFY(writeAll(blocker, "x"));
    const QString path = blocker + QStringLiteral("/registry.reg");

    SettingsStore store(path, keyFilePath());
    TConsoleSettings settings;
    store.load(settings);
    QString error;
    QVERIFY(!store.save(filledSettings(), &error));
    QVERIFY2(error.contains(QLatin1String("not-a-folder")), qPrintable(error));
    QVERIFY(QFileInfo(blocker).isFile());
}

// A DWORD that is not hex makes the tree unreadable. The load reports the error and no applied
// configuration, and the same store then refuses to save, so the damaged file keeps its bytes.
void TestSettingsStore::damagedTreeIsReportedAndNotOverwritten()
{
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane]\r\n"
                               "\"Createdscript\"=dword:zz\r\n";
    QVERIFY(writeAll(treePath(), damaged));

    auto store = makeStore();
    TConsoleSettings settings = filledSettings();
    const SettingsLoadResult result = store->load(settings);
    QVERIFY(!result.treeError.isEmpty());
    QVERIFY(!result.configapplied);
    QVERIFY(!store->save(filledSettings()));
    QCOMPARE(readAll(treePath()), damaged);
}

// Loads many damaged variants of a complete tree. A load must always end; a tree that still
// parses must save, and loading the saved tree must give the same settings.
void TestSettingsStore::randomDamageNeverBreaksLoading()
{
    saveFilled();
    const QByteArray original = readAll(treePath());
    // Splitting on '\n' alone keeps each line's '\r', so joining restores the CRLF endings.
    const QList<QByteArray> lines = original.split('\n');
    const QByteArray noise[] = {"dword:ffffffff",
                                "dword:80000000",
                                "hex:00,00",
                                "\"\"",
                                "[HKEY_LOCAL_MACHINE]",
                                "=",
                                "\\",
                                "\"IDSFile99\"=\"x\"",
                                "\"MonitorCount\"=dword:7fffffff",
                                "hex:00,00,00,00,00,00,f8,7f",
                                "\xff\xfe",
                                "@=\"\""};

    int parsed = 0;
    // Fixed seeds 1 to 400 apply the same damage on every run, so a failure can be replayed from
    // its seed.
    for (quint32 seed = 1; seed <= 400; ++seed) {
        QRandomGenerator random(seed);
        QList<QByteArray> mutated = lines;
        const int edits = 1 + random.bounded(4);
        for (int e = 0; e < edits && !mutated.isEmpty(); ++e) {
            const qsizetype at = random.bounded(qsizetype(mutated.size()));
            QByteArray &line = mutated[at];
            // Seven kinds of edit: remove a line, duplicate a random line here, overwrite one
            // byte, truncate, insert a noise piece, replace a DWORD's digits with eight random hex
            // digits, or lower-case a quoted line.
            switch (random.bounded(7)) {
            case 0:
                mutated.removeAt(at);
                break;
            case 1:
                mutated.insert(at, mutated.at(random.bounded(qsizetype(mutated.size()))));
                break;
            case 2:
                if (!line.isEmpty())
                    line[random.bounded(qsizetype(line.size()))] = char(random.bounded(256));
                break;
            case 3:
                // bounded(size + 1) allows truncating at the full length, which leaves the line
                // whole.
                line.truncate(random.bounded(qsizetype(line.size()) + 1));
                break;
            case 4: {
                const QByteArray &piece = noise[random.bounded(int(std::size(noise)))];
                line.insert(random.bounded(qsizetype(line.size()) + 1), piece);
                break;
            }
            case 5: {
                const qsizetype colon = line.indexOf("dword:");
                if (colon >= 0)
                    line = line.left(colon + 6) +
                           QByteArray::number(random.generate(), 16).rightJustified(8, '0') + "\r";
                break;
            }
            default:
                // Lower-casing exercises name matching that ignores case.
                if (line.startsWith('"'))
                    line = line.toLower();
                break;
            }
        }
        const QByteArray text = mutated.join('\n');
        QVERIFY(writeAll(treePath(), text));
        const QByteArray seedText = "seed " + QByteArray::number(seed);

        auto store = makeStore();
        TConsoleSettings first;
        const SettingsLoadResult result = store->load(first);
        // An unreadable tree must refuse the save and stay byte for byte as written.
        if (!result.treeError.isEmpty()) {
            QVERIFY2(!store->save(first), seedText.constData());
            QVERIFY2(readAll(treePath()) == text, seedText.constData());
            continue;
        }
        ++parsed;
        // The load caps monitored files at 100 even when MonitorCount is raised.
        QVERIFY2(first.monitoredFiles.size() <= 100, seedText.constData());
        QString error;
        QVERIFY2(store->save(first, &error), (seedText + ": " + error.toUtf8()).constData());

        TConsoleSettings second;
        makeStore()->load(second);
        TConsoleSettings expected = first;
        // Createdscript is saved from configapplied, so that is what the second load sees.
        expected.Createdscript = first.configapplied;
        // The initial pair "" + "/alert.ids" comes back as "/" + "alert.ids": the same path.
        const QString logPath = first.logfolder + first.alertfilename;
        // Without a slash, lastIndexOf gives -1, cut is 0 and the whole path becomes the file
        // name.
        const qsizetype cut = logPath.lastIndexOf(QLatin1Char('/')) + 1;
        expected.logfolder = logPath.left(cut);
        expected.alertfilename = logPath.mid(cut);
        QVERIFY2(second == expected, (seedText + ": " + differences(second, expected)).constData());
    }
    // Most damage leaves a readable tree, so the value rules above were really exercised.
    QVERIFY2(parsed > 100, QByteArray::number(parsed).constData());
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
