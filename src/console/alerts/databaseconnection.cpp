/*
 * Checks whether the connection fields are enough to use and turns the port text into a number.
 */
#include "console/alerts/databaseconnection.h"

namespace qv {

bool DatabaseConnection::complete() const
{
    return !host.isEmpty() && !database.isEmpty() && !user.isEmpty();
}

int DatabaseConnection::portNumber() const
{
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    // Blank, non-numeric or out-of-range text such as "0" or "70000" falls back to 3306.
    return ok && number > 0 && number < 65536 ? number : DefaultPort;
}

} // namespace qv
