#pragma once

#include "console/base/consolesettings.h"
#include "console/maintenance/lastmodifiedcheck.h"
#include "console/maintenance/ruleinventory.h"
#include "console/maintenance/rulesnapshot.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

namespace qv {

// The online rule update: on every tick of the update timer it asks the rule site for the
// archive's "Last-Modified" stamp; when it differs from the stamp of the last installed update it
// runs Oinkmaster (asynchronously, at most 10 minutes), tries the new rules with Snort's test
// mode (putting the previous rules back when the test fails), stores the stamp, records what
// changed and restarts Snort when it runs. One update at a time.
class RuleUpdate : public QObject
{
    Q_OBJECT

public:
    static constexpr int oinkmastertimeoutMs = 600000;
    static constexpr int selftesttimeoutMs = 120000;
    static inline const QString selftestfailed = QStringLiteral(
        "Online update: new rules failed Snort\u00b4s self-test, previous rules restored");

    struct Hooks
    {
        std::function<bool()> snortrunning;
        // As by pressing "&Stop Snort" / "&Start Snort".
        std::function<void()> stopsnort;
        std::function<void()> startsnort;
        std::function<void(const QString &message)> addconfigerror;
        std::function<void(const QString &event, const QString &details)> addactivity;
        // Page 9 shown and the main window restored.
        std::function<void()> showerrors;
        // Stores OinkLastModified.
        std::function<void(const QString &stamp)> storelastmodified;
    };

    explicit RuleUpdate(TConsoleSettings *settings, QObject *parent = nullptr);
    // Abandons an update that runs (see abandon()).
    ~RuleUpdate() override;

    Hooks &hooks();
    // The address of the rule archive (the applied url line of Oinkmaster's configuration).
    void seturl(const QString &url);
    void settimeouts(int httpMs, int oinkmasterMs, int selftestMs);

    // The program and arguments of Oinkmaster as the settings give them.
    static QString program(const TConsoleSettings &settings);
    static QStringList arguments(const TConsoleSettings &settings);
    // Whether new rules are tried with Snort's test mode first.
    static bool selftestwanted(const TConsoleSettings &settings);

    // The update timer's tick.
    void oinkupdatetimerTimer();
    bool updaterunning() const;
    // Ends a running update at once (the console exits): Oinkmaster or the test is killed, the
    // previous rules are put back, the stamp is not stored, so the next check tries again.
    void abandon();

signals:
    // An update ended: installed says whether new rules are in place.
    void updatefinished(bool installed);

private:
    void checkfinished(bool received, const QString &value);
    void runoinkmaster();
    void oinkmasterfinished(int exitcode, QProcess::ExitStatus status);
    void oinkmastertimedout();
    void runselftest();
    void selftestfinished(int exitcode, QProcess::ExitStatus status);
    void failed(const QString &message);
    void storestamp();
    void installed();
    void end(bool installed);
    void restore();
    void log(const QString &details);
    void report(const QString &message);

    TConsoleSettings *m_settings;
    Hooks m_hooks;
    QString m_url;
    LastModifiedCheck m_check;
    bool m_running = false;
    QString m_stamp;
    RuleSnapshot m_snapshot;
    TRuleInventory m_before;
    std::unique_ptr<QProcess> m_process;
    QTimer m_processtimeout;
    int m_oinkmastertimeout = oinkmastertimeoutMs;
    int m_selftesttimeout = selftesttimeoutMs;
};

} // namespace qv
