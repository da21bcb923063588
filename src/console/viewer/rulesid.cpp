/*
 * Finds where the rule for an alert's sid lives, either in rule files on disk or in a loaded rule
 * table. Both searches first reject any sid that is not all digits, build one regular expression
 * for the sid option, and return the first match in order.
 */
#include "console/viewer/rulesid.h"

#include <QFile>
#include <QRegularExpression>

namespace qv {

namespace {

QRegularExpression sidOption(const QString &sid)
{
    // The option must follow the line start, a semicolon, an opening parenthesis or a blank, so
    // "xsid:12" never matches. The escaped number must be followed by ";", ")" or the line end, so
    // sid 12 never matches "sid:123".
    return QRegularExpression(QStringLiteral(R"((^|[;(\s])sid\s*:\s*)") +
                              QRegularExpression::escape(sid) + QStringLiteral(R"(\s*(;|\)|$))"));
}

bool validSid(const QString &sid)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
    return digits.match(sid).hasMatch();
}

} // namespace

QString rulefilewithsid(const QStringList &files, const QString &sid)
{
    if (!validSid(sid))
        return {};
    const QRegularExpression option = sidOption(sid);
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            // A line without "(" cannot hold rule options, so it is skipped before the regular
            // expression runs.
            if (line.contains(u'(') && option.match(line).hasMatch())
                return path;
        }
    }
    return {};
}

int rulerowwithsid(const QList<TRuleEntry> &rules, const QString &sid)
{
    if (!validSid(sid))
        return -1;
    const QRegularExpression option = sidOption(sid);
    for (int row = 0; row < rules.size(); ++row) {
        if (option.match(rules[row].options).hasMatch())
            return row;
    }
    return -1;
}

} // namespace qv
