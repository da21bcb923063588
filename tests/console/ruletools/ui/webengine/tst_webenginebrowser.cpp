/*
 * Checks that WebEngineBrowser loads two local HTML pages written to a temporary folder, reports
 * each finished load through the navigated signal (including moves back and forward through its
 * history) and emits status text along the way.
 */
#include "console/ruletools/ui/webengine/webenginebrowser.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;

// The real web view on local pages: navigation, the address it reports, back and forward.
class TestWebEngineBrowser : public QObject
{
    Q_OBJECT

private slots:
    void navigatesLocalPages();
};

void TestWebEngineBrowser::navigatesLocalPages()
{
    // The folder and both pages are removed when the test ends; the two pages have the same
    // content, a link to two.html.
    QTemporaryDir dir;
    for (const QString &name : {u"one.html"_qs, u"two.html"_qs}) {
        QFile page(dir.filePath(name));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a href=\"two.html\">next</a></body></html>");
    }
    WebEngineBrowser browser;
    browser.resize(400, 300);
    browser.show();
    // The spies are attached before the first navigate, so no emission can be missed; each step
    // below expects exactly one more navigated emission.
    QSignalSpy navigated(&browser, &RuleBrowser::navigated);
    QSignalSpy status(&browser, &RuleBrowser::statustextchanged);
    const QUrl one = QUrl::fromLocalFile(dir.filePath(u"one.html"_qs));
    const QUrl two = QUrl::fromLocalFile(dir.filePath(u"two.html"_qs));
    browser.navigate(one);
    // Loading happens in the event loop, so QTRY keeps processing events while it polls, for up to
    // 30000 ms per step.
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 1, 30000);
    QCOMPARE(navigated.last().first().toUrl(), one);
    browser.navigate(two);
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 2, 30000);
    // From two.html, back must return to one.html as the third emission, and forward must then
    // reach two.html as the fourth.
    browser.back();
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 3, 30000);
    QCOMPARE(navigated.last().first().toUrl(), one);
    browser.forward();
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 4, 30000);
    QCOMPARE(navigated.last().first().toUrl(), two);
    // Only checks that some status text was emitted, not what it said.
    QVERIFY(!status.isEmpty());
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before the
    // application object exists, so the main function is written by hand instead of using a test
    // macro.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebEngineBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webenginebrowser.moc"
