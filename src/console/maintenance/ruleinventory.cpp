/*
 * Builds a map from sid to rule text out of every readable "*.rules" file in a folder, and counts
 * how two such maps differ. Lines are trimmed before matching, so an action keyword must open the
 * line; a line that starts with "#" never matches.
 */
#include "console/maintenance/ruleinventory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace qv {

TRuleInventory readruleinventory(const QString &rulesfolder)
{
    static const QRegularExpression action(
        QStringLiteral("^(alert|log|pass|drop|reject|sdrop|activate|dynamic)\\s"));
    // The "[(;]" before sid makes the name start an option rather than end a longer word.
    static const QRegularExpression sid(QStringLiteral("[(;]\\s*sid\\s*:\\s*(\\d+)\\s*;"));
    TRuleInventory rules;
    const QDir folder(rulesfolder);
    const QStringList files =
        folder.entryList({QStringLiteral("*.rules")}, QDir::Files | QDir::Readable, QDir::Name);
    // Files are read in name order, so a sid that appears again in a later file takes that file's
    // line.
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is skipped without an error.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!action.match(line).hasMatch())
                continue;
            const QRegularExpressionMatch match = sid.match(line);
            if (match.hasMatch())
                rules.insert(match.captured(1), line);
        }
    }
    return rules;
}

TRuleChanges comparerules(const TRuleInventory &before, const TRuleInventory &after)
{
    TRuleChanges changes;
    // Any difference in the trimmed line, spacing included, counts as a change.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend())
            ++changes.added;
        else if (old.value() != it.value())
            ++changes.changed;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            ++changes.removed;
    }
    return changes;
}

} // namespace qv
