#pragma once

#include "common/platform/snortservice.h"
#include "console/base/consolesettings.h"
#include "console/runner/consoledisplay.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

class ConsoleProcess;

// Starts, stops, watches and tests Snort, as a child process or as the service "SnortSvc".
// The caption of the start/stop button is part of the state: "&Start Snort" makes the toggle
// start, anything else makes it stop. The window, the service manager, the alert detection and
// the other parts of the console are reached through the hooks; an empty hook does nothing
// (or answers false).
class SnortRunner : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The main window.
        std::function<QString()> snortControlCaption;
        std::function<void(const QString &caption)> setSnortControlCaption;
        // Caption, button and tray menu items for a running or stopped Snort.
        std::function<void(bool running)> showSnortRunning;
        std::function<void(bool running)> setSnortrunning;
        std::function<void(int state)> settrayicon;
        std::function<void()> shownotapplied;
        std::function<void()> enableapply;
        std::function<void(const QString &text)> information;
        std::function<void(const QString &text)> addconfigerror;
        std::function<void(const QString &event, const QString &details)> addactivity;
        // The service manager, for the service of the given name.
        std::function<bool(const QString &name)> servicerunning;
        std::function<bool(const QString &name)> servicestart;
        std::function<bool(const QString &name)> servicestop;
        // The last lines the service wrote (its journal), oldest first.
        std::function<QStringList(const QString &name, int count)> servicelastlines;
        // Alert detection: the alert counter, the baseline of the monitored files and the
        // detection timer `attackchecktimer`.
        std::function<void()> clearLastcount;
        std::function<void()> snapshotlogfiles;
        std::function<void(bool enabled)> setDetectionEnabled;
        // Work that must not overlap a start or stop.
        std::function<bool()> testMailSending;
        std::function<bool()> soundTestRunning;
        // The log rotation timer, paused during a configuration test.
        std::function<void(bool enabled)> setRotationTimerEnabled;
    };

    static inline const QString ServiceName = snortServiceName();
    static inline const QString StartCaption = QStringLiteral("&Start Snort");
    static inline const QString StopCaption = QStringLiteral("&Stop Snort");
    static inline const QString TestConsoleBanner = QStringLiteral("|> Quorvane test console <|");
    static inline const QString TestConsoleTitle =
        QStringLiteral("Quorvane Snort console - Press ENTER to close this console");
    // A Snort that ends this soon after its start did not get going; after QuickEndLimit such
    // ends in a row within QuickEndWindowMs the watch gives up instead of restarting it.
    static constexpr qint64 QuickEndMs = 5000;
    static constexpr int QuickEndLimit = 3;
    static constexpr qint64 QuickEndWindowMs = 30000;
    // How many of Snort's last output lines a give-up report quotes.
    static constexpr int OutputTailLines = 20;

    // settings: the console's applied settings, read at every command; they outlive the runner.
    explicit SnortRunner(const TConsoleSettings *settings, QObject *parent = nullptr);
    ~SnortRunner() override;

    Hooks &hooks();

    // The start/stop toggle.
    void snortcontrol();
    // The start path of the toggle.
    void startsnort();
    // Ends the Snort process held by the console and records the stop.
    void stopsnort();
    // Whether the watched Snort still runs; when it does not, Snort is restarted, or with
    // `Norestart` the console turns to the stopped state. Run by every detection tick.
    bool checksnortalive();
    // The desktop session ends: the console goes at once and Snort keeps running. The process
    // is let go without ending it and without recording a stop.
    void leavesnortrunning();

    // "&Test settings": opens the test console and runs Snort's configuration test in it.
    // The console stays open until closetestconsole() (the operator pressed Enter).
    void starttestconfig();
    void closetestconsole();

    bool snortrunning() const;
    bool testconsoleopen() const;
    // The id of the held Snort process, 0 when none is held.
    qint64 snortProcessId() const;

signals:
    // A Snort process was started and is shown as given; its output follows.
    void snortProcessStarted(qint64 pid, ConsoleDisplay display);
    void snortOutput(const QString &text);
    // The held Snort process was ended and forgotten.
    void snortProcessReleased();
    void testConsoleOpened();
    void testConsoleOutput(const QString &text);
    void testConsoleTitleChanged(const QString &title);
    void testConsoleClosed();

private:
    void stopPath();
    void startService();
    void startProcess();
    void enterRunningState();
    void enterStoppedState();
    void recordSnortEvent(const QString &details);
    void keepOutputTail(const QString &text);
    // Counts an end of the watched Snort; true when it was the last of too many quick ends.
    bool endedTooOftenRightAfterStart();
    void giveUpRestarting();
    void setSnortrunning(bool running);
    QString workingFolder() const;
    QString caption() const;
    void setCaption(const QString &caption);

    const TConsoleSettings *m_settings;
    Hooks m_hooks;
    std::unique_ptr<ConsoleProcess> m_snort;
    std::unique_ptr<ConsoleProcess> m_test;
    bool m_snortrunning = false;
    bool m_testconsoleopen = false;
    bool m_rotationPaused = false;
    QElapsedTimer m_clock;
    qint64 m_startedAt = -1;
    QList<qint64> m_quickEnds;
    int m_lastExitCode = 0;
    QStringList m_outputTail;
    QString m_partialLine;
};

} // namespace qv
