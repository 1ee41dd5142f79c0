#include "controls/CLabelCtl.h"

#include "basekit/strings/IStr.h"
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
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    std::u16string text, option;
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplString(&c, &text) || !TplWord(&c, &option))
        return nullptr;
    *cursor = c;
    return MakeLabelCtl(parent, id, &loc, text.c_str(), TplHasOption(option, u"GROUP"), TplHasOption(option, u"FRAME"),
                        TplHasOption(option, u"WRAP"));
}

CLabelCtl::CLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text) : ILabelCtl(parent, id)
{
    m_loc = loc;
    m_text = MakeStr(text ? text : u"");
    if (parent)
        m_color4 = MsgU32(parent->Msg(MSG_CtlGetColor4, nullptr));
}

CLabelCtl::~CLabelCtl()
{
    if (m_text)
        m_text->Release();
}

void* CLabelCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LABEL);
    case MSG_CtlDraw: return OnLabelDraw();
    case MSG_LabelSetText: return OnSetText(MPPTR);
    case MSG_LabelGetText: return const_cast<char16_t*>(m_text ? m_text->StrText() : u"");
    case MSG_LabelSetGroup: m_group = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_LabelSetFrame: m_frame = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_LabelSetWrap: m_wrap = MsgBool(MPPTR) ? 1 : 0; return IM_RTN_NOTHING;
    }
    return MSGFWDBASE(CControl, MSGID);
}

void* CLabelCtl::OnSetText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (m_text)
        m_text->StrSet(text ? text : u"");
    Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CLabelCtl::OnLabelDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    const char16_t* text = m_text ? m_text->StrText() : u"";
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    SIZE size{0, 0};
    draw->DrawTextSize(text, &size);
    draw->DrawSetFillColor(m_color4);
    const RECT r = m_rect;
    if (!m_group)
        draw->DrawFillRect(r);
    RECT box{r.left + kTextLeft, r.top + kBaseline - size.cy, r.left + kTextLeft + size.cx, r.top + kBaseline};
    DbSendImmediate(MSG_CtlDraw, nullptr);
    if (m_group) {
        draw->DrawFrame(kGroupFrameStyle, RECT{r.left, r.top + size.cy / 2 + 3, r.right, r.bottom});
        box.right += kTitleWiden;
        // The title interrupts the frame line.
        if (*text)
            draw->DrawFillRect(box);
        box.left += kTitleShift;
    }
    if (m_frame)
        draw->DrawFrame(kLabelFrameStyle, r);
    if (*text) {
        draw->DrawSetTextColor(m_color3);
        if (m_wrap)
            draw->DrawTextInRect(RECT{r.left + 2, r.top + 5, r.right - 2, r.bottom - 2}, text);
        else
            draw->DrawText(box.left, box.bottom, text);
    }
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}
