#pragma once

#include <functional>

class QTimer;

namespace qv {

class ApplyController;
class ConsoleSession;
class LogRotatePage;
class LogRotator;
class OinkmasterTest;
class OnlineUpdatePage;
class RuleUpdate;
class SnortRunner;
class TForm1;

// The scheduled maintenance of a console, owned by its main window.
struct MaintenanceParts
{
    LogRotatePage *rotatepage = nullptr;
    OnlineUpdatePage *updatepage = nullptr;
    LogRotator *rotator = nullptr;
    RuleUpdate *update = nullptr;
    OinkmasterTest *oinkmastertest = nullptr;
    QTimer *rotatecheckingtimer = nullptr; // 5 s while the rotator is on
    QTimer *oinkupdatetimer = nullptr;     // the update interval while online updates are on
};

// Puts the log rotation page (4) and the online update page (25) into their panels, registers
// their settings, and wires the rotator and the online update to the console: their timers armed
// at load and Apply, Snort stopped and started through the runner's toggle, the rotation's
// progress window, Oinkmaster's configuration read at load and written at Apply, the test
// console, the stored schedule and update stamp, errors and activity entries through the
// console's channels. mailpending tells whether an AlertMail waits to be sent (a rotation waits
// for it). A running update is abandoned when the console ends.
MaintenanceParts installMaintenance(TForm1 *window, ConsoleSession *session, SnortRunner *runner,
                                    ApplyController *apply, std::function<bool()> mailpending);

} // namespace qv
