#pragma once

#include "console/ruletools/ruleentry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// "config classification: " lines: name, description, priority.
QList<TClassification> readclassificationfile(const QByteArray &bytes);

// The class names in file order, as the rule wizard offers them.
QStringList classnames(const QByteArray &bytes);

// The whole file: a version comment, the explanation block, then one line a class.
QByteArray writeclassificationfile(const QList<TClassification> &classes);

} // namespace qv
