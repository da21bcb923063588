/*
 * Paints a 16 by 16 icon for each output item kind on a transparent pixmap. File, database,
 * ruletype and typeline items get drawn pictures; the other kinds get a coloured tile with a short
 * label. outputkindicon creates a fresh pixmap and painter on every call and picks the helper by
 * kind; the helpers only draw on the painter they are given.
 */
#include "console/snortconf/ui/outputkindicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qv {

namespace {

constexpr int side = 16;

// A coloured tile with a short label, the look shared by the plugin kinds.
void tile(QPainter &painter, const QColor &colour, const QString &label)
{
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    // The half-pixel offset puts the one-pixel pen on pixel centres so the antialiased border
    // stays sharp. side - 1 keeps the border inside the 16 pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 3, 3);
    QFont font = painter.font();
    // Labels of three or more characters get the smaller font: "CSV" and "NET" are drawn at 6
    // pixels, while "S", "<>" and "?" are drawn at 8.
    font.setPixelSize(label.size() > 2 ? 6 : 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, label);
}

void page(QPainter &painter)
{
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10.5, 1.5);
    // This diagonal cuts off the top right corner of the page.
    path.lineTo(13.5, 4.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.setPen(QColor(60, 110, 180));
    // Four ruled lines, at y 6, 8, 10 and 12.
    for (int y = 6; y <= 12; y += 2)
        painter.drawLine(5, y, 11, y);
}

void cylinder(QPainter &painter)
{
    const QColor colour(70, 130, 60);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawRect(QRectF(2.5, 3.5, 11, 9));
    painter.drawEllipse(QRectF(2.5, 10.5, 11, 4));
    painter.setBrush(colour.lighter(140));
    // The lighter top ellipse is drawn last so it covers the top of the body as the cylinder's
    // lid.
    painter.drawEllipse(QRectF(2.5, 1.5, 11, 4));
}

void folder(QPainter &painter)
{
    const QColor colour(230, 185, 60);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour.darker(110));
    painter.drawRect(QRectF(1.5, 2.5, 6, 3));
    painter.setBrush(colour);
    painter.drawRect(QRectF(1.5, 4.5, 13, 9));
}

void typeline(QPainter &painter)
{
    painter.setPen(QPen(QColor(180, 40, 40), 2));
    painter.drawLine(3, 8, 12, 8);
    painter.drawLine(9, 4, 13, 8);
    painter.drawLine(9, 12, 13, 8);
}

} // namespace

QIcon outputkindicon(TOutputKind kind)
{
    QPixmap pixmap(side, side);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case TOutputKind::file:
        page(painter);
        break;
    case TOutputKind::syslog:
        tile(painter, QColor(120, 80, 160), QStringLiteral("S"));
        break;
    case TOutputKind::database:
        cylinder(painter);
        break;
    case TOutputKind::xml:
        tile(painter, QColor(220, 110, 30), QStringLiteral("<>"));
        break;
    case TOutputKind::snmp:
        tile(painter, QColor(40, 120, 170), QStringLiteral("NET"));
        break;
    case TOutputKind::csv:
        tile(painter, QColor(30, 140, 130), QStringLiteral("CSV"));
        break;
    case TOutputKind::ruletype:
        folder(painter);
        break;
    case TOutputKind::typeline:
        typeline(painter);
        break;
    case TOutputKind::none:
        tile(painter, QColor(140, 140, 140), QStringLiteral("?"));
        break;
    }
    // The painter is ended before the pixmap is wrapped, so the icon gets the finished image.
    painter.end();
    return QIcon(pixmap);
}

} // namespace qv
