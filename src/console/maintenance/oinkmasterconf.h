#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// The Oinkmaster options the online update page shows. Everything else in Oinkmaster's
// configuration file belongs to the operator and is kept as it stands.
struct TOinkmasterOptions
{
    struct Modify
    {
        QString sid;
        QString replace;
        QString replaceby;
        bool operator==(const Modify &) const = default;
    };

    QString url;
    QString path;
    QString tmpdir;
    QString updatefiles;
    QStringList skipfiles;
    QList<Modify> modifysids;
    QStringList disablesids;

    bool operator==(const TOinkmasterOptions &) const = default;
};

// Reads the options from the text of a configuration file. Keys are matched as Oinkmaster
// matches them: leading blanks, either case, blanks around "=" optional, plural forms, lines
// continued with a trailing backslash. A key given twice takes its last value.
TOinkmasterOptions readoinkmasterconf(const QByteArray &text);

// The configuration text with the options put in: every line the page does not own stays in
// place byte for byte, an option that did not change keeps its line, a changed value is written
// into its line, a new one is added at the end. Lines end as they end in original (CR LF for a
// new file).
QByteArray writeoinkmasterconf(const QByteArray &original, const TOinkmasterOptions &options);

// The file forms: a missing file reads as nothing (false without an error); writing is atomic.
bool loadoinkmasterconf(const QString &path, TOinkmasterOptions *options, QString *error);
bool saveoinkmasterconf(const QString &path, const TOinkmasterOptions &options, QString *error);

} // namespace qv
