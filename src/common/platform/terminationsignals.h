#pragma once

#include <QObject>

class QSocketNotifier;

namespace qv {

// Turns SIGTERM and SIGINT into a Qt signal on the user-interface thread, so that a request to
// end the console takes the same path as the tray's "Exit". The handler only writes the signal
// number into a pipe (async-signal-safe); a socket notifier reads it in the event loop.
// One instance at a time; destroying it restores the default handlers.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the reason is in errorString()).
    bool isActive() const;
    // True once a termination signal arrived, even while the event loop is not running: a long
    // job on the user-interface thread asks it to stop early.
    static bool requested();
    QString errorString() const;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};

} // namespace qv
