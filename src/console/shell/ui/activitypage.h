#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeView;

namespace qv {

class ActivityLog;
class ActivityLogSortModel;
struct TConsoleSettings;

// Page 91, "General - Activity log": the log's list, the master switch, the event kinds on three
// tabs, the purge limit and "Clear log".
class ActivityPage : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityPage(ActivityLog *log, QWidget *parent = nullptr);

    // Copies the activity log values of the settings into the controls.
    void showSettings(const TConsoleSettings &settings);
    // Copies the controls into the settings as Apply takes them.
    void collectSettings(TConsoleSettings &settings) const;

    QTreeView *view() const;
    ActivityLogSortModel *sortModel() const;

public slots:
    void activitycheckClick();
    void actpurgeboxClick();
    void actclearClick();

signals:
    // Any edit of any control of the page, and clearing the log.
    void changed();

private:
    QWidget *buildEventTabs();
    QCheckBox *addCheck(const QString &name, const QString &caption);
    void updateEnabling();
    void focusRow(int sourceRow);
    void headerClick(int column);

    ActivityLog *m_log;
    ActivityLogSortModel *m_sortModel;
    QTreeView *m_activitylog = nullptr;
    QCheckBox *m_activitycheck = nullptr;
    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_actscript = nullptr;
    QCheckBox *m_actstartup = nullptr;
    QCheckBox *m_actsnort = nullptr;
    QCheckBox *m_actfile = nullptr;
    QCheckBox *m_actsql = nullptr;
    QCheckBox *m_actalertmail = nullptr;
    QCheckBox *m_actlogrotate = nullptr;
    QCheckBox *m_actautoblock = nullptr;
    QCheckBox *m_actonline = nullptr;
    QCheckBox *m_actexternal = nullptr;
    QCheckBox *m_actpurgebox = nullptr;
    QSpinBox *m_actpurgespin = nullptr;
    QPushButton *m_actclear = nullptr;
};

} // namespace qv
