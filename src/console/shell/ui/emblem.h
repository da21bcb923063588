#pragma once

#include <QImage>

class QPainter;
class QRectF;

namespace qv {

// The console's pictures, drawn at run time: a shield with a watching eye. The running frames
// carry a highlight that turns by an eighth per frame, so cycling them animates the tray icon.
namespace emblem {

inline constexpr int RunningFrameCount = 8;

// Frame 0..RunningFrameCount-1 of the running (and alarm) animation.
QImage runningFrame(int index, int size = 64);
// The stopped image: a grey shield with the eye closed.
QImage stoppedImage(int size = 64);
// The full-colour emblem, as on the splash and About windows.
void paint(QPainter &painter, const QRectF &rect);

} // namespace emblem
} // namespace qv
