/*
 * Rewrites lines of the Snort, ACID and Oinkmaster configuration files for the bundle root and the
 * answers, and builds the Oinkmaster start script. Each edit returns the list it was given with
 * matched lines replaced whole.
 */
#include "setup/bundlelineedits.h"

#include <utility>

namespace qv {

QStringList BundleLineEdits::snortconf(QStringList lines, const SetupRecord &answers,
                                       const QString &root)
{
    // Each pair is a line prefix and the full replacement line. For example, "var HOME_NET any"
    // becomes "var HOME_NET " followed by snorthomeedit.
    const std::pair<QString, QString> rules[] = {
        {QStringLiteral("var HOME_NET"), QStringLiteral("var HOME_NET ") + answers.snorthomeedit},
        {QStringLiteral("var PRIMARY_DNS"),
         QStringLiteral("var PRIMARY_DNS ") + answers.primarydns},
        {QStringLiteral("var SECONDARY_DNS"),
         QStringLiteral("var SECONDARY_DNS ") + answers.secondarydns},
        {QStringLiteral("var RULE_PATH"),
         QStringLiteral("var RULE_PATH ") + root + QLatin1String("Snort/Rules")},
        {QStringLiteral("var HTTP_PORTS"), QStringLiteral("var HTTP_PORTS 80 ") + answers.port},
        {QStringLiteral("preprocessor http_decode:"),
         QStringLiteral("preprocessor http_decode: 80 %1 unicode iis_alt_unicode double_encode "
                        "iis_flip_slash full_whitespace")
             .arg(answers.port)},
        {QStringLiteral("include C:\\Marshlight\\snort\\etc\\classification.config"),
         QStringLiteral("include ") + root + QLatin1String("Snort/etc/classification.config")},
        {QStringLiteral("include C:\\Marshlight\\snort\\etc\\reference.config"),
         QStringLiteral("include ") + root + QLatin1String("Snort/etc/reference.config")},
    };
    for (QString &line : lines) {
        // The first rule whose prefix the line starts with wins, and break stops the search, so
        // each line is replaced at most once.
        for (const auto &[begin, result] : rules) {
            if (line.startsWith(begin)) {
                line = result;
                break;
            }
        }
    }
    return lines;
}

QStringList BundleLineEdits::acidconf(QStringList lines, const QString &root)
{
    for (QString &line : lines) {
        // contains matches anywhere in the line, so a commented-out assignment is replaced as
        // well; both tests run on each line.
        if (line.contains(QLatin1String("$DBlib_path = \"")))
            line = QStringLiteral("$DBlib_path = \"%1php/adodb\";").arg(root);
        if (line.contains(QLatin1String("$ChartLib_path = \"")))
            line = QStringLiteral("$ChartLib_path = \"%1php/jpgraph/src\";").arg(root);
    }
    return lines;
}

QStringList BundleLineEdits::oinkmasterconf(QStringList lines, const QString &root)
{
    for (QString &line : lines) {
        // "path = " also matches inside other keys or comments that contain it; the replacement
        // puts the Oink folder first in the search path.
        if (line.contains(QLatin1String("path = ")))
            line = QStringLiteral("path = %1Oink:/usr/local/bin:/usr/bin:/bin").arg(root);
        if (line.contains(QLatin1String("tmpdir = ")))
            line = QStringLiteral("tmpdir = %1tmp").arg(root);
    }
    return lines;
}

QByteArray BundleLineEdits::startscript(const QString &root)
{
    // If the cd fails the script exits with 1 instead of running perl elsewhere; exec passes every
    // argument through unchanged.
    const QString text = QStringLiteral("#!/bin/sh\n"
                                        "cd %1 || exit 1\n"
                                        "exec perl \"$@\"\n")
                             .arg(shellquoted(root + QLatin1String("Oink")));
    return text.toUtf8();
}

QString BundleLineEdits::shellquoted(const QString &text)
{
    QString quoted = text;
    // Each quote is closed, escaped and reopened, so a'b becomes 'a'\''b'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace qv
