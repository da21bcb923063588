#pragma once

#include "console/base/consolesettings.h"
#include "console/viewer/systemlog.h"
#include "console/viewer/viewplan.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QPushButton;

namespace qv {

class AlertLogView;
class LogPages;
class ViewerBrowser;
class ViewerPrinting;
class XmlLogFilter;
class XmlLogLoader;
class XmlLogModel;
struct XmlLogLoad;

// The alert log viewer, the console's second window: the alert log as text ("File log"), Snort's
// XML log as a table ("XML log") or a web page ("HTML/Web log"), with text search, the field
// filter, look-ups of a selected address or keyword, the Links menu and printing. It is made
// once at start-up and shown and hidden as needed.
class TForm4 : public QWidget
{
    Q_OBJECT

public:
    // What the viewer needs of the rest of the console.
    struct Hooks
    {
        // The notice that a configuration must be applied first.
        std::function<void()> shownotapplied;
        // Stops the alarm and makes "Settings" the tray menu's default entry again.
        std::function<void()> resetalarm;
        // The HTML database report, made before viewing when the settings ask for it.
        std::function<void()> generatereport;
        // A program that shows the log could not be started: the configuration error with this
        // text, the error overview, the main window restored from the tray.
        std::function<void(const QString &message)> startfailed;
        // Opens the ruleset management on the rule with this sid; empty: "Open rule" is off.
        std::function<void(const QString &sid)> openrule;
        // A host name to its first IPv4 address (empty when it does not resolve).
        std::function<QString(const QString &name)> hosttoip;
        // The window closed: the main window is enabled and restored again.
        std::function<void()> logclosed;
    };

    TForm4(const TConsoleSettings *settings, QString programFolder, QWidget *parent = nullptr);
    ~TForm4() override;

    Hooks &hooks() { return m_hooks; }
    void setsystemlogsources(const SystemLogSources &sources) { m_systemlog = sources; }
    // Without printing the print button stays off.
    void setprinting(std::unique_ptr<ViewerPrinting> printing);

    LogPages *logpages() const { return m_logpages; }
    AlertLogView *alertlog() const { return m_alertlog; }
    ViewerBrowser *browser() const { return m_browser; }
    XmlLogModel *xmlmodel() const { return m_xmlmodel; }
    XmlLogFilter *xmlfilter() const { return m_xmlfilter; }
    LogPage activepage() const;
    // The text page's menu for the alert at a position ("Copy SID", "Look up source address",
    // "Open rule"); the caller shows it and owns it.
    QMenu *alertmenu(qint64 position);

public slots:
    void changetoviewlog();
    void updateviewClick();
    void loadlogfile();
    void resetview();
    void printalertlog();
    void searchalertlog();
    void newsearch();
    void searchxml();
    void xmlsearcheditChange();
    void arachNIDSinfoset();
    void searchnids();
    void searchripe();
    void webpangobuttonclick();
    void webpanstopbuttonClick();
    void back();
    void Forwardie();
    void downloadclick(const QString &address);
    // The main window's folder and home pages: this window on its web page at that address.
    void showwebpage(const QString &address);

signals:
    // The XML log's load ended: its table or its error is shown.
    void xmlshown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildtoolbar();
    QWidget *buildfilepage();
    QWidget *buildxmlpage();
    QWidget *buildwebpage();
    void setactivepage(LogPage page);
    void showtab(LogPage page, bool shown);
    void navigate(const QUrl &address);
    void loadtext(const QString &workingCopy);
    void loadxml(const QString &workingCopy);
    void stopxml();
    void showxml(const XmlLogLoad &loaded);
    void showsystemlog();
    QString alertlogfile() const;

    const TConsoleSettings *m_settings;
    QString m_programFolder;
    Hooks m_hooks;
    SystemLogSources m_systemlog;
    std::unique_ptr<ViewerPrinting> m_printing;
    bool m_switching = false;

    LogPages *m_logpages = nullptr;
    QLineEdit *m_hostnamelookup = nullptr;
    QLineEdit *m_arachedit = nullptr;
    QToolButton *m_printbutton = nullptr;
    AlertLogView *m_alertlog = nullptr;
    QLineEdit *m_searchedit = nullptr;
    QTableView *m_xmlgrid = nullptr;
    XmlLogModel *m_xmlmodel = nullptr;
    XmlLogFilter *m_xmlfilter = nullptr;
    XmlLogLoader *m_xmlloader = nullptr;
    QLineEdit *m_xmlsearchedit = nullptr;
    QComboBox *m_fieldbox = nullptr;
    QLineEdit *m_webpanaddress = nullptr;
    ViewerBrowser *m_browser = nullptr;
    QLabel *m_webstatustext = nullptr;
};

} // namespace qv
