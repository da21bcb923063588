#pragma once

#include "console/alerts/databaseconnection.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace qv {

// What the "Alert detection" page edits; Apply copies it into the settings.
struct AlertDetectionFields
{
    bool Logtodir = false;
    bool Logistodb = false;
    QStringList monitoredFiles;
    DatabaseConnection database;
};

// The "Alert detection" page: the monitored files and the alert database with its connection
// test. The test runs on a worker thread of its own, so an unreachable server never freezes the
// window.
class AlertDetectionPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 100;

    struct Hooks
    {
        // The alert log file of the options page (directorylogedit).
        std::function<QString()> alertLogFile;
        // attackchecktimer is running.
        std::function<bool()> watchRunning;
    };

    explicit AlertDetectionPage(QWidget *parent = nullptr);
    ~AlertDetectionPage() override;

    Hooks &hooks() { return m_hooks; }
    AlertDetectionFields fields() const;
    void setFields(const AlertDetectionFields &fields);
    bool connectionTestRunning() const { return m_testRunning; }

signals:
    // Every edit: the console enables Apply.
    void changed();
    void connectionTestFinished();

private:
    void snortlogfiledetection();
    void addstandardlogfile();
    void addlogfiletodetect();
    void removelogfiledetect();
    void mysqldetection();
    void databasetestbuttonClick();
    bool refuseHundredFirst();
    void addFile(const QString &file);
    void enableControls();

    Hooks m_hooks;
    QCheckBox *m_logfiledetectcheckbox = nullptr;
    QToolButton *m_logfileadddetectbutton = nullptr;
    QToolButton *m_logfiledetectaddbutton = nullptr;
    QToolButton *m_logfiledetectremovebutton = nullptr;
    QListWidget *m_logfiledetectlist = nullptr;
    QCheckBox *m_databasedetectcheckbox = nullptr;
    QLineEdit *m_databaseserveredit = nullptr;
    QLineEdit *m_databasenameedit = nullptr;
    QLineEdit *m_databaseportedit = nullptr;
    QLineEdit *m_databaseuseredit = nullptr;
    QLineEdit *m_databasepassedit = nullptr;
    QToolButton *m_databasetestbutton = nullptr;
    QLineEdit *m_databasevalue = nullptr;
    bool m_testRunning = false;
};

} // namespace qv
