#pragma once

#include <QObject>
#include <QString>

namespace qv {

class AlertDetection;
class TForm1;

// Shows the desktop notice of an alarm, once per alarm, through the tray icon.
class AlarmNotifier : public QObject
{
    Q_OBJECT

public:
    AlarmNotifier(TForm1 *window, AlertDetection *detection, QObject *parent = nullptr);

    void notify();

signals:
    void noticeShown(const QString &title, const QString &text);

private:
    TForm1 *m_window;
    AlertDetection *m_detection;
};

} // namespace qv
