#include "controls/CDividerBar.h"

#include <algorithm>
#include <cstdint>

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

// Frame-edge cursors: 1 the top edge (up-down), 2 the right edge (left-right).
constexpr uint32_t kCursorUpDown = 1;
constexpr uint32_t kCursorLeftRight = 2;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The bar takes the border colour of the button element's body.
constexpr uint32_t kColorElement = UIE_BUTTON;
constexpr uint32_t kColorIndexBorder = 2;

} // namespace

IControl* MakeDividerBar(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CDividerBar(parent, id, *loc);
}

// "id, location, two integers": all four are required; the integers are
// read and have no use.
IMObject* MakeDividerBar(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t unused1 = 0, unused2 = 0;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &unused1) || !TplInt(&c, &unused2))
        return nullptr;
    *cursor = c;
    return MakeDividerBar(parent, id, &loc);
}

CDividerBar::CDividerBar(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id)
{
    m_loc = loc;
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
    m_color0 = kOpaqueBlack;
}

void* CDividerBar::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_CtlResize: return OnBarResize(MPPTR);
    case MSG_CtlMouse: return OnBarMouse(MPPTR);
    case MSG_CtlDraw: return OnBarDraw();
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CDividerBar::OnBarResize(MSGP)
{
    CControl::Msg(MSG_CtlResize, MPPTR);
    m_vertical = (m_rect.right - m_rect.left) < (m_rect.bottom - m_rect.top) ? 1 : 0;
    return IM_RTN_NOTHING;
}

void CDividerBar::Remember(const MOUSEPKT& p)
{
    m_stepRect = m_rect;
    m_stepX = p.x;
    m_stepY = p.y;
}

void* CDividerBar::OnBarMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    IWinMgr* mgr = KvWinMgr();
    if (mgr)
        mgr->WinMgrSetCursor(m_vertical ? kCursorLeftRight : kCursorUpDown);
    switch (p->code) {
    case MC_LDOWN:
        if (mgr)
            mgr->WinMgrSetCapture(this);
        Remember(*p);
        m_stepSX = p->sx;
        m_stepSY = p->sy;
        break;
    case MC_LUP:
        if (mgr)
            mgr->WinMgrSetCapture(nullptr);
        break;
    case MC_LDRAG: Step(*p); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// One drag step: offered to the notify target, which may refuse it (the
// pointer then goes back where the last accepted step left it); then the
// control before the bar grows or shrinks by the step and the parent lays
// its children out again. A bar with nothing before it resizes nothing.
void CDividerBar::Step(const MOUSEPKT& p)
{
    m_delta = m_vertical ? p.x - m_stepX : p.y - m_stepY;
    if (m_notify) {
        MSGS_CtlDividerDrag d{m_vertical ? m_delta : 0, m_vertical ? 0 : m_delta, m_id};
        if (MsgBool(m_notify->Msg(MSG_CtlDividerDrag, &d))) {
            m_stepSX = p.sx;
            m_stepSY = p.sy;
        } else {
            m_delta = 0;
            MSGS_WinMgrPoint back{m_stepSX, m_stepSY};
            if (IMObject* mgr = pgp[hWinMgr])
                mgr->Msg(MSG_WinMgrSetCursorPos, &back);
        }
    }
    IDbObject* before = DbPriorMain();
    auto* neighbour = before ? static_cast<CTRLLOC*>(before->Msg(MSG_CtlGetLoc, nullptr)) : nullptr;
    if (!neighbour)
        return;
    neighbour->type = m_loc.type;
    const int64_t size = int64_t(neighbour->size) + m_delta;
    neighbour->size = int32_t(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
    if (m_parent)
        m_parent->Msg(MSG_CtlRelocate, nullptr);
    if (auto* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        window->Msg(MSG_CtlChanged, MsgParmBool(true));
    Remember(p);
}

void* CDividerBar::OnBarDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!draw || !style)
        return IM_RTN_NOTHING;
    draw->DrawSetFillColor(style->UIStyleGetColor(kColorElement, kUIStateBody, kColorIndexBorder));
    draw->DrawFillRect(m_rect);
    draw->DrawSaveRect(m_rect);
    return IM_RTN_NOTHING;
}
