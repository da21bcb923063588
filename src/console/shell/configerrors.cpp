/*
 * Keeps the Overview error lines and the error-seen mark together: adding sets the mark and emits
 * reported, and clear resets both and emits cleared.
 */
#include "console/shell/configerrors.h"

namespace qv {

void TConfigErrors::addconfigerror(const QString &message)
{
    m_errorseen = true;
    const QString line = QStringLiteral("|> ") + message;
    m_lines.append(line);
    emit reported(line);
}

void TConfigErrors::clear()
{
    m_errorseen = false;
    m_lines.clear();
    emit cleared();
}

bool TConfigErrors::errorseen() const
{
    return m_errorseen;
}

QStringList TConfigErrors::lines() const
{
    return m_lines;
}

} // namespace qv
