#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QFile;

namespace qv {

// The lines of an alert log in file order. A log of millions of alerts is read through one
// reused buffer, never held whole: memory stays small and no page of it is touched twice. A line
// ends at LF; a CR before the LF is not part of the line.
class AlertLines
{
public:
    AlertLines();
    explicit AlertLines(QByteArray text);
    AlertLines(AlertLines &&) noexcept;
    AlertLines &operator=(AlertLines &&) noexcept;
    ~AlertLines();

    // The file opened for reading, or nothing when it cannot be (a directory, a FIFO, no right
    // to read).
    static std::optional<AlertLines> fromFile(const QString &path);

    // Hands every line to visit, in order; a view is valid only during its call. Reads a file
    // once: false when reading failed part way or the lines were read before.
    bool forEach(const std::function<void(std::string_view)> &visit) const;

private:
    QByteArray m_text;
    std::unique_ptr<QFile> m_file;
};

} // namespace qv
