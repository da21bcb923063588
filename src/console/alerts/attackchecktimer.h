#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace qv {

// The once-a-second watch while Snort runs with a detection mode on. Each tick first asks whether
// Snort is still alive (the runner restarts it or switches to the stopped state); only then do
// the alert checks run.
class AttackCheckTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 1000;

    struct Steps
    {
        std::function<bool()> checksnortalive;
        // The file and database checks of alert detection.
        std::function<void()> checkalerts;
    };

    explicit AttackCheckTimer(QObject *parent = nullptr);

    Steps &steps();
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void tick();

private:
    QTimer m_attackchecktimer;
    Steps m_steps;
};

} // namespace qv
