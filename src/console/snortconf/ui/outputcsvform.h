#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;

namespace qv {

// "CSV output": the csv plugin with the fields it writes.
class OutputCsvForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputCsvForm(QWidget *parent = nullptr);

    TCsvOutputForm form() const;
    void setForm(const TCsvOutputForm &form);

public slots:
    // Appends the chosen field to the options.
    void idscsvaddoptionClick();

signals:
    void addClicked();

private:
    QLineEdit *m_idsnetcsvedit;
    QLineEdit *m_idscsvoptionstext;
    QComboBox *m_idscvslist;
};

} // namespace qv
