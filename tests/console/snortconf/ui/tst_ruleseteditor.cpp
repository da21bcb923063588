/*
 * Tests page 2 of a RulesWizardFixture window, which edits the snort configuration file as text.
 * Each test sets the path field and the editor and clicks buttons by name. MessageBox and
 * FileDialog answers are queued beforehand. The checks look at the messages shown, the file on
 * disk, the rule-file list the reader fills into the model, the editor text and the apply button.
 * SnortConf is the shared sample: its include line is what the reader turns into the single rule
 * file "$RULE_PATH/local.rules", and it holds three case-insensitive "portscan" matches used by
 * the search tests.
 */
#include "console/snortconf/ui/ruleseteditorpage.h"
#include "ruleswizardfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace qv;

namespace {

// CRLF endings. The editor shows the text without '\r', which is why tests compare with it
// removed, and saving puts the file's own ending back.
const QByteArray SnortConf = "var RULE_PATH ../rules\r\n"
                             "preprocessor portscan: $HOME_NET 4 3 portscan.log\r\n"
                             "include $RULE_PATH/local.rules\r\n"
                             "# PortScan detection above\r\n";

} // namespace

// Page 2 driven by the controls' names: the configuration file, its text, save, reload,
// search and the external editor.
class TestRulesetEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchContinuesAfterTheMatchAndStopsAtTheEnd();
    void newSearchTextRestartsFromTheTop();
    void searchWithoutSelectionStartsAtTheTop();
    void enterInTheSearchTextSearches();
    void saveAsksThenWritesAndReads_data();
    void saveAsksThenWritesAndReads();
    void saveKeepsTheFilesLineEnding();
    void savingAnEmptyEditorAsksAboutTheWizards_data();
    void savingAnEmptyEditorAsksAboutTheWizards();
    void saveWithoutPathDoesNothing();
    void reload_data();
    void reload();
    void readerRefusedWhileAListIsLocked();
    void chooserLoadsTheChosenFile();
    void cancelledChooserChangesNothing();
    void externalEditor_data();
    void externalEditor();
    void externalEditorChooser();
    void settingsAndTheLoadedText();
    void longLinesAreShownCutAndNotSaved();
    void oversizedFileIsNotLoaded();

private:
    QPlainTextEdit *editor() const { return m_f->control<QPlainTextEdit>("idsrulewindow"); }
    QLineEdit *path() const { return m_f->control<QLineEdit>("idsrulesetedit"); }
    bool applyEnabled() const { return m_f->control<QToolButton>("applybutton")->isEnabled(); }
    void search(const QString &text);
    void click(const char *button);
    QByteArray fileContent(const QString &file) const;
    QStringList ruleFiles() const;

    std::unique_ptr<RulesWizardFixture> m_f;
};

// A new fixture per test, with the editor page shown before the body runs.
void TestRulesetEditor::init()
{
    m_f = std::make_unique<RulesWizardFixture>();
    m_f->window->showpanel(2);
}

void TestRulesetEditor::cleanup()
{
    m_f.reset();
}

void TestRulesetEditor::search(const QString &text)
{
    // The text is set only when it differs, because changing the search text sends the next search
    // back to the top; setting it again would undo the search progress.
    if (m_f->control<QLineEdit>("findtextedit")->text() != text)
        m_f->control<QLineEdit>("findtextedit")->setText(text);
    click("idsrulesearch");
}

// A disabled button fails the test but, as the QVERIFY returns only from this helper, the caller
// continues with the checks that follow.
void TestRulesetEditor::click(const char *button)
{
    QAbstractButton *widget = m_f->control<QAbstractButton>(button);
    QVERIFY2(widget->isEnabled(), button);
    widget->click();
}

// A missing file yields "<missing>", so it never compares equal to any expected content, not even
// an empty one.
QByteArray TestRulesetEditor::fileContent(const QString &file) const
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

// Paths of the model's rule-file list, in list order.
QStringList TestRulesetEditor::ruleFiles() const
{
    QStringList result;
    for (const TRuleFileEntry &entry : std::as_const(m_f->config().idsrulefilelist))
        result.append(entry.path);
    return result;
}

// The search ignores case: "PORTSCAN" must find "portscan:", "portscan.log" and "PortScan" in
// turn, each search starting after the current match.
void TestRulesetEditor::searchContinuesAfterTheMatchAndStopsAtTheEnd()
{
    m_f->pages.editor->showtext(QString::fromLatin1(SnortConf));
    const QString text = editor()->toPlainText();
    const QList<qsizetype> matches = {text.indexOf(QStringLiteral("portscan:")),
                                      text.indexOf(QStringLiteral("portscan.log")),
                                      text.indexOf(QStringLiteral("PortScan"))};
    for (qsizetype match : matches) {
        search(QStringLiteral("PORTSCAN"));
        QCOMPARE(editor()->textCursor().selectionStart(), match);
        QCOMPARE(editor()->textCursor().selectedText().toUpper(), QStringLiteral("PORTSCAN"));
    }
    // No wrap: the last match stays selected.
    search(QStringLiteral("PORTSCAN"));
    QCOMPARE(editor()->textCursor().selectionStart(), matches.last());
    // Reaching the end shows no message.
    QVERIFY(m_f->shownTexts().isEmpty());
}

void TestRulesetEditor::newSearchTextRestartsFromTheTop()
{
    m_f->pages.editor->showtext(QString::fromLatin1(SnortConf));
    // Two searches move the selection past the first match.
    search(QStringLiteral("portscan"));
    search(QStringLiteral("portscan"));
    QVERIFY(editor()->textCursor().selectionStart() > 0);

    // Changing the search text alone puts the cursor back at 0 and drops the selection.
    m_f->control<QLineEdit>("findtextedit")->setText(QStringLiteral("rules"));
    QCOMPARE(editor()->textCursor().position(), 0);
    QVERIFY(!editor()->textCursor().hasSelection());
    click("idsrulesearch");
    QCOMPARE(editor()->textCursor().selectionStart(),
             editor()->toPlainText().indexOf(QStringLiteral("rules")));
}

// With a cursor but no selection, the search starts at the top rather than at the cursor: "var" is
// found at offset 0.
void TestRulesetEditor::searchWithoutSelectionStartsAtTheTop()
{
    m_f->pages.editor->showtext(QString::fromLatin1(SnortConf));
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(
        static_cast<int>(editor()->toPlainText().indexOf(QStringLiteral("include"))));
    editor()->setTextCursor(cursor);
    search(QStringLiteral("var"));
    QCOMPARE(editor()->textCursor().selectionStart(), 0);
}

void TestRulesetEditor::enterInTheSearchTextSearches()
{
    m_f->pages.editor->showtext(QString::fromLatin1(SnortConf));
    QLineEdit *find = m_f->control<QLineEdit>("findtextedit");
    find->setText(QStringLiteral("LOCAL"));
    // Return in the search field searches; "LOCAL" selects "local", so the match keeps the
    // editor's own case.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(editor()->textCursor().selectedText(), QStringLiteral("local"));
}

void TestRulesetEditor::saveAsksThenWritesAndReads_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Save asks "Save changes?" as a question. Yes writes the LF-only editor text back with CRLF,
// giving SnortConf exactly, then reads it into the rule list and enables apply. No leaves the
// file, the list and apply as they were.
void TestRulesetEditor::saveAsksThenWritesAndReads()
{
    QFETCH(bool, yes);
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), "old\r\n");
    path()->setText(file);
    editor()->setPlainText(QString::fromLatin1(SnortConf).remove(QLatin1Char('\r')));
    MessageBox::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    click("saveidsbutton");

    QCOMPARE(m_f->shownTexts(), QStringList{QStringLiteral("Save changes?")});
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Question);
    QCOMPARE(fileContent(file), yes ? SnortConf : QByteArray("old\r\n"));
    const QStringList read =
        yes ? QStringList{QStringLiteral("$RULE_PATH/local.rules")} : QStringList();
    QCOMPARE(ruleFiles(), read);
    // The rules wizard shows what was read.
    QCOMPARE(m_f->control<QTreeWidget>("idsrulefilelist")->topLevelItemCount(), read.size());
    QCOMPARE(applyEnabled(), yes);
}

// A file with LF endings is saved with LF. The loaded text ends with an empty line, so the
// appended line comes after it, and the save ends the last line with a newline.
void TestRulesetEditor::saveKeepsTheFilesLineEnding()
{
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), "var A 1\nvar B 2\n");
    path()->setText(file);
    click("Resetrulebutton");
    QCOMPARE(editor()->toPlainText(), QStringLiteral("var A 1\nvar B 2\n"));
    editor()->appendPlainText(QStringLiteral("var C 3"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    click("saveidsbutton");
    QCOMPARE(fileContent(file), QByteArray("var A 1\nvar B 2\n\nvar C 3\n"));
}

void TestRulesetEditor::savingAnEmptyEditorAsksAboutTheWizards_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yes");
    QTest::newRow("empty, no") << QString() << false;
    QTest::newRow("blank, no") << QStringLiteral("\n  \n") << false;
    QTest::newRow("empty, yes") << QString() << true;
}

// An empty or blank editor gets a stronger question instead of "Save changes?". Yes empties the
// file and the rule list; No keeps both.
void TestRulesetEditor::savingAnEmptyEditorAsksAboutTheWizards()
{
    QFETCH(QString, text);
    QFETCH(bool, yes);
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    path()->setText(file);
    click("Resetrulebutton");
    QCOMPARE(ruleFiles(), QStringList{QStringLiteral("$RULE_PATH/local.rules")});
    // Drops messages from the load, so only the save question is compared.
    MessageBox::clearShown();
    editor()->setPlainText(text);
    MessageBox::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    click("saveidsbutton");

    QCOMPARE(m_f->shownTexts(),
             QStringList{QStringLiteral("The editor is empty. Saving will clear the configuration "
                                        "file and every wizard. Save anyway?")});
    QCOMPARE(fileContent(file).isEmpty(), yes);
    QCOMPARE(ruleFiles().isEmpty(), yes);
}

// Without a path nothing is asked or written and apply stays off.
void TestRulesetEditor::saveWithoutPathDoesNothing()
{
    editor()->setPlainText(QStringLiteral("text"));
    click("saveidsbutton");
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!applyEnabled());
}

void TestRulesetEditor::longLinesAreShownCutAndNotSaved()
{
    // Ten megabytes on one line would freeze the editor for many seconds.
    const QByteArray longLine(10 * 1024 * 1024, 'x');
    const QByteArray content = "var HOME_NET any\r\n# " + longLine + "\r\ninclude a.rules\r\n";
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), content);
    path()->setText(file);
    click("Resetrulebutton");
    // Splitting on '\n' gives four parts: the three lines and the empty text after the final
    // newline.
    const QStringList lines = editor()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // The long comment line is shown shortened, with some slack beyond maxrulesetlinelength.
    QVERIFY(lines.at(1).size() < maxrulesetlinelength + 50);
    QCOMPARE(lines.at(2), QStringLiteral("include a.rules"));
    QVERIFY(editor()->isReadOnly());
    // The reader still finds the include after the long line.
    QCOMPARE(ruleFiles(), QStringList{QStringLiteral("a.rules")});

    // Although Yes is queued, saving only shows one information message and the file keeps its
    // original bytes.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    click("saveidsbutton");
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Information);
    QCOMPARE(fileContent(file), content);

    // A file of ordinary lines is editable again.
    const QString plain = m_f->writeFile(QStringLiteral("plain.conf"), SnortConf);
    path()->setText(plain);
    click("Resetrulebutton");
    QVERIFY(!editor()->isReadOnly());
}

// One byte over maxconfigurationfilebytes: only the too-large message appears, and the editor text
// and rule list stay as before.
void TestRulesetEditor::oversizedFileIsNotLoaded()
{
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    QFile grown(file);
    QVERIFY(grown.resize(maxconfigurationfilebytes + 1));
    m_f->config().addrulefile(QStringLiteral("kept.rules"));
    editor()->setPlainText(QStringLiteral("before"));
    path()->setText(file);
    click("Resetrulebutton");
    QCOMPARE(m_f->shownTexts(), QStringList{configurationfiletoolarge(file)});
    QCOMPARE(editor()->toPlainText(), QStringLiteral("before"));
    QCOMPARE(ruleFiles(), QStringList{QStringLiteral("kept.rules")});
}

// No path: nothing shown and nothing changes. Missing file: "Ruleset not found", the editor is
// cleared and the rule list kept. Existing file: the text without '\r', and the rule list replaced
// by what was read.
void TestRulesetEditor::reload_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rules");
    const QString before = QStringLiteral("before");
    const QStringList kept{QStringLiteral("kept.rules")};
    QTest::newRow("no path") << QString() << QStringList() << before << kept;
    QTest::newRow("missing file") << QStringLiteral("missing.conf")
                                  << QStringList{QStringLiteral("Ruleset not found")} << QString()
                                  << kept;
    QTest::newRow("existing file") << QStringLiteral("snort.conf") << QStringList()
                                   << QString::fromLatin1(SnortConf).remove(QLatin1Char('\r'))
                                   << QStringList{QStringLiteral("$RULE_PATH/local.rules")};
}

void TestRulesetEditor::reload()
{
    QFETCH(QString, file);
    QFETCH(QStringList, shown);
    QFETCH(QString, text);
    QFETCH(QStringList, rules);
    m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    m_f->config().addrulefile(QStringLiteral("kept.rules"));
    editor()->setPlainText(QStringLiteral("before"));
    path()->setText(file.isEmpty() ? QString() : m_f->dir.filePath(file));

    click("Resetrulebutton");
    QCOMPARE(m_f->shownTexts(), shown);
    QCOMPARE(editor()->toPlainText(), text);
    QCOMPARE(ruleFiles(), rules);
}

// With the rule-file list locked, reload and save are both refused with the same message and the
// window moves to page 24. The editor text, the file and the list stay untouched.
void TestRulesetEditor::readerRefusedWhileAListIsLocked()
{
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    path()->setText(file);
    m_f->config().addrulefile(QStringLiteral("kept.rules"));
    m_f->config().setlocked(TEditList::rulefiles, true);
    editor()->setPlainText(QStringLiteral("edited"));

    click("Resetrulebutton");
    click("saveidsbutton");
    const QString refusal = QStringLiteral("Ruleset wizard: modify the list first");
    QCOMPARE(m_f->shownTexts(), (QStringList{refusal, refusal}));
    QCOMPARE(m_f->window->currentPage(), 24);
    QCOMPARE(editor()->toPlainText(), QStringLiteral("edited"));
    QCOMPARE(fileContent(file), SnortConf);
    QCOMPARE(ruleFiles(), QStringList{QStringLiteral("kept.rules")});
}

// The dialog opens in the folder of the current path, even though old.conf itself does not exist;
// the chosen file is loaded, read and marks apply.
void TestRulesetEditor::chooserLoadsTheChosenFile()
{
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    path()->setText(m_f->dir.filePath(QStringLiteral("old.conf")));
    FileDialog::setNextFileName(file);
    click("setrulesetbutton");

    QCOMPARE(path()->text(), file);
    QCOMPARE(editor()->toPlainText(), QString::fromLatin1(SnortConf).remove(QLatin1Char('\r')));
    QCOMPARE(ruleFiles(), QStringList{QStringLiteral("$RULE_PATH/local.rules")});
    QVERIFY(applyEnabled());
    QCOMPARE(FileDialog::asked().size(), 1);
    const FileDialog::Asked asked = FileDialog::asked().first();
    QCOMPARE(asked.title, QStringLiteral("Snort ruleset"));
    QCOMPARE(asked.filter, QStringLiteral("Snort Wizardset (*)"));
    QCOMPARE(asked.dir, m_f->dir.path());
}

// No file name is queued for the dialog, and the path, editor and apply button stay as they were.
void TestRulesetEditor::cancelledChooserChangesNothing()
{
    path()->setText(QStringLiteral("/no/such/folder/snort.conf"));
    editor()->setPlainText(QStringLiteral("before"));
    click("setrulesetbutton");
    QCOMPARE(path()->text(), QStringLiteral("/no/such/folder/snort.conf"));
    QCOMPARE(editor()->toPlainText(), QStringLiteral("before"));
    QVERIFY(!applyEnabled());
    // The dialog starts nowhere in particular when the folder does not exist.
    QCOMPARE(FileDialog::asked().first().dir, QString());
}

// A path that does not exist, an existing file that is not executable, and a script that writes
// its argument count and first argument into "<script>.out".
void TestRulesetEditor::externalEditor_data()
{
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("missing") << QStringLiteral("nosuch-editor") << QByteArray()
                             << QStringList{QStringLiteral("EXE-File doesn\u00b4t exist")};
    QTest::newRow("not a program")
        << QStringLiteral("notes.txt") << QByteArray("just text")
        << QStringList{QStringLiteral("External editor couldn\u00b4t be started")};
    QTest::newRow("started") << QStringLiteral("editor.sh")
                             << QByteArray("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\n")
                             << QStringList();
}

void TestRulesetEditor::externalEditor()
{
    QFETCH(QString, editorName);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, shown);
    const QString editorPath = m_f->dir.filePath(editorName);
    if (!script.isEmpty()) {
        m_f->writeFile(editorName, script);
        // Only the script is made executable; notes.txt stays plain, so starting it fails.
        if (script.startsWith("#!"))
            QFile::setPermissions(editorPath,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A path that a shell would split or expand reaches the editor as one argument.
    const QString conf = m_f->dir.filePath(QStringLiteral("my snort's $HOME.conf"));
    path()->setText(conf);
    m_f->control<QLineEdit>("externalidsruleedit")->setText(editorPath);

    click("startexternalruleeditbutton");
    QCOMPARE(m_f->shownTexts(), shown);
    QCOMPARE(applyEnabled(), shown.isEmpty());
    // The editor runs as a separate process, so QTRY waits for its output: "1|" plus the path
    // shows that exactly one argument arrived, unchanged.
    if (shown.isEmpty()) {
        QTRY_VERIFY(QFile::exists(editorPath + QStringLiteral(".out")));
        QTRY_COMPARE(QString::fromUtf8(fileContent(editorPath + QStringLiteral(".out"))),
                     QStringLiteral("1|") + conf);
    }
}

// The chosen program goes into the editor field and enables apply.
void TestRulesetEditor::externalEditorChooser()
{
    FileDialog::setNextFileName(QStringLiteral("/usr/bin/editor"));
    click("setexternalruleedit");
    QCOMPARE(m_f->control<QLineEdit>("externalidsruleedit")->text(),
             QStringLiteral("/usr/bin/editor"));
    QVERIFY(applyEnabled());
    const FileDialog::Asked asked = FileDialog::asked().first();
    QCOMPARE(asked.title, QStringLiteral("Select an external editor"));
    QCOMPARE(asked.filter, QStringLiteral("External rules editor (*)"));
}

// writesettings stores the path and editor in the window's settings; readsettings restores both
// fields, loads the file into the editor and fills the rule tree with its one include.
void TestRulesetEditor::settingsAndTheLoadedText()
{
    const QString file = m_f->writeFile(QStringLiteral("snort.conf"), SnortConf);
    path()->setText(file);
    m_f->control<QLineEdit>("externalidsruleedit")->setText(QStringLiteral("/usr/bin/vi"));
    QString error;
    QVERIFY2(m_f->session->writesettings(&error), qPrintable(error));
    QCOMPARE(m_f->window->settings().Rulefile, file);
    QCOMPARE(m_f->window->settings().ExternalIDSeditor, QStringLiteral("/usr/bin/vi"));

    path()->clear();
    m_f->control<QLineEdit>("externalidsruleedit")->clear();
    m_f->session->readsettings();
    QCOMPARE(path()->text(), file);
    QCOMPARE(m_f->control<QLineEdit>("externalidsruleedit")->text(), QStringLiteral("/usr/bin/vi"));
    QCOMPARE(editor()->toPlainText(), QString::fromLatin1(SnortConf).remove(QLatin1Char('\r')));
    QCOMPARE(m_f->control<QTreeWidget>("idsrulefilelist")->topLevelItemCount(), 1);

    // The text shown by the load is saved with the file's own line ending.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    click("saveidsbutton");
    QCOMPARE(fileContent(file), SnortConf);
}

// Supplies main and runs every private slot; the moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestRulesetEditor)
#include "tst_ruleseteditor.moc"
