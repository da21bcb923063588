#pragma once

#include "setup/bundlefolder.h"
#include "setup/setuprecord.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qv {

class ServiceConsoleWindow;
class SettingsTree;

// The one window of the setup tool: the Apache and Snort answers, the adapter list, "Update"
// and "Setup". Controls carry their design names as objectName.
class SetupWindow : public QWidget
{
    Q_OBJECT

public:
    // What the window uses of the machine; main() passes the real ones, tests their own.
    struct Environment
    {
        std::function<QStringList()> localAddresses;
        std::function<QStringList()> adapterNames;
        std::function<void(const QString &text)> information;
        std::function<bool()> consoleRunning;
        std::function<bool(const QString &program, QString *error)> enableAutostart;
        std::function<void(const QString &program)> startConsole;
        std::function<void(const QUrl &url)> openUrl;
    };

    // The address of the maker's page that the donation link opens.
    static QUrl makerPage();

    SetupWindow(BundleFolder folder, SettingsTree &tree, Environment environment,
                QWidget *parent = nullptr);
    ~SetupWindow() override;

    SetupRecord record() const;

    void updateClick();
    void niclistClick();
    void setupbuttonClick();
    void Label24Click();

private:
    void FormCreate();
    QWidget *createApacheGroup();
    QWidget *createSnortGroup();
    QWidget *createCredits();
    void showRecord(const SetupRecord &record);
    void serviceConsoleLine(const QString &line);

    BundleFolder m_folder;
    SettingsTree &m_tree;
    Environment m_environment;
    QStringList m_adapterNames;

    QComboBox *m_webname = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_adminmail = nullptr;
    QRadioButton *m_basic = nullptr;
    QRadioButton *m_md5 = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_snorthomeedit = nullptr;
    QLineEdit *m_primarydns = nullptr;
    QLineEdit *m_secondarydns = nullptr;
    QLineEdit *m_nic = nullptr;
    QListWidget *m_niclist = nullptr;
    QProgressBar *m_status = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_setupbutton = nullptr;
    ServiceConsoleWindow *m_serviceConsole = nullptr;
};

} // namespace qv
