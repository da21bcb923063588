#pragma once

namespace qv {

class Alarm;
class AlarmNotifier;
class AlarmSound;
class AlertDetection;
class AlertDetectionPage;
class AlertNotifyPage;
class ApplyController;
class AttackCheckTimer;
class ConsoleSession;
class SnortRunner;
class TForm1;

// The alert detection and notification of a console: both pages, the watch tick's alert check,
// the alarm with its sound, the tray and the "&Reset alarm" commands, the desktop notice, and
// the settings they show, collect and apply.
struct AlertParts
{
    AlertDetection *detection = nullptr;
    Alarm *alarm = nullptr;
    AlarmSound *sound = nullptr;
    AlarmNotifier *notifier = nullptr;
    AlertDetectionPage *detectionPage = nullptr;
    AlertNotifyPage *notifyPage = nullptr;
};

AlertParts installAlerts(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                         SnortRunner *runner, AttackCheckTimer *attackcheck);

} // namespace qv
