// Loading a 50 MB settings file: the target is under 2 s. The baseline is a plain read of the
// same file in the same run, so the figure shows what the parsing itself costs.
#include "common/platform/settingstree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

constexpr qint64 targetBytes = 50LL * 1024 * 1024;
constexpr qint64 targetMs = 2000;

QByteArray valueLine(int v)
{
    const QByteArray name = "\"CheckFile" + QByteArray::number(v) + "\"=";
    switch (v % 4) {
    case 0:
        return name + "dword:" + QByteArray::number(v, 16).rightJustified(8, '0') + "\r\n";
    case 1:
        return name + "hex:00,00,00,00,40,2b,e6,40\r\n";
    default:
        return name + "\"C:\\\\Snort\\\\log\\\\alert" + QByteArray::number(v) +
               ".ids with some words of text\"\r\n";
    }
}

// Half of the file is one key of a few hundred thousand values (a list grown without bound, the
// case that costs most when names are looked up one by one); the rest is many keys of a few
// hundred values, as a settings file grown by years of lists would be.
QByteArray settingsText()
{
    QByteArray text("Windows Registry Editor Version 5.00\r\n\r\n");
    text.reserve(targetBytes + 4096);
    text += "[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Options\\Monitoring]\r\n";
    for (int v = 0; text.size() < targetBytes / 2; ++v)
        text += valueLine(v);
    for (int k = 0; text.size() < targetBytes; ++k) {
        text += "\r\n[HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane\\Options\\List" +
                QByteArray::number(k) + "]\r\n";
        for (int v = 0; v < 400; ++v)
            text += valueLine(v);
    }
    return text;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(settingsText()) < targetBytes)
            return 1;
    }

    QElapsedTimer timer;
    timer.start();
    QFile plain(path);
    if (!plain.open(QIODevice::ReadOnly))
        return 1;
    const qint64 size = plain.readAll().size();
    const qint64 baselineMs = timer.elapsed();

    timer.restart();
    const std::clock_t cpuStart = std::clock();
    qv::SettingsTree tree(path);
    QString error;
    if (!tree.load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 loadMs = timer.elapsed();
    // The processor time shows how much of the wall time a busy machine took away.
    const auto cpuMs = static_cast<long long>((std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);

    std::printf("settingsload: %.1f MB settings file loaded in %lld ms (%lld ms of processor "
                "time; plain read %lld ms; target under %lld ms): %s\n",
                double(size) / (1024 * 1024), static_cast<long long>(loadMs), cpuMs,
                static_cast<long long>(baselineMs), static_cast<long long>(targetMs),
                loadMs < targetMs ? "met" : "NOT met");
    return loadMs < targetMs ? 0 : 1;
}
