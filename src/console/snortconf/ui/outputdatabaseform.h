/*
 * Declares the database output box, whose form() and setForm() exchange a TDatabaseOutputForm with
 * the wizard page and whose addClicked asks the page to store the line.
 */
#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qv {

// "Database output": the database plugin.
class OutputDatabaseForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputDatabaseForm(QWidget *parent = nullptr);

    TDatabaseOutputForm form() const;
    void setForm(const TDatabaseOutputForm &form);

signals:
    void addClicked();

private:
    // The alert and log radios; form() records only whether log is checked.
    QRadioButton *m_dbalertradio;
    QRadioButton *m_dblogradio;
    QComboBox *m_dbtypecombo;
    QLineEdit *m_dbhostedit;
    QLineEdit *m_dbportedit;
    QLineEdit *m_dbnamedbedit;
    QLineEdit *m_dbuseredit;
    QLineEdit *m_dbpassedit;
    QLineEdit *m_dbsensoredit;
    QComboBox *m_dbencodecombo;
    QComboBox *m_dbdetailcombo;
};

} // namespace qv
