/*
 * Exercises SettingsTree, an in-memory tree of keys holding typed values (string, dword, binary)
 * that loads from and saves to a registry-export text file. QTest calls init before each case, and
 * init gives it a fresh temporary folder, so path() names a registry.reg that no earlier case has
 * touched. Most cases write through one tree, save, then load a second tree on the same path, so
 * each value must pass through the file text. Other cases check exact bytes, case-insensitive
 * names, and merges when two trees save the same file under its lock file. Still others check
 * damaged input, which must leave both tree and file as they were, and interruption of a long
 * load.
 */
#include "common/platform/settingstree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

// Key path under which most cases put their values; base is its parent and holds the sibling keys
// Options, Sound and Settings.
const QString objects =
    QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Objects");
const QString base = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane");

// Returns an empty array when the file cannot be opened, so a comparison with expected bytes fails
// instead of throwing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY inside a void helper returns from the helper only: a failed open is recorded as a
// failure, but the calling case keeps running. Truncate makes sure no tail of the earlier content
// survives a shorter write.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

} // namespace

class TestSettingsTree : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void exactFileText();
    void readsHandWrittenFile();
    void namesIgnoreCase();
    void wrongKindReadsMissing();
    void deleteKeyRemovesEverythingBelow();
    void deleteValue();
    void emptyKeysAreKept();
    void subKeysAreSorted();
    void savingTwiceGivesIdenticalBytes();
    void twoTreesOnOneFileKeepBothChanges();
    void deleteIsReplayedOntoNewerFile();
    void concurrentSavesLoseNothing();
    void loadDropsUnsavedChanges();
    void missingFileIsEmptyAndSaveCreatesFolder();
    void invalidKeyNameIsRefused();
    void damagedFile_data();
    void damagedFile();
    void damagedAfterLoadKeepsChangesPending();
    void emptyFileIsNew();
    void readsRegistryEditorUtf16_data();
    void readsRegistryEditorUtf16();
    void deadHoldersLockFileDoesNotBlock_data();
    void deadHoldersLockFileDoesNotBlock();
    void killedSavesTemporaryIsRemoved();
    void readOnlyFileKeepsItsMode();
    void interruptedLoadKeepsTheTree();
    void defaultFilePath();
    void manyValuesAreFast();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("registry.reg")); }
    // Replaced in init before every case; resetting the pointer destroys the previous
    // QTemporaryDir, which removes its folder together with the registry and lock files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsTree::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row's name is used as the value name under three different keys, so a string, a dword and a
// binary can share one name without replacing each other. The rows cover escaped quotes and
// backslashes, characters outside the basic plane, the empty name, which is the default value, and
// embedded line breaks. They also cover text that looks like a key header or an assignment, a
// value literally named @, which must not turn into the default value, and leading or trailing
// spaces. Dwords with the top bit set (0xffffffff, 0x80000000) must come back unsigned, and 300
// bytes check that a long hex list comes back complete.
void TestSettingsTree::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QStringLiteral("Rulefile") << QStringLiteral("/etc/snort/snort.conf")
                           << 1u << QByteArray("\x00\x00\x00\x00\x00\x40\xe5\x40", 8);
    QTest::newRow("quotes and backslashes")
        << QStringLiteral("a \"quoted\" \\name\\") << QStringLiteral("C:\\Snort\\\"bin\"\\")
        << 0xffffffffu << QByteArray("\xff", 1);
    QTest::newRow("unicode") << QStringLiteral("N\u00e4me \u00b4")
                             << QStringLiteral("Snort couldn\u00b4t \u4e2d\U0001F600")
                             << 0x80000000u << QByteArray();
    QTest::newRow("empty name and text") << QString() << QString() << 0u << QByteArray(300, '\x7f');
    QTest::newRow("line breaks") << QStringLiteral("two\nlines") << QStringLiteral("a\r\nb\nc\\n")
                                 << 42u << QByteArray("\r\n", 2);
    QTest::newRow("brackets and equals")
        << QStringLiteral("[x]=\"y\"") << QStringLiteral("]=[;#@") << 15u << QByteArray("=", 1);
    QTest::newRow("at sign") << QStringLiteral("@") << QStringLiteral("@") << 7u << QByteArray("@");
    QTest::newRow("spaces") << QStringLiteral("  padded  ") << QStringLiteral("  padded text\t ")
                            << 3u << QByteArray("  ");
}

void TestSettingsTree::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(quint32, number);
    QFETCH(QByteArray, bytes);

    const QString stringKey = objects + QStringLiteral("\\Strings");
    const QString dwordKey = objects + QStringLiteral("\\Dwords");
    const QString binaryKey = objects + QStringLiteral("\\Binaries");
    SettingsTree tree(path());
    tree.writeString(stringKey, name, text);
    tree.writeDword(dwordKey, name, number);
    tree.writeBinary(binaryKey, name, bytes);
    QString error;
    QVERIFY2(tree.save(&error), qPrintable(error));
    // Reading before any reload shows the tree still answers after save has merged with the file.
    QCOMPARE(tree.readString(stringKey, name), text);

    SettingsTree again(path());
    QVERIFY2(again.load(&error), qPrintable(error));
    // Exactly one name must come back: escaping must not produce a second, differently spelled
    // entry.
    QCOMPARE(again.valueNames(stringKey), QStringList{name});
    QCOMPARE(again.readString(stringKey, name), text);
    QCOMPARE(again.readDword(dwordKey, name), number);
    QCOMPARE(again.readBinary(binaryKey, name), bytes);
}

// Pins the saved bytes. The file starts with the version 5.00 header and a blank line, and every
// line ends in CRLF. Each key section is followed by a blank line. Dwords are eight lowercase hex
// digits (15 gives 0000000f). Binaries are comma-separated lowercase byte pairs. Backslash and
// quote are escaped with a backslash. Base and HKEY_LOCAL_MACHINE exist only as ancestors and get
// no section.
void TestSettingsTree::exactFileText()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("ActPurgeLimit"), 15);
    tree.writeString(objects, QStringLiteral("Rulefile"), QStringLiteral("C:\\snort \"x\""));
    tree.writeBinary(base + QStringLiteral("\\Options"), QStringLiteral("Nextrotate"),
                     QByteArray("\x01\x02\xab\x00", 4));
    // A key with no values still gets its own section, which holds only its header and the blank
    // line after it.
    tree.createKey(base + QStringLiteral("\\Sound"));
    QVERIFY(tree.save());
    const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                "\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Objects]\r\n"
                                "\"ActPurgeLimit\"=dword:0000000f\r\n"
                                "\"Rulefile\"=\"C:\\\\snort \\\"x\\\"\"\r\n"
                                "\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Options]\r\n"
                                "\"Nextrotate\"=hex:01,02,ab,00\r\n"
                                "\r\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Sound]\r\n"
                                "\r\n";
    QCOMPARE(readAll(path()), expected);
}

void TestSettingsTree::readsHandWrittenFile()
{
    // LF line ends, a byte order mark, comments, a default value, wrapped hex, other kinds.
    writeAll(path(), "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                     "\n"
                     "; written by hand\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Test]\n"
                     "@=\"default\"\n"
                     "\"Wrapped\"=hex:01,02,\\\n"
                     "  03,04\n"
                     "\"Expand\"=hex(2):25,00,00,00\n"
                     "\"Short\"=dword:f\n"
                     "\"Upper\"=dword:ABCDEF01\n"
                     "\"Three\"=hex(3):0a\n"
                     "  \"Indented\"=\"x\"  \n");
    SettingsTree tree(path());
    QString error;
    QVERIFY2(tree.load(&error), qPrintable(error));
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Test");
    // The @ line is the default value and is read under the empty name.
    QCOMPARE(tree.readString(key, QString()), QStringLiteral("default"));
    QCOMPARE(tree.readBinary(key, QStringLiteral("Wrapped")), QByteArray("\x01\x02\x03\x04"));
    // hex(2) is a kind other than binary, so readBinary reports it missing; hex(3) below is read
    // as binary, and its single byte 0a equals "\n".
    QCOMPARE(tree.readBinary(key, QStringLiteral("Expand")), std::nullopt);
    // A dword may have fewer than eight digits: "f" reads as 15.
    QCOMPARE(tree.readDword(key, QStringLiteral("Short")), 15u);
    QCOMPARE(tree.readDword(key, QStringLiteral("Upper")), 0xabcdef01u);
    QCOMPARE(tree.readBinary(key, QStringLiteral("Three")), QByteArray("\n"));
    // Leading indentation and trailing blanks around a value line are ignored.
    QCOMPARE(tree.readString(key, QStringLiteral("Indented")), QStringLiteral("x"));

    // A kind the console does not use survives a save unchanged.
    tree.writeDword(key, QStringLiteral("Added"), 1);
    QVERIFY(tree.save());
    const QByteArray saved = readAll(path());
    // The unread kind is written back exactly as it was, the wrapped hex is joined onto one line,
    // and the LF file comes back with CRLF endings.
    QVERIFY(saved.contains("\"Expand\"=hex(2):25,00,00,00\r\n"));
    QVERIFY(saved.contains("@=\"default\"\r\n"));
    QVERIFY(saved.contains("\"Wrapped\"=hex:01,02,03,04\r\n"));
}

// Key paths and value names compare without regard to case, and the spelling of the first write is
// the one kept. "ACTIVITYLOG" overwrites the value of "ActivityLog" (now 0), but the file still
// says ActivityLog. The three spellings of the key path give a single section.
void TestSettingsTree::namesIgnoreCase()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("ActivityLog"), 1);
    tree.writeDword(objects.toUpper(), QStringLiteral("ACTIVITYLOG"), 0);
    tree.writeString(objects.toLower(), QStringLiteral("activitylog2"), QStringLiteral("x"));
    QCOMPARE(tree.readDword(objects.toLower(), QStringLiteral("activitylog")), 0u);
    QCOMPARE(tree.valueNames(objects),
             (QStringList{QStringLiteral("ActivityLog"), QStringLiteral("activitylog2")}));
    QVERIFY(tree.keyExists(objects.toUpper()));
    QVERIFY(tree.save());
    const QByteArray text = readAll(path());
    QVERIFY(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Objects]"));
    QVERIFY(text.contains("\"ActivityLog\"=dword:00000000"));
    QVERIFY(!text.contains("ACTIVITYLOG"));
    QCOMPARE(text.count("[HKEY"), 1);

    SettingsTree again(path());
    QVERIFY(again.load());
    // The upper-case path finds the key, and the sub-key comes back in the spelling it was stored
    // with.
    QCOMPARE(again.subKeys(base.toUpper()), QStringList{QStringLiteral("Objects")});
    QCOMPARE(again.readDword(objects, QStringLiteral("aCtIvItYlOg")), 0u);
}

// Each typed read returns nullopt when the value has another kind, when the name is absent, or
// when the key is absent; a read never converts between kinds.
void TestSettingsTree::wrongKindReadsMissing()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("D"), 1);
    tree.writeString(objects, QStringLiteral("S"), QStringLiteral("1"));
    tree.writeBinary(objects, QStringLiteral("B"), QByteArray(8, '\0'));
    QCOMPARE(tree.readString(objects, QStringLiteral("D")), std::nullopt);
    QCOMPARE(tree.readBinary(objects, QStringLiteral("D")), std::nullopt);
    QCOMPARE(tree.readDword(objects, QStringLiteral("S")), std::nullopt);
    QCOMPARE(tree.readBinary(objects, QStringLiteral("S")), std::nullopt);
    QCOMPARE(tree.readDword(objects, QStringLiteral("B")), std::nullopt);
    QCOMPARE(tree.readString(objects, QStringLiteral("B")), std::nullopt);
    QCOMPARE(tree.readDword(objects, QStringLiteral("Missing")), std::nullopt);
    QCOMPARE(tree.readDword(objects + QStringLiteral("\\None"), QStringLiteral("D")), std::nullopt);

    // A write of another kind replaces the kind.
    tree.writeString(objects, QStringLiteral("D"), QStringLiteral("now text"));
    QCOMPARE(tree.readDword(objects, QStringLiteral("D")), std::nullopt);
    QCOMPARE(tree.readString(objects, QStringLiteral("D")), QStringLiteral("now text"));
}

// deleteKey through an upper-case spelling removes the whole subtree, including the empty
// Monitoring key and Attachments\Deeper. Base stays because Objects still lies below it.
void TestSettingsTree::deleteKeyRemovesEverythingBelow()
{
    SettingsTree tree(path());
    const QString options = base + QStringLiteral("\\Options");
    tree.writeDword(options, QStringLiteral("Logview"), 1);
    tree.writeDword(options + QStringLiteral("\\Attachments"), QStringLiteral("AttachCount"), 2);
    tree.writeString(options + QStringLiteral("\\Attachments\\Deeper"), QStringLiteral("x"),
                     QStringLiteral("y"));
    tree.createKey(options + QStringLiteral("\\Monitoring"));
    tree.writeDword(objects, QStringLiteral("Keep"), 1);
    QVERIFY(tree.save());

    tree.deleteKey(options.toUpper());
    QVERIFY(!tree.keyExists(options));
    QVERIFY(!tree.keyExists(options + QStringLiteral("\\Attachments\\Deeper")));
    QVERIFY(tree.keyExists(base));
    QVERIFY(tree.save());

    SettingsTree again(path());
    QVERIFY(again.load());
    QCOMPARE(again.subKeys(base), QStringList{QStringLiteral("Objects")});
    QCOMPARE(again.readDword(objects, QStringLiteral("Keep")), 1u);
    // Nothing of the deleted subtree remains in the saved text, not even an empty section.
    QVERIFY(!readAll(path()).contains("Options"));

    // Rewriting the key after deleting it starts from an empty key.
    again.writeDword(options + QStringLiteral("\\Attachments"), QStringLiteral("AttachCount"), 0);
    QCOMPARE(again.valueNames(options + QStringLiteral("\\Attachments")),
             QStringList{QStringLiteral("AttachCount")});
}

// The name "a" deletes "A" because names ignore case. Deleting an absent value, or a value of an
// absent key, changes nothing and does not stop the save.
void TestSettingsTree::deleteValue()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("A"), 1);
    tree.writeDword(objects, QStringLiteral("B"), 2);
    QVERIFY(tree.save());
    tree.deleteValue(objects, QStringLiteral("a"));
    tree.deleteValue(objects, QStringLiteral("NotThere"));
    tree.deleteValue(objects + QStringLiteral("\\NoKey"), QStringLiteral("B"));
    QVERIFY(tree.save());
    SettingsTree again(path());
    QVERIFY(again.load());
    QCOMPARE(again.valueNames(objects), QStringList{QStringLiteral("B")});
    // Deleting from a key that does not exist must not create that key.
    QVERIFY(!again.keyExists(objects + QStringLiteral("\\NoKey")));
}

// A trailing backslash names the same key as the path without it. After a reload, the ancestors
// HKEY_LOCAL_MACHINE and base exist even though only their children had sections.
void TestSettingsTree::emptyKeysAreKept()
{
    SettingsTree tree(path());
    tree.createKey(base + QStringLiteral("\\Settings"));
    tree.createKey(base + QStringLiteral("\\Sound\\"));
    QVERIFY(tree.save());
    SettingsTree again(path());
    QVERIFY(again.load());
    QVERIFY(again.keyExists(base));
    QVERIFY(again.keyExists(QStringLiteral("HKEY_LOCAL_MACHINE")));
    QCOMPARE(again.subKeys(base),
             (QStringList{QStringLiteral("Settings"), QStringLiteral("Sound")}));
    QVERIFY(again.valueNames(base + QStringLiteral("\\Sound")).isEmpty());
}

// Sub-keys are ordered without regard to case: Alpha, beta, Gamma, zeta. A plain code-unit sort
// would put Gamma before beta. Saving must keep that order.
void TestSettingsTree::subKeysAreSorted()
{
    SettingsTree tree(path());
    for (const char *name : {"zeta", "Alpha", "beta", "Gamma"})
        tree.createKey(base + QLatin1Char('\\') + QLatin1String(name));
    const QStringList sorted{QStringLiteral("Alpha"), QStringLiteral("beta"),
                             QStringLiteral("Gamma"), QStringLiteral("zeta")};
    QCOMPARE(tree.subKeys(base), sorted);
    QVERIFY(tree.save());
    QCOMPARE(tree.subKeys(base), sorted);
}

// A second save of an unchanged tree must give the same bytes, and so must another tree that loads
// the file and rewrites equal values; rewriting an equal value must not reorder or respell
// anything.
void TestSettingsTree::savingTwiceGivesIdenticalBytes()
{
    SettingsTree tree(path());
    tree.writeString(objects, QStringLiteral("Version"), QStringLiteral("20"));
    tree.writeDword(base, QStringLiteral("Createdscript"), 1);
    tree.writeBinary(base + QStringLiteral("\\Options"), QStringLiteral("Lastrotate"),
                     QByteArray(8, '\x11'));
    tree.createKey(base + QStringLiteral("\\Sound"));
    QVERIFY(tree.save());
    const QByteArray first = readAll(path());
    QVERIFY(tree.save());
    QCOMPARE(readAll(path()), first);

    SettingsTree other(path());
    QVERIFY(other.load());
    other.writeString(objects, QStringLiteral("Version"), QStringLiteral("20"));
    other.writeDword(base, QStringLiteral("Createdscript"), 1);
    QVERIFY(other.save());
    QCOMPARE(readAll(path()), first);
}

// Both trees load the same, still missing, file and then change different keys. setup saves after
// console, so its save must take in console's saved change rather than overwrite it with its older
// view.
void TestSettingsTree::twoTreesOnOneFileKeepBothChanges()
{
    SettingsTree console(path());
    SettingsTree setup(path());
    QVERIFY(console.load());
    QVERIFY(setup.load());
    console.writeString(objects, QStringLiteral("Rulefile"), QStringLiteral("/etc/snort.conf"));
    setup.writeString(base + QStringLiteral("\\Settings"), QStringLiteral("DBUser"),
                      QStringLiteral("snort"));
    QVERIFY(console.save());
    QVERIFY(setup.save());
    // After its save each tree equals the file.
    QCOMPARE(setup.readString(objects, QStringLiteral("Rulefile")),
             QStringLiteral("/etc/snort.conf"));
    // The merge works in the other direction as well: console's second save picks up setup's
    // DBUser.
    console.writeDword(objects, QStringLiteral("UTC"), 1);
    QVERIFY(console.save());
    QCOMPARE(console.readString(base + QStringLiteral("\\Settings"), QStringLiteral("DBUser")),
             QStringLiteral("snort"));

    SettingsTree reader(path());
    QVERIFY(reader.load());
    QCOMPARE(reader.readString(objects, QStringLiteral("Rulefile")),
             QStringLiteral("/etc/snort.conf"));
    QCOMPARE(reader.readDword(objects, QStringLiteral("UTC")), 1u);
    QCOMPARE(reader.readString(base + QStringLiteral("\\Settings"), QStringLiteral("DBUser")),
             QStringLiteral("snort"));
}

// second loaded before first added IDSFile5. Its deleteKey and rewrite must be applied again to
// the file as it is at save time, so IDSFile5 disappears too, while first's unrelated Other
// survives.
void TestSettingsTree::deleteIsReplayedOntoNewerFile()
{
    const QString attachments = base + QStringLiteral("\\Options\\Attachments");
    SettingsTree first(path());
    first.writeDword(attachments, QStringLiteral("AttachCount"), 2);
    first.writeString(attachments, QStringLiteral("IDSFile1"), QStringLiteral("old"));
    QVERIFY(first.save());

    SettingsTree second(path());
    QVERIFY(second.load());
    // Someone else adds a value after our load; our rewrite of the key must remove it too.
    first.writeString(attachments, QStringLiteral("IDSFile5"), QStringLiteral("stale"));
    first.writeString(objects, QStringLiteral("Other"), QStringLiteral("kept"));
    QVERIFY(first.save());

    second.deleteKey(attachments);
    second.writeDword(attachments, QStringLiteral("AttachCount"), 0);
    // Deleting a value that is absent from the newer file must not make the replay fail.
    second.deleteValue(objects, QStringLiteral("NotThere"));
    QVERIFY(second.save());
    QCOMPARE(second.valueNames(attachments), QStringList{QStringLiteral("AttachCount")});
    QCOMPARE(second.readString(objects, QStringLiteral("Other")), QStringLiteral("kept"));
}

void TestSettingsTree::concurrentSavesLoseNothing()
{
    // Two writers that save over and over at the same time, as the console and the setup tool
    // might: the lock and the re-read under it keep every value of both.
    constexpr int rounds = 15;
    // Each thread builds its own tree and never calls load; each save alone has to merge with
    // whatever the other thread saved. The prefixes keep the two threads' names apart, so 2 *
    // rounds = 30 distinct names are expected.
    const auto writer = [this](const QString &prefix) {
        SettingsTree tree(path());
        for (int i = 0; i < rounds; ++i) {
            tree.writeDword(objects, prefix + QString::number(i), quint32(i));
            if (!tree.save())
                return false;
        }
        return true;
    };
    bool firstOk = false;
    bool secondOk = false;
    // The result flags are captured by reference and read only after wait returns; the 60-second
    // wait bounds a deadlock between the two savers.
    std::unique_ptr<QThread> first(
        QThread::create([&] { firstOk = writer(QStringLiteral("First")); }));
    std::unique_ptr<QThread> second(
        QThread::create([&] { secondOk = writer(QStringLiteral("Second")); }));
    first->start();
    second->start();
    QVERIFY(first->wait(60000));
    QVERIFY(second->wait(60000));
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    SettingsTree reader(path());
    QVERIFY(reader.load());
    QCOMPARE(reader.valueNames(objects).size(), 2 * rounds);
    QCOMPARE(reader.readDword(objects, QStringLiteral("First%1").arg(rounds - 1)),
             quint32(rounds - 1));
    QCOMPARE(reader.readDword(objects, QStringLiteral("Second%1").arg(rounds - 1)),
             quint32(rounds - 1));
}

// load replaces the tree with the file and also drops the pending change, so the following save
// does not bring "Unsaved" back.
void TestSettingsTree::loadDropsUnsavedChanges()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("Saved"), 1);
    QVERIFY(tree.save());
    tree.writeDword(objects, QStringLiteral("Unsaved"), 1);
    QVERIFY(tree.load());
    QCOMPARE(tree.readDword(objects, QStringLiteral("Unsaved")), std::nullopt);
    QVERIFY(tree.save());
    QVERIFY(!readAll(path()).contains("Unsaved"));
}

// Loading a path whose file and folders are missing succeeds with an empty tree, and save creates
// a/b before writing.
void TestSettingsTree::missingFileIsEmptyAndSaveCreatesFolder()
{
    const QString nested = m_dir->filePath(QStringLiteral("a/b/registry.reg"));
    SettingsTree tree(nested);
    QString error;
    QVERIFY2(tree.load(&error), qPrintable(error));
    QVERIFY(tree.subKeys(QString()).isEmpty());
    QVERIFY(!tree.keyExists(base));
    tree.writeDword(base, QStringLiteral("Createdscript"), 0);
    QVERIFY2(tree.save(&error), qPrintable(error));
    // The file begins with the header, a blank line, and then the first key section.
    QVERIFY(readAll(nested).startsWith("Windows Registry Editor Version 5.00\r\n\r\n["));
    // The lock file stays for the next save; only its lock goes with the saver.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("a/b"))).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("registry.reg"), QStringLiteral("registry.reg.lock")}));
}

// Two writes are refused: a key path holding a line break and an empty key path. Neither creates a
// key, yet save reports "invalid key name" and leaves the file byte for byte as it was.
void TestSettingsTree::invalidKeyNameIsRefused()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("Fine"), 1);
    QVERIFY(tree.save());
    const QByteArray before = readAll(path());
    tree.writeDword(QStringLiteral("HKEY_LOCAL_MACHINE\\Bad\nKey"), QStringLiteral("x"), 1);
    tree.writeDword(QString(), QStringLiteral("x"), 1);
    QVERIFY(!tree.keyExists(QStringLiteral("HKEY_LOCAL_MACHINE\\Bad\nKey")));
    QString error;
    QVERIFY(!tree.save(&error));
    QVERIFY(error.contains(QStringLiteral("invalid key name")));
    QCOMPARE(readAll(path()), before);
}

void TestSettingsTree::damagedFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");

    const QByteArray head =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n";
    QTest::newRow("blank line only") << QByteArray("\r\n") << 1;
    QTest::newRow("bad header") << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n") << 1;
    QTest::newRow("value before key")
        << QByteArray("Windows Registry Editor Version 5.00\r\n\"x\"=dword:1\r\n") << 2;
    QTest::newRow("key without bracket") << head + "[HKEY_LOCAL_MACHINE\\B\r\n" << 4;
    QTest::newRow("key without name") << head + "[\\]\r\n" << 4;
    QTest::newRow("bare word") << head + "\"a\"=\"b\"\r\nnonsense\r\n" << 5;
    QTest::newRow("unterminated name") << head + "\"abc=dword:00000001\r\n" << 4;
    QTest::newRow("unterminated string") << head + "\"a\"=\"abc\r\n" << 4;
    QTest::newRow("backslash at end") << head + "\"a\"=\"abc\\\r\n" << 4;
    QTest::newRow("unknown escape") << head + "\"a\"=\"C:\\snort\"\r\n" << 4;
    QTest::newRow("text after string") << head + "\"a\"=\"b\" x\r\n" << 4;
    QTest::newRow("missing equals") << head + "\"a\" \"b\"\r\n" << 4;
    QTest::newRow("unknown kind") << head + "\"a\"=qword:1\r\n" << 4;
    // A "=-" deletion line is not accepted, and an unknown escape such as \s inside a string is
    // refused as well.
    QTest::newRow("deletion") << head + "\"a\"=-\r\n" << 4;
    QTest::newRow("empty dword") << head + "\"a\"=dword:\r\n" << 4;
    // Nine hex digits exceed the eight a dword may have; a sign is not accepted either.
    QTest::newRow("long dword") << head + "\"a\"=dword:123456789\r\n" << 4;
    QTest::newRow("bad dword") << head + "\"a\"=dword:0000000g\r\n" << 4;
    QTest::newRow("signed dword") << head + "\"a\"=dword:-1\r\n" << 4;
    QTest::newRow("bad hex") << head + "\"a\"=hex:01,zz\r\n" << 4;
    QTest::newRow("long hex byte") << head + "\"a\"=hex:123\r\n" << 4;
    QTest::newRow("trailing comma") << head + "\"a\"=hex:01,\r\n" << 4;
    QTest::newRow("bad hex kind") << head + "\"a\"=hex(z):01\r\n" << 4;
    QTest::newRow("hex kind without colon") << head + "\"a\"=hex(2)01\r\n" << 4;
    QTest::newRow("continuation at end") << head + "\"a\"=hex:01,\\\r\n" << 4;
    QTest::newRow("bad continuation") << head + "\"a\"=hex:01,\\\r\n  zz\r\n" << 5;
    QTest::newRow("invalid utf-8") << head + "\"a\"=\"\xff\xfe\"\r\n" << 4;
    QTest::newRow("damage far down")
        << head + QByteArray("\"v\"=dword:00000001\r\n").repeated(40) + "\"w\"=dword:\r\n"
        << 44;
}

// The tree first saves a good file, and then the file is overwritten with the row's text. The
// failed load names the path and line and keeps the tree's earlier content.
void TestSettingsTree::damagedFile()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);

    SettingsTree tree(path());
    tree.writeString(objects, QStringLiteral("Before"), QStringLiteral("kept"));
    QVERIFY(tree.save());
    writeAll(path(), text);

    QString error;
    QVERIFY(!tree.load(&error));
    QVERIFY2(error.contains(path()), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("line %1:").arg(line)), qPrintable(error));
    QCOMPARE(tree.readString(objects, QStringLiteral("Before")), QStringLiteral("kept"));

    // The save fails with the same line, because it reads the file again before writing, and the
    // damaged file stays exactly as it was.
    tree.writeDword(objects, QStringLiteral("After"), 1);
    error.clear();
    QVERIFY(!tree.save(&error));
    QVERIFY2(error.contains(QStringLiteral("line %1:").arg(line)), qPrintable(error));
    QCOMPARE(readAll(path()), text);
}

// Saving an empty tree gives a valid file holding only the header. A save that fails on damage
// keeps the change pending, so once the good bytes are back the same tree saves Pending without a
// second write.
void TestSettingsTree::damagedAfterLoadKeepsChangesPending()
{
    SettingsTree tree(path());
    QVERIFY(tree.save());
    const QByteArray good = readAll(path());
    tree.writeDword(objects, QStringLiteral("Pending"), 7);
    writeAll(path(), "garbage");
    QVERIFY(!tree.save());
    QCOMPARE(readAll(path()), QByteArray("garbage"));
    writeAll(path(), good);
    QVERIFY(tree.save());
    SettingsTree again(path());
    QVERIFY(again.load());
    QCOMPARE(again.readDword(objects, QStringLiteral("Pending")), 7u);
}

// Precedence is QUORVANE_REGISTRY as the whole path, then XDG_CONFIG_HOME plus
// /tallowmere/registry.reg, then the home folder's .config plus the same tail.
void TestSettingsTree::defaultFilePath()
{
    const QByteArray oldRegistry = qgetenv("QUORVANE_REGISTRY");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("QUORVANE_REGISTRY", "/tmp/somewhere/else.reg");
    QCOMPARE(SettingsTree::defaultFilePath(), QStringLiteral("/tmp/somewhere/else.reg"));
    qunsetenv("QUORVANE_REGISTRY");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
    QCOMPARE(SettingsTree::defaultFilePath(),
             m_dir->path() + QStringLiteral("/tallowmere/registry.reg"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(SettingsTree::defaultFilePath(),
             QDir::homePath() + QStringLiteral("/.config/tallowmere/registry.reg"));
    qputenv("QUORVANE_REGISTRY", oldRegistry);
    // XDG_CONFIG_HOME is put back only when it held a non-empty value before.
    if (!oldConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// 10 keys with 60 strings and 60 dwords each make 1200 values, so Key9 holds 120 names. Writing
// them, saving, loading and saving again must take less than 2000 ms.
void TestSettingsTree::manyValuesAreFast()
{
    QElapsedTimer timer;
    timer.start();
    SettingsTree tree(path());
    for (int k = 0; k < 10; ++k) {
        const QString key = base + QStringLiteral("\\Key%1").arg(k);
        for (int v = 0; v < 60; ++v) {
            tree.writeString(key, QStringLiteral("String%1").arg(v),
                             QStringLiteral("value %1").arg(v));
            tree.writeDword(key, QStringLiteral("Dword%1").arg(v), quint32(v));
        }
    }
    QVERIFY(tree.save());
    SettingsTree again(path());
    QVERIFY(again.load());
    again.writeDword(base, QStringLiteral("One"), 1);
    QVERIFY(again.save());
    QCOMPARE(again.valueNames(base + QStringLiteral("\\Key9")).size(), 120);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestSettingsTree::emptyFileIsNew()
{
    // A file of zero bytes holds nothing to lose: it reads as new and the next save fills it.
    writeAll(path(), QByteArray());
    SettingsTree tree(path());
    QString error;
    QVERIFY2(tree.load(&error), qPrintable(error));
    // Besides the load succeeding, the tree must not invent keys from the empty file.
    QVERIFY(tree.subKeys(QStringLiteral("HKEY_LOCAL_MACHINE")).isEmpty());
    tree.writeDword(objects, QStringLiteral("ActivityLog"), 1);
    QVERIFY2(tree.save(&error), qPrintable(error));
    QVERIFY(readAll(path()).startsWith("Windows Registry Editor Version 5.00\r\n"));
}

void TestSettingsTree::readsRegistryEditorUtf16_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("UTF-16LE, as the registry editor writes") << false;
    QTest::newRow("UTF-16BE") << true;
}

// The text is encoded with a byte-order mark in the chosen byte order, and load must find the
// order from it. Doubled backslashes in Rulefile decode to single ones.
void TestSettingsTree::readsRegistryEditorUtf16()
{
    QFETCH(bool, bigEndian);
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Objects]\r\n"
                       "\"Rulefile\"=\"C:\\\\Snort\\\\etc\\\\snort.conf\"\r\n"
                       "\"Homenetedit\"=\"B\u00fcro \u2013 192.168.0.0/24\"\r\n"
                       "\"ActivityLog\"=dword:00000001\r\n"
                       "\"Nextrotate\"=hex:00,00,00,00,00,00,e0,3f\r\n");
    QStringEncoder encoder(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                           QStringEncoder::Flag::WriteBom);
    writeAll(path(), encoder.encode(text));

    SettingsTree tree(path());
    QString error;
    QVERIFY2(tree.load(&error), qPrintable(error));
    QCOMPARE(tree.readString(objects, QStringLiteral("Rulefile")),
             QStringLiteral("C:\\Snort\\etc\\snort.conf"));
    QCOMPARE(tree.readString(objects, QStringLiteral("Homenetedit")),
             QStringLiteral("B\u00fcro \u2013 192.168.0.0/24"));
    QCOMPARE(tree.readDword(objects, QStringLiteral("ActivityLog")), 1u);
    // The eight listed bytes must all arrive; the row compares only the count.
    QCOMPARE(tree.readBinary(objects, QStringLiteral("Nextrotate"))->size(), 8);

    // Written back in the console's own encoding, UTF-8 without a byte-order mark.
    tree.writeDword(objects, QStringLiteral("ActLogStart"), 1);
    QVERIFY2(tree.save(&error), qPrintable(error));
    const QByteArray saved = readAll(path());
    QVERIFY(saved.startsWith("Windows Registry Editor Version 5.00\r\n"));
    // Non-ASCII text is stored as UTF-8 bytes after the save.
    QVERIFY(saved.contains(QStringLiteral("B\u00fcro \u2013").toUtf8()));
}

void TestSettingsTree::deadHoldersLockFileDoesNotBlock_data()
{
    QTest::addColumn<QByteArray>("lockContent");
    // A program killed between creating its lock file and writing into it left it empty.
    QTest::newRow("empty") << QByteArray();
    // A lock file left behind by a holder that is gone.
    QTest::newRow("holder that is gone") << QByteArray("999999999\nquorvane\nhost\n");
}

// The row's content replaces the lock file that the first save left behind, and the next save must
// take the lock anyway.
void TestSettingsTree::deadHoldersLockFileDoesNotBlock()
{
    QFETCH(QByteArray, lockContent);
    SettingsTree tree(path());
    QVERIFY(tree.save());
    writeAll(path() + QStringLiteral(".lock"), lockContent);

    tree.writeDword(objects, QStringLiteral("AfterKill"), 1);
    QString error;
    QVERIFY2(tree.save(&error), qPrintable(error));
    QVERIFY(readAll(path()).contains("AfterKill"));
}

// A partial .saving file lies next to the registry, as a killed save would leave it. The next save
// must succeed and leave only the registry and its lock file.
void TestSettingsTree::killedSavesTemporaryIsRemoved()
{
    SettingsTree tree(path());
    QVERIFY(tree.save());
    writeAll(path() + QStringLiteral(".saving"),
             "Windows Registry Editor Version 5.00\r\n[HKEY_LOC");
    tree.writeDword(objects, QStringLiteral("Next"), 1);
    QVERIFY(tree.save());
    QDir folder(m_dir->path());
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("registry.reg"), QStringLiteral("registry.reg.lock")}));
}

// The file is made read-only (0440); masking st_mode with 07777 drops the file-type bits before
// comparing. The mode must be unchanged whether or not the save succeeds.
void TestSettingsTree::readOnlyFileKeepsItsMode()
{
    SettingsTree tree(path());
    tree.writeDword(objects, QStringLiteral("First"), 1);
    QVERIFY(tree.save());
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0440) == 0);
    const QByteArray before = readAll(path());

    tree.writeDword(objects, QStringLiteral("Second"), 2);
    QString error;
    const bool saved = tree.save(&error);
    struct stat after = {};
    QVERIFY(::stat(QFile::encodeName(path()).constData(), &after) == 0);
    QCOMPARE(after.st_mode & 07777, mode_t(0440));
    if (::geteuid() == 0) {
        // Root may write it; the replacement keeps the mode the operator chose.
        QVERIFY2(saved, qPrintable(error));
        QVERIFY(readAll(path()).contains("Second"));
    } else {
        // Without write access the save fails, names the path, and the content stays as before.
        QVERIFY(!saved);
        QVERIFY2(error.contains(path()), qPrintable(error));
        QCOMPARE(readAll(path()), before);
    }
}

// 10000 values make the load long enough that the callback is asked more than once; it answers
// true on its second call. The interrupted load fails with "interrupted", sets wasInterrupted, and
// keeps the tree's pending Before value.
void TestSettingsTree::interruptedLoadKeepsTheTree()
{
    SettingsTree writer(path());
    for (int i = 0; i < 10000; ++i)
        writer.writeDword(objects, QStringLiteral("Value%1").arg(i), quint32(i));
    QVERIFY(writer.save());

    SettingsTree tree(path());
    tree.writeString(objects, QStringLiteral("Before"), QStringLiteral("kept"));
    int asked = 0;
    tree.setInterruption([&asked] { return ++asked == 2; });
    QString error;
    QVERIFY(!tree.load(&error));
    QVERIFY(tree.wasInterrupted());
    QCOMPARE(asked, 2);
    QVERIFY2(error.contains(QStringLiteral("interrupted")), qPrintable(error));
    QCOMPARE(tree.readString(objects, QStringLiteral("Before")), QStringLiteral("kept"));

    // With a callback that never interrupts, the same tree loads all 10000 values and
    // wasInterrupted is cleared again.
    tree.setInterruption([] { return false; });
    QVERIFY(tree.load());
    QVERIFY(!tree.wasInterrupted());
    QCOMPARE(tree.valueNames(objects).size(), 10000);
}

// Builds a main that runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSettingsTree)
#include "tst_settingstree.moc"
