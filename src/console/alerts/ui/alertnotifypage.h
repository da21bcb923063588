#pragma once

#include "console/alerts/alarmsound.h"

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

// What the "Alert notification" page edits; Apply copies it into the settings.
struct AlertNotifyFields
{
    int Soundtype = 0;
    QString AlarmWAV;
    bool AlertExeRun = false;
    QString AlertEXE;
    bool AutoBlock = false;
    QString Firewallplugin;
};

// The "Alert notification" page: the alarm sound with its test, the alert program and the
// AutoBlock plugin.
class AlertNotifyPage : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool()> alarmRunning;
        std::function<bool()> snortrunning;
        // Lets the plugin show its own setup (run outside the console's process).
        std::function<void(const QString &plugin)> autoblocksetup;
    };

    explicit AlertNotifyPage(AlarmSound &sound, QWidget *parent = nullptr);

    Hooks &hooks() { return m_hooks; }
    AlertNotifyFields fields() const;
    void setFields(const AlertNotifyFields &fields);
    bool soundtestrunning() const { return m_soundtestrunning; }

signals:
    void changed();

private:
    void testalarmsound();
    void noalarmsound();
    void setalarmtypewav();
    void alarmtypebeep();
    void executingcheckclick();
    void autoblockclick();
    void setalarmsound();
    void setexecutionbyalert();
    void setfirewallini();
    void pluginsetupbuttonClick();
    QString browse(const QString &current, const QString &filter);
    void enableControls();

    AlarmSound &m_sound;
    Hooks m_hooks;
    QGroupBox *m_alarmgroupbox = nullptr;
    QRadioButton *m_alarmnosoundradio = nullptr;
    QRadioButton *m_alarmsoundradio = nullptr;
    QRadioButton *m_alarmbeepradio = nullptr;
    QLineEdit *m_alarmsoundedit = nullptr;
    QPushButton *m_setalarmsoundbutton = nullptr;
    QToolButton *m_soundtestbutton = nullptr;
    QCheckBox *m_startexebyalertcheck = nullptr;
    QLineEdit *m_executingedit = nullptr;
    QPushButton *m_setexecutionbutton = nullptr;
    QCheckBox *m_autoblockcheck = nullptr;
    QLineEdit *m_autoblockplugedit = nullptr;
    QPushButton *m_pluginopenbutton = nullptr;
    QToolButton *m_pluginsetupbutton = nullptr;
    bool m_soundtestrunning = false;
    bool m_soundplaying = false;
};

} // namespace qv
