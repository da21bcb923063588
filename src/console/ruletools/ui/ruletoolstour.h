#pragma once

#include "console/ruletools/ui/ruletoolswindows.h"

#include <QString>

class QPixmap;

namespace qv {

// Pictures of the rule tool windows for scripts/screenshots: the management window in rule and
// class mode on sample files, every page of the rule wizard and the import window.
class RuleToolsTour
{
public:
    RuleToolsTour(RuleToolsWindows windows, QString folder);
    bool run(QString *error);

private:
    bool save(const QPixmap &picture, const QString &name, QString *error);

    RuleToolsWindows m_windows;
    QString m_folder;
};

} // namespace qv
