/*
 * Tests readoinkmasterconf, writeoinkmasterconf and the load and save helpers, which parse a
 * rule-update configuration into TOinkmasterOptions and write options back into existing text.
 * Writing only rewrites the lines for the options the page edits: url, path, tmpdir, update_files,
 * skipfile, modifysid and disablesid. Every other byte, including comments, unknown options,
 * garbage and the file's line-end style, is kept. With unchanged options the output must equal the
 * input byte for byte. Values missing from the file are appended, and an empty input gets a fixed
 * layout of its own. Reading back written text must give the options that were written.
 */
#include "console/maintenance/oinkmasterconf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

using Modify = TOinkmasterOptions::Modify;

namespace {

// A hand-edited configuration of the kind operators keep: comments, options the page does not
// show, continued lines, "url=" without blanks, and the page's own lines among them.
const QByteArray handedited = "# my oinkmaster.conf\r\n"
                              "url=http://rules.example.org/snortrules.tar.gz\r\n"
                              "url = http://rules.example.org/community.tar.gz\r\n"
                              "path = /bin:/usr/bin\r\n"
                              "update_files = \\.rules$|\\.config$\r\n"
                              "# tmpdir = /tmp\r\n"
                              "use_external_bins = 0\r\n"
                              "define $HOME_NET 10.0.0.0/8\r\n"
                              "include /etc/oinkmaster-local.conf\r\n"
                              "skipfile local.rules\r\n"
                              "skipfile deleted.rules, snort.conf\r\n"
                              "  enablesid 2008446 2008470\r\n"
                              "localsid 1001\r\n"
                              "modifysid 1325 \"sid:1325;\" | \"sid:1325; tag:session,300;\"\r\n"
                              "disablesid 1, 2, \\\r\n"
                              "    3\r\n"
                              "DisableSid 4\r\n"
                              "\xff\xfe binary \x01 garbage\r\n"
                              "# end\r\n";

// Builds a QStringList from UTF-8 literals so data rows stay short.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Builds a modifysid row from its sid list, replace text and replace-by text, in that order.
Modify row(const char *sid, const char *replace, const char *replaceby)
{
    return {QString::fromUtf8(sid), QString::fromUtf8(replace), QString::fromUtf8(replaceby)};
}

} // namespace

class tst_OinkmasterConf : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void readsTheHandEditedFile();
    void unchangedOptionsKeepTheFileByteForByte();
    void changesTouchOnlyThePagesLines();
    void newFileIsWrittenInThePagesLayout();
    void rowsWithoutBothTextsAreNotWritten();
    void hostileInput_data();
    void hostileInput();
    void fileForms();
    void operatorFiles_data();
    void operatorFiles();
};

void tst_OinkmasterConf::reading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("skip");
    QTest::addColumn<QStringList>("disable");
    QTest::addColumn<QList<Modify>>("modify");

    const QList<Modify> none;
    QTest::newRow("url with blanks")
        << QByteArray("url = http://a/b.tar.gz\n") << "http://a/b.tar.gz" << QStringList()
        << QStringList() << none;
    QTest::newRow("url without blanks")
        << QByteArray("url=http://a/b.tar.gz\r\n") << "http://a/b.tar.gz" << QStringList()
        << QStringList() << none;
    QTest::newRow("a commented url is no url")
        << QByteArray("# url = http://a/\n") << "" << QStringList() << QStringList() << none;
    QTest::newRow("disablesid list with blanks")
        << QByteArray("disablesid 1,2, 3\n") << "" << QStringList() << strings({"1", "2", "3"})
        << none;
    QTest::newRow("disablesid starting with a comma")
        << QByteArray("disablesid ,5,6\n") << "" << QStringList() << strings({"5,6"}) << none;
    QTest::newRow("skipfile list and a leading comma")
        << QByteArray("skipfile a.rules, b.rules\nskipfile ,c\n") << ""
        << strings({"a.rules", "b.rules", ",c"}) << QStringList() << none;
    QTest::newRow("modifysid rows")
        << QByteArray("modifysid 10 \"a\" | \"b\"\nmodifysid 11,12 x|y\n") << "" << QStringList()
        << QStringList() << QList<Modify>{row("10", "\"a\"", "\"b\""), row("11,12", "x", "y")};
    QTest::newRow("modifysid without a blank after the sid is dropped")
        << QByteArray("modifysid 10\n") << "" << QStringList() << QStringList() << none;
    QTest::newRow("continued line") << QByteArray("disablesid 1, \\\n 2\n") << "" << QStringList()
                                    << strings({"1", "2"}) << none;
}

void tst_OinkmasterConf::reading()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, url);
    QFETCH(QStringList, skip);
    QFETCH(QStringList, disable);
    QFETCH(QList<Modify>, modify);
    const TOinkmasterOptions options = readoinkmasterconf(text);
    QCOMPARE(options.url, url);
    QCOMPARE(options.skipfiles, skip);
    QCOMPARE(options.disablesids, disable);
    QCOMPARE(options.modifysids, modify);
}

void tst_OinkmasterConf::readsTheHandEditedFile()
{
    const TOinkmasterOptions options = readoinkmasterconf(handedited);
    // The file names two urls. The later one is the value read.
    QCOMPARE(options.url, QStringLiteral("http://rules.example.org/community.tar.gz"));
    QCOMPARE(options.path, QStringLiteral("/bin:/usr/bin"));
    QCOMPARE(options.updatefiles, QStringLiteral("\\.rules$|\\.config$"));
    // A commented-out tmpdir line does not count, so the value stays empty.
    QCOMPARE(options.tmpdir, QString());
    QCOMPARE(options.skipfiles, (strings({"local.rules", "deleted.rules", "snort.conf"})));
    // DisableSid is matched regardless of case, and the backslash-continued line joins 3 to the
    // earlier list.
    QCOMPARE(options.disablesids, (strings({"1", "2", "3", "4"})));
    QCOMPARE(options.modifysids.size(), 1);
    QCOMPARE(options.modifysids.first().replaceby,
             QStringLiteral("\"sid:1325; tag:session,300;\""));
}

void tst_OinkmasterConf::unchangedOptionsKeepTheFileByteForByte()
{
    // The same check runs for CRLF and for LF line ends, since the writer must keep whichever
    // style the file uses.
    QCOMPARE(writeoinkmasterconf(handedited, readoinkmasterconf(handedited)), handedited);
    QByteArray lf = handedited;
    lf.replace("\r\n", "\n");
    QCOMPARE(writeoinkmasterconf(lf, readoinkmasterconf(lf)), lf);
}

void tst_OinkmasterConf::changesTouchOnlyThePagesLines()
{
    TOinkmasterOptions options = readoinkmasterconf(handedited);
    options.url = QStringLiteral("http://mirror/rules.tar.gz");
    options.tmpdir = QStringLiteral("/var/tmp/oink/");
    options.skipfiles.removeAll(QStringLiteral("deleted.rules"));
    options.skipfiles << QStringLiteral("web-misc.rules");
    options.disablesids.removeAll(QStringLiteral("2"));
    options.disablesids << QStringLiteral("99");
    options.modifysids.clear();

    const QByteArray written = writeoinkmasterconf(handedited, options);
    // Only the url line that was read is replaced, and the earlier url line stays. Changed
    // skipfile and disablesid groups become one entry per line where the old lines stood, and new
    // entries follow the last line of their kind. DisableSid keeps its spelling, modifysid lines
    // vanish with their rows, and tmpdir, absent from the file, is appended at the end.
    const QByteArray expected = "# my oinkmaster.conf\r\n"
                                "url=http://rules.example.org/snortrules.tar.gz\r\n"
                                "url = http://mirror/rules.tar.gz\r\n"
                                "path = /bin:/usr/bin\r\n"
                                "update_files = \\.rules$|\\.config$\r\n"
                                "# tmpdir = /tmp\r\n"
                                "use_external_bins = 0\r\n"
                                "define $HOME_NET 10.0.0.0/8\r\n"
                                "include /etc/oinkmaster-local.conf\r\n"
                                "skipfile local.rules\r\n"
                                "skipfile snort.conf\r\n"
                                "skipfile web-misc.rules\r\n"
                                "  enablesid 2008446 2008470\r\n"
                                "localsid 1001\r\n"
                                "disablesid 1\r\n"
                                "disablesid 3\r\n"
                                "DisableSid 4\r\n"
                                "disablesid 99\r\n"
                                "\xff\xfe binary \x01 garbage\r\n"
                                "# end\r\n"
                                "tmpdir = /var/tmp/oink/\r\n";
    QCOMPARE(written, expected);
    // Reading the written text back gives exactly the options that were written.
    QCOMPARE(readoinkmasterconf(written), options);
}

void tst_OinkmasterConf::newFileIsWrittenInThePagesLayout()
{
    TOinkmasterOptions options;
    options.url = QStringLiteral("http://a/r.tar.gz");
    options.path = QStringLiteral("/bin:/usr/bin");
    options.tmpdir = QStringLiteral("/tmp/oink/");
    options.updatefiles = QStringLiteral("\\.rules$");
    options.skipfiles = strings({"local.rules", "snort.conf"});
    options.modifysids = {row("1", "\"a\"", "\"b\"")};
    options.disablesids = strings({"7", "8"});
    // With no existing text, a commented header is written, then the options in a fixed order,
    // with CRLF line ends.
    QCOMPARE(writeoinkmasterconf(QByteArray(), options),
             QByteArray("#\r\n# Oinkmaster settings\r\n#\r\n"
                        "url = http://a/r.tar.gz\r\n"
                        "path = /bin:/usr/bin\r\n"
                        "tmpdir = /tmp/oink/\r\n"
                        "update_files = \\.rules$\r\n"
                        "skipfile local.rules\r\nskipfile snort.conf\r\n"
                        "modifysid 1 \"a\" | \"b\"\r\n"
                        "disablesid 7\r\ndisablesid 8\r\n"));
}

void tst_OinkmasterConf::rowsWithoutBothTextsAreNotWritten()
{
    TOinkmasterOptions options;
    // Only the third row has both a sid and a replace-by text, so it is the only one written. The
    // output uses LF, following the existing text.
    options.modifysids = {row("1", "a", ""), row("", "a", "b"), row("2", "a", "b")};
    QVERIFY(writeoinkmasterconf("x\n", options) == "x\nmodifysid 2 a | b\n");
    // A row the file already holds without a replace-by text stays as it is.
    const QByteArray odd = "modifysid 5 onlyreplace\n";
    QCOMPARE(writeoinkmasterconf(odd, readoinkmasterconf(odd)), odd);
}

void tst_OinkmasterConf::hostileInput_data()
{
    QTest::addColumn<QByteArray>("text");
    // 64 KiB of binary bytes that form no valid configuration.
    QByteArray garbage(65536, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 256);
    QTest::newRow("binary garbage") << garbage;
    QTest::newRow("a line of 1 MB") << QByteArray("url = http://a/" + QByteArray(1 << 20, 'x') +
                                                  "\nskipfile " + QByteArray(1 << 20, 'y'));
    QTest::newRow("lone carriage returns") << QByteArray("url = a\rpath = b\r\r\r");
    QTest::newRow("only a backslash") << QByteArray("\\");
    QTest::newRow("continuation at the end") << QByteArray("disablesid 1, \\\n");
}

void tst_OinkmasterConf::hostileInput()
{
    QFETCH(QByteArray, text);
    const TOinkmasterOptions options = readoinkmasterconf(text);
    // Any input must come back unchanged when the options read from it are written back.
    QCOMPARE(writeoinkmasterconf(text, options), text);
    TOinkmasterOptions changed = options;
    changed.disablesids << QStringLiteral("123");
    const QByteArray written = writeoinkmasterconf(text, changed);
    // After adding a sid, the output may differ only near the end of the input: all but its last
    // four bytes must come first, unchanged.
    QVERIFY(written.startsWith(text.left(text.size() - 4)));
    QVERIFY(readoinkmasterconf(written).disablesids.contains(QStringLiteral("123")));
}

void tst_OinkmasterConf::fileForms()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oinkmaster.conf"));
    TOinkmasterOptions options;
    QString error;
    // A missing file gives false with an empty error, which sets plain absence apart from a
    // failure.
    QVERIFY(!loadoinkmasterconf(path, &options, &error));
    QVERIFY(error.isEmpty());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handedited);
    }
    // Owner read and write only; the save below must keep these permissions.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(loadoinkmasterconf(path, &options, &error));
    options.path = QStringLiteral("/usr/local/bin");
    QVERIFY2(saveoinkmasterconf(path, options, &error), qPrintable(error));
    QVERIFY(loadoinkmasterconf(path, &options, &error));
    QCOMPARE(options.path, QStringLiteral("/usr/local/bin"));
    // The mask clears the per-user bits that Qt reports for the current user, leaving the owner,
    // group and other bits to compare.
    QCOMPARE(QFile::permissions(path) & 0xf0ff, QFile::ReadOwner | QFile::WriteOwner);
    // Saving must leave no extra files, such as a temporary copy, beside the configuration.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), strings({"oinkmaster.conf"}));

    // Saving into a folder that does not exist fails and explains why.
    QVERIFY(!saveoinkmasterconf(dir.filePath(QStringLiteral("missing/oinkmaster.conf")), options,
                                &error));
    QVERIFY(!error.isEmpty());
}

void tst_OinkmasterConf::operatorFiles_data()
{
    // Real configurations of operators can be checked from a folder named by the environment;
    // they are not kept here.
    QTest::addColumn<QString>("path");
    const QString folder = qEnvironmentVariable("QV_OINKMASTER_CONF_DIR");
    if (folder.isEmpty()) {
        // An empty name would be the current folder, which holds the test programs.
        QTest::newRow("none given") << QString();
        return;
    }
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_OinkmasterConf::operatorFiles()
{
    QFETCH(QString, path);
    // With no folder given, the single empty row is skipped instead of reading the current folder.
    if (path.isEmpty())
        QSKIP("QV_OINKMASTER_CONF_DIR names no folder of operator configurations");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    TOinkmasterOptions options = readoinkmasterconf(text);
    QCOMPARE(writeoinkmasterconf(text, options), text);

    // The url changes, so url lines are left out of the order check below. Every other line must
    // survive unchanged.
    options.url = QStringLiteral("http://127.0.0.1/rules.tar.gz");
    options.disablesids << QStringLiteral("424242");
    options.skipfiles << QStringLiteral("new.rules");
    const QByteArray written = writeoinkmasterconf(text, options);
    QCOMPARE(readoinkmasterconf(written), options);
    // Every line of the operator's that is not a url line is still there, in order.
    QList<QByteArray> kept = text.split('\n');
    kept.removeIf([](const QByteArray &line) { return line.trimmed().startsWith("url"); });
    QList<QByteArray> now = written.split('\n');
    qsizetype at = 0;
    for (const QByteArray &line : kept) {
        // Each kept line must appear at or after the position where the previous one was found, so
        // the original lines stay in order.
        at = now.indexOf(line, at);
        QVERIFY2(at >= 0, line.constData());
    }
}

QTEST_GUILESS_MAIN(tst_OinkmasterConf)
#include "tst_oinkmasterconf.moc"
