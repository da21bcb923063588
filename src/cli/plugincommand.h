#pragma once

#include <QStringList>
#include <QTextStream>

namespace qv::cli {

// "blockips PLUGIN FOLDER": calls the AutoBlock plugin's blockips with the entries read from
// standard input, one a line. The console runs this in a short-lived process of its own, so a
// plugin that crashes or hangs never takes the console with it.
int runBlockips(const QStringList &arguments, QTextStream &in, QTextStream &err);
// "loadsetup PLUGIN": lets the plugin show its own setup.
int runLoadsetup(const QStringList &arguments, QTextStream &err);

} // namespace qv::cli
