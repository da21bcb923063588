/*
 * Converts between a stored network variable and the edit form's fields. load splits a value into
 * one of three forms, addaddress appends a picked address, and value rebuilds the text that Apply
 * stores.
 */
#include "console/snortconf/variableedit.h"

namespace qv {

void TVariableEdit::load(const TNetVariable &variable)
{
    name = variable.name;
    const QString &text = variable.value;
    if (text.toUpper() == QLatin1String("ANY")) {
        form = TVariableForm::any;
    } else if (!text.contains(QLatin1Char(','))) {
        form = TVariableForm::single;
        single = text;
    } else {
        form = TVariableForm::multiple;
        // The first and last character are taken for the brackets, whatever they are.
        multiple = text.size() > 2 ? text.mid(1, text.size() - 2) : QString();
    }
}

void TVariableEdit::addaddress(const QString &address, const QString &suffix)
{
    switch (form) {
    case TVariableForm::single:
        single = address + suffix;
        break;
    case TVariableForm::multiple:
        // The comma only separates entries, so the first address gets none: the field goes from ""
        // to "a" to "a,b".
        if (!multiple.isEmpty())
            multiple += QLatin1Char(',');
        multiple += address + suffix;
        break;
    case TVariableForm::any:
        break;
    }
}

QString TVariableEdit::value() const
{
    switch (form) {
    case TVariableForm::single:
        return single;
    case TVariableForm::multiple:
        return QLatin1Char('[') + multiple + QLatin1Char(']');
    case TVariableForm::any:
        break;
    }
    return QStringLiteral("any");
}

} // namespace qv
