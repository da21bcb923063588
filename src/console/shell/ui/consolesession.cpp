/*
 * Holds the settings store, activity log and configuration model for one console run, and moves
 * settings between them and the registered pages. The constructor places the activity page on its
 * panel, registers the configuration and activity pages as show/collect pairs, and routes the
 * window's activity hook, start/stop toggle and reload button here. readsettings collects the
 * pages' current values and overlays what the store loads. It then runs the Seams steps that are
 * set, reads the configuration file, stores the result in the window and shows it on every page.
 * writesettings collects the pages' values and saves them.
 */
#include "console/shell/ui/consolesession.h"

#include "common/platform/secretbox.h"
#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/inlinesettingsmapping.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/activitypage.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/configreader.h"
#include "console/snortconf/rulesettext.h"
#include "console/snortconf/snortconfig.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

ConsoleSession::ConsoleSession(TForm1 *window, const QString &programFolder,
                               const QString &treeFilePath, QObject *parent)
    : QObject(parent), m_window(window), m_programFolder(programFolder),
      m_store(
          std::make_unique<SettingsStore>(treeFilePath, SecretBox::keyFileBeside(treeFilePath))),
      m_activityLog(new ActivityLog(programFolder + QStringLiteral("idsactivity.log"), this)),
      m_activityPage(new ActivityPage(m_activityLog)), m_snortConfig(new TSnortConfig(this))
{
    m_window->setPageContent(pagenumber::ActivityLog, m_activityPage);
    // Both an edit on the activity page and a change to the configuration model enable Apply.
    connect(m_activityPage, &ActivityPage::changed, m_window, &TForm1::enableapply);
    connect(m_snortConfig, &TSnortConfig::settingschanged, m_window, &TForm1::enableapply);
    m_snortConfig->setinformationhandler(
        [window](const QString &text) { MessageBox::information(window, text); });

    ConfigPage *configPage = m_window->configPage();
    // Pages are shown and collected in registration order, with the configuration page first.
    // Where both pages write the same field, the activity page's value is the one kept on collect.
    addSettingsPage({[configPage](const TConsoleSettings &s) { configPage->showSettings(s); },
                     [configPage](TConsoleSettings &s) { configPage->collectSettings(s); }});
    ActivityPage *activityPage = m_activityPage;
    addSettingsPage({[activityPage](const TConsoleSettings &s) { activityPage->showSettings(s); },
                     [activityPage](TConsoleSettings &s) { activityPage->collectSettings(s); }});

    m_window->hooks().addactivity = [this](const QString &event, const QString &details) {
        addactivity(event, details);
    };
    connect(m_window, &TForm1::snortcontrol, this, &ConsoleSession::snortcontrol);
    connect(m_window, &TForm1::resetconfigbuttonClick, this,
            &ConsoleSession::resetconfigbuttonClick);
}

ConsoleSession::~ConsoleSession() = default;

ConsoleSession::Seams &ConsoleSession::seams()
{
    return m_seams;
}

void ConsoleSession::addSettingsPage(SettingsPage page)
{
    m_pages.append(std::move(page));
}

ActivityLog *ConsoleSession::activityLog() const
{
    return m_activityLog;
}

ActivityPage *ConsoleSession::activityPage() const
{
    return m_activityPage;
}

TSnortConfig *ConsoleSession::snortConfig() const
{
    return m_snortConfig;
}

SettingsStore *ConsoleSession::store() const
{
    return m_store.get();
}

QString ConsoleSession::programFolder() const
{
    return m_programFolder;
}

void ConsoleSession::setRegistrySuffix(const QString &suffix)
{
    m_store->setSuffix(suffix);
}

void ConsoleSession::readsettings()
{
    // A value missing from the tree keeps what the pages show now.
    TConsoleSettings settings = m_window->settings();
    collectSettings(settings);

    // load overlays the stored values and reports every problem in one result. An interrupted load
    // returns before anything reaches the window, so the window keeps its previous settings.
    const SettingsLoadResult loaded = m_store->load(settings);
    if (loaded.interrupted)
        return; // the console is ending; the Exit path runs next
    if (!loaded.treeError.isEmpty())
        MessageBox::warning(m_window, loaded.treeError);
    if (loaded.passwordUndecryptable)
        MessageBox::warning(m_window, QString::fromLatin1(undecryptablePasswordMessage));

    if (m_seams.readOinkmasterConf)
        m_seams.readOinkmasterConf(settings.Oinkconf);
    // Duplicates are removed only when monitoring was opened, it lists at least one file, and a
    // removal step is set.
    if (loaded.monitoringOpened && loaded.monitorCount > 0 && m_seams.removeduplicatefiles)
        m_seams.removeduplicatefiles();
    // The activity log gets its purge options from the freshly loaded values.
    loadActivityLog(settings);
    // readConfigurationFile can write inline settings back into settings, so it runs before the
    // settings are stored in the window.
    readConfigurationFile(settings);

    // The window's settings are replaced only after every step. The pages then show the same
    // values that arm the timers.
    m_window->settings() = settings;
    showPages(settings);
    if (m_seams.armTimers)
        m_seams.armTimers(settings);

    // Autostart sets the start caption and then runs the same toggle that the button runs.
    if (settings.AutostartSnort) {
        m_window->setSnortControlCaption(QStringLiteral("&Start Snort"));
        snortcontrol();
    }
}

bool ConsoleSession::writesettings(QString *error)
{
    // Collecting into the window's own settings keeps the fields that no page owns unchanged in
    // the save.
    collectSettings(m_window->settings());
    return m_store->save(m_window->settings(), error);
}

void ConsoleSession::resetconfigbuttonClick()
{
    // The suffix is taken from the page first, so the store points at the suffix the page names
    // even when the reload is then refused.
    m_store->setSuffix(m_window->configPage()->registrySuffix());
    if (refusedWhileLocked())
        return;
    // Reload sets the stop caption and runs the toggle before it reads the settings again, then
    // enables Apply.
    m_window->setSnortControlCaption(QStringLiteral("&Stop Snort"));
    snortcontrol();
    readsettings();
    m_window->enableapply();
}

void ConsoleSession::snortcontrol()
{
    // The runner has its own refusals; without it the console can only refuse.
    if (m_seams.startOrStopSnort)
        m_seams.startOrStopSnort();
    else if (!m_window->settings().configapplied)
        m_window->shownotapplied();
}

void ConsoleSession::addactivity(const QString &event, const QString &details)
{
    // A log that cannot be written keeps the entry in the view; the next write saves it.
    m_activityLog->addactivity(event, details);
}

void ConsoleSession::collectSettings(TConsoleSettings &settings) const
{
    for (const SettingsPage &page : m_pages)
        page.collect(settings);
}

void ConsoleSession::showPages(const TConsoleSettings &settings) const
{
    for (const SettingsPage &page : m_pages)
        page.show(settings);
}

void ConsoleSession::loadActivityLog(const TConsoleSettings &settings)
{
    // The purge options are set before the file is read again.
    m_activityLog->setPurge(settings.ActPurgeLog, settings.ActPurgeLimit);
    // A damaged log keeps the rows read before the damage; nothing is reported.
    m_activityLog->load(m_activityLog->filePath());
}

bool ConsoleSession::refusedWhileLocked() const
{
    const std::optional<TLockRefusal> refusal = m_snortConfig->lockrefusal();
    // No refusal means the configuration is not locked, and the caller goes on.
    if (!refusal)
        return false;
    MessageBox::information(m_window, refusal->message);
    m_window->showpanel(refusal->page);
    return true;
}

void ConsoleSession::showConfigurationFile(const QString &path) const
{
    // Nothing is shown when no viewer step is set or the file is too large. A file that cannot be
    // opened is skipped, and the bytes it reads are decoded as UTF-8.
    if (!m_seams.showConfigurationText || !configurationfiletoolarge(path).isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        m_seams.showConfigurationText(QString::fromUtf8(file.readAll()));
}

void ConsoleSession::readConfigurationFile(TConsoleSettings &settings)
{
    // A rule file that is missing or is not a regular file ends the read without a message.
    if (!QFileInfo(settings.Rulefile).isFile())
        return;
    // A file far larger than any configuration is neither shown nor read.
    const QString tooLarge = configurationfiletoolarge(settings.Rulefile);
    if (!tooLarge.isEmpty()) {
        MessageBox::warning(m_window, tooLarge);
        return;
    }
    showConfigurationFile(settings.Rulefile);

    // The reader tells the classification include from rule files by this name, so it must
    // be known before the file is read.
    m_snortConfig->ruleclassificationlabel = settings.Classification;
    // The inline settings are copied out of settings and handed to the reader through the context
    // pointer. They are copied back only when the read succeeds, so a failed read leaves the
    // loaded values.
    TInlineSettings inlineSettings = inlineSettingsOf(settings);
    ReadContext context;
    context.programfolder = m_programFolder;
    context.inlinesettings = &inlineSettings;
    QString error;
    switch (readconf(settings.Rulefile, *m_snortConfig, context, &error)) {
    case ReadConfResult::read:
        takeReadInlineSettings(inlineSettings, settings);
        break;
    case ReadConfResult::failed:
        MessageBox::warning(m_window, error);
        break;
    // A missing file is not reported.
    case ReadConfResult::missing:
        break;
    }
}

} // namespace qv
