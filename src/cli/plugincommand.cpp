/*
 * Runs the two plugin verbs. Each checks its argument count, calls the matching autoblockplugin
 * function with the plugin path, and turns the CallResult into an exit code and an error line
 * through exitCodeOf.
 */
#include "cli/plugincommand.h"

#include "cli/exitcodes.h"
#include "console/alerts/autoblockplugin.h"

namespace qv::cli {

namespace {

// A missing file maps to Unreadable; a load or export failure maps to PluginUnusable.
int exitCodeOf(autoblockplugin::CallResult result, const QString &path, QTextStream &err)
{
    switch (result) {
    case autoblockplugin::CallResult::Called:
        return exitcode::Success;
    case autoblockplugin::CallResult::NotUsable:
        err << "quorvane-cli: no plugin file " << path << " (or its path is longer than "
            << autoblockplugin::MaxPathLength << " characters)\n";
        return exitcode::Unreadable;
    case autoblockplugin::CallResult::NotLoaded:
        err << "quorvane-cli: " << path << " is not a loadable library\n";
        return exitcode::PluginUnusable;
    case autoblockplugin::CallResult::NoExport:
        err << "quorvane-cli: " << path << " exports no such function\n";
        return exitcode::PluginUnusable;
    }
    // Reached only for a value outside the four listed enumerators, which then counts as an
    // unusable plugin.
    return exitcode::PluginUnusable;
}

} // namespace

int runBlockips(const QStringList &arguments, QTextStream &in, QTextStream &err)
{
    if (arguments.size() != 2) {
        err << "usage: quorvane-cli blockips PLUGIN FOLDER < ENTRIES\n";
        return exitcode::Usage;
    }
    QStringList entries;
    QString line;
    // Empty lines are skipped, so a trailing blank line adds no empty entry; an empty input calls
    // blockips with an empty list.
    while (in.readLineInto(&line))
        if (!line.isEmpty())
            entries.append(line);
    return exitCodeOf(autoblockplugin::blockips(arguments[0], arguments[1], entries), arguments[0],
                      err);
}

int runLoadsetup(const QStringList &arguments, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: quorvane-cli loadsetup PLUGIN\n";
        return exitcode::Usage;
    }
    return exitCodeOf(autoblockplugin::loadsetup(arguments[0]), arguments[0], err);
}

} // namespace qv::cli
