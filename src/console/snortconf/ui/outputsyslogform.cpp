/*
 * Builds the syslog output box: editable facility and priority lists, and four check boxes named
 * after the openlog option flags. Host and port edits sit under a Snort 2.x heading. form() reads
 * every control into a TSyslogOutputForm and setForm() writes one back. The Add button only
 * re-emits addClicked.
 */
#include "console/snortconf/ui/outputsyslogform.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/ui/outputformwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

OutputSyslogForm::OutputSyslogForm(QWidget *parent)
    : QGroupBox(QStringLiteral("Syslog"), parent),
      m_syslogfacitilycombo(newoutputcombo(this, "syslogfacitilycombo", syslogfacilities(), true)),
      m_syslogprioritycombo(newoutputcombo(this, "syslogprioritycombo", syslogpriorities(), true)),
      m_syslogconscheck(newoutputcheck(this, "syslogconscheck", QStringLiteral("LOG_CONS"))),
      m_syslogdelaycheck(newoutputcheck(this, "syslogdelaycheck", QStringLiteral("LOG_NDELAY"))),
      m_syslogerrorcheck(newoutputcheck(this, "syslogerrorcheck", QStringLiteral("LOG_PERROR"))),
      m_syslogpidcheck(newoutputcheck(this, "syslogpidcheck", QStringLiteral("LOG_PID"))),
      m_sysloghost(newoutputedit(this, "sysloghost")),
      m_syslogport(newoutputedit(this, "syslogport", 5))
{
    QFormLayout *layout = newoutputformlayout(this);
    layout->addRow(QStringLiteral("Facility:"), m_syslogfacitilycombo);
    layout->addRow(QStringLiteral("Priority:"), m_syslogprioritycombo);

    // The four check boxes go in a 2 by 2 grid inside one widget, so together they fill a single
    // full-width form row. LOG_CONS and LOG_NDELAY sit on top, LOG_PERROR and LOG_PID below.
    auto *switches = new QWidget(this);
    auto *grid = new QGridLayout(switches);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_syslogconscheck, 0, 0);
    grid->addWidget(m_syslogdelaycheck, 0, 1);
    grid->addWidget(m_syslogerrorcheck, 1, 0);
    grid->addWidget(m_syslogpidcheck, 1, 1);
    layout->addRow(switches);

    layout->addRow(new QLabel(QStringLiteral("Snort 2.x options:"), this));
    layout->addRow(QStringLiteral("Hostname:"), m_sysloghost);
    // The port edit was limited to five characters at creation, enough for 65535, so it is kept 60
    // pixels wide.
    m_syslogport->setMaximumWidth(60);
    layout->addRow(QStringLiteral("Port:"), m_syslogport);

    QPushButton *add = newoutputaddbutton(this, "addsyslog");
    layout->addRow(newoutputrow(this, {add}));
    connect(add, &QPushButton::clicked, this, &OutputSyslogForm::addClicked);
}

TSyslogOutputForm OutputSyslogForm::form() const
{
    TSyslogOutputForm form;
    // Both lists are editable, so any typed facility or priority text is passed on as it stands.
    form.facility = outputcombotext(m_syslogfacitilycombo);
    form.priority = outputcombotext(m_syslogprioritycombo);
    form.cons = m_syslogconscheck->isChecked();
    form.ndelay = m_syslogdelaycheck->isChecked();
    form.perror = m_syslogerrorcheck->isChecked();
    form.pid = m_syslogpidcheck->isChecked();
    form.host = m_sysloghost->text();
    form.port = m_syslogport->text();
    return form;
}

// Editable lists take the stored text as it stands, so a facility that is not among the entries
// still shows.
void OutputSyslogForm::setForm(const TSyslogOutputForm &form)
{
    setoutputcombotext(m_syslogfacitilycombo, form.facility);
    setoutputcombotext(m_syslogprioritycombo, form.priority);
    m_syslogconscheck->setChecked(form.cons);
    m_syslogdelaycheck->setChecked(form.ndelay);
    m_syslogerrorcheck->setChecked(form.perror);
    m_syslogpidcheck->setChecked(form.pid);
    m_sysloghost->setText(form.host);
    m_syslogport->setText(form.port);
}

} // namespace qv
