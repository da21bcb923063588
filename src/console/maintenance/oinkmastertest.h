#pragma once

#include "console/base/consolesettings.h"

#include <QObject>
#include <QProcess>
#include <memory>

namespace qv {

// "Test online update": Oinkmaster runs with the update's command line in a text console of its
// own, which shows what it writes and stays open until the operator presses Enter. It does not
// look at "Last-Modified" and does not restart Snort.
class OinkmasterTest : public QObject
{
    Q_OBJECT

public:
    static inline const QString title =
        QStringLiteral("Quorvane Oinkmaster online update - Press ENTER to close this console");

    explicit OinkmasterTest(QObject *parent = nullptr);
    ~OinkmasterTest() override;

    // Opens the console and starts Oinkmaster in it; a second start while it is open is ignored.
    void start(const TConsoleSettings &settings);
    // Enter was pressed: Oinkmaster is ended when it still runs and the console closes.
    void close();
    bool isopen() const;

signals:
    void opened(const QString &title);
    void output(const QString &text);
    void closed();

private:
    std::unique_ptr<QProcess> m_process;
    bool m_open = false;
};

} // namespace qv
