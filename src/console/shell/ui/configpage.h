#pragma once

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace qv {

struct TConsoleSettings;

// Page 1, "Configuration": the Snort executable and version, how Snort runs, autostart, process
// priority, the log folder, the alert log viewer, service mode and the registry key suffix.
class ConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit ConfigPage(QWidget *parent = nullptr);

    // Copies the page's values of the settings into the controls. A priority outside 0..2 and a
    // version other than "17", "19" and "20" leave their radios as they are.
    void showSettings(const TConsoleSettings &settings);
    // Copies the controls into the settings as Apply takes them: the viewer source only while
    // the internal viewer is chosen, service mode only for Snort 1.8 and later, the log path
    // split into folder (with a trailing separator) and file name.
    void collectSettings(TConsoleSettings &settings) const;

    QString registrySuffix() const;
    void setRegistrySuffix(const QString &suffix);

signals:
    // Any edit of any control of the page.
    void changed();
    // The buttons whose handlers live with the Snort runner, Apply and the HTML report.
    void setsnortexeClicked();
    void setlogdirbuttonClicked();
    void setexternviewerClicked();
    void setexternhtmlviewerClicked();
    void sqlreportsetupClicked();

private:
    QVBoxLayout *buildSnortColumn();
    QVBoxLayout *buildFolderColumn();
    QGroupBox *buildViewerGroup();
    QCheckBox *addCheck(const QString &name, const QString &caption, const QString &hint = {});
    QRadioButton *addRadio(const QString &name, const QString &caption, const QString &hint = {});
    QLineEdit *addEdit(const QString &name, const QString &hint = {});
    QToolButton *addBrowseButton(const QString &name, const QString &caption = {});
    void setexternalviewer();
    void sqlhtmlreportcheckClick();

    QLineEdit *m_snortexeedit = nullptr;
    QRadioButton *m_snort18radio = nullptr;
    QRadioButton *m_snort17radio = nullptr;
    QRadioButton *m_snort20radio = nullptr;
    QCheckBox *m_minimizedcheck = nullptr;
    QCheckBox *m_noprocesscreatecheck = nullptr;
    QCheckBox *m_dontrestartsnortcheck = nullptr;
    QCheckBox *m_startquorvaneinregcheck = nullptr;
    QCheckBox *m_idssnortstartcheck = nullptr;
    QRadioButton *m_prioritynormalradio = nullptr;
    QRadioButton *m_priorityhighradio = nullptr;
    QRadioButton *m_priorityrealtimeradio = nullptr;
    QLineEdit *m_directorylogedit = nullptr;
    QRadioButton *m_internalviewcheck = nullptr;
    QRadioButton *m_logviewstandardradio = nullptr;
    QRadioButton *m_logviewxmlradio = nullptr;
    QRadioButton *m_externalhtmlcheck = nullptr;
    QLineEdit *m_externalhtmledit = nullptr;
    QToolButton *m_externalhtmlbutton = nullptr;
    QRadioButton *m_externalviewcheck = nullptr;
    QLineEdit *m_externalviewedit = nullptr;
    QToolButton *m_externalviewbutton = nullptr;
    QCheckBox *m_sqlhtmlreportcheck = nullptr;
    QToolButton *m_sqlreportsetup = nullptr;
    QCheckBox *m_snortservicebox = nullptr;
    QLineEdit *m_regsuffix = nullptr;
};

} // namespace qv
