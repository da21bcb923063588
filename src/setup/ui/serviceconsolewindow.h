#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace qv {

// The console window of the Snort service installation: the lines of the installation while it
// runs.
class ServiceConsoleWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ServiceConsoleWindow(QWidget *parent = nullptr);

    void appendLine(const QString &line);
    QString text() const;

private:
    QPlainTextEdit *m_output = nullptr;
};

} // namespace qv
