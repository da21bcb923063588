#include "console/shell/activitylogfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace qv {

namespace {

constexpr char kSignature[] = {0x45, 0x20, 0x56, 0x00, 0x54, 0x00,
                               0x02, 0x00, 0x20, 0x00, 0x46, 0x20};
constexpr qsizetype kSignatureSize = sizeof kSignature;
constexpr qsizetype kVersionOffset = 6;
constexpr quint16 kWrittenVersion = 2;

constexpr quint32 kNodeChunk = 1;
constexpr quint32 kBaseChunk = 2;
constexpr quint32 kUserDataChunk = 4;
constexpr qsizetype kChunkHeaderSize = 8;
constexpr quint32 kBaseBodySize = 17;
constexpr quint32 kNodeOverhead = kChunkHeaderSize + kBaseBodySize + kChunkHeaderSize; // 33

// What the base chunk says about a row; a reader ignores it, so these only mirror a plain
// one-line row of the list view.
constexpr quint32 kRowHeight = 18;
constexpr quint16 kRowStates = 0;
constexpr quint8 kRowAlign = kRowHeight / 2;

// The smallest node chunk: headers, base body and a user data chunk of three empty texts.
constexpr qsizetype kMinimalNodeSize = kNodeOverhead + kChunkHeaderSize + 3 * 4;

// Writes the stream into a buffer sized in advance; the log is rewritten after every entry, so
// this runs over every row each time and must not allocate per row.
class Writer
{
public:
    explicit Writer(char *out) : m_out(out) {}

    char *position() const { return m_out; }

    void u8(quint8 value) { *m_out++ = char(value); }
    void u16(quint16 value)
    {
        qToLittleEndian(value, m_out);
        m_out += 2;
    }
    void u32(quint32 value)
    {
        qToLittleEndian(value, m_out);
        m_out += 4;
    }
    void bytes(const char *data, qsizetype size)
    {
        std::memcpy(m_out, data, size_t(size));
        m_out += size;
    }
    // A 32-bit byte count and the text; the count is filled in once the text is encoded.
    void text(QStringEncoder &encoder, const QString &text)
    {
        char *count = m_out;
        m_out = encoder.appendToBuffer(m_out + 4, text);
        qToLittleEndian(quint32(m_out - count - 4), count);
    }

private:
    char *m_out;
};

// Reads little-endian values from a byte range and never past its end.
class Cursor
{
public:
    Cursor(const char *begin, qsizetype size) : m_pos(begin), m_end(begin + size) {}

    qsizetype remaining() const { return m_end - m_pos; }
    bool atEnd() const { return m_pos == m_end; }

    bool readU32(quint32 *value)
    {
        if (remaining() < 4)
            return false;
        *value = qFromLittleEndian<quint32>(m_pos);
        m_pos += 4;
        return true;
    }

    // A sub-range of the next size bytes, when that many remain.
    bool take(quint32 size, Cursor *part)
    {
        if (size > quint64(remaining()))
            return false;
        *part = Cursor(m_pos, qsizetype(size));
        m_pos += size;
        return true;
    }

    const char *data() const { return m_pos; }

private:
    const char *m_pos;
    const char *m_end;
};

bool readText(Cursor &cursor, QString *text)
{
    quint32 length = 0;
    Cursor bytes(nullptr, 0);
    if (!cursor.readU32(&length) || !cursor.take(length, &bytes))
        return false;
    *text = QString::fromUtf8(bytes.data(), bytes.remaining());
    return true;
}

// One node chunk's body: its base chunk, the user data chunk and whatever else it holds
// (child rows and unknown chunks are skipped).
bool readNodeBody(Cursor body, ActivityLogEntry *entry)
{
    bool haveData = false;
    while (!body.atEnd()) {
        quint32 type = 0;
        quint32 size = 0;
        Cursor chunk(nullptr, 0);
        if (!body.readU32(&type) || !body.readU32(&size) || !body.take(size, &chunk))
            return false;
        if (type != kUserDataChunk || haveData)
            continue;
        if (!readText(chunk, &entry->time) || !readText(chunk, &entry->event) ||
            !readText(chunk, &entry->details))
            return false;
        haveData = true;
    }
    return true;
}

} // namespace

QByteArray ActivityLogFile::serialise(const QList<ActivityLogEntry> &rows)
{
    // Stateless: a lone surrogate at the end of one text must not reach into the next.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    qsizetype capacity = kSignatureSize + 4;
    for (const ActivityLogEntry &row : rows)
        capacity += kChunkHeaderSize + kNodeOverhead + 12 +
                    encoder.requiredSpace(row.time.size() + row.event.size() + row.details.size());

    QByteArray out(capacity, Qt::Uninitialized);
    Writer writer(out.data());
    writer.bytes(kSignature, kSignatureSize);
    writer.u32(quint32(rows.size()));
    for (const ActivityLogEntry &row : rows) {
        char *node = writer.position();
        writer.u32(kNodeChunk);
        writer.u32(0); // node size, known once the texts are encoded
        writer.u32(kBaseChunk);
        writer.u32(kBaseBodySize);
        writer.u32(0); // child rows
        writer.u32(kRowHeight);
        writer.u16(kRowStates);
        writer.u8(kRowAlign);
        writer.u8(0);  // check state
        writer.u8(0);  // check type
        writer.u32(0); // reserved
        writer.u32(kUserDataChunk);
        char *dataSize = writer.position();
        writer.u32(0);
        writer.text(encoder, row.time);
        writer.text(encoder, row.event);
        writer.text(encoder, row.details);
        const quint32 userData = quint32(writer.position() - dataSize - 4);
        qToLittleEndian(userData, dataSize);
        qToLittleEndian(kNodeOverhead + userData, node + 4);
    }
    out.truncate(writer.position() - out.constData());
    return out;
}

ActivityLogFile::ReadResult ActivityLogFile::parse(const QByteArray &data)
{
    ReadResult result;
    if (data.size() < kSignatureSize) {
        result.error = QStringLiteral("The activity log is too short");
        return result;
    }
    const quint16 version = qFromLittleEndian<quint16>(data.constData() + kVersionOffset);
    if (!std::equal(kSignature, kSignature + kVersionOffset, data.constData()) ||
        !std::equal(kSignature + kVersionOffset + 2, kSignature + kSignatureSize,
                    data.constData() + kVersionOffset + 2)) {
        result.error = QStringLiteral("The activity log has a wrong signature");
        return result;
    }
    if (version > kWrittenVersion) {
        result.error =
            QStringLiteral("The activity log has the unknown stream version %1").arg(version);
        return result;
    }

    Cursor cursor(data.constData() + kSignatureSize, data.size() - kSignatureSize);
    // Version 1 streams carry no count: their node chunks run to the end of the file.
    const bool counted = version == kWrittenVersion;
    quint32 count = 0;
    if (counted && !cursor.readU32(&count)) {
        result.error = QStringLiteral("The activity log has no row count");
        return result;
    }
    // Never trust the count for an allocation: it is bounded by what the bytes can hold.
    result.rows.reserve(counted ? qsizetype(std::min<quint64>(
                                      count, quint64(cursor.remaining() / kMinimalNodeSize)))
                                : cursor.remaining() / kMinimalNodeSize);

    while (counted ? quint32(result.rows.size()) < count : !cursor.atEnd()) {
        quint32 type = 0;
        quint32 size = 0;
        Cursor body(nullptr, 0);
        if (!cursor.readU32(&type) || !cursor.readU32(&size) || !cursor.take(size, &body)) {
            result.error = QStringLiteral("The activity log is truncated after row %1")
                               .arg(result.rows.size());
            return result;
        }
        ActivityLogEntry entry;
        if (type != kNodeChunk || !readNodeBody(body, &entry)) {
            result.error =
                QStringLiteral("The activity log is damaged after row %1").arg(result.rows.size());
            return result;
        }
        result.rows.append(std::move(entry));
    }
    return result;
}

bool ActivityLogFile::write(const QString &path, const QList<ActivityLogEntry> &rows,
                            QString *error)
{
    const QByteArray bytes = serialise(rows);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

ActivityLogFile::ReadResult ActivityLogFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    ReadResult result = parse(file.readAll());
    result.damaged = !result.ok();
    return result;
}

} // namespace qv
