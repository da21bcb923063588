/*
 * Writes a report template with two [db:...] placeholders, answers each with a canned table from a
 * QueryRunner lambda, and has generatereport write the HTML file. The file is then loaded into a
 * shown QWebEngineView. The evaluate helper runs JavaScript in the page to count tables and rows
 * and to look for elements or side effects left by the markup placed in the data.
 */
#include "console/alerts/sqlreport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qv;
using namespace Qt::StringLiterals;

// A generated report in a real browser engine: its tables are there, and what an attacker put
// into the alert database is shown as text and never runs. QV_REPORT_PICTURE names a PNG of the
// page to save (for a look, kept out of the repository).
class TestReportInBrowser : public QObject
{
    Q_OBJECT

private slots:
    void reportShowsTablesAndRunsNothing();

private:
    static QVariant evaluate(QWebEnginePage *page, const QString &script);
};

// runJavaScript answers asynchronously, so the helper polls in 20 ms steps, which also runs the
// event loop that delivers the callback. After 30 seconds it gives up and returns an invalid
// QVariant, which converts to 0 or an empty string and fails the caller's comparison.
QVariant TestReportInBrowser::evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(30000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(20);
    return result;
}

void TestReportInBrowser::reportShowsTablesAndRunsNothing()
{
    QTemporaryDir dir;
    QFile reportTemplate(dir.filePath(u"template.html"_s));
    QVERIFY(reportTemplate.open(QIODevice::WriteOnly));
    reportTemplate.write("<html><body>\n<h2>Alerts of the sensor</h2>\n[db:events]\n"
                         "<h2>Payloads</h2>\n[db:payloads]\n</body></html>\n");
    reportTemplate.close();
    const QString script =
        u"<script>window.pwned=1</script><img src=x onerror=\"window.pwned=2\">"_s;
    // The runner receives the text after db: in each placeholder, here events or payloads.
    const QueryRunner runner = [&script](const QString &sql) {
        TQueryOutcome outcome;
        if (sql == u"events"_s) {
            outcome.result.fieldnames = {u"timestamp"_s, u"hostname"_s, u"sig_name"_s,
                                         u"ip_src"_s,    u"ip_dst"_s,   u"ip_proto"_s};
            // The second row puts the markup into the host name and signature columns.
            outcome.result.rows = {{u"2026-12-16 10:00:01"_s, u"sensor-1"_s,
                                    u"(spp_stream4) STEALTH ACTIVITY"_s, u"16843009"_s,
                                    u"3232235777"_s, u"6"_s},
                                   {u"2026-12-16 10:00:02"_s, script, script, u"2130706433"_s,
                                    u"3232235778"_s, u"17"_s}};
        } else {
            outcome.result.fieldnames = {u"encoding"_s, u"data_payload"_s};
            // The payload column carries the same markup as hex text.
            outcome.result.rows = {{u"0"_s, QString::fromLatin1(script.toLatin1().toHex())}};
        }
        return outcome;
    };
    TConsoleSettings settings;
    settings.SQLReportTemplate = reportTemplate.fileName();
    settings.SQLReportHTML = dir.filePath(u"report.html"_s);
    QString error;
    // On failure the generator's error is printed.
    QVERIFY2(generatereport(settings, {runner, {}, {}}, &error), qPrintable(error));

    QWebEngineView view;
    // The view is shown at a fixed size so the page is laid out and can be grabbed for the
    // picture.
    view.resize(1100, 500);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(settings.SQLReportHTML));
    QVERIFY(loaded.wait(30000));
    // The first argument of loadFinished is the success flag.
    QVERIFY(loaded.first().first().toBool());
    QCOMPARE(evaluate(view.page(), u"document.querySelectorAll('table').length"_s).toInt(), 2);
    // Five rows match one header row per table plus the three data rows: 1 + 2 for events and 1 +
    // 1 for payloads.
    QCOMPARE(evaluate(view.page(), u"document.querySelectorAll('table tr').length"_s).toInt(), 5);
    // No script or img element exists, so the markup in the data was not parsed as HTML.
    QCOMPARE(evaluate(view.page(), u"document.querySelectorAll('script, img').length"_s).toInt(),
             0);
    // window.pwned was never set: neither the inline script nor the onerror handler ran.
    QCOMPARE(evaluate(view.page(), u"String(window.pwned)"_s).toString(), u"undefined"_s);
    // The markup appears as visible text instead.
    QVERIFY(evaluate(view.page(), u"document.body.innerText"_s)
                .toString()
                .contains(u"<script>window.pwned=1</script>"_s));

    if (const QString picture = qEnvironmentVariable("QV_REPORT_PICTURE"); !picture.isEmpty()) {
        // A short pause lets the page paint before it is grabbed.
        QTest::qWait(500);
        QVERIFY(view.grab().save(picture));
    }
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before the
    // application object exists, which is why main is written out here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestReportInBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportinbrowser.moc"
