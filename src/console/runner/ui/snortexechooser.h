#pragma once

class QLineEdit;
class QWidget;

namespace qv {

// The "..." beside the Snort executable field: a chosen file that exists replaces the field's
// text (whose change handler enables Apply).
void setsnortexe(QWidget *parent, QLineEdit *snortexeedit);

} // namespace qv
