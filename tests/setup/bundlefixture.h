/*
 * Gives each test a private, writable copy of the fixture bundle, so a test can change, remove or
 * lock files without touching the shared data. The constructor copies every file below the source
 * folder into a subfolder of a temporary folder, keeping relative paths. The readers, the writer
 * and folder() all address files relative to that root, which ends with a slash.
 */
#pragma once

#include "setup/bundlefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A copy of the fixture bundle (tests/data/bundle) in a fresh folder whose name has a blank and
// non-ASCII characters, as an unpacked bundle may have.
class BundleFixture
{
public:
    BundleFixture()
    {
        const QString source = QStringLiteral(QV_TEST_DATA_DIR "/bundle");
        // The trailing slash lets path() join names by plain concatenation.
        m_root = m_scratch.path() + QStringLiteral("/Mar\u00e7h l\u00eeght/");
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = m_root + QDir(source).relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
            // Each copy is set to owner read and write, so tests can rewrite it whatever
            // permissions the source had.
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    bool isValid() const
    {
        // A failed copy shows up as a missing Oink entry.
        return m_scratch.isValid() && QFileInfo::exists(m_root + QLatin1String("Oink"));
    }
    qv::BundleFolder folder() const { return qv::BundleFolder(m_root); }
    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + relative; }

    QByteArray bytes(const QString &relative) const
    {
        QFile file(path(relative));
        // A missing or unreadable file reads as an empty array instead of failing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList lines(const QString &relative) const
    {
        // CR LF is folded to LF and one final newline dropped. "a\r\nb\r\n" gives [a, b], and an
        // empty file gives no lines instead of one empty line.
        QString text = QString::fromUtf8(bytes(relative));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QFile file(path(relative));
        // QVERIFY returns from this function when the open fails, so nothing is written and the
        // test is marked failed.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private:
    QTemporaryDir m_scratch;
    QString m_root;
};
