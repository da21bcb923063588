#pragma once

#include "console/maintenance/rotationschedule.h"

#include <QDateTime>
#include <limits>

namespace qv {

// The next rotation moment of the schedule fields, kept between the page's refreshes. The
// proposal depends on the clock only through the date and the 5-second margin before it, so it
// is computed again only when the fields change, at local midnight, or when the clock reaches the
// margin; every other refresh compares one number.
class TRotationProposal
{
public:
    void setfields(const TRotationFields &fields);
    const TRotationFields &fields() const { return m_fields; }

    // The proposal at nowMs (milliseconds since the epoch); invalid while the fields give none.
    const QDateTime &at(qint64 nowMs);

private:
    TRotationFields m_fields;
    QDateTime m_proposal;
    qint64 m_validuntilMs = std::numeric_limits<qint64>::min();
};

} // namespace qv
