#pragma once

#include "console/alerts/autoblockrun.h"
#include "console/alerts/databasecounter.h"
#include "console/alerts/detectionsettings.h"
#include "console/alerts/monitoredfiles.h"

#include <QDateTime>
#include <QObject>
#include <functional>

namespace qv {

// The alert checks of the once-a-second watch and the dispatch of a detected alert, in its fixed
// order: the AutoBlock run, the external program, the AlertMail mark, the alarm, and a new
// baseline. The AutoBlock run parses off the user-interface thread; the rest of its dispatch
// follows when it is done, while later ticks go on checking (and dispatch without AutoBlock).
class AlertDetection : public QObject
{
    Q_OBJECT

public:
    // What detection asks of the rest of the console.
    struct Hooks
    {
        std::function<void(const QString &event, const QString &details)> addactivity;
        std::function<void(const QString &message)> addconfigerror;
        std::function<bool()> errorseen;
        // Shows the Overview page and brings the main window up from the tray.
        std::function<void()> showOverview;
        // Sets AlertMail's mailpending unless it is set already.
        std::function<void()> markmailpending;
        std::function<bool()> alarmrunning;
        std::function<void()> startalarm;
        std::function<QDateTime()> now;
    };

    AlertDetection(QString programFolder, QString helperProgram, QObject *parent = nullptr);

    Hooks &hooks() { return m_hooks; }
    // The quorvane-cli program that calls the plugin in a process of its own.
    void setHelperProgram(const QString &helper) { m_helperProgram = helper; }
    QString helperProgram() const { return m_helperProgram; }
    void apply(const DetectionSettings &settings);
    const DetectionSettings &settings() const { return m_settings; }

    // The step of the watch tick (after the liveness check).
    void checkalerts();
    void snapshotlogfiles();
    // Forgets the last event count: the next count is a new starting point.
    void clearlastcount();

    bool autoblockidle() const { return !m_autoblock.running(); }
    QString lastcount() const { return m_lastcount; }
    const MonitoredFiles &monitoredfiles() const { return m_files; }
    DatabaseCounter &counter() { return m_counter; }

signals:
    // An alert was detected and its dispatch has ended (after the AutoBlock run, if any).
    void dispatched();

private:
    void checklogfiles();
    void checkalertdatabase();
    void takecount(const QueryAnswer &answer);
    void dispatch();
    void finishdispatch();
    void activity(bool kindOn, const QString &event, const QString &details);

    QString m_programFolder;
    QString m_helperProgram;
    Hooks m_hooks;
    DetectionSettings m_settings;
    MonitoredFiles m_files;
    DatabaseCounter m_counter;
    AutoBlockRun m_autoblock;
    bool m_alertdetected = false;
    QString m_lastcount;
    quint64 m_generation = 0;
    quint64 m_requestedGeneration = 0;
};

} // namespace qv
