#include "console/alerts/alertlines.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <vector>

namespace qv {

namespace {

// Large enough that a read call costs little per byte, small enough to stay in the cache.
constexpr std::size_t ChunkSize = 256 * 1024;

std::string_view withoutCarriageReturn(const char *data, std::size_t length)
{
    if (length > 0 && data[length - 1] == '\r')
        --length;
    return {data, length};
}

// Hands out the complete lines of data and returns where the unfinished last line starts.
const char *visitLines(const char *data, const char *end,
                       const std::function<void(std::string_view)> &visit)
{
    while (data < end) {
        const auto *newline = static_cast<const char *>(std::memchr(data, '\n', end - data));
        if (!newline)
            break;
        visit(withoutCarriageReturn(data, std::size_t(newline - data)));
        data = newline + 1;
    }
    return data;
}

} // namespace

AlertLines::AlertLines() = default;
AlertLines::AlertLines(QByteArray text) : m_text(std::move(text)) {}
AlertLines::AlertLines(AlertLines &&) noexcept = default;
AlertLines &AlertLines::operator=(AlertLines &&) noexcept = default;
AlertLines::~AlertLines() = default;

std::optional<AlertLines> AlertLines::fromFile(const QString &path)
{
    // Only regular files: opening a FIFO would block until a writer appears.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the chunks go straight into our buffer, without a copy through Qt's.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    AlertLines lines;
    lines.m_file = std::move(file);
    return lines;
}

bool AlertLines::forEach(const std::function<void(std::string_view)> &visit) const
{
    if (!m_file) {
        const char *const end = m_text.constData() + m_text.size();
        const char *rest = visitLines(m_text.constData(), end, visit);
        if (rest < end)
            visit(withoutCarriageReturn(rest, std::size_t(end - rest)));
        return true;
    }
    if (m_file->pos() != 0)
        return false;
    std::vector<char> buffer(ChunkSize);
    std::size_t kept = 0; // the unfinished line carried over from the chunk before
    for (;;) {
        // A line longer than the buffer makes it grow until the line fits.
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2);
        const qint64 got = m_file->read(buffer.data() + kept, qint64(buffer.size() - kept));
        if (got < 0)
            return false;
        if (got == 0) {
            if (kept > 0)
                visit(withoutCarriageReturn(buffer.data(), kept));
            return true;
        }
        const char *const end = buffer.data() + kept + std::size_t(got);
        const char *rest = visitLines(buffer.data(), end, visit);
        kept = std::size_t(end - rest);
        std::memmove(buffer.data(), rest, kept);
    }
}

} // namespace qv
