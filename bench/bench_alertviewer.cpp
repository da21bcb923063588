// The alert log viewer on big logs: a 200 MB text log shown at its newest alert, a search from
// the top to the only hit at the very end, and Snort's XML log of 100,000 alerts shown and
// filtered; against `cat FILE > /dev/null` of the same file in the same run, with the peak
// resident memory.

#include "console/base/ui/messagebox.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/tform4.h"
#include "console/viewer/xmllogmodel.h"
#include "support/benchclock.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

constexpr qint64 TextBytes = 200LL << 20;
constexpr int XmlAlerts = 100000;

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

bool writeText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string chunk;
    chunk.reserve(2 << 20);
    qint64 written = 0;
    for (int alert = 0; written < TextBytes; ++alert) {
        chunk += "12/16-13:52:55.";
        chunk += std::to_string(100000 + alert % 900000);
        chunk += "  [**] [1:1394:5] SHELLCODE x86 NOOP [**] [Classification: Executable Code was "
                 "Detected] [Priority: 1] {TCP} 10.";
        chunk += std::to_string(alert % 250) + ".1.1:4444 -> 192.168.1." +
                 std::to_string(alert % 200) + ":80\n";
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk.data(), qint64(chunk.size()));
            chunk.clear();
        }
    }
    chunk += "12/16-23:59:59.999999  [**] [1:2003:8] MS-SQL Worm propagation attempt [**] "
             "{UDP} 61.134.1.17:3145 -> 192.168.1.5:1434\n";
    file.write(chunk.data(), qint64(chunk.size()));
    return file.error() == QFileDevice::NoError;
}

bool writeXml(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string chunk = "<?xml version=\"1.0\"?>\n<!DOCTYPE snort-message-version-0.2>\n<file>\n";
    for (int alert = 0; alert < XmlAlerts; ++alert) {
        const std::string a = std::to_string(alert % 250);
        chunk += "<event version=\"1.0\"><sensor encoding=\"hex\" detail=\"full\"><hostname>"
                 "gateway</hostname></sensor><signature id=\"1394\" revision=\"5\">SHELLCODE x86 "
                 "NOOP</signature><timestamp>2003-01-25 05:29:35.";
        chunk += std::to_string(100000 + alert % 900000);
        chunk += "+01</timestamp><packet><iphdr saddr=\"10." + a + ".1.1\" daddr=\"192.168.1." +
                 std::to_string(alert % 200) +
                 "\" proto=\"6\" ver=\"4\" hlen=\"5\" len=\"1500\" id=\"4711\" ttl=\"52\" "
                 "csum=\"1\"><tcphdr sport=\"4444\" dport=\"80\" flags=\"24\" seq=\"1\" ack=\"2\" "
                 "off=\"5\" res=\"0\" win=\"64240\" csum=\"3\"/></iphdr></packet></event>\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk.data(), qint64(chunk.size()));
            chunk.clear();
        }
    }
    chunk += "</file>\n";
    file.write(chunk.data(), qint64(chunk.size()));
    return file.error() == QFileDevice::NoError;
}

double catMs(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QProcess cat;
    cat.setStandardOutputFile(QProcess::nullDevice());
    cat.start(QStringLiteral("cat"), {path});
    cat.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qv::MessageBox::setTestMode(true);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("program"));
    const QString program = dir.filePath(QStringLiteral("program/"));
    QFile::copy(QStringLiteral(QV_BENCH_DATA_DIR "/../../data/xmlparse.ids"),
                program + QStringLiteral("xmlparse.ids"));
    const QString text = dir.filePath(QStringLiteral("alert"));
    const QString xml = dir.filePath(QStringLiteral("alert.xml"));
    if (!writeText(text) || !writeXml(xml)) {
        std::fprintf(stderr, "bench_alertviewer: cannot write the logs\n");
        return 1;
    }
    const double textMb = QFileInfo(text).size() / 1048576.0;
    const double xmlMb = QFileInfo(xml).size() / 1048576.0;

    qv::TConsoleSettings settings;
    settings.configapplied = true;
    settings.Logtodir = true;
    settings.logfolder = dir.path() + u'/';
    settings.alertfilename = QStringLiteral("alert");
    qv::TForm4 form(&settings, program);
    form.resize(1000, 700);
    form.show();
    const double before = peakMb();

    // The same file once more through cat, right before: both read a warm page cache.
    const double textCat = catMs(text);
    QElapsedTimer clock;
    clock.start();
    form.updateviewClick();
    form.grab();
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double afterOpen = peakMb();
    qv::AlertLogView *alertlog = form.alertlog();
    const bool atEnd = alertlog->caret() == alertlog->text().size() && alertlog->toprow() > 0;

    // The only hit is the last alert: a search from the top reads the whole file.
    auto *search = form.findChild<QLineEdit *>(QStringLiteral("searchedit"));
    search->setText(QStringLiteral("ms-sql worm"));
    clock.restart();
    form.searchalertlog();
    form.grab();
    const double searchMs = clock.nsecsElapsed() / 1e6;
    const bool found = alertlog->selectionlength() == 11;
    // The search has read every page of the mapping: they count as resident now.
    const double afterSearch = peakMb();

    settings.Logview = 2;
    settings.alertfilename = QStringLiteral("alert.xml");
    const double xmlCat = catMs(xml);
    // The table is made on a thread of its own: a view is done when the window shows it.
    const auto viewxml = [&form] {
        QEventLoop shown;
        QObject::connect(&form, &qv::TForm4::xmlshown, &shown, &QEventLoop::quit);
        form.updateviewClick();
        shown.exec();
        form.grab();
    };
    clock.restart();
    viewxml();
    const double xmlColdMs = clock.nsecsElapsed() / 1e6;
    // Processor time (of every thread) is the steadier figure on a busy machine.
    const double cpuStart = qv::bench::processCpuMs();
    const double uiStart = qv::bench::threadCpuMs();
    viewxml();
    const double xmlCpuMs = qv::bench::processCpuMs() - cpuStart;
    // What of it the window's own thread spent: the time it could not answer.
    const double xmlUiMs = qv::bench::threadCpuMs() - uiStart;
    // Later views reuse the memory the first one took from the system.
    const double xmlMs = qv::bench::medianMs(3, viewxml);
    const int rows = form.xmlfilter()->rowCount();
    auto *fields = form.findChild<QComboBox *>(QStringLiteral("fieldbox"));
    fields->setCurrentText(QStringLiteral("Source"));
    form.findChild<QLineEdit *>(QStringLiteral("xmlsearchedit"))->setText(QStringLiteral("10.7."));
    clock.restart();
    form.searchxml();
    form.grab();
    const double filterMs = clock.nsecsElapsed() / 1e6;
    const int filtered = form.xmlfilter()->rowCount();
    const double afterXml = peakMb();

    std::printf("bench_alertviewer: text log %.0f MB: open at the newest alert %.0f ms (target "
                "2000 ms); cat %.0f ms; ratio %.1fx; peak memory %.0f MB before, %.0f MB after "
                "(%.2fx the file, target < 3x)\n",
                textMb, openMs, textCat, openMs / std::max(textCat, 0.1), before, afterOpen,
                (afterOpen - before) / textMb);
    std::printf("bench_alertviewer: search from the top to the only hit at the end %.0f ms "
                "(target 500 ms); peak memory after it %.0f MB (the mapped log's pages read)\n",
                searchMs, afterSearch);
    std::printf(
        "bench_alertviewer: XML log %.0f MB, %d alerts: shown in %.0f ms (median of 3; "
        "first view %.0f ms; %.0f ms CPU, %.0f ms of it on the window's thread; target 2000 "
        "ms); cat %.0f ms; ratio %.1fx; "
        "filter to %d rows %.0f ms; peak memory %.0f MB\n",
        xmlMb, rows, xmlMs, xmlColdMs, xmlCpuMs, xmlUiMs, xmlCat, xmlMs / std::max(xmlCat, 0.1),
        filtered, filterMs, afterXml);
    return atEnd && found && rows == XmlAlerts && filtered > 0 ? 0 : 1;
}
