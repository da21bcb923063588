/*
 * Checks a Snort configuration file the way a -T run needs. It reads each file as statements,
 * records var, ipvar and portvar values, follows include lines recursively, and rejects undefined
 * variables in preprocessor lines and rule headers. One ConfReader carries state through the
 * recursion: a single variable table that every file adds to, the canonical paths already visited,
 * and the top file's folder. The first problem stops all reading, and each enclosing include adds
 * its own "path(line)", so the message traces the include chain. checkConfiguration returns an
 * empty string on success.
 */
#include "confcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace qv {

namespace {

// Nesting deeper than this is reported as an include loop, like a revisit.
constexpr int MaxIncludeDepth = 16;

const QRegularExpression &variableReference()
{
    // Accepts the forms ${name}, $(name) and $name; referenceName returns whichever of the three
    // groups matched.
    static const QRegularExpression reference(
        QStringLiteral("\\$(?:\\{(\\w+)\\}|\\((\\w+)\\)|(\\w+))"));
    return reference;
}

QString referenceName(const QRegularExpressionMatch &match)
{
    for (int group = 1; group <= 3; ++group) {
        if (!match.captured(group).isEmpty())
            return match.captured(group);
    }
    return QString();
}

// Words that begin a statement of their own. A continued line that runs into one of them has a
// stray "\" at its end: Snort would read both lines as one broken statement.
bool beginsStatement(const QString &keyword)
{
    static const QSet<QString> keywords = {
        QStringLiteral("config"),        QStringLiteral("var"),
        QStringLiteral("ipvar"),         QStringLiteral("portvar"),
        QStringLiteral("preprocessor"),  QStringLiteral("dynamicpreprocessor"),
        QStringLiteral("dynamicengine"), QStringLiteral("dynamicdetection"),
        QStringLiteral("output"),        QStringLiteral("ruletype"),
        QStringLiteral("include"),       QStringLiteral("alert"),
        QStringLiteral("log"),           QStringLiteral("pass"),
        QStringLiteral("drop"),          QStringLiteral("reject"),
        QStringLiteral("sdrop"),         QStringLiteral("activate"),
        QStringLiteral("dynamic"),       QStringLiteral("event_filter"),
        QStringLiteral("threshold"),     QStringLiteral("suppress"),
        QStringLiteral("rate_filter"),
    };
    // Matched case-insensitively, while isRule below is case-sensitive.
    return keywords.contains(keyword.toLower());
}

bool isRule(const QString &keyword)
{
    static const QSet<QString> actions = {
        QStringLiteral("alert"),    QStringLiteral("log"),     QStringLiteral("pass"),
        QStringLiteral("drop"),     QStringLiteral("reject"),  QStringLiteral("sdrop"),
        QStringLiteral("activate"), QStringLiteral("dynamic"),
    };
    return actions.contains(keyword);
}

QString firstWord(const QString &line)
{
    // Cuts at the first blank, tab or colon. For example, "preprocessor http_inspect: global"
    // gives "preprocessor", and "http_inspect: global" gives "http_inspect".
    return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
        .section(QLatin1Char('\t'), 0, 0)
        .section(QLatin1Char(':'), 0, 0);
}

// One statement as Snort reads it: lines ended by "\" are joined with the next line that is
// neither blank nor a comment.
struct Statement
{
    int lineNumber = 0;
    QString text;
    QString problem;
};

struct ConfReader
{
    QString confFolder;
    QHash<QString, QString> vars;
    // Entries are never removed, so any file reached a second time counts as a loop, even when it
    // is not included from itself.
    QSet<QString> visited;

    QString expand(const QString &text) const
    {
        QString result;
        qsizetype last = 0;
        auto it = variableReference().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(text).mid(last, match.capturedStart() - last);
            // Unknown names stay as written; for example, "$NOWHERE/local.rules" is returned
            // unchanged. Stored values are already expanded, so one pass is enough.
            result += vars.value(referenceName(match), match.captured());
            last = match.capturedEnd();
        }
        result += QStringView(text).mid(last);
        return result;
    }

    // The first variable the text uses that no var, ipvar or portvar line defined.
    QString undefinedVariable(const QString &text) const
    {
        auto it = variableReference().globalMatch(text);
        while (it.hasNext()) {
            const QString name = referenceName(it.next());
            if (!vars.contains(name))
                return name;
        }
        return QString();
    }

    // Line numbers count blank and comment lines too. Pieces are joined without a separator once
    // the backslash is dropped. For example, "global \" then "ports { x }" gives "global ports { x
    // }".
    static QList<Statement> statements(QTextStream &stream)
    {
        QList<Statement> result;
        Statement pending;
        bool continuing = false;
        int lineNumber = 0;
        while (!stream.atEnd()) {
            ++lineNumber;
            const QString line = stream.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Only the first such problem is kept. The statement is still collected, and read
            // reports it at its starting line.
            if (continuing && beginsStatement(firstWord(line)) && pending.problem.isEmpty())
                pending.problem = QStringLiteral("the \\ at the end of the statement continues it "
                                                 "into the next statement (line %1)")
                                      .arg(lineNumber);
            if (!continuing)
                pending.lineNumber = lineNumber;
            if (line.endsWith(QLatin1Char('\\'))) {
                pending.text += line.chopped(1);
                continuing = true;
                continue;
            }
            pending.text += line;
            continuing = false;
            result.append(pending);
            pending = Statement{};
        }
        if (continuing) {
            pending.problem = QStringLiteral("the \\ at the end of the statement continues it past "
                                             "the end of the file");
            result.append(pending);
        }
        return result;
    }

    QString read(const QString &path, int depth)
    {
        QFile file(path);
        // The isFile check makes a folder fail here; exists then separates "Permission denied"
        // from a missing path. This check comes before the loop check.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("Unable to open rules file \"%1\": %2.")
                .arg(path, QFileInfo::exists(path) ? QStringLiteral("Permission denied")
                                                   : QStringLiteral("No such file or directory"));
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Depth 0 is the top file, so up to 16 nested includes are accepted.
        if (depth > MaxIncludeDepth || visited.contains(canonical))
            return QStringLiteral("%1: include loop").arg(path);
        visited.insert(canonical);

        QTextStream stream(&file);
        for (const Statement &statement : statements(stream)) {
            const auto problemAt = [&](const QString &problem) {
                return QStringLiteral("%1(%2) %3").arg(path).arg(statement.lineNumber).arg(problem);
            };
            if (!statement.problem.isEmpty())
                return problemAt(statement.problem);
            const QString &line = statement.text;
            const QString keyword = firstWord(line);
            const QString rest = line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
            if (keyword == QLatin1String("var") || keyword == QLatin1String("ipvar") ||
                keyword == QLatin1String("portvar")) {
                // The name is the first word and the value is the rest, expanded now. For example,
                // "var RULE_PATH ../rules" stores "../rules" under RULE_PATH.
                vars.insert(rest.section(QLatin1Char(' '), 0, 0),
                            expand(rest.section(QLatin1Char(' '), 1, -1).trimmed()));
            } else if (keyword == QLatin1String("include")) {
                // Relative includes resolve against the top file's folder at every depth, not
                // against the including file's folder.
                QString included = QDir::fromNativeSeparators(expand(rest));
                if (QFileInfo(included).isRelative())
                    included = QDir(confFolder).filePath(included);
                // Definitions made inside the included file stay in vars for the statements that
                // follow.
                const QString problem = read(included, depth + 1);
                if (!problem.isEmpty())
                    return problemAt(problem);
            } else if (keyword == QLatin1String("preprocessor") || isRule(keyword)) {
                // A rule's variables are in its header; its options may hold a "$" of their own.
                const QString used = isRule(keyword) ? line.section(QLatin1Char('('), 0, 0) : line;
                const QString name = undefinedVariable(used);
                if (!name.isEmpty())
                    return problemAt(QStringLiteral("Undefined variable name: %1.").arg(name));
            }
        }
        return QString();
    }
};

} // namespace

QString checkConfiguration(const QString &confFile)
{
    ConfReader reader;
    reader.confFolder = QFileInfo(confFile).absolutePath();
    const QString problem = reader.read(confFile, 0);
    // Every problem, nested or not, gets a single "ERROR: " prefix here.
    return problem.isEmpty() ? problem : QStringLiteral("ERROR: ") + problem;
}

} // namespace qv
