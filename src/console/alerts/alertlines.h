#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// The lines of an alert log, held as views into the file's bytes so that a log of millions of
// alerts is split once and never copied line by line. A line ends at LF; a CR before the LF is
// not part of the line.
class AlertLines
{
public:
    AlertLines() = default;
    explicit AlertLines(QByteArray text);

    // The whole file, or nothing when it cannot be opened or read (a directory, a FIFO, no
    // right to read).
    static std::optional<AlertLines> fromFile(const QString &path);

    std::size_t size() const { return m_lines.size(); }
    std::string_view operator[](std::size_t index) const { return m_lines[index]; }

private:
    QByteArray m_text;
    std::vector<std::string_view> m_lines;
};

} // namespace qv
