#include "snortexechooser.h"

#include "console/shell/ui/filedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace qv {

void setsnortexe(QWidget *parent, QLineEdit *snortexeedit)
{
    const QFileInfo current(snortexeedit->text());
    const QString folder = !snortexeedit->text().isEmpty() && current.absoluteDir().exists()
                               ? current.absolutePath()
                               : QString();
    // Snort programs here carry no ".exe"; the filter offers them by name.
    const QString chosen =
        FileDialog::getOpenFileName(parent, QStringLiteral("Snort IDS program"), folder,
                                    QStringLiteral("Snort EXE (snort* *.exe);;All files (*)"));
    if (!chosen.isEmpty() && QFileInfo::exists(chosen))
        snortexeedit->setText(chosen);
}

} // namespace qv
