#include "console/snortconf/confmerge.h"

#include "console/snortconf/configlines.h"
#include "console/snortconf/confrendering.h"
#include "console/snortconf/sequencealign.h"
#include "console/snortconf/snortconfig.h"

#include <optional>

namespace qv {

namespace {

// A place for new lines: before or after a statement, or at the end of the file.
struct Place
{
    int statement = -1; // -1: the end of the file
    bool after = false;
};

using StatementLists = QList<QList<int>>;

class Merger
{
public:
    Merger(const TSnortConfig &config, const TInlineSettings &settings);
    QByteArray text() const;

private:
    void indexstatements();
    void mergeconfig();
    void mergepreprocessors();
    void mergeclassification();
    void mergelist(const QStringList &old, const QStringList &now, const StatementLists &owned,
                   TStatementRank rank);
    // Replaces the statements of one item by its new lines, or places them when it had none.
    void replace(const QList<int> &owned, const QStringList &now, Place fallback);
    void insert(Place place, const QStringList &lines);
    Place rankplace(TStatementRank rank) const;

    const TSnortConfig &m_config;
    const TInlineSettings &m_settings;
    const TConfDocument &m_document;
    const TConfSnapshot &m_snapshot;
    const TConfRendering m_now;

    QList<QStringList> m_before;
    QList<QStringList> m_after;
    QList<bool> m_keep;
    QStringList m_atend;

    StatementLists m_variables;
    StatementLists m_unsupported;
    StatementLists m_outputs;
    StatementLists m_rulefiles;
    std::array<QList<int>, preprocessorcount> m_preprocessors;
    QHash<QString, QList<int>> m_configs;
    QList<int> m_classification;
};

Merger::Merger(const TSnortConfig &config, const TInlineSettings &settings)
    : m_config(config), m_settings(settings), m_document(config.document),
      m_snapshot(config.document.snapshot), m_now(renderconf(config, settings))
{
    const qsizetype count = m_document.statements.size();
    m_before.resize(count);
    m_after.resize(count);
    m_keep.fill(true, count);
    indexstatements();

    // In the order of the sections, so that new lines placed at one spot keep that order too.
    mergeconfig();
    const TConfRendering &old = m_snapshot.rendering;
    mergelist(old.variables, m_now.variables, m_variables, TStatementRank::variable);
    mergepreprocessors();
    mergelist(old.unsupported, m_now.unsupported, m_unsupported, TStatementRank::preprocessor);
    mergelist(old.outputs, m_now.outputs, m_outputs, TStatementRank::output);
    mergeclassification();
    mergelist(old.rulefiles, m_now.rulefiles, m_rulefiles, TStatementRank::include);
}

void Merger::indexstatements()
{
    const TConfRendering &old = m_snapshot.rendering;
    m_variables.resize(old.variables.size());
    m_unsupported.resize(old.unsupported.size());
    m_outputs.resize(old.outputs.size());
    m_rulefiles.resize(old.rulefiles.size());
    const auto add = [](StatementLists &lists, int index, int statement) {
        if (index >= 0 && index < lists.size())
            lists[index].append(statement);
    };
    for (int i = 0; i < m_document.statements.size(); ++i) {
        const TConfStatement &statement = m_document.statements.at(i);
        switch (statement.owner) {
        case TStatementOwner::kept:
            break;
        case TStatementOwner::config:
            m_configs[statement.configkey].append(i);
            break;
        case TStatementOwner::variable:
            add(m_variables, statement.index, i);
            break;
        case TStatementOwner::preprocessor:
            m_preprocessors[size_t(statement.index)].append(i);
            break;
        case TStatementOwner::unsupported:
            add(m_unsupported, statement.index, i);
            break;
        case TStatementOwner::output:
            add(m_outputs, statement.index, i);
            break;
        case TStatementOwner::rulefile:
            add(m_rulefiles, statement.index, i);
            break;
        case TStatementOwner::classification:
            m_classification.append(i);
            break;
        }
    }
}

// Each config key the model writes is one item. The keys of the parameters page are the
// settings' own in inline mode: when the file was read outside inline mode they were never read
// from it, so the settings replace whatever the file says.
void Merger::mergeconfig()
{
    const QSet<QString> owned = ownedconfigkeys(m_settings);
    QStringList keys = m_now.configkeys;
    for (const QString &key : owned) {
        if (!keys.contains(key))
            keys.append(key);
    }
    const QSet<QString> detection = ownedconfigkeys(TInlineSettings{});
    for (const QString &key : std::as_const(keys)) {
        if (!owned.contains(key))
            continue;
        const QStringList now = m_now.config.value(key);
        const bool unread = !m_snapshot.inlineread && !detection.contains(key);
        if (!unread && m_snapshot.rendering.config.value(key) == now)
            continue;
        replace(m_configs.value(key), now, rankplace(TStatementRank::config));
    }
}

// A preprocessor the file did not have goes beside its neighbours in the writer's order.
void Merger::mergepreprocessors()
{
    for (const TPreprocessor preprocessor : allpreprocessors) {
        const int at = int(preprocessor);
        const QStringList &now = m_now.preprocessors[size_t(at)];
        if (m_snapshot.rendering.preprocessors[size_t(at)] == now)
            continue;
        std::optional<Place> place;
        for (int earlier = at - 1; earlier >= 0 && !place; --earlier) {
            if (!m_preprocessors[size_t(earlier)].isEmpty())
                place = Place{m_preprocessors[size_t(earlier)].last(), true};
        }
        for (int later = at + 1; later < preprocessorcount && !place; ++later) {
            if (!m_preprocessors[size_t(later)].isEmpty())
                place = Place{m_preprocessors[size_t(later)].first(), false};
        }
        replace(m_preprocessors[size_t(at)], now,
                place.value_or(rankplace(TStatementRank::preprocessor)));
    }
}

// The classification file is written before the rule files; no include line for an empty path.
void Merger::mergeclassification()
{
    const QString &label = m_config.ruleclassificationlabel;
    if (label == m_snapshot.classification)
        return;
    Place place = rankplace(TStatementRank::include);
    for (int i = 0; i < m_document.statements.size(); ++i) {
        if (m_document.statements.at(i).rank == TStatementRank::include) {
            place = {i, false};
            break;
        }
    }
    const QStringList now =
        label.isEmpty() ? QStringList() : QStringList{QStringLiteral("include ") + label};
    replace(m_classification, now, place);
}

// Items that kept their form keep their statements. A run of new or changed items takes the
// place of the removed items between the same neighbours, else follows the item before it.
void Merger::mergelist(const QStringList &old, const QStringList &now, const StatementLists &owned,
                       TStatementRank rank)
{
    const QList<int> pairs = alignsequences(old, now);
    QList<bool> paired(old.size(), false);
    for (const int pair : pairs) {
        if (pair >= 0)
            paired[pair] = true;
    }
    for (qsizetype o = 0; o < old.size(); ++o) {
        if (!paired.at(o)) {
            for (const int statement : owned.at(o))
                m_keep[statement] = false;
        }
    }

    int previousold = -1;
    int lastplaced = -1;
    qsizetype j = 0;
    while (j < now.size()) {
        if (pairs.at(j) >= 0) {
            previousold = pairs.at(j);
            if (!owned.at(previousold).isEmpty())
                lastplaced = owned.at(previousold).last();
            ++j;
            continue;
        }
        qsizetype end = j;
        QStringList lines;
        while (end < now.size() && pairs.at(end) < 0)
            lines += now.at(end++).split(u'\n');
        const int nextold = end < now.size() ? pairs.at(end) : int(old.size());

        std::optional<Place> place;
        for (int o = previousold + 1; o < nextold && !place; ++o) {
            if (!owned.at(o).isEmpty())
                place = Place{owned.at(o).first(), false};
        }
        if (!place && lastplaced >= 0)
            place = Place{lastplaced, true};
        for (int o = nextold; o < old.size() && !place; ++o) {
            if (!owned.at(o).isEmpty())
                place = Place{owned.at(o).first(), false};
        }
        insert(place.value_or(rankplace(rank)), lines);
        j = end;
    }
}

void Merger::replace(const QList<int> &owned, const QStringList &now, Place fallback)
{
    for (const int statement : owned)
        m_keep[statement] = false;
    insert(owned.isEmpty() ? fallback : Place{owned.first(), false}, now);
}

void Merger::insert(Place place, const QStringList &lines)
{
    if (place.statement < 0)
        m_atend += lines;
    else if (place.after)
        m_after[place.statement] += lines;
    else
        m_before[place.statement] += lines;
}

// Where lines of a kind the file lacks go: after the last statement of that kind, else after
// the last statement of an earlier kind, else before the first of a later kind.
Place Merger::rankplace(TStatementRank rank) const
{
    const QList<TConfStatement> &statements = m_document.statements;
    for (int i = int(statements.size()) - 1; i >= 0; --i) {
        if (statements.at(i).rank == rank)
            return {i, true};
    }
    for (int i = int(statements.size()) - 1; i >= 0; --i) {
        const TStatementRank other = statements.at(i).rank;
        if (other != TStatementRank::none && other < rank)
            return {i, true};
    }
    for (int i = 0; i < statements.size(); ++i) {
        if (statements.at(i).rank > rank)
            return {i, false};
    }
    return {};
}

QByteArray Merger::text() const
{
    TConfigLines lines;
    const QList<TConfStatement> &statements = m_document.statements;
    for (int i = 0; i < statements.size(); ++i) {
        for (const QString &line : m_before.at(i))
            lines.add(line);
        if (m_keep.at(i)) {
            const TConfStatement &statement = statements.at(i);
            for (int l = statement.firstline; l < statement.firstline + statement.linecount; ++l)
                lines.add(m_document.lines.at(l));
        }
        for (const QString &line : m_after.at(i))
            lines.add(line);
    }
    for (const QString &line : m_atend)
        lines.add(line);
    return lines.text();
}

} // namespace

QByteArray mergeconf(const TSnortConfig &config, const TInlineSettings &settings)
{
    return Merger(config, settings).text();
}

} // namespace qv
