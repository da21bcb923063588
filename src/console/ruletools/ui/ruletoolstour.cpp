/*
 * Takes pictures of the rule tool windows. It writes sample rule and classification files into a
 * temporary folder and wraps the ruleset manager's path context so classifications come from that
 * folder. It then drives the management form, the wizard and the import window through their modes
 * and pages, saving each window grab into the chosen folder. After the first failed save no
 * further pictures are saved, so the error text comes from that save. The manager's original
 * context source is put back at the end.
 */
#include "console/ruletools/ui/ruletoolstour.h"

#include "console/base/ui/picturefile.h"
#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsimport.h"
#include "console/ruletools/ui/idsmanageform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace qv {

namespace {

// Written to sample.rules for the table and wizard, and pasted as-is into the import window's text
// box.
const char SampleRules[] =
    "# Sample rules for the pictures\n"
    "alert tcp $EXTERNAL_NET any -> $HTTP_SERVERS $HTTP_PORTS (msg:\"WEB-ATTACKS /bin/ps command "
    "attempt\"; flow:to_server,established; uricontent:\"/bin/ps\"; nocase; "
    "reference:bugtraq,1234; classtype:web-application-attack; sid:1328; rev:5;)\n"
    "alert icmp $EXTERNAL_NET any -> $HOME_NET any (msg:\"ICMP PING NMAP\"; dsize:0; itype:8; "
    "reference:arachnids,162; classtype:attempted-recon; sid:469; rev:3;)\n"
    "#alert tcp $HOME_NET any -> $EXTERNAL_NET 6666:7000 (msg:\"CHAT IRC nick change\"; "
    "flow:to_server,established; content:\"NICK \"; offset:0; classtype:policy-violation; "
    "sid:542; rev:11;)\n"
    "alert tcp $EXTERNAL_NET any -> $HOME_NET 139 (msg:\"NETBIOS SMB trans2 attempt\"; "
    "flow:to_server,established; content:\"|FF|SMB2\"; depth:5; offset:4; "
    "byte_test:1,&,128,6,relative; byte_jump:2,3,little,relative; reference:cve,2003-0352; "
    "classtype:attempted-admin; sid:2951; rev:7;)\n"
    "alert tcp $EXTERNAL_NET any -> $HOME_NET any (msg:\"BAD-TRAFFIC data in TCP SYN packet\"; "
    "flags:S,12; dsize:>6; reference:url,www.cert.org; classtype:misc-activity; sid:526; "
    "rev:5;)\n";

// Written to classification.config, which the replaced context hands to the manager for class
// mode.
const char SampleClasses[] =
    "config classification: not-suspicious,Not Suspicious Traffic,3\n"
    "config classification: unknown,Unknown Traffic,3\n"
    "config classification: bad-unknown,Potentially Bad Traffic,2\n"
    "config classification: attempted-recon,Attempted Information Leak,2\n"
    "config classification: web-application-attack,Web Application Attack,1\n";

// Fails unless the file opens for writing and the whole byte count is written; a short write
// counts as failure.
bool writefile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

RuleToolsTour::RuleToolsTour(RuleToolsWindows windows, QString folder)
    : m_windows(windows), m_folder(std::move(folder))
{}

bool RuleToolsTour::save(const QPixmap &picture, const QString &name, QString *error)
{
    return savepicture(picture, m_folder, name, error);
}

bool RuleToolsTour::run(QString *error)
{
    // The folder and its files are removed when scratch goes out of scope at the end of run, so
    // every window must be done reading them before returning.
    QTemporaryDir scratch;
    const QString rules = scratch.filePath(QStringLiteral("sample.rules"));
    const QString classes = scratch.filePath(QStringLiteral("classification.config"));
    if (!scratch.isValid() || !writefile(rules, SampleRules) ||
        !writefile(classes, SampleClasses)) {
        if (error)
            *error = QStringLiteral("Cannot write the sample rule files");
        return false;
    }
    RulesetManager *manager = m_windows.manager;
    // Kept so the last step can restore it; the wrapper below keeps every field of the old context
    // except classification, and an empty source starts from a default context.
    const std::function<TRulePathContext()> context = manager->contextsource();
    manager->setcontext([context, classes] {
        TRulePathContext sample = context ? context() : TRulePathContext();
        sample.classification = classes;
        return sample;
    });

    Tidsmanageform *form = m_windows.manageform;
    form->openrulefile(rules);
    // settle(200) sits between each change and its grab so the window can update before being
    // captured.
    settle(200);
    bool ok = save(form->grab(), QStringLiteral("ruletools-manage-rules.png"), error);
    // The result is ignored: a failed read still produces a class-mode picture of whatever the
    // form shows.
    form->readclassifications();
    settle(200);
    ok = ok && save(form->grab(), QStringLiteral("ruletools-manage-classes.png"), error);

    // Back to rule mode with table row 3 selected, so the wizard's load has a rule to work on.
    form->openrulefile(rules);
    form->selectrule(3);
    Tformrule *wizard = m_windows.wizard;
    wizard->load();
    wizard->show();
    // The wizard must own tab widgets with these object names; findChild returns null otherwise.
    auto *pages = wizard->findChild<QTabWidget *>(QStringLiteral("rulepages"));
    auto *contentpages = wizard->findChild<QTabWidget *>(QStringLiteral("contentpages"));
    const QStringList names{QStringLiteral("main-content"), QStringLiteral("main-advanced"),
                            QStringLiteral("ip"), QStringLiteral("others")};
    // Picture i maps to tabs: i = 0 and 1 keep rulepages at 0 and set contentpages to 0 and 1; i =
    // 2 sets rulepages to 1 and i = 3 sets it to 2, with contentpages back at 0.
    for (int i = 0; ok && i < names.size(); ++i) {
        pages->setCurrentIndex(i < 2 ? 0 : i - 1);
        contentpages->setCurrentIndex(i < 2 ? i : 0);
        settle(200);
        ok =
            save(wizard->grab(), QStringLiteral("ruletools-wizard-%1.png").arg(names.at(i)), error);
    }
    if (ok) {
        // A local HTML file is entered in the address box and loaded through the Go button
        // handler, so the explorer picture needs no network.
        const QString page = scratch.filePath(QStringLiteral("reference.html"));
        writefile(page, "<html><body><h2>Reference look-up</h2><p>bugtraq,1234</p></body></html>");
        wizard->findChild<QLineEdit *>(QStringLiteral("webpanaddress"))
            ->setText(QUrl::fromLocalFile(page).toString());
        wizard->webpangobuttonClick();
        pages->setCurrentIndex(3);
        QElapsedTimer clock;
        clock.start();
        // Web loading runs asynchronously, so the tour keeps settling in 200 steps for three
        // seconds before the grab.
        while (clock.elapsed() < 3000)
            settle(200);
        ok = save(wizard->grab(), QStringLiteral("ruletools-wizard-explorer.png"), error);
    }
    wizard->close();

    Tidsimport *import = m_windows.import;
    // The import window is opened through the form's own button handler, then its text box is
    // filled with the sample rules.
    form->importbuttonClick();
    import->findChild<QPlainTextEdit *>(QStringLiteral("importrich"))
        ->setPlainText(QString::fromLatin1(SampleRules));
    settle(200);
    ok = ok && save(import->grab(), QStringLiteral("ruletools-import.png"), error);
    import->hide();
    // The form ends up enabled and hidden, whatever state the import left it in.
    form->setEnabled(true);
    form->hide();
    // Restores the saved source, even when it was empty.
    manager->setcontext(context);
    return ok;
}

} // namespace qv
