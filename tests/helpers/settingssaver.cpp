// Saves the settings file over and over until it is killed: each round writes the round's number
// into every value, so a reader can tell a whole file from a torn or mixed one. Prints "saving"
// once the first round is on disk.
#include "common/platform/settingstree.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    // A test that dies before killing it must not leave it saving forever.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: settingssaver SETTINGSFILE\n");
        return 2;
    }
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Kill");
    const QString padding(200, QLatin1Char('x'));
    qv::SettingsTree tree(QString::fromLocal8Bit(argv[1]));
    for (quint32 round = 1;; ++round) {
        QString error;
        if (!tree.load(&error)) {
            std::fprintf(stderr, "settingssaver: %s\n", qPrintable(error));
            return 1;
        }
        tree.writeDword(key, QStringLiteral("Round"), round);
        for (int i = 0; i < 500; ++i)
            tree.writeString(key, QStringLiteral("Value%1").arg(i),
                             QString::number(round) + QLatin1Char(' ') + padding);
        if (!tree.save(&error)) {
            std::fprintf(stderr, "settingssaver: %s\n", qPrintable(error));
            return 1;
        }
        if (round == 1) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
