#include "console/base/ui/modaldialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace qv {

namespace {

bool ended = false;

} // namespace

void endmodaldialogs()
{
    ended = true;
    // Rejecting a dialog returns from its exec(); nested dialogs each end their own loop.
    QList<QPointer<QDialog>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            open.append(dialog);
    }
    for (const QPointer<QDialog> &dialog : open) {
        if (dialog)
            dialog->reject();
    }
}

bool modaldialogsended()
{
    return ended;
}

} // namespace qv
