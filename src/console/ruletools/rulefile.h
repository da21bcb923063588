#pragma once

#include "console/ruletools/ruleentry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// A rule with the lines of its file that stand before it (comments, blank lines, variable lines,
// lines that look like rules but do not fit the rule format). The lines travel with the rule, so
// a save keeps every line of the file even after rules were sorted, moved or deleted.
struct TRuleRow
{
    TRuleEntry entry;
    QStringList before;

    bool operator==(const TRuleRow &) const = default;
};

// A rule file as read: its rules in file order, the lines after the last rule, and how its lines
// were written, so that it is written back the same way.
struct TRuleFileText
{
    QList<TRuleRow> rows;
    QStringList trailer;
    QString lineending = QStringLiteral("\n");
    bool latin1 = false;    // not UTF-8: read and written byte for byte
    int keptcandidates = 0; // lines that begin like a rule but do not fit the rule format
};

// What one line of a rule file is.
enum class TRuleLineKind
{
    other,    // comment, variable or include line, blank line, short line
    rule,     // a rule, enabled or commented out
    candidate // begins like a rule but does not fit the format
};

// Reads one line (already without its line ending). A rule fills entry.
TRuleLineKind readruleline(const QString &line, TRuleEntry &entry);

// The line a rule is written as: "# " when disabled, the header joined by single blanks, then
// "(msg:"..."; options)".
QString ruleline(const TRuleEntry &entry);

TRuleFileText readrulefile(const QByteArray &bytes);
QByteArray writerulefile(const QList<TRuleRow> &rows, const QStringList &trailer,
                         const QString &lineending, bool latin1);

// msg and the rest of an option list: the first option named msg, without its quotes, and the
// option text with that option cut out (the rest as written). False when the msg is not one
// quoted text, which a rule line could not write back as it stands.
bool splitmessage(const QString &optiontext, QString &msg, QString &options);

} // namespace qv
