/*
 * Tests the alert viewer window TForm4 through its named child controls, with every outside effect
 * replaced: message boxes run in test mode and are collected, the web page is a RecordingBrowser
 * made by the browser factory, and the form's hooks count alarm resets, not-applied notices, start
 * failures and opened rules. Before each test, init makes a fresh temporary folder with program
 * and logs subfolders, fresh settings pointing at logs/alert and a new form; cleanup destroys the
 * form and clears the browser pointer. A test writes the log, calls view to run "View alerts",
 * then checks controls, messages and recorded calls.
 */
#include "console/base/ui/messagebox.h"
#include "console/viewer/alertlogtext.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/logpages.h"
#include "console/viewer/ui/tform4.h"
#include "console/viewer/ui/viewerbrowser.h"
#include "console/viewer/xmllogmodel.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qv;

namespace {

// A web page that records where it was sent.
class RecordingBrowser : public ViewerBrowser
{
public:
    // Records the address and emits navigated at once, inside the call, so the form sees a
    // completed navigation before navigate returns and its address field can be checked right
    // away.
    void navigate(const QUrl &address) override
    {
        visited << address;
        emit navigated(address);
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void back() override { calls << QStringLiteral("back"); }
    void forward() override { calls << QStringLiteral("forward"); }
    // Gives the last visited URL; before any navigation the index is -1 and QList::value returns
    // an empty QUrl.
    QUrl address() const override { return visited.value(visited.size() - 1); }
    void print(QPrinter *) override { calls << QStringLiteral("print"); }
    QList<QUrl> visited;
    QStringList calls;
};

const QByteArray fullAlerts = "[**] [1:2003:8] MS-SQL Worm propagation attempt [**]\n"
                              "[Classification: Misc Attack] [Priority: 2] \n"
                              "01/25-05:29:35.553658 61.134.1.17:3145 -> 192.168.1.5:1434\n"
                              "UDP TTL:113 TOS:0x0 ID:31813 IpLen:20 DgmLen:404\n"
                              "\n"
                              "[**] [1:1390:4] SHELLCODE x86 inc ebx NOOP [**]\n"
                              "[Classification: Executable code was detected] [Priority: 1] \n"
                              "01/25-05:31:02.120034 10.0.0.7:80 -> 192.168.1.5:1047\n"
                              "TCP TTL:52 TOS:0x0 ID:4711 IpLen:20 DgmLen:1500 DF\n"
                              "\n";

} // namespace

// The viewer window by its controls: what "View alerts" shows for each choice of the settings,
// the update, text search, look-ups, the XML filter, the web page's commands and the alert menu.
class TestTForm4 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void notAppliedShowsNothing();
    void noDetectionOnlyResetsTheAlarm();
    void textPageShowsTheLogScrolledToTheEnd();
    void missingLogAndFailedCopyAreReported();
    void binaryLongLinedAndReplacedLogs();
    void searchFindsTheNextHitFromTheSelection();
    void selectionFillsTheLookupFields();
    void lookupsOpenEncodedAddresses();
    void whoisResolvesNamesFirst();
    void xmlPageFiltersByField();
    void xmlPageWithoutTransformationOrWithBrokenLog();
    void xmlLoadLeavesTheWindowResponsive();
    void externalViewerStartsWithoutShell();
    void systemLogInsteadOfTheEventViewer();
    void webPageOfAReportFile();
    void webPanelCommandsAndLinks();
    void alertMenuActsOnTheAlertUnderTheClick();
    void changingThePageReloads();

private:
    QString write(const QString &name, const QByteArray &bytes, bool executable = false);
    template <typename T> T *child(const QString &name);
    QStringList messages();
    void view();
    // Waits until the XML page shows what its load made.
    void waitForXml();

    // Recreated in init, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    TConsoleSettings m_settings;
    std::unique_ptr<TForm4> m_form;
    // Points at the browser made most recently by the factory; not owned here.
    RecordingBrowser *m_browser = nullptr;
    // Counted by the hooks set in init and zeroed there.
    int m_resets = 0;
    int m_notApplied = 0;
    QStringList m_failures;
    QStringList m_openedRules;
};

// Writes a fixture under the test folder and returns its full path. A failed or short write ends
// the whole run through qFatal, so no check ever reads a half-written log. executable adds the
// owner's execute bit, needed for the shell scripts that stand in for viewers and journalctl.
QString TestTForm4::write(const QString &name, const QByteArray &bytes, bool executable)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

// Finds a control by object name anywhere under the form; a missing name stops the run with qFatal
// instead of crashing later on a null pointer.
template <typename T> T *TestTForm4::child(const QString &name)
{
    T *widget = m_form->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Returns the texts of the message boxes shown since the last call and clears that record, so each
// call sees only new messages.
QStringList TestTForm4::messages()
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::shown())
        texts << shown.text;
    MessageBox::clearShown();
    return texts;
}

// Set once for all tests: whenever a form needs its web page the factory makes a new
// RecordingBrowser named WebBrowser1, and m_browser follows the newest one.
void TestTForm4::initTestCase()
{
    MessageBox::setTestMode(true);
    setviewerbrowserfactory([this] {
        m_browser = new RecordingBrowser;
        m_browser->setObjectName(QStringLiteral("WebBrowser1"));
        return m_browser;
    });
}

void TestTForm4::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkdir(u"program"_qs);
    QDir(m_dir->path()).mkdir(u"logs"_qs);
    m_settings = TConsoleSettings();
    m_settings.configapplied = true;
    m_settings.Logtodir = true;
    m_settings.logfolder = m_dir->filePath(u"logs/"_qs);
    m_settings.alertfilename = u"alert"_qs;
    // The %1 takes the looked-up text. Nothing needs to answer at these addresses, because
    // RecordingBrowser only records them.
    m_settings.Lookupcvesearch = u"http://127.0.0.1:9/cve?keyword=%1"_qs;
    m_settings.Lookupwhois = u"http://127.0.0.1:9/whois?searchtext=%1"_qs;
    m_form = std::make_unique<TForm4>(&m_settings, m_dir->filePath(u"program/"_qs));
    m_resets = m_notApplied = 0;
    m_failures.clear();
    m_openedRules.clear();
    // hosttoip resolves only gateway.test; any other name gives an empty string, which the whois
    // test uses as a name that cannot be resolved.
    TForm4::Hooks &hooks = m_form->hooks();
    hooks.resetalarm = [this] { ++m_resets; };
    hooks.shownotapplied = [this] { ++m_notApplied; };
    hooks.startfailed = [this](const QString &message) { m_failures << message; };
    hooks.openrule = [this](const QString &sid) { m_openedRules << sid; };
    hooks.hosttoip = [](const QString &name) {
        return name == u"gateway.test"_qs ? u"192.0.2.1"_qs : QString();
    };
    // System log sources that all point at nothing, so no test starts a real log viewer or
    // journalctl unless it sets sources of its own.
    SystemLogSources none;
    none.viewers = {u"no-such-log-viewer"_qs};
    none.journalctl = u"no-such-journalctl"_qs;
    none.syslogFile = m_dir->filePath(u"no-syslog"_qs);
    m_form->setsystemlogsources(none);
    // Discards any messages shown while the form was built.
    messages();
}

void TestTForm4::cleanup()
{
    m_form.reset();
    m_browser = nullptr;
}

void TestTForm4::view()
{
    m_form->changetoviewlog();
}

void TestTForm4::waitForXml()
{
    // The spy sees only signals emitted after it exists, so this relies on the load finishing
    // after the call that started it returns; a load that never finishes stops the run after 60
    // seconds.
    QSignalSpy shown(m_form.get(), &TForm4::xmlshown);
    if (!shown.wait(60000))
        qFatal("the XML log was never shown");
}

void TestTForm4::notAppliedShowsNothing()
{
    // With the settings not applied, the not-applied hook is the only effect: no reset and no
    // window, even though a log exists.
    m_settings.configapplied = false;
    write(u"logs/alert"_qs, fullAlerts);
    view();
    QCOMPARE(m_notApplied, 1);
    QCOMPARE(m_resets, 0);
    QVERIFY(!m_form->isVisible());
}

void TestTForm4::noDetectionOnlyResetsTheAlarm()
{
    // Neither log target is on, so "View alerts" resets the alarm once and loads nothing.
    m_settings.Logtodir = m_settings.Logistodb = false;
    write(u"logs/alert"_qs, fullAlerts);
    view();
    QCOMPARE(m_resets, 1);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->alertlog()->text().size(), 0);
}

void TestTForm4::textPageShowsTheLogScrolledToTheEnd()
{
    // 200 copies of the two alerts make the log far taller than the window, so the scroll position
    // can be checked.
    QByteArray log;
    for (int i = 0; i < 200; ++i)
        log += fullAlerts;
    write(u"logs/alert"_qs, log);
    view();
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->windowState() & Qt::WindowMaximized);
    QCOMPARE(m_form->windowTitle(), u"Quorvane - Alert log viewer"_qs);
    LogPages *pages = m_form->logpages();
    QCOMPARE(pages->currentWidget()->objectName(), u"TabSheet1"_qs);
    QVERIFY(child<QWidget>(u"TabSheet1"_qs)->isVisible());
    QVERIFY(pages->isTabVisible(0));
    QVERIFY(!pages->isTabVisible(1));
    QVERIFY(pages->isTabVisible(2));
    QCOMPARE(pages->tabText(0), u"File log"_qs);
    QCOMPARE(pages->tabText(1), u"XML log"_qs);
    QCOMPARE(pages->tabText(2), u"HTML/Web log"_qs);
    // "View alerts" resets the alarm, and so does the update it runs.
    QCOMPARE(m_resets, 2);
    AlertLogView *alertlog = child<AlertLogView>(u"alertlog"_qs);
    QCOMPARE(alertlog->text().bytes(0, log.size()).toByteArray(), log);
    QCOMPARE(alertlog->caret(), log.size());
    QCOMPARE(alertlog->selectionlength(), 0);
    QVERIFY2(alertlog->toprow() > log.size() / 2, "the newest alerts are in sight");
    // No quorvane.ids may be left in the program folder once the text page is shown.
    QVERIFY(!QFile::exists(m_dir->filePath(u"program/quorvane.ids"_qs)));
    QVERIFY(messages().isEmpty());
    QVERIFY(child<QToolButton>(u"printbutton"_qs)->text() == u"Print"_qs);
    QCOMPARE(child<QToolButton>(u"updatebutton"_qs)->text(), u"Update && reset alarm"_qs);

    // An update reads the log again; the alarm is reset each time.
    write(u"logs/alert"_qs, log + "[**] [1:1:1] newest [**]\n");
    child<QToolButton>(u"updatebutton"_qs)->click();
    QCOMPARE(m_resets, 3);
    // The appended line "[**] [1:1:1] newest [**]\n" is 25 bytes long, so the caret lands on the
    // new end of the log.
    QCOMPARE(alertlog->caret(), log.size() + 25);
}

void TestTForm4::missingLogAndFailedCopyAreReported()
{
    // No log file was written, so the first view only reports the missing file.
    view();
    QCOMPARE(messages(), QStringList{u"Alert/Log file not found"_qs});

    // A program folder where a file is: the working copy cannot be written.
    write(u"logs/alert"_qs, fullAlerts);
    // A plain file named blocked takes the place of the program folder, so copying the log there
    // fails and the message names that path.
    write(u"blocked"_qs, "a file, not a folder");
    TForm4 blocked(&m_settings, m_dir->filePath(u"blocked/"_qs));
    blocked.changetoviewlog();
    QCOMPARE(messages(), QStringList{u"Unable to copy alert log file to "_qs +
                                     m_dir->filePath(u"blocked/"_qs)});
}

void TestTForm4::binaryLongLinedAndReplacedLogs()
{
    AlertLogView *alertlog = child<AlertLogView>(u"alertlog"_qs);
    // Byte i holds (i * 131) & 0xFF; because 131 is odd, every 256 bytes run through all 256
    // values, NUL and control bytes included. grab forces the form to paint them.
    QByteArray binary(64 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131) & 0xFF);
    write(u"logs/alert"_qs, binary);
    view();
    QCOMPARE(alertlog->text().size(), binary.size());
    QVERIFY(!m_form->grab().isNull());

    // A single 10 MiB line with the word after it; the search is case-insensitive, so NEEDLE
    // selects it at offset 10 * 1024 * 1024 = 10485760.
    QByteArray longLine(10 * 1024 * 1024, 'x');
    longLine += "needle\n";
    write(u"logs/alert"_qs, longLine);
    child<QToolButton>(u"updatebutton"_qs)->click();
    QVERIFY(!m_form->grab().isNull());
    child<QLineEdit>(u"searchedit"_qs)->setText(u"NEEDLE"_qs);
    child<QPushButton>(u"searchlogbutton"_qs)->click();
    QCOMPARE(alertlog->selectionstart(), 10 * 1024 * 1024);

    // Snort empties or replaces its log while it is shown: the view keeps its copy.
    write(u"logs/alert"_qs, QByteArray());
    QVERIFY(!m_form->grab().isNull());
    QCOMPARE(alertlog->text().bytes(0, 4).toByteArray(), QByteArray("xxxx"));
    // Only an update reads the emptied file: the view becomes empty, and an empty log raises no
    // message.
    child<QToolButton>(u"updatebutton"_qs)->click();
    QCOMPARE(alertlog->text().size(), 0);
    QVERIFY(messages().isEmpty());
}

void TestTForm4::searchFindsTheNextHitFromTheSelection()
{
    write(u"logs/alert"_qs, fullAlerts);
    view();
    AlertLogView *alertlog = child<AlertLogView>(u"alertlog"_qs);
    QLineEdit *search = child<QLineEdit>(u"searchedit"_qs);
    // Fixed control widths are checked here and in the lookup and web panel tests.
    QCOMPARE(search->width(), 632);
    // The caret is at the end, nothing selected: the search starts at the top.
    QCOMPARE(alertlog->caret(), fullAlerts.size());
    search->setText(u"tTl"_qs);
    // Editing the search text moves the caret to the top, so the next search starts at the first
    // byte.
    QCOMPARE(alertlog->caret(), 0);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(alertlog->selectionstart(), fullAlerts.indexOf("TTL"));
    QCOMPARE(alertlog->selectionlength(), 3);
    child<QPushButton>(u"searchlogbutton"_qs)->click();
    // The second hit is found by searching again from just after the first.
    const qint64 second = fullAlerts.indexOf("TTL", fullAlerts.indexOf("TTL") + 1);
    QCOMPARE(alertlog->selectionstart(), second);
    // After the last hit nothing happens and the selection stays.
    child<QPushButton>(u"searchlogbutton"_qs)->click();
    QCOMPARE(alertlog->selectionstart(), second);
    QCOMPARE(alertlog->selectionlength(), 3);
    QVERIFY(messages().isEmpty());
    // Inside words, without regard to case.
    search->setText(u"ellco"_qs);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(alertlog->selectionstart(), fullAlerts.indexOf("ELLCO"));
}

void TestTForm4::selectionFillsTheLookupFields()
{
    write(u"logs/alert"_qs, fullAlerts);
    view();
    AlertLogView *alertlog = child<AlertLogView>(u"alertlog"_qs);
    QLineEdit *whois = child<QLineEdit>(u"hostnamelookup"_qs);
    QLineEdit *keyword = child<QLineEdit>(u"arachedit"_qs);
    QCOMPARE(whois->width(), 100);
    QCOMPARE(keyword->width(), 140);
    alertlog->setselection(fullAlerts.indexOf("SHELLCODE"), 9);
    QCOMPARE(keyword->text(), u"SHELLCODE"_qs);
    QCOMPARE(whois->text(), QString());
    alertlog->setselection(fullAlerts.indexOf("10.0.0.7"), 8);
    QCOMPARE(whois->text(), u"10.0.0.7"_qs);
    QCOMPARE(keyword->text(), u"SHELLCODE"_qs);
    alertlog->setselection(fullAlerts.indexOf("10.0.0.7"), 11);
    QCOMPARE(keyword->text(), u"10.0.0.7:80"_qs);
    QCOMPARE(whois->text(), QString());
    // A plain click clears both.
    QTest::mouseClick(alertlog->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(keyword->text(), QString());
    QCOMPARE(whois->text(), QString());
    // A double click picks an address out of the text (third row, after the time stamp).
    m_form->resize(900, 600);
    alertlog->setcaret(0);
    const QFontMetrics metrics = alertlog->fontMetrics();
    const QPoint onAddress(3 + metrics.horizontalAdvance(u"01/25-05:29:35.553658 61.1"_qs),
                           2 * metrics.lineSpacing() + metrics.lineSpacing() / 2);
    QTest::mouseDClick(alertlog->viewport(), Qt::LeftButton, {}, onAddress);
    QCOMPARE(alertlog->selectedtext(), u"61.134.1.17"_qs);
    QCOMPARE(whois->text(), u"61.134.1.17"_qs);
}

void TestTForm4::lookupsOpenEncodedAddresses()
{
    m_form->show();
    QLineEdit *keyword = child<QLineEdit>(u"arachedit"_qs);
    // An empty keyword opens nothing.
    child<QToolButton>(u"searchids"_qs)->click();
    QVERIFY(m_browser->visited.isEmpty());
    // & and = are percent-encoded, so they stay part of the keyword value instead of starting a
    // new query parameter, and the form turns to its web page.
    keyword->setText(u"MS-SQL Worm&x=1"_qs);
    QTest::keyClick(keyword, Qt::Key_Return);
    QCOMPARE(m_browser->visited.value(0).toString(QUrl::FullyEncoded),
             u"http://127.0.0.1:9/cve?keyword=MS-SQL%20Worm%26x%3D1"_qs);
    QCOMPARE(m_form->activepage(), LogPage::Web);
    QCOMPARE(child<QToolButton>(u"searchids"_qs)->text(), u"CVE search"_qs);
    QCOMPARE(child<QToolButton>(u"whois"_qs)->text(), u"Whois lookup"_qs);
}

void TestTForm4::whoisResolvesNamesFirst()
{
    QLineEdit *whois = child<QLineEdit>(u"hostnamelookup"_qs);
    // An address goes straight into the whois URL.
    whois->setText(u"10.1.2.3"_qs);
    child<QToolButton>(u"whois"_qs)->click();
    QCOMPARE(m_browser->visited.value(0).toString(),
             u"http://127.0.0.1:9/whois?searchtext=10.1.2.3"_qs);
    // A name is first resolved through the hosttoip hook; the field is replaced by the address,
    // and that address is what gets looked up.
    whois->setText(u"gateway.test"_qs);
    QTest::keyClick(whois, Qt::Key_Return);
    QCOMPARE(whois->text(), u"192.0.2.1"_qs);
    QCOMPARE(m_browser->visited.value(1).toString(),
             u"http://127.0.0.1:9/whois?searchtext=192.0.2.1"_qs);
    // A name that does not resolve empties the field and opens nothing.
    whois->setText(u"nowhere.test"_qs);
    child<QToolButton>(u"whois"_qs)->click();
    QCOMPARE(whois->text(), QString());
    QCOMPARE(m_browser->visited.size(), 2);
}

void TestTForm4::xmlPageFiltersByField()
{
    // Logview 2 selects the XML page. The transformation file xmlparse.ids has to be in the
    // program folder before the view starts.
    m_settings.Logview = 2;
    QFile::copy(QStringLiteral(QV_DATA_DIR "/xmlparse.ids"),
                m_dir->filePath(u"program/xmlparse.ids"_qs));
    QFile sample(QStringLiteral(QV_TEST_DATA_DIR "/viewer/snort-alerts.xml"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    write(u"logs/alert"_qs, sample.readAll());
    view();
    waitForXml();
    LogPages *pages = m_form->logpages();
    QCOMPARE(pages->currentWidget()->objectName(), u"TabSheet2"_qs);
    QVERIFY(!pages->isTabVisible(0) && pages->isTabVisible(1) && pages->isTabVisible(2));
    QTableView *grid = child<QTableView>(u"xmlgrid"_qs);
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->model()->rowCount(), 3);
    // The print button is off while the XML page is shown.
    QVERIFY(!child<QToolButton>(u"printbutton"_qs)->isEnabled());
    QComboBox *fields = child<QComboBox>(u"fieldbox"_qs);
    QCOMPARE(fields->count(), 10);
    QCOMPARE(fields->itemText(3), u"Source"_qs);
    QVERIFY(!QFile::exists(m_dir->filePath(u"program/quorvane.ids"_qs)));

    QLineEdit *text = child<QLineEdit>(u"xmlsearchedit"_qs);
    QPushButton *search = child<QPushButton>(u"xmlsearchbutton"_qs);
    // No column chosen: the button does nothing.
    text->setText(u"10.0.0.7"_qs);
    search->click();
    QCOMPARE(grid->model()->rowCount(), 3);
    fields->setCurrentIndex(3);
    search->click();
    QCOMPARE(grid->model()->rowCount(), 2);
    // A quote is part of the text, not of an expression.
    fields->setCurrentText(u"Signature"_qs);
    text->setText(u"icmp ping o'reilly"_qs);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(grid->model()->rowCount(), 1);
    // Emptying the field shows every row at once.
    text->clear();
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(child<QLabel>(u"Label1"_qs)->text(), u"in field:"_qs);
}

void TestTForm4::xmlPageWithoutTransformationOrWithBrokenLog()
{
    m_settings.Logview = 2;
    // An XML log cut off after its first event.
    write(u"logs/alert"_qs, "<file><event>");
    view();
    // Without the transformation file: silent, and no working copy is left behind.
    QVERIFY(messages().isEmpty());
    QVERIFY(!child<QTableView>(u"xmlgrid"_qs)->isVisible());
    QVERIFY(!QFile::exists(m_dir->filePath(u"program/quorvane.ids"_qs)));

    QFile::copy(QStringLiteral(QV_DATA_DIR "/xmlparse.ids"),
                m_dir->filePath(u"program/xmlparse.ids"_qs));
    // With the transformation file present, the update loads the broken log and reports it once,
    // the grid stays hidden and no quorvane.ids is left behind.
    child<QToolButton>(u"updatebutton"_qs)->click();
    waitForXml();
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(u"XML log couldn\u00B4t be loaded: The XML log is not "_qs),
             qPrintable(shown[0]));
    QVERIFY(!child<QTableView>(u"xmlgrid"_qs)->isVisible());
    QVERIFY(!QFile::exists(m_dir->filePath(u"program/quorvane.ids"_qs)));
}

void TestTForm4::xmlLoadLeavesTheWindowResponsive()
{
    m_settings.Logview = 2;
    QFile::copy(QStringLiteral(QV_DATA_DIR "/xmlparse.ids"),
                m_dir->filePath(u"program/xmlparse.ids"_qs));
    // 20000 events make the load take long enough to watch the window while it runs.
    constexpr int alerts = 20000;
    QByteArray big = "<file>";
    for (int alert = 0; alert < alerts; ++alert)
        big += "<event><signature id=\"" + QByteArray::number(alert) +
               "\">x</signature><packet><iphdr saddr=\"10.0.0.1\"/></packet></event>\n";
    big += "</file>";
    write(u"logs/alert"_qs, big);
    view();
    // The update returned before the table was made: the window answers events meanwhile, and
    // every row it is shown arrives at once.
    QVERIFY(QFile::exists(m_dir->filePath(u"program/xmlparse.ids"_qs)));
    QVERIFY(!QFile::exists(m_dir->filePath(u"program/quorvane.ids"_qs)));
    // The busy cursor shows while the load runs and returns to the arrow once the table is shown.
    QCOMPARE(m_form->cursor().shape(), Qt::BusyCursor);
    QAbstractItemModel *grid = child<QTableView>(u"xmlgrid"_qs)->model();
    QCOMPARE(grid->rowCount(), 0);
    QSet<int> seen;
    int ticks = 0;
    QTimer tick;
    // A zero-interval timer samples the row count on every pass of the event loop during the wait.
    // Ticks prove the loop kept running, and a sample set of exactly {0, 20000} proves no partial
    // table was ever shown.
    connect(&tick, &QTimer::timeout, this, [&] {
        ++ticks;
        seen << grid->rowCount();
    });
    tick.start(0);
    waitForXml();
    tick.stop();
    QVERIFY(ticks > 0);
    seen << grid->rowCount();
    QCOMPARE(seen, (QSet<int>{0, alerts}));
    // Column 2 of the last row holds the signature id of the last event, 19999.
    QCOMPARE(grid->index(alerts - 1, 2).data().toString(), QString::number(alerts - 1));
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);

    // A second update while the first still loads: only the second one's table is shown.
    child<QToolButton>(u"updatebutton"_qs)->click();
    write(u"logs/alert"_qs, "<file><event><signature id=\"7\">y</signature></event></file>");
    child<QToolButton>(u"updatebutton"_qs)->click();
    waitForXml();
    QCOMPARE(grid->rowCount(), 1);
    QTest::qWait(300);
    QCOMPARE(grid->rowCount(), 1);
    QVERIFY(messages().isEmpty());
}

void TestTForm4::externalViewerStartsWithoutShell()
{
    const QString record = m_dir->filePath(u"arguments"_qs);
    // The script writes each argument it receives on its own line to the record file, so the test
    // sees exactly how the arguments were split.
    const QString viewer = write(
        u"my viewer"_qs, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n", true);
    m_settings.ExternViewerRun = true;
    m_settings.NTeventlog = true;
    // A log name holding a shell command separator must reach the viewer as one literal argument;
    // the absent pwned file shows that no shell ran the command after the separator.
    m_settings.alertfilename = u"alert; touch pwned"_qs;
    // A path with a blank needs quoting once options follow it.
    m_settings.ExternalViewer = u"'"_qs + viewer + u"' --follow"_qs;
    view();
    const auto written = [&record] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The viewer runs as a separate process, so the test waits until the last line, with its
    // newline, has been written. Options come first, then the log path.
    QTRY_VERIFY(written().endsWith(u'\n'));
    QCOMPARE(written(), u"--follow\n"_qs + m_settings.logfolder + u"alert; touch pwned\n"_qs);
    QVERIFY(!m_form->isVisible());
    QVERIFY(!QFile::exists(QDir::current().filePath(u"pwned"_qs)));
    QVERIFY(m_failures.isEmpty());

    // An update only resets the alarm.
    const int resets = m_resets;
    // While an external viewer is in use, an update only resets the alarm.
    m_form->updateviewClick();
    QCOMPARE(m_resets, resets + 1);
    QVERIFY(messages().isEmpty());

    // A viewer that cannot start reaches the startfailed hook with this one message.
    m_settings.ExternalViewer = m_dir->filePath(u"missing-viewer"_qs);
    view();
    QCOMPARE(m_failures, QStringList{u"External viewer couldn\u00B4t be started"_qs});
}

void TestTForm4::systemLogInsteadOfTheEventViewer()
{
    // The event log setting with no desktop viewer installed falls back to journalctl, whose
    // output is shown on the file page.
    m_settings.NTeventlog = true;
    SystemLogSources sources;
    sources.viewers = {u"no-such-log-viewer"_qs};
    sources.journalctl =
        write(u"journalctl"_qs,
              "#!/bin/sh\necho 'Jan 25 05:29:35 gw snort[812]: [1:2003:8] MS-SQL Worm {UDP} "
              "61.134.1.17:3145 -> 192.168.1.5:1434'\n",
              true);
    m_form->setsystemlogsources(sources);
    view();
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->activepage(), LogPage::File);
    AlertLogView *alertlog = child<AlertLogView>(u"alertlog"_qs);
    QVERIFY(alertlog->text().find("snort[812]: [1:2003:8]", 0) >= 0);
    QVERIFY(m_failures.isEmpty());

    // A desktop log viewer is preferred when one is installed.
    const QString marker = m_dir->filePath(u"viewer-ran"_qs);
    // A viewer that runs is started instead of reading the journal; the marker file shows it ran.
    sources.viewers = {
        write(u"logviewer"_qs, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n", true)};
    m_form->setsystemlogsources(sources);
    view();
    QTRY_VERIFY(QFile::exists(marker));

    // With no viewer, no journalctl and no syslog file, the start failure is reported through the
    // hook.
    sources.viewers = {u"no-such-log-viewer"_qs};
    sources.journalctl = u"no-such-journalctl"_qs;
    sources.syslogFile = m_dir->filePath(u"no-syslog"_qs);
    m_form->setsystemlogsources(sources);
    view();
    QCOMPARE(m_failures, QStringList{u"NT Eventviewer couldn\u00B4t be started"_qs});
}

void TestTForm4::webPageOfAReportFile()
{
    const QString report = write(u"report.html"_qs, "<html><body>report</body></html>");
    // A report file opens on the web page with all three tab headers hidden, and its file URL is
    // shown in the address field.
    m_settings.ExternHTMLRun = true;
    m_settings.ExternHTML = report;
    view();
    QCOMPARE(m_form->activepage(), LogPage::Web);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!m_form->logpages()->isTabVisible(i));
    // The page is shown although its header is not.
    QVERIFY(child<QWidget>(u"TabSheet3"_qs)->isVisible());
    QVERIFY(!m_form->logpages()->tabBar()->isVisible());
    QCOMPARE(m_browser->visited.value(0), QUrl::fromLocalFile(report));
    QCOMPARE(child<QLineEdit>(u"webpanaddress"_qs)->text(), QUrl::fromLocalFile(report).toString());

    // The main window's folder pages open here too.
    m_form->showwebpage(m_dir->path());
    QCOMPARE(m_browser->visited.last(), QUrl::fromLocalFile(m_dir->path()));
}

void TestTForm4::webPanelCommandsAndLinks()
{
    QLineEdit *address = child<QLineEdit>(u"webpanaddress"_qs);
    QCOMPARE(address->width(), 385);
    // The "cve," shorthand becomes the full CVE name URL.
    address->setText(u"cve,2001-0001"_qs);
    child<QPushButton>(u"webpangobutton"_qs)->click();
    QCOMPARE(m_browser->visited.value(0).toString(),
             u"https://cve.mitre.org/cgi-bin/cvename.cgi?name=2001-0001"_qs);
    // The completed navigation shows its address.
    QCOMPARE(address->text(), m_browser->visited.value(0).toString());
    // Return on an empty address opens nothing: the visited count stays at 1.
    address->clear();
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(m_browser->visited.size(), 1);
    child<QPushButton>(u"webpanstopbutton"_qs)->click();
    child<QPushButton>(u"webbackbutton"_qs)->click();
    child<QPushButton>(u"webforwardbutton"_qs)->click();
    // Stop, back and forward reach the browser in the order they were clicked.
    QCOMPARE(m_browser->calls, (QStringList{u"stop"_qs, u"back"_qs, u"forward"_qs}));

    QToolButton *links = child<QToolButton>(u"Downloadbutton"_qs);
    QCOMPARE(links->text(), u"Links"_qs);
    QCOMPARE(links->toolTip(), u"Download"_qs);
    // The links menu holds five entries with a separator at index 2; triggering the last one
    // navigates, and its address appears in the field.
    const QList<QAction *> entries = links->menu()->actions();
    QCOMPARE(entries.size(), 5);
    QVERIFY(entries[2]->isSeparator());
    QVERIFY(entries[0]->text().contains(u"snortrules.tar.gz"_qs));
    entries[4]->trigger();
    QCOMPARE(address->text(), m_browser->visited.last().toString());
    QVERIFY(address->text().contains(u"securityfocus"_qs));
}

void TestTForm4::alertMenuActsOnTheAlertUnderTheClick()
{
    write(u"logs/alert"_qs, fullAlerts);
    view();
    // A position inside the second alert's address line, so the menu acts on that alert: SID 1390
    // from "[1:1390:4]" and source address 10.0.0.7.
    const qint64 position = fullAlerts.indexOf("10.0.0.7:80 ->");
    std::unique_ptr<QMenu> menu(m_form->alertmenu(position));
    QAction *copy = menu->findChild<QAction *>(u"copysidaction"_qs);
    QAction *lookup = menu->findChild<QAction *>(u"lookupsourceaction"_qs);
    QAction *open = menu->findChild<QAction *>(u"openruleaction"_qs);
    QVERIFY(copy && lookup && open);
    QCOMPARE(copy->text(), u"Copy SID"_qs);
    QCOMPARE(lookup->text(), u"Look up source address"_qs);
    QCOMPARE(open->text(), u"Open rule"_qs);
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"1390"_qs);
    open->trigger();
    QCOMPARE(m_openedRules, QStringList{u"1390"_qs});
    lookup->trigger();
    QCOMPARE(child<QLineEdit>(u"hostnamelookup"_qs)->text(), u"10.0.0.7"_qs);
    QCOMPARE(m_browser->visited.last().toString(),
             u"http://127.0.0.1:9/whois?searchtext=10.0.0.7"_qs);

    // Between alerts nothing is offered; without the rule tools "Open rule" is off.
    m_form->hooks().openrule = nullptr;
    std::unique_ptr<QMenu> blank(m_form->alertmenu(fullAlerts.indexOf("\n\n") + 1));
    for (QAction *action : blank->actions())
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
}

void TestTForm4::changingThePageReloads()
{
    write(u"logs/alert"_qs, fullAlerts);
    view();
    // The view resets the alarm twice; each change of page then resets it once more and loads the
    // log again.
    QCOMPARE(m_resets, 2);
    m_form->logpages()->setCurrentIndex(int(LogPage::Web));
    QCOMPARE(m_resets, 3);
    m_form->logpages()->setCurrentIndex(int(LogPage::File));
    QCOMPARE(m_resets, 4);
    QCOMPARE(child<AlertLogView>(u"alertlog"_qs)->text().size(), fullAlerts.size());
}

QTEST_MAIN(TestTForm4)
#include "tst_tform4.moc"
