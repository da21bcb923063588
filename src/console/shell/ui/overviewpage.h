#pragma once

#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

// Page 9, "Overview - Configuration errors": the configuration error list, the on/off summary of
// the alert actions and the Snort command line with its copy button.
class OverviewPage : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewPage(QWidget *parent = nullptr);

    void appendError(const QString &line);
    void clearErrors();

    QString commandLine() const;
    void setCommandLine(const QString &commandline);
    void setSummary(bool execute, bool sound, bool email);

    // "Copy to clipboard": the whole command line, selected, onto the clipboard.
    void copycommandtoclipboard();

private:
    QLabel *addSummary(QFormLayout *form, const QString &name, const QString &caption);

    QPlainTextEdit *m_logerrors = nullptr;
    QLabel *m_soundtypelabel = nullptr;
    QLabel *m_executelabel = nullptr;
    QLabel *m_emaillabel = nullptr;
    QLineEdit *m_snortcommand = nullptr;
};

} // namespace qv
