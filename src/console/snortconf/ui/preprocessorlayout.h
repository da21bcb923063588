#pragma once

class QFormLayout;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace qv {

// The compact layouts the preprocessor tabs share, so that the four tabs look alike and fit the
// page area.

// How far options stand to the right of the switch that makes them available.
int optionIndent();
// A tab's page: a column with small margins.
QVBoxLayout *tabColumn(QWidget *tab);
// A column inside a tab, for a preprocessor's switch and options.
QVBoxLayout *sectionColumn();
// Label/field rows of a preprocessor's options, indented under its switch.
QFormLayout *optionForm();
// Option switches in rows and columns, indented under the preprocessor's switch.
QGridLayout *optionGrid();

} // namespace qv
