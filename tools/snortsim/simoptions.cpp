/*
 * Parses a Snort-style command line one word at a time. Every option must be a separate "-X" word,
 * and only -c, -l, -A, -T and -y are stored; other known switches are accepted and skipped
 * together with any value they take. Parsing stops at the first error and returns the options read
 * so far along with the error text.
 */
#include "simoptions.h"

namespace qv {

namespace {

// Switches of the targeted Snort versions that take a value, and those that do not.
const QString ValueSwitches = QStringLiteral("cAlFhiPGkrnugtLKmS");
const QString FlagSwitches = QStringLiteral("bEwNoaCdeOXIUyzTvqD");

} // namespace

SimOptionsParse parseSimOptions(const QStringList &arguments)
{
    SimOptionsParse parse;
    SimOptions &options = parse.options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        // Combined switches such as "-Tc", or a bare word like "file.conf", fail here.
        if (word.size() != 2 || word.at(0) != QLatin1Char('-')) {
            parse.error = QStringLiteral("ERROR: unexpected argument \"%1\"").arg(word);
            return parse;
        }
        const QChar letter = word.at(1);
        // -s is handled before both lists because neither contains it. "-s -T" leaves -T to be
        // read next, while "-s 514" consumes 514.
        if (letter == QLatin1Char('s')) {
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-')))
                ++i;
            continue;
        }
        if (FlagSwitches.contains(letter)) {
            if (letter == QLatin1Char('T'))
                options.testMode = true;
            else if (letter == QLatin1Char('y'))
                options.yearInTimestamp = true;
            continue;
        }
        if (!ValueSwitches.contains(letter)) {
            parse.error = QStringLiteral("ERROR: unknown option %1").arg(word);
            return parse;
        }
        if (i + 1 == arguments.size()) {
            parse.error = QStringLiteral("ERROR: option %1 needs a value").arg(word);
            return parse;
        }
        // The next word is taken whatever it looks like, so "-c -T" sets confFile to "-T". A
        // repeated switch overrides the earlier one.
        const QString &value = arguments.at(++i);
        if (letter == QLatin1Char('c')) {
            options.confFile = value;
        } else if (letter == QLatin1Char('l')) {
            options.logFolder = value;
        } else if (letter == QLatin1Char('A')) {
            if (value != QLatin1String("fast") && value != QLatin1String("full")) {
                parse.error = QStringLiteral("ERROR: unknown -A alert mode \"%1\"").arg(value);
                return parse;
            }
            options.alertMode = value;
        }
    }
    return parse;
}

} // namespace qv
