/*
 * Builds and reads the XML output plugin form: three exclusive radio choices (alert or log,
 * destination, payload encoding), eight text fields and a detail combo. form() copies the controls
 * into a TXmlOutputForm, and setForm() puts one back, so a stored item can be reopened in the same
 * controls. The add button only re-emits as addClicked, leaving the storing to whoever listens.
 */
#include "console/snortconf/ui/outputxmlform.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/ui/outputformwidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {

// The three choices share one box, so each needs a group of its own.
void group(QWidget *parent, const QList<QRadioButton *> &radios)
{
    // The group is parented to the form, so Qt deletes it with the form. Radios in it exclude only
    // each other, not the radios of the other two groups. The list must not be empty, since
    // first() is used.
    auto *buttons = new QButtonGroup(parent);
    for (QRadioButton *radio : radios)
        buttons->addButton(radio);
    // The first radio of each group is its default: Alert, File and Hex for the three calls below.
    radios.first()->setChecked(true);
}

} // namespace

OutputXmlForm::OutputXmlForm(QWidget *parent)
    : QGroupBox(QStringLiteral("XML"), parent),
      m_xmlalertradio(newoutputradio(this, "xmlalertradio", QStringLiteral("Alert"))),
      m_xmllogradio(newoutputradio(this, "xmllogradio", QStringLiteral("Log"))),
      m_xmlfileradio(newoutputradio(this, "xmlfileradio", QStringLiteral("File"))),
      m_xmltcpradio(newoutputradio(this, "xmltcpradio", QStringLiteral("TCP (9000)"))),
      m_xmlhttpradio(newoutputradio(this, "xmlhttpradio", QStringLiteral("HTTP (80)"))),
      m_xmlhttpsradio(newoutputradio(this, "xmlhttpsradio", QStringLiteral("HTTPS (443)"))),
      m_xmlfileedit(newoutputedit(this, "xmlfileedit")),
      m_xmlhostedit(newoutputedit(this, "xmlhostedit")),
      m_xmlportedit(newoutputedit(this, "xmlportedit", 5)),
      m_xmlclientcertedit(newoutputedit(this, "xmlclientcertedit")),
      m_xmlprivatekeyedit(newoutputedit(this, "xmlprivatekeyedit")),
      m_xmlcertserveredit(newoutputedit(this, "xmlcertserveredit")),
      m_xmlvalidedit(newoutputedit(this, "xmlvalidedit")),
      m_xmlsanatizeedit(newoutputedit(this, "xmlsanatizeedit")),
      m_xmlhexradio(newoutputradio(this, "xmlhexradio", QStringLiteral("Hex"))),
      m_xmlasciiradio(newoutputradio(this, "xmlasciiradio", QStringLiteral("ASCII (data loss)"))),
      m_xmlbaseradio(newoutputradio(this, "xmlbaseradio", QStringLiteral("Base64"))),
      m_xmldetailcombo(newoutputcombo(this, "xmldetailcombo", xmldetails(), true))
{
    group(this, {m_xmlalertradio, m_xmllogradio});
    group(this, {m_xmlfileradio, m_xmltcpradio, m_xmlhttpradio, m_xmlhttpsradio});
    group(this, {m_xmlhexradio, m_xmlasciiradio, m_xmlbaseradio});

    QFormLayout *layout = newoutputformlayout(this);
    layout->addRow(newoutputrow(this, {m_xmlalertradio, m_xmllogradio}));
    // The four destinations sit in a 2 by 2 grid without margins, inside one form row: File and
    // TCP on top, HTTP and HTTPS below.
    auto *protocols = new QWidget(this);
    auto *grid = new QGridLayout(protocols);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_xmlfileradio, 0, 0);
    grid->addWidget(m_xmltcpradio, 0, 1);
    grid->addWidget(m_xmlhttpradio, 1, 0);
    grid->addWidget(m_xmlhttpsradio, 1, 1);
    layout->addRow(protocols);
    layout->addRow(QStringLiteral("File/Script:"), m_xmlfileedit);
    layout->addRow(QStringLiteral("Script-Host:"), m_xmlhostedit);
    m_xmlportedit->setMaximumWidth(60);
    layout->addRow(QStringLiteral("Port:"), m_xmlportedit);
    layout->addRow(QStringLiteral("Client-cert.:"), m_xmlclientcertedit);
    layout->addRow(QStringLiteral("Private key:"), m_xmlprivatekeyedit);
    layout->addRow(QStringLiteral("Server-cert.:"), m_xmlcertserveredit);
    layout->addRow(QStringLiteral("Serverfile:"), m_xmlvalidedit);
    layout->addRow(QStringLiteral("Sanatize (IP/M):"), m_xmlsanatizeedit);
    layout->addRow(newoutputrow(this, {m_xmlhexradio, m_xmlasciiradio, m_xmlbaseradio}));
    QPushButton *add = newoutputaddbutton(this, "addxmlbutton");
    layout->addRow(QStringLiteral("Details:"), newoutputrow(this, {m_xmldetailcombo, add}, false));
    // Clicking add only emits addClicked; the receiver reads the values through form().
    connect(add, &QPushButton::clicked, this, &OutputXmlForm::addClicked);
}

TXmlOutputForm OutputXmlForm::form() const
{
    TXmlOutputForm form;
    // Alert is the only other choice in this group, so log false means Alert.
    form.log = m_xmllogradio->isChecked();
    // With File checked none of these branches runs, and protocol keeps whatever TXmlOutputForm
    // starts with; File has no branch of its own.
    if (m_xmltcpradio->isChecked())
        form.protocol = TXmlProtocol::tcp;
    else if (m_xmlhttpradio->isChecked())
        form.protocol = TXmlProtocol::http;
    else if (m_xmlhttpsradio->isChecked())
        form.protocol = TXmlProtocol::https;
    form.file = m_xmlfileedit->text();
    form.host = m_xmlhostedit->text();
    form.port = m_xmlportedit->text();
    form.clientcert = m_xmlclientcertedit->text();
    form.privatekey = m_xmlprivatekeyedit->text();
    form.servercert = m_xmlcertserveredit->text();
    form.serverfile = m_xmlvalidedit->text();
    form.sanatize = m_xmlsanatizeedit->text();
    // Likewise Hex has no branch; with Hex checked, encoding keeps its initial value.
    if (m_xmlasciiradio->isChecked())
        form.encoding = TXmlEncoding::ascii;
    else if (m_xmlbaseradio->isChecked())
        form.encoding = TXmlEncoding::base64;
    form.detail = outputcombotext(m_xmldetailcombo);
    return form;
}

// Inverse of form(). Checking one radio of an exclusive group unchecks the others, so one
// setChecked per group replaces the previous state. Each text field is overwritten, with empty
// text too.
void OutputXmlForm::setForm(const TXmlOutputForm &form)
{
    (form.log ? m_xmllogradio : m_xmlalertradio)->setChecked(true);
    switch (form.protocol) {
    case TXmlProtocol::file:
        m_xmlfileradio->setChecked(true);
        break;
    case TXmlProtocol::tcp:
        m_xmltcpradio->setChecked(true);
        break;
    case TXmlProtocol::http:
        m_xmlhttpradio->setChecked(true);
        break;
    case TXmlProtocol::https:
        m_xmlhttpsradio->setChecked(true);
        break;
    }
    m_xmlfileedit->setText(form.file);
    m_xmlhostedit->setText(form.host);
    m_xmlportedit->setText(form.port);
    m_xmlclientcertedit->setText(form.clientcert);
    m_xmlprivatekeyedit->setText(form.privatekey);
    m_xmlcertserveredit->setText(form.servercert);
    m_xmlvalidedit->setText(form.serverfile);
    m_xmlsanatizeedit->setText(form.sanatize);
    switch (form.encoding) {
    case TXmlEncoding::hex:
        m_xmlhexradio->setChecked(true);
        break;
    case TXmlEncoding::ascii:
        m_xmlasciiradio->setChecked(true);
        break;
    case TXmlEncoding::base64:
        m_xmlbaseradio->setChecked(true);
        break;
    }
    // The combo text is set last through setoutputcombotext, the counterpart of outputcombotext in
    // form().
    setoutputcombotext(m_xmldetailcombo, form.detail);
}

} // namespace qv
