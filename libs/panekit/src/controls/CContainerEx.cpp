/*
 * Makes containers that are placed by their CTRLLOC through CControl's resize, like any other
 * control. They are always painted by the style manager as a menu bar: back, children, then frame.
 */
#include "controls/CContainerEx.h"

#include "controls/MakerFields.h"
#include "panekit/style/IUIStyleMgr.h"

namespace {

constexpr uint32_t kPaletteBack = 49;   // a palette colour: page 0, entry 49

} // namespace

IControl* MakeContainerEx(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CContainerEx(parent, id, *loc);
}

IMObject* MakeContainerEx(const char16_t** cursor, IMObject** parentTop)
{
    // MakeFromIdLoc reads the id and location from the template and passes them to the maker.
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeContainerEx(parent, id, loc);
    });
}

CContainerEx::CContainerEx(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CControl(parent, id)
{
    m_loc = loc;
    m_color4 = kPaletteBack;
}

void* CContainerEx::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_CONTAINER);
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlDraw: return OnContainerDraw();
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_CTL || cls == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CContainerEx::OnContainerDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    // Without a style manager nothing is drawn, the children included.
    if (!style)
        return IM_RTN_NOTHING;
    auto* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
    style->UIStylePaintCtlBack(window ? window : this, &m_rect, UIE_MENUBAR);
    style->UIStylePaintChildren(this, &m_rect);
    style->UIStylePaintCtlFrame(window ? window : this, &m_rect, UIE_MENUBAR);
    return IM_RTN_NOTHING;
}
