/*
 * Builds the database output box: an alert/log radio pair, type, encoding and detail lists, and
 * edits for host, port, database name, user, password and sensor. form() reads every control into
 * a TDatabaseOutputForm and setForm() writes one back, so the page can show an existing line and
 * read it again. The Add button only re-emits addClicked.
 */
#include "console/snortconf/ui/outputdatabaseform.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/ui/outputformwidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

OutputDatabaseForm::OutputDatabaseForm(QWidget *parent)
    : QGroupBox(QStringLiteral("Database output"), parent),
      m_dbalertradio(newoutputradio(this, "dbalertradio", QStringLiteral("Alert"))),
      m_dblogradio(newoutputradio(this, "dblogradio", QStringLiteral("Log"))),
      m_dbtypecombo(newoutputcombo(this, "dbtypecombo", databasetypes(), true)),
      m_dbhostedit(newoutputedit(this, "dbhostedit")),
      m_dbportedit(newoutputedit(this, "dbportedit", 5)),
      m_dbnamedbedit(newoutputedit(this, "dbnamedbedit")),
      m_dbuseredit(newoutputedit(this, "dbuseredit")),
      m_dbpassedit(newoutputedit(this, "dbpassedit")),
      m_dbsensoredit(newoutputedit(this, "dbsensoredit")),
      m_dbencodecombo(newoutputcombo(this, "dbencodecombo", databaseencodings(), false)),
      m_dbdetailcombo(newoutputcombo(this, "dbdetailcombo", databasedetails(), true))
{
    QFormLayout *layout = newoutputformlayout(this);
    // Alert is the starting choice. Once both radios sit in the same row widget they exclude each
    // other, so checking one clears the other.
    m_dbalertradio->setChecked(true);
    layout->addRow(newoutputrow(this, {m_dbalertradio, m_dblogradio}));
    layout->addRow(QStringLiteral("Type:"), m_dbtypecombo);
    layout->addRow(QStringLiteral("Host:"), m_dbhostedit);
    // The port edit was created with a limit of five characters, the length of the largest port
    // number 65535, so a 60 pixel field is enough.
    m_dbportedit->setMaximumWidth(60);
    layout->addRow(QStringLiteral("Port:"), m_dbportedit);
    layout->addRow(QStringLiteral("DB name:"), m_dbnamedbedit);
    layout->addRow(QStringLiteral("User:"), m_dbuseredit);
    // Only the on-screen text is masked; form() still returns the password as plain text.
    m_dbpassedit->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Password:"), m_dbpassedit);
    layout->addRow(QStringLiteral("Sensor name:"), m_dbsensoredit);
    layout->addRow(QStringLiteral("Encoding:"), m_dbencodecombo);
    layout->addRow(QStringLiteral("Details:"), m_dbdetailcombo);

    QPushButton *add = newoutputaddbutton(this, "adddatabase");
    layout->addRow(newoutputrow(this, {add}));
    connect(add, &QPushButton::clicked, this, &OutputDatabaseForm::addClicked);
}

TDatabaseOutputForm OutputDatabaseForm::form() const
{
    TDatabaseOutputForm form;
    // Only the log radio is read: log is true when it is checked and false in the alert case.
    form.log = m_dblogradio->isChecked();
    form.type = outputcombotext(m_dbtypecombo);
    form.host = m_dbhostedit->text();
    form.port = m_dbportedit->text();
    form.dbname = m_dbnamedbedit->text();
    form.user = m_dbuseredit->text();
    form.password = m_dbpassedit->text();
    form.sensor = m_dbsensoredit->text();
    form.encoding = outputcombotext(m_dbencodecombo);
    form.detail = outputcombotext(m_dbdetailcombo);
    return form;
}

// The radio chosen by form.log is checked and exclusivity clears the other. The fixed encoding
// list shows no entry when form.encoding matches none of its entries. The editable type and detail
// lists show any text as given.
void OutputDatabaseForm::setForm(const TDatabaseOutputForm &form)
{
    (form.log ? m_dblogradio : m_dbalertradio)->setChecked(true);
    setoutputcombotext(m_dbtypecombo, form.type);
    m_dbhostedit->setText(form.host);
    m_dbportedit->setText(form.port);
    m_dbnamedbedit->setText(form.dbname);
    m_dbuseredit->setText(form.user);
    m_dbpassedit->setText(form.password);
    m_dbsensoredit->setText(form.sensor);
    setoutputcombotext(m_dbencodecombo, form.encoding);
    setoutputcombotext(m_dbdetailcombo, form.detail);
}

} // namespace qv
