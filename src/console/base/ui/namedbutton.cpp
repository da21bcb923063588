/*
 * Creates a push button owned by the parent, with its caption and an object name to find it by.
 */
#include "console/base/ui/namedbutton.h"

#include <QPushButton>

namespace qv {

QPushButton *newnamedbutton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace qv
