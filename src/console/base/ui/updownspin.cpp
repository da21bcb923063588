/*
 * Builds a compact vertical pair of auto-repeating arrow buttons and turns their clicks into the
 * widget's own upClick and downClick signals, leaving the list movement to whoever connects to
 * them.
 */
#include "console/base/ui/updownspin.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QToolButton *arrowButton(Qt::ArrowType arrow, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // Auto-repeat emits clicked again and again while a button is held down, so each repeat sends
    // another upClick or downClick.
    button->setAutoRepeat(true);
    button->setFixedHeight(16);
    return button;
}

} // namespace

UpDownSpin::UpDownSpin(const QString &name, QWidget *parent)
    : QWidget(parent), m_up(arrowButton(Qt::UpArrow, name + QStringLiteral("Up"), this)),
      m_down(arrowButton(Qt::DownArrow, name + QStringLiteral("Down"), this))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDownSpin::upClick);
    connect(m_down, &QToolButton::clicked, this, &UpDownSpin::downClick);
}

} // namespace qv
