#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;

namespace qv {

// The alert log as the text page shows it: the working copy mapped into memory, never read
// whole into a text control, so a log of hundreds of megabytes opens at once and costs address
// space rather than heap. Positions are byte offsets. The page's rows are the file's lines
// (LF ends a line; a CR before it is not shown); a line longer than RowBytes is shown as several
// rows, so a megabyte without a line break never has to be laid out at once. Rows are found
// from any position by looking at the bytes around it, so nothing is indexed in advance.
class AlertLogText
{
public:
    static constexpr qint64 RowBytes = 2048;

    AlertLogText();
    ~AlertLogText();
    AlertLogText(const AlertLogText &) = delete;
    AlertLogText &operator=(const AlertLogText &) = delete;

    // Maps the file. The mapping stays valid after the file is deleted (the working copy is);
    // false with the reason when the file cannot be opened or mapped.
    bool open(const QString &path, QString *error = nullptr);
    // Text held in memory instead of a file (the journal's lines).
    void setText(QByteArray text);
    void clear();

    qint64 size() const { return m_size; }
    QByteArrayView bytes(qint64 from, qint64 length) const;

    // The start of the row that holds position (0..size()).
    qint64 rowstart(qint64 position) const;
    // Where a row's shown text ends: before its LF (and a CR before that), or RowBytes further.
    qint64 rowend(qint64 rowStart) const;
    // The start of the next and of the previous row; -1 when there is none.
    qint64 nextrow(qint64 rowStart) const;
    qint64 previousrow(qint64 rowStart) const;

    // The first occurrence of needle at or after from, ignoring the case of letters and matching
    // inside words; -1 when there is none (or needle is empty).
    qint64 find(QByteArrayView needle, qint64 from) const;

private:
    qint64 lineend(qint64 position) const;
    qint64 linestart(qint64 position) const;

    std::unique_ptr<QFile> m_file;
    QByteArray m_memory;
    const char *m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace qv
