/*
 * Exercises ConfigPage on its own, without a main window: the captions, tooltips and group boxes
 * of its controls, its starting values, the changed signal raised by user edits, the signals of
 * its browse buttons and the round trip showSettings then collectSettings through
 * TConsoleSettings. Controls are found by object name, so renaming a widget breaks these tests.
 * Several tests fix how radio choices map to stored values, such as Version "20", "19" or "17",
 * Priority 0 to 2 and Logview 1 or 2, and that at most one of the two external viewer flags is
 * set.
 */
#include "console/base/consolesettings.h"
#include "console/shell/ui/configpage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace qv;

class TestConfigPage : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void groups();
    void initialState();
    void everyEditSignalsAChange_data();
    void everyEditSignalsAChange();
    void showAndCollect_data();
    void showAndCollect();
    void unknownChoicesLeaveRadios();
    void snort17KeepsServiceMode();
    void viewerSourceOnlyWithInternalViewer();
    void viewerFieldsFollowTheChoice();
    void reportSetupFollowsItsBox();
    void buttonsSignal_data();
    void buttonsSignal();
    void registrySuffix();

private:
    // findChild returns nullptr when the name is unknown or the type does not match; callers that
    // use the result without QVERIFY assume the control exists.
    template <typename T> T *control(ConfigPage &page, const char *name)
    {
        return page.findChild<T *>(QLatin1String(name));
    }
};

void TestConfigPage::controls_data()
{
    // An empty hint means the control must have no tooltip at all.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Snort18radio") << "Snort18radio"
                                  << "Snort 1.9 / 1.8"
                                  << "";
    QTest::newRow("snort17radio") << "snort17radio"
                                  << "Snort 1.7"
                                  << "";
    QTest::newRow("Snort20radio") << "Snort20radio"
                                  << "Snort 2.x"
                                  << "";
    QTest::newRow("Snortminimizedcheckbox") << "Snortminimizedcheckbox"
                                            << "Minimized Snort window"
                                            << "Show console";
    QTest::newRow("noprocesscreatecheck") << "noprocesscreatecheck"
                                          << "Show Snort console"
                                          << "Show console";
    QTest::newRow("dontrestartsnortcheck") << "dontrestartsnortcheck"
                                           << "Don't restart Snort, if it is killed"
                                           << "Quorvane will not restart Snort";
    QTest::newRow("startquorvaneinregcheck") << "startquorvaneinregcheck"
                                             << "Start Quorvane with Windows"
                                             << "";
    QTest::newRow("idssnortstartcheck") << "idssnortstartcheck"
                                        << "Start Snort when Quorvane is started"
                                        << "";
    QTest::newRow("prioritynormalradio") << "prioritynormalradio"
                                         << "Normal"
                                         << "Select the process priority of Snort";
    QTest::newRow("priorityhighradio") << "priorityhighradio"
                                       << "High"
                                       << "Select the process priority of Snort";
    QTest::newRow("priorityrealtimeradio") << "priorityrealtimeradio"
                                           << "Realtime"
                                           << "Select the process priority of Snort";
    QTest::newRow("internalviewcheck") << "internalviewcheck"
                                       << "Use internal log viewer"
                                       << "";
    QTest::newRow("logviewstandardradio") << "logviewstandardradio"
                                          << "Standard log file"
                                          << "";
    QTest::newRow("logviewxmlradio") << "logviewxmlradio"
                                     << "XML log file"
                                     << "";
    QTest::newRow("externalhtmlcheck") << "externalhtmlcheck"
                                       << "Explorer URL (HTML report file, ACID, SnortSnarf)"
                                       << "";
    QTest::newRow("externalviewcheck") << "externalviewcheck"
                                       << "External viewer/editor for logfiles"
                                       << "";
    QTest::newRow("sqlhtmlreportcheck") << "sqlhtmlreportcheck"
                                        << "Generate HTML report based on database logs"
                                        << "";
    QTest::newRow("snortservicebox") << "snortservicebox"
                                     << "Snort service mode"
                                     << "";
    QTest::newRow("setsnortexe") << "setsnortexe"
                                 << "..."
                                 << "";
    QTest::newRow("setlogdirbutton") << "setlogdirbutton"
                                     << "..."
                                     << "";
    QTest::newRow("sqlreportsetup") << "sqlreportsetup"
                                    << "Setup"
                                    << "";
}

void TestConfigPage::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    ConfigPage page;
    // QAbstractButton covers the radio buttons, check boxes and tool buttons alike, so one lookup
    // serves every row.
    auto *button = page.findChild<QAbstractButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
}

void TestConfigPage::groups()
{
    ConfigPage page;
    QStringList titles;
    // Collects the titles of every group box anywhere under the page, nested or not.
    for (QGroupBox *box : page.findChildren<QGroupBox *>())
        titles.append(box->title());
    for (const char *title :
         {"Autostart options", "Process priority", "Log folder", "Alert log viewer"})
        QVERIFY2(titles.contains(QLatin1String(title)), title);
    auto *exe = control<QLineEdit>(page, "snortexeedit");
    QCOMPARE(exe->toolTip(), QStringLiteral("Snort EXE location"));
    auto *log = control<QLineEdit>(page, "directorylogedit");
    QCOMPARE(log->toolTip(), QStringLiteral("Snort log folder"));
    QVERIFY(control<QLineEdit>(page, "externalhtmledit"));
    QVERIFY(control<QLineEdit>(page, "externalviewedit"));
    QCOMPARE(control<QLabel>(page, "regsuffixlabel")->text(),
             QStringLiteral("Registry key suffix (for running multiple Quorvane):"));
    // The label's buddy is the suffix field, so the label's shortcut moves focus to it.
    QCOMPARE(control<QLabel>(page, "regsuffixlabel")->buddy(),
             control<QLineEdit>(page, "regsuffix"));
    // The controls of a group sit in its box.
    const QList<std::pair<const char *, const char *>> members = {
        {"startquorvaneinregcheck", "Autostart options"},
        {"idssnortstartcheck", "Autostart options"},
        {"prioritynormalradio", "Process priority"},
        {"priorityrealtimeradio", "Process priority"},
        {"directorylogedit", "Log folder"},
        {"setlogdirbutton", "Log folder"},
        {"internalviewcheck", "Alert log viewer"},
        {"externalhtmledit", "Alert log viewer"},
        {"sqlreportsetup", "Alert log viewer"},
    };
    // Only the direct parent is checked: wrapping a control in another container inside its box
    // would fail this test.
    for (const auto &[name, title] : members) {
        auto *box = qobject_cast<QGroupBox *>(
            page.findChild<QWidget *>(QLatin1String(name))->parentWidget());
        QVERIFY2(box, name);
        QCOMPARE(box->title(), QLatin1String(title));
    }
}

void TestConfigPage::initialState()
{
    ConfigPage page;
    TConsoleSettings collected;
    // Values a fresh page never produces, so the comparisons below prove collectSettings overwrote
    // each of them: Version "" becomes "20", Priority -1 becomes 0, Logview 0 becomes 1.
    collected.Version = QString();
    collected.Priority = -1;
    collected.Logview = 0;
    page.collectSettings(collected);
    QCOMPARE(collected.Version, QStringLiteral("20"));
    QCOMPARE(collected.Priority, 0);
    QCOMPARE(collected.Logview, 1);
    QVERIFY(!collected.ExternViewerRun);
    QVERIFY(!collected.ExternHTMLRun);
    QCOMPARE(control<QLineEdit>(page, "directorylogedit")->text(), QStringLiteral("/alert.ids"));
    // Report setup starts disabled because its checkbox starts unchecked; both external viewer
    // fields start disabled because the internal viewer is chosen.
    QVERIFY(!control<QToolButton>(page, "sqlreportsetup")->isEnabled());
    QVERIFY(control<QRadioButton>(page, "internalviewcheck")->isChecked());
    QVERIFY(!control<QLineEdit>(page, "externalviewedit")->isEnabled());
    QVERIFY(!control<QLineEdit>(page, "externalhtmledit")->isEnabled());
}

void TestConfigPage::everyEditSignalsAChange_data()
{
    QTest::addColumn<QString>("name");
    // internalviewcheck, checked from the start (see initialState), is not listed; clicking an
    // already checked radio button changes nothing.
    for (const char *name :
         {"snortexeedit", "Snort18radio", "snort17radio", "Snortminimizedcheckbox",
          "noprocesscreatecheck", "dontrestartsnortcheck", "startquorvaneinregcheck",
          "idssnortstartcheck", "priorityhighradio", "priorityrealtimeradio", "directorylogedit",
          "logviewxmlradio", "externalhtmlcheck", "externalhtmledit", "externalviewcheck",
          "externalviewedit", "sqlhtmlreportcheck", "snortservicebox", "regsuffix"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestConfigPage::everyEditSignalsAChange()
{
    QFETCH(QString, name);
    ConfigPage page;
    // Shown and exposed so synthetic key and mouse events reach the widgets.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Make the control editable whatever the viewer choice.
    if (name == QLatin1String("externalviewedit"))
        control<QRadioButton>(page, "externalviewcheck")->setChecked(true);
    if (name == QLatin1String("externalhtmledit"))
        control<QRadioButton>(page, "externalhtmlcheck")->setChecked(true);
    QSignalSpy changed(&page, &ConfigPage::changed);
    QWidget *widget = page.findChild<QWidget *>(name);
    QVERIFY(widget);
    QVERIFY(widget->isEnabled());
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("x"));
    } else {
        // Clicked 6 pixels from the left edge at half height, where a check box or radio indicator
        // sits.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    // At least one: a single edit may raise the signal more than once.
    QVERIFY(changed.count() >= 1);
}

void TestConfigPage::showAndCollect_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("priority");
    // One flag drives many booleans at once; Minimizeconsole and Quorvanestart take its inverse so
    // each row mixes true and false values.
    QTest::addColumn<bool>("flags");
    QTest::addColumn<int>("logview");
    QTest::addColumn<bool>("externViewer");
    QTest::addColumn<bool>("externHtml");
    // Version "20" selects the 2.x radio and "19" the 1.9/1.8 radio; priorities 0, 1 and 2 map to
    // normal, high and realtime.
    QTest::newRow("2.x normal standard") << "20" << 0 << false << 1 << false << false;
    QTest::newRow("1.9 high xml") << "19" << 1 << true << 2 << false << false;
    QTest::newRow("2.x realtime html") << "20" << 2 << true << 1 << false << true;
    QTest::newRow("1.9 external viewer") << "19" << 1 << false << 2 << true << false;
}

void TestConfigPage::showAndCollect()
{
    QFETCH(QString, version);
    QFETCH(int, priority);
    QFETCH(bool, flags);
    QFETCH(int, logview);
    QFETCH(bool, externViewer);
    QFETCH(bool, externHtml);
    TConsoleSettings shown;
    shown.Version = version;
    shown.Snortexeedit = QStringLiteral("/opt/snort/bin/snort");
    shown.Priority = priority;
    shown.Noprocess = flags;
    shown.Minimizeconsole = !flags;
    shown.Norestart = flags;
    shown.Quorvanestart = !flags;
    shown.AutostartSnort = flags;
    shown.Snortservice = flags;
    // Folder, ending in '/', and file name are joined into the single log field.
    shown.logfolder = QStringLiteral("/var/log/snort/");
    shown.alertfilename = QStringLiteral("alert.ids");
    shown.Logview = logview;
    shown.ExternViewerRun = externViewer;
    shown.ExternHTMLRun = externHtml;
    shown.ExternalViewer = QStringLiteral("/usr/bin/less");
    shown.ExternHTML = QStringLiteral("http://127.0.0.1/acid/");
    shown.SQLHTMLDoReport = flags;

    ConfigPage page;
    page.showSettings(shown);
    QCOMPARE(control<QLineEdit>(page, "directorylogedit")->text(),
             QStringLiteral("/var/log/snort/alert.ids"));
    // The report setup button is enabled exactly when the report flag is shown set.
    QCOMPARE(control<QToolButton>(page, "sqlreportsetup")->isEnabled(), flags);
    TConsoleSettings collected;
    page.collectSettings(collected);
    // The viewer source is taken only while the internal viewer is chosen.
    TConsoleSettings expected = shown;
    if (externViewer)
        expected.Logview = TConsoleSettings().Logview;
    // Compares every field at once through TConsoleSettings' equality operator.
    QCOMPARE(collected, expected);
}

void TestConfigPage::unknownChoicesLeaveRadios()
{
    ConfigPage page;
    TConsoleSettings settings;
    settings.Version = QStringLiteral("17");
    settings.Priority = 2;
    // Version "17" and Priority 2 match radios and check them.
    page.showSettings(settings);
    settings.Version = QStringLiteral("18");
    settings.Priority = 7;
    // Version "18" and Priority 7 match no radio, so the earlier choices stay checked and are what
    // collectSettings returns.
    page.showSettings(settings);
    QVERIFY(control<QRadioButton>(page, "snort17radio")->isChecked());
    QVERIFY(control<QRadioButton>(page, "priorityrealtimeradio")->isChecked());
    TConsoleSettings collected;
    page.collectSettings(collected);
    QCOMPARE(collected.Version, QStringLiteral("17"));
    QCOMPARE(collected.Priority, 2);
}

void TestConfigPage::snort17KeepsServiceMode()
{
    ConfigPage page;
    control<QRadioButton>(page, "snort17radio")->setChecked(true);
    control<QCheckBox>(page, "snortservicebox")->setChecked(true);
    TConsoleSettings collected;
    page.collectSettings(collected);
    // With the 1.7 radio chosen, service mode is collected as false even though its box is
    // checked.
    QVERIFY(!collected.Snortservice);
    control<QRadioButton>(page, "Snort18radio")->setChecked(true);
    page.collectSettings(collected);
    // The box kept its checked state, so switching back to the 1.8 radio restores service mode.
    QVERIFY(collected.Snortservice);
}

void TestConfigPage::viewerSourceOnlyWithInternalViewer()
{
    ConfigPage page;
    control<QRadioButton>(page, "logviewxmlradio")->setChecked(true);
    control<QRadioButton>(page, "externalviewcheck")->setChecked(true);
    TConsoleSettings collected;
    // A preset value, so the first check shows Logview is left untouched while the external viewer
    // is chosen, even with the XML radio checked.
    collected.Logview = 1;
    page.collectSettings(collected);
    QCOMPARE(collected.Logview, 1);
    QVERIFY(collected.ExternViewerRun);

    control<QRadioButton>(page, "internalviewcheck")->setChecked(true);
    page.collectSettings(collected);
    // Back on the internal viewer the XML radio is read again and Logview becomes 2.
    QCOMPARE(collected.Logview, 2);
    QVERIFY(!collected.ExternViewerRun);

    // With the Explorer URL chosen the stored source stays; at most one of the two flags is set.
    control<QRadioButton>(page, "externalhtmlcheck")->setChecked(true);
    page.collectSettings(collected);
    QCOMPARE(collected.Logview, 2);
    QVERIFY(collected.ExternHTMLRun);
    control<QRadioButton>(page, "externalviewcheck")->setChecked(true);
    page.collectSettings(collected);
    QVERIFY(collected.ExternViewerRun);
    QVERIFY(!collected.ExternHTMLRun);
}

void TestConfigPage::viewerFieldsFollowTheChoice()
{
    ConfigPage page;
    auto *internal = control<QRadioButton>(page, "internalviewcheck");
    auto *external = control<QRadioButton>(page, "externalviewcheck");
    auto *html = control<QRadioButton>(page, "externalhtmlcheck");
    auto *standard = control<QRadioButton>(page, "logviewstandardradio");
    auto *htmlEdit = control<QLineEdit>(page, "externalhtmledit");
    auto *viewEdit = control<QLineEdit>(page, "externalviewedit");
    auto *viewButton = control<QToolButton>(page, "externalviewbutton");

    // The URL choice enables its field and keeps the viewer field disabled.
    html->setChecked(true);
    QVERIFY(htmlEdit->isEnabled());
    QVERIFY(!viewEdit->isEnabled());

    // The external viewer choice disables the log source radios and the URL option along with its
    // field.
    external->setChecked(true);
    QVERIFY(!standard->isEnabled());
    QVERIFY(!html->isEnabled());
    QVERIFY(!htmlEdit->isEnabled());
    QVERIFY(viewEdit->isEnabled());
    QVERIFY(viewButton->isEnabled());

    internal->setChecked(true);
    QVERIFY(standard->isEnabled());
    QVERIFY(htmlEdit->isEnabled());
    QVERIFY(!viewEdit->isEnabled());
    // The standard log source disables the URL field even with the internal viewer chosen.
    standard->setChecked(true);
    QVERIFY(!htmlEdit->isEnabled());
}

void TestConfigPage::reportSetupFollowsItsBox()
{
    ConfigPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *box = control<QCheckBox>(page, "sqlhtmlreportcheck");
    auto *setup = control<QToolButton>(page, "sqlreportsetup");
    // Real clicks, not setChecked, so the user's path through the checkbox is what enables and
    // disables the setup button.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(setup->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(!setup->isEnabled());
}

void TestConfigPage::buttonsSignal_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    // SIGNAL builds the signature string that QSignalSpy accepts; a misspelled signal name makes
    // the spy invalid and the count check fails.
    QTest::newRow("snort exe") << "setsnortexe" << QByteArray(SIGNAL(setsnortexeClicked()));
    QTest::newRow("log path") << "setlogdirbutton" << QByteArray(SIGNAL(setlogdirbuttonClicked()));
    QTest::newRow("viewer") << "externalviewbutton" << QByteArray(SIGNAL(setexternviewerClicked()));
    QTest::newRow("html") << "externalhtmlbutton"
                          << QByteArray(SIGNAL(setexternhtmlviewerClicked()));
    QTest::newRow("report") << "sqlreportsetup" << QByteArray(SIGNAL(sqlreportsetupClicked()));
}

void TestConfigPage::buttonsSignal()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    ConfigPage page;
    TConsoleSettings settings;
    // Each button is enabled only by its own choice: the viewer and URL buttons need their flag,
    // the report setup button needs the report flag.
    settings.ExternViewerRun = button == QLatin1String("externalviewbutton");
    settings.ExternHTMLRun = button == QLatin1String("externalhtmlbutton");
    settings.SQLHTMLDoReport = true;
    page.showSettings(settings);
    QSignalSpy spy(&page, signal.constData());
    auto *widget = page.findChild<QToolButton *>(button);
    QVERIFY(widget->isEnabled());
    widget->click();
    // Exactly one emission per click.
    QCOMPARE(spy.count(), 1);
}

void TestConfigPage::registrySuffix()
{
    ConfigPage page;
    // The setter writes the suffix field and the getter reads it back.
    page.setRegistrySuffix(QStringLiteral("2"));
    QCOMPARE(page.registrySuffix(), QStringLiteral("2"));
    QCOMPARE(control<QLineEdit>(page, "regsuffix")->text(), QStringLiteral("2"));
}

QTEST_MAIN(TestConfigPage)
#include "tst_configpage.moc"
