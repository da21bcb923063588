/*
 * Builds the alert log viewer from a toolbar and three tab pages (text, XML table, web page), and
 * the console settings decide what each page shows. changetoviewlog plans the view from those
 * settings. It then stops, starts an outside viewer, shows the system log, or shows the planned
 * tabs and calls updateviewClick. updateviewClick copies the alert log to a working copy and loads
 * it as text, or hands it to the XML loader, whose loaded signal ends in showxml. m_switching
 * marks tab changes made by the code, so only the operator's tab changes reload the log. Every
 * look-up and link ends in navigate, and each hook is checked before use because any of them may
 * be empty.
 */
#include "console/viewer/ui/tform4.h"

#include "console/alerts/addresshelpers.h"
#include "console/alerts/alerttextparser.h"
#include "console/base/ui/messagebox.h"
#include "console/ruletools/referencetourl.h"
#include "console/viewer/alertatposition.h"
#include "console/viewer/externalviewer.h"
#include "console/viewer/lookupaddresses.h"
#include "console/viewer/lookupfields.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/logpages.h"
#include "console/viewer/ui/viewerbrowser.h"
#include "console/viewer/ui/viewerprinting.h"
#include "console/viewer/workingcopy.h"
#include "console/viewer/xmllogloader.h"
#include "console/viewer/xmllogmodel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace qv {

namespace {

// A line edit holds no more; a larger selection would only be cut there.
constexpr qint64 lookupTextLimit = 32767;

QToolButton *toolbutton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    // In button text a doubled ampersand shows one ampersand instead of marking a shortcut, but a
    // tooltip shows text literally, so "Update && reset alarm" becomes the tooltip "Update & reset
    // alarm".
    button->setToolTip(QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

QLineEdit *lineedit(const QString &name, int width, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

TForm4::TForm4(const TConsoleSettings *settings, QString programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settings(settings), m_programFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Quorvane - Alert log viewer"));
    // The resolver hook starts on the free function hosttoip, so address look-ups work before the
    // console sets any hooks; the console may still replace it through hooks().
    m_hooks.hosttoip = hosttoip;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildtoolbar());

    m_logpages = new LogPages(this);
    m_logpages->setObjectName(QStringLiteral("logpages"));
    // activepage and setactivepage convert between tab index and LogPage with a plain cast, so the
    // pages have to be added in the order of LogPage's values.
    m_logpages->addTab(buildfilepage(), QStringLiteral("File log"));
    m_logpages->addTab(buildxmlpage(), QStringLiteral("XML log"));
    m_logpages->addTab(buildwebpage(), QStringLiteral("HTML/Web log"));
    // All three tabs start hidden; changetoviewlog shows the ones its plan asks for.
    for (LogPage page : {LogPage::File, LogPage::Xml, LogPage::Web})
        showtab(page, false);
    // Tab changes made through setactivepage or showtab set m_switching and are passed over here,
    // so only the operator's own choice of tab reloads the log.
    connect(m_logpages, &LogPages::currentChanged, this, [this] {
        if (!m_switching)
            loadlogfile();
    });
    layout->addWidget(m_logpages, 1);
    resize(900, 600);
}

TForm4::~TForm4() = default;

void TForm4::setprinting(std::unique_ptr<ViewerPrinting> printing)
{
    m_printing = std::move(printing);
    // The XML page has nothing to print, so the button stays off there even when printing is set.
    m_printbutton->setEnabled(m_printing && activepage() != LogPage::Xml);
}

QWidget *TForm4::buildtoolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("viewertoolbar"));
    auto *whois = toolbutton(QStringLiteral("whois"), QStringLiteral("Whois lookup"), bar);
    m_hostnamelookup = lineedit(QStringLiteral("hostnamelookup"), 100, bar);
    auto *searchids = toolbutton(QStringLiteral("searchids"), QStringLiteral("CVE search"), bar);
    m_arachedit = lineedit(QStringLiteral("arachedit"), 140, bar);
    m_printbutton = toolbutton(QStringLiteral("printbutton"), QStringLiteral("Print"), bar);
    // It stays off until setprinting, a view update or the system log turns it on.
    m_printbutton->setEnabled(false);
    auto *update =
        toolbutton(QStringLiteral("updatebutton"), QStringLiteral("Update && reset alarm"), bar);
    bar->addWidget(whois);
    bar->addWidget(m_hostnamelookup);
    bar->addSeparator();
    bar->addWidget(searchids);
    bar->addWidget(m_arachedit);
    bar->addSeparator();
    bar->addWidget(m_printbutton);
    bar->addWidget(update);
    // The button and Return in the field lead to the same slot, and the slot reads the field's
    // current text either way.
    connect(whois, &QToolButton::clicked, this, &TForm4::searchripe);
    connect(m_hostnamelookup, &QLineEdit::returnPressed, this, &TForm4::searchripe);
    connect(searchids, &QToolButton::clicked, this, &TForm4::searchnids);
    connect(m_arachedit, &QLineEdit::returnPressed, this, &TForm4::searchnids);
    connect(m_printbutton, &QToolButton::clicked, this, &TForm4::printalertlog);
    connect(update, &QToolButton::clicked, this, &TForm4::updateviewClick);
    return bar;
}

QWidget *TForm4::buildfilepage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_alertlog = new AlertLogView(page);
    layout->addWidget(m_alertlog, 1);
    auto *row = new QHBoxLayout;
    m_searchedit = lineedit(QStringLiteral("searchedit"), 632, page);
    auto *search = new QPushButton(QStringLiteral("Search"), page);
    search->setObjectName(QStringLiteral("searchlogbutton"));
    row->addWidget(m_searchedit);
    row->addWidget(search);
    row->addStretch(1);
    layout->addLayout(row);
    // Each change of the text selection may refill the two look-up fields from the selected text.
    connect(m_alertlog, &AlertLogView::selectionchanged, this, &TForm4::arachNIDSinfoset);
    connect(m_alertlog, &AlertLogView::contextmenurequested, this,
            [this](qint64 position, const QPoint &global) {
                QMenu *menu = alertmenu(position);
                // alertmenu makes a new menu at each request, so each menu deletes itself once it
                // is closed.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(global);
            });
    connect(m_searchedit, &QLineEdit::returnPressed, this, &TForm4::searchalertlog);
    connect(m_searchedit, &QLineEdit::textChanged, this, &TForm4::newsearch);
    connect(search, &QPushButton::clicked, this, &TForm4::searchalertlog);
    return page;
}

QWidget *TForm4::buildxmlpage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_xmlmodel = new XmlLogModel(this);
    m_xmlfilter = new XmlLogFilter(this);
    // The grid shows the filter and not the model: searchxml narrows the rows through m_xmlfilter
    // while m_xmlmodel keeps the whole table.
    m_xmlfilter->setSourceModel(m_xmlmodel);
    m_xmlloader = new XmlLogLoader(this);
    // The loaded signal brings the result of the loader's thread back to showxml, which also ends
    // the busy cursor.
    connect(m_xmlloader, &XmlLogLoader::loaded, this, &TForm4::showxml);
    m_xmlgrid = new QTableView(page);
    m_xmlgrid->setObjectName(QStringLiteral("xmlgrid"));
    m_xmlgrid->setModel(m_xmlfilter);
    m_xmlgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_xmlgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_xmlgrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_xmlgrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Every row the same height and no measuring of contents: 100,000 rows show at once.
    m_xmlgrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_xmlgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The grid stays hidden until showxml has a table for it; updateviewClick hides it again
    // before each load.
    m_xmlgrid->hide();
    layout->addWidget(m_xmlgrid, 1);
    auto *row = new QHBoxLayout;
    m_xmlsearchedit = lineedit(QStringLiteral("xmlsearchedit"), 240, page);
    auto *label = new QLabel(QStringLiteral("in field:"), page);
    label->setObjectName(QStringLiteral("Label1"));
    m_fieldbox = new QComboBox(page);
    m_fieldbox->setObjectName(QStringLiteral("fieldbox"));
    m_fieldbox->setMinimumWidth(160);
    auto *search = new QPushButton(QStringLiteral("Search"), page);
    search->setObjectName(QStringLiteral("xmlsearchbutton"));
    row->addWidget(m_xmlsearchedit);
    row->addWidget(label);
    row->addWidget(m_fieldbox);
    row->addWidget(search);
    row->addStretch(1);
    layout->addLayout(row);
    connect(search, &QPushButton::clicked, this, &TForm4::searchxml);
    connect(m_xmlsearchedit, &QLineEdit::returnPressed, this, &TForm4::searchxml);
    connect(m_xmlsearchedit, &QLineEdit::textChanged, this, &TForm4::xmlsearcheditChange);
    return page;
}

QWidget *TForm4::buildwebpage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 0);
    auto *row = new QHBoxLayout;
    m_webpanaddress = lineedit(QStringLiteral("webpanaddress"), 385, page);
    auto *go = new QPushButton(QStringLiteral("Go"), page);
    go->setObjectName(QStringLiteral("webpangobutton"));
    auto *stop = new QPushButton(QStringLiteral("Stop"), page);
    stop->setObjectName(QStringLiteral("webpanstopbutton"));
    auto *backbutton = new QPushButton(QStringLiteral("Back"), page);
    backbutton->setObjectName(QStringLiteral("webbackbutton"));
    auto *forwardbutton = new QPushButton(QStringLiteral("Forward"), page);
    forwardbutton->setObjectName(QStringLiteral("webforwardbutton"));
    auto *links = new QToolButton(page);
    links->setObjectName(QStringLiteral("Downloadbutton"));
    links->setText(QStringLiteral("Links"));
    links->setToolTip(QStringLiteral("Download"));
    links->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(links);
    menu->setObjectName(QStringLiteral("Downloadmenu"));
    for (const ViewerLink &link : viewerlinks()) {
        // A link with an empty caption stands for a separator in the menu.
        if (link.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Each action captures its own copy of the address for downloadclick.
        const QString address = link.address;
        menu->addAction(link.caption, this, [this, address] { downloadclick(address); });
    }
    links->setMenu(menu);
    for (QWidget *w : {static_cast<QWidget *>(m_webpanaddress), static_cast<QWidget *>(go),
                       static_cast<QWidget *>(stop), static_cast<QWidget *>(backbutton),
                       static_cast<QWidget *>(forwardbutton), static_cast<QWidget *>(links)})
        row->addWidget(w);
    row->addStretch(1);
    layout->addLayout(row);

    // Without a chosen browser factory there is no browser, and an empty placeholder takes its
    // place. Navigation, stop, back and forward then do nothing, because each of them checks
    // m_browser.
    m_browser = makeviewerbrowser();
    if (m_browser) {
        m_browser->setParent(page);
        layout->addWidget(m_browser, 1);
        connect(m_browser, &ViewerBrowser::navigated, this,
                [this](const QUrl &address) { m_webpanaddress->setText(address.toString()); });
    } else {
        auto *empty = new QWidget(page);
        empty->setObjectName(QStringLiteral("WebBrowser1"));
        layout->addWidget(empty, 1);
    }

    auto *status = new QStatusBar(page);
    status->setObjectName(QStringLiteral("webstatus"));
    status->setSizeGripEnabled(false);
    auto *caption = new QLabel(QStringLiteral("Status:"), status);
    caption->setObjectName(QStringLiteral("webstatuscaption"));
    caption->setFixedWidth(40);
    m_webstatustext = new QLabel(status);
    m_webstatustext->setObjectName(QStringLiteral("webstatustext"));
    m_webstatustext->setMinimumWidth(50);
    m_webstatustext->setLayoutDirection(Qt::RightToLeft);
    status->addWidget(caption);
    status->addWidget(m_webstatustext, 1);
    layout->addWidget(status);
    // Only a real browser reports status text; without one the label stays empty.
    if (m_browser)
        connect(m_browser, &ViewerBrowser::statustextchanged, m_webstatustext, &QLabel::setText);

    connect(go, &QPushButton::clicked, this, &TForm4::webpangobuttonclick);
    connect(m_webpanaddress, &QLineEdit::returnPressed, this, &TForm4::webpangobuttonclick);
    connect(stop, &QPushButton::clicked, this, &TForm4::webpanstopbuttonClick);
    connect(backbutton, &QPushButton::clicked, this, &TForm4::back);
    connect(forwardbutton, &QPushButton::clicked, this, &TForm4::Forwardie);
    return page;
}

LogPage TForm4::activepage() const
{
    return static_cast<LogPage>(m_logpages->currentIndex());
}

void TForm4::setactivepage(LogPage page)
{
    // Choosing the page from here is no change of the operator's: it does not reload.
    m_switching = true;
    m_logpages->setCurrentIndex(int(page));
    m_switching = false;
}

void TForm4::showtab(LogPage page, bool shown)
{
    // Hiding the current tab moves the tab bar to another one: no change of the operator's.
    const bool switching = m_switching;
    m_switching = true;
    m_logpages->setTabVisible(int(page), shown);
    m_switching = switching;
}

QString TForm4::alertlogfile() const
{
    // The two settings are joined as they are, with no separator added between them.
    return m_settings->logfolder + m_settings->alertfilename;
}

void TForm4::changetoviewlog()
{
    const ViewPlan plan = planview(*m_settings);
    // When the configuration is not applied nothing else happens: the alarm is not reset and the
    // tabs stay as they were.
    if (plan.action == ViewPlan::Action::NotApplied) {
        if (m_hooks.shownotapplied)
            m_hooks.shownotapplied();
        return;
    }
    if (m_hooks.resetalarm)
        m_hooks.resetalarm();
    // All tabs are hidden before the plan is carried out, also when the log goes to an outside
    // viewer or the system log, so afterwards only the tabs the plan names are visible.
    for (LogPage page : {LogPage::File, LogPage::Xml, LogPage::Web})
        showtab(page, false);
    // The report is made before any of the ways of viewing below is taken.
    if (m_settings->SQLHTMLDoReport && m_hooks.generatereport)
        m_hooks.generatereport();

    switch (plan.action) {
    case ViewPlan::Action::ExternalViewer: {
        QString error;
        // The error text is collected but never shown; the hook gets a fixed message.
        if (!startexternalviewer(m_settings->ExternalViewer, alertlogfile(), &error) &&
            m_hooks.startfailed)
            m_hooks.startfailed(QStringLiteral("External viewer couldn\u00B4t be started"));
        return;
    }
    case ViewPlan::Action::SystemLog:
        showsystemlog();
        return;
    case ViewPlan::Action::Window:
        break;
    // Any other action shows nothing further.
    default:
        return;
    }
    if (plan.webTab) {
        showtab(LogPage::Web, true);
        setactivepage(LogPage::Web);
    }
    if (plan.fileTab)
        showtab(LogPage::File, true);
    if (plan.xmlTab)
        showtab(LogPage::Xml, true);
    // setactivepage marks this switch, so the change of tab does not trigger loadlogfile; the
    // single load for the chosen page comes from updateviewClick on the next line.
    setactivepage(plan.activePage);
    updateviewClick();
    showMaximized();
    raise();
    activateWindow();
}

void TForm4::showsystemlog()
{
    const QString message = QStringLiteral("NT Eventviewer couldn\u00B4t be started");
    // An empty answer means there is no desktop log viewer to start, and the lines are shown in
    // the text page instead.
    const QString viewer = desktoplogviewer(m_systemlog);
    if (!viewer.isEmpty()) {
        // The viewer is started detached, with no arguments, and is not tied to this window.
        if (!QProcess::startDetached(viewer, {}) && m_hooks.startfailed)
            m_hooks.startfailed(message);
        return;
    }
    // No desktop log viewer: Snort's lines of the system log in the text page.
    QByteArray lines;
    QString error;
    if (!snortsysloglines(m_systemlog, &lines, &error)) {
        if (m_hooks.startfailed)
            m_hooks.startfailed(message);
        return;
    }
    showtab(LogPage::File, true);
    setactivepage(LogPage::File);
    // The lines replace the text page's content directly; no working copy is made for them.
    m_alertlog->text().setText(std::move(lines));
    m_alertlog->textchanged();
    m_alertlog->setcaret(m_alertlog->text().size());
    // The text page is current now, so the button depends only on whether printing was set.
    m_printbutton->setEnabled(bool(m_printing));
    showMaximized();
    raise();
    activateWindow();
}

void TForm4::loadlogfile()
{
    // A tab change by the operator reloads just as the update button does.
    updateviewClick();
}

void TForm4::resetview()
{
    if (m_hooks.resetalarm)
        m_hooks.resetalarm();
}

void TForm4::updateviewClick()
{
    // What a running XML load would show is no longer asked for.
    stopxml();
    resetview();
    // The button is refreshed before the plan is checked, so it matches the current page even when
    // nothing gets loaded.
    m_printbutton->setEnabled(m_printing && activepage() != LogPage::Xml);
    const UpdateKind kind = planupdate(*m_settings);
    if (kind == UpdateKind::None)
        return;
    // A web log loads only while the web page is current; on any other page the update ends here.
    if (kind == UpdateKind::WebPage) {
        if (activepage() == LogPage::Web) {
            const QString address = externhtmladdress(m_settings->ExternHTML);
            m_webpanaddress->setText(address);
            navigate(QUrl::fromUserInput(address));
        }
        return;
    }
    const QString logfile = alertlogfile();
    if (!QFileInfo::exists(logfile)) {
        MessageBox::information(this, QStringLiteral("Alert/Log file not found"));
        return;
    }
    m_xmlgrid->hide();
    // The log is read from a copy in the program folder rather than from the log file itself; any
    // outcome but Copied stops the update.
    const QString workingCopy = workingcopypath(m_programFolder);
    if (copytoworkingcopy(logfile, workingCopy) != CopyOutcome::Copied) {
        MessageBox::critical(this,
                             QStringLiteral("Unable to copy alert log file to ") + m_programFolder);
        return;
    }
    // kind can only be Text or the XML table here, since None and WebPage have already returned.
    if (kind == UpdateKind::Text)
        loadtext(workingCopy);
    else
        loadxml(workingCopy);
    // The text page keeps its mapping of the deleted copy; nothing else holds it.
    QFile::remove(workingCopy);
}

void TForm4::loadtext(const QString &workingCopy)
{
    // The old text is cleared first. textchanged runs whether the open succeeded or not, so the
    // view always follows the text's present state.
    m_alertlog->clear();
    if (!m_alertlog->text().open(workingCopy))
        MessageBox::information(this, QStringLiteral("Alert log couldn' be loaded"));
    m_alertlog->textchanged();
    // The caret at the end shows the newest alert.
    m_alertlog->setcaret(m_alertlog->text().size());
}

void TForm4::loadxml(const QString &workingCopy)
{
    const QString stylesheet = xmlstylesheetpath(m_programFolder);
    // Without a stylesheet or the working copy nothing loads: there is no message, the grid stays
    // hidden and xmlshown is not emitted.
    if (stylesheet.isEmpty() || !QFileInfo::exists(workingCopy))
        return;
    // The table is made on a thread of its own: a large log keeps the window responsive.
    setCursor(Qt::BusyCursor);
    m_xmlloader->start(stylesheet, workingCopy);
}

void TForm4::stopxml()
{
    // The busy cursor set by loadxml is taken back only when a running load is cancelled.
    if (!m_xmlloader->running())
        return;
    m_xmlloader->cancel();
    unsetCursor();
}

void TForm4::showxml(const XmlLogLoad &loaded)
{
    unsetCursor();
    if (!loaded.ok) {
        MessageBox::warning(this,
                            QStringLiteral("XML log couldn\u00B4t be loaded: ") + loaded.error);
        // xmlshown is emitted on failure too, so whoever waits on it learns that the load ended
        // either way.
        emit xmlshown();
        return;
    }
    // The old filter is lifted before the new table is set, so the new log's rows are not narrowed
    // by an earlier search.
    m_xmlfilter->clearfilter();
    m_xmlmodel->settable(loaded.table);
    // Columns as wide as their first rows need: measuring all 100,000 rows would cost seconds.
    const QFontMetrics metrics = m_xmlgrid->fontMetrics();
    const XmlLogTable &table = m_xmlmodel->table();
    for (int column = 0; column < table.columns.size(); ++column) {
        int width = metrics.horizontalAdvance(table.columns[column]);
        // At most the first 200 rows are measured: with 150 rows all of them are, with 100,000
        // only rows 0 to 199. A column whose widest text measures 500 pixels gets min(516, 400) =
        // 400, and one of 60 pixels gets 76.
        for (int row = 0; row < std::min<qsizetype>(table.rows.size(), 200); ++row)
            width = std::max(width, metrics.horizontalAdvance(table.rows[row][column]));
        m_xmlgrid->setColumnWidth(column, std::min(width + 16, 400));
    }
    m_xmlgrid->show();
    m_fieldbox->clear();
    m_fieldbox->addItems(m_xmlmodel->table().columns);
    // No field is chosen after a load, so searchxml does nothing until the operator picks one.
    m_fieldbox->setCurrentIndex(-1);
    emit xmlshown();
}

void TForm4::printalertlog()
{
    if (!m_printing)
        return;
    // The XML page prints nothing here. The text page hands printtext the whole text together with
    // the selection bounds and the view's font.
    if (activepage() == LogPage::File)
        m_printing->printtext(this, m_alertlog->text(), m_alertlog->selectionstart(),
                              m_alertlog->selectionlength(), m_alertlog->font());
    else if (activepage() == LogPage::Web)
        m_printing->printweb(this, m_browser);
}

void TForm4::searchalertlog()
{
    // A search goes on after the current selection, which is the previous match after a successful
    // search, and starts at byte 0 when nothing is selected; a match at 120 of length 5 makes the
    // next search start at 125.
    const qint64 start = m_alertlog->selectionlength() > 0
                             ? m_alertlog->selectionstart() + m_alertlog->selectionlength()
                             : 0;
    // The needle is the search text as UTF-8 bytes, looked for in the log's raw bytes, so the
    // match length set below is a count of bytes.
    const QByteArray needle = m_searchedit->text().toUtf8();
    const qint64 found = m_alertlog->text().find(needle, start);
    // Without a match the selection stays as it was, so another search tries again from the same
    // point.
    if (found < 0)
        return;
    m_alertlog->setselection(found, needle.size());
    m_alertlog->setFocus();
}

void TForm4::newsearch()
{
    m_alertlog->setcaret(0);
}

void TForm4::searchxml()
{
    // An index of -1 means no field is chosen, as after each load.
    if (m_fieldbox->currentIndex() < 0)
        return;
    m_xmlfilter->setfilter(m_fieldbox->currentText(), m_xmlsearchedit->text());
}

void TForm4::xmlsearcheditChange()
{
    // Only an emptied field lifts the filter; other edits take effect at the next searchxml.
    if (m_xmlsearchedit->text().isEmpty())
        m_xmlfilter->clearfilter();
}

void TForm4::arachNIDSinfoset()
{
    // A selection of 50,000 bytes reads only its first 32,767.
    const qint64 length = std::min(m_alertlog->selectionlength(), lookupTextLimit);
    const QString selected =
        QString::fromUtf8(m_alertlog->text().bytes(m_alertlog->selectionstart(), length));
    // selectiontolookup gets the two fields' current texts along with the selection, and its
    // result replaces both fields.
    const LookupFields fields =
        selectiontolookup(selected, {m_hostnamelookup->text(), m_arachedit->text()});
    m_hostnamelookup->setText(fields.hostnamelookup);
    m_arachedit->setText(fields.arachedit);
}

void TForm4::searchnids()
{
    if (m_arachedit->text().isEmpty())
        return;
    // The setting's CVE-search address is combined with the field's text; setactivepage marks the
    // switch, so showing the result does not reload the log.
    navigate(lookupurl(lookupAddressesOf(*m_settings).cvesearch, m_arachedit->text()));
    setactivepage(LogPage::Web);
}

void TForm4::searchripe()
{
    // Anything that is not a dotted quad is taken as a host name and replaced in the field by its
    // address. Without a resolver hook, or with a name that does not resolve, the field is emptied
    // and the look-up stops.
    if (!isdottedquad(m_hostnamelookup->text()))
        m_hostnamelookup->setText(m_hooks.hosttoip ? m_hooks.hosttoip(m_hostnamelookup->text())
                                                   : QString());
    if (m_hostnamelookup->text().isEmpty())
        return;
    navigate(lookupurl(lookupAddressesOf(*m_settings).whois, m_hostnamelookup->text()));
    setactivepage(LogPage::Web);
}

void TForm4::navigate(const QUrl &address)
{
    // Every look-up, link and typed address ends here; without a browser or with an invalid
    // address nothing happens.
    if (m_browser && address.isValid())
        m_browser->navigate(address);
}

void TForm4::webpangobuttonclick()
{
    // The typed text goes through referencetourl with the hosts from the settings; an empty result
    // means there is no address to open.
    const QString address =
        referencetourl(m_webpanaddress->text().trimmed(), referenceHostsOf(*m_settings));
    if (address.isEmpty())
        return;
    navigate(QUrl::fromUserInput(address));
}

void TForm4::webpanstopbuttonClick()
{
    if (m_browser)
        m_browser->stop();
}

void TForm4::back()
{
    if (m_browser)
        m_browser->back();
}

void TForm4::Forwardie()
{
    if (m_browser)
        m_browser->forward();
}

void TForm4::downloadclick(const QString &address)
{
    m_webpanaddress->setText(address);
    // Link addresses are used as they are through QUrl, not through fromUserInput as typed
    // addresses are.
    navigate(QUrl(address));
}

void TForm4::showwebpage(const QString &address)
{
    setactivepage(LogPage::Web);
    m_webpanaddress->setText(address);
    showMaximized();
    raise();
    activateWindow();
    // With the current folder and AssumeLocalFile, fromUserInput reads a relative path as a local
    // file under the process's current folder rather than as a web host.
    navigate(QUrl::fromUserInput(address, QDir::currentPath(), QUrl::AssumeLocalFile));
}

QMenu *TForm4::alertmenu(qint64 position)
{
    // The alert around the position supplies the sid and the source address; an empty one disables
    // each action that needs it.
    const AlertAt alert = alertatposition(m_alertlog->text(), position);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("alertlogmenu"));
    // The sid is captured by value, so the action copies the sid of the alert that was clicked
    // even if the text changes later.
    QAction *copy = menu->addAction(QStringLiteral("Copy SID"), this,
                                    [sid = alert.sid] { QApplication::clipboard()->setText(sid); });
    copy->setObjectName(QStringLiteral("copysidaction"));
    copy->setEnabled(!alert.sid.isEmpty());
    QAction *lookup =
        menu->addAction(QStringLiteral("Look up source address"), this, [this, alert] {
            m_hostnamelookup->setText(alert.source);
            searchripe();
        });
    lookup->setObjectName(QStringLiteral("lookupsourceaction"));
    lookup->setEnabled(!alert.source.isEmpty());
    QAction *open = menu->addAction(QStringLiteral("Open rule"), this, [this, sid = alert.sid] {
        if (m_hooks.openrule)
            m_hooks.openrule(sid);
    });
    open->setObjectName(QStringLiteral("openruleaction"));
    // Open rule needs both a sid and an openrule hook.
    open->setEnabled(!alert.sid.isEmpty() && bool(m_hooks.openrule));
    return menu;
}

void TForm4::closeEvent(QCloseEvent *event)
{
    // A running XML load is cancelled before the window closes.
    stopxml();
    // A hidden page must not keep loading or playing.
    navigate(QUrl(QStringLiteral("about:blank")));
    if (m_hooks.logclosed)
        m_hooks.logclosed();
    QWidget::closeEvent(event);
}

void TForm4::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After Qt's own handling, the window asks to become the active window each time it is shown.
    activateWindow();
}

} // namespace qv
