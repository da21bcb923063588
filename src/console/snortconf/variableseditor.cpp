/*
 * Carries out the variables wizard's commands on TSnortConfig's netvarlist and remembers which row
 * the edit form holds. Opening a row sets the variables lock and m_row; acceptvar, cancelvarset
 * and delsomevar clear both. A variable counts as open only while the lock is set and m_row is
 * still inside the list.
 */
#include "console/snortconf/variableseditor.h"

#include "console/snortconf/snortconfig.h"

namespace qv {

TVariablesEditor::TVariablesEditor(TSnortConfig &config) : m_config(config) {}

int TVariablesEditor::addnewvar()
{
    return m_config.addnewvar();
}

bool TVariablesEditor::netvarlistClick(const QList<int> &selected, TVariableEdit &form)
{
    if (selected.size() != 1)
        return false;
    const int row = selected.constFirst();
    // A stale selection past the end of the list opens nothing and leaves the lock as it was.
    if (row < 0 || row >= m_config.netvarlist.size())
        return false;
    m_config.setlocked(TEditList::variables, true);
    m_row = row;
    form.load(m_config.netvarlist.at(row));
    return true;
}

bool TVariablesEditor::isopen() const
{
    return m_config.islocked(TEditList::variables) && m_row >= 0 &&
           m_row < m_config.netvarlist.size();
}

bool TVariablesEditor::acceptvar(const TVariableEdit &form)
{
    if (!isopen())
        return false;
    // The form edits name and value; an ipvar or portvar stays one.
    TNetVariable &variable = m_config.netvarlist[m_row];
    const TVarKeyword keyword = variable.keyword;
    // Assigning the form's variable would replace the keyword too, so the keyword is saved before
    // and put back after.
    variable = form.variable();
    variable.keyword = keyword;
    cancelvarset();
    m_config.dowriteconf();
    return true;
}

void TVariablesEditor::cancelvarset()
{
    m_config.setlocked(TEditList::variables, false);
    m_row = -1;
}

bool TVariablesEditor::delsomevar(const QList<int> &selected)
{
    if (selected.isEmpty())
        return false;
    // Closing first clears m_row, which would otherwise point at a row that the deletion shifts or
    // removes.
    cancelvarset();
    m_config.deletevariables(selected);
    return true;
}

int TVariablesEditor::movevariable(const QList<int> &selected, bool up)
{
    if (selected.size() != 1)
        return -1;
    const int row = selected.constFirst();
    const int moved = m_config.movevariable(row, up);
    if (moved == row)
        return -1;
    if (m_row == row)
        m_row = moved;
    return moved;
}

} // namespace qv
