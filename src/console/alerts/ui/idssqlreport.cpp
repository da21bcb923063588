/*
 * Builds the HTML report setup dialog: report and template file paths, a resolve-IP switch, a
 * template editor and a combo of query templates. fields() and setFields() move the three settings
 * to and from SqlReportFields. The editor text lives only in the template file: loadtemplate reads
 * it in and the save button writes it back, while Insert appends the directive for the chosen
 * query.
 */
#include "console/alerts/ui/idssqlreport.h"

#include "console/alerts/alertmailbody.h"
#include "console/alerts/querytemplates.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/base/ui/namedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>

namespace qv {

namespace {

// Gives the folder of the current path only when that path is non-empty and exists. An existing
// /var/www/html/snortreport.html gives /var/www/html; a path not yet on disk gives an empty start.
QString startfolder(const QString &current)
{
    const QFileInfo file(current);
    return !current.isEmpty() && file.exists() ? file.absolutePath() : QString();
}

} // namespace

Tidssqlreport::Tidssqlreport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tidssqlreport"));
    setWindowTitle(tr("Quorvane HTML report setup"));
    resize(587, 373);
    // While shown, the dialog blocks input to the console's other windows, yet sqlreportsetupClick
    // uses show(), which returns at once.
    setWindowModality(Qt::ApplicationModal);
    auto *grid = new QGridLayout(this);

    auto *label1 = newnamed<QLabel>("Label1", this);
    label1->setText(tr("HTML report file:"));
    m_reportedit = newnamed<QLineEdit>("reportedit", this);
    auto *logdirbutton = newnamed<QPushButton>("logdirbutton", this);
    logdirbutton->setText(QStringLiteral("..."));
    logdirbutton->setFixedWidth(32);
    auto *label2 = newnamed<QLabel>("Label2", this);
    label2->setText(tr("HTML report template file:"));
    m_templateedit = newnamed<QLineEdit>("templateedit", this);
    auto *button1 = newnamed<QPushButton>("Button1", this);
    button1->setText(QStringLiteral("..."));
    button1->setFixedWidth(32);
    m_resolveip = newnamed<QCheckBox>("resolveip", this);
    m_resolveip->setText(tr("Resolve IP's"));
    m_templateditor = newnamed<QPlainTextEdit>("templateditor", this);
    m_templateditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_querybox = newnamed<QComboBox>("querybox", this);
    for (const TQueryTemplate &entry : querytemplates())
        m_querybox->addItem(entry.entry);
    // Starts with no query selected; until the user picks one, currentIndex() is -1, and that is
    // the value Insert passes to directiveline.
    m_querybox->setCurrentIndex(-1);
    auto *sqlinsertbutton = newnamed<QToolButton>("sqlinsertbutton", this);
    sqlinsertbutton->setText(tr("Insert"));
    sqlinsertbutton->setToolTip(tr("Insert query"));
    auto *loadbutton = newnamed<QToolButton>("ToolbarButton972", this);
    loadbutton->setText(tr("Load template"));
    auto *savebutton = newnamed<QToolButton>("ToolbarButton971", this);
    savebutton->setText(tr("Save template"));

    grid->addWidget(label1, 0, 0);
    grid->addWidget(m_reportedit, 0, 1);
    grid->addWidget(logdirbutton, 0, 2);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(m_templateedit, 1, 1);
    grid->addWidget(button1, 1, 2);
    grid->addWidget(m_resolveip, 2, 0, 1, 3);
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(m_querybox, 1);
    toolRow->addWidget(sqlinsertbutton);
    toolRow->addWidget(loadbutton);
    toolRow->addWidget(savebutton);
    grid->addLayout(toolRow, 3, 0, 1, 3);
    grid->addWidget(m_templateditor, 4, 0, 1, 3);
    grid->setRowStretch(4, 1);

    connect(logdirbutton, &QPushButton::clicked, this, &Tidssqlreport::logdirbuttonClick);
    connect(button1, &QPushButton::clicked, this, &Tidssqlreport::Button1Click);
    connect(loadbutton, &QToolButton::clicked, this, &Tidssqlreport::ToolbarButton972Click);
    connect(savebutton, &QToolButton::clicked, this, &Tidssqlreport::ToolbarButton971Click);
    connect(sqlinsertbutton, &QToolButton::clicked, this, &Tidssqlreport::sqlinsertbuttonClick);
    for (QLineEdit *edit : {m_reportedit, m_templateedit})
        connect(edit, &QLineEdit::textEdited, this, &Tidssqlreport::changed);
    connect(m_resolveip, &QCheckBox::clicked, this, &Tidssqlreport::changed);
}

SqlReportFields Tidssqlreport::fields() const
{
    return {m_reportedit->text(), m_templateedit->text(), m_resolveip->isChecked()};
}

void Tidssqlreport::setFields(const SqlReportFields &fields)
{
    m_reportedit->setText(fields.SQLReportHTML);
    m_templateedit->setText(fields.SQLReportTemplate);
    m_resolveip->setChecked(fields.SQLDNSResolve);
}

void Tidssqlreport::sqlreportsetupClick()
{
    // Rereads the template before showing, so the editor matches the file whenever the file
    // exists.
    loadtemplate();
    show();
    raise();
}

void Tidssqlreport::loadtemplate()
{
    // When the path is not a regular file, the editor keeps its current text instead of being
    // cleared.
    if (QFileInfo(m_templateedit->text()).isFile())
        m_templateditor->setPlainText(readtextlines(m_templateedit->text()).join(u'\n'));
}

void Tidssqlreport::logdirbuttonClick()
{
    const QString file =
        FileDialog::getFileName(this, tr("Snort HTML report"), startfolder(m_reportedit->text()),
                                tr("Snort HTML report file (*.html *.htm)"));
    // Only a picked file updates the field and emits changed; a cancelled dialog changes nothing.
    if (!file.isEmpty()) {
        m_reportedit->setText(file);
        emit changed();
    }
}

void Tidssqlreport::Button1Click()
{
    const QString file = FileDialog::getFileName(
        this, tr("Snort HTML report template"), startfolder(m_templateedit->text()),
        tr("Snort HTML report template file (*.html *.htm)"));
    if (!file.isEmpty()) {
        m_templateedit->setText(file);
        emit changed();
    }
}

void Tidssqlreport::ToolbarButton972Click()
{
    loadtemplate();
}

void Tidssqlreport::ToolbarButton971Click()
{
    // Without a path there is nowhere to save, so the user is asked to pick one.
    if (m_templateedit->text().isEmpty()) {
        MessageBox::information(this, tr("Select a template file"));
        return;
    }
    QSaveFile file(m_templateedit->text());
    QString text = m_templateditor->toPlainText();
    // Writes DOS line ends plus one trailing CR LF, so editor text a\nb becomes a\r\nb\r\n in the
    // file.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an open,
    // write or commit failure shows the error and leaves the old template as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8() + "\r\n") < 0 ||
        !file.commit()) {
        MessageBox::warning(this, file.errorString());
        return;
    }
    MessageBox::information(this, tr("Template file saved"));
}

void Tidssqlreport::sqlinsertbuttonClick()
{
    // Appends the directive as a new paragraph at the end of the editor, not at the cursor.
    m_templateditor->appendPlainText(directiveline(m_querybox->currentIndex()));
}

} // namespace qv
