#pragma once

#include "setup/setuprecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// The line substitutions of the bundle files that are edited in place. root is the bundle
// folder, ending in "/". Lines that match no rule stay as they are.
class BundleLineEdits
{
public:
    // Snort's configuration: the home network, the DNS servers, the rule folder, the web
    // server's port beside 80 in the HTTP ports and the HTTP decoder, and the two includes of
    // the shipped file.
    static QStringList snortconf(QStringList lines, const SetupRecord &answers,
                                 const QString &root);
    // ACID's configuration: the ADOdb and JpGraph folders of the bundle's PHP.
    static QStringList acidconf(QStringList lines, const QString &root);
    // Oinkmaster's configuration: the program path (the bundle's Oink folder, then the system's
    // program folders, where tar, gzip and wget live) and the temporary folder.
    static QStringList oinkmasterconf(QStringList lines, const QString &root);
    // The script the console runs as its Perl interpreter: it changes to the Oink folder and
    // runs perl with every argument it was given.
    static QByteArray startscript(const QString &root);
    // The text as one word of a POSIX shell (single quotes).
    static QString shellquoted(const QString &text);
};

} // namespace qv
