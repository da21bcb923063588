#include "console/maintenance/rotationproposal.h"

#include <algorithm>

namespace qv {

void TRotationProposal::setfields(const TRotationFields &fields)
{
    m_fields = fields;
    m_validuntilMs = std::numeric_limits<qint64>::min();
}

const QDateTime &TRotationProposal::at(qint64 nowMs)
{
    if (nowMs < m_validuntilMs)
        return m_proposal;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    m_proposal = proposerotation(m_fields, now, m_proposal);
    m_validuntilMs = now.date().addDays(1).startOfDay().toMSecsSinceEpoch();
    // A proposal kept from before (no weekday chosen) may lie in the past: it stays as it is.
    if (m_proposal.isValid()) {
        const qint64 marginreachedMs = m_proposal.toMSecsSinceEpoch() - RotationMarginMs + 1;
        if (marginreachedMs > nowMs)
            m_validuntilMs = std::min(m_validuntilMs, marginreachedMs);
    }
    return m_proposal;
}

} // namespace qv
