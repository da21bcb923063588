#include "snortexechooser.h"

#include "console/base/startfolder.h"
#include "console/base/ui/filedialog.h"

#include <QFileInfo>
#include <QLineEdit>

namespace qv {

void setsnortexe(QWidget *parent, QLineEdit *snortexeedit)
{
    // Snort programs here carry no ".exe"; the filter offers them by name.
    const QString chosen = FileDialog::getOpenFileName(
        parent, QStringLiteral("Snort IDS program"), existingFolderOf(snortexeedit->text()),
        QStringLiteral("Snort EXE (snort* *.exe);;All files (*)"));
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        snortexeedit->setText(chosen);
}

} // namespace qv
