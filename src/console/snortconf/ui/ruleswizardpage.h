#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TSnortConfig;
class UpDownSpin;
struct TConsoleSettings;

// Page 24, "Wizards - Rules configuration wizard": the rule files of the model
// (idsrulefilelist), included by the configuration file, and its classification file. The list
// shows the model; every edit goes through the model's rule-file operations.
class RulesWizardPage : public QWidget
{
    Q_OBJECT

public:
    // The ruleset management window, which opens from here.
    struct Seams
    {
        // Opens the window on one rule file; the path as written in the configuration file.
        std::function<void(const QString &path)> openrulefile;
        // Opens the window on the classification file (readclassifications).
        std::function<void()> readclassifications;
    };

    explicit RulesWizardPage(TSnortConfig *config, QWidget *parent = nullptr);

    Seams &seams();

    // The classification file is the setting Classification.
    void showSettings(const TConsoleSettings &settings);
    void collectSettings(TConsoleSettings &settings) const;

    // The list and the classification file again from the model.
    void showrulefiles();
    // The selected rows of idsrulefilelist, in ascending order.
    QList<int> selectedrows() const;
    // The ruleset management window has closed: its two buttons are available again.
    void rulesetwindowclosed();

public slots:
    void idsrulefilelistClick();
    void idsruleopenbuttonClick();
    void idsruleaddbuttonClick();
    void idsrulenameeditbuttonClick();
    void idsruleremovebuttonClick();
    void idsrulelistspinUpClick();
    void idsrulelistspinDownClick();
    void idsrulemodifybuttonClick();
    void idsruleclasssetClick();
    void idsclassfileeditbuttonClick();

private:
    void rulefilechanged(QTreeWidgetItem *item);
    // The list, the spin, "Edit" and "Remove" follow the path editing lock.
    void showlocked(bool locked);
    void moveselected(bool up);
    void selectrow(int row);

    TSnortConfig *m_config;
    Seams m_seams;
    int m_editrow = -1;
    bool m_filling = false;

    QTreeWidget *m_idsrulefilelist = nullptr;
    QLineEdit *m_idsrulefileaddtext = nullptr;
    QToolButton *m_idsruleopenbutton = nullptr;
    QPushButton *m_idsruleaddbutton = nullptr;
    QPushButton *m_idsrulenameeditbutton = nullptr;
    QPushButton *m_idsruleremovebutton = nullptr;
    QPushButton *m_idsrulemodifybutton = nullptr;
    UpDownSpin *m_idsrulelistspin = nullptr;
    QLabel *m_ruleclassificationlabel = nullptr;
    QPushButton *m_idsruleclassset = nullptr;
    QPushButton *m_idsclassfileeditbutton = nullptr;
};

} // namespace qv
