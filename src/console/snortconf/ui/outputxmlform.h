/*
 * Declares the XML output plugin form, a group box whose controls map one to one onto a
 * TXmlOutputForm through form() and setForm().
 */
#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qv {

// "XML": the xml plugin, writing to a file or sending over TCP, HTTP or HTTPS.
class OutputXmlForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputXmlForm(QWidget *parent = nullptr);

    TXmlOutputForm form() const;
    void setForm(const TXmlOutputForm &form);

signals:
    // Emitted by the form's add button; the form itself stores nothing.
    void addClicked();

private:
    QRadioButton *m_xmlalertradio;
    QRadioButton *m_xmllogradio;
    QRadioButton *m_xmlfileradio;
    QRadioButton *m_xmltcpradio;
    QRadioButton *m_xmlhttpradio;
    QRadioButton *m_xmlhttpsradio;
    QLineEdit *m_xmlfileedit;
    QLineEdit *m_xmlhostedit;
    // The port is kept as text; no number is parsed here.
    QLineEdit *m_xmlportedit;
    QLineEdit *m_xmlclientcertedit;
    QLineEdit *m_xmlprivatekeyedit;
    QLineEdit *m_xmlcertserveredit;
    QLineEdit *m_xmlvalidedit;
    QLineEdit *m_xmlsanatizeedit;
    QRadioButton *m_xmlhexradio;
    QRadioButton *m_xmlasciiradio;
    QRadioButton *m_xmlbaseradio;
    QComboBox *m_xmldetailcombo;
};

} // namespace qv
