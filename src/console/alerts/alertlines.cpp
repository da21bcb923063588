#include "console/alerts/alertlines.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace qv {

AlertLines::AlertLines(QByteArray text) : m_text(std::move(text))
{
    const char *data = m_text.constData();
    const char *const end = data + m_text.size();
    while (data < end) {
        const char *newline = static_cast<const char *>(std::memchr(data, '\n', end - data));
        const char *lineEnd = newline ? newline : end;
        std::size_t length = lineEnd - data;
        if (length > 0 && data[length - 1] == '\r')
            --length;
        m_lines.emplace_back(data, length);
        data = newline ? newline + 1 : end;
    }
}

std::optional<AlertLines> AlertLines::fromFile(const QString &path)
{
    // Only regular files: opening a FIFO would block until a writer appears.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return AlertLines(std::move(text));
}

} // namespace qv
