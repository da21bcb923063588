/*
 * Paints a fixed-height title bar: a grey-to-black gradient across the width with the text drawn
 * in white, in a bold font enlarged by a quarter.
 */
#include "titlestrip.h"

#include <QLinearGradient>
#include <QPainter>

namespace qv {

TitleStrip::TitleStrip(QWidget *parent) : QWidget(parent)
{
    QFont bold = font();
    bold.setBold(true);
    // A 10-point font becomes 12.5 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TitleStrip::text() const
{
    return m_text;
}

void TitleStrip::setText(const QString &text)
{
    // An unchanged text schedules no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QSize TitleStrip::sizeHint() const
{
    // The height is one font line plus 6 pixels above and below. The width is only a hint, since
    // the size policy lets the strip stretch.
    return {200, fontMetrics().height() + 12};
}

void TitleStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0.0, QColor(128, 128, 128));
    gradient.setColorAt(1.0, Qt::black);
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace qv
