/*
 * Reads an alert log into a BlockList, cleans it unless asked not to, and prints its entries.
 * "--all" may stand anywhere among the arguments, and exactly one other argument, the file, must
 * remain.
 */
#include "cli/blocklistcommand.h"

#include "cli/exitcodes.h"
#include "console/alerts/alerttextparser.h"
#include "console/alerts/cleanblocklist.h"

namespace qv::cli {

int runBlocklist(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const bool all = arguments.contains(QStringLiteral("--all"));
    QStringList files = arguments;
    files.removeAll(QStringLiteral("--all"));
    if (files.size() != 1 || files.first().startsWith(QLatin1Char('-'))) {
        err << "usage: quorvane-cli blocklist [--all] ALERTFILE\n";
        return exitcode::Usage;
    }
    const auto lines = AlertLines::fromFile(files.first());
    BlockList blocklist;
    // A file that cannot be opened and a log that does not parse both give the Unreadable exit
    // code.
    if (!lines || !parsealertlog(*lines, blocklist)) {
        err << "quorvane-cli: cannot read the alert log " << files.first() << '\n';
        return exitcode::Unreadable;
    }
    if (!all)
        cleanblocklist(blocklist);
    for (const QString &entry : blocklist.entries())
        out << entry << '\n';
    return exitcode::Success;
}

} // namespace qv::cli
