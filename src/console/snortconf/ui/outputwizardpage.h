#pragma once

#include "console/snortconf/outputcompose.h"
#include "console/snortconf/outputitem.h"

#include <QList>
#include <QWidget>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class OutputCsvForm;
class OutputDatabaseForm;
class OutputFileForm;
class OutputSnmpForm;
class OutputSyslogForm;
class OutputXmlForm;
class TSnortConfig;

// Page 23, "Wizards - Output plugins configuration wizard": the output tree of the Snort
// configuration with its "Add" menu of six plugin forms, "Delete", "Edit"/"Cancel" and the
// ruletype fields. The tree's rules live in TOutputTree; every edit marks the configuration
// file for rewriting (dowriteconf). While an item is open in its form the tree is locked, so
// apply and reload wait for it.
class OutputWizardPage : public QWidget
{
    Q_OBJECT

public:
    explicit OutputWizardPage(TSnortConfig *config, QWidget *parent = nullptr);

    // Shows the model's tree again; runs whenever the configuration file was read into it.
    void refreshtree();
    // Whether an item is open in its form ("Cancel" ends it).
    bool editing() const;

    // The "Add" menu entries: shows the form of the kind.
    void addplugclick(TOutputKind kind);

public slots:
    void addfilelog();
    void addsyslog();
    void adddatabase();
    void addxmlbuttonClick();
    void addnetbuttonClick();
    void addcsvbuttonClick();
    void outputcreatenode();
    void predeletebuttonClick();
    // "Edit" opens the one selected item in its form, "Cancel" closes it unchanged.
    void editclick();

private:
    QWidget *buildTreeColumn();
    QWidget *buildFormColumn();
    QGroupBox *formof(TOutputKind kind) const;
    // The six plugin forms, in the order of the form column.
    QList<QGroupBox *> forms() const;
    void hideforms();
    // Shows the messages; stores a composed line (replacing the open item in edit mode) and hides
    // the form. Returns whether a line was stored.
    bool store(const TComposedOutput &composed, TOutputKind kind);
    void beginedit(TOutputPosition position);
    void endedit();
    // The lock, the tree and the buttons as edit mode or normal mode has them.
    void showeditmode(bool open);
    void openforedit(const TOutputItem &item);
    QList<TOutputPosition> selectedpositions() const;
    std::optional<TOutputPosition> selectedforadd() const;
    TOutputPosition positionof(QTreeWidgetItem *item) const;
    void rebuild(const QList<TOutputPosition> &selection);

    TSnortConfig *m_config;
    QTreeWidget *m_outputtree = nullptr;
    QPushButton *m_preaddplugin = nullptr;
    QPushButton *m_predeletebutton = nullptr;
    QPushButton *m_preeditbutton = nullptr;
    QLineEdit *m_outputcreatetypeedit = nullptr;
    QRadioButton *m_ruletypealertradio = nullptr;
    QRadioButton *m_ruletypelogradio = nullptr;
    OutputFileForm *m_fileform = nullptr;
    OutputSyslogForm *m_syslogform = nullptr;
    OutputDatabaseForm *m_databaseform = nullptr;
    OutputXmlForm *m_xmlform = nullptr;
    OutputSnmpForm *m_snmpform = nullptr;
    OutputCsvForm *m_csvform = nullptr;
    // The item open in its form (edit mode), none in normal mode.
    std::optional<TOutputPosition> m_open;
};

} // namespace qv
