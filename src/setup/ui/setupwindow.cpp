/*
 * Builds the setup form and connects it to SetupRun. The constructor lays out the two groups, the
 * credits and the button row, then FormCreate fills the address lists and the adapter list and
 * loads the previous answers into the controls. record and showRecord convert between the controls
 * and a SetupRecord. Setup passes the current record to a new SetupRun whose seams drive the
 * progress bar and the service console window, and a run that succeeds closes the window. Platform
 * effects go through the Environment the caller supplies.
 */
#include "setup/ui/setupwindow.h"

#include "common/platform/settingstree.h"
#include "setup/setupregistry.h"
#include "setup/setuprun.h"
#include "setup/ui/serviceconsolewindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(const char *name, int maxLength = 32767)
{
    auto *edit = named(new QLineEdit, name);
    // 32767 is QLineEdit's own default limit, so the default argument leaves the limit as Qt sets
    // it.
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox *editableCombo(const char *name)
{
    auto *combo = named(new QComboBox, name);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list, so the list holds only what updateClick puts
    // there.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Replaces a drop-down's items without changing its text.
void setItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    // clear() also empties the edit text of an editable combo, so the text is saved first and
    // restored after the new items are added.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

} // namespace

QUrl SetupWindow::makerPage()
{
    return QUrl(QStringLiteral("https://marshlight.example/donate"));
}

SetupWindow::SetupWindow(BundleFolder folder, SettingsTree &tree, Environment environment,
                         QWidget *parent)
    : QWidget(parent), m_folder(std::move(folder)), m_tree(tree),
      m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("setupform"));
    setWindowTitle(QStringLiteral("Marshlight configuration"));
    // These flags give a title bar with minimize and close buttons and no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto *banner = named(new QLabel(QStringLiteral("Marshlight")), "banner");
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(56);
    banner->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, "
                                         "y2:0, stop:0 #17324d, stop:1 #3f7a6b); color: white; "
                                         "font-size: 24px; font-weight: bold; }"));

    m_status = named(new QProgressBar, "status");
    m_status->setRange(0, 100);
    m_status->setValue(0);
    m_status->setTextVisible(false);

    m_update = named(new QPushButton(QStringLiteral("Update")), "update");
    m_setupbutton = named(new QPushButton(QStringLiteral("Setup")), "setupbutton");
    m_setupbutton->setDefault(true);
    m_setupbutton->setAutoDefault(true);
    connect(m_update, &QPushButton::clicked, this, &SetupWindow::updateClick);
    connect(m_setupbutton, &QPushButton::clicked, this, &SetupWindow::setupbuttonClick);

    auto *groups = new QHBoxLayout;
    groups->addWidget(createApacheGroup());
    groups->addWidget(createSnortGroup());

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_setupbutton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(groups);
    layout->addWidget(createCredits());
    layout->addLayout(buttons);

    // The service console is created before FormCreate and stays hidden until the first line
    // arrives.
    m_serviceConsole = new ServiceConsoleWindow(this);
    FormCreate();
    // The window is fixed at its size hint, so the user cannot resize it.
    setFixedSize(sizeHint());
}

SetupWindow::~SetupWindow() = default;

QWidget *SetupWindow::createApacheGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Apache webserver setup")), "apachegroup");
    m_webname = editableCombo("webname");
    // Five characters are the most a valid port can have.
    m_port = lineEdit("port", 5);
    m_adminmail = lineEdit("adminmail");
    m_basic =
        named(new QRadioButton(QStringLiteral("Basic (supported by most browsers)")), "basic");
    m_md5 = named(new QRadioButton(QStringLiteral("MD5 (IE not supported)")), "md5");
    m_basic->setChecked(true);
    // The button group makes the two choices exclusive; Basic stays checked until showRecord says
    // otherwise.
    auto *authentication = new QButtonGroup(group);
    authentication->addButton(m_basic);
    authentication->addButton(m_md5);
    m_username = lineEdit("username");
    // The password field starts empty because loadanswers never fills the password.
    m_password = lineEdit("password");
    m_password->setEchoMode(QLineEdit::Password);

    auto *choices = new QVBoxLayout;
    choices->addWidget(m_basic);
    choices->addWidget(m_md5);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("DNS/IP"), m_webname);
    form->addRow(QStringLiteral("Port (8877)"), m_port);
    form->addRow(QStringLiteral("Administrator E-Mail address"), m_adminmail);
    form->addRow(QStringLiteral("Authentication:"), choices);
    form->addRow(QStringLiteral("Username"), m_username);
    form->addRow(QStringLiteral("Password"), m_password);
    return group;
}

QWidget *SetupWindow::createSnortGroup()
{
    auto *group = named(new QGroupBox(QStringLiteral("Snort setup")), "snortgroup");
    m_snorthomeedit = editableCombo("snorthomeedit");
    m_primarydns = lineEdit("primarydns", 18);
    m_secondarydns = lineEdit("secondarydns", 18);
    m_nic = lineEdit("nic", 18);
    m_niclist = named(new QListWidget, "niclist");
    m_niclist->setSelectionMode(QAbstractItemView::SingleSelection);
    m_niclist->setMaximumHeight(90);
    connect(m_niclist, &QListWidget::itemClicked, this, &SetupWindow::niclistClick);

    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Home network (e.x. 192.168.1.0/24)"), m_snorthomeedit);
    form->addRow(QStringLiteral("CIDR Submask:"),
                 new QLabel(QStringLiteral("/32: Single host, /24: 255.255.255.0")));
    form->addRow(QStringLiteral("Primary DNS Server (ex. 192.168.1.1/32)"), m_primarydns);
    form->addRow(QStringLiteral("Secondary DNS Server (ex. 192.168.1.2/32)"), m_secondarydns);
    form->addRow(QStringLiteral("Interface number (optional)"), m_nic);
    form->addRow(m_niclist);
    form->addRow(new QLabel(QStringLiteral("Note: libpcap must be installed")));
    return group;
}

QWidget *SetupWindow::createCredits()
{
    auto *panel = new QWidget;
    auto *credits = named(
        new QLabel(QStringLiteral("Marshlight bundles Snort, Apache, PHP, MySQL, ACID, Oinkmaster "
                                  "and the Quorvane console.")),
        "credits");
    credits->setWordWrap(true);
    auto *donate = named(
        new QLabel(QStringLiteral("<a href=\"donate\">Please donate! Thanks!</a>")), "Label24");
    donate->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(donate, &QLabel::linkActivated, this, &SetupWindow::Label24Click);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(credits, 1);
    layout->addWidget(donate);
    return panel;
}

void SetupWindow::FormCreate()
{
    // updateClick runs first so that m_adapterNames is filled before loadanswers turns a stored
    // interface name into its number.
    updateClick();
    // The current controls give the starting record, so a field with no stored value keeps the
    // form's default, such as Basic authentication.
    SetupRecord record = this->record();
    SetupRegistry(m_tree).loadanswers(record, m_folder, m_adapterNames);
    showRecord(record);
}

SetupRecord SetupWindow::record() const
{
    SetupRecord r;
    r.webname = m_webname->currentText();
    r.port = m_port->text();
    r.adminmail = m_adminmail->text();
    r.authentication = m_md5->isChecked() ? WebAuthentication::Md5 : WebAuthentication::Basic;
    r.username = m_username->text();
    r.password = m_password->text();
    r.snorthomeedit = m_snorthomeedit->currentText();
    r.primarydns = m_primarydns->text();
    r.secondarydns = m_secondarydns->text();
    r.nic = m_nic->text();
    return r;
}

void SetupWindow::showRecord(const SetupRecord &r)
{
    // setEditText shows stored text in a combo even when it is not one of the listed addresses.
    m_webname->setEditText(r.webname);
    m_port->setText(r.port);
    m_adminmail->setText(r.adminmail);
    (r.authentication == WebAuthentication::Md5 ? m_md5 : m_basic)->setChecked(true);
    m_username->setText(r.username);
    m_password->setText(r.password);
    m_snorthomeedit->setEditText(r.snorthomeedit);
    m_primarydns->setText(r.primarydns);
    m_secondarydns->setText(r.secondarydns);
    m_nic->setText(r.nic);
}

void SetupWindow::updateClick()
{
    // The DNS/IP and home-network lists both offer the same local addresses, and each keeps its
    // typed text.
    const QStringList addresses = m_environment.localAddresses();
    setItemsKeepingText(m_webname, addresses);
    setItemsKeepingText(m_snorthomeedit, addresses);
    m_adapterNames = m_environment.adapterNames();
    m_niclist->clear();
    // Row i shows "i+1: name", so the first adapter reads "1: ..." and matches interface number 1.
    for (qsizetype i = 0; i < m_adapterNames.size(); ++i)
        m_niclist->addItem(QString::number(i + 1) + QLatin1String(": ") + m_adapterNames.at(i));
}

void SetupWindow::niclistClick()
{
    // currentRow is -1 when there is no current item; row 0 gives "1".
    const int row = m_niclist->currentRow();
    if (row >= 0)
        m_nic->setText(QString::number(row + 1));
}

void SetupWindow::setupbuttonClick()
{
    SetupRun::Seams seams;
    seams.information = m_environment.information;
    seams.progress = [this](int value) { m_status->setValue(value); };
    seams.consoleRunning = m_environment.consoleRunning;
    seams.serviceConsole = [this](const QString &line) { serviceConsoleLine(line); };
    seams.enableAutostart = m_environment.enableAutostart;
    seams.startConsole = m_environment.startConsole;
    // The run is synchronous on the UI thread, so the button stays disabled for its whole length,
    // including the service waits. It is enabled again whether or not the run succeeds.
    m_setupbutton->setEnabled(false);
    // SetupRun takes its own copies of the folder and the adapter names but works on the shared
    // settings tree, so answers saved by a failed run remain for the next press.
    const bool done = SetupRun(m_folder, m_tree, m_adapterNames, seams).run(record());
    m_setupbutton->setEnabled(true);
    // Only a run that went through to the end closes the window. After a stop, the form stays open
    // for correction.
    if (done)
        close();
}

void SetupWindow::Label24Click()
{
    m_environment.openUrl(makerPage());
}

void SetupWindow::serviceConsoleLine(const QString &line)
{
    // An empty line, sent at the end of the Snort service step, hides the window. Any other line
    // is appended and shows the window.
    if (line.isEmpty()) {
        m_serviceConsole->hide();
        return;
    }
    m_serviceConsole->appendLine(line);
    m_serviceConsole->show();
}

} // namespace qv
