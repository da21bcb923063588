#pragma once

#include <QString>

class QPixmap;

namespace qv {

// Saves a picture as folder/name in PNG form, whole or not at all. On failure error (when given)
// says which file could not be written.
bool savepicture(const QPixmap &picture, const QString &folder, const QString &name,
                 QString *error);

// Processes events for ms milliseconds, so the window system can map and paint what was just
// shown before a picture of it is taken.
void settle(int ms);

} // namespace qv
