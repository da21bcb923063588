#pragma once

#include "console/ruletools/referencetourl.h"
#include "console/ruletools/ruleentry.h"
#include "console/ruletools/ruleoptions.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace qv {

class RuleBrowser;
class Tidsmanageform;

// "Quorvane - Rule wizard": one rule as a form, written back into the management window's table
// as a new row or over the selected row.
class Tformrule : public QWidget
{
    Q_OBJECT

public:
    // The browser is the Explorer page's web view; the wizard owns it.
    Tformrule(Tidsmanageform *manageform, RuleBrowser *browser, QWidget *parent = nullptr);

    void setreferencehosts(const TReferenceHosts &hosts);

    // The form's rule and option set.
    TRuleEntry ruleentry() const;
    TRuleOptions options() const;
    void showoptions(const TRuleOptions &options);

    // Clears the form and fills it from the selected rule (nothing with several selected).
    void load();

public slots:
    void clearbuttonClick();
    void reloadrulebuttonClick();
    void addnewrulebuttonClick();
    void updatebuttonClick();
    void contentaddbuttonClick();
    void contenteditbuttonClick();
    void contentdeletebuttonClick();
    void refaddbuttonClick();
    void refeditbuttonClick();
    void refremovebuttonClick();
    void referencebrowserbuttonClick();
    void webpangobuttonClick();
    void webpanstopbuttonClick();
    void webbackbuttonClick();
    void webforwardbuttonClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildheader();
    QWidget *buildmainpage();
    QWidget *buildcontentpage();
    QWidget *buildadvancedpage();
    QWidget *buildippage();
    QWidget *buildotherspage();
    QWidget *buildexplorerpage();
    QWidget *buildtoolbar();
    void connectdependents();
    void readclassnames();
    void setvariables();
    void setcontentrow(int row, const TContentMatch &match);
    TContentMatch contentrow(int row) const;
    void setcontentediting(bool editing);
    void setprotocol(const QString &protocol);

    template <typename T> T *named(const QString &name) const;
    QCheckBox *check(const QString &name) const;
    QRadioButton *radio(const QString &name) const;
    QLineEdit *edit(const QString &name) const;
    QComboBox *combo(const QString &name) const;

    Tidsmanageform *m_manageform;
    RuleBrowser *m_browser;
    TReferenceHosts m_hosts;
    int m_contenteditrow = -1;
    QString m_loadedprotocol;

    QTabWidget *m_pages = nullptr;
    QTableWidget *m_contentlist = nullptr;
    QListWidget *m_referencelist = nullptr;
    QPlainTextEdit *m_otheroptionsedit = nullptr;
    QPlainTextEdit *m_payloadoptionsedit = nullptr;
    QLabel *m_statustext = nullptr;
};

} // namespace qv
