#pragma once

#include "console/snortconf/outputforms.h"

#include <QString>

namespace qv {

// Filling a form from an existing output line, for editing it. Each function changes only what
// it reads from the line as described; the form keeps the rest.

// The choice whose keyword ("ALERT_FULL:", ...) the line holds, and the file name after the
// first colon. A line without a known keyword leaves the form as it is (false).
bool fillfileoutputform(const QString &text, TFileOutputForm &form);
// Host and port from "host=" (both cleared without one), facility and priority (the last name of
// each list that the line holds, empty when it holds none), and the four switches (on exactly
// when the line names them), so that the form shows this line and no earlier one.
void fillsyslogoutputform(const QString &text, TSyslogOutputForm &form);
// Needs two commas (false and nothing filled without them): the mode, the type between the first
// and second comma, and every key after the second comma (absent keys clear their field).
bool filldatabaseoutputform(const QString &text, TDatabaseOutputForm &form);
void fillxmloutputform(const QString &text, TXmlOutputForm &form);
// The first word after the first colon is the file, the rest the options. Without a colon
// nothing is filled (false).
bool fillcsvoutputform(const QString &text, TCsvOutputForm &form);

} // namespace qv
