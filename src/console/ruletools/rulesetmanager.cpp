/*
 * Loads and saves the files behind the ruleset management window: a rule file into the rule table
 * and a classification file into the class table, both located through the path context the owner
 * supplies with setcontext. readlib and readclassifications resolve a configured path, read it
 * whole and hand the parsed text to the models. saveruleset writes the table back with the line
 * ending and encoding recorded when the file was taken. saveclassifications picks a target even
 * when the file does not exist yet. The class model gets a pointer to the shared sort state, and
 * readlib resets that state's direction to ascending.
 */
#include "console/ruletools/rulesetmanager.h"

#include "console/ruletools/classificationfile.h"
#include "console/snortconf/rulepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

namespace {

// False when the file cannot be opened or an error remains after readAll, so a partly read file is
// never treated as whole.
bool readwhole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a short write or
// a failed commit leaves the old file untouched; error, when given, receives the file's error
// text.
bool writewhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

// m_sort is declared before m_classes, so it already exists when its address is handed to the
// class model.
RulesetManager::RulesetManager(QObject *parent)
    : QObject(parent), m_rules(this), m_classes(&m_sort, this)
{}

void RulesetManager::setcontext(std::function<TRulePathContext()> context)
{
    m_context = std::move(context);
}

const std::function<TRulePathContext()> &RulesetManager::contextsource() const
{
    return m_context;
}

TRulePathContext RulesetManager::context() const
{
    // Without a source, an empty context: no variables and empty paths, so every path resolution
    // depends on the path alone.
    return m_context ? m_context() : TRulePathContext();
}

RuleTableModel *RulesetManager::rules()
{
    return &m_rules;
}

ClassTableModel *RulesetManager::classes()
{
    return &m_classes;
}

TSortState &RulesetManager::sortstate()
{
    return m_sort;
}

QString RulesetManager::rulefile() const
{
    return m_rulefile;
}

QString RulesetManager::classificationfile() const
{
    return m_classificationfile;
}

int RulesetManager::keptcandidates() const
{
    return m_keptcandidates;
}

bool RulesetManager::readlib(const QString &path, bool takefile)
{
    const TRulePathContext c = context();
    const std::optional<QString> resolved =
        resolverulepath(path, c.variables, c.snortexeedit, c.idsrulesetedit);
    QByteArray bytes;
    if (!resolved || !readwhole(*resolved, bytes))
        return false;
    m_rules.setmodified(false);
    // Resets the shared direction to ascending; the sort column is kept.
    m_sort.ascending = true;
    TRuleFileText file = readrulefile(bytes);
    // Only an empty table takes the file as its own: the table gets its lines, and the manager its
    // line ending, encoding and kept-candidate count, and the table counts as unmodified.
    if (takefile && m_rules.rowCount() == 0) {
        m_lineending = file.lineending;
        m_latin1 = file.latin1;
        m_keptcandidates = file.keptcandidates;
        m_rules.setfile(std::move(file));
        m_rules.setmodified(false);
        m_rulefile = *resolved;
        return true;
    }
    // Otherwise only the entries are appended, without the lines around them; with takefile the
    // path still becomes the rule file, and the modified flag is restored after appendrules has
    // set it.
    QList<TRuleEntry> entries;
    entries.reserve(file.rows.size());
    for (const TRuleRow &row : std::as_const(file.rows))
        entries.append(row.entry);
    const bool wasmodified = m_rules.modified();
    m_rules.appendrules(entries);
    if (takefile) {
        m_rules.setmodified(wasmodified);
        m_rulefile = *resolved;
    }
    return true;
}

// Parses the text like a rule file and keeps only the entries; the surrounding lines, line ending
// and encoding are dropped.
QList<TRuleEntry> RulesetManager::importrules(const QByteArray &bytes)
{
    QList<TRuleEntry> entries;
    for (const TRuleRow &row : readrulefile(bytes).rows)
        entries.append(row.entry);
    return entries;
}

// The class table and the shown path change only when the configured entry resolves and the file
// reads completely.
bool RulesetManager::readclassifications()
{
    const TRulePathContext c = context();
    const std::optional<QString> resolved =
        resolverulepath(c.classification, c.variables, c.snortexeedit, c.idsrulesetedit);
    QByteArray bytes;
    if (!resolved || !readwhole(*resolved, bytes))
        return false;
    m_classes.setclasses(readclassificationfile(bytes));
    m_classificationfile = *resolved;
    return true;
}

// With m_rulefile empty, saveruleset returns nothing and reloadruleset does nothing until another
// file is taken.
void RulesetManager::clearrules()
{
    m_rules.clear();
    m_rulefile.clear();
    m_keptcandidates = 0;
}

void RulesetManager::reloadruleset()
{
    if (m_rulefile.isEmpty())
        return;
    // The path is copied before clearrules empties m_rulefile; the emptied table makes readlib
    // take the file as its own again. If the read fails, the table stays empty with no rule file.
    const QString path = m_rulefile;
    clearrules();
    readlib(path, true);
}

RulesetManager::SaveResult RulesetManager::saveruleset(QString *error)
{
    if (m_rulefile.isEmpty())
        return SaveResult::nothing;
    // Rows are written in table order, each with the lines kept before it, then the trailer.
    const QByteArray bytes =
        writerulefile(m_rules.rows(), m_rules.trailer(), m_lineending, m_latin1);
    if (!writewhole(m_rulefile, bytes, error))
        return SaveResult::failed;
    return SaveResult::saved;
}

RulesetManager::SaveResult RulesetManager::saveclassifications(QString *error)
{
    const TRulePathContext c = context();
    // The entry as a path, like resolverulepath makes it, without asking whether it exists.
    QString target = c.classification;
    if (target.startsWith(u'$')) {
        // indexOf gives -1 for a missing separator, so max picks whichever exists, or the later
        // one when both do; split >= 2 needs a name after the '$'. Example:
        // "$RULE_PATH/classification.config" with RULE_PATH "/etc/snort" becomes "/etc/snort", the
        // separator, "classification.config".
        const qsizetype split = std::max(target.indexOf(u'/'), target.indexOf(u'\\'));
        if (split >= 2) {
            const QString reference = target.left(split);
            for (const TNetVariable &variable : c.variables) {
                // Names compare without case; the first matching variable wins.
                if (QString(u'$' + variable.name).compare(reference, Qt::CaseInsensitive) == 0) {
                    target = variable.value + QDir::separator() + target.mid(split + 1);
                    break;
                }
            }
        }
    }
    if (target.isEmpty())
        return SaveResult::nothing;
    // A bare name that does not exist is placed in the ruleset file's directory; without a ruleset
    // path there is no place to write.
    if (!QFileInfo::exists(target) && !target.contains(QDir::separator())) {
        if (c.idsrulesetedit.isEmpty())
            return SaveResult::nothing;
        target = QFileInfo(c.idsrulesetedit).absolutePath() + QDir::separator() + target;
    }
    // When resolverulepath finds an existing file, that path replaces the computed one, so the
    // file is written where it would be read from.
    const std::optional<QString> found =
        resolverulepath(c.classification, c.variables, c.snortexeedit, c.idsrulesetedit);
    if (found)
        target = *found;
    if (!writewhole(target, writeclassificationfile(m_classes.classes()), error))
        return SaveResult::failed;
    // The shown path changes only after a successful write.
    m_classificationfile = target;
    return SaveResult::saved;
}

} // namespace qv
