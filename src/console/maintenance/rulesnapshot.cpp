/*
 * Keeps a full copy of a rules folder in a temporary directory and can write it back. take()
 * copies the tree into "rules" inside a new QTemporaryDir. restore() empties the live folder and
 * copies the saved tree back into it. discard() drops the temporary directory, which removes the
 * copy. taken() is true only between a successful take() and discard().
 */
#include "console/maintenance/rulesnapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

bool copytree(const QString &from, const QString &to, QString *error)
{
    // The target is created even when the source is empty, so an empty folder is restored as an
    // empty folder.
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("%1 cannot be created").arg(to);
        return false;
    }
    // Hidden and system entries are included, and subdirectories are walked, so the copy covers
    // the whole tree.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Each entry keeps its path relative to the source folder.
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isSymLink()) {
            // A link is recreated with the same target; what it points to is not copied.
            if (!QFile::link(info.symLinkTarget(), target)) {
                *error = QStringLiteral("%1 cannot be copied").arg(path);
                return false;
            }
        } else if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("%1 cannot be created").arg(target);
                return false;
            }
        } else if (!QFile::copy(path, target)) {
            *error = QStringLiteral("%1 cannot be copied").arg(path);
            return false;
        }
    }
    return true;
}

// Empties the folder without removing it, so its owner and mode stay.
bool emptyfolder(const QString &folder, QString *error)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link, so the folder it points to is left alone.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.filePath()).removeRecursively()
                                 : QFile::remove(entry.filePath());
        if (!removed) {
            *error = QStringLiteral("%1 cannot be removed").arg(entry.filePath());
            return false;
        }
    }
    return true;
}

} // namespace

bool RuleSnapshot::take(const QString &rulesfolder, QString *error)
{
    m_rulesfolder = rulesfolder;
    // A new take() replaces any earlier copy, which is removed with its temporary directory.
    m_copy = std::make_unique<QTemporaryDir>();
    if (!m_copy->isValid()) {
        *error = m_copy->errorString();
        m_copy.reset();
        return false;
    }
    if (!copytree(rulesfolder, m_copy->filePath(QStringLiteral("rules")), error)) {
        m_copy.reset();
        return false;
    }
    return true;
}

bool RuleSnapshot::taken() const
{
    return m_copy != nullptr;
}

bool RuleSnapshot::restore(QString *error) const
{
    if (!m_copy)
        return false;
    // Files the update added are removed by the emptying. When emptying stops partway, nothing is
    // copied back and the error names the entry that could not be removed.
    return emptyfolder(m_rulesfolder, error) &&
           copytree(m_copy->filePath(QStringLiteral("rules")), m_rulesfolder, error);
}

void RuleSnapshot::discard()
{
    m_copy.reset();
}

} // namespace qv
