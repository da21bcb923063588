#pragma once

#include "console/snortconf/rulesettext.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {

class TSnortConfig;
struct TConsoleSettings;

// Page 2, "General - Snort options": the path of Snort's configuration file (idsrulesetedit),
// the file as plain text (idsrulewindow) with save, reload and search, and the external editor.
// Loading or saving the file here reads it into the model again through the reader.
class RulesetEditorPage : public QWidget
{
    Q_OBJECT

public:
    explicit RulesetEditorPage(TSnortConfig *config, QWidget *parent = nullptr);

    // Reads the configuration file at the path into the model (readconf with the console's
    // context); the page runs it only while no list of the model is locked.
    void setreader(std::function<void(const QString &path)> reader);

    // The configuration file path is the setting Rulefile, the external editor ExternalIDSeditor.
    void showSettings(const TConsoleSettings &settings);
    void collectSettings(TConsoleSettings &settings) const;

    // The configuration file's content into idsrulewindow; its line ending is kept for saving.
    void showtext(const QString &content);
    QString rulesetpath() const;

public slots:
    void setidsruleset();
    void resetidsrule();
    void saveidsrules();
    void idsrulesearchClick();
    void findtexteditChange();
    void setexternalidsedit();
    void startexternalruleeditbuttonClick();

signals:
    // A setting of the page changed, or the file was saved: Apply is due.
    void changed();
    // The reader was refused because a list is being edited on this page.
    void showpanelrequested(int page);

private:
    QToolButton *addToolButton(const QString &name, const QString &caption);
    // The file into the editor and the model; false when a locked list refuses the reader.
    bool mayread();
    // Shows the text and keeps its line ending for the next save.
    void showruleset(const TRulesetText &text);
    void loadandread(const QString &path);

    TSnortConfig *m_config;
    std::function<void(const QString &)> m_reader;
    QString m_lineend = QStringLiteral("\r\n");
    bool m_shortened = false; // the editor shows cut lines: saving it would lose their ends

    QLineEdit *m_idsrulesetedit = nullptr;
    QToolButton *m_setrulesetbutton = nullptr;
    QPlainTextEdit *m_idsrulewindow = nullptr;
    QToolButton *m_idsrulesearch = nullptr;
    QToolButton *m_saveidsbutton = nullptr;
    QToolButton *m_Resetrulebutton = nullptr;
    QLineEdit *m_findtextedit = nullptr;
    QLineEdit *m_externalidsruleedit = nullptr;
    QToolButton *m_setexternalruleedit = nullptr;
    QToolButton *m_startexternalruleeditbutton = nullptr;
};

} // namespace qv
