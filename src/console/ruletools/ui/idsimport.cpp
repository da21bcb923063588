/*
 * Collects rule text in an editable pane, where it can be typed, pasted or appended from files,
 * and hands it to the management window's ruleset manager. Load only adds text to the pane. Done
 * writes the pane to a working file in the program folder, has the manager read it, deletes the
 * file and closes the window. The management window disables itself while this window is open, and
 * closeEvent enables it again however the window is closed.
 */
#include "console/ruletools/ui/idsimport.h"

#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/ruletools/rulesetmanager.h"
#include "console/ruletools/ui/idsmanageform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

Tidsimport::Tidsimport(Tidsmanageform *manageform, QString programfolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_manageform(manageform),
      m_programfolder(std::move(programfolder))
{
    setObjectName(QStringLiteral("idsimport"));
    setWindowTitle(QStringLiteral("Quorvane rule import"));
    resize(760, 480);
    auto *layout = new QVBoxLayout(this);
    m_importrich = new QPlainTextEdit(this);
    m_importrich->setObjectName(QStringLiteral("importrich"));
    // Long rule lines stay on one line each, so each editor line is one rule line.
    m_importrich->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_importrich, 1);
    auto *bar = new QHBoxLayout;
    auto *load = new QPushButton(QStringLiteral("Load from file"), this);
    load->setObjectName(QStringLiteral("Loadbutton"));
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("Donebutton"));
    connect(load, &QPushButton::clicked, this, &Tidsimport::LoadbuttonClick);
    connect(done, &QPushButton::clicked, this, &Tidsimport::DonebuttonClick);
    bar->addWidget(load);
    bar->addWidget(done);
    bar->addStretch(1);
    layout->addLayout(bar);
}

QPlainTextEdit *Tidsimport::importrich() const
{
    return m_importrich;
}

void Tidsimport::LoadbuttonClick()
{
    // A cancelled dialog returns an empty name, and a file that cannot be opened is ignored
    // without a message.
    const QString name = FileDialog::getOpenFileName(this, QString(), QString(),
                                                     QStringLiteral("Snort rule file (*)"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    // Windows line breaks become plain "\n". The added final break keeps this file's last line
    // apart from text loaded or typed after it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    // The file's lines follow the text directly: a last line without a break joins the first.
    QTextCursor end(m_importrich->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void Tidsimport::DonebuttonClick()
{
    const QString path = QDir(m_programfolder).filePath(QStringLiteral("idsimport.rules"));
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves no half-written working file.
    QSaveFile file(path);
    QByteArray bytes = m_importrich->toPlainText().toUtf8();
    // The last rule gets a final line break even if the pane ends without one.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    // On any failure the message shows the file's error, the window stays open and nothing is
    // read.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageBox::critical(this, file.errorString());
        return;
    }
    // The manager's rules are not cleared here, unlike in openrulefile, so the file's rules are
    // read into the table already loaded.
    m_manageform->manager()->readlib(path, false);
    QFile::remove(path);
    close();
}

void Tidsimport::closeEvent(QCloseEvent *event)
{
    // This runs for Done and for the window's own close button alike, so the management window
    // never stays disabled.
    m_manageform->setEnabled(true);
    event->accept();
}

} // namespace qv
