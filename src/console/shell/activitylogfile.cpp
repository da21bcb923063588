#include "console/shell/activitylogfile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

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

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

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
    QList<QByteArray> texts;
    texts.reserve(rows.size() * 3);
    qsizetype total = kSignatureSize + 4;
    for (const ActivityLogEntry &row : rows) {
        texts << row.time.toUtf8() << row.event.toUtf8() << row.details.toUtf8();
        total += kChunkHeaderSize + kNodeOverhead + 12;
        for (qsizetype i = texts.size() - 3; i < texts.size(); ++i)
            total += texts.at(i).size();
    }

    QByteArray out;
    out.reserve(total);
    out.append(kSignature, kSignatureSize);
    appendU32(out, quint32(rows.size()));
    for (qsizetype i = 0; i < texts.size(); i += 3) {
        const quint32 dataSize =
            quint32(12 + texts.at(i).size() + texts.at(i + 1).size() + texts.at(i + 2).size());
        appendU32(out, kNodeChunk);
        appendU32(out, kNodeOverhead + dataSize);
        appendU32(out, kBaseChunk);
        appendU32(out, kBaseBodySize);
        appendU32(out, 0); // child rows
        appendU32(out, kRowHeight);
        appendU16(out, kRowStates);
        out.append(char(kRowAlign));
        out.append(char(0)); // check state
        out.append(char(0)); // check type
        appendU32(out, 0);   // reserved
        appendU32(out, kUserDataChunk);
        appendU32(out, dataSize);
        for (qsizetype t = i; t < i + 3; ++t) {
            appendU32(out, quint32(texts.at(t).size()));
            out.append(texts.at(t));
        }
    }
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
    return parse(file.readAll());
}

} // namespace qv
