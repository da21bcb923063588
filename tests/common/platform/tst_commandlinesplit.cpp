/*
 * Checks splitCommandLine, which turns one command line into program and argument words by
 * shell-like rules without running a shell. Blanks, tabs and line breaks separate words, single
 * quotes keep everything literally, and inside double quotes a backslash escapes only a quote or a
 * backslash. Nothing is expanded or treated as a command separator. Accepted lines must come back
 * as exactly the listed words; refused lines must give the exact error text for an open quote or a
 * trailing backslash.
 */
#include "common/platform/commandlinesplit.h"

#include <QTest>

using namespace qv;

namespace {

QStringList words(std::initializer_list<const char *> list)
{
    // Builds the expected list from UTF-8 literals, so rows can be written as plain C strings.
    QStringList result;
    for (const char *word : list)
        result.append(QString::fromUtf8(word));
    return result;
}

} // namespace

// Command lines are split into words as a shell splits them, without a shell.
class TestCommandLineSplit : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void refused_data();
    void refused();
};

void TestCommandLineSplit::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");

    // Both a null line and a line of blanks give no words at all, not one empty word.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("blanks only") << QStringLiteral(" \t ") << QStringList();
    QTest::newRow("plain words") << QStringLiteral("snort -c snort.conf")
                                 << words({"snort", "-c", "snort.conf"});
    QTest::newRow("runs of blanks and tabs")
        << QStringLiteral("  snort \t -i   eth0  ") << words({"snort", "-i", "eth0"});
    QTest::newRow("quoted program with spaces")
        << QStringLiteral("\"/opt/snort 2/bin/snort\" -c \"/etc/my snort/snort.conf\"")
        << words({"/opt/snort 2/bin/snort", "-c", "/etc/my snort/snort.conf"});
    // The doubled blank before -i yields no empty word.
    QTest::newRow("built line with two blanks in a row")
        << QStringLiteral(
               "\"/usr/sbin/snort\" -c \"/etc/snort.conf\" -l \"/var/log/snort\"  -i eth0")
        << words(
               {"/usr/sbin/snort", "-c", "/etc/snort.conf", "-l", "/var/log/snort", "-i", "eth0"});
    QTest::newRow("trailing blank after the options")
        << QStringLiteral("snort -A fast ") << words({"snort", "-A", "fast"});
    // Inside single quotes the double quotes, the backslash and $HOME all stay as written.
    QTest::newRow("single quotes keep everything")
        << QStringLiteral("echo 'a \"b\" \\n $HOME'") << words({"echo", "a \"b\" \\n $HOME"});
    QTest::newRow("backslash in double quotes escapes a quote")
        << QStringLiteral("\"say \\\"hi\\\"\"") << words({"say \"hi\""});
    // A backslash before a letter inside double quotes is kept, so Windows paths come through
    // unchanged.
    QTest::newRow("backslash in double quotes before a letter stays")
        << QStringLiteral("\"C:\\Snort\\bin\\snort.exe\"") << words({"C:\\Snort\\bin\\snort.exe"});
    QTest::newRow("double backslash in double quotes")
        << QStringLiteral("\"a\\\\b\"") << words({"a\\b"});
    // Outside quotes a backslash escapes any character, here a blank, which then joins the word.
    QTest::newRow("backslash escapes a blank outside quotes")
        << QStringLiteral("/opt/my\\ snort -T") << words({"/opt/my snort", "-T"});
    QTest::newRow("backslash escapes a quote outside quotes")
        << QStringLiteral("a\\\"b") << words({"a\"b"});
    // A quoted part and the unquoted text on either side form one word.
    QTest::newRow("quotes join with their neighbours")
        << QStringLiteral("-F\"/etc/bpf file\"x") << words({"-F/etc/bpf filex"});
    // Empty quotes still produce a word, unlike runs of blanks.
    QTest::newRow("empty quotes give an empty word")
        << QStringLiteral("snort \"\" ''") << words({"snort", "", ""});
    QTest::newRow("nothing is expanded") << QStringLiteral("snort $HOME ~ * `id` $(id)")
                                         << words({"snort", "$HOME", "~", "*", "`id`", "$(id)"});
    QTest::newRow("no command separators")
        << QStringLiteral("snort ; rm -rf x && y | z")
        << words({"snort", ";", "rm", "-rf", "x", "&&", "y", "|", "z"});
    // A backslash followed by a line break removes both, joining the parts into -cx.
    QTest::newRow("escaped line break joins")
        << QStringLiteral("snort -c\\\nx") << words({"snort", "-cx"});
    // Carriage return and line feed both act as separators.
    QTest::newRow("line breaks separate") << QStringLiteral("a\r\nb") << words({"a", "b"});
    QTest::newRow("non-Latin text") << QStringLiteral("\"/opt/sn\u00f6rt/\u00b4x\"")
                                    << QStringList{QStringLiteral("/opt/sn\u00f6rt/\u00b4x")};
}

void TestCommandLineSplit::split()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    const CommandLineSplit result = splitCommandLine(line);
    // On failure the split's own error text is printed.
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.words, words);
}

void TestCommandLineSplit::refused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");

    const QString doubleQuote = QStringLiteral("The command line has an unbalanced double quote");
    const QString singleQuote = QStringLiteral("The command line has an unbalanced single quote");
    QTest::newRow("open double quote") << QStringLiteral("\"/usr/sbin/snort -c x") << doubleQuote;
    // The final backslash escapes the closing quote, so the quote opened at the start stays open.
    QTest::newRow("quote closed by an escaped quote") << QStringLiteral("\"abc\\\"") << doubleQuote;
    QTest::newRow("third double quote") << QStringLiteral("\"a\" \"b") << doubleQuote;
    QTest::newRow("open single quote") << QStringLiteral("snort 'abc") << singleQuote;
    // A double quote inside single quotes is plain text, so the single quote is what is left open.
    QTest::newRow("double quote inside single quotes does not close")
        << QStringLiteral("'a\" b") << singleQuote;
    QTest::newRow("trailing backslash") << QStringLiteral("snort -c x\\")
                                        << QStringLiteral("The command line ends with a backslash");
}

void TestCommandLineSplit::refused()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    const CommandLineSplit result = splitCommandLine(line);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, error);
}

QTEST_GUILESS_MAIN(TestCommandLineSplit)
#include "tst_commandlinesplit.moc"
