#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// One monitored file: its state at the latest check and at the baseline. Dates are last-write
// times in two-second steps (the resolution of a DOS file date); sizes are 64-bit, so a log that
// grows by exactly 4 GiB between two checks still differs. A file that cannot be read has date 0
// and size 0.
struct logfile
{
    QString filename;
    qint64 currentdate = 0;
    qint64 lastdate = 0;
    qint64 currentsize = 0;
    qint64 lastsize = 0;
};

qint64 getfilesize(const QString &path);
qint64 getfiledate(const QString &path);

// Removes exact (case-sensitive) duplicates; the first of each set of equal entries stays and
// the order of the rest does not change.
QStringList removeduplicatefiles(const QStringList &files);

// The table of up to 100 monitored files.
class MonitoredFiles
{
public:
    static constexpr int MaxFiles = 100;

    // The first MaxFiles names, in list order; the baselines start at zero.
    void setFiles(const QStringList &files);
    const std::vector<logfile> &records() const { return m_records; }

    void snapshotlogfiles();
    // Reads every file; each changed file becomes its own baseline and is named in the result.
    QStringList checklogfiles();

private:
    std::vector<logfile> m_records;
};

} // namespace qv
