#pragma once

#include <QString>

namespace qv {

// One rule of a rule file, as the ruleset management window shows it.
struct TRuleEntry
{
    bool enabled = true; // false when the rule line was commented out with "#"
    QString msg;         // without quotes
    QString action;      // alert, log, activate, dynamic or pass
    QString protocol;
    QString srcaddr;
    QString srcport;
    QString direction;
    QString dstaddr;
    QString dstport;
    QString options; // the option list without msg and without the enclosing parentheses

    bool operator==(const TRuleEntry &) const = default;
};

// One class of the classification file.
struct TClassification
{
    QString name;
    QString description;
    QString priority;

    bool operator==(const TClassification &) const = default;
};

} // namespace qv
