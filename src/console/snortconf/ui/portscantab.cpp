/*
 * Builds the portscan detection tab from two stacked sections, portscan and portscan2, each an
 * enable switch over a form of option fields. Every control is created through
 * PreprocessorBindings, which fills it from config->preprocessors and writes edits back. It also
 * enables the control while the model reports that preprocessor's options available.
 */
#include "console/snortconf/ui/portscantab.h"

#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

using P = TPreprocessorOptions;

// The monitored hosts: free text, with the variables of the file offered as choices.
QComboBox *buildHostChoice(PreprocessorBindings &bindings, QWidget *tab)
{
    TSnortConfig *config = bindings.config();
    auto *hosts = new QComboBox(tab);
    hosts->setObjectName(QStringLiteral("pscanhostlist"));
    // Editable with NoInsert: typing changes only the edit text, which is what gets stored, and
    // Enter never adds the typed text to the choices.
    hosts->setEditable(true);
    hosts->setInsertPolicy(QComboBox::NoInsert);
    hosts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    hosts->setMinimumContentsLength(8);
    bindings.bindOption(hosts, TPreprocessor::portscan, [config, hosts] {
        const TPortscanOptions &portscan = config->preprocessors.portscan;
        QStringList shown;
        // The choices are rebuilt only when they differ from the model's list, so a plain refresh
        // leaves the combo untouched.
        for (int i = 0; i < hosts->count(); ++i)
            shown.append(hosts->itemText(i));
        if (shown != portscan.pscanhostchoices) {
            hosts->clear();
            hosts->addItems(portscan.pscanhostchoices);
        }
        // Set after any rebuild, and only when it differs, so a refresh during typing does not
        // reset the cursor.
        if (hosts->currentText() != portscan.pscanhostlist)
            hosts->setEditText(portscan.pscanhostlist);
    });
    // The &bindings context disconnects this when the bindings object is destroyed. edited runs
    // its lambda at once, so capturing text by reference holds, and the lambda is ignored while
    // showConfig fills the combo.
    QObject::connect(hosts, &QComboBox::editTextChanged, &bindings,
                     [&bindings, config](const QString &text) {
                         bindings.edited([config, &text] {
                             config->preprocessors.portscan.pscanhostlist = text;
                         });
                     });
    return hosts;
}

void addField(PreprocessorBindings &bindings, QFormLayout *form, QWidget *tab,
              const QString &caption, QWidget *field)
{
    // The label copies the field's availability rule when it is made, so the field must already be
    // bound. Here the field argument is built and bound before addField runs.
    form->addRow(bindings.label(caption, field, tab), field);
}

QLayout *buildPortscan(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor ps = TPreprocessor::portscan;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(ps, QStringLiteral("Portscan detection"), tab));
    auto *form = optionForm();
    addField(bindings, form, tab, QStringLiteral("Monitored hosts/networks:"),
             buildHostChoice(bindings, tab));
    // The count and the timeout are limited to 5 characters; the other fields have no limit.
    addField(bindings, form, tab, QStringLiteral("# of ports:"),
             bindings.edit(ps, QStringLiteral("pscancountedit"), &P::portscan,
                           &TPortscanOptions::pscancountedit, tab, 5));
    addField(bindings, form, tab, QStringLiteral("Timeout:"),
             bindings.edit(ps, QStringLiteral("pscantimeoutedit"), &P::portscan,
                           &TPortscanOptions::pscantimeoutedit, tab, 5));
    addField(bindings, form, tab, QStringLiteral("Portscan log file:"),
             bindings.edit(ps, QStringLiteral("pscanlogfileedit"), &P::portscan,
                           &TPortscanOptions::pscanlogfileedit, tab));
    addField(bindings, form, tab, QStringLiteral("Ignored hosts (space separated):"),
             bindings.edit(ps, QStringLiteral("pscanignoreedit"), &P::portscan,
                           &TPortscanOptions::pscanignoreedit, tab));
    column->addLayout(form);
    return column;
}

QLayout *buildPortscan2(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor ps2 = TPreprocessor::portscan2;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(ps2, QStringLiteral("Portscan2 preprocessor"), tab));
    auto *form = optionForm();
    // Each row holds a control name, a caption and a member pointer into TPortscan2Options. The
    // loop below turns the rows, in this order, into fields with no length limit.
    const struct
    {
        const char *name;
        const char *caption;
        QString TPortscan2Options::*field;
    } fields[] = {
        {"preport2scanedit", "# supported scanners at once:", &TPortscan2Options::preport2scanedit},
        {"preport2targetmaxedit", "Target max:", &TPortscan2Options::preport2targetmaxedit},
        {"preport2targetlimitedit", "Target limit:", &TPortscan2Options::preport2targetlimitedit},
        {"preport2portlimitedit", "Port limit:", &TPortscan2Options::preport2portlimitedit},
        {"preport2timeoutedit", "Timeout:", &TPortscan2Options::preport2timeoutedit},
        {"preport2folderedit", "Log folder:", &TPortscan2Options::preport2folderedit},
        {"preport2ignoreedit",
         "Ignored hosts (space separated):", &TPortscan2Options::preport2ignoreedit},
    };
    for (const auto &field : fields) {
        addField(bindings, form, tab, QLatin1String(field.caption),
                 bindings.edit(ps2, QLatin1String(field.name), &P::portscan2, field.field, tab));
    }
    column->addLayout(form);
    return column;
}

} // namespace

QWidget *buildPortscanTab(PreprocessorBindings &bindings)
{
    // Created without a parent; the caller takes it and places it.
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("portscantab"));
    QVBoxLayout *layout = tabColumn(tab);
    layout->addLayout(buildPortscan(bindings, tab));
    layout->addLayout(buildPortscan2(bindings, tab));
    // The stretch keeps both sections at the top of the tab.
    layout->addStretch(1);
    return tab;
}

} // namespace qv
