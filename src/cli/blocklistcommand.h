#pragma once

#include <QStringList>
#include <QTextStream>

namespace qv::cli {

// "blocklist [--all] ALERTFILE": the entries an AutoBlock run would hand to the plugin for that
// alert log, one a line, in order; with --all, as parsed, before the cleaning.
int runBlocklist(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace qv::cli
