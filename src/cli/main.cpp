/*
 * Entry point of the command-line tool. It drops the program name, takes the first argument as the
 * verb, and hands the rest to the matching command, whose return value becomes the exit status.
 * Standard input is opened only for blockips.
 */
#include "cli/blocklistcommand.h"
#include "cli/exitcodes.h"
#include "cli/helptext.h"
#include "cli/plugincommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString verb = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (verb == QLatin1String("blocklist"))
        return qv::cli::runBlocklist(arguments, out, err);
    if (verb == QLatin1String("blockips")) {
        QTextStream in(stdin);
        return qv::cli::runBlockips(arguments, in, err);
    }
    if (verb == QLatin1String("loadsetup"))
        return qv::cli::runLoadsetup(arguments, err);
    if (verb == QLatin1String("help") || verb == QLatin1String("--help") ||
        verb == QLatin1String("-h")) {
        out << qv::cli::helptext();
        return qv::cli::exitcode::Success;
    }
    // An empty argument list and an unrecognized verb both end here with the usage exit code.
    err << (verb.isEmpty() ? QStringLiteral("quorvane-cli: no verb given\n")
                           : QStringLiteral("quorvane-cli: unknown verb ") + verb + u'\n')
        << qv::cli::helptext();
    return qv::cli::exitcode::Usage;
}
