#pragma once

#include <QString>

namespace qv {

// The configuration file as the ruleset editor shows and saves it: plain text with "\n" between
// lines, and the line ending the file uses, so that saving keeps it. A file without any line
// break (or a new one) is written with CR LF, the console's own ending.
struct TRulesetText
{
    QString text;
    QString lineend = QStringLiteral("\r\n");
    // Lines longer than maxrulesetlinelength were cut for showing: this text must not be saved.
    bool shortened = false;
};

// No real Snort configuration file comes near this size; a larger file is refused unread.
inline constexpr qint64 maxconfigurationfilebytes = 32 * 1024 * 1024;
// A line of the editor is shown up to this many characters; laying out longer ones freezes it.
inline constexpr qsizetype maxrulesetlinelength = 10000;

// The message for a configuration file larger than maxconfigurationfilebytes; empty for any
// other file (a missing one included).
QString configurationfiletoolarge(const QString &path);

// The editor's form of a file's content: CR LF or LF is recognised from the first line break;
// overlong lines are cut.
TRulesetText rulesettextof(const QString &content);

// Reads the file; false with error set when it cannot be opened or read or is too large.
bool loadrulesettext(const QString &path, TRulesetText &text, QString *error = nullptr);

// The bytes written for the text: one line per text line, each ended (the last one too), with
// the text's line ending. An empty text gives an empty file.
QByteArray rulesetbytes(const TRulesetText &text);

// Replaces the file in one step; false with error set when it cannot be written.
bool saverulesettext(const QString &path, const TRulesetText &text, QString *error = nullptr);

} // namespace qv
