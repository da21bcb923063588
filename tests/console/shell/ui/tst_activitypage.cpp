/*
 * Checks the activity logging page: its controls and captions, which controls enable which, and
 * that every edit emits changed once. It also checks that shown settings are collected back
 * unchanged, and it covers the clear button, the log view's columns and sorting, and the layout at
 * 560 by 380. Each test gets a fresh temporary folder, an ActivityLog writing idsactivity.log
 * inside it, and an ActivityPage built on that log, and cleanup destroys them page first. Controls
 * are found by object name, and clicks go through QTest so the page reacts as it would to a user.
 */
#include "console/base/consolesettings.h"
#include "console/shell/activitylog.h"
#include "console/shell/activitylogfile.h"
#include "console/shell/activitylogsortmodel.h"
#include "console/shell/ui/activitypage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using qv::ActivityLog;
using qv::ActivityLogEntry;
using qv::ActivityLogFile;
using qv::ActivityPage;
using qv::TConsoleSettings;

// Lets a TConsoleSettings travel in a QTest data column for settingsRoundTrip.
Q_DECLARE_METATYPE(TConsoleSettings)

namespace {

// Object names of the ten event check boxes in tab order: the first three sit on the first tab,
// the next two on the second and the last five on the third.
const QStringList kEventChecks = {QStringLiteral("actscript"),    QStringLiteral("actstartup"),
                                  QStringLiteral("actsnort"),     QStringLiteral("actfile"),
                                  QStringLiteral("actsql"),       QStringLiteral("actalertmail"),
                                  QStringLiteral("actlogrotate"), QStringLiteral("actautoblock"),
                                  QStringLiteral("actonline"),    QStringLiteral("actexternal")};

// Packs the thirteen activity settings into one list so that a single comparison checks them all;
// only the order must match between two calls.
QList<QVariant> activityValues(const TConsoleSettings &s)
{
    return {s.ActivityLog,    s.ActLogStart,        s.ActLogSnort,     s.ActLogScript,
            s.ActLogFile,     s.ActLogSQL,          s.ActLogAlertMail, s.ActLogAutoBlock,
            s.ActLogRotation, s.ActLogOnlineupdate, s.ActLogExternal,  s.ActPurgeLog,
            s.ActPurgeLimit};
}

// A check box takes clicks on its indicator and caption only, not on the rest of its row.
void clickCheck(QCheckBox *check)
{
    // The point x 6 at half height lands on the indicator at the box's left edge.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

void clickHeader(QTreeView *view, int column)
{
    // sectionViewportPosition gives the section's left edge in the header viewport's coordinates,
    // so the click hits the middle of that section even if sections were moved or scrolled.
    QHeaderView *header = view->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QStringList shownColumn(QTreeView *view, int column)
{
    // Reads through the view's own model, so the texts follow the shown, sorted order rather than
    // the order in the log.
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

} // namespace

class TestActivityPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsAndCaptions();
    void initialState();
    void enablingRules();
    void everyEditSignalsAChange_data();
    void everyEditSignalsAChange();
    void clearLog();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void purgeLimitBelowTwoIsTakenAsTwo();
    void viewColumnsAndSorting();
    void newRowBecomesCurrent();
    void fitsThePageArea();

private:
    template <class T> T *find(const QString &name) const
    {
        // A missing control stops the whole run with qFatal instead of failing one check, since
        // every caller dereferences the result.
        T *widget = m_page->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

    // The members are created in this order, and cleanup tears them down in reverse, because the
    // page is given the log as a raw pointer and the log's file lives in the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ActivityLog> m_log;
    std::unique_ptr<ActivityPage> m_page;
};

void TestActivityPage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A fresh folder for each test means every test starts with no log file.
    m_log = std::make_unique<ActivityLog>(m_dir->filePath(QStringLiteral("idsactivity.log")));
    m_page = std::make_unique<ActivityPage>(m_log.get());
}

void TestActivityPage::cleanup()
{
    m_page.reset();
    m_log.reset();
    m_dir.reset();
}

void TestActivityPage::controlsAndCaptions()
{
    QCOMPARE(find<QCheckBox>(QStringLiteral("activitycheck"))->text(),
             QStringLiteral("Enable activity logging"));
    QCOMPARE(find<QCheckBox>(QStringLiteral("actpurgebox"))->text(),
             QStringLiteral("Purge activity log when reaching"));
    QCOMPARE(find<QPushButton>(QStringLiteral("actclear"))->text(), QStringLiteral("Clear log"));
    QCOMPARE(find<QCheckBox>(QStringLiteral("actonline"))->text(),
             QStringLiteral("Online update event"));
    // The "events" label is found among all labels by its text, so it needs no object name.
    const QList<QLabel *> labels = m_page->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text() == QStringLiteral("events");
    }));

    // Each event kind sits on its tab.
    auto *tabs = find<QTabWidget>(QStringLiteral("activitytabs"));
    QCOMPARE(tabs->count(), 3);
    const QList<QPair<QString, QStringList>> expected = {
        {QStringLiteral("General events"), kEventChecks.mid(0, 3)},
        {QStringLiteral("Alert events"), kEventChecks.mid(3, 2)},
        {QStringLiteral("Quorvane service events"), kEventChecks.mid(5)}};
    // findChildren returns the check boxes in creation order, so this also checks their order on
    // each tab.
    for (int tab = 0; tab < 3; ++tab) {
        QCOMPARE(tabs->tabText(tab), expected.at(tab).first);
        QStringList names;
        for (QCheckBox *check : tabs->widget(tab)->findChildren<QCheckBox *>())
            names << check->objectName();
        QCOMPARE(names, expected.at(tab).second);
    }
}

void TestActivityPage::initialState()
{
    QVERIFY(!find<QCheckBox>(QStringLiteral("activitycheck"))->isChecked());
    QVERIFY(!find<QTabWidget>(QStringLiteral("activitytabs"))->isEnabled());
    QVERIFY(!find<QCheckBox>(QStringLiteral("actpurgebox"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("actclear"))->isEnabled());
    QVERIFY(!find<QSpinBox>(QStringLiteral("actpurgespin"))->isEnabled());
    // actpurgebox is checked alongside the event boxes: none of them starts checked.
    for (const QString &name : kEventChecks + QStringList{QStringLiteral("actpurgebox")})
        QVERIFY2(!find<QCheckBox>(name)->isChecked(), qPrintable(name));
    auto *spin = find<QSpinBox>(QStringLiteral("actpurgespin"));
    // The purge limit starts at its minimum of 2.
    QCOMPARE(spin->value(), 2);
    QCOMPARE(spin->minimum(), 2);
}

void TestActivityPage::enablingRules()
{
    auto *activitycheck = find<QCheckBox>(QStringLiteral("activitycheck"));
    auto *tabs = find<QTabWidget>(QStringLiteral("activitytabs"));
    auto *purgebox = find<QCheckBox>(QStringLiteral("actpurgebox"));
    auto *clear = find<QPushButton>(QStringLiteral("actclear"));
    auto *spin = find<QSpinBox>(QStringLiteral("actpurgespin"));
    // The page is shown so that clicks at given positions reach the controls.
    m_page->show();

    clickCheck(activitycheck);
    QVERIFY(activitycheck->isChecked());
    QVERIFY(tabs->isEnabled());
    QVERIFY(purgebox->isEnabled());
    QVERIFY(clear->isEnabled());
    // The purge spin box waits for its own check box, not only for the main switch.
    QVERIFY(!spin->isEnabled());

    clickCheck(purgebox);
    QVERIFY(spin->isEnabled());
    clickCheck(purgebox);
    QVERIFY(!spin->isEnabled());

    // Unchecking the main switch disables the tabs, the purge box and the clear button again.
    clickCheck(activitycheck);
    QVERIFY(!tabs->isEnabled());
    QVERIFY(!purgebox->isEnabled());
    QVERIFY(!clear->isEnabled());
}

void TestActivityPage::everyEditSignalsAChange_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("activitycheck") << QStringLiteral("activitycheck");
    QTest::newRow("actpurgebox") << QStringLiteral("actpurgebox");
    for (const QString &name : kEventChecks)
        QTest::newRow(qPrintable(name)) << name;
    QTest::newRow("actpurgespin") << QStringLiteral("actpurgespin");
}

void TestActivityPage::everyEditSignalsAChange()
{
    QFETCH(QString, control);
    TConsoleSettings settings;
    // Both switches are on, so every control in the list is enabled and can be edited.
    settings.ActivityLog = true;
    settings.ActPurgeLog = true;
    m_page->showSettings(settings);
    m_page->show();

    // The spy is created after showSettings, so only the single edit below is counted.
    QSignalSpy changed(m_page.get(), &ActivityPage::changed);
    if (auto *spin = m_page->findChild<QSpinBox *>(control)) {
        // Stepping up from the minimum of 2 must give 3, which proves the spin box took the step.
        spin->stepUp();
        QCOMPARE(spin->value(), 3);
    } else {
        auto *check = find<QCheckBox>(control);
        const bool before = check->isChecked();
        clickCheck(check);
        QCOMPARE(check->isChecked(), !before);
    }
    QCOMPARE(changed.size(), 1);
}

void TestActivityPage::clearLog()
{
    QVERIFY(m_log->addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")));
    QVERIFY(m_log->addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS stopped")));
    TConsoleSettings settings;
    settings.ActivityLog = true;
    m_page->showSettings(settings);
    m_page->show();
    QSignalSpy changed(m_page.get(), &ActivityPage::changed);

    // Clearing empties the log model and the view, and it counts as exactly one change.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("actclear")), Qt::LeftButton);
    QCOMPARE(m_log->rowCount(), 0);
    QCOMPARE(m_page->view()->model()->rowCount(), 0);
    QCOMPARE(changed.size(), 1);
    // The file is read back from disk, so a clear made only in memory would not pass.
    const ActivityLogFile::ReadResult saved = ActivityLogFile::read(m_log->filePath());
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QVERIFY(saved.rows.isEmpty());
}

void TestActivityPage::settingsRoundTrip_data()
{
    QTest::addColumn<TConsoleSettings>("settings");

    TConsoleSettings everything;
    everything.ActivityLog = true;
    everything.ActLogStart = everything.ActLogSnort = everything.ActLogScript = true;
    everything.ActLogFile = everything.ActLogSQL = everything.ActLogAlertMail = true;
    everything.ActLogAutoBlock = everything.ActLogRotation = true;
    everything.ActLogOnlineupdate = everything.ActLogExternal = true;
    everything.ActPurgeLog = true;
    everything.ActPurgeLimit = 5000;
    QTest::newRow("everything on") << everything;

    // Each switch on its own, so that two swapped switches cannot pass.
    const QList<bool TConsoleSettings::*> switches = {
        &TConsoleSettings::ActLogStart,        &TConsoleSettings::ActLogSnort,
        &TConsoleSettings::ActLogScript,       &TConsoleSettings::ActLogFile,
        &TConsoleSettings::ActLogSQL,          &TConsoleSettings::ActLogAlertMail,
        &TConsoleSettings::ActLogAutoBlock,    &TConsoleSettings::ActLogRotation,
        &TConsoleSettings::ActLogOnlineupdate, &TConsoleSettings::ActLogExternal,
        &TConsoleSettings::ActPurgeLog};
    // Row i turns on only switch i, turns ActivityLog on for even i and uses the limit 2 + i, so i
    // = 0 gives 2 and i = 10 gives 12, and no two rows are alike.
    for (int i = 0; i < switches.size(); ++i) {
        TConsoleSettings one;
        one.ActivityLog = i % 2 == 0;
        one.*switches.at(i) = true;
        one.ActPurgeLimit = 2 + i;
        QTest::newRow(qPrintable(QStringLiteral("switch %1").arg(i))) << one;
    }
    // All defaults, with every switch off.
    QTest::newRow("all off") << TConsoleSettings();
}

void TestActivityPage::settingsRoundTrip()
{
    QFETCH(TConsoleSettings, settings);

    // Start from the opposite state, so that a value the page ignores shows up.
    TConsoleSettings opposite;
    // values is taken from the wanted settings before anything is shown, and it is the reference
    // for the round trip.
    const QList<QVariant> values = activityValues(settings);
    opposite.ActivityLog = !settings.ActivityLog;
    opposite.ActPurgeLog = !settings.ActPurgeLog;
    // The limit is one above the target, so a page that kept the old value is caught.
    opposite.ActPurgeLimit = settings.ActPurgeLimit + 1;
    m_page->showSettings(opposite);

    m_page->showSettings(settings);
    TConsoleSettings collected;
    // -7 is below the spin box minimum of 2, so a collect that skipped the limit would leave a
    // value that no row expects.
    collected.ActPurgeLimit = -7;
    m_page->collectSettings(collected);
    QCOMPARE(activityValues(collected), values);

    // The enabled states must follow the settings shown last, not the opposite ones shown first.
    QCOMPARE(find<QTabWidget>(QStringLiteral("activitytabs"))->isEnabled(), settings.ActivityLog);
    QCOMPARE(find<QPushButton>(QStringLiteral("actclear"))->isEnabled(), settings.ActivityLog);
    QCOMPARE(find<QSpinBox>(QStringLiteral("actpurgespin"))->isEnabled(), settings.ActPurgeLog);
}

void TestActivityPage::purgeLimitBelowTwoIsTakenAsTwo()
{
    // Stored values 0, 1 and -5 all come back as the spin box minimum of 2.
    for (const int stored : {0, 1, -5}) {
        TConsoleSettings settings;
        settings.ActPurgeLog = true;
        settings.ActPurgeLimit = stored;
        m_page->showSettings(settings);
        TConsoleSettings collected;
        // collected starts at the stored value, so only a written 2 passes.
        collected.ActPurgeLimit = stored;
        m_page->collectSettings(collected);
        QCOMPARE(collected.ActPurgeLimit, 2);
    }
}

void TestActivityPage::viewColumnsAndSorting()
{
    // Column 0 holds date text that differs in its leading digit and in letter case; the events
    // are e1, e2 and e3 in file order.
    const QList<ActivityLogEntry> stored = {
        {QStringLiteral("9/1/24 x"), QStringLiteral("e1"), QString()},
        {QStringLiteral("10/1/24 B"), QStringLiteral("e2"), QString()},
        {QStringLiteral("10/1/24 a"), QStringLiteral("e3"), QString()}};
    // The entries are written to the file and loaded back, so the view starts with exactly these
    // rows in file order.
    QVERIFY(ActivityLogFile::write(m_log->filePath(), stored));
    QVERIFY(m_log->load(m_log->filePath()));
    m_page->resize(560, 380);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

    QTreeView *view = m_page->view();
    QCOMPARE(view->objectName(), QStringLiteral("activitylog"));
    QHeaderView *header = view->header();
    // Column widths of 150, 130 and 220 add up to 500, which fits inside the 560-wide page.
    QCOMPARE(header->sectionSize(0), 150);
    QCOMPARE(header->sectionSize(1), 130);
    QCOMPARE(header->sectionSize(2), 220);
    QVERIFY(header->sectionsMovable());
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Event"));

    const QStringList insertion = {QStringLiteral("e1"), QStringLiteral("e2"),
                                   QStringLiteral("e3")};
    QCOMPARE(shownColumn(view, 1), insertion);
    clickHeader(view, 0);
    // Sorting column 0 ascending gives e3, e2, e1, so the text compares left to right, with "1"
    // before "9" and "a" before "B", rather than as dates.
    QCOMPARE(shownColumn(view, 1),
             (QStringList{QStringLiteral("e3"), QStringLiteral("e2"), QStringLiteral("e1")}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click reverses the order, and a third returns to ascending rather than to insertion
    // order.
    clickHeader(view, 0);
    QCOMPARE(shownColumn(view, 1),
             (QStringList{QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(view, 0);
    QCOMPARE(shownColumn(view, 1),
             (QStringList{QStringLiteral("e3"), QStringLiteral("e2"), QStringLiteral("e1")}));
    // Clicking the event column restores insertion order and hides the indicator, so that column
    // does not sort.
    clickHeader(view, 1);
    QCOMPARE(shownColumn(view, 1), insertion);
    QVERIFY(!header->isSortIndicatorShown());
}

void TestActivityPage::newRowBecomesCurrent()
{
    // Thirty earlier rows put the new entry at row index 30.
    for (int i = 0; i < 30; ++i)
        QVERIFY(m_log->addactivity(QStringLiteral("Snort"), QString::number(i)));
    m_page->resize(560, 380);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

    QTreeView *view = m_page->view();
    QVERIFY(m_log->addactivity(QStringLiteral("AutoBlock"), QStringLiteral("Plugin started")));
    // The added entry becomes current, is selected as a whole row and lies inside the visible
    // viewport.
    QCOMPARE(view->currentIndex().row(), 30);
    // Column 1 shows the first argument of addactivity.
    QCOMPARE(view->currentIndex().siblingAtColumn(1).data().toString(),
             QStringLiteral("AutoBlock"));
    QVERIFY(view->selectionModel()->isRowSelected(30, {}));
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
}

void TestActivityPage::fitsThePageArea()
{
    // The page's minimum size must fit the 560 by 380 area it is given.
    const QSize needed = m_page->minimumSizeHint();
    QVERIFY2(needed.width() <= 560 && needed.height() <= 380,
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
    m_page->resize(560, 380);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Only visible direct children are checked: each must lie inside the page and be no shorter
    // than its minimum size hint.
    for (QWidget *child : m_page->findChildren<QWidget *>()) {
        if (!child->isVisible() || child->parentWidget() != m_page.get())
            continue;
        QVERIFY2(m_page->rect().contains(child->geometry()), qPrintable(child->objectName()));
        QVERIFY2(child->height() >= child->minimumSizeHint().height(),
                 qPrintable(child->objectName()));
    }
    // The log view must keep at least 100 pixels of height.
    QVERIFY(m_page->view()->height() >= 100);
}

// QTEST_MAIN creates the widget application that the page and its controls need.
QTEST_MAIN(TestActivityPage)

#include "tst_activitypage.moc"
