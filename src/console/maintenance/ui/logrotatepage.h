#pragma once

#include "console/maintenance/rotationschedule.h"
#include "console/base/consolesettings.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qv {

// The "Log rotation" page (logrotatepan): the rotator switch, the target folder, the schedule
// and the next, last and proposed rotation times, refreshed every 500 ms.
class LogRotatePage : public QWidget
{
    Q_OBJECT

public:
    explicit LogRotatePage(QWidget *parent = nullptr);

    void load(const TConsoleSettings &settings);
    void store(TConsoleSettings &settings) const;
    TRotationFields fields() const;
    // The next rotation moment of the fields as they stand (proposedrotation).
    QDateTime proposedrotation() const;
    // The log folder the target may not lie in (the applied alert log's folder).
    void setlogfolder(const QString &folder);
    // The clock of the labels; the system clock unless a test sets one.
    void setclock(std::function<QDateTime()> clock);

signals:
    // Every edit (enableapply).
    void changed();

private:
    void logrotatorset();
    void setrotatefolderclick();
    void numberfieldchanged(QLineEdit *field);
    void rotatecalendarClick(const QDate &date);
    void timerforinforotate();
    QDateTime now() const;

    QCheckBox *m_logrotatecheck;
    QLineEdit *m_rotatetargetdiredit;
    QPushButton *m_setrotatefolderbutton;
    QRadioButton *m_rotatedailyradio;
    QRadioButton *m_rotateweeklyradio;
    QComboBox *m_rotatedaycombo;
    QRadioButton *m_rotatemonthlyradio;
    QRadioButton *m_rotateintervalradio;
    QLineEdit *m_rotateidayedit;
    QCalendarWidget *m_rotatecalendar;
    QLineEdit *m_rotatehourobject;
    QLineEdit *m_rotateminuteobject;
    QCheckBox *m_rotatelogdisplaycheck;
    QLabel *m_rotatenextinfolabel;
    QLabel *m_rotatelastinfolabel;
    QLabel *m_rotatetodayinfolabel;
    QLabel *m_rotatenextinfocouldlabel;
    QTimer m_timerforrotationpan;
    QDateTime m_proposed;
    double m_nextrotate = 0;
    double m_lastrotate = 0;
    QString m_logfolder;
    std::function<QDateTime()> m_clock;
};

} // namespace qv
