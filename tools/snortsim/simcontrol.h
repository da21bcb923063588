#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// What the stand-in is told to do while it runs, read from the file named by the environment
// variable SNORTSIM_CONTROL: one "key=value" a line, "#" starts a comment.
//   alerts=N            alerts to write in all (0)
//   interval=MS         time between two alerts (1000)
//   alertfile=NAME      file in the -l folder (alert.ids)
//   source=A[,B...]     source addresses (with ":port" for TCP and UDP), used in turn
//   destination=A[,B...]
//   protocol=TCP|UDP|ICMP (TCP)
//   message=TEXT        the alert's text (Quorvane test alert)
//   exitafter=MS        end by itself this long after the start (never)
//   exitcode=N          the exit code of that end (1)
//   enddelay=MS         after SIGTERM or SIGINT, end this long later, as a busy Snort does (0)
// The file is read again whenever it changes, so a test can change the orders of a running
// stand-in; "exitafter" then counts from the start.
struct SimControl
{
    int alerts = 0;
    int interval = 1000;
    QString alertFile = QStringLiteral("alert.ids");
    QStringList sources = {QStringLiteral("10.1.1.1:1025")};
    QStringList destinations = {QStringLiteral("10.1.1.2:80")};
    QString protocol = QStringLiteral("TCP");
    QString message = QStringLiteral("Quorvane test alert");
    int exitAfter = -1;
    int exitCode = 1;
    int endDelay = 0;
};

// Reads the control file; a missing file or an unknown key leaves the values as they are.
SimControl readSimControl(const QString &path);

} // namespace qv
