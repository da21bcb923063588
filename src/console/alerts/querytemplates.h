#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qv {

// A query that the AlertMail page and the report setup window insert into a template.
struct TQueryTemplate
{
    QString entry; // as the drop-down list shows it
    QString query;
};

const QList<TQueryTemplate> &querytemplates();

// The directive line for the template at index; "[db:]" for an index outside the list (no
// entry chosen).
QString directiveline(int index);

// The query of a directive line: a line that starts with "[db:" and whose first "]" is its last
// character. Nothing for any other line.
std::optional<QString> directivequery(const QString &line);

} // namespace qv
