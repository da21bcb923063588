// snortsim: a stand-in for Snort that accepts Snort's command line, checks a configuration with
// -T as Snort does, and otherwise runs until it is ended, writing the alerts it is told to write
// (see simcontrol.h).

#include "confcheck.h"
#include "simoptions.h"
#include "simrun.h"
#include "simsay.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

int fail(const QString &problem)
{
    qv::say(problem);
    qv::say(QStringLiteral("Fatal Error, Quitting.."));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qv::SimOptionsParse parse = qv::parseSimOptions(app.arguments().mid(1));
    if (!parse.error.isEmpty())
        return fail(parse.error);
    const qv::SimOptions &options = parse.options;

    if (options.testMode) {
        qv::say(QStringLiteral("Running in Test mode"));
        qv::say(QString());
        qv::say(QStringLiteral("        --== Initializing Snort ==--"));
        qv::say(QStringLiteral("Initializing Output Plugins!"));
    }
    if (options.confFile.isEmpty())
        return fail(QStringLiteral("ERROR: no configuration file given (-c)"));
    if (options.testMode)
        qv::say(QStringLiteral("Parsing Rules file \"%1\"").arg(options.confFile));
    const QString problem = qv::checkConfiguration(options.confFile);
    if (!problem.isEmpty())
        return fail(problem);
    if (!options.logFolder.isEmpty() && !QFileInfo(options.logFolder).isDir())
        return fail(
            QStringLiteral("ERROR: log directory '%1' does not exist").arg(options.logFolder));
    if (options.testMode) {
        qv::say(QStringLiteral("        --== Initialization Complete ==--"));
        qv::say(QString());
        qv::say(QStringLiteral("Snort successfully validated the configuration!"));
        qv::say(QStringLiteral("Snort exiting"));
        return 0;
    }

    qv::SimRun run(options, qEnvironmentVariable("SNORTSIM_CONTROL"));
    run.start();
    return app.exec();
}
