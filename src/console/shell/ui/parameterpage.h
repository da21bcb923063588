#pragma once

#include "console/snortconf/networkchoices.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace qv {

class TSnortConfig;
struct TConsoleSettings;
struct TVersionOptions;

// Page 3, "Logs - Parameters": Snort's command-line options, the home network and capture
// interface, the packet filter, inline configuration mode and the Snort 2.x detection options.
// The detection options are part of the Snort configuration model and are edited there directly;
// everything else is console settings, shown and collected like every page's.
class ParameterPage : public QWidget
{
    Q_OBJECT

public:
    explicit ParameterPage(TSnortConfig *config, QWidget *parent = nullptr);

    void showSettings(const TConsoleSettings &settings);
    void collectSettings(TConsoleSettings &settings) const;

    // Shows or hides the options a Snort version has; a hidden box keeps its state.
    void showversionoptions(const TVersionOptions &options);

    // "Update lists": the home-network choices and the capture adapters, from the given source
    // (this machine unless replaced).
    void updateips();
    void setNetworkChoicesSource(std::function<TNetworkChoices()> source);

    // The detection options of the model into their fields (after the model was read again).
    void showdetectionoptions();

signals:
    // Any edit of a console setting of the page.
    void changed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoggingTab();
    QWidget *buildNetworkTab();
    QWidget *buildDecodingTab();
    QWidget *buildDetectionTab();
    QCheckBox *addCheck(const QString &name, const QString &caption, const QString &hint = {});
    QRadioButton *addRadio(const QString &name, const QString &caption);
    QLineEdit *addEdit(const QString &name, const QString &hint = {});
    QCheckBox *addDetectionCheck(const QString &name, const QString &caption, bool &field);
    QLineEdit *addDetectionEdit(const QString &name, QString &field);

    void setalertingclick();
    void setsyslogboxes();
    void changereferencecheck();
    void incchecksumcheckboxClick();
    void setfilterclick();
    void setfilterbutton();
    void checksyslogportrange();
    void snaplencheckinput();
    void adapterlistClick();

    TSnortConfig *m_config;
    std::function<TNetworkChoices()> m_networkChoices;
    TNetworkChoices m_choices;
    bool m_showingDetection = false;

    QCheckBox *m_alertcheck = nullptr;
    QGroupBox *m_alertmodegroup = nullptr;
    QRadioButton *m_modefastradio = nullptr;
    QRadioButton *m_modefullradio = nullptr;
    QCheckBox *m_tcpdumplogcheck = nullptr;
    QCheckBox *m_loggingcheck = nullptr;
    QCheckBox *m_remotesyslogcheck = nullptr;
    QGroupBox *m_logsysloggroup = nullptr;
    QLineEdit *m_syslogipedit = nullptr;
    QLineEdit *m_syslogportedit = nullptr;
    QCheckBox *m_logtoeventcheck = nullptr;
    QCheckBox *m_filtersetcheck = nullptr;
    QLineEdit *m_filteredit = nullptr;
    QToolButton *m_setfiltersbutton = nullptr;
    QCheckBox *m_logginginlinecheck = nullptr;
    QLineEdit *m_adparameteredit = nullptr;

    QComboBox *m_ipedit = nullptr;
    QListWidget *m_adapterlist = nullptr;
    QLineEdit *m_interfaceedit = nullptr;
    QLineEdit *m_snaplenedit = nullptr;
    QCheckBox *m_hideipcheck = nullptr;
    QCheckBox *m_testingordercheck = nullptr;

    QCheckBox *m_incarpcheck = nullptr;
    QCheckBox *m_incpayloadcheck = nullptr;
    QCheckBox *m_incapplayercheck = nullptr;
    QCheckBox *m_inc2ndlayercheck = nullptr;
    QCheckBox *m_incpacketrawcheck = nullptr;
    QCheckBox *m_incinterfacecheck = nullptr;
    QCheckBox *m_incdump802check = nullptr;
    QCheckBox *m_incutcstampcheck = nullptr;
    QCheckBox *m_incyearcheck = nullptr;
    QCheckBox *m_incstreamcheck = nullptr;
    QCheckBox *m_increferencecheck = nullptr;
    QGroupBox *m_referencegroup = nullptr;
    QRadioButton *m_referencebasicradio = nullptr;
    QRadioButton *m_referenceurlradio = nullptr;
    QCheckBox *m_incchecksumcheckbox = nullptr;
    QGroupBox *m_incchecksumgroup = nullptr;
    QList<QRadioButton *> m_checksumradios; // all, noip, notcp, noudp, noicmp, none

    QLineEdit *m_incminttl = nullptr;
    QList<QCheckBox *> m_detectionchecks;
    QLineEdit *m_incdetectionoptions = nullptr;
};

} // namespace qv
