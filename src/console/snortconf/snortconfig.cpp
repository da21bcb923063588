/*
 * Implements the Snort configuration model's operations on top of its public data members. Most
 * edits funnel into dowriteconf, which emits settingschanged and sets wizardchanged. setenabled
 * calls itself to keep stream4_reassemble behind stream4 and conversation behind portscan2. The
 * list locks are plain flags: deleting variables and ending rule-path editing clear them, and
 * lockrefusal reads them.
 */
#include "console/snortconf/snortconfig.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {

std::size_t slot(TPreprocessor preprocessor)
{
    // The enum value is the index into m_enabled; array at() in isenabled throws for a value at or
    // beyond preprocessorcount.
    return static_cast<std::size_t>(preprocessor);
}

// Sorted lists of the wizard compare without regard to case.
void insertsorted(QStringList &list, const QString &text)
{
    // upper_bound puts a new entry after any entries equal to it without regard to case, so
    // earlier equal entries keep their places.
    const auto at =
        std::upper_bound(list.begin(), list.end(), text, [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    list.insert(at, text);
}

// Removes the rows from the last to the first; rows outside the list are skipped.
template <typename T> void removerows(QList<T> &list, QList<int> rows)
{
    // rows is a copy, so sorting it leaves the caller's list alone. Removing from the highest row
    // down keeps the lower rows valid: {1, 3, 1} becomes {1, 3}, and row 3 goes before row 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it >= 0 && *it < list.size())
            list.removeAt(*it);
    }
}

// One place up or down; the first row does not go up, the last not down.
template <typename T> int moverow(QList<T> &list, int row, bool up)
{
    const int target = up ? row - 1 : row + 1;
    if (row < 0 || row >= list.size() || target < 0 || target >= list.size())
        return row;
    list.move(row, target);
    return target;
}

} // namespace

TSnortConfig::TSnortConfig(QObject *parent) : QObject(parent) {}

void TSnortConfig::changeobject()
{
    emit settingschanged();
}

void TSnortConfig::dowriteconf()
{
    changeobject();
    setwizardchanged(true);
}

void TSnortConfig::setwizardchanged(bool changed)
{
    // wizardchangedchanged is emitted only when the flag really changes.
    if (m_wizardchanged == changed)
        return;
    m_wizardchanged = changed;
    emit wizardchangedchanged(changed);
}

void TSnortConfig::setinformationhandler(std::function<void(const QString &)> handler)
{
    m_informationhandler = std::move(handler);
}

void TSnortConfig::showinformation(const QString &text) const
{
    if (m_informationhandler)
        m_informationhandler(text);
}

bool TSnortConfig::isenabled(TPreprocessor preprocessor) const
{
    return m_enabled.at(slot(preprocessor));
}

bool TSnortConfig::setenabled(TPreprocessor preprocessor, bool on)
{
    if (isenabled(preprocessor) == on)
        return true;
    // The reassembly directive cannot exist without stream4; its switch is unavailable then.
    if (preprocessor == TPreprocessor::stream4_reassemble && on &&
        !isenabled(TPreprocessor::stream4))
        return false;
    if (preprocessor == TPreprocessor::portscan2 && on && !isenabled(TPreprocessor::conversation)) {
        // This recursive call runs its own dowriteconf, so enabling portscan2 this way marks the
        // change twice.
        setenabled(TPreprocessor::conversation, true);
        showinformation(QStringLiteral("\"Conversation\" preprocessor was enabled (Protocol "
                                       "preprocessors, required for portscan2)"));
    }
    m_enabled[slot(preprocessor)] = on;
    // Turning stream4 off also turns its reassembly switch off. The reassembly switch cannot be
    // turned on while stream4 is off, so it is never left on alone.
    if (preprocessor == TPreprocessor::stream4 && !on)
        setenabled(TPreprocessor::stream4_reassemble, false);
    dowriteconf();
    return true;
}

bool TSnortConfig::optionsavailable(TPreprocessor preprocessor) const
{
    if (preprocessor == TPreprocessor::stream4_reassemble)
        return isenabled(preprocessor) && stream4reassembleavailable();
    return isenabled(preprocessor);
}

bool TSnortConfig::stream4reassembleavailable() const
{
    return isenabled(TPreprocessor::stream4);
}

bool TSnortConfig::keepstatsformatavailable() const
{
    return isenabled(TPreprocessor::stream4) && preprocessors.stream4.s4keepcheck;
}

void TSnortConfig::clearpreprocessors()
{
    // Later switches first, so that stream4_reassemble goes before stream4 and portscan2 before
    // conversation.
    for (auto it = allpreprocessors.rbegin(); it != allpreprocessors.rend(); ++it)
        setenabled(*it, false);
    // The format choice is saved across the reset of every option to its default.
    const TKeepStatsFormat format = preprocessors.stream4.s4format;
    preprocessors = TPreprocessorOptions{};
    preprocessors.stream4.s4format = format;
}

void TSnortConfig::clearforreading()
{
    netvarlist.clear();
    // Switches are turned off through setenabled. Reading over a model with any switch on
    // therefore emits settingschanged and sets wizardchanged.
    clearpreprocessors();
    preunsupported.clear();
    outputtree.clear();
    idsrulefilelist.clear();
    document.clear();
}

void TSnortConfig::addpscanhostchoice(const QString &choice)
{
    insertsorted(preprocessors.portscan.pscanhostchoices, choice);
}

void TSnortConfig::addarphost(const QString &entry)
{
    insertsorted(preprocessors.arpspoof.arphostlist, entry);
}

void TSnortConfig::removearphosts(const QList<int> &rows)
{
    removerows(preprocessors.arpspoof.arphostlist, rows);
    dowriteconf();
}

int TSnortConfig::addnewvar()
{
    netvarlist.append({QStringLiteral("NEW_VAR"), QStringLiteral("-")});
    // The index of the new variable, which is always the last row.
    return static_cast<int>(netvarlist.size()) - 1;
}

void TSnortConfig::deletevariables(const QList<int> &rows)
{
    setlocked(TEditList::variables, false);
    removerows(netvarlist, rows);
    dowriteconf();
}

int TSnortConfig::movevariable(int row, bool up)
{
    return moverow(netvarlist, row, up);
}

bool TSnortConfig::addrulefile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The comparison is exact and case-sensitive, so the same file written with other case or
    // separators is added again.
    const bool known =
        std::any_of(idsrulefilelist.cbegin(), idsrulefilelist.cend(),
                    [&path](const TRuleFileEntry &entry) { return entry.path == path; });
    if (known)
        return false;
    idsrulefilelist.prepend({path, true});
    dowriteconf();
    return true;
}

bool TSnortConfig::setrulefilepath(int row, const QString &path)
{
    if (path.isEmpty())
        return false;
    // An out-of-range row changes no path, but the list is still unlocked and the change marked.
    if (row >= 0 && row < idsrulefilelist.size())
        idsrulefilelist[row].path = path;
    setlocked(TEditList::rulefiles, false);
    dowriteconf();
    return true;
}

void TSnortConfig::removerulefiles(const QList<int> &rows)
{
    removerows(idsrulefilelist, rows);
    dowriteconf();
}

void TSnortConfig::setrulefileenabled(int row, bool enabled)
{
    if (row < 0 || row >= idsrulefilelist.size())
        return;
    idsrulefilelist[row].enabled = enabled;
    dowriteconf();
}

int TSnortConfig::moverulefile(int row, bool up)
{
    return moverow(idsrulefilelist, row, up);
}

void TSnortConfig::setclassificationfromrow(int row)
{
    if (row < 0 || row >= idsrulefilelist.size())
        return;
    // The old classification file is appended before takeAt, so row still names the chosen entry.
    // With label "a.config" and a two-row list, row 0 "b.rules": "a.config" becomes row 2, row 0
    // is taken out, and the label becomes "b.rules".
    if (!ruleclassificationlabel.isEmpty())
        idsrulefilelist.append({ruleclassificationlabel, true});
    ruleclassificationlabel = idsrulefilelist.takeAt(row).path;
    dowriteconf();
}

bool TSnortConfig::islocked(TEditList list) const
{
    return m_locked.at(static_cast<std::size_t>(list));
}

void TSnortConfig::setlocked(TEditList list, bool locked)
{
    m_locked[static_cast<std::size_t>(list)] = locked;
}

std::optional<TLockRefusal> TSnortConfig::lockrefusal() const
{
    // The first locked list in this order decides the message and page.
    if (islocked(TEditList::variables))
        return TLockRefusal{QStringLiteral("Variables wizard: modify the list first"), 21};
    if (islocked(TEditList::output))
        return TLockRefusal{QStringLiteral("Output plugins wizard: modify the list first"), 23};
    if (islocked(TEditList::rulefiles))
        return TLockRefusal{QStringLiteral("Ruleset wizard: modify the list first"), 24};
    return std::nullopt;
}

} // namespace qv
