/*
 * A read-only text window in a fixed-width font that collects the output lines of the Snort
 * service installation. The Qt::Window flag makes it a separate top-level window even though it
 * has a parent.
 */
#include "setup/ui/serviceconsolewindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qv {

ServiceConsoleWindow::ServiceConsoleWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_output(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("serviceconsole"));
    setWindowTitle(QStringLiteral("Marshlight Snort service install"));
    m_output->setReadOnly(true);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_output);
    resize(560, 240);
}

void ServiceConsoleWindow::appendLine(const QString &line)
{
    // Each line is added at the end as its own paragraph.
    m_output->appendPlainText(line);
}

QString ServiceConsoleWindow::text() const
{
    return m_output->toPlainText();
}

} // namespace qv
