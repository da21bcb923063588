/*
 * Drives the log rotation page, the online update page and the rotation progress window through
 * their named child controls. It checks that fields load from TConsoleSettings and store back into
 * it, that switches enable their controls, and that a real rotation of temporary log files reports
 * its progress. Controls are looked up by object name with find, which stops the run at once when
 * a name is missing. Pages whose results depend on the time get a fixed clock through setclock
 * before any field is set. initTestCase puts MessageBox in test mode first, so later tests can
 * read what was shown from MessageBox::shown().
 */
#include "console/maintenance/daycount.h"
#include "console/maintenance/logrotator.h"
#include "console/maintenance/ui/logrotatepage.h"
#include "console/maintenance/ui/logrotateprogress.h"
#include "console/maintenance/ui/onlineupdatepage.h"
#include "console/base/ui/messagebox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qv;

namespace {

// Searches all descendants of root by object name and type; qFatal ends the whole run when none
// matches, so a renamed or retyped control fails here instead of through a null pointer later.
template <typename W> W *find(QWidget *root, const char *name)
{
    W *widget = root->findChild<W *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Saves a picture of the widget when QUORVANE_SCREENSHOT_DIR names a folder.
void screenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class tst_MaintenancePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rotatorSwitchEnablesThePage();
    void rotationFieldsLoadAndStore();
    void calendarSetsTheInterval();
    void proposalLabelFollowsTheFields();
    void updatePageListsAndOptions();
    void updateTestWithoutPerl();
    void progressWindowFollowsARotation();
};

void tst_MaintenancePages::initTestCase()
{
    // This must run before any test that raises a message, since updateTestWithoutPerl counts the
    // entries of MessageBox::shown().
    MessageBox::setTestMode(true);
}

void tst_MaintenancePages::rotatorSwitchEnablesThePage()
{
    LogRotatePage page;
    auto *check = find<QCheckBox>(&page, "logrotatecheck");
    QSignalSpy changed(&page, &LogRotatePage::changed);
    // Before the checkbox is clicked the dependent controls start disabled; two of them are
    // sampled here.
    QVERIFY(!find<QRadioButton>(&page, "rotatedailyradio")->isEnabled());
    QVERIFY(!find<QCalendarWidget>(&page, "rotatecalendar")->isEnabled());
    check->click();
    // Every one of these twelve controls must be enabled after the click, and QVERIFY2 reports the
    // name of a failing one.
    for (const char *name :
         {"rotatetargetdiredit", "setrotatefolderbutton", "rotatedailyradio", "rotateweeklyradio",
          "rotatedaycombo", "rotatemonthlyradio", "rotateintervalradio", "rotateidayedit",
          "rotatecalendar", "rotatehourobject", "rotateminuteobject", "rotatelogdisplaycheck"})
        QVERIFY2(find<QWidget>(&page, name)->isEnabled(), name);
    // Clicking the switch must also emit changed at least once.
    QVERIFY(changed.size() > 0);
}

void tst_MaintenancePages::rotationFieldsLoadAndStore()
{
    LogRotatePage page;
    TConsoleSettings settings;
    settings.Logrotator = true;
    settings.Rotatedir = QStringLiteral("/srv/archive");
    settings.Rotatetype = 2;
    settings.LogRotateHour = 3;
    settings.LogRotateMinute = 45;
    settings.LogRotateCombo = 4;
    settings.LogRotateInterval = QStringLiteral("9");
    settings.ShowRotation = true;
    page.load(settings);
    // LogRotateCombo index 4 must show as Friday in the day combo.
    QCOMPARE(find<QComboBox>(&page, "rotatedaycombo")->currentText(), QStringLiteral("Friday"));
    TConsoleSettings stored;
    // store is given fresh settings, so every compared value must come from the page controls and
    // not from the loaded object.
    page.store(stored);
    QCOMPARE(stored.Logrotator, true);
    QCOMPARE(stored.Rotatedir, settings.Rotatedir);
    QCOMPARE(stored.Rotatetype, 2);
    QCOMPARE(stored.LogRotateHour, 3);
    QCOMPARE(stored.LogRotateMinute, 45);
    QCOMPARE(stored.LogRotateCombo, 4);
    QCOMPARE(stored.LogRotateInterval, QStringLiteral("9"));
    QCOMPARE(stored.ShowRotation, true);

    // A field that is not a number becomes "0".
    auto *hour = find<QLineEdit>(&page, "rotatehourobject");
    hour->setText(QStringLiteral("5"));
    hour->setCursorPosition(1);
    // Erasing the only digit leaves an empty text, which the field must also turn into 0.
    QTest::keyClick(hour, Qt::Key_Backspace);
    QCOMPARE(hour->text(), QStringLiteral("0"));
}

void tst_MaintenancePages::calendarSetsTheInterval()
{
    LogRotatePage page;
    const QDateTime now(QDate(2027, 3, 5), QTime(12, 0));
    // The fixed clock makes day counts independent of when the test runs, so setclock has to come
    // before any click that computes an interval.
    page.setclock([now] { return now; });
    find<QCheckBox>(&page, "logrotatecheck")->click();
    auto *days = find<QLineEdit>(&page, "rotateidayedit");
    auto *calendar = find<QCalendarWidget>(&page, "rotatecalendar");
    days->setText(QStringLiteral("1"));
    emit calendar->clicked(QDate(2027, 3, 15));
    QCOMPARE(days->text(), QStringLiteral("1")); // only while "Set interval" is chosen
    find<QRadioButton>(&page, "rotateintervalradio")->click();
    emit calendar->clicked(QDate(2027, 3, 15));
    // The 15th is ten days after the clock's 5th, which gives 10.
    QCOMPARE(days->text(), QStringLiteral("10"));
    emit calendar->clicked(QDate(2029, 3, 15));
    // A date two years ahead yields 365, not the full day difference.
    QCOMPARE(days->text(), QStringLiteral("365"));
    emit calendar->clicked(QDate(2027, 3, 1));
    // A date before the clock must leave the previous 365 in place.
    QCOMPARE(days->text(), QStringLiteral("365"));
}

void tst_MaintenancePages::proposalLabelFollowsTheFields()
{
    LogRotatePage page;
    const QDateTime now(QDate(2027, 3, 5), QTime(12, 0));
    page.setclock([now] { return now; });
    TConsoleSettings settings;
    settings.Logrotator = true;
    settings.Rotatetype = 3;
    settings.LogRotateHour = 4;
    // Nextrotate holds the todaycount value of the 31st at hour 4, and load must turn it back into
    // the same date and time for proposedrotation.
    settings.Nextrotate = todaycount(QDateTime(QDate(2027, 3, 31), QTime(4, 0)));
    page.load(settings);
    QCOMPARE(page.proposedrotation(), QDateTime(QDate(2027, 3, 31), QTime(4, 0)));
    // One label must carry the fixed prefix, and the other must mention the day 31.
    QVERIFY(find<QLabel>(&page, "rotatenextinfocouldlabel")
                ->text()
                .startsWith(QStringLiteral("Next rotation would be on: ")));
    QVERIFY(find<QLabel>(&page, "rotatenextinfolabel")->text().contains(QStringLiteral("31")));
    // The size matters only for the optional screenshot.
    page.resize(760, 560);
    screenshot(&page, QStringLiteral("logrotatepan"));
}

void tst_MaintenancePages::updatePageListsAndOptions()
{
    OnlineUpdatePage page;
    QTemporaryDir dir;
    // The config file is written before load with one URL, one skipped file, one modifysid, three
    // disabled ids and an enablesid line that no control shows.
    const QString conf = dir.filePath(QStringLiteral("oinkmaster.conf"));
    {
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("url=http://rules.example.org/r.tar.gz\nskipfile local.rules\n"
                   "modifysid 1 \"a\" | \"b\"\ndisablesid 1, 2, 3\nenablesid 7\n");
    }
    TConsoleSettings settings;
    settings.OinkActive = true;
    settings.Oinkconf = conf;
    settings.OinkPerl = QStringLiteral("/usr/bin/perl");
    settings.OinkInterval = 60;
    // load reads the file named by Oinkconf, so the URL edit and both lists are filled from it.
    page.load(settings);
    QCOMPARE(find<QLineEdit>(&page, "oinkurledit")->text(),
             QStringLiteral("http://rules.example.org/r.tar.gz"));
    QCOMPARE(find<QListWidget>(&page, "oinknosidlist")->count(), 3);
    QCOMPARE(find<QTreeWidget>(&page, "oinkmodifylist")->topLevelItemCount(), 1);

    find<QLineEdit>(&page, "oinkskipedit")->setText(QStringLiteral("deleted.rules"));
    find<QPushButton>(&page, "oinkskipadd")->click();
    find<QLineEdit>(&page, "oinksid")->setText(QStringLiteral("2"));
    find<QLineEdit>(&page, "oinkreplaceedit")->setText(QStringLiteral("x"));
    find<QPushButton>(&page, "oinkmodadd")->click(); // the replace-by text is missing
    find<QLineEdit>(&page, "oinkreplacebyedit")->setText(QStringLiteral("y"));
    // Only this second click adds a row, so together with the loaded one there are two modifysids.
    find<QPushButton>(&page, "oinkmodadd")->click();
    auto *nosids = find<QListWidget>(&page, "oinknosidlist");
    nosids->item(0)->setSelected(true);
    nosids->item(2)->setSelected(true);
    // Removing the first and third of the disabled ids 1, 2 and 3 leaves just 2.
    find<QPushButton>(&page, "oinknosidremove")->click();

    const TOinkmasterOptions options = page.options();
    // The expected skip list puts the added file before the loaded local.rules.
    QCOMPARE(options.skipfiles,
             (QStringList{QStringLiteral("deleted.rules"), QStringLiteral("local.rules")}));
    QCOMPARE(options.modifysids.size(), 2);
    QCOMPARE(options.disablesids, QStringList{QStringLiteral("2")});
    QString error;
    // Saving rewrites the same file, and the enablesid line must survive even though the page
    // never edits it.
    QVERIFY(saveoinkmasterconf(conf, options, &error));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("enablesid 7\n"));

    TConsoleSettings stored;
    page.store(stored);
    // store must copy the interval and the active flag unchanged.
    QCOMPARE(stored.OinkInterval, 60);
    QCOMPARE(stored.OinkActive, true);

    // Unchecking the switch disables the URL edit, and the second click turns it back on before
    // the screenshot.
    find<QCheckBox>(&page, "Oinkcheck")->click();
    QVERIFY(!find<QLineEdit>(&page, "oinkurledit")->isEnabled());
    find<QCheckBox>(&page, "Oinkcheck")->click();
    page.resize(900, 680);
    screenshot(&page, QStringLiteral("updatepanel"));
}

void tst_MaintenancePages::updateTestWithoutPerl()
{
    OnlineUpdatePage page;
    TConsoleSettings settings;
    settings.OinkActive = true;
    // With a path that holds no interpreter, the test button must refuse to go ahead.
    settings.OinkPerl = QStringLiteral("/nonexistent/perl");
    page.load(settings);
    QSignalSpy test(&page, &OnlineUpdatePage::testrequested);
    // Clearing first makes the count below belong to this click alone.
    MessageBox::clearShown();
    find<QPushButton>(&page, "oinktestbutton")->click();
    // No testrequested is emitted; instead exactly one message names the missing interpreter.
    QCOMPARE(test.size(), 0);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Perl interpreter not found"));
}

void tst_MaintenancePages::progressWindowFollowsARotation()
{
    QTemporaryDir dir;
    TConsoleSettings settings;
    // logfolder keeps its trailing slash because the file paths below are built by plain
    // concatenation.
    settings.logfolder = dir.filePath(QStringLiteral("log/"));
    settings.alertfilename = QStringLiteral("alert.ids");
    settings.Rotatedir = dir.filePath(QStringLiteral("archive"));
    settings.ShowRotation = true;
    // Setting Nextrotate one second in the past makes the rotation due when rotationcheck runs.
    settings.Nextrotate = todaycount(QDateTime::currentDateTime().addSecs(-1));
    QDir().mkpath(settings.Rotatedir);
    QDir().mkpath(settings.logfolder);
    // Three files of 100000 bytes each give the counts checked later: 3 files to add, and 3 of 3
    // zipped.
    for (int i = 0; i < 3; ++i) {
        QFile file(settings.logfolder + QStringLiteral("snort.log.%1").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100000, 'x'));
    }
    LogRotator rotator(&settings);
    // The window is created before rotationcheck, and the isVisible check right after that call
    // depends on this order.
    LogRotateProgress window(&rotator);
    QSignalSpy ended(&rotator, &LogRotator::rotationended);
    rotator.rotationcheck();
    QVERIFY(window.isVisible());
    // This waits up to 20 seconds for rotationended, since the log text and the labels are final
    // only after it.
    QVERIFY(ended.wait(20000));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane - Log rotation"));
    QCOMPARE(window.size(), QSize(421, 203));
    const QString text = find<QPlainTextEdit>(&window, "rotatelogrich")->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Quorvane - Log rotation started")));
    QVERIFY(text.contains(QStringLiteral("3 files to add")));
    QVERIFY(text.endsWith(QStringLiteral("Done.")));
    QCOMPARE(find<QLabel>(&window, "Statuslabel")->text(), QStringLiteral("Done."));
    QCOMPARE(find<QLabel>(&window, "countlabel")->text(), QStringLiteral("3 of 3 files zipped"));
    // After the end the cancel button reads Close, and clicking it hides the window.
    QCOMPARE(find<QPushButton>(&window, "Cancelbutton")->text(), QStringLiteral("Close"));
    screenshot(&window, QStringLiteral("Tformlogrotate"));
    find<QPushButton>(&window, "Cancelbutton")->click();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_MaintenancePages)
#include "tst_maintenancepages.moc"
