#pragma once

#include "console/snortconf/outputforms.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// What a form's "Add" button makes of its fields: the output line to store, or nothing, with the
// information messages to show (in order) when a required field is missing. Some forms refuse
// without a message.
struct TComposedOutput
{
    std::optional<QString> line;
    QStringList messages;
};

TComposedOutput composefileoutput(const TFileOutputForm &form);
TComposedOutput composesyslogoutput(const TSyslogOutputForm &form);
TComposedOutput composedatabaseoutput(const TDatabaseOutputForm &form);
TComposedOutput composexmloutput(const TXmlOutputForm &form);
TComposedOutput composesnmpoutput(const TSnmpOutputForm &form);
TComposedOutput composecsvoutput(const TCsvOutputForm &form);

} // namespace qv
