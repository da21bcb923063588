/*
 * Builds the "Configuration" page in code and maps it to and from TConsoleSettings. The
 * constructor lays out the executable row, two columns of Snort and folder options and the alert
 * log viewer grid, then groups the radios into exclusive sets and checks the defaults. Every edit,
 * check and radio comes from a small helper that names it, sets its tooltip and connects its
 * change signal to changed; the browse buttons only forward their clicks as signals. showSettings
 * and collectSettings copy values both ways, and setexternalviewer keeps the viewer controls'
 * enabled state in step with the chosen radios.
 */
#include "configpage.h"

#include "console/base/consolesettings.h"
#include "console/shell/logpathchoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The first widget takes all the stretch so an edit grows and its button keeps its size; the
// layout has no parent until the caller adds it.
QHBoxLayout *row(QWidget *first, QWidget *second)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    layout->addWidget(first, 1);
    layout->addWidget(second);
    return layout;
}

} // namespace

ConfigPage::ConfigPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("configpage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    // All controls must exist before the button groups and defaults below, which use the member
    // pointers the build helpers fill in.
    m_snortexeedit = addEdit(QStringLiteral("snortexeedit"), QStringLiteral("Snort EXE location"));
    auto *exeLabel = new QLabel(QStringLiteral("Snort executable file"), this);
    exeLabel->setBuddy(m_snortexeedit);
    QToolButton *setsnortexe = addBrowseButton(QStringLiteral("setsnortexe"));
    connect(setsnortexe, &QToolButton::clicked, this, &ConfigPage::setsnortexeClicked);
    auto *exeRow = row(m_snortexeedit, setsnortexe);
    // Inserted at index 0, so the label sits before the stretching edit and the browse button
    // stays last.
    exeRow->insertWidget(0, exeLabel);
    layout->addLayout(exeRow);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    columns->addLayout(buildSnortColumn(), 1);
    columns->addLayout(buildFolderColumn(), 1);
    layout->addLayout(columns);
    layout->addWidget(buildViewerGroup());
    layout->addStretch(1);

    // Radios of one parent form one exclusive set in Qt; each choice here needs its own.
    const QList<QList<QAbstractButton *>> choices = {
        {m_snort18radio, m_snort17radio, m_snort20radio},
        {m_prioritynormalradio, m_priorityhighradio, m_priorityrealtimeradio},
        {m_internalviewcheck, m_externalviewcheck},
        {m_logviewstandardradio, m_logviewxmlradio, m_externalhtmlcheck}};
    // Each group is parented to the page and deleted with it; buttons in one group exclude each
    // other wherever they sit in the layouts.
    for (const QList<QAbstractButton *> &choice : choices) {
        auto *group = new QButtonGroup(this);
        for (QAbstractButton *button : choice)
            group->addButton(button);
    }
    // The five viewer radios rerun setexternalviewer on every toggle; a switch toggles two radios,
    // so it runs twice.
    for (QAbstractButton *button : choices.at(2) + choices.at(3))
        connect(button, &QAbstractButton::toggled, this, &ConfigPage::setexternalviewer);

    // These setChecked calls emit toggled and so changed while the page is still being built.
    m_snort20radio->setChecked(true);
    m_prioritynormalradio->setChecked(true);
    m_internalviewcheck->setChecked(true);
    m_logviewstandardradio->setChecked(true);
    m_directorylogedit->setText(QStringLiteral("/alert.ids"));
    // Settles the enabled states from the defaults just checked.
    setexternalviewer();
}

QVBoxLayout *ConfigPage::buildSnortColumn()
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(2);

    auto *versionBox = new QGroupBox(this);
    auto *versionLayout = new QVBoxLayout(versionBox);
    versionLayout->setContentsMargins(6, 2, 6, 2);
    versionLayout->setSpacing(0);
    // This radio maps to the stored version "19" in showSettings and collectSettings.
    m_snort18radio = addRadio(QStringLiteral("Snort18radio"), QStringLiteral("Snort 1.9 / 1.8"));
    m_snort17radio = addRadio(QStringLiteral("snort17radio"), QStringLiteral("Snort 1.7"));
    m_snort20radio = addRadio(QStringLiteral("Snort20radio"), QStringLiteral("Snort 2.x"));
    versionLayout->addWidget(m_snort18radio);
    versionLayout->addWidget(m_snort17radio);
    versionLayout->addWidget(m_snort20radio);
    layout->addWidget(versionBox);

    m_minimizedcheck =
        addCheck(QStringLiteral("Snortminimizedcheckbox"), QStringLiteral("Minimized Snort window"),
                 QStringLiteral("Show console"));
    m_noprocesscreatecheck =
        addCheck(QStringLiteral("noprocesscreatecheck"), QStringLiteral("Show Snort console"),
                 QStringLiteral("Show console"));
    m_dontrestartsnortcheck = addCheck(QStringLiteral("dontrestartsnortcheck"),
                                       QStringLiteral("Don't restart Snort, if it is killed"),
                                       QStringLiteral("Quorvane will not restart Snort"));
    layout->addWidget(m_minimizedcheck);
    layout->addWidget(m_noprocesscreatecheck);
    layout->addWidget(m_dontrestartsnortcheck);

    auto *autostartBox = new QGroupBox(QStringLiteral("Autostart options"), this);
    auto *autostartLayout = new QVBoxLayout(autostartBox);
    autostartLayout->setContentsMargins(6, 2, 6, 2);
    autostartLayout->setSpacing(0);
    m_startquorvaneinregcheck = addCheck(QStringLiteral("startquorvaneinregcheck"),
                                         QStringLiteral("Start Quorvane with Windows"));
    m_idssnortstartcheck = addCheck(QStringLiteral("idssnortstartcheck"),
                                    QStringLiteral("Start Snort when Quorvane is started"));
    autostartLayout->addWidget(m_startquorvaneinregcheck);
    autostartLayout->addWidget(m_idssnortstartcheck);
    layout->addWidget(autostartBox);
    layout->addStretch(1);
    return layout;
}

QVBoxLayout *ConfigPage::buildFolderColumn()
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(2);

    auto *priorityBox = new QGroupBox(QStringLiteral("Process priority"), this);
    auto *priorityLayout = new QHBoxLayout(priorityBox);
    priorityLayout->setContentsMargins(6, 2, 6, 2);
    const QString priorityHint = QStringLiteral("Select the process priority of Snort");
    // The order normal, high, realtime matches the stored priorities 0, 1 and 2.
    m_prioritynormalradio =
        addRadio(QStringLiteral("prioritynormalradio"), QStringLiteral("Normal"), priorityHint);
    m_priorityhighradio =
        addRadio(QStringLiteral("priorityhighradio"), QStringLiteral("High"), priorityHint);
    m_priorityrealtimeradio =
        addRadio(QStringLiteral("priorityrealtimeradio"), QStringLiteral("Realtime"), priorityHint);
    priorityLayout->addWidget(m_prioritynormalradio);
    priorityLayout->addWidget(m_priorityhighradio);
    priorityLayout->addWidget(m_priorityrealtimeradio);
    layout->addWidget(priorityBox);

    auto *logBox = new QGroupBox(QStringLiteral("Log folder"), this);
    auto *logLayout = new QVBoxLayout(logBox);
    logLayout->setContentsMargins(6, 2, 6, 4);
    logLayout->setSpacing(2);
    m_directorylogedit =
        addEdit(QStringLiteral("directorylogedit"), QStringLiteral("Snort log folder"));
    auto *logLabel =
        new QLabel(QStringLiteral("Set a logging directory and standard log file"), logBox);
    logLabel->setWordWrap(true);
    logLabel->setBuddy(m_directorylogedit);
    QToolButton *setlogdirbutton = addBrowseButton(QStringLiteral("setlogdirbutton"));
    connect(setlogdirbutton, &QToolButton::clicked, this, &ConfigPage::setlogdirbuttonClicked);
    logLayout->addWidget(logLabel);
    logLayout->addLayout(row(m_directorylogedit, setlogdirbutton));
    layout->addWidget(logBox);

    m_snortservicebox =
        addCheck(QStringLiteral("snortservicebox"), QStringLiteral("Snort service mode"));
    layout->addWidget(m_snortservicebox);

    // Not part of showSettings or collectSettings; it is read through registrySuffix, which
    // ApplyController puts into the Apply state on its own.
    m_regsuffix = addEdit(QStringLiteral("regsuffix"));
    auto *suffixLabel =
        new QLabel(QStringLiteral("Registry key suffix (for running multiple Quorvane):"), this);
    suffixLabel->setObjectName(QStringLiteral("regsuffixlabel"));
    suffixLabel->setWordWrap(true);
    suffixLabel->setBuddy(m_regsuffix);
    m_regsuffix->setMaximumWidth(120);
    layout->addWidget(suffixLabel);
    layout->addWidget(m_regsuffix);
    layout->addStretch(1);
    return layout;
}

QGroupBox *ConfigPage::buildViewerGroup()
{
    auto *box = new QGroupBox(QStringLiteral("Alert log viewer"), this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    // A three-column grid of radio, edit and browse button; column 1 takes the stretch.
    m_internalviewcheck =
        addRadio(QStringLiteral("internalviewcheck"), QStringLiteral("Use internal log viewer"));
    m_logviewstandardradio =
        addRadio(QStringLiteral("logviewstandardradio"), QStringLiteral("Standard log file"));
    m_logviewxmlradio = addRadio(QStringLiteral("logviewxmlradio"), QStringLiteral("XML log file"));
    // Indented under the internal viewer radio, which alone enables these source radios.
    auto *sources = new QHBoxLayout;
    sources->setContentsMargins(18, 0, 0, 0);
    sources->addWidget(m_logviewstandardradio);
    sources->addWidget(m_logviewxmlradio);
    sources->addStretch(1);
    grid->addWidget(m_internalviewcheck, 0, 0);
    grid->addLayout(sources, 1, 0);

    m_externalhtmlcheck =
        addRadio(QStringLiteral("externalhtmlcheck"),
                 QStringLiteral("Explorer URL (HTML report file, ACID, SnortSnarf)"));
    m_externalhtmledit = addEdit(QStringLiteral("externalhtmledit"));
    m_externalhtmlbutton = addBrowseButton(QStringLiteral("externalhtmlbutton"));
    connect(m_externalhtmlbutton, &QToolButton::clicked, this,
            &ConfigPage::setexternhtmlviewerClicked);
    // The HTML radio shares the exclusive group of the two log-file sources, so choosing it
    // unchecks both of them.
    auto *htmlIndent = new QHBoxLayout;
    htmlIndent->setContentsMargins(18, 0, 0, 0);
    htmlIndent->addWidget(m_externalhtmlcheck);
    grid->addLayout(htmlIndent, 2, 0);
    grid->addWidget(m_externalhtmledit, 2, 1);
    grid->addWidget(m_externalhtmlbutton, 2, 2);

    // Shares one group with the internal viewer radio only.
    m_externalviewcheck = addRadio(QStringLiteral("externalviewcheck"),
                                   QStringLiteral("External viewer/editor for logfiles"));
    m_externalviewedit = addEdit(QStringLiteral("externalviewedit"));
    m_externalviewbutton = addBrowseButton(QStringLiteral("externalviewbutton"));
    connect(m_externalviewbutton, &QToolButton::clicked, this, &ConfigPage::setexternviewerClicked);
    grid->addWidget(m_externalviewcheck, 3, 0);
    grid->addWidget(m_externalviewedit, 3, 1);
    grid->addWidget(m_externalviewbutton, 3, 2);

    m_sqlhtmlreportcheck = addCheck(QStringLiteral("sqlhtmlreportcheck"),
                                    QStringLiteral("Generate HTML report based on database logs"));
    m_sqlreportsetup = addBrowseButton(QStringLiteral("sqlreportsetup"), QStringLiteral("Setup"));
    // QCheckBox::clicked fires only on user clicks, so showSettings calls sqlhtmlreportcheckClick
    // itself after setting the check.
    m_sqlreportsetup->setEnabled(false);
    connect(m_sqlreportsetup, &QToolButton::clicked, this, &ConfigPage::sqlreportsetupClicked);
    connect(m_sqlhtmlreportcheck, &QCheckBox::clicked, this, &ConfigPage::sqlhtmlreportcheckClick);
    grid->addWidget(m_sqlhtmlreportcheck, 4, 0);
    grid->addWidget(m_sqlreportsetup, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return box;
}

QCheckBox *ConfigPage::addCheck(const QString &name, const QString &caption, const QString &hint)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    check->setToolTip(hint);
    // toggled also fires on setChecked, so showSettings emits changed for each check whose state
    // it alters.
    connect(check, &QCheckBox::toggled, this, &ConfigPage::changed);
    return check;
}

QRadioButton *ConfigPage::addRadio(const QString &name, const QString &caption, const QString &hint)
{
    auto *radio = new QRadioButton(caption, this);
    radio->setObjectName(name);
    radio->setToolTip(hint);
    connect(radio, &QRadioButton::toggled, this, &ConfigPage::changed);
    return radio;
}

QLineEdit *ConfigPage::addEdit(const QString &name, const QString &hint)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    // textChanged also fires on setText, so filling the page from settings emits changed too.
    connect(edit, &QLineEdit::textChanged, this, &ConfigPage::changed);
    return edit;
}

QToolButton *ConfigPage::addBrowseButton(const QString &name, const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    // Browse buttons are never connected to changed; an empty caption shows "...".
    button->setText(caption.isEmpty() ? QStringLiteral("...") : caption);
    return button;
}

void ConfigPage::setexternalviewer()
{
    // Source and HTML radios are usable only with the internal viewer; the HTML edit needs both
    // internal and HTML chosen. Example: with the external viewer chosen, internal and html are
    // false, the HTML edit is disabled even if its radio stays checked, and the external edit is
    // enabled.
    const bool internal = m_internalviewcheck->isChecked();
    for (QWidget *widget :
         {static_cast<QWidget *>(m_logviewstandardradio), static_cast<QWidget *>(m_logviewxmlradio),
          static_cast<QWidget *>(m_externalhtmlcheck)})
        widget->setEnabled(internal);
    const bool html = internal && m_externalhtmlcheck->isChecked();
    m_externalhtmledit->setEnabled(html);
    m_externalhtmlbutton->setEnabled(html);
    const bool external = m_externalviewcheck->isChecked();
    m_externalviewedit->setEnabled(external);
    m_externalviewbutton->setEnabled(external);
}

void ConfigPage::sqlhtmlreportcheckClick()
{
    m_sqlreportsetup->setEnabled(m_sqlhtmlreportcheck->isChecked());
}

void ConfigPage::showSettings(const TConsoleSettings &settings)
{
    m_snortexeedit->setText(settings.Snortexeedit);
    // An unknown version keeps the radio already checked; on a fresh page, version "18" leaves
    // Snort 2.x checked and collectSettings then stores "20".
    if (settings.Version == QLatin1String("17"))
        m_snort17radio->setChecked(true);
    else if (settings.Version == QLatin1String("19"))
        m_snort18radio->setChecked(true);
    else if (settings.Version == QLatin1String("20"))
        m_snort20radio->setChecked(true);
    m_startquorvaneinregcheck->setChecked(settings.Quorvanestart);
    switch (settings.Priority) {
    case 0:
        m_prioritynormalradio->setChecked(true);
        break;
    case 1:
        m_priorityhighradio->setChecked(true);
        break;
    case 2:
        m_priorityrealtimeradio->setChecked(true);
        break;
    default:
        break;
    }
    m_noprocesscreatecheck->setChecked(settings.Noprocess);
    m_minimizedcheck->setChecked(settings.Minimizeconsole);
    m_dontrestartsnortcheck->setChecked(settings.Norestart);
    m_snortservicebox->setChecked(settings.Snortservice);
    m_idssnortstartcheck->setChecked(settings.AutostartSnort);
    // Joined with no separator: the folder as collectSettings stores it ends with a separator.
    m_directorylogedit->setText(settings.logfolder + settings.alertfilename);

    (settings.Logview == 2 ? m_logviewxmlradio : m_logviewstandardradio)->setChecked(true);
    (settings.ExternViewerRun ? m_externalviewcheck : m_internalviewcheck)->setChecked(true);
    m_externalviewedit->setText(settings.ExternalViewer);
    // Runs after the source radio above, so a stored HTML choice unchecks that radio within their
    // shared group; false leaves it as set.
    if (settings.ExternHTMLRun)
        m_externalhtmlcheck->setChecked(true);
    m_externalhtmledit->setText(settings.ExternHTML);
    m_sqlhtmlreportcheck->setChecked(settings.SQLHTMLDoReport);
    // Refreshed by hand because setChecked does not emit clicked; setexternalviewer then settles
    // the viewer controls once every radio is set.
    sqlhtmlreportcheckClick();
    setexternalviewer();
}

void ConfigPage::collectSettings(TConsoleSettings &settings) const
{
    settings.Snortexeedit = m_snortexeedit->text();
    if (m_snort17radio->isChecked())
        settings.Version = QStringLiteral("17");
    else if (m_snort18radio->isChecked())
        settings.Version = QStringLiteral("19");
    else if (m_snort20radio->isChecked())
        settings.Version = QStringLiteral("20");
    settings.Quorvanestart = m_startquorvaneinregcheck->isChecked();
    if (m_prioritynormalradio->isChecked())
        settings.Priority = 0;
    else if (m_priorityhighradio->isChecked())
        settings.Priority = 1;
    else if (m_priorityrealtimeradio->isChecked())
        settings.Priority = 2;
    settings.Noprocess = m_noprocesscreatecheck->isChecked();
    settings.Minimizeconsole = m_minimizedcheck->isChecked();
    settings.Norestart = m_dontrestartsnortcheck->isChecked();
    settings.AutostartSnort = m_idssnortstartcheck->isChecked();
    // Snort 1.7 has no service of its own: the stored choice stays as it was.
    if (!m_snort17radio->isChecked())
        settings.Snortservice = m_snortservicebox->isChecked();

    // The edit's text is split into folder and file name here, the reverse of the join in
    // showSettings.
    const TLogPathParts logPath = splitlogpath(m_directorylogedit->text());
    settings.logfolder = logPath.folder;
    settings.alertfilename = logPath.filename;

    // With the HTML radio chosen neither source radio is checked, so Logview keeps its stored
    // value; with the external viewer chosen it is not written either.
    if (m_internalviewcheck->isChecked()) {
        if (m_logviewstandardradio->isChecked())
            settings.Logview = 1;
        else if (m_logviewxmlradio->isChecked())
            settings.Logview = 2;
    }
    settings.ExternalViewer = m_externalviewedit->text();
    settings.ExternViewerRun = m_externalviewcheck->isChecked();
    // Example: HTML radio checked but external viewer chosen gives false, though the radio stays
    // checked in its own group.
    settings.ExternHTMLRun = !settings.ExternViewerRun && m_externalhtmlcheck->isChecked();
    settings.ExternHTML = m_externalhtmledit->text();
    settings.SQLHTMLDoReport = m_sqlhtmlreportcheck->isChecked();
}

QString ConfigPage::registrySuffix() const
{
    return m_regsuffix->text();
}

void ConfigPage::setRegistrySuffix(const QString &suffix)
{
    m_regsuffix->setText(suffix);
}

} // namespace qv
