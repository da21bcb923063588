/*
 * Builds a four-tab page of command-line switches and keeps it in step with two models. Most
 * widgets come from addCheck, addRadio and addEdit, which only emit changed: showSettings fills
 * them from a TConsoleSettings and collectSettings reads them back. The detection tab instead
 * writes each edit straight into m_config->detection and marks the config changed, and
 * showdetectionoptions refills it from that model each time the page is shown. Toggle handlers
 * enable or disable the widgets that depend on a check box, and updateips fills the home-network
 * and adapter lists from a replaceable source.
 */
#include "console/shell/ui/parameterpage.h"

#include "console/base/consolesettings.h"
#include "console/base/startfolder.h"
#include "console/base/ui/filedialog.h"
#include "console/shell/numberfields.h"
#include "console/shell/versionoptions.h"
#include "console/snortconf/snortconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Shared column layout for three of the tabs: narrow margins and two-pixel spacing between rows.
QVBoxLayout *tightColumn(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    return layout;
}

} // namespace

// m_networkChoices defaults to the free function qv::updateips; setNetworkChoicesSource can
// replace it.
ParameterPage::ParameterPage(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_config(config), m_networkChoices(qv::updateips)
{
    setObjectName(QStringLiteral("parameterpage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("parametertabs"));
    // Each build function creates its widgets and stores them in members, so the tabs must be
    // built before the connections below use those pointers.
    tabs->addTab(buildLoggingTab(), QStringLiteral("Logging"));
    tabs->addTab(buildNetworkTab(), QStringLiteral("Network"));
    tabs->addTab(buildDecodingTab(), QStringLiteral("Decoding"));
    tabs->addTab(buildDetectionTab(), QStringLiteral("Snort 2.x detection"));
    layout->addWidget(tabs);

    connect(m_alertcheck, &QCheckBox::toggled, this, &ParameterPage::setalertingclick);
    connect(m_remotesyslogcheck, &QCheckBox::toggled, this, &ParameterPage::setsyslogboxes);
    connect(m_increferencecheck, &QCheckBox::toggled, this, &ParameterPage::changereferencecheck);
    connect(m_incchecksumcheckbox, &QCheckBox::toggled, this,
            &ParameterPage::incchecksumcheckboxClick);
    connect(m_filtersetcheck, &QCheckBox::toggled, this, &ParameterPage::setfilterclick);
    connect(m_setfiltersbutton, &QToolButton::clicked, this, &ParameterPage::setfilterbutton);
    connect(m_syslogportedit, &QLineEdit::textChanged, this, &ParameterPage::checksyslogportrange);
    for (QLineEdit *edit : {m_snaplenedit, m_incminttl, m_incdetectionoptions})
        connect(edit, &QLineEdit::textChanged, this, &ParameterPage::snaplencheckinput);
    connect(m_adapterlist, &QListWidget::itemClicked, this, &ParameterPage::adapterlistClick);

    // Defaults are set first: Full for the alert mode, URL for references, and the first checksum
    // radio, All packets.
    m_modefullradio->setChecked(true);
    m_referenceurlradio->setChecked(true);
    m_checksumradios.first()->setChecked(true);
    // Check boxes start unchecked and toggled fires only on a change, so each handler is called
    // once by hand to disable the widgets that depend on its box.
    setalertingclick();
    setsyslogboxes();
    changereferencecheck();
    incchecksumcheckboxClick();
    setfilterclick();
    // Version-dependent widgets start shown or hidden according to versionoptions(20), and the
    // detection tab is filled from the config.
    showversionoptions(versionoptions(20));
    showdetectionoptions();
}

QWidget *ParameterPage::buildLoggingTab()
{
    auto *tab = new QWidget;
    auto *layout = tightColumn(tab);

    m_alertcheck = addCheck(QStringLiteral("alertcheck"), QStringLiteral("File alert plugin (-A)"));
    // The mode radios sit in their own group box, so setalertingclick can disable them together
    // with the box.
    m_alertmodegroup = new QGroupBox(tab);
    m_alertmodegroup->setObjectName(QStringLiteral("alertmodegroup"));
    auto *modeLayout = new QHBoxLayout(m_alertmodegroup);
    modeLayout->setContentsMargins(6, 0, 6, 0);
    m_modefastradio = addRadio(QStringLiteral("modefastradio"), QStringLiteral("Fast"));
    m_modefullradio = addRadio(QStringLiteral("modefullradio"), QStringLiteral("Full"));
    modeLayout->addWidget(m_modefastradio);
    modeLayout->addWidget(m_modefullradio);
    modeLayout->addStretch(1);
    auto *alertRow = new QHBoxLayout;
    alertRow->addWidget(m_alertcheck);
    alertRow->addWidget(m_alertmodegroup, 1);
    layout->addLayout(alertRow);

    m_tcpdumplogcheck =
        addCheck(QStringLiteral("tcpdumplogcheck"),
                 QStringLiteral("TCPDump logformat (-b, any other plugins are disabled)"));
    m_loggingcheck = addCheck(QStringLiteral("loggingcheck"),
                              QStringLiteral("Disable packet logging (Alerts still work, -N)"));
    m_logtoeventcheck =
        addCheck(QStringLiteral("logtoeventcheck"), QStringLiteral("Log alerts to eventlog (-E)"));
    layout->addWidget(m_tcpdumplogcheck);
    layout->addWidget(m_loggingcheck);
    layout->addWidget(m_logtoeventcheck);

    m_remotesyslogcheck = addCheck(QStringLiteral("remotesyslogcheck"),
                                   QStringLiteral("Log to a remote syslog (-s)"));
    layout->addWidget(m_remotesyslogcheck);
    m_logsysloggroup = new QGroupBox(tab);
    m_logsysloggroup->setObjectName(QStringLiteral("logsysloggroup"));
    auto *syslogLayout = new QHBoxLayout(m_logsysloggroup);
    syslogLayout->setContentsMargins(6, 2, 6, 2);
    m_syslogipedit = addEdit(QStringLiteral("syslogipedit"), QStringLiteral("Syslog server"));
    // The hint is only a tooltip; the range itself is enforced by checksyslogportrange.
    m_syslogportedit = addEdit(QStringLiteral("syslogportedit"), QStringLiteral("1 - 65535"));
    m_syslogportedit->setMaximumWidth(70);
    syslogLayout->addWidget(new QLabel(QStringLiteral("Server IP:"), m_logsysloggroup));
    syslogLayout->addWidget(m_syslogipedit, 1);
    syslogLayout->addWidget(new QLabel(QStringLiteral("Port:"), m_logsysloggroup));
    syslogLayout->addWidget(m_syslogportedit);
    layout->addWidget(m_logsysloggroup);

    // The third argument becomes the tooltip and the second the caption.
    m_filtersetcheck = addCheck(QStringLiteral("filtersetcheck"),
                                QStringLiteral("Filters (-F, Berkley packet filter syntax)"),
                                QStringLiteral("Use filter file"));
    m_filteredit = addEdit(QStringLiteral("filteredit"));
    m_setfiltersbutton = new QToolButton(tab);
    m_setfiltersbutton->setObjectName(QStringLiteral("setfiltersbutton"));
    m_setfiltersbutton->setText(QStringLiteral("..."));
    auto *filterRow = new QHBoxLayout;
    // The left margin indents the filter field under its check box.
    filterRow->setContentsMargins(18, 0, 0, 0);
    filterRow->addWidget(m_filteredit, 1);
    filterRow->addWidget(m_setfiltersbutton);
    layout->addWidget(m_filtersetcheck);
    layout->addLayout(filterRow);

    m_logginginlinecheck = addCheck(QStringLiteral("logginginlinecheck"),
                                    QStringLiteral("Activate Snort inline configuration mode"));
    layout->addWidget(m_logginginlinecheck);

    m_adparameteredit = addEdit(QStringLiteral("adparameteredit"),
                                QStringLiteral("Added to the command line exactly as typed"));
    auto *parameterLabel = new QLabel(QStringLiteral("Additional parameters:"), tab);
    parameterLabel->setBuddy(m_adparameteredit);
    m_adparameteredit->setPlaceholderText(QStringLiteral("Experts only..."));
    auto *parameterRow = new QHBoxLayout;
    parameterRow->addWidget(parameterLabel);
    parameterRow->addWidget(m_adparameteredit, 1);
    layout->addLayout(parameterRow);
    layout->addStretch(1);
    return tab;
}

QWidget *ParameterPage::buildNetworkTab()
{
    auto *tab = new QWidget;
    auto *layout = tightColumn(tab);

    m_ipedit = new QComboBox(tab);
    m_ipedit->setObjectName(QStringLiteral("ipedit"));
    m_ipedit->setEditable(true);
    // NoInsert keeps typed home-network text out of the drop-down, which holds only the choices
    // from updateips.
    m_ipedit->setInsertPolicy(QComboBox::NoInsert);
    // The combo is not made by addEdit, so its edits are wired to changed here.
    connect(m_ipedit, &QComboBox::currentTextChanged, this, &ParameterPage::changed);
    auto *ipLabel =
        new QLabel(QStringLiteral("Home network (-h, disables your HOME_NET setting):"), tab);
    ipLabel->setBuddy(m_ipedit);
    layout->addWidget(ipLabel);
    layout->addWidget(m_ipedit);

    m_adapterlist = new QListWidget(tab);
    m_adapterlist->setObjectName(QStringLiteral("adapterlist"));
    m_adapterlist->setToolTip(QStringLiteral("Select your home network"));
    m_adapterlist->setMaximumHeight(110);
    auto *adapterLabel = new QLabel(QStringLiteral("Capture adapters:"), tab);
    adapterLabel->setBuddy(m_adapterlist);
    auto *update = new QToolButton(tab);
    update->setObjectName(QStringLiteral("IPupdatebutton"));
    update->setText(QStringLiteral("Update lists"));
    // Both lists stay empty until this button runs updateips; the constructor never calls it.
    connect(update, &QToolButton::clicked, this, &ParameterPage::updateips);
    auto *adapterHead = new QHBoxLayout;
    adapterHead->addWidget(adapterLabel, 1);
    adapterHead->addWidget(update);
    layout->addLayout(adapterHead);
    layout->addWidget(m_adapterlist);

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 4, 0, 0);
    form->setVerticalSpacing(2);
    m_interfaceedit = addEdit(QStringLiteral("interfaceedit"));
    m_snaplenedit = addEdit(QStringLiteral("snaplenedit"), QStringLiteral("Bytes, above 0"));
    m_snaplenedit->setMaximumWidth(90);
    form->addRow(QStringLiteral("Network Interface # (-i):"), m_interfaceedit);
    form->addRow(QStringLiteral("Snap length (-P):"), m_snaplenedit);
    layout->addLayout(form);

    m_hideipcheck =
        addCheck(QStringLiteral("hideipcheck"), QStringLiteral("Hide IP of home network (-O)"));
    m_testingordercheck = addCheck(
        QStringLiteral("testingordercheck"),
        QStringLiteral("Change rule testing order (-o) to Pass, Alert, Log, Activation, Dynamic"));
    layout->addWidget(m_hideipcheck);
    layout->addWidget(m_testingordercheck);
    layout->addStretch(1);
    return tab;
}

QWidget *ParameterPage::buildDecodingTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);

    m_incarpcheck =
        addCheck(QStringLiteral("incarpcheck"), QStringLiteral("Decode ARP Packets (-a)"));
    m_incpayloadcheck = addCheck(QStringLiteral("incpayloadcheck"),
                                 QStringLiteral("Payload: Character data only (-C)"));
    m_incapplayercheck =
        addCheck(QStringLiteral("incapplayercheck"), QStringLiteral("Dump application layer (-d)"));
    m_inc2ndlayercheck = addCheck(QStringLiteral("inc2ndlayercheck"),
                                  QStringLiteral("Decode link layer headers (-e)"));
    m_incpacketrawcheck =
        addCheck(QStringLiteral("incpacketrawcheck"), QStringLiteral("Dump raw packets (-X)"));
    m_incinterfacecheck = addCheck(QStringLiteral("incinterfacecheck"),
                                   QStringLiteral("Add interface name to alert output (-I)"));
    m_incdump802check = addCheck(QStringLiteral("incdump802check"),
                                 QStringLiteral("Dump 802.11 management and control frames (-w)"));
    m_incutcstampcheck =
        addCheck(QStringLiteral("incutcstampcheck"), QStringLiteral("Use UTC for timestamps (-U)"));
    m_incyearcheck =
        addCheck(QStringLiteral("incyearcheck"), QStringLiteral("Include year in timestamp (-y)"));
    // These nine boxes take rows 0 to 8 of column 0; the stream box below spans both columns on
    // row 9.
    const QList<QCheckBox *> left = {m_incarpcheck,      m_incpayloadcheck,   m_incapplayercheck,
                                     m_inc2ndlayercheck, m_incpacketrawcheck, m_incinterfacecheck,
                                     m_incdump802check,  m_incutcstampcheck,  m_incyearcheck};
    for (int row = 0; row < left.size(); ++row)
        grid->addWidget(left.at(row), row, 0);

    m_incstreamcheck = addCheck(
        QStringLiteral("incstreamcheck"),
        QStringLiteral("Stateful mode Stream4 (TCP, assurance mode, defeats stick/snot attacks)"));
    grid->addWidget(m_incstreamcheck, left.size(), 0, 1, 2);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    m_increferencecheck =
        addCheck(QStringLiteral("increferencecheck"), QStringLiteral("Reference mode (-G):"));
    m_referencegroup = new QGroupBox(tab);
    m_referencegroup->setObjectName(QStringLiteral("referencegroup"));
    auto *referenceLayout = new QHBoxLayout(m_referencegroup);
    referenceLayout->setContentsMargins(6, 0, 6, 0);
    m_referencebasicradio =
        addRadio(QStringLiteral("referencebasicradio"), QStringLiteral("Basic"));
    m_referenceurlradio = addRadio(QStringLiteral("referenceurlradio"), QStringLiteral("URL"));
    referenceLayout->addWidget(m_referencebasicradio);
    referenceLayout->addWidget(m_referenceurlradio);
    right->addWidget(m_increferencecheck);
    right->addWidget(m_referencegroup);

    m_incchecksumcheckbox =
        addCheck(QStringLiteral("incchecksumcheckbox"), QStringLiteral("Checksum verification:"));
    m_incchecksumgroup = new QGroupBox(tab);
    m_incchecksumgroup->setObjectName(QStringLiteral("incchecksumgroup"));
    auto *checksumLayout = new QGridLayout(m_incchecksumgroup);
    checksumLayout->setContentsMargins(6, 0, 6, 0);
    checksumLayout->setVerticalSpacing(0);
    const std::pair<const char *, const char *> modes[] = {
        {"incchecksumallradio", "All packets"}, {"incchecksumipradio", "No IP"},
        {"incchecksumtcpradio", "No TCP"},      {"incchecksumudpradio", "No UDP"},
        {"incchecksumicmpradio", "No ICMP"},    {"incchecksumnoneradio", "None"}};
    for (const auto &[name, caption] : modes) {
        QRadioButton *radio = addRadio(QLatin1String(name), QLatin1String(caption));
        // Radios fill two columns row by row from the running count: indexes 0 and 1 on row 0, 2
        // and 3 on row 1, 4 and 5 on row 2. This list order is also the order that Checksummode
        // counts from 1.
        checksumLayout->addWidget(radio, int(m_checksumradios.size()) / 2,
                                  int(m_checksumradios.size()) % 2);
        m_checksumradios.append(radio);
    }
    right->addWidget(m_incchecksumcheckbox);
    right->addWidget(m_incchecksumgroup);
    right->addStretch(1);
    // The right column spans rows 0 to 8 beside the left boxes, and row 10, below the stream box,
    // takes the spare height.
    grid->addLayout(right, 0, 1, int(left.size()), 1);
    grid->setRowStretch(int(left.size()) + 1, 1);

    // Radios of one parent form one exclusive set; each choice of the page needs its own.
    for (const QList<QRadioButton *> &choice :
         {QList<QRadioButton *>{m_referencebasicradio, m_referenceurlradio}, m_checksumradios}) {
        // A QButtonGroup is exclusive by default, so checking one radio unchecks the rest of its
        // set.
        auto *group = new QButtonGroup(this);
        for (QRadioButton *radio : choice)
            group->addButton(radio);
    }
    return tab;
}

QWidget *ParameterPage::buildDetectionTab()
{
    auto *tab = new QWidget;
    auto *layout = tightColumn(tab);
    // Detection widgets bind to fields of this model by reference, so m_config must outlive the
    // page.
    TDetectionOptions &detection = m_config->detection;

    auto *ttlRow = new QHBoxLayout;
    m_incminttl = addDetectionEdit(QStringLiteral("incminttl"), detection.incminttl);
    m_incminttl->setMaximumWidth(90);
    auto *ttlLabel = new QLabel(QStringLiteral("Minimum TTL:"), tab);
    ttlLabel->setBuddy(m_incminttl);
    ttlRow->addWidget(ttlLabel);
    ttlRow->addWidget(m_incminttl);
    ttlRow->addStretch(1);
    layout->addLayout(ttlRow);

    auto *disableBox = new QGroupBox(QStringLiteral("Disable alerts generated by"), tab);
    auto *disableLayout = new QVBoxLayout(disableBox);
    disableLayout->setContentsMargins(6, 2, 6, 2);
    disableLayout->setSpacing(0);
    // The order of these six checks must match the values array in showdetectionoptions, which
    // sets them by index.
    const QList<QCheckBox *> checks = {
        addDetectionCheck(QStringLiteral("incdecodephase"), QStringLiteral("Decode phase of Snort"),
                          detection.incdecodephase),
        addDetectionCheck(QStringLiteral("incexperimentaltcpopt"),
                          QStringLiteral("Experimental TCP options"),
                          detection.incexperimentaltcpopt),
        addDetectionCheck(QStringLiteral("inctcpoptobselete"),
                          QStringLiteral("Obselete TCP options"), detection.inctcpoptobselete),
        addDetectionCheck(QStringLiteral("inctcpoptions"), QStringLiteral("T/TCP alerts"),
                          detection.inctcpoptions),
        addDetectionCheck(QStringLiteral("incipoptvalid"),
                          QStringLiteral("IP option length validation"), detection.incipoptvalid),
        addDetectionCheck(QStringLiteral("inctcpoptvalid"),
                          QStringLiteral("TCP options length validation"),
                          detection.inctcpoptvalid)};
    for (QCheckBox *check : checks)
        disableLayout->addWidget(check);
    layout->addWidget(disableBox);

    auto *engineBox = new QGroupBox(QStringLiteral("Detection engine configuration"), tab);
    auto *engineLayout = new QHBoxLayout(engineBox);
    engineLayout->setContentsMargins(6, 2, 6, 2);
    m_incdetectionoptions =
        addDetectionEdit(QStringLiteral("incdetectionoptions"), detection.incdetectionoptions);
    auto *optionsLabel = new QLabel(QStringLiteral("Options:"), engineBox);
    optionsLabel->setBuddy(m_incdetectionoptions);
    engineLayout->addWidget(optionsLabel);
    engineLayout->addWidget(m_incdetectionoptions, 1);
    layout->addWidget(engineBox);
    layout->addStretch(1);
    return tab;
}

// Every plain check box reports changed on any toggle, including toggles made by showSettings.
QCheckBox *ParameterPage::addCheck(const QString &name, const QString &caption, const QString &hint)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    check->setToolTip(hint);
    connect(check, &QCheckBox::toggled, this, &ParameterPage::changed);
    return check;
}

QRadioButton *ParameterPage::addRadio(const QString &name, const QString &caption)
{
    auto *radio = new QRadioButton(caption, this);
    radio->setObjectName(name);
    connect(radio, &QRadioButton::toggled, this, &ParameterPage::changed);
    return radio;
}

QLineEdit *ParameterPage::addEdit(const QString &name, const QString &hint)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    connect(edit, &QLineEdit::textChanged, this, &ParameterPage::changed);
    return edit;
}

// Detection check boxes do not emit changed. Instead the lambda writes the new state into the
// bound field and calls changeobject on the config. The guard skips this while
// showdetectionoptions fills the boxes, so loading the model neither writes it back nor marks it
// changed.
QCheckBox *ParameterPage::addDetectionCheck(const QString &name, const QString &caption,
                                            bool &field)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    m_detectionchecks.append(check);
    connect(check, &QCheckBox::toggled, this, [this, &field](bool on) {
        if (m_showingDetection)
            return;
        field = on;
        m_config->changeobject();
    });
    return check;
}

// Same scheme as addDetectionCheck, for text fields: each edit copies the whole text into the
// bound field.
QLineEdit *ParameterPage::addDetectionEdit(const QString &name, QString &field)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    connect(edit, &QLineEdit::textChanged, this, [this, &field](const QString &text) {
        if (m_showingDetection)
            return;
        field = text;
        m_config->changeobject();
    });
    return edit;
}

void ParameterPage::showdetectionoptions()
{
    const TDetectionOptions &d = m_config->detection;
    // The flag is raised around every write so the bound lambdas ignore the toggles and text
    // changes caused here; values[i] pairs with the i-th check added in buildDetectionTab.
    m_showingDetection = true;
    m_incminttl->setText(d.incminttl);
    const bool values[] = {d.incdecodephase, d.incexperimentaltcpopt, d.inctcpoptobselete,
                           d.inctcpoptions,  d.incipoptvalid,         d.inctcpoptvalid};
    for (int i = 0; i < m_detectionchecks.size(); ++i)
        m_detectionchecks.at(i)->setChecked(values[i]);
    m_incdetectionoptions->setText(d.incdetectionoptions);
    m_showingDetection = false;
}

void ParameterPage::showEvent(QShowEvent *event)
{
    // The ruleset editor and the reader change the model behind the page.
    showdetectionoptions();
    QWidget::showEvent(event);
}

void ParameterPage::showversionoptions(const TVersionOptions &options)
{
    // Each group box follows the visibility of its check box, so a hidden option never leaves its
    // choices on screen.
    m_logsysloggroup->setVisible(options.logsysloggroup);
    m_incarpcheck->setVisible(options.incarpcheck);
    m_incstreamcheck->setVisible(options.incstreamcheck);
    m_increferencecheck->setVisible(options.increferencecheck);
    m_referencegroup->setVisible(options.increferencecheck);
    m_incutcstampcheck->setVisible(options.incutcstampcheck);
    m_incyearcheck->setVisible(options.incyearcheck);
    m_incchecksumcheckbox->setVisible(options.incchecksumcheckbox);
    m_incchecksumgroup->setVisible(options.incchecksumcheckbox);
}

void ParameterPage::setNetworkChoicesSource(std::function<TNetworkChoices()> source)
{
    m_networkChoices = std::move(source);
}

void ParameterPage::updateips()
{
    // The fetched choices are kept in m_choices, which adapterlistClick later reads by row, so
    // list rows and choices stay aligned.
    m_choices = m_networkChoices();
    // Replacing the choices keeps what is typed in the field.
    const QString typed = m_ipedit->currentText();
    // Blocking signals keeps clear and addItems from emitting currentTextChanged, so a refresh
    // does not report a change of the home network.
    const QSignalBlocker blocker(m_ipedit);
    m_ipedit->clear();
    m_ipedit->addItems(m_choices.ipchoices);
    m_ipedit->setEditText(typed);
    m_adapterlist->clear();
    for (int row = 0; row < m_choices.adapterrows.size(); ++row) {
        auto *item = new QListWidgetItem(m_choices.adapterrows.at(row), m_adapterlist);
        // Descriptions are matched by row; rows past the end of the description list get no
        // tooltip.
        if (row < m_choices.adapterdescriptions.size())
            item->setToolTip(m_choices.adapterdescriptions.at(row));
    }
    if (!m_choices.adaptererror.isEmpty())
        m_adapterlist->setToolTip(m_choices.adaptererror);
}

void ParameterPage::adapterlistClick()
{
    const int row = m_adapterlist->currentRow();
    // Returns when the list is empty or no row is current, where currentRow gives -1.
    if (m_adapterlist->count() == 0 || row < 0)
        return;
    // Snort on this platform takes the device name after -i.
    m_interfaceedit->setText(adapterinterface(m_choices, row));
    emit changed();
}

void ParameterPage::setalertingclick()
{
    // Mode radios only follow the check's enabled state; their checked state is kept while
    // disabled, so collectSettings still saves it.
    const bool on = m_alertcheck->isChecked();
    m_alertmodegroup->setEnabled(on);
    m_modefastradio->setEnabled(on);
    m_modefullradio->setEnabled(on);
}

void ParameterPage::setsyslogboxes()
{
    const bool on = m_remotesyslogcheck->isChecked();
    m_logsysloggroup->setEnabled(on);
    m_syslogipedit->setEnabled(on);
    m_syslogportedit->setEnabled(on);
}

void ParameterPage::changereferencecheck()
{
    const bool on = m_increferencecheck->isChecked();
    m_referencebasicradio->setEnabled(on);
    m_referenceurlradio->setEnabled(on);
}

void ParameterPage::incchecksumcheckboxClick()
{
    // The checked radio stays checked while disabled, so the chosen mode survives turning
    // verification off and on.
    for (QRadioButton *radio : std::as_const(m_checksumradios))
        radio->setEnabled(m_incchecksumcheckbox->isChecked());
}

void ParameterPage::setfilterclick()
{
    const bool on = m_filtersetcheck->isChecked();
    m_filteredit->setEnabled(on);
    m_setfiltersbutton->setEnabled(on);
}

void ParameterPage::setfilterbutton()
{
    // The dialog opens in the folder existingFolderOf finds for the current field; an empty result
    // leaves the field unchanged.
    const QString name = FileDialog::getOpenFileName(this, QStringLiteral("Snort IDS Filters"),
                                                     existingFolderOf(m_filteredit->text()),
                                                     QStringLiteral("Snort IDS Filters (*)"));
    if (!name.isEmpty())
        m_filteredit->setText(name);
}

void ParameterPage::checksyslogportrange()
{
    const QString text = m_syslogportedit->text();
    // Text that isportnumber rejects is wiped at once, so the field holds only nothing or an
    // accepted port. The clear fires textChanged again, which then sees empty text and stops.
    if (!text.isEmpty() && !isportnumber(text))
        m_syslogportedit->clear();
}

void ParameterPage::snaplencheckinput()
{
    const QString text = m_snaplenedit->text();
    // Same rule as the port field, using ispositivenumber on the snap length.
    if (!text.isEmpty() && !ispositivenumber(text))
        m_snaplenedit->clear();
}

// Setting the check boxes emits toggled, so the enable handlers run and changed is emitted as each
// widget is filled.
void ParameterPage::showSettings(const TConsoleSettings &s)
{
    m_snaplenedit->setText(s.Snaplenedit);
    m_remotesyslogcheck->setChecked(s.Remotesyslog);
    m_syslogipedit->setText(s.Syslogip);
    m_syslogportedit->setText(s.Syslogport);
    m_logtoeventcheck->setChecked(s.NTeventlog);
    m_loggingcheck->setChecked(s.DisableLogging);
    m_alertcheck->setChecked(s.Alertmodeset);
    // When neither flag is set, the alert mode keeps whichever radio was checked before.
    if (s.Alertmodefast)
        m_modefastradio->setChecked(true);
    if (s.Alertmodefull)
        m_modefullradio->setChecked(true);
    m_incarpcheck->setChecked(s.ARP);
    m_incapplayercheck->setChecked(s.Applayer);
    m_inc2ndlayercheck->setChecked(s.Secondlayer);
    m_incdump802check->setChecked(s.Dump802);
    m_incpayloadcheck->setChecked(s.Payloaddata);
    m_incpacketrawcheck->setChecked(s.Rawpackets);
    m_incstreamcheck->setChecked(s.Stream4option);
    m_tcpdumplogcheck->setChecked(s.TCPdumpformat);
    m_hideipcheck->setChecked(s.ObfuscateIP);
    m_incinterfacecheck->setChecked(s.Interfacename);
    m_increferencecheck->setChecked(s.Referencecheck);
    (s.Referencemode == 1 ? m_referencebasicradio : m_referenceurlradio)->setChecked(true);
    m_incutcstampcheck->setChecked(s.UTC);
    m_incyearcheck->setChecked(s.Year);
    m_incchecksumcheckbox->setChecked(s.Checksumcheck);
    // Modes 1 to 6 map to radios 0 to 5, so 3 checks No TCP; 0 or any value past the list leaves
    // the current radio checked.
    if (s.Checksummode >= 1 && s.Checksummode <= m_checksumradios.size())
        m_checksumradios.at(s.Checksummode - 1)->setChecked(true);
    m_filtersetcheck->setChecked(s.Filterset);
    m_filteredit->setText(s.Filterfile);
    m_testingordercheck->setChecked(s.Ruletestingorder);
    m_logginginlinecheck->setChecked(s.Inlineconfig);
    m_adparameteredit->setText(s.Parametersedit);
    // setEditText shows the text even when it is not one of the listed choices.
    m_ipedit->setEditText(s.Homenetedit);
    m_interfaceedit->setText(s.Interface);
    // The detection tab reads its own model, not these settings, so it is refreshed here as well.
    showdetectionoptions();
}

// Reads every widget, hidden or disabled, so options hidden by showversionoptions are saved as
// they stand.
void ParameterPage::collectSettings(TConsoleSettings &s) const
{
    s.Snaplenedit = m_snaplenedit->text();
    s.Remotesyslog = m_remotesyslogcheck->isChecked();
    s.Syslogip = m_syslogipedit->text();
    s.Syslogport = m_syslogportedit->text();
    s.NTeventlog = m_logtoeventcheck->isChecked();
    s.DisableLogging = m_loggingcheck->isChecked();
    s.Alertmodeset = m_alertcheck->isChecked();
    s.Alertmodefast = m_modefastradio->isChecked();
    s.Alertmodefull = m_modefullradio->isChecked();
    s.ARP = m_incarpcheck->isChecked();
    s.Applayer = m_incapplayercheck->isChecked();
    s.Secondlayer = m_inc2ndlayercheck->isChecked();
    s.Dump802 = m_incdump802check->isChecked();
    s.Payloaddata = m_incpayloadcheck->isChecked();
    s.Rawpackets = m_incpacketrawcheck->isChecked();
    s.Stream4option = m_incstreamcheck->isChecked();
    s.TCPdumpformat = m_tcpdumplogcheck->isChecked();
    s.ObfuscateIP = m_hideipcheck->isChecked();
    s.Interfacename = m_incinterfacecheck->isChecked();
    s.Referencecheck = m_increferencecheck->isChecked();
    s.Referencemode = m_referencebasicradio->isChecked() ? 1 : 2;
    s.UTC = m_incutcstampcheck->isChecked();
    s.Year = m_incyearcheck->isChecked();
    s.Checksumcheck = m_incchecksumcheckbox->isChecked();
    // "None" wins over the others; 0 when no mode is chosen.
    s.Checksummode = 0;
    // Example: with No UDP checked, index 3 gives mode 4.
    for (int i = 0; i < m_checksumradios.size(); ++i) {
        if (m_checksumradios.at(i)->isChecked())
            s.Checksummode = i + 1;
    }
    s.Filterset = m_filtersetcheck->isChecked();
    s.Filterfile = m_filteredit->text();
    s.Ruletestingorder = m_testingordercheck->isChecked();
    s.Inlineconfig = m_logginginlinecheck->isChecked();
    s.Parametersedit = m_adparameteredit->text();
    // currentText returns what the editable combo shows, whether picked from the list or typed.
    s.Homenetedit = m_ipedit->currentText();
    s.Interface = m_interfaceedit->text();
}

} // namespace qv
