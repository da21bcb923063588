/*
 * Drives AlertDetectionPage and AlertNotifyPage as plain widgets, finding each control by object
 * name and steering the pages through their hooks. MessageBox and FileDialog run in test mode, so
 * shown messages and asked dialogs are recorded instead of blocking, and the next dialog answer is
 * queued with setNextFileName. RecordingSound collects the play, stop and beep calls the notify
 * page makes. The tests cover field round trips, enabling rules, the 100-file limit, connection
 * test refusals and failure, and the sound test button.
 */
#include "console/alerts/ui/alertdetectionpage.h"
#include "console/alerts/ui/alertnotifypage.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "support/recordingsound.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

using test::RecordingSound;

// A missing object name ends the whole run with qFatal, which names the control instead of
// crashing later on a null pointer.
template <typename T> T *control(QWidget *page, const char *name)
{
    T *widget = page->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Text of the latest recorded message, or an empty string when none was shown, so comparisons fail
// instead of reading from an empty list.
QString lastMessage()
{
    const auto shown = MessageBox::shown();
    return shown.isEmpty() ? QString() : shown.last().text;
}

} // namespace

class TestAlertPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileListButtons();
    void hundredFileRefusal();
    void detectionRoundTripAndEnabling();
    void connectionTestRefusals_data();
    void connectionTestRefusals();
    void connectionTestFailureShowsError();
    void soundTest();
    void notifyRoundTripAndEnabling();
};

// Test mode keeps dialogs from blocking; clearing the records for each test means lastMessage and
// asked see only the current test.
void TestAlertPages::init()
{
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
    FileDialog::setTestMode(true);
    FileDialog::clearAsked();
}

void TestAlertPages::cleanup()
{
    // Restores normal dialogs so test mode does not outlive the test.
    MessageBox::setTestMode(false);
    FileDialog::setTestMode(false);
}

void TestAlertPages::fileListButtons()
{
    AlertDetectionPage page;
    // Fixes the path the alert-log button adds.
    page.hooks().alertLogFile = [] { return u"/var/log/snort/alert.ids"_s; };
    QSignalSpy changed(&page, &AlertDetectionPage::changed);
    // The check box enables the list and its buttons.
    control<QCheckBox>(&page, "logfiledetectcheckbox")->click();
    auto *list = control<QListWidget>(&page, "logfiledetectlist");
    QVERIFY(list->isEnabled());

    // Adding the alert log twice still leaves one copy in the expected list, so duplicates are
    // dropped.
    control<QToolButton>(&page, "logfileadddetectbutton")->click();
    control<QToolButton>(&page, "logfileadddetectbutton")->click();
    FileDialog::setNextFileName(u"/b/Z.log"_s);
    control<QToolButton>(&page, "logfiledetectaddbutton")->click();
    FileDialog::setNextFileName(u"/B/a.log"_s);
    control<QToolButton>(&page, "logfiledetectaddbutton")->click();
    FileDialog::setNextFileName(u"/b/z.log"_s);
    control<QToolButton>(&page, "logfiledetectaddbutton")->click();
    // No file name is queued, so this dialog is answered as cancelled and nothing is added.
    control<QToolButton>(&page, "logfiledetectaddbutton")->click(); // cancelled
    QCOMPARE(FileDialog::asked().first().title, u"File monitoring selection"_s);
    // The expected order is by code point and case-sensitive: /B sorts before /b, and Z before z;
    // /b/Z.log and /b/z.log are both kept because they differ in case.
    QCOMPARE(page.fields().monitoredFiles, (QStringList{u"/B/a.log"_s, u"/b/Z.log"_s, u"/b/z.log"_s,
                                                        u"/var/log/snort/alert.ids"_s}));

    // In the sorted list rows 0 and 2 are /B/a.log and /b/z.log, and one click removes both.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    control<QToolButton>(&page, "logfiledetectremovebutton")->click();
    QCOMPARE(page.fields().monitoredFiles,
             (QStringList{u"/b/Z.log"_s, u"/var/log/snort/alert.ids"_s}));
    // Only a lower bound is checked, covering the check box, the additions and the removal.
    QVERIFY(changed.count() >= 6);
}

void TestAlertPages::hundredFileRefusal()
{
    AlertDetectionPage page;
    AlertDetectionFields fields;
    fields.Logtodir = true;
    // Fills the list exactly to the limit, /log/000 to /log/099, with three-digit zero padding.
    for (int index = 0; index < 100; ++index)
        fields.monitoredFiles << u"/log/%1"_s.arg(index, 3, 10, QLatin1Char('0'));
    page.setFields(fields);
    FileDialog::setNextFileName(u"/log/extra"_s);
    control<QToolButton>(&page, "logfiledetectaddbutton")->click();
    QCOMPARE(lastMessage(), u"Quorvane will only monitor 100 files."_s);
    // The refusal comes before any dialog opens, so no dialog was asked.
    QVERIFY(FileDialog::asked().isEmpty());
    MessageBox::clearShown();
    // The alert-log button obeys the same limit.
    control<QToolButton>(&page, "logfileadddetectbutton")->click();
    QCOMPARE(lastMessage(), u"Quorvane will only monitor 100 files."_s);
    QCOMPARE(page.fields().monitoredFiles.size(), 100);
}

void TestAlertPages::detectionRoundTripAndEnabling()
{
    AlertDetectionPage page;
    QVERIFY(!control<QLineEdit>(&page, "databaseserveredit")->isEnabled());
    AlertDetectionFields fields;
    fields.Logistodb = true;
    // Input with a duplicate and out of order: the page returns /a and /x, sorted and once each.
    fields.monitoredFiles = {u"/x"_s, u"/a"_s, u"/x"_s};
    fields.database = {u"127.0.0.1"_s, u"3307"_s, u"snort"_s, u"snort"_s, u"pw"_s};
    page.setFields(fields);
    QCOMPARE(page.fields().monitoredFiles, (QStringList{u"/a"_s, u"/x"_s}));
    // The database fields (server, port, name, user, password) come back unchanged.
    QCOMPARE(page.fields().database, fields.database);
    // With Logistodb set and Logtodir unset, the database fields are enabled and the file list is
    // not.
    QVERIFY(control<QLineEdit>(&page, "databaseserveredit")->isEnabled());
    QVERIFY(!control<QListWidget>(&page, "logfiledetectlist")->isEnabled());
    QCOMPARE(control<QLineEdit>(&page, "databasepassedit")->echoMode(), QLineEdit::Password);
    QVERIFY(control<QLineEdit>(&page, "databasevalue")->isReadOnly());
}

void TestAlertPages::connectionTestRefusals_data()
{
    QTest::addColumn<bool>("watching");
    QTest::addColumn<QStringList>("connection");
    QTest::addColumn<QString>("message");
    // The Snort row has server, name and user filled, so only the running check can refuse it.
    QTest::newRow("snort runs") << true << QStringList{u"h"_s, u"d"_s, u"u"_s}
                                << u"Stop Snort before testing Database connection"_s;
    QTest::newRow("no server") << false << QStringList{u""_s, u"d"_s, u"u"_s}
                               << u"No database server specified"_s;
    QTest::newRow("no name") << false << QStringList{u"h"_s, u""_s, u"u"_s}
                             << u"No database name specified"_s;
    QTest::newRow("no user") << false << QStringList{u"h"_s, u"d"_s, u""_s}
                             << u"No database username specified"_s;
}

void TestAlertPages::connectionTestRefusals()
{
    QFETCH(bool, watching);
    QFETCH(QStringList, connection);
    QFETCH(QString, message);
    AlertDetectionPage page;
    page.hooks().watchRunning = [watching] { return watching; };
    AlertDetectionFields fields;
    fields.Logistodb = true;
    fields.database = {connection[0], QString(), connection[1], connection[2], QString()};
    page.setFields(fields);
    control<QToolButton>(&page, "databasetestbutton")->click();
    QCOMPARE(lastMessage(), message);
    // A refused test never starts, so nothing is left running.
    QVERIFY(!page.connectionTestRunning());
}

void TestAlertPages::connectionTestFailureShowsError()
{
    // Listens on a free local port and closes it again, leaving a port on which nothing listens,
    // so the connection attempt is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    AlertDetectionPage page;
    AlertDetectionFields fields;
    fields.Logistodb = true;
    fields.database = {u"127.0.0.1"_s, QString::number(port), u"snort"_s, u"snort"_s, u"x"_s};
    page.setFields(fields);
    QSignalSpy finished(&page, &AlertDetectionPage::connectionTestFinished);
    control<QToolButton>(&page, "databasetestbutton")->click();
    // The test runs in the background: it is running right after the click and reports through
    // connectionTestFinished, waited for here up to 20 seconds.
    QVERIFY(page.connectionTestRunning());
    QVERIFY(finished.wait(20000));
    QVERIFY2(lastMessage().contains(u"connect"_s, Qt::CaseInsensitive), qPrintable(lastMessage()));
    // A failed test leaves the result field empty.
    QVERIFY(control<QLineEdit>(&page, "databasevalue")->text().isEmpty());
}

void TestAlertPages::soundTest()
{
    QTemporaryDir dir;
    // An empty file is enough; the page only needs the path to exist.
    const QString wav = dir.filePath(u"alarm.wav"_s);
    QFile file(wav);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    RecordingSound sound;
    AlertNotifyPage page(sound);
    bool alarm = false;
    bool snort = false;
    page.hooks().alarmRunning = [&alarm] { return alarm; };
    page.hooks().snortrunning = [&snort] { return snort; };
    auto *button = control<QToolButton>(&page, "soundtestbutton");
    // The button starts disabled; choosing the sound option below enables it.
    QVERIFY(!button->isEnabled());

    control<QRadioButton>(&page, "alarmsoundradio")->click();
    control<QLineEdit>(&page, "alarmsoundedit")->setText(dir.filePath(u"missing.wav"_s));
    // A missing file starts nothing: the button keeps its start text and no call is recorded.
    button->click();
    QCOMPARE(button->text(), u"Start sound test"_s);
    QVERIFY(sound.calls.isEmpty());

    control<QLineEdit>(&page, "alarmsoundedit")->setText(wav);
    button->click();
    QCOMPARE(button->text(), u"Stop sound test"_s);
    QVERIFY(page.soundtestrunning());
    button->click();
    QCOMPARE(button->text(), u"Start sound test"_s);
    // The recorder lists play with the file path, then stop.
    QCOMPARE(sound.calls, (QStringList{u"play "_s + wav, u"stop"_s}));

    sound.calls.clear();
    control<QRadioButton>(&page, "alarmbeepradio")->click();
    // Beep mode plays three beeps at once and finishes, so the button is back to its start text
    // without a second click.
    button->click();
    QCOMPARE(sound.calls, (QStringList{u"beep"_s, u"beep"_s, u"beep"_s}));
    QCOMPARE(button->text(), u"Start sound test"_s);
    QVERIFY(!page.soundtestrunning());

    sound.calls.clear();
    // A running alarm refuses the test with a message; then, with the alarm reset, a running Snort
    // refuses it too, and neither refusal makes a sound call.
    alarm = true;
    button->click();
    QCOMPARE(lastMessage(), u"Reset alarm first!"_s);
    alarm = false;
    snort = true;
    button->click();
    QCOMPARE(lastMessage(), u"Stop Snort first!"_s);
    QVERIFY(sound.calls.isEmpty());
}

void TestAlertPages::notifyRoundTripAndEnabling()
{
    RecordingSound sound;
    AlertNotifyPage page(sound);
    QSignalSpy changed(&page, &AlertNotifyPage::changed);
    QVERIFY(!control<QLineEdit>(&page, "executingedit")->isEnabled());
    // Each check box enables its field or button, and each click emits changed once, two in all.
    control<QCheckBox>(&page, "startexebyalertcheck")->click();
    QVERIFY(control<QLineEdit>(&page, "executingedit")->isEnabled());
    control<QCheckBox>(&page, "autoblockcheck")->click();
    QVERIFY(control<QToolButton>(&page, "pluginsetupbutton")->isEnabled());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(control<QLineEdit>(&page, "autoblockplugedit")->maxLength(), 255);

    AlertNotifyFields fields;
    // Soundtype 2 leaves the WAV path edit disabled, yet the path itself still round-trips.
    fields.Soundtype = 2;
    fields.AlarmWAV = u"/a.wav"_s;
    fields.AlertExeRun = true;
    fields.AlertEXE = u"logger alert"_s;
    fields.AutoBlock = true;
    fields.Firewallplugin = u"/opt/autoblock.so"_s;
    page.setFields(fields);
    const AlertNotifyFields read = page.fields();
    QCOMPARE(read.Soundtype, 2);
    QCOMPARE(read.AlarmWAV, fields.AlarmWAV);
    QCOMPARE(read.AlertEXE, fields.AlertEXE);
    QCOMPARE(read.Firewallplugin, fields.Firewallplugin);
    QVERIFY(!control<QLineEdit>(&page, "alarmsoundedit")->isEnabled());

    // A plugin file that does not exist is not taken: Firewallplugin keeps the value set above.
    FileDialog::setNextFileName(u"/nonexistent/plugin.so"_s);
    QTest::mouseClick(control<QPushButton>(&page, "pluginopenbutton"), Qt::LeftButton);
    QCOMPARE(page.fields().Firewallplugin, fields.Firewallplugin);
}

QTEST_MAIN(TestAlertPages)
#include "tst_alertpages.moc"
