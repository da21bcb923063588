#pragma once

#include "setup/bundlefolder.h"
#include "setup/setuprecord.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class IniFile;

// The eight configuration files a setup run writes, one operation each, in the order of the run.
// Each returns an empty text when the file was written, else the message that ends the run: the
// "not found" message of a file that must exist, or why a file could not be read or written.
// Every file is written whole and atomically and keeps the version it replaces as NAME.bak.
class BundleFiles
{
public:
    BundleFiles(BundleFolder folder, SetupRecord answers);

    // httpd.conf from its template; progress is told 10 after reading the template, 30 past
    // half of its lines, 40 at the end.
    QString writeapacheconf(const std::function<void(int)> &progress = {});
    QString writepasswords();
    QString editsnortconf();
    QString editphpini();
    QString editmyini();
    QString editacidconf();
    QString editoinkmasterconf();
    QString writestartscript();

private:
    // Edits a file that must exist (else missingMessage) line by line.
    QString editlines(const QString &path, const char *missingMessage,
                      const std::function<QStringList(QStringList)> &edit);
    QString editini(const QString &path, const char *missingMessage,
                    bool (*edit)(IniFile &, const QString &));

    BundleFolder m_folder;
    SetupRecord m_answers;
};

} // namespace qv
