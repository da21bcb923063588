#pragma once

#include <QString>

class QPixmap;
class QWidget;

namespace qv {

// Pictures for scripts/screenshots: the rotation's progress window after a real rotation of a
// sample log folder into a scratch target folder, and each tab of the online update page with
// updates switched on and sample options.
class MaintenanceTour
{
public:
    MaintenanceTour(QWidget *window, QString folder);
    bool run(QString *error);

private:
    bool save(const QPixmap &picture, const QString &name, QString *error);
    bool saveupdatetabs(QString *error);

    QWidget *m_window;
    QString m_folder;
};

} // namespace qv
