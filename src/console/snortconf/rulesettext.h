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
};

// The editor's form of a file's content: CR LF or LF is recognised from the first line break.
TRulesetText rulesettextof(const QString &content);

// Reads the file; false with error set when it cannot be opened or read.
bool loadrulesettext(const QString &path, TRulesetText &text, QString *error = nullptr);

// The bytes written for the text: one line per text line, each ended (the last one too), with
// the text's line ending. An empty text gives an empty file.
QByteArray rulesetbytes(const TRulesetText &text);

// Replaces the file in one step; false with error set when it cannot be written.
bool saverulesettext(const QString &path, const TRulesetText &text, QString *error = nullptr);

} // namespace qv
