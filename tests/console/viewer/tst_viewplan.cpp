/*
 * Tests the choice of what "View alerts" and a log update do for combinations of console settings.
 * It also tests the address used for an external HTML report and how the external viewer's command
 * is split into a program and its arguments. settingsOf turns a bit mask of the local Flag values
 * into a TConsoleSettings, so each data row names its settings as OR-ed flags beside the expected
 * ViewPlan or UpdateKind. Taken together, the rows fix the precedence among the choices.
 */
#include "console/viewer/externalviewer.h"
#include "console/viewer/viewplan.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// What "View alerts" and an update do for each choice of the settings, and the command lines of
// the external viewer.
class TestViewPlan : public QObject
{
    Q_OBJECT

private slots:
    void viewFollowsSettings_data();
    void viewFollowsSettings();
    void updateFollowsSettings_data();
    void updateFollowsSettings();
    void webAddressOfFileOrAddress();
    void externalViewerCommand_data();
    void externalViewerCommand();
};

namespace {

// Each value is a distinct bit, so rows can combine settings with |.
enum Flag
{
    Applied = 1,
    Extern = 2,
    EventLog = 4,
    Files = 8,
    Database = 16,
    Html = 32,
    Xml = 64
};

TConsoleSettings settingsOf(int flags)
{
    TConsoleSettings s;
    s.configapplied = flags & Applied;
    s.ExternViewerRun = flags & Extern;
    s.NTeventlog = flags & EventLog;
    s.Logtodir = flags & Files;
    s.Logistodb = flags & Database;
    s.ExternHTMLRun = flags & Html;
    // Logview is not a flag: Xml selects 2, and its absence selects 1.
    s.Logview = flags & Xml ? 2 : 1;
    return s;
}

} // namespace

void TestViewPlan::viewFollowsSettings_data()
{
    using A = ViewPlan::Action;
    QTest::addColumn<int>("flags");
    QTest::addColumn<ViewPlan>("plan");
    // Without Applied nothing else counts, not even an external viewer.
    QTest::newRow("not applied") << int(Extern | Files) << ViewPlan{A::NotApplied};
    // The order of precedence is: not applied, then the external viewer, then the event log, then
    // the window.
    QTest::newRow("external viewer wins over the event log")
        << int(Applied | Extern | EventLog | Files) << ViewPlan{A::ExternalViewer};
    QTest::newRow("event log wins over the window")
        << int(Applied | EventLog | Files) << ViewPlan{A::SystemLog};
    // Applied alone, with neither files nor a database chosen, leads to showing nothing.
    QTest::newRow("no detection shows nothing") << int(Applied) << ViewPlan{A::Nothing};
    QTest::newRow("text page with the web page one click away")
        << int(Applied | Files) << ViewPlan{A::Window, LogPage::File, true, false, true};
    QTest::newRow("XML page, database detection")
        << int(Applied | Database | Xml) << ViewPlan{A::Window, LogPage::Xml, false, true, true};
    // Html wins over Xml, so the page is Web although Logview is 2.
    QTest::newRow("web page alone, its tab hidden")
        << int(Applied | Files | Html | Xml)
        << ViewPlan{A::Window, LogPage::Web, false, false, false};
}

void TestViewPlan::viewFollowsSettings()
{
    QFETCH(int, flags);
    QFETCH(ViewPlan, plan);
    QCOMPARE(planview(settingsOf(flags)), plan);
}

void TestViewPlan::updateFollowsSettings_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<UpdateKind>("kind");
    // An external viewer stops updates even when Html is set.
    QTest::newRow("external viewer") << int(Extern | Html) << UpdateKind::None;
    // Html outranks Xml for updates too; with no flags at all, the text page is updated.
    QTest::newRow("web page") << int(Html | Xml) << UpdateKind::WebPage;
    QTest::newRow("text") << 0 << UpdateKind::Text;
    QTest::newRow("xml") << int(Xml) << UpdateKind::Xml;
}

void TestViewPlan::updateFollowsSettings()
{
    QFETCH(int, flags);
    QFETCH(UpdateKind, kind);
    QCOMPARE(planupdate(settingsOf(flags)), kind);
}

void TestViewPlan::webAddressOfFileOrAddress()
{
    QTemporaryDir dir;
    const QString report = dir.filePath(u"report one.html"_qs);
    QFile file(report);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An existing file becomes a file URL, while an http address and a folder path come back as
    // given.
    QCOMPARE(externhtmladdress(report), QUrl::fromLocalFile(report).toString());
    QCOMPARE(externhtmladdress(u"http://127.0.0.1/acid/"_qs), u"http://127.0.0.1/acid/"_qs);
    QCOMPARE(externhtmladdress(dir.path()), dir.path());
}

void TestViewPlan::externalViewerCommand_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    // The log path contains a blank and must arrive as one argument, appended after the viewer's
    // own.
    const QString log = u"/var/log/snort/my alert"_qs;
    QTest::newRow("program only") << u"less"_qs << u"less"_qs << QStringList{log} << true;
    // Single quotes group words as in a shell, and the quotes themselves are dropped.
    QTest::newRow("program with options") << u"xterm -e 'less +G'"_qs << u"xterm"_qs
                                          << QStringList{u"-e"_qs, u"less +G"_qs, log} << true;
    // The viewer text is split but not run by a shell, so $(id) and ;rm stay literal arguments.
    QTest::newRow("no shell expansion")
        << u"cat $(id) ;rm"_qs << u"cat"_qs << QStringList{u"$(id)"_qs, u";rm"_qs, log} << true;
    // An unclosed quote or a blank command fails; on failure, the program and arguments are not
    // compared.
    QTest::newRow("unclosed quote") << u"less 'x"_qs << QString() << QStringList{} << false;
    QTest::newRow("empty") << u"  "_qs << QString() << QStringList{} << false;
}

void TestViewPlan::externalViewerCommand()
{
    QFETCH(QString, viewer);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QString madeProgram;
    QStringList madeArguments;
    QString error;
    QCOMPARE(externalviewercommand(viewer, u"/var/log/snort/my alert"_qs, &madeProgram,
                                   &madeArguments, &error),
             ok);
    // The error text must be set exactly when the call fails.
    QCOMPARE(error.isEmpty(), ok);
    if (ok) {
        QCOMPARE(madeProgram, program);
        QCOMPARE(madeArguments, arguments);
    }
}

QTEST_GUILESS_MAIN(TestViewPlan)
#include "tst_viewplan.moc"
