#pragma once

#include "console/snortconf/netvariable.h"

#include <QString>

namespace qv {

// The three forms of a variable's value in the edit form.
enum class TVariableForm
{
    single,   // singlenetradio: one host, network or parameter
    multiple, // multiplenetradio: "[" + entries separated by "," + "]"
    any,      // anyradio: "any"
};

// The contents of the variables wizard's edit form ("Network address configuration"): the
// name, the chosen form and the text of both value fields. The fields keep their text when
// another form is chosen.
struct TVariableEdit
{
    QString name;                               // varnameedit
    TVariableForm form = TVariableForm::single; // the checked radio button
    QString single;                             // singlenetedit
    QString multiple;                           // multiplenetedit, the entries without brackets

    // Opening a variable: "any" in any letter case chooses the any form and leaves both fields
    // as they are; a value without "," goes whole into the single field; any other value goes
    // into the list field without its first and last character (its brackets).
    void load(const TNetVariable &variable);

    // "Select / Add" with an address and a suffix ("/24"): the single field becomes address +
    // suffix; the list field gets "," (when not empty) and address + suffix; the any form
    // takes nothing.
    void addaddress(const QString &address, const QString &suffix);

    // The value "Apply" stores: the single field, "[" + list field + "]", or "any". Nothing is
    // validated.
    QString value() const;
    TNetVariable variable() const { return {name, value()}; }
};

} // namespace qv
