#pragma once

#include <QString>

namespace qv {

class AlertLogText;

// The alert around a place in the text log, for the text page's context menu. An alert of the
// fast format is one line; one of the full format is the block from its "[**]" line to the next
// blank line, with the addresses a line or two below.
struct AlertAt
{
    QString gid;
    QString sid;
    // The source address of the alert's "a -> b" part, without its port.
    QString source;

    bool found() const { return !sid.isEmpty() || !source.isEmpty(); }
};

AlertAt alertatposition(const AlertLogText &text, qint64 position);

} // namespace qv
