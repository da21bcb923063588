#pragma once

#include <QString>

namespace qv {

// The viewer never reads the alert log in place: Snort appends to it, rotation moves it, and a
// mapped file that shrinks under its reader kills the reader. It copies the log to its working
// copy "quorvane.ids" in the program folder first and shows that.
QString workingcopypath(const QString &programFolder);

enum class CopyOutcome
{
    Copied,
    // No regular file by that name (a folder or a device is no alert log either).
    SourceMissing,
    Failed
};

// Copies source over target (an existing target is replaced). A source that is deleted or
// replaced between the check and the copy gives Failed or the state it had when it was opened;
// a partial target never stays behind.
CopyOutcome copytoworkingcopy(const QString &source, const QString &target,
                              QString *error = nullptr);

} // namespace qv
