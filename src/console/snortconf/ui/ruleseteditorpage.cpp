/*
 * Shows Snort's configuration file as editable text, with its path and an external editor setting
 * beside it. Choosing, reloading or saving the file first passes mayread, which asks the model for
 * a lock refusal. After a load or save it calls the reader installed by setreader, so the model is
 * read again from that path. The line ending and the shortened flag of the last load are kept in
 * members: a save reuses the line ending, and a shortened view makes the editor read-only and
 * blocks saving.
 */
#include "console/snortconf/ui/ruleseteditorpage.h"

#include "console/base/consolesettings.h"
#include "console/base/startfolder.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/snortconf/snortconfig.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// A line edit with the given object name and tooltip, parented to the page.
QLineEdit *pathEdit(const QString &name, const QString &hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    return edit;
}

} // namespace

RulesetEditorPage::RulesetEditorPage(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_config(config)
{
    setObjectName(QStringLiteral("idsrulepage"));
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Configuration file (Snort.conf, -c):"), this));
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    m_idsrulesetedit =
        pathEdit(QStringLiteral("idsrulesetedit"), QStringLiteral("Snort IDS ruleset"), this);
    m_setrulesetbutton = addToolButton(QStringLiteral("setrulesetbutton"), QStringLiteral("..."));
    pathRow->addWidget(m_idsrulesetedit, 1);
    pathRow->addWidget(m_setrulesetbutton);
    layout->addLayout(pathRow);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    m_idsrulesearch = addToolButton(QStringLiteral("idsrulesearch"), QStringLiteral("Search"));
    m_saveidsbutton = addToolButton(QStringLiteral("saveidsbutton"), QStringLiteral("Save"));
    m_Resetrulebutton = addToolButton(QStringLiteral("Resetrulebutton"), QStringLiteral("Reload"));
    m_findtextedit = new QLineEdit(this);
    m_findtextedit->setObjectName(QStringLiteral("findtextedit"));
    toolbar->addWidget(m_idsrulesearch);
    toolbar->addWidget(m_saveidsbutton);
    toolbar->addWidget(m_Resetrulebutton);
    toolbar->addWidget(m_findtextedit, 1);
    layout->addLayout(toolbar);

    m_idsrulewindow = new QPlainTextEdit(this);
    m_idsrulewindow->setObjectName(QStringLiteral("idsrulewindow"));
    m_idsrulewindow->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_idsrulewindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_idsrulewindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The system fixed-width font, resized to the page's own point size, so rule columns line up
    // without changing text size.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    m_idsrulewindow->setFont(fixed);
    layout->addWidget(m_idsrulewindow, 1);

    auto *editorRow = new QHBoxLayout;
    editorRow->setSpacing(4);
    editorRow->addWidget(new QLabel(QStringLiteral("External editor:"), this));
    m_externalidsruleedit = pathEdit(QStringLiteral("externalidsruleedit"),
                                     QStringLiteral("External editor for your ruleset"), this);
    m_setexternalruleedit =
        addToolButton(QStringLiteral("setexternalruleedit"), QStringLiteral("..."));
    m_startexternalruleeditbutton =
        addToolButton(QStringLiteral("startexternalruleeditbutton"), QStringLiteral("Start"));
    editorRow->addWidget(m_externalidsruleedit, 1);
    editorRow->addWidget(m_setexternalruleedit);
    editorRow->addWidget(m_startexternalruleeditbutton);
    layout->addLayout(editorRow);

    // textEdited fires only for user edits, not for setText, so showSettings does not emit
    // changed.
    connect(m_idsrulesetedit, &QLineEdit::textEdited, this, &RulesetEditorPage::changed);
    connect(m_externalidsruleedit, &QLineEdit::textEdited, this, &RulesetEditorPage::changed);
    connect(m_setrulesetbutton, &QToolButton::clicked, this, &RulesetEditorPage::setidsruleset);
    connect(m_idsrulesearch, &QToolButton::clicked, this, &RulesetEditorPage::idsrulesearchClick);
    // Return in the find field searches just as the Search button does.
    connect(m_findtextedit, &QLineEdit::returnPressed, this,
            &RulesetEditorPage::idsrulesearchClick);
    // Any change to the search text moves the cursor to the start and drops the selection, so the
    // next search begins at position 0.
    connect(m_findtextedit, &QLineEdit::textChanged, this, &RulesetEditorPage::findtexteditChange);
    connect(m_saveidsbutton, &QToolButton::clicked, this, &RulesetEditorPage::saveidsrules);
    connect(m_Resetrulebutton, &QToolButton::clicked, this, &RulesetEditorPage::resetidsrule);
    connect(m_setexternalruleedit, &QToolButton::clicked, this,
            &RulesetEditorPage::setexternalidsedit);
    connect(m_startexternalruleeditbutton, &QToolButton::clicked, this,
            &RulesetEditorPage::startexternalruleeditbuttonClick);
}

void RulesetEditorPage::setreader(std::function<void(const QString &)> reader)
{
    // An empty function leaves m_reader false; loads and saves then update only the editor, never
    // the model.
    m_reader = std::move(reader);
}

void RulesetEditorPage::showSettings(const TConsoleSettings &settings)
{
    m_idsrulesetedit->setText(settings.Rulefile);
    m_externalidsruleedit->setText(settings.ExternalIDSeditor);
}

void RulesetEditorPage::collectSettings(TConsoleSettings &settings) const
{
    settings.Rulefile = m_idsrulesetedit->text();
    settings.ExternalIDSeditor = m_externalidsruleedit->text();
}

void RulesetEditorPage::showtext(const QString &content)
{
    showruleset(rulesettextof(content));
}

void RulesetEditorPage::showruleset(const TRulesetText &text)
{
    // Kept so the next save writes the file with the same line ending it was read with.
    m_lineend = text.lineend;
    m_shortened = text.shortened;
    // Shortened lines cannot be saved back intact, so the editor is also made read-only.
    m_idsrulewindow->setReadOnly(text.shortened);
    m_idsrulewindow->setPlainText(text.text);
}

QString RulesetEditorPage::rulesetpath() const
{
    return m_idsrulesetedit->text();
}

void RulesetEditorPage::setidsruleset()
{
    // The dialog opens in existingFolderOf the current path.
    const QString name = FileDialog::getOpenFileName(this, QStringLiteral("Snort ruleset"),
                                                     existingFolderOf(rulesetpath()),
                                                     QStringLiteral("Snort Wizardset (*)"));
    if (name.isEmpty())
        return;
    m_idsrulesetedit->setText(name);
    // changed is emitted as soon as the path changes; if the path is not a file or reading is
    // refused, the new path still stays in the field.
    emit changed();
    if (QFileInfo(name).isFile() && mayread())
        loadandread(name);
}

void RulesetEditorPage::resetidsrule()
{
    const QString path = rulesetpath();
    // An empty path does nothing; mayread shows its own message when it refuses.
    if (path.isEmpty() || !mayread())
        return;
    // A missing file clears the editor but keeps the path.
    if (!QFileInfo(path).isFile()) {
        MessageBox::information(this, QStringLiteral("Ruleset not found"));
        m_idsrulewindow->clear();
        return;
    }
    loadandread(path);
}

void RulesetEditorPage::saveidsrules()
{
    const QString path = rulesetpath();
    if (path.isEmpty() || !mayread())
        return;
    // The check comes before any question, so a shortened view is never written.
    if (m_shortened) {
        MessageBox::information(
            this, QStringLiteral("Lines longer than %1 characters are shown shortened, so the "
                                 "file cannot be saved here. Edit it in the external editor.")
                      .arg(maxrulesetlinelength));
        return;
    }
    TRulesetText text;
    text.text = m_idsrulewindow->toPlainText();
    // Reading an empty file back clears every wizard: that deserves its own question.
    const QString question =
        text.text.trimmed().isEmpty()
            ? QStringLiteral("The editor is empty. Saving will clear the configuration file and "
                             "every wizard. Save anyway?")
            : QStringLiteral("Save changes?");
    if (MessageBox::question(this, question) != QMessageBox::Yes)
        return;
    // The line ending from the last load, or the member's initial value if nothing was loaded.
    text.lineend = m_lineend;
    QString error;
    if (!saverulesettext(path, text, &error)) {
        MessageBox::warning(this, error);
        return;
    }
    // After a successful write the model rereads the file just saved; without a reader only
    // changed is emitted.
    if (m_reader)
        m_reader(path);
    emit changed();
}

void RulesetEditorPage::idsrulesearchClick()
{
    const QString wanted = m_findtextedit->text();
    if (wanted.isEmpty())
        return;
    const QTextCursor current = m_idsrulewindow->textCursor();
    // Search continues after the current selection, otherwise from 0. After a match ending at 40
    // the next search starts at 40, but a bare cursor at 100 restarts at 0.
    const int from = current.hasSelection() ? current.selectionEnd() : 0;
    // Without find flags the search ignores case and is not limited to whole words.
    const QTextCursor found = m_idsrulewindow->document()->find(wanted, from);
    // No further match leaves the cursor as it is; the search does not wrap around to the start.
    if (found.isNull())
        return;
    m_idsrulewindow->setTextCursor(found);
    m_idsrulewindow->setFocus();
}

void RulesetEditorPage::findtexteditChange()
{
    m_idsrulewindow->moveCursor(QTextCursor::Start);
}

void RulesetEditorPage::setexternalidsedit()
{
    const QString name =
        FileDialog::getOpenFileName(this, QStringLiteral("Select an external editor"),
                                    existingFolderOf(m_externalidsruleedit->text()),
                                    QStringLiteral("External rules editor (*)"));
    if (name.isEmpty())
        return;
    m_externalidsruleedit->setText(name);
    emit changed();
}

void RulesetEditorPage::startexternalruleeditbuttonClick()
{
    const QString editor = m_externalidsruleedit->text();
    // The editor must be an existing file; a folder or empty field fails here.
    if (!QFileInfo(editor).isFile()) {
        MessageBox::information(this, QStringLiteral("EXE-File doesn\u00b4t exist"));
        return;
    }
    // The file is handed over as one argument; no shell sees the path.
    if (!QProcess::startDetached(editor, {rulesetpath()})) {
        MessageBox::information(this, QStringLiteral("External editor couldn\u00b4t be started"));
        return;
    }
    // changed is emitted only after the process has started.
    emit changed();
}

QToolButton *RulesetEditorPage::addToolButton(const QString &name, const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    return button;
}

bool RulesetEditorPage::mayread()
{
    // No refusal means reading is allowed; otherwise the refusal's message is shown and its page
    // is emitted so the owner can show the list being edited.
    const std::optional<TLockRefusal> refusal = m_config->lockrefusal();
    if (!refusal)
        return true;
    MessageBox::information(this, refusal->message);
    emit showpanelrequested(refusal->page);
    return false;
}

void RulesetEditorPage::loadandread(const QString &path)
{
    TRulesetText text;
    QString error;
    // On a load failure the warning is shown and both the editor and the model are left unchanged.
    if (!loadrulesettext(path, text, &error)) {
        MessageBox::warning(this, error);
        return;
    }
    // The editor shows the new text, and its line ending is stored, before the model rereads the
    // same path.
    showruleset(text);
    if (m_reader)
        m_reader(path);
}

} // namespace qv
