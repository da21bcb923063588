#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace qv {

// A push button with its caption and its control name, which tests and the page's wiring find
// it by.
QPushButton *newnamedbutton(QWidget *parent, const QString &name, const QString &caption);

} // namespace qv
