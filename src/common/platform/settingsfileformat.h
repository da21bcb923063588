#pragma once

#include "settingsnode.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

// The text form of the settings tree: registry-export syntax in UTF-8 with CR LF line ends.
class SettingsFileFormat
{
public:
    static const QLatin1String header;

    // Asked now and then during a long parse; true stops it.
    using Interruption = std::function<bool()>;

    // Parses the text into root (whose children are the hives). The text is UTF-8, or UTF-16
    // with its byte-order mark as the registry editor exports it; an empty text is an empty
    // tree. On a damaged text returns false and gives "<fileName>, line <n>: <what>" in error;
    // root is then unspecified. An interrupted parse returns false with *interrupted set.
    static bool parse(const QByteArray &text, const QString &fileName, SettingsNode *root,
                      QString *error, const Interruption &interruption = {},
                      bool *interrupted = nullptr);

    // Writes every key with values, and every key without values or subkeys; a key that only
    // holds subkeys is implied by them.
    static QByteArray format(const SettingsNode &root);
};

} // namespace qv
