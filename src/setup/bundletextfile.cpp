/*
 * Reads and writes the bundle's text files. readLines gives lines without their ends, crlfText
 * joins lines with CRLF, and write replaces a file atomically through QSaveFile after saving the
 * previous contents to the backup path.
 */
#include "setup/bundletextfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

namespace {

QString readError(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(path, reason);
}

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

std::optional<QByteArray> readAll(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = readError(path, file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = readError(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QStringList> BundleTextFile::readLines(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = readAll(path, error);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    // CRLF becomes LF and one final newline is dropped, so "a\r\nb\r\n" gives ["a","b"] and
    // "a\n\n" gives ["a",""]. An empty file gives an empty list.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return QStringList();
    return text.split(QLatin1Char('\n'));
}

QByteArray BundleTextFile::crlfText(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

bool BundleTextFile::write(const QString &path, const QByteArray &bytes, QString *error,
                           std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = writeError(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // The new contents are already staged; the old bytes are copied to the backup before commit,
    // and any failure cancels, leaving the original in place.
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> previous = readAll(path, error);
        if (!previous) {
            file.cancelWriting();
            return false;
        }
        QSaveFile backup(backupPath(path));
        if (!backup.open(QIODevice::WriteOnly) || backup.write(*previous) != previous->size() ||
            !backup.commit()) {
            *error = writeError(backupPath(path), backup.errorString());
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        *error = writeError(path, file.errorString());
        return false;
    }
    // Permissions are applied after the commit, so a failure here returns false even though the
    // new contents are already in place.
    if (permissions && !QFile::setPermissions(path, *permissions)) {
        *error = writeError(path, QStringLiteral("its permissions cannot be set"));
        return false;
    }
    return true;
}

} // namespace qv
