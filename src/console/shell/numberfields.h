#pragma once

#include <QString>

namespace qv {

// What the parameters page keeps of a typed number; anything else is cleared as it is typed.
bool isportnumber(const QString &text);     // a whole number from 1 to 65535
bool ispositivenumber(const QString &text); // a whole number above 0

} // namespace qv
