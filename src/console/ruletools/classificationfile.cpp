#include "console/ruletools/classificationfile.h"

namespace qv {

namespace {

const QString Prefix = QStringLiteral("config classification:");

// A name, and a description followed by a priority, are at least two characters long; the
// length is taken after blanks are trimmed, as the file is written without them.
constexpr qsizetype ShortestPart = 2;

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(u'\n');
    for (QString &line : result) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return result;
}

} // namespace

QList<TClassification> readclassificationfile(const QByteArray &bytes)
{
    QList<TClassification> classes;
    for (const QString &line : lines(bytes)) {
        if (!line.startsWith(Prefix))
            continue;
        const QString rest = line.mid(Prefix.size()).trimmed();
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0 || rest.left(comma).trimmed().size() < ShortestPart)
            continue;
        TClassification entry;
        entry.name = rest.left(comma).trimmed();
        const QString tail = rest.mid(comma + 1).trimmed();
        const qsizetype second = tail.indexOf(u',');
        if (second < 0 || tail.left(second).trimmed().size() < ShortestPart) {
            // A class without its priority keeps what stands after the name as its description,
            // so a save writes the line as it was.
            entry.description = tail;
        } else {
            entry.description = tail.left(second).trimmed();
            entry.priority = tail.mid(second + 1).trimmed();
        }
        classes.append(entry);
    }
    return classes;
}

QStringList classnames(const QByteArray &bytes)
{
    QStringList names;
    for (const TClassification &entry : readclassificationfile(bytes))
        names << entry.name;
    return names;
}

QByteArray writeclassificationfile(const QList<TClassification> &classes)
{
    QString text = QStringLiteral(
        "# classification.config, version 1, written by the Quorvane ruleset management\n"
        "# The following includes information for prioritizing rules\n"
        "#\n"
        "# Each classification includes a shortname, a description, and a default\n"
        "# priority for that classification.\n"
        "#\n"
        "# This allows alerts to be classified and prioritized.  You can specify\n"
        "# what priority each classification has.  Any rule can override the default\n"
        "# priority for that rule.\n"
        "\n");
    for (const TClassification &entry : classes) {
        text += QStringLiteral("config classification: ") + entry.name + u',' + entry.description;
        if (!entry.priority.isEmpty())
            text += u',' + entry.priority;
        text += u'\n';
    }
    return text.toUtf8();
}

} // namespace qv
