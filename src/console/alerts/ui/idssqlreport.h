#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

// What the report setup window edits; Apply copies it into the settings while the report is on.
struct SqlReportFields
{
    QString SQLReportHTML;
    QString SQLReportTemplate;
    bool SQLDNSResolve = false;
};

// Tidssqlreport, "Quorvane HTML report setup": the report file, the template file with its
// editor and the query directives to insert into it.
class Tidssqlreport : public QDialog
{
    Q_OBJECT

public:
    explicit Tidssqlreport(QWidget *parent = nullptr);

    SqlReportFields fields() const;
    void setFields(const SqlReportFields &fields);
    // The main window's "Setup": the template file loaded into the editor when it exists.
    void sqlreportsetupClick();

signals:
    void changed();

private:
    void logdirbuttonClick();
    void Button1Click();
    void ToolbarButton972Click();
    void ToolbarButton971Click();
    void sqlinsertbuttonClick();
    void loadtemplate();

    QLineEdit *m_reportedit = nullptr;
    QLineEdit *m_templateedit = nullptr;
    QCheckBox *m_resolveip = nullptr;
    QPlainTextEdit *m_templateditor = nullptr;
    QComboBox *m_querybox = nullptr;
};

} // namespace qv
