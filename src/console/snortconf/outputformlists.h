#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The choices the output plugin forms offer, in the order they are shown.
QStringList syslogfacilities();
QStringList syslogpriorities();
// The syslog options that are switches, in the order they are written.
QStringList syslogoptionnames();
QStringList databasetypes();
QStringList databaseencodings();
QStringList databasedetails();
QStringList xmldetails();
QStringList snmpauthprotocols();
QStringList snmpprivciphers();
QStringList csvfieldnames();

// Appends a field name to the CSV options ("a,b" + "c" gives "a,b,c"); an empty field adds only
// the separator, as the form's add button does with no field chosen.
QString appendcsvfield(const QString &options, const QString &field);

} // namespace qv
