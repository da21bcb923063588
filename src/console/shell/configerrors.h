#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace qv {

// The configuration error list of the Overview page and its error-seen mark. Apply clears both
// when it starts; reports made at other times (database down, rotation, updates) are appended to
// whatever is there. The window follows the reported signal: it comes up on the Overview page.
class TConfigErrors : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Adds "|> " + message and sets error seen.
    void addconfigerror(const QString &message);
    void clear();

    bool errorseen() const;
    QStringList lines() const;

signals:
    void reported(const QString &line);
    void cleared();

private:
    QStringList m_lines;
    bool m_errorseen = false;
};

} // namespace qv
