/*
 * Tests how alert mails and SQL reports are built. It covers buildalertmail, which reads the
 * alertmail.ids template from the program folder, along with expanddirectives, lastlines and
 * generatereport. sources() supplies a program folder and a fake query runner. The runner records
 * each SQL text in m_queries and answers according to that text, so tests can check both the
 * output lines and which queries ran. The temporary directory is shared by all tests, so init
 * removes the mail template, and the report tests write or remove their own files.
 */
#include "console/alerts/alertmailbody.h"
#include "console/alerts/directiveexpansion.h"
#include "console/alerts/sqlreport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

class TestAlertMailBody : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void templateOnly();
    void directiveBecomesTable();
    void plainTextModeDropsDirectives();
    void failedQueryAndDatabaseDown();
    void notADirective_data();
    void notADirective();
    void lastLinesOfTheAlertLog();
    void lastLinesAreEscapedInHtml();
    void lastlinesReadsOnlyTheEnd();
    void reportWithoutDirectives();
    void reportWithTwoDirectivesAndDatabaseDown();
    void reportReplacedWhole();
    void reportWithoutTemplateWritesNothing();

private:
    void writeFile(const QString &path, const QByteArray &bytes);
    TAlertMailSources sources();
    TConsoleSettings reportSettings();

    QTemporaryDir m_dir;
    QString m_folder;
    QStringList m_queries;
};

void TestAlertMailBody::init()
{
    m_folder = m_dir.path() + u"/"_s;
    m_queries.clear();
    QFile::remove(m_folder + u"alertmail.ids"_s);
}

void TestAlertMailBody::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Queries named "down" find the database down, "bad" is refused, any other gives two rows.
TAlertMailSources TestAlertMailBody::sources()
{
    // The runner returns two columns and two rows. The directive tests look for the tcp_flags
    // header and a data cell from this result in the HTML table.
    TAlertMailSources s;
    s.programfolder = m_folder;
    s.runner = [this](const QString &sql) {
        m_queries.append(sql);
        TQueryOutcome outcome;
        if (sql == u"down"_s)
            outcome.status = TQueryOutcome::Status::databasedown;
        else if (sql == u"bad"_s)
            outcome.status = TQueryOutcome::Status::queryfailed;
        else
            outcome.result = {{u"sig_name"_s, u"tcp_flags"_s},
                              {{u"A"_s, u"2"_s}, {u"B"_s, u"18"_s}}};
        return outcome;
    };
    return s;
}

// With default settings the template comes back as plain text. Line endings, including CR LF, are
// stripped, no "<br>" is added, no footer line is added, and the directive line stays verbatim
// without running a query.
void TestAlertMailBody::templateOnly()
{
    writeFile(m_folder + u"alertmail.ids"_s, "Alert on the sensor\r\n[db:select 1]\r\n");
    TConsoleSettings settings;
    const TAlertMailBody body = buildalertmail(settings, sources());
    QVERIFY(!body.html);
    QCOMPARE(body.lines, (QStringList{u"Alert on the sensor"_s, u"[db:select 1]"_s}));
    QVERIFY(m_queries.isEmpty());
}

// AlertDBQuery together with Logistodb switches to HTML and runs the directive. The directive line
// becomes a table. After the table come the next template line, a timing footer and the closing
// tags.
void TestAlertMailBody::directiveBecomesTable()
{
    writeFile(m_folder + u"alertmail.ids"_s, "Hello\n[db:select]\nBye\n");
    TConsoleSettings settings;
    settings.AlertDBQuery = true;
    settings.Logistodb = true;
    const TAlertMailBody body = buildalertmail(settings, sources());
    QVERIFY(body.html);
    QCOMPARE(m_queries, QStringList{u"select"_s});
    QCOMPARE(body.lines.mid(0, 3), (QStringList{u"<html>"_s, u"<body>"_s, u"Hello<br>"_s}));
    QVERIFY(body.lines.at(3).startsWith(u"<table border = \"1\" rows = \"2\""_s));
    QVERIFY(body.lines.contains(
        u"<th bgcolor=\"#666666\" ><font color=\"#FFFFFF\">TCP flags</font> </th>"_s));
    QVERIFY(body.lines.contains(u"<td nowrap  >AS </td>"_s));
    const qsizetype end = body.lines.indexOf(u"</table>"_s);
    QCOMPARE(body.lines.at(end + 1), u"Bye<br>"_s);
    QVERIFY(QRegularExpression(u"^<br><b>Quorvane AlertMail message was generated in \\d+ ms<b>$"_s)
                .match(body.lines.at(end + 2))
                .hasMatch());
    QCOMPARE(body.lines.mid(end + 3), (QStringList{u"</body>"_s, u"</html>"_s}));
}

// AlertDBOutput set to 1 keeps the body plain text. The successful query leaves nothing between
// "Hello<br>" and the database-down line, while the down message and a blank line after it remain,
// for four lines in all.
void TestAlertMailBody::plainTextModeDropsDirectives()
{
    writeFile(m_folder + u"alertmail.ids"_s, "Hello\n[db:select]\n[db:down]\n");
    TConsoleSettings settings;
    settings.AlertDBQuery = true;
    settings.AlertDBOutput = 1;
    settings.Logistodb = true;
    const TAlertMailBody body = buildalertmail(settings, sources());
    QVERIFY(!body.html);
    QCOMPARE(body.lines.size(), 4);
    QCOMPARE(body.lines.at(0), u"Hello<br>"_s);
    QVERIFY(body.lines.at(1).startsWith(u"Database is down (Time: "_s));
    QCOMPARE(body.lines.at(2), QString());
}

// The fixed clock makes the time in the down message predictable. A refused query gives one "Query
// failed" line. A down database gives both a "Query failed" line and a "Database is down" line.
// Plain lines get "<br>".
void TestAlertMailBody::failedQueryAndDatabaseDown()
{
    QStringList lines{u"[db:bad]"_s, u"middle"_s, u"[db:down]"_s, u"end"_s};
    TDatasetToHTML writer;
    expanddirectives(lines, {sources().runner, &writer, true, false, [] { return u"NOW"_s; }});
    const QStringList expected = {u"Query failed: bad\n<br><br>"_s, u"middle<br>"_s,
                                  u"Query failed: down\n<br><br>"_s,
                                  u"Database is down (Time: NOW)<br><br>"_s, u"end<br>"_s};
    QCOMPARE(lines, expected);
}

// A directive must fill the whole line. The rows cover trailing text, a bracket inside the query
// and the prefix in another case.
void TestAlertMailBody::notADirective_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("text after the bracket") << u"[db:select 1] please"_s;
    QTest::newRow("bracket inside") << u"[db:select a[1]]"_s;
    QTest::newRow("other prefix") << u"[DB:select 1]"_s;
}

// Each line is kept as text with "<br>" appended, and the runner is never called, so the null
// clock is never needed.
void TestAlertMailBody::notADirective()
{
    QFETCH(QString, line);
    QStringList lines{line};
    TDatasetToHTML writer;
    expanddirectives(lines, {sources().runner, &writer, true, false, nullptr});
    QCOMPARE(lines, QStringList{line + u"<br>"_s});
    QVERIFY(m_queries.isEmpty());
}

// With three lines in the log, a count of -5 still yields all three, wrapped in the header and
// "END OF LOG" block, followed by a blank line and the footer.
void TestAlertMailBody::lastLinesOfTheAlertLog()
{
    writeFile(m_folder + u"alert.ids"_s, "one\r\ntwo\r\nthree\r\n");
    TConsoleSettings settings;
    settings.Addlast = true;
    settings.Addlastcount = -5;
    settings.logfolder = m_folder;
    settings.alertfilename = u"alert.ids"_s;
    const TAlertMailBody body = buildalertmail(settings, sources());
    QVERIFY(!body.html);
    QCOMPARE(body.lines.mid(0, 8),
             (QStringList{QString(), u"--- Last alerts ---"_s, QString(), u"one"_s, u"two"_s,
                          u"three"_s, QString(), u"-- END OF LOG ---"_s}));
    QCOMPARE(body.lines.at(8), QString());
    QVERIFY(body.lines.at(9).startsWith(u"Quorvane AlertMail message was generated in "_s));

    // When the alert file is missing, the last-alerts block is left out and only two lines remain.
    settings.alertfilename = u"missing.ids"_s;
    QCOMPARE(buildalertmail(settings, sources()).lines.size(), 2);
}

// AlertDBQuery alone, without Logistodb, already gives HTML. The log line then has <, >, & and
// double quotes escaped before "<br>" is appended.
void TestAlertMailBody::lastLinesAreEscapedInHtml()
{
    writeFile(m_folder + u"alert.ids"_s, "[**] <script>x</script> & \"q\" [**]\n");
    TConsoleSettings settings;
    settings.Addlast = true;
    settings.Addlastcount = 1;
    settings.AlertDBQuery = true;
    settings.logfolder = m_folder;
    settings.alertfilename = u"alert.ids"_s;
    const TAlertMailBody body = buildalertmail(settings, sources());
    QVERIFY(body.html);
    QVERIFY(
        body.lines.contains(u"[**] &lt;script&gt;x&lt;/script&gt; &amp; &quot;q&quot; [**]<br>"_s));
}

// Writes 200000 numbered lines and expects exactly the last three. A final line without a newline
// still counts. A directory yields an empty result instead of lines.
void TestAlertMailBody::lastlinesReadsOnlyTheEnd()
{
    QByteArray text;
    for (int i = 0; i < 200000; ++i)
        text += "alert line " + QByteArray::number(i) + "\n";
    writeFile(m_folder + u"big.ids"_s, text);
    const auto lines = lastlines(m_folder + u"big.ids"_s, 3);
    QVERIFY(lines);
    QCOMPARE(*lines,
             (QStringList{u"alert line 199997"_s, u"alert line 199998"_s, u"alert line 199999"_s}));
    writeFile(m_folder + u"noend.ids"_s, "a\nb");
    QCOMPARE(*lastlines(m_folder + u"noend.ids"_s, 5), (QStringList{u"a"_s, u"b"_s}));
    QVERIFY(!lastlines(m_folder, 5));
}

// Template and output both live in the shared temporary folder, so each report test controls
// exactly which of the two exist.
TConsoleSettings TestAlertMailBody::reportSettings()
{
    TConsoleSettings settings;
    settings.SQLReportTemplate = m_folder + u"template.html"_s;
    settings.SQLReportHTML = m_folder + u"report.html"_s;
    return settings;
}

// With no directives, every template line is written with "<br>" appended and ends in CR LF.
void TestAlertMailBody::reportWithoutDirectives()
{
    writeFile(m_folder + u"template.html"_s, "<html>\n<h1>Alerts</h1>\n</html>\n");
    QString error;
    QVERIFY(generatereport(reportSettings(), {sources().runner, {}, {}}, &error));
    QFile report(m_folder + u"report.html"_s);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QCOMPARE(report.readAll(), "<html><br>\r\n<h1>Alerts</h1><br>\r\n</html><br>\r\n");
}

// The two directives run in template order. The first becomes the only table, placed just before
// "between". The down directive gives a failed-query line followed by the database-down line.
void TestAlertMailBody::reportWithTwoDirectivesAndDatabaseDown()
{
    writeFile(m_folder + u"template.html"_s, "[db:one]\nbetween\n[db:down]\n");
    QString error;
    QVERIFY(generatereport(reportSettings(), {sources().runner, {}, {}}, &error));
    QFile report(m_folder + u"report.html"_s);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(u"\r\n"_s);
    QCOMPARE(lines.count(u"</table>"_s), 1);
    const qsizetype between = lines.indexOf(u"between<br>"_s);
    QCOMPARE(lines.at(between - 1), u"</table>"_s);
    QCOMPARE(lines.at(between + 1), u"Query failed: down\n<br><br>"_s);
    QVERIFY(lines.at(between + 2).startsWith(u"Database is down (Time: "_s));
    QCOMPARE(m_queries, (QStringList{u"one"_s, u"down"_s}));
}

// A new report much shorter than the existing file replaces it completely, with none of the old
// bytes left at the end.
void TestAlertMailBody::reportReplacedWhole()
{
    writeFile(m_folder + u"template.html"_s, "new\n");
    writeFile(m_folder + u"report.html"_s, QByteArray(100000, 'o'));
    QString error;
    QVERIFY(generatereport(reportSettings(), {sources().runner, {}, {}}, &error));
    QFile report(m_folder + u"report.html"_s);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QCOMPARE(report.readAll(), "new<br>\r\n");
    // If the output folder does not exist, generatereport returns false with an error text. The
    // earlier report stays the only file matching "report.html*" in the folder, hidden files
    // included.
    TConsoleSettings unwritable = reportSettings();
    unwritable.SQLReportHTML = m_folder + u"missing/report.html"_s;
    QVERIFY(!generatereport(unwritable, {sources().runner, {}, {}}, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(m_folder).entryList({u"report.html*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u"report.html"_s});
}

// A missing template is not an error: the call succeeds and no report file is created.
void TestAlertMailBody::reportWithoutTemplateWritesNothing()
{
    QFile::remove(m_folder + u"template.html"_s);
    QFile::remove(m_folder + u"report.html"_s);
    QString error;
    QVERIFY(generatereport(reportSettings(), {sources().runner, {}, {}}, &error));
    QVERIFY(!QFile::exists(m_folder + u"report.html"_s));
}

QTEST_GUILESS_MAIN(TestAlertMailBody)
#include "tst_alertmailbody.moc"
