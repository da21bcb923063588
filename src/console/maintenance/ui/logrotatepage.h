#pragma once

#include "console/base/consolesettings.h"
#include "console/maintenance/rotationproposal.h"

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
    QDateTime proposedrotation();
    // The applied next and last rotation moments (0: none yet).
    void showschedule(double nextrotate, double lastrotate);
    // The calendar shows today (the page is shown).
    void showtoday();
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
    void schedulechanged();
    QDateTime now() const;
    qint64 nowMs() const;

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
    TRotationProposal m_proposal;
    QDateTime m_proposalshown;
    qint64 m_todayshownsecond = -1;
    QString m_logfolder;
    std::function<QDateTime()> m_clock;
};

} // namespace qv
