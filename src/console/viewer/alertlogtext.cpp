/*
 * Holds the log bytes either as a read-only mapping of a file or as an owned QByteArray, with
 * m_data and m_size pointing at whichever is current. Line boundaries come from scanning for LF
 * around a position, and rows cut each line into RowBytes pieces. So rowstart, rowend, nextrow and
 * previousrow work from any offset without an index, and find runs the caseless search over the
 * same bytes.
 */
#include "console/viewer/alertlogtext.h"

#include "console/viewer/caselessfind.h"

#include <QFile>
#include <cstring>

namespace qv {

AlertLogText::AlertLogText() = default;
AlertLogText::~AlertLogText() = default;

bool AlertLogText::open(const QString &path, QString *error)
{
    clear();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        if (error)
            *error = file->errorString();
        return false;
    }
    const qint64 size = file->size();
    // An empty file leaves the object cleared and still reports success; zero bytes are never
    // mapped.
    if (size == 0)
        return true;
    uchar *mapped = file->map(0, size);
    if (!mapped) {
        if (error)
            *error = file->errorString();
        return false;
    }
    // Keeping the QFile keeps the mapping alive; clear destroys it and so unmaps the bytes.
    m_file = std::move(file);
    m_data = reinterpret_cast<const char *>(mapped);
    m_size = size;
    return true;
}

void AlertLogText::setText(QByteArray text)
{
    clear();
    m_memory = std::move(text);
    m_data = m_memory.constData();
    m_size = m_memory.size();
}

void AlertLogText::clear()
{
    m_file.reset();
    m_memory.clear();
    m_data = nullptr;
    m_size = 0;
}

QByteArrayView AlertLogText::bytes(qint64 from, qint64 length) const
{
    // Clamping makes an out-of-range request return a shorter or empty view instead of reading
    // outside the data.
    from = qBound<qint64>(0, from, m_size);
    length = qBound<qint64>(0, length, m_size - from);
    return m_data ? QByteArrayView(m_data + from, length) : QByteArrayView();
}

qint64 AlertLogText::lineend(qint64 position) const
{
    if (position >= m_size)
        return m_size;
    const void *found = std::memchr(m_data + position, '\n', size_t(m_size - position));
    return found ? static_cast<const char *>(found) - m_data : m_size;
}

qint64 AlertLogText::linestart(qint64 position) const
{
    if (position <= 0)
        return 0;
    const void *found = memrchr(m_data, '\n', size_t(position));
    return found ? static_cast<const char *>(found) - m_data + 1 : 0;
}

qint64 AlertLogText::rowstart(qint64 position) const
{
    position = qBound<qint64>(0, position, m_size);
    const qint64 start = linestart(position);
    // Example: a line starting at 0 whose LF is at 4096 gives position 4096 segment 2. That
    // segment's start equals the line end, so it drops back to the row starting at 2048.
    qint64 segment = (position - start) / RowBytes;
    // The end of a line that fills whole rows belongs to its last row, not to an empty one.
    if (segment > 0 && start + segment * RowBytes == lineend(start + (segment - 1) * RowBytes))
        --segment;
    return start + segment * RowBytes;
}

qint64 AlertLogText::rowend(qint64 rowStart) const
{
    const qint64 end = lineend(rowStart);
    if (end - rowStart > RowBytes)
        return rowStart + RowBytes;
    // The end < m_size test keeps a CR shown when it is the last byte of the data, since no LF
    // follows it.
    if (end < m_size && end > rowStart && m_data[end - 1] == '\r')
        return end - 1;
    return end;
}

qint64 AlertLogText::nextrow(qint64 rowStart) const
{
    const qint64 end = lineend(rowStart);
    if (end - rowStart > RowBytes)
        return rowStart + RowBytes;
    // After the last line there is no row, so -1. A final line ending in LF is followed by an
    // empty row starting at size().
    return end < m_size ? end + 1 : -1;
}

qint64 AlertLogText::previousrow(qint64 rowStart) const
{
    return rowStart <= 0 ? -1 : rowstart(rowStart - 1);
}

qint64 AlertLogText::find(QByteArrayView needle, qint64 from) const
{
    from = qBound<qint64>(0, from, m_size);
    const qint64 at = caselessfind(bytes(from, m_size - from), needle);
    return at < 0 ? -1 : from + at;
}

} // namespace qv
