/*
 * Creates the controls the output boxes share, each named through setObjectName from the given C
 * string. It also reads and writes list text so that fixed and editable lists are handled alike.
 * Except for the Add button, which is delegated to newnamedbutton, each control is created with
 * the given parent, whose Qt object tree then owns it.
 */
#include "console/snortconf/ui/outputformwidgets.h"

#include "console/base/ui/namedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

QFormLayout *newoutputformlayout(QGroupBox *group)
{
    auto *layout = new QFormLayout(group);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(3);
    // Fields widen to the box's width, so the edits and lists of a box share one right edge.
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

QLineEdit *newoutputedit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A negative length is treated like zero and leaves the limit unchanged.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QComboBox *newoutputcombo(QWidget *parent, const char *name, const QStringList &items,
                          bool editable)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    combo->addItems(items);
    // addItems on an empty list makes the first entry current. Index -1 undoes that, so a new form
    // reads back empty text until the user picks something.
    combo->setCurrentIndex(-1);
    return combo;
}

QRadioButton *newoutputradio(QWidget *parent, const char *name, const QString &caption)
{
    auto *radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

QCheckBox *newoutputcheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    return check;
}

QPushButton *newoutputaddbutton(QWidget *parent, const char *name)
{
    return newnamedbutton(parent, QLatin1String(name), QStringLiteral("Add"));
}

QWidget *newoutputrow(QWidget *parent, const QList<QWidget *> &widgets, bool stretch)
{
    auto *row = new QWidget(parent);
    // Adding the widgets to this row's layout reparents them to the row, whatever parent they were
    // created with.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    if (stretch)
        layout->addStretch(1);
    return row;
}

QString outputcombotext(const QComboBox *combo)
{
    return combo->currentText();
}

void setoutputcombotext(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    // MatchFixedString compares without regard to case, so "abc" selects an entry "ABC". When
    // nothing matches, findText gives -1 and the list shows no entry.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

} // namespace qv
