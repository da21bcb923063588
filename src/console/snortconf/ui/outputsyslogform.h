/*
 * Declares the syslog output box; form() and setForm() exchange a TSyslogOutputForm with the
 * wizard page, and addClicked asks the page to compose and store the line.
 */
#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qv {

// "Syslog": the alert_syslog plugin.
class OutputSyslogForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputSyslogForm(QWidget *parent = nullptr);

    TSyslogOutputForm form() const;
    void setForm(const TSyslogOutputForm &form);

signals:
    void addClicked();

private:
    // Editable lists, so free text is accepted as well as the listed entries.
    QComboBox *m_syslogfacitilycombo;
    QComboBox *m_syslogprioritycombo;
    QCheckBox *m_syslogconscheck;
    QCheckBox *m_syslogdelaycheck;
    QCheckBox *m_syslogerrorcheck;
    QCheckBox *m_syslogpidcheck;
    QLineEdit *m_sysloghost;
    QLineEdit *m_syslogport;
};

} // namespace qv
