/*
 * Drives the viewer's print button through QtViewerPrinting with a callback that stands in for the
 * print dialog: it records the job title, sends the output to a PDF file and returns the test's
 * answer. One 400-line alert log is printed three times with the same form: whole, then only a
 * selection, then with the dialog refused. Each run writes to its own file name, so the pages of
 * each run can be counted separately.
 */
#include "console/base/ui/messagebox.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/printing/qtviewerprinting.h"
#include "console/viewer/ui/tform4.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace qv;

// The text page printed through the print button into a PDF file: the job title, the pages,
// the selection alone when the dialog asks for it, and a cancelled dialog printing nothing.
class TestViewerPrinting : public QObject
{
    Q_OBJECT

private slots:
    void printButtonPrintsTheLog();

private:
    static int pagesOf(const QString &pdf);
};

// Counts page objects in a PDF by their /Type /Page entries; the class excluding s skips the
// /Pages tree node. A missing or unreadable file counts as zero, so a print that never happened
// fails the page checks.
int TestViewerPrinting::pagesOf(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page[^s])"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

void TestViewerPrinting::printButtonPrintsTheLog()
{
    MessageBox::setTestMode(true);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"program"_qs);
    QByteArray log;
    // Each line is about 98 bytes and ends in its own index, so 400 of them run past three printed
    // pages.
    for (int i = 0; i < 400; ++i)
        log += "[**] [1:2003:8] MS-SQL Worm propagation attempt [**] 61.134.1.17:3145 -> "
               "192.168.1.5:1434 alert " +
               QByteArray::number(i) + "\n";
    QFile alert(dir.filePath(u"alert"_qs));
    QVERIFY(alert.open(QIODevice::WriteOnly));
    alert.write(log);
    alert.close();
    TConsoleSettings settings;
    settings.configapplied = true;
    settings.Logtodir = true;
    settings.logfolder = dir.path() + u'/';
    settings.alertfilename = u"alert"_qs;
    TForm4 form(&settings, dir.filePath(u"program/"_qs));

    QString output;
    QString title;
    bool answer = true;
    bool selectionOnly = false;
    int asked = 0;
    form.setprinting(
        std::make_unique<QtViewerPrinting>([&](QPrinter *printer, QWidget *, bool hasSelection) {
            ++asked;
            title = printer->docName();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output);
            if (selectionOnly && hasSelection)
                printer->setPrintRange(QPrinter::Selection);
            return answer;
        }));
    form.changetoviewlog();
    QToolButton *print = form.findChild<QToolButton *>(u"printbutton"_qs);
    QVERIFY(print && print->isEnabled());

    output = dir.filePath(u"all.pdf"_qs);
    print->click();
    QCOMPARE(asked, 1);
    QCOMPARE(title, u"Quorvane - Alert log"_qs);
    const int all = pagesOf(output);
    QVERIFY2(all > 3, qPrintable(QString::number(all)));

    output = dir.filePath(u"selection.pdf"_qs);
    selectionOnly = true;
    // The first 200 bytes cover only about two log lines, which fit on a single page.
    form.alertlog()->setselection(0, 200);
    print->click();
    QCOMPARE(pagesOf(output), 1);

    output = dir.filePath(u"cancelled.pdf"_qs);
    // The callback now returns false, as a cancelled dialog would, so no file may be written.
    answer = false;
    print->click();
    QVERIFY(!QFile::exists(output));
}

QTEST_MAIN(TestViewerPrinting)
#include "tst_viewerprinting.moc"
