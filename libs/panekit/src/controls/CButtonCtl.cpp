/*
 * Builds and runs the self-painted button, made either from arguments or from a template whose
 * style word picks the BUTTONTYPE. Mouse presses and releases move m_state, copy it or m_value
 * into the bound variable, take and drop the capture, and report to m_notify, repainting through
 * MSG_CtlDraw. Painting lays out the fill, mark, caption, picture, frame and default outline from
 * the current state. It also records m_markBox, which the next check-box press is tested against.
 */
#include "controls/CButtonCtl.h"

#include <algorithm>

#include "basekit/rsc/IRscMgr.h"
#include "basekit/strings/NoCase.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kCheckImage = 8;    // 8 + state: "chkno.bmp", "chkyes.bmp"
constexpr uint32_t kRadioImage = 10;   // 10 + state: "rbtnno.bmp", "rbtnyes.bmp"

// The BUTTON keyword's style words, BUTTONTYPE 1 to 7 in order.
const char16_t* const kStyleWords[] = {u"BTN3D", u"SWITCH", u"TRAY", u"CHECKBOX", u"RADIOBTN", u"NOFRAME", u"FLAT"};

} // namespace

std::u16string BtnCaption(const char16_t* text)
{
    if (!text)
        return std::u16string();
    std::u16string s(text);
    if (s.size() > kBtnMaxCaption)
        s.resize(kBtnMaxCaption);
    return s;
}

IButtonCtl* MakeButtonCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, BUTTONTYPE type, int32_t value,
                          const char16_t* caption, const char16_t* caption2, bool endDlg, bool isDefault)
{
    // Without a parent or a location nothing is made; the location is copied into the button.
    if (!parent || !loc)
        return nullptr;
    auto* b = new CButtonCtl(parent, id, *loc, type, value);
    b->Msg(MSG_CtlSetEndDlg, MsgParmBool(endDlg));
    b->Msg(MSG_CtlSetDefault, MsgParmBool(isDefault));
    b->BtnSetText(caption);
    b->BtnSetText2(caption2);
    return b;
}

// BUTTON: id, location, style word, value (after RADIOBTN only), caption,
// second caption, option word.
IMObject* MakeButtonCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string style, caption, caption2, option;
    // A field that fails to read returns null and leaves *cursor untouched; the cursor moves only
    // after every field has read.
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplWord(&c, &style))
        return nullptr;
    const auto* word = std::find_if(std::begin(kStyleWords), std::end(kStyleWords),
                                    [&](const char16_t* w) { return kvtext::EqualNoCase(style, w); });
    if (word == std::end(kStyleWords))
        return nullptr;
    // Style words match without regard to case and map by position: "radiobtn", at index 4,
    // becomes BUTTONTYPE 5.
    const auto type = BUTTONTYPE(word - std::begin(kStyleWords) + 1);
    int32_t value = 0;
    if (type == BT_RADIOBTN && !TplInt(&c, &value))
        return nullptr;
    if (!TplString(&c, &caption) || !TplString(&c, &caption2) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeButtonCtl(parent, id, &loc, type, value, caption.c_str(), caption2.c_str(),
                         TplHasOption(option, u"ENDDLG"), TplHasOption(option, u"DEFAULT"));
}

CButtonCtl::CButtonCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, BUTTONTYPE type, int32_t value)
    : IButtonCtl(parent, id), m_value(value), m_type(type)
{
    m_loc = loc;
    m_color4 = 0x30;
    // Switch, tray and frameless buttons never take the focus on press; the others do, and clear
    // it again on release.
    m_takesFocus = (type == BT_SWITCH || type == BT_TRAY || type == BT_NOFRAME) ? 0 : 1;
}

void* CButtonCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_BUTTON);
    case MSG_CtlMouse: return OnBtnMouse(MPPTR);
    case MSG_CtlKey: return OnBtnKey();
    case MSG_CtlDraw: return OnBtnDraw();
    case MSG_BtnSetText: return OnSetText(MPPTR);
    case MSG_BtnSetText2: return OnSetText2(MPPTR);
    case MSG_BtnSetImage: return OnSetImage(MPPTR);
    case MSG_BtnSetState: return OnSetState(MPPTR);
    case MSG_BtnGetState: return MRTNVAL(m_state);
    case MSG_BtnBindVar: return OnBindVar(MPPTR);
    case MSG_BtnSetDefault: return OnBtnSetDefault(MPPTR);
    case MSG_BtnSetValue: m_value = MsgI32(MPPTR); return IM_RTN_NOTHING;
    }
    // Unhandled messages of the MSGC_CTL and MSGC_DBOBJ classes go on to CControl; any other
    // message gets IM_RTN_NOTHING.
    if ((MSGID & MSGC_MASK) == MSGC_CTL || (MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_NOTHING;
}

void CButtonCtl::Draw()
{
    // Painting goes through the virtual Msg, so a derived class that handles MSG_CtlDraw paints in
    // place of OnBtnDraw.
    Msg(MSG_CtlDraw, nullptr);
}

void CButtonCtl::Notify(uint32_t state)
{
    if (!m_notify)
        return;
    MSGS_BtnNotify n{m_id, this, uint8_t(state)};
    m_notify->Msg(MSG_BtnNotify, &n);
}

void* CButtonCtl::OnBtnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    ShowArrow();
    if (!p)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN: OnLeftDown(*p); break;
    case MC_LUP: OnLeftUp(); break;
    // A right press only reports itself and may end the dialog; state and capture stay as they
    // are.
    case MC_RDOWN:
        if (m_notify) {
            MSGS_BtnRightClick r{m_id, this};
            m_notify->Msg(MSG_BtnRightClick, &r);
        }
        EndDialogIfMarked();
        break;
    case MC_LDRAG:
        // Dragged off the button: shown up again, the bound variable keeps
        // its value.
        if (!SvcPtInRect(p->x, p->y, m_rect)) {
            m_state = 0;
            CaptureMouse(false);
            Draw();
        }
        break;
    // Clearing m_pressed sends the later release down OnLeftUp's early path, which only drops the
    // capture.
    case MC_LEAVE: m_pressed = 0; break;
    case MC_LDBLCLK:
        // A double click on a 3D button is reported as one whole click, 1 then 0.
        if (m_type == BT_BTN3D) {
            Notify(1);
            Notify(0);
        }
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void CButtonCtl::OnLeftDown(const MOUSEPKT& p)
{
    m_pressed = 1;
    if (m_takesFocus) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetFocus, this);
    }
    switch (m_type) {
    // A 3D button goes down and reports 1 at once; switches and check boxes change state only on
    // release.
    case BT_BTN3D:
        m_state = 1;
        CaptureMouse(true);
        Draw();
        Notify(1);
        break;
    case BT_SWITCH:
        CaptureMouse(true);
        Draw();
        break;
    case BT_TRAY:
    case BT_NOFRAME: Draw(); break;
    case BT_CHECKBOX:
        // A check box captures the mouse only for a press inside the mark square that the last
        // paint placed.
        if (SvcPtInRect(p.x, p.y, m_markBox)) {
            CaptureMouse(true);
            Draw();
        }
        break;
    default: break;
    }
}

void CButtonCtl::OnLeftUp()
{
    if (m_takesFocus) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetFocus, nullptr);
    }
    if (!m_pressed) {
        // A press that the mouse left still holds the capture; without
        // letting go here no other control would see the mouse again.
        IMObject* mgr = pgp[hWinMgr];
        if (mgr && mgr->Msg(MSG_WinMgrGetCapture, nullptr) == static_cast<IMObject*>(this))
            CaptureMouse(false);
        return;
    }
    m_pressed = 0;
    // A 3D button comes back up and writes 0 to its bound variable, whatever it held.
    switch (m_type) {
    case BT_BTN3D:
        m_state = 0;
        if (m_var)
            *m_var = 0;
        CaptureMouse(false);
        Draw();
        break;
    case BT_SWITCH:
    case BT_CHECKBOX:
        // Switches and check boxes toggle; the bound variable gets exactly 0 or 1.
        m_state = m_state ? 0 : 1;
        if (m_var)
            *m_var = m_state;
        CaptureMouse(false);
        Draw();
        break;
    case BT_RADIOBTN: {
        m_state = 1;
        // The variable takes this button's value: in a group valued 1, 2 and 3, clicking the
        // second stores 2, and the repaints then show only that one as set.
        if (m_var)
            *m_var = m_value;
        CaptureMouse(false);
        // Every radio button of the group paints again from the shared
        // variable.
        auto* parent = dynamic_cast<IDbObject*>(m_parent);
        IDbObject* end = parent ? parent->DbSLEnd() : nullptr;
        // Every radio button in the parent's list from DbFirstSL to DbSLEnd repaints, this one
        // included.
        for (IDbObject* c = parent ? parent->DbFirstSL() : nullptr; c && c != end; c = c->DbNextMain()) {
            auto* b = dynamic_cast<CButtonCtl*>(c);
            if (b && b->m_type == BT_RADIOBTN)
                b->Draw();
        }
        break;
    }
    default: break;
    }
    // A 3D click thus ends with 0 after the 1 sent on press; tray and frameless buttons report
    // their unchanged state.
    Notify(m_state);
    EndDialogIfMarked();
}

// Any key while the button is the default one clicks it; the key still
// counts as not taken.
void* CButtonCtl::OnBtnKey()
{
    if (!m_btnDefault || !m_notify)
        return IM_RTN_FALSE;
    m_type = BT_BTN3D;
    Notify(1);
    Notify(0);
    return IM_RTN_FALSE;
}

void* CButtonCtl::OnSetText(MSGP)
{
    // The caption is copied and cut by BtnCaption; null empties it.
    m_caption = BtnCaption(static_cast<const char16_t*>(MPPTR));
    Draw();
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnSetText2(MSGP)
{
    m_caption2 = BtnCaption(static_cast<const char16_t*>(MPPTR));
    Draw();
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnSetImage(MSGP)
{
    m_image = static_cast<IImage*>(MPPTR);
    Draw();
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnSetState(MSGP)
{
    MPARMBOOL(on);
    m_state = on ? 1 : 0;
    Draw();
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnBindVar(MSGP)
{
    MPARMPTR(int32_t*, var);
    m_var = var;
    // Binding sets the state at once, with any nonzero value counting as 1; binding null keeps the
    // current state. Nothing repaints here.
    if (var)
        m_state = *var != 0 ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnBtnSetDefault(MSGP)
{
    MPARMBOOL(on);
    m_btnDefault = on ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CButtonCtl::OnBtnDraw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    // Nothing paints until the button is shown, laid out and has a draw surface.
    if (!m_shown || !m_laidOut || !draw)
        return IM_RTN_NOTHING;
    const int32_t l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    RECT textRect = m_rect;
    // A radio button reads its state from the shared variable on each paint, which is how the
    // group repaint clears the others.
    if (m_type == BT_RADIOBTN && m_var)
        m_state = *m_var == m_value ? 1 : 0;

    uint32_t fill = m_color4;
    // Marked and frameless buttons take the parent's fill colour; all others use m_color4.
    if ((IsMarked() || m_type == BT_NOFRAME) && m_parent)
        fill = MsgU32(m_parent->Msg(MSG_CtlGetColor4, nullptr));
    draw->DrawSetFillColor(fill);
    draw->DrawFillRect(m_rect);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);

    const std::u16string& text = (m_state && !m_caption2.empty()) ? m_caption2 : m_caption;
    SIZE size{0, 0};
    draw->DrawTextSize(text.c_str(), &size);

    // The mark is centred vertically: top 0 and bottom 24 give y 4, so the box spans l + 2 to l +
    // 18 across and 4 to 20 down.
    const int32_t y = t + (b - t - kMarkSize) / 2;
    m_markBox = RECT{l + kMarkInset, y, l + kMarkInset + kMarkSize, y + kMarkSize};
    // A 100-pixel-wide button with a 40-pixel caption starts the text at l + 30; marked text
    // starts at l + 20 instead.
    int32_t textX = l + (r - l - size.cx) / 2;
    if (IsMarked()) {
        const uint32_t base = m_type == BT_CHECKBOX ? kCheckImage : kRadioImage;
        auto* rsc = GPObj<IRscMgr>(hRscMgr);
        if (auto* mark = rsc ? static_cast<IImage*>(rsc->RscPtr(base + m_state)) : nullptr)
            draw->DrawImage(mark, l + kMarkInset, y);
        textRect.left = l + kMarkInset + kMarkSize;
        textX = l + kMarkTextX;
    }
    const int32_t textY = b - (b - t - size.cy) / 2 - 2;

    if (m_image) {
        // A picture moves the text area inside the insets; a 3D button draws the picture at its
        // own size, while other styles blend it into that area.
        const int32_t x0 = IsMarked() ? l + kMarkTextX : l + kMarkInset;
        textRect = RECT{x0, t + kMarkInset, r - kMarkInset, b - kMarkInset};
        if (m_type == BT_BTN3D)
            draw->DrawImage(m_image, x0, t + kMarkInset);
        else
            draw->DrawImageBlend(m_image, &textRect, nullptr);
    }

    draw->DrawSetTextColor(m_color3);
    draw->DrawClipPush();
    draw->DrawClipRect(textRect);
    draw->DrawText(textX, textY, text.c_str());
    draw->DrawClipPop();

    // The owner paints after the caption and before the frame, so the frame and the default
    // outline lie over its drawing.
    if (m_notify) {
        MSGS_BtnOwnerDraw od{m_id, draw, &m_rect};
        m_notify->Msg(MSG_BtnOwnerDraw, &od);
    }

    switch (m_type) {
    case BT_BTN3D:
    case BT_SWITCH: draw->DrawFrame(m_state ? kFrameDown : kFrameUp, m_rect); break;
    case BT_TRAY: draw->DrawFrame(kFrameDown, m_rect); break;
    case BT_FLAT: draw->DrawFrame(kFrameFlat, m_rect); break;
    default: break;
    }
    if (m_btnDefault) {
        draw->DrawSetLineColor(kDefaultOutline);
        draw->DrawRect(RECT{l + 2, t + 2, r - 2, b - 2});
        draw->DrawRect(RECT{l + 3, t + 3, r - 3, b - 3});
    }
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}
