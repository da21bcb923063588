/*
 * Installs the preprocessor wizard page on a fresh console fixture before each test and drives it
 * through its controls' object names. Clicks, typing and combo choices must reach the TSnortConfig
 * model, set its wizardchanged flag and enable the window's apply button. Switching a preprocessor
 * must enable or disable its own option controls without losing their values. Dependencies are
 * checked both ways: stream4 and its reassembly directive, keep statistics and the format choice,
 * portscan2 and conversation. Reading a configuration file through the session, or showing the
 * page again, must refresh every control from the model; cleanup destroys the fixture so no state
 * carries into the next test.
 */
#include "console/app/installpreprocessorwizard.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/preprocessorwizard.h"
#include "support/consolefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace qv;

namespace {

// Reads one option of the model as text, so that text and switch options share one table.
using OptionReader = std::function<QString(const TSnortConfig &)>;

// The exact text of the single information box shown when portscan2 turns conversation on; it is
// compared verbatim, so any change of wording on the page must be made here too.
const QString ConversationMessage = QStringLiteral(
    "\"Conversation\" preprocessor was enabled (Protocol preprocessors, required for portscan2)");

} // namespace

// Registers OptionReader with the meta-type system so it can be a QTest data column;
// addColumn<OptionReader> and QFETCH need this.
Q_DECLARE_METATYPE(OptionReader)

// Page 22 on a main window and a console session over a temporary settings tree, driven by the
// controls' names.
class TestPreprocessorWizard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function and every data row, so each
    // row starts from a newly built window and session.
    void init();
    void cleanup();

    void startsWithEverySwitchOffAndNoOptionAvailable();
    void switchMakesItsOptionsAvailable_data();
    void switchMakesItsOptionsAvailable();
    void switchesWithoutOptionsMarkTheConfigurationChanged_data();
    void switchesWithoutOptionsMarkTheConfigurationChanged();
    void stream4OffTakesTheReassemblyDirectiveOff();
    void reassemblyDirectiveCannotBeOnWithoutStream4();
    void statisticsFormatNeedsStream4AndKeepStatistics();
    void portscan2TurnsConversationOnWithOneMessage();
    void conversationOffLeavesPortscan2On();
    void arpHostAddAndDelete();
    void arpHostAddWithEmptyFieldDoesNothing();
    void editingAnOptionReachesTheModel_data();
    void editingAnOptionReachesTheModel();
    void unsupportedLinesReachTheModel();
    void portscanHostChoicesComeFromTheModel();
    void readFileIsShownOnThePage();
    void readClearsValuesKeptBySwitchedOffPreprocessors();
    void modelChangedWhileHiddenIsShown();
    void everyTabFitsThePageArea();

private:
    // Looks the control up by objectName among all descendants of the page. qFatal stops the whole
    // run rather than one test, because callers dereference the result at once and a renamed
    // control would otherwise crash there.
    template <class T> T *control(const QString &name) const
    {
        T *widget = m_page->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QCheckBox *check(const QString &name) const { return control<QCheckBox>(name); }
    TSnortConfig *config() const { return m_console->session->snortConfig(); }
    // The apply button is searched from the main window, not from the page; a missing button is
    // not checked and would crash on the call.
    bool applyEnabled() const
    {
        return m_console->window->findChild<QToolButton *>(QStringLiteral("applybutton"))
            ->isEnabled();
    }
    // Switches a check box by a click, as the user does.
    static void setSwitch(QCheckBox *box, bool on)
    {
        // Clicks only when the state differs, so asking for the current state emits nothing and
        // leaves wizardchanged as it was. A click rather than setChecked goes through the same
        // signal path as the user.
        if (box->isChecked() != on)
            box->click();
    }
    QStringList hostListEntries() const;
    void writeSettingsWithConfiguration(const QByteArray &text);

    // Owns the window, the session and the temporary directory; resetting it in cleanup tears all
    // of them down.
    std::unique_ptr<ConsoleFixture> m_console;
    // Not owned: it points into the fixture's window and is valid only from init until cleanup.
    PreprocessorWizard *m_page = nullptr;
};

void TestPreprocessorWizard::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    // The temporary directory must be usable before restart; a failed QVERIFY here skips the test
    // body.
    QVERIFY(m_console->dir.isValid());
    m_console->restart();
    // A null result fails init, and Qt Test then skips that test.
    m_page = installPreprocessorWizard(m_console->window.get(), m_console->session.get());
    QVERIFY(m_page);
}

void TestPreprocessorWizard::cleanup()
{
    m_console.reset();
}

// Collects the ARP host rows in display order, for comparison with the model's arphostlist.
QStringList TestPreprocessorWizard::hostListEntries() const
{
    auto *list = control<QListWidget>(QStringLiteral("arphostlist"));
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

// Writes the bytes verbatim, so CRLF endings in the argument reach the file unchanged. It then
// stores settings whose Rulefile points at that file in the fixture's settings tree; a following
// readsettings() loads it. A QVERIFY failing here returns only from this helper, and the calling
// test carries on.
void TestPreprocessorWizard::writeSettingsWithConfiguration(const QByteArray &text)
{
    const QString conf = m_console->dir.filePath(QStringLiteral("snort.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
    file.close();
    TConsoleSettings settings;
    settings.Rulefile = conf;
    SettingsStore store(m_console->treePath(),
                        m_console->dir.filePath(QStringLiteral("registry.key")));
    QString error;
    QVERIFY2(store.save(settings, &error), qPrintable(error));
}

void TestPreprocessorWizard::startsWithEverySwitchOffAndNoOptionAvailable()
{
    // The page must have been placed in panel 22 of the window.
    QCOMPARE(m_console->window->pagePanel(22)->findChild<PreprocessorWizard *>(), m_page);
    for (TPreprocessor preprocessor : allpreprocessors) {
        QCheckBox *box = check(preprocessorswitchname(preprocessor));
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        // Only the reassembly directive waits for another switch.
        QCOMPARE(box->isEnabled(), preprocessor != TPreprocessor::stream4_reassemble);
    }
    // Every option control starts unavailable, whichever preprocessor it belongs to.
    for (const char *name :
         {"frag2timeoutedit", "s4detectcheck", "s4flush", "s4portedit", "httpportedit",
          "rpcnomultiple", "bokeyedit", "pscanhostlist", "arpipedit", "arphostlist",
          "prearpaddhostbutton", "prearpdeletehostbutton", "preconvallowededit",
          "preport2ignoreedit", "s4machine", "s4binary"}) {
        QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
    }
    // The machine statistics format is the default choice even while it is unavailable.
    QVERIFY(control<QRadioButton>(QStringLiteral("s4machine"))->isChecked());
    // The box for unsupported lines is always editable; no switch governs it.
    QVERIFY(control<QPlainTextEdit>(QStringLiteral("preunsupported"))->isEnabled());
    // Building and showing the page must not count as a change to the configuration.
    QVERIFY(!config()->wizardchanged());

    // Tab captions are checked in order as well as by count.
    const QStringList tabs = {QStringLiteral("Stream4 and Frag2"),
                              QStringLiteral("Protocol preprocessors"),
                              QStringLiteral("Portscan detection"), QStringLiteral("Misc")};
    QCOMPARE(m_page->tabs()->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        QCOMPARE(m_page->tabs()->tabText(i), tabs.at(i));
}

// One row per preprocessor that has options: its caption and every control its switch should make
// available. The preprocessor travels as an int, and the test casts it back.
void TestPreprocessorWizard::switchMakesItsOptionsAvailable_data()
{
    QTest::addColumn<int>("preprocessor");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("fields");

    const auto row = [](const char *tag, TPreprocessor preprocessor, const char *caption,
                        std::initializer_list<const char *> names) {
        QStringList fields;
        for (const char *name : names)
            fields.append(QLatin1String(name));
        QTest::newRow(tag) << int(preprocessor) << QString::fromUtf8(caption) << fields;
    };
    row("frag2", TPreprocessor::frag2, "Frag2 defrag",
        {"frag2timeoutedit", "frag2memcapedit", "frag2minttledit", "frag2ttllimitedit",
         "frag2statecheck"});
    row("stream4", TPreprocessor::stream4, "Stream4: Stateful inspection/stream reassembly",
        {"s4detectcheck", "prestream4recheck", "s4keepcheck", "s4statecheck", "s4noevasioncheck",
         "s4nostatefullcheck", "s4timeoutedit", "s4memcapedit", "s4minttledit", "s4ttllimitedit",
         "s4flush"});
    row("http_decode", TPreprocessor::http_decode, "HTTP decode preprocessor",
        {"httpportedit", "httpunicheck", "httpiisucheck", "httpdoublecheck", "httpslashcheck",
         "httpwhitecheck"});
    row("rpc_decode", TPreprocessor::rpc_decode, "RPC decode (normalize RPC traffic)",
        {"rpcportedit", "rpcalertfrag", "rpcnomultiple", "rpcnofragsize", "rpcnosinglesize"});
    row("bo", TPreprocessor::bo, "BackOrifice traffic detection",
        {"bokeyedit", "bobruteforcecheck"});
    row("portscan", TPreprocessor::portscan, "Portscan detection",
        {"pscanhostlist", "pscancountedit", "pscantimeoutedit", "pscanlogfileedit",
         "pscanignoreedit"});
    row("portscan2", TPreprocessor::portscan2, "Portscan2 preprocessor",
        {"preport2scanedit", "preport2targetmaxedit", "preport2targetlimitedit",
         "preport2timeoutedit", "preport2portlimitedit", "preport2folderedit",
         "preport2ignoreedit"});
    row("conversation", TPreprocessor::conversation,
        "IP protocol conversation  (TCP,UDP,ICMP traffic)",
        {"preconvallowededit", "preconvmaxconvedit", "preconvtimeoutedit", "preconvalertcheck"});
    row("arpspoof", TPreprocessor::arpspoof, "ARP spoof detection",
        {"arpipedit", "arphostlist", "prearpaddhostbutton", "prearpdeletehostbutton",
         "arpunicheck"});
}

// Also checks that turning a switch on and off each mark the configuration changed and enable
// apply.
void TestPreprocessorWizard::switchMakesItsOptionsAvailable()
{
    QFETCH(int, preprocessor);
    QFETCH(QString, caption);
    QFETCH(QStringList, fields);
    const auto which = TPreprocessor(preprocessor);
    QCheckBox *box = check(preprocessorswitchname(which));
    // The caption is checked too, so a switch wired to the wrong preprocessor shows up.
    QCOMPARE(box->text(), caption);

    setSwitch(box, true);
    QVERIFY(config()->isenabled(which));
    QVERIFY(config()->wizardchanged());
    QVERIFY(applyEnabled());
    for (const QString &field : fields)
        QVERIFY2(control<QWidget>(field)->isEnabled(), qPrintable(field));

    // A value typed while on is kept when the switch goes off and comes back.
    auto *firstEdit = m_page->findChild<QLineEdit *>(fields.first());
    // Only rows whose first control is a line edit check the kept value; the portscan row starts
    // with the pscanhostlist combo box, so it skips this step.
    if (firstEdit)
        firstEdit->setText(QStringLiteral("42"));

    // Cleared so that the off click is seen to set the flag by itself.
    config()->setwizardchanged(false);
    setSwitch(box, false);
    QVERIFY(!config()->isenabled(which));
    QVERIFY(config()->wizardchanged());
    for (const QString &field : fields)
        QVERIFY2(!control<QWidget>(field)->isEnabled(), qPrintable(field));

    setSwitch(box, true);
    if (firstEdit)
        QCOMPARE(firstEdit->text(), QStringLiteral("42"));
}

// Preprocessors with a switch but no option controls: only the caption, the model's enabled state
// and the change flag are checked.
void TestPreprocessorWizard::switchesWithoutOptionsMarkTheConfigurationChanged_data()
{
    QTest::addColumn<int>("preprocessor");
    QTest::addColumn<QString>("caption");
    QTest::newRow("telnet_decode")
        << int(TPreprocessor::telnet_decode) << QStringLiteral("Telnet/FTP decode");
    QTest::newRow("asn1_decode") << int(TPreprocessor::asn1_decode)
                                 << QStringLiteral("ASN1 decode (SSL, SNMP, x.509, etc.)");
    QTest::newRow("fnord") << int(TPreprocessor::fnord)
                           << QStringLiteral("Polymorphic shellcode analyzer (Fnord)");
}

void TestPreprocessorWizard::switchesWithoutOptionsMarkTheConfigurationChanged()
{
    QFETCH(int, preprocessor);
    QFETCH(QString, caption);
    QCheckBox *box = check(preprocessorswitchname(TPreprocessor(preprocessor)));
    QCOMPARE(box->text(), caption);
    setSwitch(box, true);
    QVERIFY(config()->isenabled(TPreprocessor(preprocessor)));
    QVERIFY(config()->wizardchanged());
    config()->setwizardchanged(false);
    setSwitch(box, false);
    QVERIFY(!config()->isenabled(TPreprocessor(preprocessor)));
    QVERIFY(config()->wizardchanged());
}

// Switching stream4 off must also take the reassembly directive off and make its options
// unavailable, while the model keeps their values.
void TestPreprocessorWizard::stream4OffTakesTheReassemblyDirectiveOff()
{
    QCheckBox *stream4 = check(QStringLiteral("prestream4check"));
    QCheckBox *directive = check(QStringLiteral("prestream4recheck"));
    // Order matters: the directive's box is unavailable until stream4 is on.
    setSwitch(stream4, true);
    setSwitch(directive, true);
    QVERIFY(config()->isenabled(TPreprocessor::stream4_reassemble));
    // Values are set so that it can be seen that they survive the switch going off.
    control<QLineEdit>(QStringLiteral("s4portedit"))->setText(QStringLiteral("21 23"));
    check(QStringLiteral("s4flush"))->click();
    QVERIFY(control<QLineEdit>(QStringLiteral("s4portedit"))->isEnabled());

    setSwitch(stream4, false);
    QVERIFY(!directive->isChecked());
    QVERIFY(!directive->isEnabled());
    QVERIFY(!config()->isenabled(TPreprocessor::stream4_reassemble));
    for (const char *name : {"s4clientcheck", "s4servercheck", "s4noalertscheck", "s4portedit",
                             "s4flush", "s4detectcheck", "s4timeoutedit"}) {
        QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
    }
    // The model keeps what was entered although both switches are off.
    QCOMPARE(config()->preprocessors.stream4_reassemble.s4portedit, QStringLiteral("21 23"));
    QVERIFY(config()->preprocessors.stream4.s4flush);

    // Stream4 on again makes the directive available but leaves it off, so the directive's own
    // options stay unavailable while their text is kept.
    setSwitch(stream4, true);
    QVERIFY(directive->isEnabled());
    QVERIFY(!directive->isChecked());
    QVERIFY(!control<QLineEdit>(QStringLiteral("s4portedit"))->isEnabled());
    QVERIFY(!check(QStringLiteral("s4clientcheck"))->isEnabled());
    QCOMPARE(control<QLineEdit>(QStringLiteral("s4portedit"))->text(), QStringLiteral("21 23"));
}

void TestPreprocessorWizard::reassemblyDirectiveCannotBeOnWithoutStream4()
{
    // Set from code while its switch is unavailable: the model refuses and the box follows it.
    QCheckBox *directive = check(QStringLiteral("prestream4recheck"));
    // setChecked bypasses the click; the box must still end up unchecked because the model
    // refuses.
    directive->setChecked(true);
    QVERIFY(!directive->isChecked());
    QVERIFY(!config()->isenabled(TPreprocessor::stream4_reassemble));
    // A refused change does not mark the configuration changed.
    QVERIFY(!config()->wizardchanged());
    QVERIFY(!control<QLineEdit>(QStringLiteral("s4portedit"))->isEnabled());
}

// The two format radio buttons are available only when both stream4 and keep statistics are on.
void TestPreprocessorWizard::statisticsFormatNeedsStream4AndKeepStatistics()
{
    auto *machine = control<QRadioButton>(QStringLiteral("s4machine"));
    auto *binary = control<QRadioButton>(QStringLiteral("s4binary"));
    QCheckBox *stream4 = check(QStringLiteral("prestream4check"));
    QCheckBox *keep = check(QStringLiteral("s4keepcheck"));

    setSwitch(stream4, true);
    QVERIFY(!machine->isEnabled());
    QVERIFY(!binary->isEnabled());
    // Cleared so that the keep click is seen to mark the change by itself.
    config()->setwizardchanged(false);
    keep->click();
    QVERIFY(config()->preprocessors.stream4.s4keepcheck);
    QVERIFY(config()->wizardchanged());
    QVERIFY(machine->isEnabled());
    QVERIFY(binary->isEnabled());

    config()->setwizardchanged(false);
    binary->click();
    QCOMPARE(config()->preprocessors.stream4.s4format, TKeepStatsFormat::s4binary);
    QVERIFY(config()->wizardchanged());

    // The chosen format survives stream4 going off and on again.
    setSwitch(stream4, false);
    QVERIFY(!binary->isEnabled());
    setSwitch(stream4, true);
    QVERIFY(binary->isEnabled());
    QVERIFY(binary->isChecked());
    // Keep statistics off makes the format unavailable, but the model still holds s4binary.
    keep->click();
    QVERIFY(!binary->isEnabled());
    QCOMPARE(config()->preprocessors.stream4.s4format, TKeepStatsFormat::s4binary);
}

// Switching portscan2 on turns conversation on and shows exactly one information box with
// ConversationMessage.
void TestPreprocessorWizard::portscan2TurnsConversationOnWithOneMessage()
{
    QCheckBox *portscan2 = check(QStringLiteral("preportscan2check"));
    QCheckBox *conversation = check(QStringLiteral("preconversationcheck"));
    setSwitch(portscan2, true);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Information);
    QCOMPARE(MessageBox::shown().first().text, ConversationMessage);
    QVERIFY(portscan2->isChecked());
    QVERIFY(conversation->isChecked());
    QVERIFY(config()->isenabled(TPreprocessor::conversation));
    // Both preprocessors' options become available together.
    QVERIFY(control<QLineEdit>(QStringLiteral("preconvallowededit"))->isEnabled());
    QVERIFY(control<QLineEdit>(QStringLiteral("preport2scanedit"))->isEnabled());

    // With conversation already on nothing is said.
    setSwitch(portscan2, false);
    // Conversation is still on from the first time, so the message count stays at one.
    setSwitch(portscan2, true);
    QCOMPARE(MessageBox::shown().size(), 1);
}

// The dependency runs one way: conversation off leaves portscan2 and its options on, while
// conversation's own options become unavailable.
void TestPreprocessorWizard::conversationOffLeavesPortscan2On()
{
    setSwitch(check(QStringLiteral("preportscan2check")), true);
    setSwitch(check(QStringLiteral("preconversationcheck")), false);
    QVERIFY(check(QStringLiteral("preportscan2check"))->isChecked());
    QVERIFY(config()->isenabled(TPreprocessor::portscan2));
    QVERIFY(!control<QLineEdit>(QStringLiteral("preconvtimeoutedit"))->isEnabled());
    QVERIFY(control<QLineEdit>(QStringLiteral("preport2timeoutedit"))->isEnabled());
}

// Checks adding, duplicates, ordering and multi-selection deletion of ARP hosts, in the list
// widget and in the model.
void TestPreprocessorWizard::arpHostAddAndDelete()
{
    setSwitch(check(QStringLiteral("prearpcheck")), true);
    auto *field = control<QLineEdit>(QStringLiteral("arpipedit"));
    auto *add = control<QPushButton>(QStringLiteral("prearpaddhostbutton"));
    auto *remove = control<QPushButton>(QStringLiteral("prearpdeletehostbutton"));
    auto *list = control<QListWidget>(QStringLiteral("arphostlist"));
    // The length limit of the host field is part of the page's contract.
    QCOMPARE(field->maxLength(), 33);

    const QString host = QStringLiteral("10.0.0.1 00:01:02:03:04:05");
    field->setText(host);
    config()->setwizardchanged(false);
    // Add leaves the text in the field, so the second click adds the same host again; duplicates
    // are accepted.
    add->click();
    QVERIFY(config()->wizardchanged());
    add->click();
    QCOMPARE(field->text(), host);
    field->setText(QStringLiteral("10.0.0.0 00:0a:0b:0c:0d:0e"));
    add->click();
    // The later entry comes first, so the list does not follow insertion order, which would be
    // host, host, 10.0.0.0.
    const QStringList expected = {QStringLiteral("10.0.0.0 00:0a:0b:0c:0d:0e"), host, host};
    QCOMPARE(hostListEntries(), expected);
    QCOMPARE(config()->preprocessors.arpspoof.arphostlist, expected);

    // Delete without a selection does nothing.
    list->clearSelection();
    config()->setwizardchanged(false);
    remove->click();
    QCOMPARE(hostListEntries(), expected);
    QVERIFY(!config()->wizardchanged());

    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    remove->click();
    QCOMPARE(hostListEntries(), QStringList{host});
    QCOMPARE(config()->preprocessors.arpspoof.arphostlist, QStringList{host});
    QVERIFY(config()->wizardchanged());
}

// With an empty field, Add changes neither list nor model and does not mark a change.
void TestPreprocessorWizard::arpHostAddWithEmptyFieldDoesNothing()
{
    setSwitch(check(QStringLiteral("prearpcheck")), true);
    config()->setwizardchanged(false);
    control<QPushButton>(QStringLiteral("prearpaddhostbutton"))->click();
    QVERIFY(hostListEntries().isEmpty());
    QVERIFY(config()->preprocessors.arpspoof.arphostlist.isEmpty());
    QVERIFY(!config()->wizardchanged());
}

// The row tag doubles as the control's objectName. Text rows read a string field; flag rows turn a
// bool into "on" or "off", so both kinds share one OptionReader column. For example, clicking
// frag2statecheck from off must make the reader return "on".
void TestPreprocessorWizard::editingAnOptionReachesTheModel_data()
{
    QTest::addColumn<int>("preprocessor");
    QTest::addColumn<QString>("field");
    QTest::addColumn<OptionReader>("read");

    const auto text = [](const char *tag, TPreprocessor preprocessor, const OptionReader &read) {
        QTest::newRow(tag) << int(preprocessor) << QString::fromLatin1(tag) << read;
    };
    const auto flag = [](const char *tag, TPreprocessor preprocessor,
                         const std::function<bool(const TPreprocessorOptions &)> &read) {
        QTest::newRow(tag) << int(preprocessor) << QString::fromLatin1(tag)
                           << OptionReader([read](const TSnortConfig &c) {
                                  return read(c.preprocessors) ? QStringLiteral("on")
                                                               : QStringLiteral("off");
                              });
    };
    using C = const TSnortConfig &;
    using O = const TPreprocessorOptions &;
    text("frag2memcapedit", TPreprocessor::frag2,
         [](C c) { return c.preprocessors.frag2.frag2memcapedit; });
    flag("frag2statecheck", TPreprocessor::frag2, [](O o) { return o.frag2.frag2statecheck; });
    text("s4ttllimitedit", TPreprocessor::stream4,
         [](C c) { return c.preprocessors.stream4.s4ttllimitedit; });
    flag("s4nostatefullcheck", TPreprocessor::stream4,
         [](O o) { return o.stream4.s4nostatefullcheck; });
    flag("s4flush", TPreprocessor::stream4, [](O o) { return o.stream4.s4flush; });
    flag("s4servercheck", TPreprocessor::stream4_reassemble,
         [](O o) { return o.stream4_reassemble.s4servercheck; });
    text("httpportedit", TPreprocessor::http_decode,
         [](C c) { return c.preprocessors.http_decode.httpportedit; });
    flag("httpwhitecheck", TPreprocessor::http_decode,
         [](O o) { return o.http_decode.httpwhitecheck; });
    flag("rpcnofragsize", TPreprocessor::rpc_decode,
         [](O o) { return o.rpc_decode.rpcnofragsize; });
    text("bokeyedit", TPreprocessor::bo, [](C c) { return c.preprocessors.bo.bokeyedit; });
    flag("bobruteforcecheck", TPreprocessor::bo, [](O o) { return o.bo.bobruteforcecheck; });
    text("pscanlogfileedit", TPreprocessor::portscan,
         [](C c) { return c.preprocessors.portscan.pscanlogfileedit; });
    text("preconvmaxconvedit", TPreprocessor::conversation,
         [](C c) { return c.preprocessors.conversation.preconvmaxconvedit; });
    flag("preconvalertcheck", TPreprocessor::conversation,
         [](O o) { return o.conversation.preconvalertcheck; });
    text("preport2folderedit", TPreprocessor::portscan2,
         [](C c) { return c.preprocessors.portscan2.preport2folderedit; });
    flag("arpunicheck", TPreprocessor::arpspoof, [](O o) { return o.arpspoof.arpunicheck; });
}

// After the switch is on, apply is disabled and the change flag cleared, so the single edit alone
// must restore both.
void TestPreprocessorWizard::editingAnOptionReachesTheModel()
{
    QFETCH(int, preprocessor);
    QFETCH(QString, field);
    QFETCH(OptionReader, read);
    const auto which = TPreprocessor(preprocessor);
    // The reassembly directive's switch is unavailable until stream4 is on.
    if (which == TPreprocessor::stream4_reassemble)
        setSwitch(check(QStringLiteral("prestream4check")), true);
    setSwitch(check(preprocessorswitchname(which)), true);
    m_console->window->setApplyEnabled(false);
    config()->setwizardchanged(false);

    QString expected;
    // keyClicks sends real key events, so the edit's text signals fire as they do when typing. The
    // expected "1024" assumes the field starts empty, and "on" assumes the box starts unchecked.
    if (auto *edit = m_page->findChild<QLineEdit *>(field)) {
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1024"));
        expected = QStringLiteral("1024");
    } else {
        check(field)->click();
        expected = QStringLiteral("on");
    }
    QCOMPARE(read(*config()), expected);
    QVERIFY(config()->wizardchanged());
    QVERIFY(applyEnabled());
}

// Each line of the box becomes one model entry; the trailing newline adds no empty entry.
void TestPreprocessorWizard::unsupportedLinesReachTheModel()
{
    auto *lines = control<QPlainTextEdit>(QStringLiteral("preunsupported"));
    lines->setPlainText(QStringLiteral("preprocessor sfportscan: proto { all }\n"
                                       "preprocessor flow: stats_interval 0\n"));
    const QStringList expected = {QStringLiteral("preprocessor sfportscan: proto { all }"),
                                  QStringLiteral("preprocessor flow: stats_interval 0")};
    QCOMPARE(config()->preunsupported, expected);
    QVERIFY(config()->wizardchanged());

    // Clearing the box empties the model's list.
    lines->clear();
    QVERIFY(config()->preunsupported.isEmpty());

    // Set directly on the model without any signal, so showConfig is needed to bring the box up to
    // date.
    config()->preunsupported = {QStringLiteral("preprocessor perfmonitor: time 300")};
    m_page->showConfig();
    QCOMPARE(lines->toPlainText(), QStringLiteral("preprocessor perfmonitor: time 300"));
}

// HOME_NET is added first but shown second, so the combo does not follow insertion order; no entry
// is chosen at first.
void TestPreprocessorWizard::portscanHostChoicesComeFromTheModel()
{
    config()->addpscanhostchoice(QStringLiteral("$HOME_NET"));
    config()->addpscanhostchoice(QStringLiteral("$DNS_SERVERS"));
    m_page->showConfig();
    auto *hosts = control<QComboBox>(QStringLiteral("pscanhostlist"));
    QCOMPARE(hosts->count(), 2);
    QCOMPARE(hosts->itemText(0), QStringLiteral("$DNS_SERVERS"));
    QCOMPARE(hosts->currentText(), QString());

    setSwitch(check(QStringLiteral("preportscancheck")), true);
    config()->setwizardchanged(false);
    // Index 1 is "$HOME_NET" in the shown order.
    hosts->setCurrentIndex(1);
    QCOMPARE(config()->preprocessors.portscan.pscanhostlist, QStringLiteral("$HOME_NET"));
    QVERIFY(config()->wizardchanged());
    // Typed text reaches the model as it is, without adding an item to the combo.
    hosts->setEditText(QStringLiteral("10.0.0.0/8"));
    QCOMPARE(config()->preprocessors.portscan.pscanhostlist, QStringLiteral("10.0.0.0/8"));
    QCOMPARE(hosts->count(), 2);
    QCOMPARE(control<QLineEdit>(QStringLiteral("pscancountedit"))->maxLength(), 5);
    QCOMPARE(control<QLineEdit>(QStringLiteral("pscantimeoutedit"))->maxLength(), 5);
}

// The file uses CRLF endings and mixes a variable, known preprocessors and one unknown line; each
// must appear on the page after readsettings.
void TestPreprocessorWizard::readFileIsShownOnThePage()
{
    writeSettingsWithConfiguration(
        "var HOME_NET 10.1.1.0/24\r\n"
        "preprocessor frag2: timeout 30, detect_state_problems\r\n"
        "preprocessor stream4_reassemble: ports 21 23,\r\n"
        "preprocessor portscan2: timeout 5\r\n"
        "preprocessor arpspoof_detect_host: 10.0.0.9 00:11:22:33:44:55\r\n"
        "preprocessor sfportscan: proto { all }\r\n");
    m_console->session->readsettings();

    QVERIFY(check(QStringLiteral("predefragcheck"))->isChecked());
    QCOMPARE(control<QLineEdit>(QStringLiteral("frag2timeoutedit"))->text(), QStringLiteral("30"));
    QVERIFY(control<QLineEdit>(QStringLiteral("frag2timeoutedit"))->isEnabled());
    QVERIFY(check(QStringLiteral("frag2statecheck"))->isChecked());
    // The directive brought stream4 with it, and client side as the default.
    QVERIFY(check(QStringLiteral("prestream4check"))->isChecked());
    QVERIFY(check(QStringLiteral("prestream4recheck"))->isChecked());
    QVERIFY(check(QStringLiteral("s4clientcheck"))->isChecked());
    QCOMPARE(control<QLineEdit>(QStringLiteral("s4portedit"))->text(), QStringLiteral("21 23"));
    QVERIFY(check(QStringLiteral("preportscan2check"))->isChecked());
    // Conversation was not in the file; portscan2 brought it.
    QVERIFY(check(QStringLiteral("preconversationcheck"))->isChecked());
    QCOMPARE(control<QLineEdit>(QStringLiteral("preport2timeoutedit"))->text(),
             QStringLiteral("5"));
    QVERIFY(check(QStringLiteral("prearpcheck"))->isChecked());
    QCOMPARE(hostListEntries(), QStringList{QStringLiteral("10.0.0.9 00:11:22:33:44:55")});
    QVERIFY(control<QPushButton>(QStringLiteral("prearpaddhostbutton"))->isEnabled());
    // The HOME_NET variable becomes the first portscan host choice.
    QCOMPARE(control<QComboBox>(QStringLiteral("pscanhostlist"))->itemText(0),
             QStringLiteral("$HOME_NET"));
    // The unknown preprocessor line is kept as unsupported, without its line ending.
    QCOMPARE(control<QPlainTextEdit>(QStringLiteral("preunsupported"))->toPlainText(),
             QStringLiteral("preprocessor sfportscan: proto { all }"));
    QVERIFY(!check(QStringLiteral("preportscancheck"))->isChecked());
    QVERIFY(!control<QLineEdit>(QStringLiteral("pscanlogfileedit"))->isEnabled());

    // A second file replaces what the first one showed.
    writeSettingsWithConfiguration("preprocessor bo: -nobrute\r\n");
    m_console->session->readsettings();
    QVERIFY(!check(QStringLiteral("predefragcheck"))->isChecked());
    QVERIFY(control<QLineEdit>(QStringLiteral("frag2timeoutedit"))->text().isEmpty());
    QVERIFY(!check(QStringLiteral("prestream4recheck"))->isEnabled());
    QVERIFY(hostListEntries().isEmpty());
    QVERIFY(control<QPlainTextEdit>(QStringLiteral("preunsupported"))->toPlainText().isEmpty());
    QCOMPARE(control<QComboBox>(QStringLiteral("pscanhostlist"))->count(), 0);
    QVERIFY(check(QStringLiteral("prebodetectcheck"))->isChecked());
    QVERIFY(check(QStringLiteral("bobruteforcecheck"))->isChecked());
    QVERIFY(control<QLineEdit>(QStringLiteral("bokeyedit"))->isEnabled());
}

// A value typed under a switch that is then turned off lives on in the model; reading a new file
// must clear it from both the model and the field.
void TestPreprocessorWizard::readClearsValuesKeptBySwitchedOffPreprocessors()
{
    QCheckBox *frag2 = check(QStringLiteral("predefragcheck"));
    setSwitch(frag2, true);
    control<QLineEdit>(QStringLiteral("frag2timeoutedit"))->setText(QStringLiteral("42"));
    setSwitch(frag2, false);

    // Nothing is switched by this file, so only the load tells the page that the model changed.
    writeSettingsWithConfiguration("var HOME_NET any\r\n");
    m_console->session->readsettings();
    QVERIFY(config()->preprocessors.frag2.frag2timeoutedit.isEmpty());
    QVERIFY(control<QLineEdit>(QStringLiteral("frag2timeoutedit"))->text().isEmpty());
    QCOMPARE(control<QComboBox>(QStringLiteral("pscanhostlist"))->itemText(0),
             QStringLiteral("$HOME_NET"));
}

void TestPreprocessorWizard::modelChangedWhileHiddenIsShown()
{
    // Another panel is shown first, so the page is hidden while the model changes.
    m_console->window->show();
    m_console->window->showpanel(1);
    // Options change without a signal, as the reader clears them; the page catches up when shown.
    config()->preprocessors.bo.bokeyedit = QStringLiteral("12345");
    config()->preprocessors.arpspoof.arphostlist = {QStringLiteral("10.0.0.2 aa:bb:cc:dd:ee:ff")};
    // Showing panel 22 again refreshes the controls from the model.
    m_console->window->showpanel(22);
    QCOMPARE(control<QLineEdit>(QStringLiteral("bokeyedit"))->text(), QStringLiteral("12345"));
    QCOMPARE(hostListEntries(), QStringList{QStringLiteral("10.0.0.2 aa:bb:cc:dd:ee:ff")});
    // Refreshing the display does not count as a change.
    QVERIFY(!config()->wizardchanged());
}

void TestPreprocessorWizard::everyTabFitsThePageArea()
{
    // Every option available, so that nothing is drawn greyed that could hide a clipped caption.
    for (TPreprocessor preprocessor : allpreprocessors)
        config()->setenabled(preprocessor, true);
    // Keep statistics is set too, so the format radio buttons are also available.
    config()->preprocessors.stream4.s4keepcheck = true;
    m_page->showConfig();
    m_console->window->show();
    m_console->window->showpanel(22);
    // Waits until the window is exposed, so the layout has given panel and tabs their real sizes.
    QVERIFY(QTest::qWaitForWindowExposed(m_console->window.get()));
    QWidget *panel = m_console->window->pagePanel(22);
    const QSize needed = m_page->minimumSizeHint();
    // On failure the message gives the size the page needs.
    QVERIFY2(needed.width() <= panel->width() && needed.height() <= panel->height(),
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
    // The panel must also stay within a fixed bound plus 20 pixels, so fitting cannot come from
    // the panel growing.
    QVERIFY(panel->width() <= 560 + 20 && panel->height() <= 400 + 20);

    QTabWidget *tabs = m_page->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        // Made current first so the tab is laid out at its shown size before it is measured.
        tabs->setCurrentIndex(i);
        QWidget *tab = tabs->widget(i);
        const QString title = tabs->tabText(i);
        QVERIFY2(tab->minimumSizeHint().width() <= tab->width() &&
                     tab->minimumSizeHint().height() <= tab->height(),
                 qPrintable(title));
        for (QWidget *child : tab->findChildren<QWidget *>()) {
            // Only visible direct children of the tab are checked; deeper widgets are left to
            // their own containers.
            if (!child->isVisibleTo(tab) || child->parentWidget() != tab)
                continue;
            const QString name = title + QLatin1Char(':') + child->objectName();
            QVERIFY2(tab->rect().contains(child->geometry()), qPrintable(name));
            // A caption narrower than its hint is clipped.
            QVERIFY2(child->width() >= child->minimumSizeHint().width(), qPrintable(name));
            QVERIFY2(child->height() >= child->minimumSizeHint().height(), qPrintable(name));
        }
    }
}

// QTEST_MAIN supplies main, creates the application and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPreprocessorWizard)

#include "tst_preprocessorwizard.moc"
