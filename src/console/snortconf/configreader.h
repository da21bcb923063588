#pragma once

#include <QString>

namespace qv {

class TSnortConfig;
struct TInlineSettings;

// What readconf needs besides the file and the model.
struct ReadContext
{
    // The program folder (platform programFolder()); the working copy "snortconf.ids" is made
    // there. Required.
    QString programfolder;
    // The parameters page settings. In inline configuration mode (its logginginlinecheck) the
    // reader clears and fills them; otherwise, and without settings, they are not touched.
    TInlineSettings *inlinesettings = nullptr;
};

enum class ReadConfResult
{
    read,    // the model holds the file's content
    missing, // no file at the path: nothing was changed
    failed,  // the working copy could not be made (the model is already cleared), or no
             // program folder was given (nothing was changed)
};

// Fills the model from Snort's configuration file: the file is copied to the working copy, the
// model is cleared (variables, preprocessors, unsupported lines, output tree, rule files and
// detection options; the classification file and the statistics format choice stay) and the
// copy is read line by line. Lines it does not understand are skipped; information messages
// (preprocessors switched on because another one needs them) go to the model's information
// handler. On failure error receives a message naming the file.
ReadConfResult readconf(const QString &confpath, TSnortConfig &config, const ReadContext &context,
                        QString *error = nullptr);

// The name of the working copy in the program folder.
QString workingcopyname();

} // namespace qv
