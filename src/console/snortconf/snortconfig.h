#pragma once

#include "console/snortconf/confdocument.h"
#include "console/snortconf/detectionoptions.h"
#include "console/snortconf/netvariable.h"
#include "console/snortconf/outputtree.h"
#include "console/snortconf/preprocessors.h"
#include "console/snortconf/rulefileentry.h"
#include "console/snortconf/snortversion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace qv {

// The three list editors that lock their list while one item is open in the edit form.
enum class TEditList
{
    variables, // netvarlist, page 21
    output,    // outputtree, page 23
    rulefiles, // idsrulefilelist, page 24
};

// Why apply or reload may not run now, and the page to show.
struct TLockRefusal
{
    QString message;
    int page = 0;
};

// The Snort configuration model edited by the wizards. Its only persistent form is Snort's
// configuration file (see saveconf and readconf). Lives on the user-interface thread only.
//
// Data sections are plain members; the operations below keep the invariants that span fields
// (preprocessor dependencies, the output tree, list locks) and the change marking.
class TSnortConfig : public QObject
{
    Q_OBJECT

public:
    explicit TSnortConfig(QObject *parent = nullptr);

    // The targeted release; 2.x until the first apply sets it.
    TSnortVersion snortversion = TSnortVersion::snort20;

    QList<TNetVariable> netvarlist;
    TDetectionOptions detection;
    TPreprocessorOptions preprocessors;
    QStringList preunsupported; // lines of unsupported preprocessors, written as they stand
    TOutputTree outputtree;
    QString ruleclassificationlabel; // as written after "include "; may be empty
    QList<TRuleFileEntry> idsrulefilelist;
    // The file the model was read from, kept so that the writer can write back what the model
    // does not own as it was; empty until a file is read.
    TConfDocument document;

    // Change marking. changeobject enables Apply (settingschanged); dowriteconf also sets
    // wizardchanged, which makes the next apply rewrite the configuration file.
    void changeobject();
    void dowriteconf();
    bool wizardchanged() const { return m_wizardchanged; }
    void setwizardchanged(bool changed);

    // Information messages (one OK button) go to this handler; without one they are dropped.
    void setinformationhandler(std::function<void(const QString &)> handler);
    void showinformation(const QString &text) const;

    // Preprocessor switches. Switching runs the switch's operation: availability follows the
    // switch, option values are kept, and dowriteconf ends it. Setting a switch to its current
    // state does nothing. Returns whether the switch now has the requested state.
    bool isenabled(TPreprocessor preprocessor) const;
    bool setenabled(TPreprocessor preprocessor, bool on);
    // Option fields of a preprocessor are editable only while it is enabled.
    bool optionsavailable(TPreprocessor preprocessor) const;
    // The stream4_reassemble switch itself is available only while stream4 is on.
    bool stream4reassembleavailable() const;
    // The statistics format choice needs stream4 and "Keep session statistics".
    bool keepstatsformatavailable() const;
    // Every switch off and every option emptied; the statistics format choice is kept.
    void clearpreprocessors();
    // Empties what a configuration file fills before it is read: variables, preprocessors
    // (clearpreprocessors), unsupported lines, output tree, rule files and the document of the
    // file read before. Detection options, classification file and version stay.
    void clearforreading();
    // Keeps the portscan host choices sorted.
    void addpscanhostchoice(const QString &choice);
    // Adds an "IP MAC" entry to the ARP host list, kept sorted (equal entries allowed).
    void addarphost(const QString &entry);
    // Removes the entries of the ARP host list at the given rows, then dowriteconf.
    void removearphosts(const QList<int> &rows);

    // Variables list. A new variable is "NEW_VAR" with value "-"; adding marks nothing changed.
    int addnewvar();
    // Closes the edit form (unlocks the list), deletes the rows, then dowriteconf.
    void deletevariables(const QList<int> &rows);
    // Moves a row one place; returns its new row (the same row when it cannot move). Moving
    // marks nothing changed.
    int movevariable(int row, bool up);

    // Rule-file list. Adding puts a new enabled row at the top unless a row with exactly that
    // path exists (false then); an empty path adds nothing.
    bool addrulefile(const QString &path);
    // Ends path editing: the row takes the path and the list is unlocked. An empty path is
    // refused (the editing goes on).
    bool setrulefilepath(int row, const QString &path);
    void removerulefiles(const QList<int> &rows);
    void setrulefileenabled(int row, bool enabled);
    int moverulefile(int row, bool up);
    // The row becomes the classification file; a classification file already set goes to the
    // end of the list, enabled, so that no path is lost.
    void setclassificationfromrow(int row);

    // Editing state of the three list editors.
    bool islocked(TEditList list) const;
    void setlocked(TEditList list, bool locked);
    // The refusal for apply and reload while a list is locked (variables, output, rule files
    // tested in that order), or none.
    std::optional<TLockRefusal> lockrefusal() const;

signals:
    // Apply should be enabled: the console's settings changed.
    void settingschanged();
    void wizardchangedchanged(bool changed);
    // The model was filled anew from the configuration file; the wizard pages show it again.
    void configurationread();

private:
    bool m_wizardchanged = false;
    std::array<bool, preprocessorcount> m_enabled{};
    std::array<bool, 3> m_locked{};
    std::function<void(const QString &)> m_informationhandler;
};

} // namespace qv
