#pragma once

#include "console/ruletools/classtablemodel.h"
#include "console/ruletools/rulesort.h"
#include "console/ruletools/ruletablemodel.h"
#include "console/snortconf/netvariable.h"

#include <QObject>
#include <QString>
#include <functional>

namespace qv {

// Where the rule tools find their files: the configuration's variables, its classification entry
// and the two paths resolverulepath needs.
struct TRulePathContext
{
    QList<TNetVariable> variables;
    QString classification; // as written in the configuration file
    QString snortexeedit;
    QString idsrulesetedit;
};

// The state and the file work of the ruleset management window, without widgets: the rule table
// of one rule file, the class table of the classification file, the shared sort state.
class RulesetManager : public QObject
{
    Q_OBJECT

public:
    enum class SaveResult
    {
        nothing, // no rule file, or no place for the classification file
        saved,
        failed
    };

    explicit RulesetManager(QObject *parent = nullptr);

    void setcontext(std::function<TRulePathContext()> context);
    const std::function<TRulePathContext()> &contextsource() const;
    TRulePathContext context() const;

    RuleTableModel *rules();
    ClassTableModel *classes();
    TSortState &sortstate();

    // The rule file path, empty until a file was read completely.
    QString rulefile() const;
    QString classificationfile() const; // confname: "-" until a file was read

    // Reads a rule file (a path as written in the configuration) and appends its rules. With
    // takefile the table is the file's: its lines are kept for the save and its path becomes the
    // rule file; without (an import) only the rules are appended. False when no file was read.
    bool readlib(const QString &path, bool takefile);
    // An empty table without a rule file, so that nothing is saved over a file not read.
    void clearrules();
    // Reads the classification file of the configuration into the class table.
    bool readclassifications();
    void reloadruleset();
    SaveResult saveruleset(QString *error = nullptr);
    SaveResult saveclassifications(QString *error = nullptr);
    // Lines that begin like a rule but do not fit the rule format in the last file read: they
    // are not in the table and are written back as they stand.
    int keptcandidates() const;

    // The rules of an import text, as readlib takes them from a file without a path of its own.
    static QList<TRuleEntry> importrules(const QByteArray &bytes);

private:
    std::function<TRulePathContext()> m_context;
    TSortState m_sort;
    RuleTableModel m_rules;
    ClassTableModel m_classes;
    QString m_rulefile;
    QString m_classificationfile = QStringLiteral("-");
    QString m_lineending = QStringLiteral("\n");
    bool m_latin1 = false;
    int m_keptcandidates = 0;
};

} // namespace qv
