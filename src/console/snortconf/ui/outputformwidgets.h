#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qv {

// Building blocks of the output plugin forms: every control is named after its design name and
// the forms share one compact look.

// A group box with a compact form layout inside.
QFormLayout *newoutputformlayout(QGroupBox *group);
// A line edit; maxLength 0 leaves the length free.
QLineEdit *newoutputedit(QWidget *parent, const char *name, int maxLength = 0);
// A choice list that starts with nothing chosen; editable lists also accept typed text.
QComboBox *newoutputcombo(QWidget *parent, const char *name, const QStringList &items,
                          bool editable);
QRadioButton *newoutputradio(QWidget *parent, const char *name, const QString &caption);
QCheckBox *newoutputcheck(QWidget *parent, const char *name, const QString &caption);
// The form's "Add" button.
QPushButton *newoutputaddbutton(QWidget *parent, const char *name);
// A row of widgets without margins, for a form layout row; stretch keeps them at the left.
QWidget *newoutputrow(QWidget *parent, const QList<QWidget *> &widgets, bool stretch = true);

// The text of a choice list as the line composing reads it.
QString outputcombotext(const QComboBox *combo);
// Shows the text: the entry of a fixed list that matches it without regard to case (none when no
// entry does), or the typed text of an editable list.
void setoutputcombotext(QComboBox *combo, const QString &text);

} // namespace qv
