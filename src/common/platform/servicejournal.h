#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The last lines a service wrote, as its service manager keeps them: the systemd journal of
// the service's unit, read with `journalctl` (found on PATH, run with an argument list, never
// through a shell). Oldest first; empty when the name cannot be a unit or the journal cannot
// be read (a user outside the journal's readers sees nothing of system units).
QStringList servicejournallines(const QString &name, int count);

} // namespace qv
