/*
 * Feeds randomly damaged copies of valid files to the settings-file parser, to `SettingsTree`
 * loading and to `IniFile`. `initTestCase` seeds the random generator with a logged value, builds
 * a settings file through `SettingsTree` and appends hand-written lines, and stores three INI
 * samples. `mutate` applies one to four random byte edits to a copy of a sample. Each test then
 * checks the outcome: failures must carry a usable line number, and successes must survive a
 * second write and read without change.
 */
#include "common/platform/inifile.h"
#include "common/platform/settingsfileformat.h"
#include "common/platform/settingstree.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// Damaged input fed to the settings-tree and INI parsers: random byte flips, insertions,
// deletions and truncations of valid files must never crash, and every outcome must be sound.
class TestParserMutation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsTreeText();
    void settingsTreeFile();
    void iniText();

private:
    QByteArray mutate(QByteArray text);
    QRandomGenerator m_random;
    QByteArray m_registry;
    QList<QByteArray> m_inis;
};

void TestParserMutation::initTestCase()
{
    // The seed differs on every run and is printed, so the mutations of a failing run are known.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    m_random.seed(seed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.reg"));
    SettingsTree tree(path);
    const QString base = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane");
    tree.writeDword(base, QStringLiteral("Createdscript"), 1);
    tree.writeString(base, QStringLiteral("Commandline"),
                     QStringLiteral("\"C:\\Snort\\bin\\snort.exe\" -c \"x y\" -A full"));
    tree.writeString(base + QStringLiteral("\\Settings"), QStringLiteral("DBPass"),
                     QStringLiteral("UVZQMQ=="));
    tree.writeString(base + QStringLiteral("\\Settings"), QStringLiteral("Unicode \u00b4"),
                     QStringLiteral("Snort couldn\u00b4t \u4e2d\nline"));
    tree.writeBinary(base + QStringLiteral("\\Options"), QStringLiteral("Nextrotate"),
                     QByteArray("\x00\x00\x00\x00\x00\x40\xe5\x40", 8));
    tree.writeBinary(base + QStringLiteral("\\Options"), QString(), QByteArray(40, '\x5a'));
    tree.createKey(base + QStringLiteral("\\Options\\Attachments"));
    tree.writeDword(base + QStringLiteral("\\Options\\Monitoring"), QStringLiteral("MonitorCount"),
                    2);
    tree.writeString(base + QStringLiteral("\\Objects"), QStringLiteral("Rulefile"),
                     QStringLiteral("/etc/snort/snort.conf"));
    QVERIFY(tree.save());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A wrapped binary value and another kind, as a hand-edited export would have them.
    m_registry = file.readAll() + "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
                                  "\"Wrapped\"=hex:01,02,\\\r\n  03,04\r\n"
                                  "\"Expand\"=hex(2):25,00\r\n";

    // The samples cover comments, keys above any section, a line without '=', a missing final
    // newline, a byte order mark, mixed line ends and a value that contains '='.
    m_inis = {QByteArray("; php\r\nengine = On\r\n\r\n[PHP]\r\n;extension=a.dll\r\n"
                         "extension_dir = \"./\"\r\nmemory_limit=8M\r\n\r\n[mysqld]\r\n"
                         "# comment\r\nport=3306\r\nskip-locking\r\n"),
              QByteArray("[Quorvane]\nRegistrySuffix=2"),
              QByteArray("\xEF\xBB\xBF[a]\nk=v\n[b]\r\nx = y = z\n\n")};
}

QByteArray TestParserMutation::mutate(QByteArray text)
{
    // `bounded(4)` returns 0 to 3, so each call applies 1 to 4 edits, each one to the result of
    // the previous edit.
    const int count = 1 + int(m_random.bounded(4));
    for (int i = 0; i < count; ++i) {
        const qsizetype size = text.size();
        // The position is in `0..size-1`. An empty text uses 0, which works for inserting and
        // duplicating, while flipping checks the size and deleting or truncating has nothing to
        // act on.
        const qsizetype at = size > 0 ? qsizetype(m_random.bounded(quint32(size))) : 0;
        switch (m_random.bounded(5)) {
        case 0: // flip bits
            if (size > 0)
                text[at] = char(text.at(at) ^ (1 << m_random.bounded(8)));
            break;
        case 1: { // insert a byte, often one that matters to the syntax
            // The explicit length of 14 is needed because the list contains a NUL byte, which
            // would otherwise end the literal.
            static const QByteArray special("\"\\[]=,:@;#\r\n\x00\xff", 14);
            const char c = m_random.bounded(2) ? special.at(m_random.bounded(int(special.size())))
                                               : char(m_random.bounded(256));
            text.insert(at, c);
            break;
        }
        case 2: // delete a few bytes
            text.remove(at, 1 + m_random.bounded(4));
            break;
        case 3: // truncate
            text.truncate(at);
            break;
        default: // duplicate a slice
            // The slice of 0 to 39 bytes starting at `at` is inserted at that same position, so it
            // appears twice in a row.
            text.insert(at, text.mid(at, m_random.bounded(40)));
        }
    }
    return text;
}

void TestParserMutation::settingsTreeText()
{
    int loaded = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray text = mutate(m_registry);
        SettingsNode root;
        QString error;
        // A rejected file must report `f.reg, line N:` followed by text, with N between 1 and the
        // number of lines the damaged text has.
        if (!SettingsFileFormat::parse(text, QStringLiteral("f.reg"), &root, &error)) {
            static const QRegularExpression where(QStringLiteral("^f\\.reg, line (\\d+): \\S"));
            const auto match = where.match(error);
            QVERIFY2(match.hasMatch(), qPrintable(error));
            const int line = match.captured(1).toInt();
            QVERIFY2(line >= 1 && line <= text.count('\n') + 1, qPrintable(error));
            continue;
        }
        ++loaded;
        // What loads writes out in a form that loads to the same tree.
        const QByteArray written = SettingsFileFormat::format(root);
        SettingsNode again;
        QVERIFY2(SettingsFileFormat::parse(written, QStringLiteral("g.reg"), &again, &error),
                 qPrintable(error));
        QCOMPARE(SettingsFileFormat::format(again), written);
    }
    // At least one of the 4000 mutants must load, or only the error path would have been
    // exercised.
    QVERIFY(loaded > 0);
}

void TestParserMutation::settingsTreeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    const QString objects =
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Objects");
    // Each round first restores the intact file and checks a known value, so every round starts
    // from the same good tree.
    for (int i = 0; i < 300; ++i) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(m_registry);
        file.close();
        SettingsTree tree(path);
        QVERIFY(tree.load());
        QCOMPARE(tree.readString(objects, QStringLiteral("Rulefile")),
                 QStringLiteral("/etc/snort/snort.conf"));

        const QByteArray damaged = mutate(m_registry);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        QString error;
        // `Mark` is written in memory before the damaged file is loaded. A successful load must be
        // savable. A failed load must keep both `Mark` and the old values, refuse to save and
        // leave the damaged bytes on disk.
        tree.writeDword(objects, QStringLiteral("Mark"), quint32(i));
        if (tree.load(&error)) {
            QVERIFY(tree.save(&error));
            continue;
        }
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral(", line ")),
                 qPrintable(error));
        // The tree is as it was and the damaged file is never replaced.
        QCOMPARE(tree.readString(objects, QStringLiteral("Rulefile")),
                 QStringLiteral("/etc/snort/snort.conf"));
        QCOMPARE(tree.readDword(objects, QStringLiteral("Mark")), quint32(i));
        QVERIFY(!tree.save());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
    }
}

void TestParserMutation::iniText()
{
    for (int i = 0; i < 4000; ++i) {
        const QByteArray text = mutate(m_inis.at(i % m_inis.size()));
        IniFile ini;
        ini.setText(text);
        // `setText` followed by `text()` must return the exact bytes for any input, however
        // broken.
        QCOMPARE(ini.text(), text);

        const QStringList sections = ini.sections();
        // An existing section and key are picked at random where there are any, so mostly
        // replacements are tried, with `New` and `added` as fallbacks.
        const QString section = sections.isEmpty()
                                    ? QStringLiteral("New")
                                    : sections.at(m_random.bounded(int(sections.size())));
        const QStringList keys = ini.keys(section);
        const QString key =
            keys.isEmpty() ? QStringLiteral("added") : keys.at(m_random.bounded(int(keys.size())));
        const bool written = ini.setValue(section, key, QStringLiteral("value"));
        IniFile again;
        again.setText(ini.text());
        // A write that succeeded must read back after reparsing. A refused write must leave the
        // text unchanged.
        if (written)
            QCOMPARE(again.value(section, key), QStringLiteral("value"));
        else
            QCOMPARE(ini.text(), text);
        // A write changes one line or adds at most two: every other line is kept.
        const qsizetype before = text.count('\n');
        const qsizetype after = ini.text().count('\n');
        // A replacement keeps the line count. Adding a key adds at most two line ends: one for the
        // key, plus one for a new header or for ending a previously unterminated last line.
        QVERIFY(after >= before && after <= before + 2);
        // Every section seen before the write must still be found after reparsing.
        for (const QString &other : sections)
            QVERIFY(again.sections().contains(other));
    }
}

QTEST_GUILESS_MAIN(TestParserMutation)
#include "tst_parsermutation.moc"
