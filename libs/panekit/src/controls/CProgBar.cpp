#include "controls/CProgBar.h"

#include <cmath>
#include <new>

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"

IProgBarCtl* MakeProgBar(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t maximum, uint32_t position)
{
    if (!parent || !loc)
        return nullptr;
    // The values are 32-bit words; a position above 2^31 reads as negative,
    // as the bar keeps it.
    return new (std::nothrow) CProgBar(parent, id, *loc, static_cast<int32_t>(maximum), static_cast<int32_t>(position));
}

// PROGBAR, id, location, maximum, position: every field is needed.
IMObject* MakeProgBar(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t maximum = 0;
    int32_t position = 0;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &maximum) || !TplInt(&c, &position))
        return nullptr;
    *cursor = c;
    return MakeProgBar(parent, id, &loc, static_cast<uint32_t>(maximum), static_cast<uint32_t>(position));
}

CProgBar::CProgBar(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t maximum, int32_t position)
    : IProgBarCtl(parent, id), m_max(maximum), m_pos(position)
{
    m_loc = loc;
    m_color4 = kToDoColor;
    m_color1 = kDoneColor;
    m_frameStyle = kFrameStyle;
}

void* CProgBar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PROGBAR);
    case MSG_ProgBarSetMax: m_max = MsgI32(MPPTR); return IM_RTN_NOTHING;
    case MSG_ProgBarSetPos: m_pos = MsgI32(MPPTR); return IM_RTN_NOTHING;
    case MSG_ProgBarSetRefresh: m_refresh = MPPTR != nullptr; return IM_RTN_NOTHING;
    case MSG_CtlDraw: return OnProgDraw();
    }
    return MSGFWDBASE(CControl, MSGID);
}

int32_t CProgBar::DoneWidth(int32_t position, int32_t maximum, int32_t width)
{
    if (width <= 0)
        return 0;
    // A maximum of 0 divides to infinity or not-a-number: an empty bar.
    const double part = maximum == 0 ? 0.0 : double(position) / double(maximum) * double(width);
    if (!(part > 0.0))
        return 0;
    if (part >= double(width))
        return width;
    return static_cast<int32_t>(std::trunc(part));
}

void* CProgBar::OnProgDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const int32_t width = m_rect.right - m_rect.left;
    const int32_t split = m_rect.left + DoneWidth(m_pos, m_max, width);
    // The to-do part is filled second: the shared column at the split
    // belongs to it, so a bar at 0 shows no done pixel.
    draw->DrawSetFillColor(m_color1);
    draw->DrawFillRect(RECT{m_rect.left, m_rect.top, split, m_rect.bottom});
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(RECT{split, m_rect.top, m_rect.right, m_rect.bottom});
    draw->DrawFrame(m_frameStyle, m_rect);
    if (m_refresh)
        Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}
