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

constexpr int MaxIncludeDepth = 16;

struct ConfReader
{
    QString confFolder;
    QHash<QString, QString> vars;
    QSet<QString> visited;

    QString expand(const QString &text) const
    {
        static const QRegularExpression reference(
            QStringLiteral("\\$(?:\\{(\\w+)\\}|\\((\\w+)\\)|(\\w+))"));
        QString result;
        qsizetype last = 0;
        auto it = reference.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(text).mid(last, match.capturedStart() - last);
            QString name = match.captured(1);
            if (name.isEmpty())
                name = match.captured(2);
            if (name.isEmpty())
                name = match.captured(3);
            result += vars.value(name, match.captured());
            last = match.capturedEnd();
        }
        result += QStringView(text).mid(last);
        return result;
    }

    QString read(const QString &path, int depth)
    {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("Unable to open rules file \"%1\": %2.")
                .arg(path, QFileInfo::exists(path) ? QStringLiteral("Permission denied")
                                                   : QStringLiteral("No such file or directory"));
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (depth > MaxIncludeDepth || visited.contains(canonical))
            return QStringLiteral("%1: include loop").arg(path);
        visited.insert(canonical);

        QTextStream stream(&file);
        int lineNumber = 0;
        while (!stream.atEnd()) {
            ++lineNumber;
            const QString line = stream.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QString keyword = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            const QString rest = line.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
            if (keyword == QLatin1String("var") || keyword == QLatin1String("ipvar") ||
                keyword == QLatin1String("portvar")) {
                vars.insert(rest.section(QLatin1Char(' '), 0, 0),
                            expand(rest.section(QLatin1Char(' '), 1, -1).trimmed()));
            } else if (keyword == QLatin1String("include")) {
                QString included = QDir::fromNativeSeparators(expand(rest));
                if (QFileInfo(included).isRelative())
                    included = QDir(confFolder).filePath(included);
                const QString problem = read(included, depth + 1);
                if (!problem.isEmpty())
                    return QStringLiteral("%1(%2) %3").arg(path).arg(lineNumber).arg(problem);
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
    return problem.isEmpty() ? problem : QStringLiteral("ERROR: ") + problem;
}

} // namespace qv
