#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

namespace qv {

// The text of a configuration file being built: every line ends with CR LF. Lines are kept as
// one byte array so that the file is written in one step.
class TConfigLines
{
public:
    void add(const QString &line);
    void add(QLatin1String line);
    void blank();

    const QByteArray &text() const { return m_text; }

private:
    QByteArray m_text;
};

} // namespace qv
