/*
 * Checks how console settings become the command line for the scanning program, and which option
 * controls each program version offers. Each options row starts from baseSettings, applies one
 * Edit and expects the shared base prefix followed by a tail. options then checks both
 * buildcommandoptions and buildcommandline, the latter being the quoted program path, one space
 * and that same options string. A separate test drives TSnortCommandLine one request at a time to
 * show how separators are kept. versionOptions compares nine TVersionOptions flags against a table
 * for each version number.
 */
#include "console/base/consolesettings.h"
#include "console/shell/snortcommandline.h"
#include "console/shell/versionoptions.h"

#include <QTest>
#include <functional>

using namespace qv;

// Registering the function type lets QTest carry an Edit in a data column; addColumn<Edit> needs
// this metatype declaration.
Q_DECLARE_METATYPE(std::function<void(TConsoleSettings &)>)

using Edit = std::function<void(TConsoleSettings &)>;

// Snort's command line from the parameters page, and the option controls each version offers.
class TestSnortCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void commandLineQuotesTheProgram();
    void requestedOptionThatAddsNothingLeavesItsSpace();
    void versionOptions_data();
    void versionOptions();
};

namespace {

// Snort 2.x with its configuration file and log folder, nothing else chosen.
TConsoleSettings baseSettings()
{
    // Alertmodefull, Referencemode and Checksummode keep their defaults here; the rows show that
    // these defaults give "-A full", "-G url" and "-k all" once their switch is on.
    TConsoleSettings s;
    s.Version = QStringLiteral("20");
    s.Snortexeedit = QStringLiteral("/opt/snort/bin/snort");
    s.Rulefile = QStringLiteral("/etc/snort/snort.conf");
    // The trailing slash checks that the builder drops the final separator, since base expects -l
    // "/var/log/snort".
    s.logfolder = QStringLiteral("/var/log/snort/");
    s.alertfilename = QStringLiteral("alert.ids");
    s.Alertmodeset = false;
    return s;
}

// Prefix that every options row expects: the configuration file and log folder come first, each
// quoted, and the alert file name never appears.
const QString base = QStringLiteral(R"(-c "/etc/snort/snort.conf" -l "/var/log/snort")");

} // namespace

void TestSnortCommandLine::options_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");

    // row appends the tail to base, so an empty tail means nothing beyond the prefix, and " "
    // means one option was requested but wrote no text.
    const auto row = [](const char *name, Edit edit, const QString &tail) {
        QTest::newRow(name) << edit << base + tail;
    };
    // v sets only the version text; rows using "17" are named 1.7 and rows using "19" are named
    // 1.8, while text such as "21" follows the 2.x rules.
    const auto v = [](const char *version) {
        return [version](TConsoleSettings &s) { s.Version = QLatin1String(version); };
    };
    // both runs a and then b on the same settings, so the version is set before the option
    // switches.
    const auto both = [](Edit a, Edit b) {
        return Edit([a, b](TConsoleSettings &s) {
            a(s);
            b(s);
        });
    };

    row(
        "nothing chosen", [](TConsoleSettings &) {}, QString());
    row(
        "-A fast",
        [](TConsoleSettings &s) {
            s.Alertmodeset = true;
            s.Alertmodefast = true;
            s.Alertmodefull = false;
        },
        QStringLiteral(" -A fast"));
    row(
        "-A full", [](TConsoleSettings &s) { s.Alertmodeset = true; }, QStringLiteral(" -A full"));
    // Alertmodefast alone is ignored while Alertmodeset is false, so no -A appears at all.
    row(
        "-A off keeps the mode out", [](TConsoleSettings &s) { s.Alertmodefast = true; },
        QString());
    // With -A on but neither full nor fast set, the option writes no text, yet its separating
    // space stays, giving a tail of one space.
    row(
        "-A with no mode",
        [](TConsoleSettings &s) {
            s.Alertmodeset = true;
            s.Alertmodefull = false;
        },
        QStringLiteral(" "));
    row(
        "-b", [](TConsoleSettings &s) { s.TCPdumpformat = true; }, QStringLiteral(" -b"));
    row(
        "-i as typed", [](TConsoleSettings &s) { s.Interface = QStringLiteral("eth0"); },
        QStringLiteral(" -i eth0"));
    // On 2.x, -s takes no argument, so the syslog address and port are ignored.
    row(
        "-s on 2.x stands alone",
        [](TConsoleSettings &s) {
            s.Remotesyslog = true;
            s.Syslogip = QStringLiteral("10.0.0.5");
            s.Syslogport = QStringLiteral("514");
        },
        QStringLiteral(" -s"));
    row("-s on 1.8 with port",
        both(v("19"),
             [](TConsoleSettings &s) {
                 s.Remotesyslog = true;
                 s.Syslogip = QStringLiteral("10.0.0.5");
                 s.Syslogport = QStringLiteral("514");
             }),
        QStringLiteral(" -s 10.0.0.5:514"));
    row("-s on 1.8 without port",
        both(v("19"),
             [](TConsoleSettings &s) {
                 s.Remotesyslog = true;
                 s.Syslogip = QStringLiteral("10.0.0.5");
             }),
        QStringLiteral(" -s 10.0.0.5"));
    row("-s on 1.7",
        both(v("17"),
             [](TConsoleSettings &s) {
                 s.Remotesyslog = true;
                 s.Syslogip = QStringLiteral("h");
                 s.Syslogport = QStringLiteral("1");
             }),
        QStringLiteral(" -s h:1"));
    // The address alone does not turn -s on; Remotesyslog decides.
    row(
        "-s off", [](TConsoleSettings &s) { s.Syslogip = QStringLiteral("10.0.0.5"); }, QString());
    row(
        "-E", [](TConsoleSettings &s) { s.NTeventlog = true; }, QStringLiteral(" -E"));
    row("-E on 1.7", both(v("17"), [](TConsoleSettings &s) { s.NTeventlog = true; }),
        QStringLiteral(" -E"));
    row(
        "-G url", [](TConsoleSettings &s) { s.Referencecheck = true; }, QStringLiteral(" -G url"));
    row(
        "-G basic",
        [](TConsoleSettings &s) {
            s.Referencecheck = true;
            s.Referencemode = 1;
        },
        QStringLiteral(" -G basic"));
    // Referencemode 0 makes -G write no text, not even the flag, unlike -k with mode 0 below,
    // which keeps " -k ".
    row(
        "-G with no mode",
        [](TConsoleSettings &s) {
            s.Referencecheck = true;
            s.Referencemode = 0;
        },
        QStringLiteral(" "));
    // On 1.7, -G is not requested at all, so not even its space appears.
    row("-G never on 1.7", both(v("17"), [](TConsoleSettings &s) { s.Referencecheck = true; }),
        QString());
    row(
        "-w", [](TConsoleSettings &s) { s.Dump802 = true; }, QStringLiteral(" -w"));
    row("-w never on 1.7", both(v("17"), [](TConsoleSettings &s) { s.Dump802 = true; }), QString());
    row(
        "-N", [](TConsoleSettings &s) { s.DisableLogging = true; }, QStringLiteral(" -N"));
    // The filter file path is quoted, so a space inside it survives.
    row(
        "-F quoted",
        [](TConsoleSettings &s) {
            s.Filterset = true;
            s.Filterfile = QStringLiteral("/etc/snort/bpf filter");
        },
        QStringLiteral(R"( -F "/etc/snort/bpf filter")"));
    // Filterset decides; a file name alone adds nothing.
    row(
        "-F off", [](TConsoleSettings &s) { s.Filterfile = QStringLiteral("/x"); }, QString());
    row(
        "-h as typed", [](TConsoleSettings &s) { s.Homenetedit = QStringLiteral("10.1.1.0/24"); },
        QStringLiteral(" -h 10.1.1.0/24"));
    row(
        "-o", [](TConsoleSettings &s) { s.Ruletestingorder = true; }, QStringLiteral(" -o"));
    // On 2.x, -a is still requested but writes no text, which leaves a lone space.
    row(
        "-a on 2.x adds only its space", [](TConsoleSettings &s) { s.ARP = true; },
        QStringLiteral(" "));
    // The -a slot sits between -o and -C, so its empty output shows up as the double space.
    row(
        "-a on 2.x between options",
        [](TConsoleSettings &s) {
            s.ARP = true;
            s.Ruletestingorder = true;
            s.Payloaddata = true;
        },
        QStringLiteral(" -o  -C"));
    row("-a on 1.8", both(v("19"), [](TConsoleSettings &s) { s.ARP = true; }),
        QStringLiteral(" -a"));
    row("-a on 1.7", both(v("17"), [](TConsoleSettings &s) { s.ARP = true; }),
        QStringLiteral(" -a"));
    row(
        "-C", [](TConsoleSettings &s) { s.Payloaddata = true; }, QStringLiteral(" -C"));
    row(
        "-d", [](TConsoleSettings &s) { s.Applayer = true; }, QStringLiteral(" -d"));
    row(
        "-e", [](TConsoleSettings &s) { s.Secondlayer = true; }, QStringLiteral(" -e"));
    row(
        "-O", [](TConsoleSettings &s) { s.ObfuscateIP = true; }, QStringLiteral(" -O"));
    row(
        "-P", [](TConsoleSettings &s) { s.Snaplenedit = QStringLiteral("1514"); },
        QStringLiteral(" -P 1514"));
    row(
        "-X", [](TConsoleSettings &s) { s.Rawpackets = true; }, QStringLiteral(" -X"));
    row(
        "-I", [](TConsoleSettings &s) { s.Interfacename = true; }, QStringLiteral(" -I"));
    row(
        "-k all", [](TConsoleSettings &s) { s.Checksumcheck = true; }, QStringLiteral(" -k all"));
    // Checksummode picks the -k argument: 2 noip, 3 notcp, 4 noudp, 5 noicmp and 6 none, while the
    // default gives all.
    row(
        "-k noip",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 2;
        },
        QStringLiteral(" -k noip"));
    row(
        "-k notcp",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 3;
        },
        QStringLiteral(" -k notcp"));
    row(
        "-k noudp",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 4;
        },
        QStringLiteral(" -k noudp"));
    row(
        "-k noicmp",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 5;
        },
        QStringLiteral(" -k noicmp"));
    row(
        "-k none",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 6;
        },
        QStringLiteral(" -k none"));
    // Mode 0 keeps the flag and its trailing space but leaves the argument empty.
    row(
        "-k with no mode",
        [](TConsoleSettings &s) {
            s.Checksumcheck = true;
            s.Checksummode = 0;
        },
        QStringLiteral(" -k "));
    // -k is offered for version text "19" just as on 2.x.
    row("-k on 1.8", both(v("19"), [](TConsoleSettings &s) { s.Checksumcheck = true; }),
        QStringLiteral(" -k all"));
    row(
        "-U", [](TConsoleSettings &s) { s.UTC = true; }, QStringLiteral(" -U"));
    row(
        "-y", [](TConsoleSettings &s) { s.Year = true; }, QStringLiteral(" -y"));
    row(
        "-z", [](TConsoleSettings &s) { s.Stream4option = true; }, QStringLiteral(" -z"));
    // On 1.7 these six options are left out entirely, with no leftover spaces.
    row("1.7 never gets -G -k -U -y -w -z",
        both(v("17"),
             [](TConsoleSettings &s) {
                 s.Referencecheck = s.Checksumcheck = s.UTC = s.Year = s.Dump802 = s.Stream4option =
                     true;
             }),
        QString());
    // Parametersedit goes after every other option exactly as typed, with its double space and
    // quotes kept.
    row(
        "additional last and as typed",
        [](TConsoleSettings &s) {
            s.Parametersedit = QStringLiteral("--pid-path \"/run\"  -q");
            s.UTC = true;
        },
        QStringLiteral(" -U --pid-path \"/run\"  -q"));
    // Version text "21" is not one of the older versions, so it takes the 2.x rules, and -a leaves
    // only its space.
    row("unknown version text counts as 2.x",
        both(v("21"), [](TConsoleSettings &s) { s.ARP = true; }), QStringLiteral(" "));
    // Turning every option on fixes the full order; the defaults give full, url and all, and the
    // -a slot is the double space between -o and -C.
    row(
        "every option on 2.x in order",
        [](TConsoleSettings &s) {
            s.Alertmodeset = s.TCPdumpformat = s.Remotesyslog = s.NTeventlog = true;
            s.Referencecheck = s.Dump802 = s.DisableLogging = s.Filterset = true;
            s.Ruletestingorder = s.ARP = s.Payloaddata = s.Applayer = s.Secondlayer = true;
            s.ObfuscateIP = s.Rawpackets = s.Interfacename = s.Checksumcheck = true;
            s.UTC = s.Year = s.Stream4option = true;
            s.Interface = QStringLiteral("1");
            s.Homenetedit = QStringLiteral("10.0.0.0/8");
            s.Filterfile = QStringLiteral("/f");
            s.Snaplenedit = QStringLiteral("96");
            s.Parametersedit = QStringLiteral("-q");
        },
        QStringLiteral(
            R"( -A full -b -i 1 -s -E -G url -w -N -F "/f" -h 10.0.0.0/8 -o  -C -d -e -O -P 96 -X -I -k all -U -y -z -q)"));
    // On 1.7, -a appears and -s takes the bare address "s" with no port. The options 1.7 leaves
    // out add no spaces, and -i, -h, -P and extra parameters are absent because their texts are
    // empty.
    row("every option on 1.7 in order",
        both(v("17"),
             [](TConsoleSettings &s) {
                 s.Alertmodeset = s.TCPdumpformat = s.Remotesyslog = s.NTeventlog = true;
                 s.Referencecheck = s.Dump802 = s.DisableLogging = s.Filterset = true;
                 s.Ruletestingorder = s.ARP = s.Payloaddata = s.Applayer = s.Secondlayer = true;
                 s.ObfuscateIP = s.Rawpackets = s.Interfacename = s.Checksumcheck = true;
                 s.UTC = s.Year = s.Stream4option = true;
                 s.Syslogip = QStringLiteral("s");
                 s.Filterfile = QStringLiteral("/f");
             }),
        QStringLiteral(R"( -A full -b -s s -E -N -F "/f" -o -a -C -d -e -O -X -I)"));
}

void TestSnortCommandLine::options()
{
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    // Every row starts from the same base, so only its edit differs.
    TConsoleSettings settings = baseSettings();
    edit(settings);
    QCOMPARE(buildcommandoptions(settings), expected);
    // The full line is the quoted program path, one space, then exactly the options string.
    QCOMPARE(buildcommandline(settings), QStringLiteral("\"/opt/snort/bin/snort\" ") + expected);
}

void TestSnortCommandLine::commandLineQuotesTheProgram()
{
    // Snort 2.x, fast alerts on interface 1: single spaces, the folder without its separator.
    TConsoleSettings s = baseSettings();
    // The space in the program path checks that the path is quoted as a whole.
    s.Snortexeedit = QStringLiteral("/opt/snort 2/bin/snort");
    s.Alertmodeset = true;
    s.Alertmodefast = true;
    s.Alertmodefull = false;
    s.Interface = QStringLiteral("1");
    QCOMPARE(buildcommandline(s),
             QStringLiteral(R"("/opt/snort 2/bin/snort" -c "/etc/snort/snort.conf" -l )"
                            R"("/var/log/snort" -A fast -i 1)"));
}

void TestSnortCommandLine::requestedOptionThatAddsNothingLeavesItsSpace()
{
    TConsoleSettings s = baseSettings();
    // TSnortCommandLine builds the line one requested option at a time, and options() returns what
    // has been written so far.
    TSnortCommandLine line(s);
    // The first request has nothing to separate from.
    line.buildcommandline(QStringLiteral("-a"));
    QCOMPARE(line.options(), QString());
    // Because the empty -a wrote nothing, -c is still the first text and gets no leading space.
    line.buildcommandline(QStringLiteral("-c"));
    QCOMPARE(line.options(), QStringLiteral(R"(-c "/etc/snort/snort.conf")"));
    // Now that text exists, -a adds only its separator, a trailing space.
    line.buildcommandline(QStringLiteral("-a"));
    QCOMPARE(line.options(), QStringLiteral(R"(-c "/etc/snort/snort.conf" )"));
    // -o brings its own separator, so the leftover space becomes a double space.
    line.buildcommandline(QStringLiteral("-o"));
    QCOMPARE(line.options(), QStringLiteral(R"(-c "/etc/snort/snort.conf"  -o)"));
    // commandline() puts the quoted program path and a space before the options built so far.
    QCOMPARE(line.commandline(),
             QStringLiteral(R"("/opt/snort/bin/snort" -c "/etc/snort/snort.conf"  -o)"));
}

void TestSnortCommandLine::versionOptions_data()
{
    // version is the number passed to versionoptions; shown holds the nine flags in the order of
    // the comment below.
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<bool>>("shown");

    // syslog group, -a, -z, -G, -U, -y, -k, service mode, unchecks service mode
    QTest::newRow("2.x") << 20
                         << QList<bool>{false, false, true, true, true, true, true, true, false};
    // Version 18 shows the syslog group and -a, which 2.x hides, and keeps the later options that
    // 1.7 lacks.
    QTest::newRow("1.9 / 1.8") << 18 << QList<bool>{true, true, true, true, true,
                                                    true, true, true, false};
    // Version 17 hides -z, -G, -U, -y, -k and the service mode box, and it is the only row that
    // unchecks service mode.
    QTest::newRow("1.7") << 17
                         << QList<bool>{true, true, false, false, false, false, false, false, true};
}

void TestSnortCommandLine::versionOptions()
{
    QFETCH(int, version);
    QFETCH(QList<bool>, shown);
    const TVersionOptions o = versionoptions(version);
    // The flags are collected in the data column's order, so one QCOMPARE checks all nine and
    // prints both lists on a mismatch.
    const QList<bool> actual = {o.logsysloggroup,      o.incarpcheck,      o.incstreamcheck,
                                o.increferencecheck,   o.incutcstampcheck, o.incyearcheck,
                                o.incchecksumcheckbox, o.snortservicebox,  o.uncheckservice};
    QCOMPARE(actual, shown);
}

QTEST_GUILESS_MAIN(TestSnortCommandLine)
#include "tst_snortcommandline.moc"
