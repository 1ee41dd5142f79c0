/*
 * Makes containers and runs their layout and painting. A container takes the whole area it is
 * resized with, whatever its location says, then hands its child area to each child in turn.
 * Drawing either leaves everything to the style manager, once a styled back has been asked for, or
 * paints a tiled image, a gradient or a fill colour itself. In the second case it saves the
 * painted rect on the draw object and then has the children draw.
 */
#include "controls/CContainer.h"

#include "controls/MakerFields.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"

namespace {

// The two ends of the gradient, top and bottom, drawn when m_color4 holds kContainerGradientMark.
constexpr uint32_t kGradientTop = 0xFF381F1Fu;
constexpr uint32_t kGradientBottom = 0xFFC08F83u;
// The colour index asked of the style manager for the button body when m_color4 is 0.
constexpr uint32_t kColorBorder = 2;

} // namespace

IControl* MakeContainer(IMObject* parent, uint32_t id)
{
    // A null parent gives null.
    return parent ? new CContainer(parent, id) : nullptr;
}

IMObject* MakeContainer(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    int32_t id = 0;
    if (!parent || !TplInt(&c, &id))
        return nullptr;
    *cursor = c;
    return MakeContainer(parent, uint32_t(id));
}

CContainer::CContainer(IMObject* parent, uint32_t id) : CControl(parent, id)
{
    // m_color4 of 0 makes the fill colour come from the style manager when drawing.
    m_loc = CTRLLOC{CTRLLOC_ALL, 0, 0, 0, 0, 0};
    m_color4 = 0;
}

void* CContainer::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_CONTAINER);
    case MSG_CtlResize: return OnContainerResize(MPPTR);
    case MSG_CtlKey: return IM_RTN_NOTHING;   // keys go nowhere, Esc included
    case MSG_CtlDraw: return OnContainerDraw();
    case MSG_CtlSetBackImage: m_back = static_cast<IImage*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlUseStyledBack: return OnUseStyledBack(MPPTR);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_CTL || cls == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CContainer::OnUseStyledBack(MSGP)
{
    m_styled = 1;
    // The styled flag is set here and nothing shown clears it. Every draw after this is done by
    // the style manager.
    m_back = static_cast<IImage*>(MPPTR);
    return IM_RTN_NOTHING;
}

// The whole area, whatever the location says; docked children share it.
void* CContainer::OnContainerResize(MSGP)
{
    MPARMPTR(const RECT*, area);
    // The draw object is refreshed from the parent even while the container is hidden.
    if (IMObject* parent = Parent())
        m_draw = static_cast<IMObject*>(parent->Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !area)
        return IM_RTN_NOTHING;
    // SetRect marks the parent's hit table stale only when the rect actually changes.
    SetRect(*area);
    m_inner = m_childArea = *area;
    // Children get m_childArea in order, and docked ones cut their strips off it.
    SendChildren(MSG_CtlResize, &m_childArea);
    m_laidOut = 1;
    return IM_RTN_NOTHING;
}

void* CContainer::OnContainerDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!draw)
        return IM_RTN_NOTHING;
    // The styled path returns early: it saves no rect and sends no draw to the children, because
    // the style manager paints them.
    if (m_styled && style) {
        auto* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr));
        style->UIStylePaintCtlBack(window ? window : this, &m_rect, UIE_CONTAINER);
        style->UIStylePaintChildren(this, &m_rect);
        style->UIStylePaintCtlFrame(window ? window : this, &m_rect, UIE_CONTAINER);
        return IM_RTN_NOTHING;
    }
    if (m_back) {
        draw->DrawImageTiled(m_back, m_rect);
    } else if (m_color4 == kContainerGradientMark) {
        draw->DrawGradient(0, kGradientTop, kGradientBottom, m_rect);
    } else {
        uint32_t fill = m_color4;
        // With no style manager the fill stays colour 0.
        if (fill == 0 && style)
            fill = style->UIStyleGetColor(UIE_BUTTON, kUIStateBody, kColorBorder);
        draw->DrawSetFillColor(fill);
        draw->DrawFillRect(m_rect);
    }
    // Children that restore their background find this one.
    draw->DrawSaveRect(m_rect);
    DbSendImmediate(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}
