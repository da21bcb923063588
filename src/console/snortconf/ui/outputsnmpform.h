/*
 * Declares the SNMP output box; its form() and setForm() exchange a TSnmpOutputForm with the
 * wizard page, and addClicked asks the page to store the composed line.
 */
#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qv {

// "SNMP": the trap_snmp plugin, sending traps or informs.
class OutputSnmpForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputSnmpForm(QWidget *parent = nullptr);

    TSnmpOutputForm form() const;
    void setForm(const TSnmpOutputForm &form);

signals:
    void addClicked();

private:
    QLineEdit *m_snmpsensoridedit;
    QRadioButton *m_snmptrapradio;
    QRadioButton *m_snmpinformradio;
    QLineEdit *m_snmpversionedit;
    QLineEdit *m_snmpportedit;
    QLineEdit *m_snmpsecurityedit;
    // The authentication and privacy switches; no shown code enables or disables the controls
    // beside them.
    QCheckBox *m_snmpauth;
    QCheckBox *m_snmppriv;
    QComboBox *m_snmpauthcombo;
    QLineEdit *m_snmpauthpassedit;
    QComboBox *m_snmpprivciphercombo;
    QLineEdit *m_snmpprivpassedit;
    QLineEdit *m_snmpaddressedit;
    QLineEdit *m_snmpcommunityedit;
};

} // namespace qv
