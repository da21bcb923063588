/*
 * Builds the rules wizard and the ruleset editor over the session's shared TSnortConfig and
 * registers each as a settings show and collect pair. It routes the session's configuration text
 * to the editor and gives the editor a reader that parses a file into the model. The callbacks
 * hold QPointers, so each does nothing once its page has been deleted.
 */
#include "console/app/installruleswizard.h"

#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/inlinesettingsmapping.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/configreader.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/ruleseteditorpage.h"
#include "console/snortconf/ui/ruleswizardpage.h"

#include <QPointer>

namespace qv {

RulesWizardPages installRulesWizard(TForm1 *window, ConsoleSession *session)
{
    TSnortConfig *config = session->snortConfig();
    RulesWizardPages pages;

    pages.wizard = new RulesWizardPage(config);
    window->setPageContent(pagenumber::RulesWizard, pages.wizard);
    const QPointer<RulesWizardPage> wizard(pages.wizard);
    session->addSettingsPage({[wizard](const TConsoleSettings &s) {
                                  if (wizard)
                                      wizard->showSettings(s);
                              },
                              [wizard](TConsoleSettings &s) {
                                  if (wizard)
                                      wizard->collectSettings(s);
                              }});

    pages.editor = new RulesetEditorPage(config);
    window->setPageContent(pagenumber::SnortOptions, pages.editor);
    const QPointer<RulesetEditorPage> editor(pages.editor);
    // Edits in the editor enable Apply, and it can ask the window to switch panels.
    QObject::connect(pages.editor, &RulesetEditorPage::changed, window, &TForm1::enableapply);
    QObject::connect(pages.editor, &RulesetEditorPage::showpanelrequested, window,
                     &TForm1::showpanel);
    session->addSettingsPage({[editor](const TConsoleSettings &s) {
                                  if (editor)
                                      editor->showSettings(s);
                              },
                              [editor](TConsoleSettings &s) {
                                  if (editor)
                                      editor->collectSettings(s);
                              }});
    // Configuration text from the session is shown in the editor while the editor exists.
    session->seams().showConfigurationText = [editor](const QString &text) {
        if (editor)
            editor->showtext(text);
    };

    // The program folder is copied into the reader once, at install time.
    const QString programfolder = session->programFolder();
    pages.editor->setreader([window, config, wizard, programfolder](const QString &path) {
        TConsoleSettings &settings = window->settings();
        // Inline settings are copied out of the window's settings, handed to readconf through the
        // context, and written back only after a successful read, so a failed or missing file
        // leaves the settings untouched.
        TInlineSettings inlineSettings = inlineSettingsOf(settings);
        ReadContext context;
        context.programfolder = programfolder;
        context.inlinesettings = &inlineSettings;
        QString error;
        switch (readconf(path, *config, context, &error)) {
        case ReadConfResult::read:
            takeReadInlineSettings(inlineSettings, settings);
            break;
        case ReadConfResult::failed:
            // A failed read is shown as a warning; a missing file is passed over in silence.
            MessageBox::warning(window, error);
            break;
        case ReadConfResult::missing:
            break;
        }
        // The wizard's rule file list is refreshed after every outcome, including failure and a
        // missing file.
        if (wizard)
            wizard->showrulefiles();
    });
    return pages;
}

} // namespace qv
