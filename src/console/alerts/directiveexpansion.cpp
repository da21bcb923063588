/*
 * Expands the query directives of a template's lines in place. Each directive goes through the
 * context's runner and, when tables are on, is replaced by the writer's HTML table. Every ordinary
 * line gets an HTML line break. The writer's DataSet points at a result only while that one table
 * is written.
 */
#include "console/alerts/directiveexpansion.h"

#include "console/alerts/querytemplates.h"

#include <QDateTime>
#include <QLocale>

namespace qv {

using namespace Qt::Literals::StringLiterals;

QString localnowtext()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

void expanddirectives(QStringList &lines, const TDirectiveContext &context)
{
    qsizetype i = 0;
    while (i < lines.size()) {
        const std::optional<QString> query = directivequery(lines.at(i));
        if (!query) {
            lines[i] += u"<br>"_s;
            ++i;
            continue;
        }
        // The directive is removed before anything is inserted, so i now marks where its
        // replacement lines go.
        lines.removeAt(i);
        const TQueryOutcome outcome = context.runner(*query);
        // The down notice is written even with tables off; the context's clock is used when set,
        // otherwise local time.
        if (outcome.status == TQueryOutcome::Status::databasedown)
            lines.insert(i, u"Database is down (Time: "_s +
                                (context.now ? context.now() : localnowtext()) + u")<br>"_s);
        if (!context.tables)
            continue;
        QStringList table;
        // A down or failed query leaves DataSet null, which makes writetable return false; it is
        // cleared afterwards so the writer never keeps a pointer to this local outcome.
        context.writer->DataSet =
            outcome.status == TQueryOutcome::Status::ok ? &outcome.result : nullptr;
        const bool written = context.writer->writetable(context.resolve, table);
        context.writer->DataSet = nullptr;
        for (qsizetype t = 0; t < table.size(); ++t)
            lines.insert(i + t, table.at(t));
        if (!written)
            lines.insert(i, u"Query failed: "_s + query->toHtmlEscaped() + u"\n<br>"_s);
        // Moves past as many lines as the table added, so written table lines are not read as
        // directives or given another break.
        i += table.size();
    }
}

} // namespace qv
