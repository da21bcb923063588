/*
 * Parses the key=value control file into a SimControl, starting again from the struct's defaults
 * on each call. A key removed from the file therefore returns to its default on the next read.
 * Numbers that do not parse and empty address lists leave the current value, and unknown keys are
 * skipped.
 */
#include "simcontrol.h"

#include <QFile>
#include <QTextStream>

namespace qv {

namespace {

QStringList listOf(const QString &value)
{
    // Empty parts are dropped before trimming, so "a,,b" gives two items.
    QStringList list = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &item : list)
        item = item.trimmed();
    return list;
}

void setNumber(int &field, const QString &value)
{
    // Text such as "abc" or "" leaves the field unchanged, while "-1" is accepted, so exitafter=-1
    // restores "never".
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        field = number;
}

// An empty list keeps the addresses there were.
void setList(QStringList &field, const QString &value)
{
    const QStringList list = listOf(value);
    if (!list.isEmpty())
        field = list;
}

} // namespace

SimControl readSimControl(const QString &path)
{
    SimControl control;
    QFile file(path);
    // An empty path or an unreadable file yields the defaults.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return control;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // The line splits at the first "=", so a message may itself contain "="; lines without one
        // are skipped like comments.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("alerts"))
            setNumber(control.alerts, value);
        else if (key == QLatin1String("interval"))
            setNumber(control.interval, value);
        else if (key == QLatin1String("exitafter"))
            setNumber(control.exitAfter, value);
        else if (key == QLatin1String("exitcode"))
            setNumber(control.exitCode, value);
        else if (key == QLatin1String("enddelay"))
            setNumber(control.endDelay, value);
        else if (key == QLatin1String("alertfile"))
            control.alertFile = value;
        else if (key == QLatin1String("source"))
            setList(control.sources, value);
        else if (key == QLatin1String("destination"))
            setList(control.destinations, value);
        else if (key == QLatin1String("protocol"))
            control.protocol = value.toUpper();
        else if (key == QLatin1String("message"))
            control.message = value;
    }
    return control;
}

} // namespace qv
