#pragma once

#include "console/snortconf/preprocessors.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace qv {

// What a statement of a read file belongs to. Statements owned by the model are written from the
// model; the rest (comments, rules, dynamic libraries, unknown config keys, ...) are kept as read.
enum class TStatementOwner
{
    kept,           // no model item: written back as it was read
    config,         // a config key the model knows (configkey)
    variable,       // netvarlist[index] as read
    preprocessor,   // the preprocessor TPreprocessor(index)
    unsupported,    // preunsupported[index] as read
    output,         // outputtree top-level item index as read
    rulefile,       // idsrulefilelist[index] as read
    classification, // the include of the classification file
};

// Where a statement sits in the order of a configuration file, used to place statements the
// file did not have. 0 for statements that say nothing about the order (comments, rules).
enum class TStatementRank
{
    none = 0,
    config = 1,
    variable = 2,
    preprocessor = 3, // also the dynamic library lines the preprocessors need
    output = 4,
    include = 5,
};

// One statement as Snort reads it: one line, or a line ended by "\" with its continuation
// lines (and the blank or comment lines Snort skips between them).
struct TConfStatement
{
    int firstline = 0; // index into TConfDocument::lines
    int linecount = 1;
    TStatementRank rank = TStatementRank::none;
    TStatementOwner owner = TStatementOwner::kept;
    int index = -1;    // see TStatementOwner
    QString configkey; // the model's upper-case key of a config statement
};

// The model's items in the writer's form, item by item.
struct TConfRendering
{
    QStringList variables;   // one line per netvarlist entry
    QStringList unsupported; // preunsupported
    QStringList outputs;     // one text per top-level output item, lines joined with "\n"
    QStringList rulefiles;   // one line per idsrulefilelist entry
    std::array<QStringList, preprocessorcount> preprocessors; // lines; none when off
    QHash<QString, QStringList> config;                       // lines by model key
    QStringList configkeys; // the keys of config in the order of their lines
};

// The model's items as the writer would have written them right after reading. The writer
// compares it with the model at writing time and keeps the file's own text of every item whose
// form did not change.
struct TConfSnapshot
{
    TConfRendering rendering;
    bool inlineread = false; // the inline-mode keys were read into the parameters page settings
    QString classification;  // the classification file when the file was read
};

// The configuration file the model was read from, statement by statement.
struct TConfDocument
{
    bool present = false; // false: no file was read, and the writer writes a fresh file
    QStringList lines;    // the physical lines, without line ends
    QList<TConfStatement> statements;
    TConfSnapshot snapshot;

    void clear() { *this = TConfDocument{}; }
};

// One statement of a text cut as Snort cuts it: the logical text joins the lines of a
// continued statement (the "\" removed, each line trimmed), comment and blank lines are
// statements of their own.
struct TLogicalStatement
{
    int firstline = 0;
    int linecount = 1;
    QString text; // trimmed; empty for a blank line
    bool comment = false;
};

// Splits the text into physical lines (LF or CR LF) and statements.
QList<TLogicalStatement> splitstatements(const QString &text, QStringList &lines);

// The rank of a statement from its first word.
TStatementRank statementrank(const QString &text);

} // namespace qv
