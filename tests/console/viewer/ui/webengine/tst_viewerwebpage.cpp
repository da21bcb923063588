#include "console/base/ui/messagebox.h"
#include "console/viewer/ui/printing/qtviewerprinting.h"
#include "console/viewer/ui/tform4.h"
#include "console/viewer/ui/viewerbrowser.h"
#include "console/viewer/ui/webengine/webengineviewerbrowser.h"
#include "support/localhttpserver.h"

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace qv;

// The viewer's real web page: look-ups reach a server on 127.0.0.1 with their text encoded, a
// completed navigation shows its address, history works, and the page prints into a PDF file.
class TestViewerWebPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookupReachesTheServerEncoded();
    void localPagesNavigateAndPrint();
};

void TestViewerWebPage::initTestCase()
{
    MessageBox::setTestMode(true);
    setviewerbrowserfactory([] { return new WebEngineViewerBrowser; });
}

void TestViewerWebPage::lookupReachesTheServerEncoded()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The server answers every request with an empty HTML page, so the navigation can complete.
    server.setheaders({"Content-Type: text/html", "Content-Length: 0"});
    TConsoleSettings settings;
    settings.Lookupcvesearch = server.url(u"/cve?keyword=%1"_qs);
    QTemporaryDir dir;
    TForm4 form(&settings, dir.path() + u'/');
    form.resize(640, 480);
    form.show();
    QSignalSpy navigated(form.browser(), &ViewerBrowser::navigated);
    QLineEdit *keyword = form.findChild<QLineEdit *>(u"arachedit"_qs);
    // &, = and # must all be percent-encoded; left as they are, # would start a fragment that
    // never reaches the server, and & and = would split the query.
    keyword->setText(u"MS-SQL Worm&admin=1#x"_qs);
    form.findChild<QToolButton *>(u"searchids"_qs)->click();
    // The first request line must begin with the encoded path, so the keyword reached the server
    // whole.
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 30000);
    QVERIFY2(
        server.requests().first().startsWith("GET /cve?keyword=MS-SQL%20Worm%26admin%3D1%23x "),
        server.requests().first().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!navigated.isEmpty(), 30000);
    QVERIFY(form.findChild<QLineEdit *>(u"webpanaddress"_qs)->text().contains(u"/cve?keyword="_qs));
}

void TestViewerWebPage::localPagesNavigateAndPrint()
{
    QTemporaryDir dir;
    for (const QString &name : {u"one.html"_qs, u"two.html"_qs}) {
        QFile page(dir.filePath(name));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>Alert report</h1><p>MS-SQL Worm</p></body></html>");
    }
    TConsoleSettings settings;
    // An update then only resets the alarm and sets the print button.
    settings.ExternViewerRun = true;
    TForm4 form(&settings, dir.path() + u'/');
    QString pdf = dir.filePath(u"page.pdf"_qs);
    // The callback replaces the dialog: it sends the job to the PDF file and always accepts.
    form.setprinting(std::make_unique<QtViewerPrinting>([&](QPrinter *printer, QWidget *, bool) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    }));
    form.resize(640, 480);
    form.show();
    QSignalSpy navigated(form.browser(), &ViewerBrowser::navigated);
    QSignalSpy printed(form.browser(), &ViewerBrowser::printed);
    const QUrl one = QUrl::fromLocalFile(dir.filePath(u"one.html"_qs));
    const QUrl two = QUrl::fromLocalFile(dir.filePath(u"two.html"_qs));
    QLineEdit *address = form.findChild<QLineEdit *>(u"webpanaddress"_qs);
    // The first navigation must land on one.html before the next step, because the back button
    // later has to return there.
    form.showwebpage(dir.filePath(u"one.html"_qs));
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 1, 30000);
    QCOMPARE(navigated.last().first().toUrl(), one);
    address->setText(two.toString());
    form.findChild<QPushButton *>(u"webpangobutton"_qs)->click();
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 2, 30000);
    QCOMPARE(address->text(), two.toString());
    form.findChild<QPushButton *>(u"webbackbutton"_qs)->click();
    QTRY_COMPARE_WITH_TIMEOUT(navigated.size(), 3, 30000);
    QCOMPARE(navigated.last().first().toUrl(), one);

    QToolButton *print = form.findChild<QToolButton *>(u"printbutton"_qs);
    form.updateviewClick();
    QVERIFY(print->isEnabled());
    // Printing runs asynchronously; the printed signal carries whether the page was printed, and
    // only after it does the PDF get checked for a page object.
    print->click();
    QTRY_COMPARE_WITH_TIMEOUT(printed.size(), 1, 30000);
    QVERIFY(printed.first().first().toBool());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("/Type /Page"));
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs OpenGL context sharing set before QApplication is created, so this file
    // has its own main instead of QTEST_MAIN.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestViewerWebPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewerwebpage.moc"
