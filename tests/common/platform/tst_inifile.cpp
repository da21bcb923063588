/*
 * Tests IniFile, an editor for INI text that reads values by section and key and changes single
 * lines while keeping every other byte. The read and edit tests are table-driven: each `_data`
 * method fills rows that QTest runs one by one through the matching test method. Both check that
 * `text()` gives back exact bytes: unchanged after a read, and the expected bytes after an edit.
 * Further tests cover names that cannot be written, section and key listing, loading and saving a
 * real file with its permissions, a missing file, the static `readProfileString` and an edit loop
 * on a large text.
 */
#include "common/platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace qv;

namespace {

// A php.ini-like file: comments, keys before any section, CR LF line ends.
const QByteArray phpLike = "; top comment\r\n"
                           "engine = On\r\n"
                           "\r\n"
                           "[PHP]\r\n"
                           ";extension=php_mysql.dll\r\n"
                           "extension_dir = \"./\"\r\n"
                           "  Memory_Limit  =  8M  ; trailing\r\n"
                           "include_path=.;c:\\php\\includes\r\n"
                           "\r\n"
                           "\r\n"
                           "[mysqld]\r\n"
                           "# my.ini style comment\r\n"
                           "port=3306\r\n"
                           "basedir = C:/mysql = x\r\n"
                           "skip-locking\r\n"
                           "\r\n";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void edit_data();
    void edit();
    void refusesUnwritableNames_data();
    void refusesUnwritableNames();
    void sectionsAndKeys();
    void fileRoundTrip();
    void missingFile();
    void readProfileString();
    void bigFile();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // invalid: missing

    // An empty section name addresses the lines above the first header, so `engine = On` is found
    // there.
    QTest::newRow("key before sections")
        << phpLike << QString() << QStringLiteral("engine") << QVariant(QStringLiteral("On"));
    QTest::newRow("trimmed and quoted")
        << phpLike << QStringLiteral("PHP") << QStringLiteral("extension_dir")
        << QVariant(QStringLiteral("\"./\""));
    // Section and key are trimmed and matched without regard to case, so `"  php "` and `"
    // memory_limit"` find `"  Memory_Limit  =  8M  ; trailing"`. The value is trimmed at both ends
    // only, so the inner spaces and the `; trailing` text stay part of it.
    QTest::newRow("case and spaces")
        << phpLike << QStringLiteral("  php ") << QStringLiteral(" memory_limit")
        << QVariant(QStringLiteral("8M  ; trailing"));
    QTest::newRow("semicolons in value")
        << phpLike << QStringLiteral("PHP") << QStringLiteral("include_path")
        << QVariant(QStringLiteral(".;c:\\php\\includes"));
    // Only the first '=' splits a line: `basedir = C:/mysql = x` gives key `basedir` and value
    // `C:/mysql = x`.
    QTest::newRow("first equals splits")
        << phpLike << QStringLiteral("MYSQLD") << QStringLiteral("basedir")
        << QVariant(QStringLiteral("C:/mysql = x"));
    QTest::newRow("commented key is missing")
        << phpLike << QStringLiteral("PHP") << QStringLiteral("extension") << QVariant();
    QTest::newRow("hash comment is no key")
        << phpLike << QStringLiteral("mysqld") << QStringLiteral("# my.ini style comment")
        << QVariant();
    QTest::newRow("line without equals is no key")
        << phpLike << QStringLiteral("mysqld") << QStringLiteral("skip-locking") << QVariant();
    QTest::newRow("key of another section")
        << phpLike << QStringLiteral("PHP") << QStringLiteral("port") << QVariant();
    QTest::newRow("missing section")
        << phpLike << QStringLiteral("Quorvane") << QStringLiteral("RegistrySuffix") << QVariant();
    // An empty value is present, not missing: the row expects a valid QVariant that holds an empty
    // string.
    QTest::newRow("empty value") << QByteArray("[Quorvane]\nRegistrySuffix=\n")
                                 << QStringLiteral("Quorvane") << QStringLiteral("RegistrySuffix")
                                 << QVariant(QString());
    // `k` is looked up as `K`. The first `k=1` of the first `[a]` block wins over `k=2` and over
    // `k=3` in the repeated header.
    QTest::newRow("first of repeated keys")
        << QByteArray("[a]\nk=1\nk=2\n[a]\nk=3\n") << QStringLiteral("a") << QStringLiteral("K")
        << QVariant(QStringLiteral("1"));
    // The later `[A]` matches `a` without regard to case, yet only the first `[a]` block is
    // searched, so `k=3` is not found.
    QTest::newRow("only first of repeated sections")
        << QByteArray("[a]\nx=1\n[b]\n[A]\nk=3\n") << QStringLiteral("a") << QStringLiteral("k")
        << QVariant();
    // The last line has no line end and is still read, and the CR LF of the header line does not
    // leak into the section name.
    QTest::newRow("no final newline")
        << QByteArray("[Quorvane]\r\nRegistrySuffix=2") << QStringLiteral("quorvane")
        << QStringLiteral("registrysuffix") << QVariant(QStringLiteral("2"));
    // A leading UTF-8 byte order mark is not part of the first key's name.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFk=v\n") << QString()
                                     << QStringLiteral("k") << QVariant(QStringLiteral("v"));
    // Spaces inside the brackets are trimmed and text after `]` is ignored, so the header reads as
    // `Quorvane`.
    QTest::newRow("section line with comment")
        << QByteArray("[ Quorvane ] ; main\nk=v\n") << QStringLiteral("quorvane")
        << QStringLiteral("k") << QVariant(QStringLiteral("v"));
    // The text is decoded as UTF-8 and case matching covers non-ASCII letters: `SÄTZE` finds the
    // section written as `Sätze`.
    QTest::newRow("unicode") << QByteArray("[S\xc3\xa4tze]\nN\xc3\xa4me=W\xc3\xb6rt\n")
                             << QStringLiteral("S\u00c4TZE") << QStringLiteral("n\u00e4me")
                             << QVariant(QStringLiteral("W\u00f6rt"));
}

void TestIniFile::read()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    IniFile ini;
    ini.setText(text);
    const auto value = ini.value(section, key);
    // Presence is compared before content, so a missing key and an empty value, which both read as
    // an empty string, are told apart.
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected.toString());
    // Reading never changes the stored text, so `text()` returns the exact bytes given to
    // `setText`.
    QCOMPARE(ini.text(), text);
}

void TestIniFile::edit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("operation"); // "set" or "remove"
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    const QString set = QStringLiteral("set");
    const QString remove = QStringLiteral("remove");

    // A replaced line is rewritten as `key=value` with the file's own spelling of the key
    // (`Memory_Limit`, not the `MEMORY_LIMIT` that was asked for). The surrounding spaces and the
    // old trailing comment are dropped, and the line keeps its CR LF.
    QTest::newRow("replace keeps other bytes")
        << phpLike << set << QStringLiteral("php") << QStringLiteral("MEMORY_LIMIT")
        << QStringLiteral("128M")
        << QByteArray(phpLike).replace("  Memory_Limit  =  8M  ; trailing\r\n",
                                       "Memory_Limit=128M\r\n");
    // The commented `;extension=` line is no match, so a new line is added. It goes after the
    // section's last non-blank line, so the two blank lines before `[mysqld]` stay after it.
    QTest::newRow("add after last non-blank line")
        << phpLike << set << QStringLiteral("PHP") << QStringLiteral("extension")
        << QStringLiteral("php_mysql.dll")
        << QByteArray(phpLike).replace("includes\r\n\r\n",
                                       "includes\r\nextension=php_mysql.dll\r\n\r\n");
    QTest::newRow("add to last section")
        << phpLike << set << QStringLiteral("mysqld") << QStringLiteral("datadir")
        << QStringLiteral("C:/data")
        << QByteArray(phpLike).replace("skip-locking\r\n", "skip-locking\r\ndatadir=C:/data\r\n");
    // A top-level key goes after the last non-blank line above the first header, here after
    // `engine = On` and before the blank line.
    QTest::newRow("add before any section")
        << phpLike << set << QString() << QStringLiteral("short_open_tag") << QStringLiteral("Off")
        << QByteArray(phpLike).replace("engine = On\r\n", "engine = On\r\nshort_open_tag=Off\r\n");
    QTest::newRow("replace before any section")
        << phpLike << set << QString() << QStringLiteral("Engine") << QStringLiteral("Off")
        << QByteArray(phpLike).replace("engine = On", "engine=Off");
    // A missing section is appended at the end as a header plus key line, with the CR LF endings
    // that the file uses.
    QTest::newRow("add section at end")
        << phpLike << set << QStringLiteral("Quorvane") << QStringLiteral("RegistrySuffix")
        << QStringLiteral("2") << phpLike + "[Quorvane]\r\nRegistrySuffix=2\r\n";
    // An empty text has no line end to copy, so CR LF is used. An empty value is still written, as
    // `RegistrySuffix=`.
    QTest::newRow("new file") << QByteArray() << set << QStringLiteral("Quorvane")
                              << QStringLiteral("RegistrySuffix") << QString()
                              << QByteArray("[Quorvane]\r\nRegistrySuffix=\r\n");
    QTest::newRow("new file, key without section")
        << QByteArray() << set << QString() << QStringLiteral("k") << QStringLiteral("v")
        << QByteArray("k=v\r\n");
    // `A` matches `[a]`. A section whose header is followed directly by another header gets the
    // key right after its own header.
    QTest::newRow("section of sections only")
        << QByteArray("[a]\n[b]\n") << set << QStringLiteral("A") << QStringLiteral("k")
        << QStringLiteral("v") << QByteArray("[a]\nk=v\n[b]\n");
    // With no lines above the first header, a top-level key becomes the new first line.
    QTest::newRow("before first section without top lines")
        << QByteArray("[a]\nx=1\n") << set << QString() << QStringLiteral("k")
        << QStringLiteral("v") << QByteArray("k=v\n[a]\nx=1\n");
    QTest::newRow("lf file gets lf lines")
        << QByteArray("[a]\nx=1\n") << set << QStringLiteral("b") << QStringLiteral("k")
        << QStringLiteral("v") << QByteArray("[a]\nx=1\n[b]\nk=v\n");
    // Only the replaced line is rewritten, and it keeps its own CR LF while `x=1` keeps its LF.
    QTest::newRow("mixed endings keep their own")
        << QByteArray("[a]\r\nx=1\nY = 2\r\n") << set << QStringLiteral("a") << QStringLiteral("y")
        << QStringLiteral("3") << QByteArray("[a]\r\nx=1\nY=3\r\n");
    // Without a final newline, a replaced last line stays unterminated.
    QTest::newRow("no final newline, replace")
        << QByteArray("[a]\r\nx=1") << set << QStringLiteral("a") << QStringLiteral("x")
        << QStringLiteral("2") << QByteArray("[a]\r\nx=2");
    // Adding after an unterminated last line first ends that line with the file's CR LF, and the
    // new line is left unterminated in its place.
    QTest::newRow("no final newline, add key")
        << QByteArray("[a]\r\nx=1") << set << QStringLiteral("a") << QStringLiteral("y")
        << QStringLiteral("2") << QByteArray("[a]\r\nx=1\r\ny=2");
    QTest::newRow("no final newline, add section")
        << QByteArray("[a]\r\nx=1") << set << QStringLiteral("b") << QStringLiteral("y")
        << QStringLiteral("2") << QByteArray("[a]\r\nx=1\r\n[b]\r\ny=2");
    // A key inserted before another header gets a line end even though the file's last line has
    // none.
    QTest::newRow("no final newline, middle key")
        << QByteArray("[a]\nx=1\n[b]\nz=1") << set << QStringLiteral("a") << QStringLiteral("y")
        << QStringLiteral("2") << QByteArray("[a]\nx=1\ny=2\n[b]\nz=1");
    // Only the first of the repeated `k` lines is replaced, so `k=2` stays.
    QTest::newRow("first of repeated keys is replaced")
        << QByteArray("[a]\nk=1\nk=2\n") << set << QStringLiteral("a") << QStringLiteral("k")
        << QStringLiteral("9") << QByteArray("[a]\nk=9\nk=2\n");
    // A comment counts as non-blank, so the new key goes after `; about b` and before the blank
    // line.
    QTest::newRow("key after comment at section end")
        << QByteArray("[a]\nx=1\n; about b\n\n[b]\n") << set << QStringLiteral("a")
        << QStringLiteral("y") << QStringLiteral("2")
        << QByteArray("[a]\nx=1\n; about b\ny=2\n\n[b]\n");
    // The byte order mark stays the first bytes, and a new top-level line is inserted after it.
    QTest::newRow("byte order mark stays first")
        << QByteArray("\xEF\xBB\xBF[a]\nx=1\n") << set << QString() << QStringLiteral("k")
        << QStringLiteral("v") << QByteArray("\xEF\xBB\xBFk=v\n[a]\nx=1\n");
    QTest::newRow("byte order mark on replaced key")
        << QByteArray("\xEF\xBB\xBFk = 1\n") << set << QString() << QStringLiteral("K")
        << QStringLiteral("2") << QByteArray("\xEF\xBB\xBFk=2\n");
    // A name may begin with U+FEFF when blanks stand before it; on the first line it keeps a
    // byte order mark before it, or it would read back as the file's mark.
    QTest::newRow("name beginning with a mark, replaced on the first line")
        << QByteArray("\v\xEF\xBB\xBFk=1\n") << set << QString() << QStringLiteral("\uFEFFk")
        << QStringLiteral("2") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFk=2\n");
    QTest::newRow("name beginning with a mark, added as the first line")
        << QByteArray("[a]\n") << set << QString() << QStringLiteral("\uFEFFk")
        << QStringLiteral("v") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFk=v\n[a]\n");
    // The value is written as given, with its outer spaces, and encoded as UTF-8. `edit` compares
    // the read-back value with `value.trimmed()` because reading trims.
    QTest::newRow("value with spaces and unicode")
        << QByteArray("[a]\n") << set << QStringLiteral("a") << QStringLiteral("k")
        << QStringLiteral(" C:\\Programme\\Sn\u00f6rt ")
        << QByteArray("[a]\nk= C:\\Programme\\Sn\xc3\xb6rt \n");
    // Bytes that are not valid UTF-8 on other lines are kept unchanged.
    QTest::newRow("invalid utf-8 elsewhere kept")
        << QByteArray("; \xff\xfe\n[a]\nx=1\n") << set << QStringLiteral("a") << QStringLiteral("x")
        << QStringLiteral("2") << QByteArray("; \xff\xfe\n[a]\nx=2\n");

    // Removing deletes the whole line with its line end, and `PORT` matches `port` without regard
    // to case.
    QTest::newRow("remove key") << phpLike << remove << QStringLiteral("mysqld")
                                << QStringLiteral("PORT") << QString()
                                << QByteArray(phpLike).replace("port=3306\r\n", "");
    // `skip-locking` has no '=', so it is no key. Nothing changes, and because expected equals
    // text, `edit` expects `removeKey` to return false.
    QTest::newRow("remove missing key") << phpLike << remove << QStringLiteral("mysqld")
                                        << QStringLiteral("skip-locking") << QString() << phpLike;
    // Removing an unterminated last line also removes the line end before it, so `x=1` becomes the
    // unterminated last line.
    QTest::newRow("remove last line without newline")
        << QByteArray("[a]\r\nx=1\r\ny=2") << remove << QStringLiteral("a") << QStringLiteral("y")
        << QString() << QByteArray("[a]\r\nx=1");
    // After the first line is gone, the next line's U+FEFF would sit at the start of the file and
    // be read as the file's mark, so a second mark is written before it to keep it part of the
    // name `j`.
    QTest::newRow("remove first line, the next begins with a mark")
        << QByteArray("k=1\n\xEF\xBB\xBFj=2\n") << remove << QString() << QStringLiteral("k")
        << QString() << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFj=2\n");
    // Removing the only line leaves just the byte order mark.
    QTest::newRow("remove only key with byte order mark")
        << QByteArray("\xEF\xBB\xBFk=1\n") << remove << QString() << QStringLiteral("k")
        << QString() << QByteArray("\xEF\xBB\xBF");
}

void TestIniFile::edit()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, operation);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);

    IniFile ini;
    ini.setText(text);
    if (operation == QLatin1String("set")) {
        QVERIFY(ini.setValue(section, key, value));
        // Reading trims values, so the expected read-back is the trimmed value.
        QCOMPARE(ini.value(section, key), value.trimmed());
    } else {
        // `removeKey` returns true only when it changed the text, and each row encodes that as
        // expected differing from text.
        QCOMPARE(ini.removeKey(section, key), expected != text);
        QCOMPARE(ini.value(section, key), std::nullopt);
    }
    QCOMPARE(ini.text(), expected);

    // The edited text reads back the same after a reload.
    IniFile again;
    // A fresh object parses the edited bytes, so the in-memory state and the bytes written out
    // must agree.
    again.setText(ini.text());
    QCOMPARE(again.value(section, key), ini.value(section, key));
}

void TestIniFile::refusesUnwritableNames_data()
{
    // Each row names something that could not be read back as written: a blank key, '=' in a key
    // (it would split the line), a key starting with ';' or '#' (a comment) or '[' (a header), a
    // line break in any part, or ']' in a section name.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty key") << QStringLiteral("a") << QStringLiteral("  ")
                               << QStringLiteral("v");
    QTest::newRow("equals in key")
        << QStringLiteral("a") << QStringLiteral("k=x") << QStringLiteral("v");
    QTest::newRow("comment key") << QStringLiteral("a") << QStringLiteral(";k")
                                 << QStringLiteral("v");
    QTest::newRow("hash key") << QStringLiteral("a") << QStringLiteral("#k") << QStringLiteral("v");
    QTest::newRow("bracket key") << QStringLiteral("a") << QStringLiteral("[k")
                                 << QStringLiteral("v");
    QTest::newRow("newline in value")
        << QStringLiteral("a") << QStringLiteral("k") << QStringLiteral("v\nw");
    QTest::newRow("newline in key")
        << QStringLiteral("a") << QStringLiteral("k\rj") << QStringLiteral("v");
    QTest::newRow("bracket in section")
        << QStringLiteral("a]b") << QStringLiteral("k") << QStringLiteral("v");
    QTest::newRow("newline in section")
        << QStringLiteral("a\nb") << QStringLiteral("k") << QStringLiteral("v");
}

void TestIniFile::refusesUnwritableNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    IniFile ini;
    ini.setText(phpLike);
    // A refused write returns false and leaves the text untouched.
    QVERIFY(!ini.setValue(section, key, value));
    QCOMPARE(ini.text(), phpLike);
}

void TestIniFile::sectionsAndKeys()
{
    IniFile ini;
    ini.setText(phpLike);
    // Sections are listed in file order with their written spelling, and the top-level block above
    // the first header is not among them.
    QCOMPARE(ini.sections(), (QStringList{QStringLiteral("PHP"), QStringLiteral("mysqld")}));
    // Only lines with '=' are keys, so the commented `;extension=` line is left out. The order is
    // the file order.
    QCOMPARE(ini.keys(QStringLiteral("php")),
             (QStringList{QStringLiteral("extension_dir"), QStringLiteral("Memory_Limit"),
                          QStringLiteral("include_path")}));
    QCOMPARE(ini.keys(QString()), QStringList{QStringLiteral("engine")});
    // A section that does not exist gives an empty list, not a failure.
    QVERIFY(ini.keys(QStringLiteral("none")).isEmpty());
}

void TestIniFile::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("php.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(phpLike);
    file.close();
    // Owner read and write plus group read is mode 0640, which the stat check below expects to
    // survive the save.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    IniFile ini(path);
    QString error;
    QVERIFY2(ini.load(&error), qPrintable(error));
    QVERIFY(ini.setValue(QStringLiteral("PHP"), QStringLiteral("extension_dir"),
                         QStringLiteral("\"/opt/php\"")));
    QVERIFY2(ini.save(&error), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray(phpLike).replace("extension_dir = \"./\"", "extension_dir=\"/opt/php\""));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits of `st_mode`.
    QCOMPARE(st.st_mode & 0777, 0640u);

    // The parent folders do not exist, so the edit succeeds in memory but `save` fails, and its
    // error text names the file.
    IniFile unwritable(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    QVERIFY(unwritable.setValue(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    QVERIFY(!unwritable.save(&error));
    QVERIFY(error.contains(QStringLiteral("x.ini")));
}

void TestIniFile::missingFile()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("quorvane.ini")));
    // Loading a file that does not exist succeeds and gives empty text. `save` then creates the
    // file.
    QVERIFY(ini.load());
    QCOMPARE(ini.value(QStringLiteral("Quorvane"), QStringLiteral("RegistrySuffix")), std::nullopt);
    QVERIFY(ini.setValue(QStringLiteral("Quorvane"), QStringLiteral("RegistrySuffix"),
                         QStringLiteral("2")));
    QVERIFY(ini.save());
    // `readProfileString` reads straight from the file on disk, matching section and key without
    // regard to case.
    QCOMPARE(IniFile::readProfileString(ini.filePath(), QStringLiteral("quorvane"),
                                        QStringLiteral("registrysuffix")),
             QStringLiteral("2"));
}

void TestIniFile::readProfileString()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my.ini"));
    // A file that does not exist yields the default value passed as the last argument.
    QCOMPARE(IniFile::readProfileString(path, QStringLiteral("mysqld"), QStringLiteral("port"),
                                        QStringLiteral("none")),
             QStringLiteral("none"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(phpLike);
    file.close();
    QCOMPARE(IniFile::readProfileString(path, QStringLiteral("mysqld"), QStringLiteral("port"),
                                        QStringLiteral("none")),
             QStringLiteral("3306"));
    // A missing key in an existing section also yields the default.
    QCOMPARE(IniFile::readProfileString(path, QStringLiteral("mysqld"), QStringLiteral("bind"),
                                        QStringLiteral("none")),
             QStringLiteral("none"));
}

void TestIniFile::bigFile()
{
    QByteArray text;
    // Builds 40 sections of 100 keys each, each section preceded by a comment and followed by a
    // blank line, all with CR LF endings.
    for (int s = 0; s < 40; ++s) {
        text +=
            "; section " + QByteArray::number(s) + "\r\n[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 100; ++k)
            text += "key" + QByteArray::number(k) + " = value " + QByteArray::number(k) + "\r\n";
        text += "\r\n";
    }
    IniFile ini;
    ini.setText(text);
    QElapsedTimer timer;
    timer.start();
    // The names differ in case from the file (`section` against `Section`, `KEY` against `key`),
    // so all 200 calls replace existing lines. The 3000 ms limit also covers the add and the read
    // below.
    for (int i = 0; i < 200; ++i) {
        const QString section = QStringLiteral("section%1").arg(i % 40);
        QVERIFY(ini.setValue(section, QStringLiteral("KEY%1").arg(i % 100), QStringLiteral("x")));
    }
    QVERIFY(ini.setValue(QStringLiteral("section39"), QStringLiteral("new"), QStringLiteral("1")));
    // `key98` of `Section39` was never set, since i values with i % 40 == 39 (39, 79, 119, 159,
    // 199) give keys 39, 79, 19, 59 and 99. It still reads its original `value 98`, trimmed after
    // `= `.
    QCOMPARE(ini.value(QStringLiteral("Section39"), QStringLiteral("key98")),
             QStringLiteral("value 98"));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    const QByteArray out = ini.text();
    // For i = 199 the loop sets `key99` of `Section39` to `x`. `new` is then added after that last
    // non-blank line and before the section's blank line.
    QVERIFY(out.contains("key99=x\r\nnew=1\r\n\r\n"));
    // Replacements keep the number of lines, so only the added key adds one CR LF.
    QCOMPARE(out.count("\r\n"), text.count("\r\n") + 1);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
