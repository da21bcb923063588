#pragma once

#include "console/snortconf/variableedit.h"

#include <QList>

namespace qv {

class TSnortConfig;

// The variables wizard's operations on the model: opening one variable in the edit form (which
// locks the variable list), taking the form back, and the list commands. Rows are positions in
// netvarlist; "selected" is the rows selected in the list, in any order.
class TVariablesEditor
{
public:
    explicit TVariablesEditor(TSnortConfig &config);

    // "New variable": appends "NEW_VAR" = "-" and returns its row; nothing is marked changed.
    int addnewvar();

    // "Edit variable": only with exactly one selected row. Locks the list, remembers the row and
    // loads the form from the variable (the form's fields keep what TVariableEdit::load keeps).
    bool netvarlistClick(const QList<int> &selected, TVariableEdit &form);

    // Whether a variable is open in the edit form (the list is locked), and which row.
    bool isopen() const;
    int openrow() const { return m_row; }

    // "Apply": the open variable takes the form's name and value, the list is unlocked and the
    // configuration marked for writing. Nothing happens when no variable is open.
    bool acceptvar(const TVariableEdit &form);
    // "Cancel": unlocks the list; the variable stays as it was.
    void cancelvarset();
    // "Delete variable": only with at least one selected row. Closes the form, deletes the rows
    // and marks the configuration for writing.
    bool delsomevar(const QList<int> &selected);

    // The spin's up and down: only with exactly one selected row that is not already first (up)
    // or last (down). Returns the row's new position, or -1 when nothing moved. An open
    // variable that moves stays the open one.
    int movevariable(const QList<int> &selected, bool up);

private:
    TSnortConfig &m_config;
    int m_row = -1;
};

} // namespace qv
