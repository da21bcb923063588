#pragma once

#include <QString>

class QPixmap;
class QWidget;

namespace qv {

// A picture of the rotation's progress window for scripts/screenshots: a real rotation of a
// sample log folder into a scratch target folder, shown as the console shows it.
class MaintenanceTour
{
public:
    MaintenanceTour(QWidget *window, QString folder);
    bool run(QString *error);

private:
    bool save(const QPixmap &picture, const QString &name, QString *error);

    QWidget *m_window;
    QString m_folder;
};

} // namespace qv
