/*
 * Builds the CSV output box: a file edit, a free options edit, and a fixed list of field names.
 * The "Add field" button appends the chosen field to the options text. form() and setForm() move
 * only the two edits to and from a TCsvOutputForm; the field list is not part of that value. The
 * box's own Add button only re-emits addClicked, so the page can compose and store the line.
 */
#include "console/snortconf/ui/outputcsvform.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/ui/outputformwidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

OutputCsvForm::OutputCsvForm(QWidget *parent)
    : QGroupBox(QStringLiteral("CSV output"), parent),
      m_idsnetcsvedit(newoutputedit(this, "idsnetcsvedit")),
      m_idscsvoptionstext(newoutputedit(this, "idscsvoptionstext")),
      m_idscvslist(newoutputcombo(this, "idscvslist", csvfieldnames(), false))
{
    QFormLayout *layout = newoutputformlayout(this);
    layout->addRow(QStringLiteral("CSV file:"), m_idsnetcsvedit);
    layout->addRow(QStringLiteral("Options:"), m_idscsvoptionstext);
    auto *addoption = new QPushButton(QStringLiteral("Add field"), this);
    addoption->setObjectName(QStringLiteral("idscsvaddoption"));
    // Keeps the list at least ten characters wide so it stays usable beside the button in the same
    // row.
    m_idscvslist->setMinimumContentsLength(10);
    layout->addRow(QStringLiteral("Field:"), newoutputrow(this, {m_idscvslist, addoption}));
    layout->addRow(new QLabel(QStringLiteral("Default output formatting see Snort manual"), this));
    QPushButton *add = newoutputaddbutton(this, "addcsvbutton");
    layout->addRow(newoutputrow(this, {add}));
    connect(addoption, &QPushButton::clicked, this, &OutputCsvForm::idscsvaddoptionClick);
    connect(add, &QPushButton::clicked, this, &OutputCsvForm::addClicked);
}

TCsvOutputForm OutputCsvForm::form() const
{
    return {m_idsnetcsvedit->text(), m_idscsvoptionstext->text()};
}

void OutputCsvForm::setForm(const TCsvOutputForm &form)
{
    m_idsnetcsvedit->setText(form.file);
    m_idscsvoptionstext->setText(form.options);
}

// The list is not editable and starts with no entry chosen, so until one is picked the text handed
// to appendcsvfield is empty.
void OutputCsvForm::idscsvaddoptionClick()
{
    m_idscsvoptionstext->setText(
        appendcsvfield(m_idscsvoptionstext->text(), outputcombotext(m_idscvslist)));
}

} // namespace qv
