// A program killed with SIGKILL at any moment of a save leaves a whole settings file and no
// lock that refuses the next save.
#include "common/platform/settingstree.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace qv;

namespace {

const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Kill");

} // namespace

class TestSettingsKill : public QObject
{
    Q_OBJECT

private slots:
    void killedSaverLeavesWholeFileAndNoLock();
};

void TestSettingsKill::killedSaverLeavesWholeFileAndNoLock()
{
    constexpr int kills = 60;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    QRandomGenerator random(20261216);

    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(QV_SETTINGSSAVER_PATH), {path});
        QVERIFY2(saver.waitForStarted(10000), qPrintable(saver.errorString()));
        QVERIFY2(saver.waitForReadyRead(20000), saver.readAllStandardError().constData());
        QCOMPARE(saver.readAllStandardOutput().trimmed(), QByteArray("saving"));
        QThread::usleep(random.bounded(30000));
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        // Whole: one round's values throughout.
        SettingsTree tree(path);
        QString error;
        QVERIFY2(tree.load(&error), qPrintable(error));
        const auto round = tree.readDword(key, QStringLiteral("Round"));
        QVERIFY(round.has_value());
        for (int i = 0; i < 500; ++i) {
            const auto value = tree.readString(key, QStringLiteral("Value%1").arg(i));
            QVERIFY(value.has_value());
            QCOMPARE(value->section(QLatin1Char(' '), 0, 0), QString::number(*round));
        }

        // Saving right away is not refused by the dead saver's lock, and nothing it left half
        // written stays behind.
        tree.writeDword(key, QStringLiteral("Survivor"), quint32(kill));
        QVERIFY2(tree.save(&error), qPrintable(error));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files, QDir::Name),
            QStringList({QStringLiteral("registry.reg"), QStringLiteral("registry.reg.lock")}));
    }
}

QTEST_GUILESS_MAIN(TestSettingsKill)
#include "tst_settingskill.moc"
