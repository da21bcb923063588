/*
 * Writes sample logs, a fixed report and the XML stylesheet into a temporary folder, opens a
 * TForm4 on them through settings of its own, and hands a grab of each page to savepicture in
 * m_folder. Both logs come from one table of six alerts by fixed arithmetic on the row index, so
 * every run writes the same bytes. Pages are switched by changing the settings and calling
 * changetoviewlog again, with a wait before each grab.
 */
#include "console/viewer/ui/viewertour.h"

#include "console/base/ui/picturefile.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/tform4.h"
#include "console/viewer/ui/viewerbrowser.h"
#include "console/viewer/ui/viewerprinting.h"
#include "console/viewer/xmllogtable.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

namespace qv {

namespace {

// A port of 0 means none, as for ICMP.
struct SampleAlert
{
    const char *sid;
    const char *message;
    const char *classification;
    int priority;
    const char *protocol;
    const char *source;
    int sport;
    const char *destination;
    int dport;
};

const SampleAlert samples[] = {
    {"1:2003:8", "MS-SQL Worm propagation attempt", "Misc Attack", 2, "UDP", "61.134.1.17", 3145,
     "192.168.1.5", 1434},
    {"1:1390:4", "SHELLCODE x86 inc ebx NOOP", "Executable code was detected", 1, "TCP", "10.0.0.7",
     80, "192.168.1.5", 1047},
    {"1:469:3", "ICMP PING NMAP", "Attempted Information Leak", 2, "ICMP", "203.0.113.44", 0,
     "192.168.1.2", 0},
    {"1:1328:5", "WEB-ATTACKS /bin/ps command attempt", "Web Application Attack", 1, "TCP",
     "198.51.100.23", 41822, "192.168.1.10", 80},
    {"1:2951:7", "NETBIOS SMB trans2 attempt", "Attempted Administrator Privilege Gain", 1, "TCP",
     "198.51.100.9", 1032, "192.168.1.7", 139},
    {"1:526:5", "BAD-TRAFFIC data in TCP SYN packet", "Misc activity", 3, "TCP", "203.0.113.80",
     2214, "192.168.1.5", 25},
};

// Row i uses sample (7i + i/5) mod 6, e.g. row 5 uses (35 + 1) mod 6 = 0.
QByteArray textlog()
{
    QByteArray log;
    for (int i = 0; i < 60; ++i) {
        const SampleAlert &a = samples[(i * 7 + i / 5) % std::size(samples)];
        // Hour 8 + i/12 runs from 08 to 12 over the sixty rows; the fraction is 100000 + 7919i,
        // e.g. 115838 for row 2.
        const QString time = QStringLiteral("12/16-%1:%2:%3.%4")
                                 .arg(8 + i / 12, 2, 10, QLatin1Char('0'))
                                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))
                                 .arg((i * 13) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(100000 + i * 7919 % 899999);
        // A port of 0 prints the address alone, without a colon.
        const QString ports = a.sport ? QStringLiteral(":%1").arg(a.sport) : QString();
        const QString dports = a.dport ? QStringLiteral(":%1").arg(a.dport) : QString();
        // Each arg call fills the lowest placeholders left: %1 to %3, then %4, then the six
        // strings %5 to %10, then TTL, ID and DgmLen, e.g. 41, 1037 and 157 for row 1.
        log += QStringLiteral("[**] [%1] %2 [**]\n[Classification: %3] [Priority: %4] \n"
                              "%5 %6%7 -> %8%9\n%10 TTL:%11 TOS:0x0 ID:%12 IpLen:20 DgmLen:%13\n\n")
                   .arg(QLatin1String(a.sid), QLatin1String(a.message),
                        QLatin1String(a.classification))
                   .arg(a.priority)
                   .arg(time, QLatin1String(a.source), ports, QLatin1String(a.destination), dports,
                        QLatin1String(a.protocol))
                   .arg(40 + i % 80)
                   .arg(1000 + i * 37)
                   .arg(60 + (i * 97) % 1400)
                   .toUtf8();
    }
    return log;
}

// Row i uses sample (5i + i/3) mod 6 and hour 8 + i/10, so the forty rows span 08 to 11.
QByteArray xmllog()
{
    QByteArray log = "<?xml version=\"1.0\"?>\n<!DOCTYPE snort-message-version-0.2>\n<file>\n";
    for (int i = 0; i < 40; ++i) {
        const SampleAlert &a = samples[(i * 5 + i / 3) % std::size(samples)];
        // The middle field of the sid, e.g. 1:2003:8 gives 2003.
        const QString sid = QString::fromLatin1(a.sid).section(u':', 1, 1);
        // Protocols other than ICMP name the header in lower case, e.g. tcphdr, and carry both
        // ports.
        const QString transport =
            QLatin1String(a.protocol) == QLatin1String("ICMP")
                ? QStringLiteral("<icmphdr type=\"8\" code=\"0\" csum=\"4\"/>")
                : QStringLiteral("<%1hdr sport=\"%2\" dport=\"%3\"/>")
                      .arg(QString::fromLatin1(a.protocol).toLower())
                      .arg(a.sport)
                      .arg(a.dport);
        log += QStringLiteral(
                   "<event version=\"1.0\"><sensor><hostname>gateway</hostname></sensor>"
                   "<signature id=\"%1\" revision=\"5\">%2</signature>"
                   "<timestamp>2003-12-16 %3:%4:%5.%6+01</timestamp><packet><iphdr saddr=\"%7\" "
                   "daddr=\"%8\" proto=\"6\" ver=\"4\" ttl=\"%9\">%10</iphdr></packet></event>\n")
                   .arg(sid, QLatin1String(a.message))
                   .arg(8 + i / 10, 2, 10, QLatin1Char('0'))
                   .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))
                   .arg((i * 13) % 60, 2, 10, QLatin1Char('0'))
                   .arg(100000 + i * 7919 % 899999)
                   .arg(QLatin1String(a.source), QLatin1String(a.destination))
                   .arg(40 + i % 80)
                   .arg(transport)
                   .toUtf8();
    }
    return log + "</file>\n";
}

const char report[] =
    "<html><head><title>Alert report</title><style>body{font-family:sans-serif}"
    "table{border-collapse:collapse}td,th{border:1px solid #999;padding:3px 8px}"
    "th{background:#dde}</style></head><body><h2>Alerts of the last 24 hours</h2><table>"
    "<tr><th>Signature</th><th>Alerts</th><th>Sources</th></tr>"
    "<tr><td>MS-SQL Worm propagation attempt</td><td>412</td><td>37</td></tr>"
    "<tr><td>SHELLCODE x86 inc ebx NOOP</td><td>58</td><td>4</td></tr>"
    "<tr><td>ICMP PING NMAP</td><td>21</td><td>2</td></tr>"
    "<tr><td>WEB-ATTACKS /bin/ps command attempt</td><td>3</td><td>1</td></tr>"
    "</table></body></html>";

bool writefile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

ViewerTour::ViewerTour(QString folder) : m_folder(std::move(folder)) {}

// Stops at the first file or picture that fails; *error is written without a null check.
bool ViewerTour::run(QString *error)
{
    // Declared before form, so the samples outlive the window and are removed only when run
    // returns.
    QTemporaryDir scratch;
    const QString folder = scratch.path() + QLatin1Char('/');
    // An empty program folder is skipped in the lookup; an empty result skips the copy below, so
    // the scratch folder then has no xmlparse.ids.
    const QString stylesheet = xmlstylesheetpath(QString());
    if (!writefile(folder + QStringLiteral("alert"), textlog()) ||
        !writefile(folder + QStringLiteral("alert.xml"), xmllog()) ||
        !writefile(folder + QStringLiteral("report.html"), report) ||
        (!stylesheet.isEmpty() &&
         !QFile::copy(stylesheet, folder + QStringLiteral("xmlparse.ids")))) {
        *error = QStringLiteral("cannot write the viewer's sample files in ") + folder;
        return false;
    }
    TConsoleSettings settings;
    // planview gives NotApplied without configapplied and Nothing without Logtodir or Logistodb.
    settings.configapplied = true;
    settings.Logtodir = true;
    settings.logfolder = folder;
    settings.alertfilename = QStringLiteral("alert");
    // The form gets the settings by address; each later change to them is followed by
    // changetoviewlog.
    TForm4 form(&settings, folder);
    form.setprinting(makeviewerprinting());
    form.changetoviewlog();
    form.resize(1100, 700);
    form.showNormal();
    AlertLogView *alertlog = form.alertlog();
    // Searched for in the second half of the text; 13 is the address's length, and a negative
    // result selects nothing.
    const qint64 address = alertlog->text().find("198.51.100.23", alertlog->text().size() / 2);
    form.findChild<QLineEdit *>(QStringLiteral("searchedit"))->setText(QStringLiteral("SHELLCODE"));
    if (address >= 0)
        alertlog->setselection(address, 13);
    settle(300);
    if (!savepicture(form.grab(), m_folder, QStringLiteral("viewer-file.png"), error))
        return false;

    settings.Logview = 2;
    settings.alertfilename = QStringLiteral("alert.xml");
    {
        // The table is made on a thread: the picture waits for it (without a stylesheet no
        // load starts, hence the limit).
        QEventLoop shown;
        // Either xmlshown or the 30 second timer ends the wait, whichever comes first.
        QObject::connect(&form, &TForm4::xmlshown, &shown, &QEventLoop::quit);
        QTimer::singleShot(30000, &shown, &QEventLoop::quit);
        form.changetoviewlog();
        shown.exec();
    }
    form.showNormal();
    if (auto *fields = form.findChild<QComboBox *>(QStringLiteral("fieldbox")))
        fields->setCurrentText(QStringLiteral("Source"));
    settle(300);
    if (!savepicture(form.grab(), m_folder, QStringLiteral("viewer-xml.png"), error))
        return false;

    // planview tests ExternHTMLRun before Logview, so the web page shows although Logview is still
    // 2.
    settings.ExternHTMLRun = true;
    settings.ExternHTML = folder + QStringLiteral("report.html");
    bool loaded = false;
    // With no browser nothing sets loaded, and the loop below does not run.
    if (ViewerBrowser *browser = form.browser())
        QObject::connect(browser, &ViewerBrowser::navigated, &form, [&loaded] { loaded = true; });
    form.changetoviewlog();
    form.showNormal();
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps for up to 15 seconds; a failed load never emits navigated, so the grab
    // then waits out the limit.
    while (form.browser() && !loaded && clock.elapsed() < 15000)
        settle(100);
    settle(500);
    return savepicture(form.grab(), m_folder, QStringLiteral("viewer-web.png"), error);
}

} // namespace qv
