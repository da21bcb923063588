/*
 * Resolves a rule-file path from the configuration into an existing file by building an ordered
 * list of candidate paths and returning the first one that names a file. A leading variable
 * reference is cut off at a separator and replaced by the variable's value, with the configuration
 * file's folder as the fallback.
 */
#include "console/snortconf/rulepath.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

// The folder part of a file path, without a trailing separator (empty when there is none).
QString folderof(const QString &file)
{
    // "C:\snort\bin\snort.exe" gives "C:\snort\bin"; only the platform's native separator is
    // looked for, and a name without one gives an empty folder.
    const qsizetype at = file.lastIndexOf(QDir::separator());
    return at < 0 ? QString() : file.left(at);
}

bool isexistingfile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

std::optional<QString> resolverulepath(const QString &path, const QList<TNetVariable> &variables,
                                       const QString &snortexeedit, const QString &idsrulesetedit)
{
    const QChar separator = QDir::separator();
    QString remainder = path;
    QStringList candidates;

    if (path.startsWith(u'$')) {
        // Files written by hand may use either separator after the variable.
        const qsizetype split = std::max(path.indexOf(u'/'), path.indexOf(u'\\'));
        // No separator gives -1 and "$/x" gives 1; either way there is no variable name to look
        // up.
        if (split < 2)
            return std::nullopt;
        const QString reference = path.left(split);
        remainder = path.mid(split + 1);

        // A reference to a variable that is not in the list is treated as "./".
        QString base = QStringLiteral("./");
        for (const TNetVariable &variable : variables) {
            if (QString(u'$' + variable.name).compare(reference, Qt::CaseInsensitive) == 0) {
                base = variable.value;
                break;
            }
        }
        if (base.startsWith(QLatin1String(".."))) {
            const QString exefolder = folderof(snortexeedit);
            candidates << exefolder + separator + base.mid(2) + separator + remainder;
            // What the variable means: the folder above the executable's, not the executable's.
            candidates << exefolder + separator + base + separator + remainder;
        } else {
            if ((base == QLatin1String("./") || base == QLatin1String(".\\")) &&
                !idsrulesetedit.isEmpty())
                base = folderof(idsrulesetedit) + separator;
            candidates << base + separator + remainder;
        }
    } else {
        candidates << path;
    }

    // This candidate is tried last in every case; for a path without a variable the remainder is
    // the whole path.
    candidates << (idsrulesetedit.isEmpty() ? QString() : folderof(idsrulesetedit) + separator) +
                      remainder;
    // The first existing file wins, so the order of the candidates decides.
    for (const QString &candidate : std::as_const(candidates)) {
        if (isexistingfile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace qv
