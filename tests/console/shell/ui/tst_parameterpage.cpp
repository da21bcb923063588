/*
 * Drives the third page of the console main window through a ConsoleFixture that init builds
 * afresh and cleanup destroys for each test, so no control state carries from one test to the
 * next. Controls are found by object name, through the fixture's control helper or findChild on
 * the window; each test changes them as a user would, then reads back visibility, enabled state,
 * text, or the settings and detection model behind them. Several tests first turn the apply button
 * off with setApplyEnabled(false), so finding it enabled afterwards proves that the change under
 * test switched it on. The network lists and the file dialog's answers come from sources the tests
 * set up themselves.
 */
#include "console/app/installapply.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/parameterpage.h"
#include "console/snortconf/snortconfig.h"
#include "support/consolefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace qv;

// Page 3, "Logs - Parameters", on the main window: the version radios of page 1, the option
// handlers, the network lists, the filter chooser, the detection options and the settings.
class TestParameterPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnSnort2WithARPHidden();
    void versionRadiosShowAndHide_data();
    void versionRadiosShowAndHide();
    void hiddenBoxKeepsItsState();
    void optionBoxesEnableTheirGroups_data();
    void optionBoxesEnableTheirGroups();
    void syslogPortKeepsOnlyValidPorts_data();
    void syslogPortKeepsOnlyValidPorts();
    void snapLengthKeepsOnlyPositiveNumbers_data();
    void snapLengthKeepsOnlyPositiveNumbers();
    void updateListsAndAdapterChoice();
    void shownPageRefreshesTheLists();
    void filterChooser();
    void detectionOptionsEditTheModel();
    void settingsRoundTrip();
    void everyControlFitsThePage();
    void windowKeepsItsFixedSize();

private:
    // Uses isHidden rather than isVisible, so it reports an explicit hide even while the window
    // itself has never been shown. The name must match an existing child, because the findChild
    // result is dereferenced unchecked.
    bool shown(const char *name) const
    {
        return !m_console->window->findChild<QWidget *>(QLatin1String(name))->isHidden();
    }

    // Held by pointer so that init can build a new fixture and cleanup can destroy it around every
    // test function.
    std::unique_ptr<ConsoleFixture> m_console;
};

void TestParameterPage::init()
{
    // A new fixture per test means radio, checkbox and dialog state start from the page defaults
    // each time.
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    // Empties the recorded dialog requests so that filterChooser counts only its own.
    FileDialog::clearAsked();
    m_console->restart();
    // Wires the apply handling to this window and session, which the apply-enabled checks and
    // windowKeepsItsFixedSize depend on.
    installApply(m_console->window.get(), m_console->session.get());
}

void TestParameterPage::cleanup()
{
    m_console.reset();
}

void TestParameterPage::startsOnSnort2WithARPHidden()
{
    // On a fresh start the 2.x radio is selected, which hides ARP and the syslog group but still
    // shows the stream box.
    QVERIFY(m_console->control<QRadioButton>("Snort20radio")->isChecked());
    QVERIFY(!shown("incarpcheck"));
    QVERIFY(!shown("logsysloggroup"));
    QVERIFY(shown("incstreamcheck"));
    QVERIFY(m_console->control<QRadioButton>("modefullradio")->isChecked());
    QVERIFY(m_console->control<QRadioButton>("referenceurlradio")->isChecked());
    QVERIFY(m_console->control<QRadioButton>("incchecksumallradio")->isChecked());
}

void TestParameterPage::versionRadiosShowAndHide_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QList<bool>>("visible");
    // logsysloggroup, incarpcheck, incstreamcheck, increferencecheck, referencegroup,
    // incutcstampcheck, incyearcheck, incchecksumcheckbox, incchecksumgroup, snortservicebox
    QTest::newRow("2.x") << QStringLiteral("Snort20radio")
                         << QList<bool>{false, false, true, true, true,
                                        true,  true,  true, true, true};
    // The 1.9 / 1.8 choice shows all ten controls.
    QTest::newRow("1.9 / 1.8") << QStringLiteral("Snort18radio")
                               << QList<bool>{true, true, true, true, true,
                                              true, true, true, true, true};
    // The 1.7 choice hides every listed control except the syslog group and the ARP box.
    QTest::newRow("1.7") << QStringLiteral("snort17radio")
                         << QList<bool>{true,  true,  false, false, false,
                                        false, false, false, false, false};
}

void TestParameterPage::versionRadiosShowAndHide()
{
    QFETCH(QString, radio);
    QFETCH(QList<bool>, visible);
    // Start from the other end so that every row changes something.
    m_console
        ->control<QRadioButton>(radio == QLatin1String("snort17radio") ? "Snort20radio"
                                                                       : "snort17radio")
        ->setChecked(true);
    // Checked in advance so the comparison below can see the 1.7 radio clear it while the other
    // versions leave it checked.
    m_console->control<QCheckBox>("snortservicebox")->setChecked(true);
    // Disabled before the click so the later isEnabled check proves that switching version enables
    // apply.
    m_console->window->setApplyEnabled(false);
    // Uses click() rather than setChecked, so the radio goes through a real user toggle.
    m_console->window->findChild<QRadioButton *>(radio)->click();
    const char *names[] = {"logsysloggroup",    "incarpcheck",         "incstreamcheck",
                           "increferencecheck", "referencegroup",      "incutcstampcheck",
                           "incyearcheck",      "incchecksumcheckbox", "incchecksumgroup",
                           "snortservicebox"};
    QList<bool> actual;
    for (const char *name : names)
        actual.append(shown(name));
    QCOMPARE(actual, visible);
    QCOMPARE(m_console->control<QCheckBox>("snortservicebox")->isChecked(),
             radio != QLatin1String("snort17radio"));
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
    // Every other option box stays visible.
    for (const char *name : {"alertcheck", "tcpdumplogcheck", "loggingcheck", "remotesyslogcheck",
                             "logtoeventcheck", "filtersetcheck", "incdump802check",
                             "incpayloadcheck", "hideipcheck", "incpacketrawcheck"})
        QVERIFY2(shown(name), name);
}

void TestParameterPage::hiddenBoxKeepsItsState()
{
    // The boxes are checked while 1.8 shows them, then the version passes through 2.x and 1.7 and
    // back to 2.x, which hides ARP again.
    m_console->control<QRadioButton>("Snort18radio")->setChecked(true);
    m_console->control<QCheckBox>("incarpcheck")->setChecked(true);
    m_console->control<QCheckBox>("incyearcheck")->setChecked(true);
    m_console->control<QRadioButton>("Snort20radio")->setChecked(true);
    m_console->control<QRadioButton>("snort17radio")->setChecked(true);
    m_console->control<QRadioButton>("Snort20radio")->setChecked(true);
    QVERIFY(!shown("incarpcheck"));
    QVERIFY(m_console->control<QCheckBox>("incarpcheck")->isChecked());
    QVERIFY(m_console->control<QCheckBox>("incyearcheck")->isChecked());
    QString error;
    // The write runs with configapplied set to true.
    m_console->window->settings().configapplied = true;
    QVERIFY(m_console->session->writesettings(&error));
    // The stored settings keep ARP and Year true even though the ARP box is hidden at write time.
    QVERIFY(m_console->window->settings().ARP);
    QVERIFY(m_console->window->settings().Year);
}

void TestParameterPage::optionBoxesEnableTheirGroups_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("controls");
    // Each row pairs an option box with the controls it enables. The row names are the
    // command-line flags the options stand for.
    QTest::newRow("-A") << QStringLiteral("alertcheck")
                        << QStringList{QStringLiteral("modefastradio"),
                                       QStringLiteral("modefullradio")};
    // The syslog group only shows under 1.9 / 1.8, which is why the test selects that version
    // first.
    QTest::newRow("-s") << QStringLiteral("remotesyslogcheck")
                        << QStringList{QStringLiteral("logsysloggroup"),
                                       QStringLiteral("syslogipedit"),
                                       QStringLiteral("syslogportedit")};
    QTest::newRow("-G") << QStringLiteral("increferencecheck")
                        << QStringList{QStringLiteral("referencebasicradio"),
                                       QStringLiteral("referenceurlradio")};
    QTest::newRow("-k") << QStringLiteral("incchecksumcheckbox")
                        << QStringList{QStringLiteral("incchecksumallradio"),
                                       QStringLiteral("incchecksumipradio"),
                                       QStringLiteral("incchecksumtcpradio"),
                                       QStringLiteral("incchecksumudpradio"),
                                       QStringLiteral("incchecksumicmpradio"),
                                       QStringLiteral("incchecksumnoneradio")};
    QTest::newRow("-F") << QStringLiteral("filtersetcheck")
                        << QStringList{QStringLiteral("filteredit"),
                                       QStringLiteral("setfiltersbutton")};
}

void TestParameterPage::optionBoxesEnableTheirGroups()
{
    QFETCH(QString, box);
    QFETCH(QStringList, controls);
    // Selecting 1.8 makes the syslog and ARP controls visible, so every row's box can be toggled.
    m_console->control<QRadioButton>("Snort18radio")->setChecked(true);
    auto *check = m_console->window->findChild<QCheckBox *>(box);
    // Checks both directions. The second pass proves that clearing the box disables the group, and
    // that clearing it also enables apply again.
    for (const bool on : {true, false}) {
        m_console->window->setApplyEnabled(false);
        check->setChecked(on);
        for (const QString &name : controls)
            QCOMPARE(m_console->window->findChild<QWidget *>(name)->isEnabled(), on);
        QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
    }
}

void TestParameterPage::syslogPortKeepsOnlyValidPorts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Ports from 1 to 65535 are kept as typed.
    QTest::newRow("514") << QStringLiteral("514") << QStringLiteral("514");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("65535") << QStringLiteral("65535") << QStringLiteral("65535");
    // Zero, values above 65535, text with letters and a sign are all cleared to an empty string.
    QTest::newRow("0") << QStringLiteral("0") << QString();
    QTest::newRow("65536") << QStringLiteral("65536") << QString();
    QTest::newRow("letters") << QStringLiteral("51a") << QString();
    QTest::newRow("negative") << QStringLiteral("-5") << QString();
}

void TestParameterPage::syslogPortKeepsOnlyValidPorts()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto *port = m_console->control<QLineEdit>("syslogportedit");
    // Typing the rest of the value after a valid prefix sends key events through the edit first.
    // For example, "514" types "4" after "51". The final setText then decides what is kept.
    port->setText(QStringLiteral("51"));
    QTest::keyClicks(port, typed.mid(2));
    port->setText(typed);
    QCOMPARE(port->text(), kept);
}

void TestParameterPage::snapLengthKeepsOnlyPositiveNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Only whole numbers above zero survive. "0", "-1" and "1500b" all end up empty.
    QTest::newRow("96") << QStringLiteral("96") << QStringLiteral("96");
    QTest::newRow("0") << QStringLiteral("0") << QString();
    QTest::newRow("negative") << QStringLiteral("-1") << QString();
    QTest::newRow("letters") << QStringLiteral("1500b") << QString();
}

void TestParameterPage::snapLengthKeepsOnlyPositiveNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_console->control<QLineEdit>("snaplenedit")->setText(typed);
    QCOMPARE(m_console->control<QLineEdit>("snaplenedit")->text(), kept);
    // The minimum TTL field shares the handler but is itself never cleared.
    m_console->control<QLineEdit>("incminttl")->setText(QStringLiteral("x"));
    QCOMPARE(m_console->control<QLineEdit>("incminttl")->text(), QStringLiteral("x"));
    QCOMPARE(m_console->control<QLineEdit>("snaplenedit")->text(), kept);
}

void TestParameterPage::updateListsAndAdapterChoice()
{
    auto *page = m_console->window->pagePanel(3)->findChild<ParameterPage *>();
    QVERIFY(page);
    // Supplies two addresses and two adapters, one of them with an empty description, in place of
    // the page's own lookup.
    page->setNetworkChoicesSource([] {
        return networkchoices({QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.2")},
                              {{{QStringLiteral("eth0"), QStringLiteral("Ethernet")},
                                {QStringLiteral("wlan0"), QString()}},
                               QString()});
    });
    auto *ipedit = m_console->control<QComboBox>("ipedit");
    // Text typed into the combo must survive the refresh, as the currentText check below shows.
    ipedit->setEditText(QStringLiteral("10.1.0.0/16"));
    m_console->control<QToolButton>("IPupdatebutton")->click();
    // The refresh fills the combo with exactly the two supplied addresses, in the given order.
    QCOMPARE(ipedit->count(), 2);
    QCOMPARE(ipedit->itemText(1), QStringLiteral("192.168.1.2"));
    QCOMPARE(ipedit->currentText(), QStringLiteral("10.1.0.0/16"));
    auto *adapters = m_console->control<QListWidget>("adapterlist");
    QCOMPARE(adapters->count(), 2);
    // Adapters are numbered from 1 and listed by name only, so "Ethernet" does not appear.
    QCOMPARE(adapters->item(0)->text(), QStringLiteral("1: eth0"));
    QCOMPARE(adapters->item(1)->text(), QStringLiteral("2: wlan0"));

    m_console->window->setApplyEnabled(false);
    adapters->setCurrentRow(1);
    // Emitted directly because no mouse event is sent, while setCurrentRow gives the handler a
    // current item to read.
    emit adapters->itemClicked(adapters->item(1));
    // Clicking an adapter copies its bare name into the interface field and enables apply.
    QCOMPARE(m_console->control<QLineEdit>("interfaceedit")->text(), QStringLiteral("wlan0"));
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());

    // Choosing a listed address makes it the home net that collectSettings reports.
    ipedit->setCurrentIndex(0);
    TConsoleSettings settings;
    page->collectSettings(settings);
    QCOMPARE(settings.Homenetedit, QStringLiteral("10.0.0.5"));
    QCOMPARE(settings.Interface, QStringLiteral("wlan0"));
}

void TestParameterPage::shownPageRefreshesTheLists()
{
    auto *page = m_console->window->pagePanel(3)->findChild<ParameterPage *>();
    int asked = 0;
    // Counts calls to show that showing the page asks for the lists exactly once.
    page->setNetworkChoicesSource([&asked] {
        ++asked;
        return networkchoices({QStringLiteral("10.0.0.5")}, {});
    });
    m_console->window->showpanel(3);
    QCOMPARE(asked, 1);
    QCOMPARE(m_console->control<QComboBox>("ipedit")->count(), 1);
    // An empty adapter list from the source leaves the adapter list empty.
    QCOMPARE(m_console->control<QListWidget>("adapterlist")->count(), 0);
}

void TestParameterPage::filterChooser()
{
    m_console->control<QCheckBox>("filtersetcheck")->setChecked(true);
    const QString existing = m_console->dir.filePath(QStringLiteral("bpf"));
    m_console->control<QLineEdit>("filteredit")->setText(existing);
    // Queues the file name the next dialog will return.
    FileDialog::setNextFileName(m_console->dir.filePath(QStringLiteral("chosen.bpf")));
    m_console->control<QToolButton>("setfiltersbutton")->click();
    QCOMPARE(FileDialog::asked().size(), 1);
    // The dialog opens with a fixed title, starting in the folder of the filter file already
    // entered.
    QCOMPARE(FileDialog::asked().first().title, QStringLiteral("Snort IDS Filters"));
    QCOMPARE(FileDialog::asked().first().dir, m_console->dir.path());
    // The chosen path replaces the text in the filter field.
    QCOMPARE(m_console->control<QLineEdit>("filteredit")->text(),
             m_console->dir.filePath(QStringLiteral("chosen.bpf")));

    // Cancelled: nothing changes; a folder that does not exist is not proposed.
    m_console->control<QLineEdit>("filteredit")->setText(QStringLiteral("/no/such/folder/bpf"));
    m_console->control<QToolButton>("setfiltersbutton")->click();
    // last() is the request from the second click. A missing folder gives an empty start
    // directory.
    QCOMPARE(FileDialog::asked().last().dir, QString());
    QCOMPARE(m_console->control<QLineEdit>("filteredit")->text(),
             QStringLiteral("/no/such/folder/bpf"));
}

void TestParameterPage::detectionOptionsEditTheModel()
{
    // The detection controls write straight into this model as they change, without waiting for
    // apply.
    TSnortConfig *config = m_console->session->snortConfig();
    m_console->window->setApplyEnabled(false);
    m_console->control<QLineEdit>("incminttl")->setText(QStringLiteral("3"));
    m_console->control<QCheckBox>("inctcpoptobselete")->setChecked(true);
    m_console->control<QLineEdit>("incdetectionoptions")
        ->setText(QStringLiteral("search-method lowmem"));
    QCOMPARE(config->detection.incminttl, QStringLiteral("3"));
    QVERIFY(config->detection.inctcpoptobselete);
    // A box that was never touched keeps its default of false.
    QVERIFY(!config->detection.incdecodephase);
    QCOMPARE(config->detection.incdetectionoptions, QStringLiteral("search-method lowmem"));
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
    // Only a settings change: the configuration file is not due for rewriting by these alone.
    QVERIFY(!config->wizardchanged());

    // The model read again shows on the page when the page is shown.
    config->detection.incdecodephase = true;
    config->detection.incminttl = QStringLiteral("5");
    m_console->window->showpanel(1);
    m_console->window->show();
    m_console->window->showpanel(3);
    QVERIFY(m_console->control<QCheckBox>("incdecodephase")->isChecked());
    QCOMPARE(m_console->control<QLineEdit>("incminttl")->text(), QStringLiteral("5"));
}

void TestParameterPage::settingsRoundTrip()
{
    TConsoleSettings s;
    // Sets almost every field away from its default so that a field the page drops or mixes up
    // would break the comparison.
    s.Version = QStringLiteral("19");
    s.Snaplenedit = QStringLiteral("1514");
    s.Remotesyslog = true;
    s.Syslogip = QStringLiteral("10.0.0.9");
    s.Syslogport = QStringLiteral("514");
    s.NTeventlog = s.DisableLogging = s.Alertmodeset = true;
    s.Alertmodefast = true;
    s.Alertmodefull = false;
    s.ARP = s.Applayer = s.Secondlayer = s.Dump802 = s.Payloaddata = s.Rawpackets = true;
    s.Stream4option = s.TCPdumpformat = s.ObfuscateIP = s.Interfacename = true;
    s.Referencecheck = true;
    // Reference mode 1 is the one mode that does not select the url radio, as the second load
    // below shows.
    s.Referencemode = 1;
    s.UTC = s.Year = s.Checksumcheck = true;
    // Mode 5 selects the ICMP checksum radio, as checked below.
    s.Checksummode = 5;
    s.Filterset = true;
    s.Filterfile = QStringLiteral("/etc/snort/bpf");
    s.Ruletestingorder = s.Inlineconfig = true;
    s.Parametersedit = QStringLiteral("-q --pid-path /run");
    s.Homenetedit = QStringLiteral("10.0.0.0/8");
    s.Interface = QStringLiteral("eth1");
    auto *page = m_console->window->pagePanel(3)->findChild<ParameterPage *>();
    page->showSettings(s);
    TConsoleSettings collected;
    page->collectSettings(collected);
    // Version is copied across so that it does not take part in the comparison.
    collected.Version = s.Version;
    // Relies on TConsoleSettings having an equality operator, so every field is compared in one
    // step.
    QCOMPARE(collected, s);
    QVERIFY(m_console->control<QRadioButton>("incchecksumicmpradio")->isChecked());

    // Values the load leaves alone: an unknown checksum mode keeps the radio, and any reference
    // mode but 1 is url.
    s.Checksummode = 9;
    // Mode 0 is not 1, so the reference radio becomes url.
    s.Referencemode = 0;
    page->showSettings(s);
    QVERIFY(m_console->control<QRadioButton>("incchecksumicmpradio")->isChecked());
    QVERIFY(m_console->control<QRadioButton>("referenceurlradio")->isChecked());
}

void TestParameterPage::everyControlFitsThePage()
{
    // The window has to be shown for the tab layouts to get real geometry.
    m_console->window->show();
    m_console->window->showpanel(3);
    auto *tabs = m_console->control<QTabWidget>("parametertabs");
    QWidget *panel = m_console->window->pagePanel(3);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Lets the new tab lay itself out before its geometry is measured.
        QApplication::processEvents();
        for (QWidget *widget : tabs->currentWidget()->findChildren<QWidget *>()) {
            // Popups such as the choice list of ipedit are windows of their own.
            if (widget->isHidden() || widget->window() != m_console->window.get())
                continue;
            // Maps the widget's rectangle into panel coordinates so that nested group boxes are
            // measured against the page area itself.
            const QRect area(widget->mapTo(panel, QPoint(0, 0)), widget->size());
            QVERIFY2(panel->rect().contains(area),
                     qPrintable(QStringLiteral("%1 %2 at %3,%4 %5x%6 in %7x%8")
                                    .arg(QLatin1String(widget->metaObject()->className()),
                                         widget->objectName())
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())
                                    .arg(panel->width())
                                    .arg(panel->height())));
            // Covers check boxes, radios and tool buttons. A size hint wider than the widget, with
            // one pixel of slack, means the label would be cut off.
            if (auto *check = qobject_cast<QAbstractButton *>(widget))
                QVERIFY2(check->sizeHint().width() <= check->width() + 1,
                         qPrintable(check->text()));
        }
    }
}

void TestParameterPage::windowKeepsItsFixedSize()
{
    // A page that asks for more room than the page area would grow the fixed window.
    m_console->window->show();
    // The 1.9 / 1.8 version shows every version-dependent control, so its page is the fullest.
    m_console->control<QRadioButton>("Snort18radio")->setChecked(true);
    m_console->window->showpanel(3);
    // The expected size is the window's fixed client area, which every tab must leave unchanged.
    const QSize fixed(TForm1::ClientWidth, TForm1::ClientHeight);
    auto *tabs = m_console->control<QTabWidget>("parametertabs");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        QCOMPARE(m_console->window->grab().size(), fixed);
    }
    // With a filter set, apply moves the window to another page, which must also keep the fixed
    // size.
    m_console->control<QCheckBox>("filtersetcheck")->setChecked(true);
    emit m_console->window->applyclick();
    QCOMPARE(m_console->window->currentPage(), 9);
    QCOMPARE(m_console->window->grab().size(), fixed);
}

// Creates the QApplication that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestParameterPage)
#include "tst_parameterpage.moc"
