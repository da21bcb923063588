#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

namespace qv {

class RulesetManager;
class Tformrule;
class Tidsimport;

// "Quorvane Ruleset management": one rule file as a table of rules (rule mode) or the
// classification file as a table of classes (class mode).
class Tidsmanageform : public QWidget
{
    Q_OBJECT

public:
    explicit Tidsmanageform(RulesetManager *manager, QWidget *parent = nullptr);

    RulesetManager *manager() const;
    void setwizard(Tformrule *wizard);
    void setimport(Tidsimport *import);
    // Called when the window closes (the rules page enables its two buttons again).
    void setclosed(std::function<void()> closed);

    // Opens the window in rule mode on a rule file (a path as written in the configuration).
    void openrulefile(const QString &path);
    // Opens the window in class mode when the classification file can be read.
    bool readclassifications();
    bool rulemode() const;

    // The selected rule rows, in table (file) order.
    QList<int> selectedrules() const;
    void selectrule(int row);

public slots:
    void idseditrulebuttonClick();
    void idsruledeletebuttonClick();
    void idsinversebuttonClick();
    void idsrulesetspinUpClick();
    void idsrulesetspinDownClick();
    void importbuttonClick();
    void reloadbuttonClick();
    void idsrulesavebuttonClick();
    void idsrulelistColumnClick(int column);
    void idsclasslistColumnClick(int column);
    void idsclassaddbuttonClick();
    void idsclasseditbuttonClick();
    void idsclassdeletebuttonClick();
    void idsclasssavebuttonClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildrulepanel();
    QWidget *buildclasspanel();
    void showmode(bool rules);
    void showfilename();
    void showcounts();
    void moveselected(bool up);
    QList<int> selectedclasses() const;

    RulesetManager *m_manager;
    Tformrule *m_wizard = nullptr;
    Tidsimport *m_import = nullptr;
    std::function<void()> m_closed;
    QSortFilterProxyModel *m_filter = nullptr;

    QWidget *m_rulelistpanel = nullptr;
    QWidget *m_classpanel = nullptr;
    QTableView *m_idsrulelist = nullptr;
    QLabel *m_rulename = nullptr;
    QLabel *m_rulecountlabel = nullptr;
    QLabel *m_keptlineslabel = nullptr;
    QLineEdit *m_rulefilteredit = nullptr;
    QTableView *m_idsclasslist = nullptr;
    QLabel *m_confname = nullptr;
    QLineEdit *m_classtypeedit = nullptr;
    QLineEdit *m_classdescedit = nullptr;
    QLineEdit *m_classpriorityedit = nullptr;
    QPushButton *m_idsclassaddbutton = nullptr;
    QPushButton *m_idsclassdeletebutton = nullptr;
    int m_classeditrow = -1;
};

} // namespace qv
