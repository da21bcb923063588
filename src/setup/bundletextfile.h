#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The line-based files of the bundle. Text is UTF-8; a line ends in CR LF or LF, and a final
// line end starts no further line.
class BundleTextFile
{
public:
    // The file's lines; nothing (with the reason in error) when it cannot be read.
    static std::optional<QStringList> readLines(const QString &path, QString *error);
    // The lines, each ended with CR LF.
    static QByteArray crlfText(const QStringList &lines);
    // Writes the bytes whole and atomically. The version it replaces is kept as path + ".bak"
    // (one generation), written before the new version takes its place; nothing changes when
    // either cannot be written. permissions, when given, are set on the new file.
    static bool write(const QString &path, const QByteArray &bytes, QString *error,
                      std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    static QString backupPath(const QString &path) { return path + QLatin1String(".bak"); }
};

} // namespace qv
