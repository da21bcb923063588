/*
 * Lays out a read-only status page in one column: a growing, unwrapped list of error lines, a form
 * of three on/off labels, and a read-only command-line box with a copy button. Callers fill it
 * through appendError, clearErrors, setSummary and setCommandLine; the text widgets are read-only
 * and the labels are plain labels.
 */
#include "console/shell/ui/overviewpage.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Turns a flag into the word shown in the summary labels.
QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

OverviewPage::OverviewPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("overviewpage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    m_logerrors = new QPlainTextEdit(this);
    m_logerrors->setObjectName(QStringLiteral("logerrors"));
    m_logerrors->setReadOnly(true);
    m_logerrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *errorsLabel = new QLabel(QStringLiteral("Configuration errors:"), this);
    errorsLabel->setBuddy(m_logerrors);
    layout->addWidget(errorsLabel);
    // Stretch factor 1 gives the error list all spare height.
    layout->addWidget(m_logerrors, 1);

    auto *form = new QFormLayout;
    form->setVerticalSpacing(2);
    m_soundtypelabel =
        addSummary(form, QStringLiteral("soundtypelabel"), QStringLiteral("Alarm sound:"));
    m_executelabel = addSummary(form, QStringLiteral("executelabel"),
                                QStringLiteral("Execute Application when receiving alert:"));
    m_emaillabel = addSummary(form, QStringLiteral("emaillabel"), QStringLiteral("E-Mail alerts:"));
    layout->addLayout(form);

    m_snortcommand = new QLineEdit(this);
    m_snortcommand->setObjectName(QStringLiteral("snortcommand"));
    m_snortcommand->setReadOnly(true);
    auto *commandLabel = new QLabel(QStringLiteral("Snort commandline:"), this);
    commandLabel->setBuddy(m_snortcommand);
    auto *copy = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    copy->setObjectName(QStringLiteral("copyclipboardbutton"));
    connect(copy, &QPushButton::clicked, this, &OverviewPage::copycommandtoclipboard);
    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(m_snortcommand, 1);
    commandRow->addWidget(copy);
    layout->addWidget(commandLabel);
    layout->addLayout(commandRow);
}

QLabel *OverviewPage::addSummary(QFormLayout *form, const QString &name, const QString &caption)
{
    // Each summary label shows "off" until setSummary is first called.
    auto *label = new QLabel(onOff(false), this);
    label->setObjectName(name);
    form->addRow(caption, label);
    return label;
}

void OverviewPage::appendError(const QString &line)
{
    m_logerrors->appendPlainText(line);
}

void OverviewPage::clearErrors()
{
    m_logerrors->clear();
}

QString OverviewPage::commandLine() const
{
    return m_snortcommand->text();
}

void OverviewPage::setCommandLine(const QString &commandline)
{
    m_snortcommand->setText(commandline);
    // Moves the view back to the start, so a line longer than the box shows its beginning rather
    // than its end.
    m_snortcommand->setCursorPosition(0);
    // A long command line is cut off by the box; the tooltip shows it whole.
    m_snortcommand->setToolTip(commandline);
}

// Arguments map to labels by name, not by row order: the form lists sound first, then execute,
// then email.
void OverviewPage::setSummary(bool execute, bool sound, bool email)
{
    m_executelabel->setText(onOff(execute));
    m_soundtypelabel->setText(onOff(sound));
    m_emaillabel->setText(onOff(email));
}

void OverviewPage::copycommandtoclipboard()
{
    // Selecting only marks the text in the box; the clipboard gets the full text whether or not
    // all of it is visible.
    m_snortcommand->selectAll();
    QGuiApplication::clipboard()->setText(m_snortcommand->text());
}

} // namespace qv
