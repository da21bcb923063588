#pragma once

#include <QLatin1String>

class QWidget;

namespace qv {

// A widget of type T with the control name that tests and the page's wiring find it by.
template <typename T> T *newnamed(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace qv
