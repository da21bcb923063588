/*
 * Builds the SNMP output box. It holds a sensor id edit, a trap/inform radio pair, and version,
 * port and security name edits. Below them are an authentication row and a privacy row, each a
 * check box followed by a protocol or cipher list and a masked password, then address and
 * community edits. form() reads every control into a TSnmpOutputForm and setForm() writes one
 * back. The Add button only re-emits addClicked for the page to compose and store.
 */
#include "console/snortconf/ui/outputsnmpform.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/ui/outputformwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

OutputSnmpForm::OutputSnmpForm(QWidget *parent)
    : QGroupBox(QStringLiteral("SNMP"), parent),
      m_snmpsensoridedit(newoutputedit(this, "snmpsensoridedit")),
      m_snmptrapradio(newoutputradio(this, "snmptrapradio", QStringLiteral("trap"))),
      m_snmpinformradio(newoutputradio(this, "snmpinformradio", QStringLiteral("inform"))),
      m_snmpversionedit(newoutputedit(this, "snmpversionedit", 3)),
      m_snmpportedit(newoutputedit(this, "snmpportedit")),
      m_snmpsecurityedit(newoutputedit(this, "snmpsecurityedit")),
      m_snmpauth(newoutputcheck(this, "snmpauth", QStringLiteral("Auth."))),
      m_snmppriv(newoutputcheck(this, "snmppriv", QStringLiteral("Priv."))),
      m_snmpauthcombo(newoutputcombo(this, "snmpauthcombo", snmpauthprotocols(), true)),
      m_snmpauthpassedit(newoutputedit(this, "snmpauthpassedit")),
      m_snmpprivciphercombo(newoutputcombo(this, "snmpprivciphercombo", snmpprivciphers(), true)),
      m_snmpprivpassedit(newoutputedit(this, "snmpprivpassedit")),
      m_snmpaddressedit(newoutputedit(this, "snmpaddressedit")),
      m_snmpcommunityedit(newoutputedit(this, "snmpcommunityedit"))
{
    QFormLayout *layout = newoutputformlayout(this);
    layout->addRow(QStringLiteral("SensorID:"), m_snmpsensoridedit);
    // Trap is the starting choice; in their shared row the two radios exclude each other.
    m_snmptrapradio->setChecked(true);
    layout->addRow(newoutputrow(this, {m_snmptrapradio, m_snmpinformradio}));
    // Version and port are capped at 60 pixels wide; the version edit was also created to take at
    // most three characters.
    m_snmpversionedit->setMaximumWidth(60);
    layout->addRow(QStringLiteral("Version:"), m_snmpversionedit);
    m_snmpportedit->setMaximumWidth(60);
    layout->addRow(QStringLiteral("Port:"), m_snmpportedit);
    layout->addRow(QStringLiteral("Security name:"), m_snmpsecurityedit);

    m_snmpauthpassedit->setEchoMode(QLineEdit::Password);
    m_snmpprivpassedit->setEchoMode(QLineEdit::Password);
    m_snmpauthpassedit->setToolTip(QStringLiteral("Authentication password"));
    m_snmpprivpassedit->setToolTip(QStringLiteral("Privacy password"));
    // A minimum of four characters keeps each list readable next to the password edit sharing its
    // row.
    for (QComboBox *combo : {m_snmpauthcombo, m_snmpprivciphercombo})
        combo->setMinimumContentsLength(4);
    // The check box serves as the row's label. Passing stretch false lets the list and password
    // edit fill the row instead of packing at the left.
    layout->addRow(m_snmpauth, newoutputrow(this, {m_snmpauthcombo, m_snmpauthpassedit}, false));
    layout->addRow(m_snmppriv,
                   newoutputrow(this, {m_snmpprivciphercombo, m_snmpprivpassedit}, false));
    layout->addRow(QStringLiteral("IP:"), m_snmpaddressedit);
    layout->addRow(QStringLiteral("Community:"), m_snmpcommunityedit);

    QPushButton *add = newoutputaddbutton(this, "addnetbutton");
    layout->addRow(newoutputrow(this, {add}));
    connect(add, &QPushButton::clicked, this, &OutputSnmpForm::addClicked);
}

TSnmpOutputForm OutputSnmpForm::form() const
{
    TSnmpOutputForm form;
    form.sensorid = m_snmpsensoridedit->text();
    form.inform = m_snmpinformradio->isChecked();
    form.version = m_snmpversionedit->text();
    form.port = m_snmpportedit->text();
    form.security = m_snmpsecurityedit->text();
    // The check boxes are read independently of the controls beside them: with Auth unchecked, the
    // protocol and password typed next to it are still handed on.
    form.auth = m_snmpauth->isChecked();
    form.priv = m_snmppriv->isChecked();
    form.authprotocol = outputcombotext(m_snmpauthcombo);
    form.authpassword = m_snmpauthpassedit->text();
    form.cipher = outputcombotext(m_snmpprivciphercombo);
    form.privpassword = m_snmpprivpassedit->text();
    form.address = m_snmpaddressedit->text();
    form.community = m_snmpcommunityedit->text();
    return form;
}

// The radio chosen by form.inform is checked and exclusivity clears the other. Both lists are
// editable, so any protocol or cipher text is shown as stored.
void OutputSnmpForm::setForm(const TSnmpOutputForm &form)
{
    m_snmpsensoridedit->setText(form.sensorid);
    (form.inform ? m_snmpinformradio : m_snmptrapradio)->setChecked(true);
    m_snmpversionedit->setText(form.version);
    m_snmpportedit->setText(form.port);
    m_snmpsecurityedit->setText(form.security);
    m_snmpauth->setChecked(form.auth);
    m_snmppriv->setChecked(form.priv);
    setoutputcombotext(m_snmpauthcombo, form.authprotocol);
    m_snmpauthpassedit->setText(form.authpassword);
    setoutputcombotext(m_snmpprivciphercombo, form.cipher);
    m_snmpprivpassedit->setText(form.privpassword);
    m_snmpaddressedit->setText(form.address);
    m_snmpcommunityedit->setText(form.community);
}

} // namespace qv
