#pragma once

#include "console/snortconf/variableseditor.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qv {

class TSnortConfig;
class UpDownSpin;

// Page 21, "Wizards - Variable configuration wizard": the network variables of the model
// (netvarlist) and the edit form "Network address configuration" (netgroup), shown while one
// variable is open. The list shows the model; every command goes through TVariablesEditor.
class VariablesPage : public QWidget
{
    Q_OBJECT

public:
    explicit VariablesPage(TSnortConfig *config, QWidget *parent = nullptr);

    // Where the address list comes from; getlocaladdresses unless replaced.
    void setaddresssource(std::function<QStringList()> source);

    // The list's rows again from the model; the selected rows stay selected where they still
    // exist.
    void showvariables();
    // The selected rows of netvarlist, in ascending order.
    QList<int> selectedrows() const;

public slots:
    void addnewvar();
    void netvarlistClick();
    void IPupdatebuttonClick();
    void setips();
    void acceptvar();
    void cancelvarset();
    void delsomevar();
    void VariablespinUpClick();
    void VariablespinDownClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildList();
    QGroupBox *buildForm();
    TVariableEdit formContents() const;
    void showForm(const TVariableEdit &form);
    // Opens or closes the edit form: the list and "New variable" follow the lock.
    void setFormOpen(bool open);
    void moveSelected(bool up);

    TSnortConfig *m_config;
    TVariablesEditor m_editor;
    std::function<QStringList()> m_addresses;

    QTreeWidget *m_netvarlist = nullptr;
    QPushButton *m_newvarbutton = nullptr;
    QPushButton *m_editvarbutton = nullptr;
    QPushButton *m_delvarbutton = nullptr;
    UpDownSpin *m_variablespin = nullptr;
    QGroupBox *m_netgroup = nullptr;
    QLineEdit *m_varnameedit = nullptr;
    QRadioButton *m_singlenetradio = nullptr;
    QLineEdit *m_singlenetedit = nullptr;
    QRadioButton *m_multiplenetradio = nullptr;
    QLineEdit *m_multiplenetedit = nullptr;
    QRadioButton *m_anyradio = nullptr;
    QListWidget *m_multiiplistbox = nullptr;
    QListWidget *m_cidrlist = nullptr;
    QPushButton *m_updatebutton = nullptr;
    QPushButton *m_selectbutton = nullptr;
    QPushButton *m_varacceptbutton = nullptr;
    QPushButton *m_cancelvar = nullptr;
};

} // namespace qv
