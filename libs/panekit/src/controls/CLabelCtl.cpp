/*
 * Makes and draws the plain label, which adds a group switch to what CLabelBase keeps. The
 * template maker reads the button fields and text, plus the GROUP, FRAME and WRAP options. Drawing
 * sets the window manager's UI font and fills the background unless the label is grouped. It then
 * sends MSG_CtlDraw on, draws the group frame, the label frame and the text, and ends with
 * MSG_CtlRefresh.
 */
#include "controls/CLabelCtl.h"

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kTextLeft = 6;
constexpr int32_t kBaseline = 17;
constexpr int32_t kGroupFrameStyle = 3;
constexpr int32_t kLabelFrameStyle = 8;
constexpr int32_t kTitleWiden = 4;
constexpr int32_t kTitleShift = 2;

} // namespace

ILabelCtl* MakeLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* text, bool group, bool frame,
                        bool wrap)
{
    if (!parent || !loc)
        return nullptr;
    auto* label = new CLabelCtl(parent, id, *loc, text);
    label->LabelSetGroup(group);
    label->LabelSetFrame(frame);
    label->LabelSetWrap(wrap);
    return label;
}

IMObject* MakeLabelCtl(const char16_t** cursor, IMObject** parentTop)
{
    ButtonFields f;
    std::u16string text;
    if (!ReadButtonFields(cursor, parentTop, &f, [&](const char16_t** c) { return TplString(c, &text); }))
        return nullptr;
    return MakeLabelCtl(f.parent, f.id, &f.loc, text.c_str(), TplHasOption(f.option, u"GROUP"),
                        TplHasOption(f.option, u"FRAME"), TplHasOption(f.option, u"WRAP"));
}

CLabelCtl::CLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text)
    : CLabelBase(parent, id, loc, text)
{
}

void* CLabelCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnLabelDraw();
    case MSG_LabelSetGroup: m_group = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CLabelBase, MSGID);
}

void* CLabelCtl::OnLabelDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const char16_t* text = Text();
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    SIZE size{0, 0};
    draw->DrawTextSize(text, &size);
    draw->DrawSetFillColor(m_color4);
    const RECT r = m_rect;
    if (!m_group)
        draw->DrawFillRect(r);
    // The title box starts kTextLeft in and ends at the baseline: text 40 wide and 13 high in a
    // rect at (0, 0) gives left 6, top 17 - 13 = 4, right 46 and bottom 17.
    RECT box{r.left + kTextLeft, r.top + kBaseline - size.cy, r.left + kTextLeft + size.cx, r.top + kBaseline};
    DbSendImmediate(MSG_CtlDraw, nullptr);
    if (m_group) {
        // The frame's top starts half the text height plus 3 down, so its line runs through the
        // title: text 13 high puts it at top + 9.
        draw->DrawFrame(kGroupFrameStyle, RECT{r.left, r.top + size.cy / 2 + 3, r.right, r.bottom});
        box.right += kTitleWiden;
        // The title interrupts the frame line.
        if (*text)
            draw->DrawFillRect(box);
        // Widened by 4 and shifted by 2, the title leaves a cleared gap on both sides: a 40-wide
        // title drawn from left + 8 to left + 48 sits in a gap from 6 to 50.
        box.left += kTitleShift;
    }
    if (m_frame)
        draw->DrawFrame(kLabelFrameStyle, r);
    if (*text) {
        draw->DrawSetTextColor(m_color3);
        // Wrapped text ignores the title box and fills the inset rect; unwrapped text is drawn
        // from the box's left and baseline, with the group shift applied.
        if (m_wrap)
            draw->DrawTextInRect(RECT{r.left + 2, r.top + 5, r.right - 2, r.bottom - 2}, text);
        else
            draw->DrawText(box.left, box.bottom, text);
    }
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}
