#pragma once

#include "console/app/installalertmail.h"
#include "console/app/installalerts.h"
#include "console/app/installmaintenance.h"
#include "console/ruletools/ui/ruletoolswindows.h"

#include <QString>

namespace qv {

class ApplyController;
class AttackCheckTimer;
class ConsoleSession;
class ServiceHandling;
class SnortRunner;
class TForm1;
class TForm4;

// The parts of the console put together on one main window and session: the pages of every
// subsystem and the calls that pass between them.
struct ConsoleParts
{
    ApplyController *apply = nullptr;
    SnortRunner *runner = nullptr;
    ServiceHandling *service = nullptr;
    AttackCheckTimer *attackcheck = nullptr;
    AlertParts alerts;
    AlertMailParts alertmail;
    RuleToolsWindows ruletools;
    MaintenanceParts maintenance;
    TForm4 *viewer = nullptr;
};

// treeFilePath: the settings tree the session saves into, which Apply checks before it writes.
ConsoleParts assembleConsole(TForm1 *window, ConsoleSession *session, const QString &treeFilePath);

} // namespace qv
