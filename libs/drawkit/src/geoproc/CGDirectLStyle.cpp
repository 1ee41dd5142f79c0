#include "geoproc/CGDirectLStyle.h"

#include <cmath>
#include <cstring>
#include <new>

ILStyleIB* MakeCGDirectLStyle()
{
    return new (std::nothrow) CGDirectLStyle();
}

void* CGDirectLStyle::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPSetStyleSource: m_source = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_LStyleSetDirect: return OnSetDirect(MPPTR);
    case MSG_LStyleApply: return OnApply(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The record comes from a drawing: a dash list longer than the field holds,
// or a number that is not finite, is refused and the pattern becomes solid.
void* CGDirectLStyle::OnSetDirect(MSGP)
{
    MPARMPTR(const uint8_t*, rec);
    m_dashCount = 0;
    m_unit = 1.0;
    m_nextDash = 0;
    m_dashesLeft = 0;
    m_penDown = 1;
    if (!rec)
        return IM_RTN_NOTHING;
    std::memcpy(m_lineDef, rec, kDirectLineHeader);
    float unit;
    uint16_t count;
    std::memcpy(&unit, rec + kDirectLineUnitAt, sizeof unit);
    std::memcpy(&count, rec + kDirectLineCountAt, sizeof count);
    if (count > kDirectLineMaxDashes || !std::isfinite(unit))
        return IM_RTN_NOTHING;
    float dashes[kDirectLineMaxDashes];
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(&dashes[i], rec + kDirectLineHeader + i * sizeof(float), sizeof(float));
        if (!std::isfinite(dashes[i]))
            return IM_RTN_NOTHING;
    }
    std::memcpy(m_dashes, dashes, count * sizeof(float));
    m_dashCount = count;
    m_unit = unit <= 0.0f ? 1.0 : double(unit);
    m_dashesLeft = count;
    return IM_RTN_NOTHING;
}

// One step along a segment: pos advances by the next dash as a fraction of
// the segment; the answer says whether the piece just passed is drawn. The
// pattern restarts with every segment and a run never carries over.
void* CGDirectLStyle::OnApply(MSGP)
{
    MPARMPTR(MSGS_LStyleApply*, pmsg);
    double& pos = *pmsg->pos;
    if (pos == 0.0) {
        m_penDown = 1;
        m_dashesLeft = 0;
    }
    if (m_dashesLeft == 0) {
        m_nextDash = 0;
        m_dashesLeft = m_dashCount;
        m_penDown = 1;
        if (m_dashCount == 0) {
            pos = 1.0;
            return IM_RTN_TRUE;
        }
    }
    double e = m_dashes[m_nextDash++];
    --m_dashesLeft;
    double len = m_unit * e / *pmsg->segLen;
    // A segment of no length gives no finite fraction: the run reaches its end.
    if (!(len > 0.0) || !std::isfinite(len) || 1.0 - pos <= len) {
        pos = 1.0;
        return MRTNVAL(m_penDown);
    }
    pos += len;
    uint32_t answer = m_penDown;
    m_penDown ^= 1;
    return MRTNVAL(answer);
}
