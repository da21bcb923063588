#pragma once

#include "settingsnode.h"

#include <QByteArray>
#include <QString>

namespace qv {

// The text form of the settings tree: registry-export syntax in UTF-8 with CR LF line ends.
class SettingsFileFormat
{
public:
    static const QLatin1String header;

    // Parses the text into root (whose children are the hives). On a damaged text returns false
    // and gives "<fileName>, line <n>: <what>" in error; root is then unspecified.
    static bool parse(const QByteArray &text, const QString &fileName, SettingsNode *root,
                      QString *error);

    // Writes every key with values, and every key without values or subkeys; a key that only
    // holds subkeys is implied by them.
    static QByteArray format(const SettingsNode &root);
};

} // namespace qv
