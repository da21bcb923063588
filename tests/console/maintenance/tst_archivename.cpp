/*
 * Checks the path rules of log rotation: the month folder and archive name for a day, which log
 * folders may be rotated, and whether a target lies inside the log folder. Archive names are tried
 * from the plain name through _new1 up to _new999; the first one the existence check reports free
 * wins, and all 1000 taken gives an empty name. Folder checks refuse system folders, the home
 * folder itself, relative, empty, traversing or percent-containing paths, and links into refused
 * folders.
 */
#include "console/maintenance/archivename.h"
#include "console/maintenance/logfolderguard.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class tst_ArchiveName : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void logfolder_data();
    void logfolder();
    void linkIntoASystemFolderIsRefused();
    void target_data();
    void target();
};

void tst_ArchiveName::names_data()
{
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of the day") << 0 << "/rot/snortids_2027_3/snortidslog_2027_3_5.ZIP";
    QTest::newRow("second of the day") << 1 << "/rot/snortids_2027_3/snortidslog_2027_3_5_new1.ZIP";
    QTest::newRow("the last free name")
        << 999 << "/rot/snortids_2027_3/snortidslog_2027_3_5_new999.ZIP";
    QTest::newRow("all 1000 taken") << 1000 << "";
}

void tst_ArchiveName::names()
{
    QFETCH(int, taken);
    QFETCH(QString, expected);
    // Month and day are not zero-padded, as the expected names show.
    const QDate day(2027, 3, 5);
    const QString month = rotationmonthfolder(QStringLiteral("/rot"), day);
    QCOMPARE(month, QStringLiteral("/rot/snortids_2027_3"));
    // taken counts occupied names: the plain name plus _new1 to _new(taken-1). Example: taken 2
    // occupies the plain name and _new1, so _new2 is next; taken 1 leaves only the plain name
    // taken, giving _new1; taken 0 empties the set, so the plain name itself is returned.
    QSet<QString> existing;
    existing.insert(month + QStringLiteral("/snortidslog_2027_3_5.ZIP"));
    for (int k = 1; k < taken; ++k)
        existing.insert(month + QStringLiteral("/snortidslog_2027_3_5_new%1.ZIP").arg(k));
    if (taken == 0)
        existing.clear();
    QCOMPARE(rotationarchivename(month, day,
                                 [&](const QString &path) { return existing.contains(path); }),
             expected);
}

void tst_ArchiveName::logfolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("a log folder") << "/var/log/snort/" << true;
    QTest::newRow("below home") << "/home/op/snortlogs/" << true;
    QTest::newRow("the root") << "/" << false;
    QTest::newRow("the home folder") << "/home/op/" << false;
    QTest::newRow("etc") << "/etc" << false;
    QTest::newRow("below usr") << "/usr/local/snort/log/" << false;
    QTest::newRow("proc") << "/proc/1/" << false;
    QTest::newRow("lib64") << "/lib64/x/" << false;
    QTest::newRow("traversal") << "/var/log/../../etc/" << false;
    QTest::newRow("a percent sign") << "/var/log/%HOME%/" << false;
    QTest::newRow("relative") << "logs/" << false;
    QTest::newRow("empty") << "" << false;
    // Folders are compared by whole path components, so /usrlogs is allowed although /usr is not.
    QTest::newRow("a name that only starts like a system folder") << "/usrlogs/" << true;
}

void tst_ArchiveName::logfolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, allowed);
    QCOMPARE(logfoldermayrotate(folder, QStringLiteral("/home/op")), allowed);
}

void tst_ArchiveName::linkIntoASystemFolderIsRefused()
{
    QTemporaryDir dir;
    // The link sits in an allowed temporary folder but resolves to /etc, so the link is refused
    // while the temporary folder itself is allowed.
    const QString link = dir.filePath(QStringLiteral("logs"));
    QVERIFY(QFile::link(QStringLiteral("/etc"), link));
    QVERIFY(!logfoldermayrotate(link + QLatin1Char('/'), QStringLiteral("/home/op")));
    QVERIFY(logfoldermayrotate(dir.path() + QLatin1Char('/'), QStringLiteral("/home/op")));
}

void tst_ArchiveName::target_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("inside");
    QTest::newRow("the log folder itself") << "/var/log/snort" << true;
    QTest::newRow("below it") << "/var/log/snort/old" << true;
    QTest::newRow("beside it") << "/var/log/snort-archive" << false;
    // A shared name prefix is not enough: snort-archive sits beside snort. The log folder's
    // trailing slash does not stop the folder itself from counting as inside.
    QTest::newRow("above it") << "/var/log" << false;
}

void tst_ArchiveName::target()
{
    QFETCH(QString, target);
    QFETCH(bool, inside);
    QCOMPARE(targetinsidelogfolder(target, QStringLiteral("/var/log/snort/")), inside);
}

QTEST_GUILESS_MAIN(tst_ArchiveName)
#include "tst_archivename.moc"
