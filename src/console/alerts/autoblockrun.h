#pragma once

#include "console/alerts/blocklist.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace qv {

// One AutoBlock run: the alert log is copied over "logparse.ids" in the program folder, the copy
// is parsed and cleaned on a worker thread (a large log never freezes the window), and the
// entries go to the plugin. The plugin is called in a short-lived helper process
// ("quorvane-cli blockips"), so a plugin that crashes or hangs cannot take the console down;
// one that runs longer than HelperTimeoutMs is ended.
class AutoBlockRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int HelperTimeoutMs = 120000;

    struct Job
    {
        QString alertLog;
        QString programFolder; // with a trailing separator
        QString plugin;
        QString helper; // the quorvane-cli program
    };

    explicit AutoBlockRun(QObject *parent = nullptr);
    ~AutoBlockRun() override;

    bool running() const { return m_running; }
    // Starts a run; false (and nothing happens) while one is in progress.
    bool start(const Job &job);
    const BlockList &blocklist() const { return m_blocklist; }

signals:
    // The plugin was handed the entries (the helper started), also when it then fails to load.
    void pluginStarted();
    // The helper crashed, was ended after the time-out, or could not be started.
    void pluginFailed(const QString &why);
    void finished();

private:
    void parsed(BlockList blocklist);
    void callPlugin();
    void finish();

    Job m_job;
    bool m_running = false;
    BlockList m_blocklist;
    QThread *m_parser = nullptr;
    std::unique_ptr<QProcess> m_helper;
};

} // namespace qv
