#pragma once

#include "console/snortconf/configreader.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace qv {

// The text of Snort's configuration file for the model and the inline settings, UTF-8, every line
// ended by CR LF. A model read from a file writes that file back with the model's changes made in
// place (mergeconf); otherwise the file has seven sections (header, configuration options,
// variables, preprocessors, output plugins, rule-set remarks, classification and rule files).
QByteArray buildconf(const TSnortConfig &config, const TInlineSettings &settings);

// Writes the configuration file at idsrulesetedit whole and atomically, then always calls reload
// (the ruleset editor's reload, which reads the file back into the model), also when writing
// failed. While a list editor is locked nothing is written nor reloaded. On failure the old file
// is untouched and error names the file.
bool saveconf(const TSnortConfig &config, const TInlineSettings &settings,
              const QString &idsrulesetedit, const std::function<void()> &reload,
              QString *error = nullptr);

// The same, reading the file back into config with readconf. Returns whether the file was
// written; error receives the write error, or else an error of reading it back.
bool saveconf(TSnortConfig &config, const TInlineSettings &settings, const QString &idsrulesetedit,
              const ReadContext &context, QString *error = nullptr);

} // namespace qv
