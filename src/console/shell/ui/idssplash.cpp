/*
 * A splash window that draws its whole picture once into a pixmap when it is built, and on each
 * paint only copies that pixmap. The caller first calls showAndPaint, which centres the window on
 * the primary screen and draws it at once, so it appears before any event loop runs. The caller
 * then blocks in waitForClickOrTimeout. A mouse press sets m_clicked and emits clicked. That ends
 * the wait early, and wasClicked still reports it afterwards.
 */
#include "idssplash.h"

#include "console/base/productinfo.h"
#include "emblem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>

namespace qv {

// m_picture is built in the initialiser list so the body can fix the window to its size, 520 by
// 317.
Tidssplash::Tidssplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture())
{
    setObjectName(QStringLiteral("idssplash"));
    setFixedSize(m_picture.size());
    setCursor(Qt::PointingHandCursor);
}

void Tidssplash::showAndPaint()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // repaint draws right away, and processEvents lets the window system map and show the window,
    // because the caller may not be running an event loop yet.
    repaint();
    QCoreApplication::processEvents();
}

bool Tidssplash::waitForClickOrTimeout(int waitMs)
{
    // A click that arrived during showAndPaint or an earlier wait returns at once, so no loop
    // starts that a click could no longer end.
    if (m_clicked)
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &Tidssplash::clicked, &loop, &QEventLoop::quit);
    // A little over the wait, as the wait ends once more than waitMs have passed.
    timeout.start(std::max(0, waitMs) + 1);
    // Blocks here until the timeout or a click quits this local loop. With waitMs 2200 the timer
    // fires after 2201 ms. A negative wait is clamped to 0, so the timer fires after 1 ms.
    loop.exec();
    return m_clicked;
}

bool Tidssplash::wasClicked() const
{
    return m_clicked;
}

QPixmap Tidssplash::picture()
{
    QPixmap pixmap(520, 317);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 520, 317);
    background.setColorAt(0.0, QColor(22, 44, 86));
    background.setColorAt(1.0, QColor(4, 8, 20));
    p.fillRect(pixmap.rect(), background);
    QRadialGradient glow(QPointF(130, 150), 170);
    glow.setColorAt(0.0, QColor(90, 150, 255, 90));
    glow.setColorAt(1.0, QColor(90, 150, 255, 0));
    p.fillRect(pixmap.rect(), glow);

    // The emblem covers x 40 to 220, and every text rectangle starts at x 235 or more, so the text
    // sits to its right.
    emblem::paint(p, QRectF(40, 50, 180, 200));

    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(44);
    nameFont.setBold(true);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(235, 80, 270, 64), Qt::AlignLeft | Qt::AlignVCenter, productName());

    QFont versionFont(QStringLiteral("DejaVu Sans"));
    versionFont.setPixelSize(18);
    p.setFont(versionFont);
    p.setPen(QColor(255, 205, 60));
    p.drawText(QRectF(238, 145, 270, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + productVersion());

    QFont lineFont(QStringLiteral("DejaVu Sans"));
    lineFont.setPixelSize(13);
    p.setFont(lineFont);
    p.setPen(QColor(200, 215, 240));
    p.drawText(QRectF(238, 180, 270, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Intrusion detection console for Snort"));

    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(20, 280, 500, 280);
    lineFont.setPixelSize(11);
    p.setFont(lineFont);
    p.setPen(QColor(150, 165, 190));
    p.drawText(QRectF(20, 284, 480, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Loading..."));
    p.setPen(QColor(80, 100, 140));
    // The rectangle is shrunk by one pixel on the right and bottom so the whole outline lands
    // inside the 520 by 317 pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

void Tidssplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void Tidssplash::mousePressEvent(QMouseEvent *)
{
    m_clicked = true;
    emit clicked();
}

} // namespace qv
