/*
 * Draws the console's shield-and-eye emblem with QPainter in three forms: running-animation
 * frames, a stopped image, and a painting into any rectangle. Each form fits the shield to a
 * centred square through shieldRect, places the eye inside it through eyeRect, and paints the
 * outline with paintShield, so the proportions hold at any size. Running frames add a rotating
 * highlight wedge and a marker dot whose angle depends on the frame index. The stopped image uses
 * grey colours, a closed lid and a stop badge. paint adds a gloss over the shield's upper half and
 * draws on the caller's painter.
 */
#include "emblem.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace qv::emblem {

namespace {

// The outline runs from the top centre to the right shoulder at 10% of the height, down to the
// bottom point, up to the left shoulder and back. It is four cubic curves, mirrored about the
// vertical centre line.
QPainterPath shieldPath(const QRectF &r)
{
    QPainterPath path;
    const qreal w = r.width();
    const qreal h = r.height();
    path.moveTo(r.left() + w * 0.5, r.top());
    path.cubicTo(r.left() + w * 0.68, r.top() + h * 0.08, r.left() + w * 0.85, r.top() + h * 0.10,
                 r.right(), r.top() + h * 0.10);
    path.cubicTo(r.right(), r.top() + h * 0.55, r.left() + w * 0.80, r.top() + h * 0.82,
                 r.left() + w * 0.5, r.bottom());
    path.cubicTo(r.left() + w * 0.20, r.top() + h * 0.82, r.left(), r.top() + h * 0.55, r.left(),
                 r.top() + h * 0.10);
    path.cubicTo(r.left() + w * 0.15, r.top() + h * 0.10, r.left() + w * 0.32, r.top() + h * 0.08,
                 r.left() + w * 0.5, r.top());
    path.closeSubpath();
    return path;
}

QPainterPath eyePath(const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    // Control points lie 45% of the height beyond the box, which makes an almond shape whose tips
    // touch the box's left and right centres.
    path.quadTo(r.center().x(), r.top() - r.height() * 0.45, r.right(), r.center().y());
    path.quadTo(r.center().x(), r.bottom() + r.height() * 0.45, r.left(), r.center().y());
    path.closeSubpath();
    return path;
}

QRectF shieldRect(const QRectF &r)
{
    // The shield is 84% of the shorter side wide and 94% of it tall, centred. For example, a 100
    // by 60 rectangle gives a 50.4 by 56.4 shield.
    const qreal side = std::min(r.width(), r.height());
    return QRectF(r.center().x() - side * 0.42, r.center().y() - side * 0.47, side * 0.84,
                  side * 0.94);
}

QRectF eyeRect(const QRectF &shield)
{
    // The eye starts 16% in from the shield's left and spans 68% of its width. It starts 32% down
    // and spans 30% of its height.
    return QRectF(shield.left() + shield.width() * 0.16, shield.top() + shield.height() * 0.32,
                  shield.width() * 0.68, shield.height() * 0.30);
}

void paintShield(QPainter &p, const QRectF &shield, const QColor &light, const QColor &dark)
{
    QLinearGradient fill(shield.topLeft(), shield.bottomRight());
    fill.setColorAt(0.0, light);
    fill.setColorAt(1.0, dark);
    // The outline width scales with the shield but never drops below one pixel.
    p.setPen(QPen(dark.darker(160), std::max(1.0, shield.width() * 0.05)));
    p.setBrush(fill);
    p.drawPath(shieldPath(shield));
}

void paintOpenEye(QPainter &p, const QRectF &eye, const QColor &iris)
{
    p.setPen(QPen(QColor(20, 30, 50), std::max(1.0, eye.width() * 0.04)));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(eyePath(eye));
    // The iris radius is 42% of the eye's height, and the pupil's radius is 45% of the iris
    // radius.
    const qreal radius = eye.height() * 0.42;
    QRadialGradient irisFill(eye.center(), radius);
    irisFill.setColorAt(0.0, iris.lighter(150));
    irisFill.setColorAt(1.0, iris.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(irisFill);
    p.drawEllipse(eye.center(), radius, radius);
    p.setBrush(QColor(10, 10, 20));
    p.drawEllipse(eye.center(), radius * 0.45, radius * 0.45);
}

QImage blankImage(int size)
{
    // The image is premultiplied ARGB filled with transparency, so only the painted shapes cover
    // the background.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage runningFrame(int index, int size)
{
    QImage image = blankImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, size, size);
    const QRectF shield = shieldRect(bounds);
    paintShield(p, shield, QColor(70, 140, 230), QColor(15, 45, 110));

    // The highlight: a bright wedge that turns by 45 degrees per frame, clipped to the shield.
    const int frame = ((index % RunningFrameCount) + RunningFrameCount) % RunningFrameCount;
    // Frame 0 starts at 90 degrees, the top. Each later frame lowers the angle, which turns the
    // wedge clockwise, so at 45 degrees per frame, frame 2 sits at 0 degrees, on the right.
    const qreal angle = 90.0 - frame * 360.0 / RunningFrameCount;
    p.save();
    // save and restore limit the clip to the wedge, so the eye and the dot drawn later are not
    // clipped to the shield.
    p.setClipPath(shieldPath(shield));
    QConicalGradient sweep(shield.center(), angle);
    // The wedge is strong only at the start angle and fades to clear by 12% of the turn. A fainter
    // edge just behind it gives the wedge a trailing side.
    sweep.setColorAt(0.0, QColor(255, 210, 60, 230));
    sweep.setColorAt(0.12, QColor(255, 210, 60, 0));
    sweep.setColorAt(0.88, QColor(255, 210, 60, 0));
    sweep.setColorAt(1.0, QColor(255, 210, 60, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    p.drawRect(shield);
    p.restore();

    paintOpenEye(p, eyeRect(shield), QColor(40, 160, 90));

    // A dot on the rim marks the highlight's position, clearly visible even at tray size.
    const qreal radians = angle * M_PI / 180.0;
    const QPointF dot(shield.center().x() + std::cos(radians) * shield.width() * 0.36,
                      shield.center().y() - std::sin(radians) * shield.height() * 0.36);
    p.setPen(QPen(QColor(120, 70, 0), std::max(1.0, size / 64.0)));
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(dot, size * 0.07, size * 0.07);
    return image;
}

QImage stoppedImage(int size)
{
    QImage image = blankImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF shield = shieldRect(QRectF(0, 0, size, size));
    paintShield(p, shield, QColor(175, 175, 175), QColor(85, 85, 85));

    // The closed eye: a lid line with lashes.
    const QRectF eye = eyeRect(shield);
    QPainterPath lid;
    lid.moveTo(eye.left(), eye.center().y());
    // The lid sags from the eye's left centre to its right centre, with the control point 20% of
    // the eye's height below the box.
    lid.quadTo(eye.center().x(), eye.bottom() + eye.height() * 0.2, eye.right(), eye.center().y());
    p.setPen(QPen(QColor(30, 30, 30), std::max(1.5, size * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);

    // A red stop badge in the lower right corner.
    const qreal badge = size * 0.36;
    // The badge is 36% of the image side and sits one pixel in from the right and bottom edges.
    const QRectF badgeRect(size - badge - 1, size - badge - 1, badge, badge);
    p.setPen(QPen(Qt::white, std::max(1.0, size * 0.03)));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(badgeRect);
    p.setPen(QPen(Qt::white, std::max(1.5, size * 0.06), Qt::SolidLine, Qt::RoundCap));
    const qreal inset = badge * 0.3;
    // The horizontal bar runs through the badge's middle, inset 30% of the badge size from each
    // side.
    p.drawLine(badgeRect.topLeft() + QPointF(inset, badge / 2),
               badgeRect.topRight() + QPointF(-inset, badge / 2));
    return image;
}

void paint(QPainter &painter, const QRectF &rect)
{
    // save and restore hand the caller's painter back unchanged, including the clip set below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shield = shieldRect(rect);
    paintShield(painter, shield, QColor(80, 150, 240), QColor(10, 35, 95));
    painter.setClipPath(shieldPath(shield));
    QLinearGradient gloss(shield.topLeft(), QPointF(shield.left(), shield.center().y()));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRect(QRectF(shield.topLeft(), QPointF(shield.right(), shield.center().y())));
    // Clipping is turned off so the eye is not cut to the shield outline.
    painter.setClipping(false);
    paintOpenEye(painter, eyeRect(shield), QColor(40, 160, 90));
    painter.restore();
}

} // namespace qv::emblem
