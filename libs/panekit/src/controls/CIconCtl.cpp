/*
 * Makes and runs an icon control, a picture button painted through the style painter. The template
 * maker reads the common button fields plus an image name, and the SWITCH option chooses the
 * switch behaviour. Mouse packets move the state among normal, hover and selected, and each change
 * goes out as MSG_CtlChanged. A notify target, when set, hears of presses through MSG_BtnNotify.
 */
#include "controls/CIconCtl.h"

#include "controls/MakerFields.h"
#include "controls/StylePaint.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

IButtonCtl* MakeIconCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName, bool isSwitch)
{
    if (!parent || !loc)
        return nullptr;
    return new CIconCtl(parent, id, *loc, imageName, isSwitch);
}

IMObject* MakeIconCtl(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string name;
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &name); }))
        return nullptr;
    return MakeIconCtl(f.parent, f.id, &f.loc, name.c_str(), TplHasOption(f.option, u"SWITCH"));
}

CIconCtl::CIconCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName, bool isSwitch)
    : CPictureBase(parent, id, loc, imageName), m_switch(isSwitch ? 1 : 0)
{
}

void* CIconCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_ICON);
    case MSG_CtlDraw: return OnIconDraw();
    case MSG_CtlMouse: return OnIconMouse(MPPTR);
    }
    return MSGFWDBASE(CPictureBase, MSGID);
}

// Without a picture the icon still shows its background and border.
void* CIconCtl::OnIconDraw()
{
    // Nothing is drawn when BeginStylePaint yields no style.
    const auto [style, draw] = BeginStylePaint(this, m_shown && m_laidOut, UIE_ICON, m_state);
    if (!style)
        return IM_RTN_NOTHING;
    if (const IMGBITS* bits = m_picture ? m_picture->ImgGetBits() : nullptr) {
        const int32_t w = int32_t(bits->width), h = int32_t(bits->height);
        // The +1 rounds the centring: with right - left = 20 (21 pixels wide) and a 10-pixel
        // picture, (20 - 10 + 1) / 2 = 5, which leaves 5 pixels on the left and 6 on the right.
        draw->DrawImage(m_picture, m_rect.left + (m_rect.right - m_rect.left - w + 1) / 2,
                        m_rect.top + (m_rect.bottom - m_rect.top - h + 1) / 2);
    }
    style->UIStylePaintBorder(m_state);
    style->UIStylePaintGlyph(m_state);
    return IM_RTN_NOTHING;
}

void CIconCtl::Changed()
{
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CIconCtl::Notify(bool down)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify n{m_id, this, uint8_t(down ? 1 : 0)};
    m_notify->Msg(MSG_BtnNotify, &n);
}

void* CIconCtl::OnIconMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    // A latched switch answers only the press that lets it go.
    if (m_switch && m_latched) {
        if (p->code == MC_LDOWN) {
            m_state = CTRLSTATE_HOVER;
            Changed();
            // Clearing the latch sends the next press through the switch below, so that press
            // latches the switch again.
            m_latched = 0;
            Notify(false);
        }
        return IM_RTN_NOTHING;
    }
    switch (p->code) {
    case MC_LDOWN:
        m_state = CTRLSTATE_SELECTED;
        Changed();
        // While the switch is latched, the early return above drops every packet except a press,
        // so the selected state holds through moves, releases and leaves until the next press.
        if (m_switch) {
            m_latched = 1;
            Notify(true);
        }
        break;
    case MC_LUP:
        // A plain icon notifies on release, always with down = true, and goes back to normal.
        if (!m_switch) {
            m_state = CTRLSTATE_NORMAL;
            Changed();
            Notify(true);
        }
        break;
    case MC_MOVE:
        // The test makes a run of moves send MSG_CtlChanged only once.
        if (m_state != CTRLSTATE_HOVER) {
            m_state = CTRLSTATE_HOVER;
            Changed();
        }
        break;
    case MC_LEAVE:
        m_state = CTRLSTATE_NORMAL;
        Changed();
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
