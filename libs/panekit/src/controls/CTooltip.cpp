#include "controls/CTooltip.h"

#include <algorithm>

#include "basekit/queue/IMsgQueue.h"
#include "basekit/timers/ITimeMgr.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"

namespace {

// Palette references of the tooltip's face and text.
constexpr uint32_t kFaceColor = 52;
constexpr uint32_t kTipTextColor = 54;
constexpr int32_t kSidePad = 8;        // text inset left and right
constexpr int32_t kWrapPad = 2;        // wrapped text inset top and bottom
constexpr int32_t kTipBaselineUp = 6;     // a single line's baseline above the bottom
constexpr int32_t kWidthPad = 16;
constexpr int32_t kHeightPad = 4;
constexpr int32_t kWrapHeightPad = 4;
constexpr double kLineSpacing = 1.3;
constexpr int32_t kWindowOffset = 4;   // the window starts up and left of the point
constexpr int32_t kWindowLevel = 2;
constexpr uint32_t kDefaultShowMs = 2500;

uint32_t ShowMs()
{
    const SESSIONDATA* data = KvSession();
    return data ? uint32_t(std::max(data->ttShowMs, 0)) : kDefaultShowMs;
}

} // namespace

IControl* MakeTooltip(IControl* owner, int32_t x, int32_t y, const char16_t* text)
{
    if (!owner || !text)
        return nullptr;
    auto* tip = new CTooltip(text);
    if (!tip->Open(owner, x, y)) {
        tip->Release();
        return nullptr;
    }
    return tip;
}

CTooltip::CTooltip(const char16_t* text) : CControl(nullptr, kTooltipId), m_text(MakeStr(text))
{
    SetOwnHitTest();   // it is hit wherever the point is
}

CTooltip::~CTooltip()
{
    if (ITimeMgr* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeRemove(kTooltipShowTimer);
    // A hide the show timer posted must not reach a tooltip that is gone.
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQCancel(this, MSG_CtlHideTooltip);
    if (pgp[hCurTooltip] == this)
        pgp[hCurTooltip] = nullptr;
    if (m_tipWindow)
        pgp[hNoInputWin] = m_tipWindow;
    if (m_text)
        m_text->Release();
    m_text = nullptr;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCapture, nullptr);
}

void* CTooltip::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_TOOLTIP);
    case MSG_TimeTick: return OnTimeTick();
    case MSG_CtlFindXY: return static_cast<IControl*>(this);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlHideTooltip: return OnHide();
    case MSG_CtlPinTooltip: m_pinned = true; return IM_RTN_NOTHING;
    }
    return CControl::Msg(MSGID, MPPTR);
}

bool CTooltip::Open(IControl* owner, int32_t x, int32_t y)
{
    IMObject* mgr = pgp[hWinMgr];
    if (mgr)
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
    // A pinned tooltip ignored that hide, and its show timer is gone with
    // the popups': it would stay up for good. The new one replaces it.
    if (auto* old = dynamic_cast<CTooltip*>(pgp[hCurTooltip])) {
        old->m_pinned = false;
        old->OnHide();
    }

    // Measured with the owner's renderer in the interface font.
    auto* measure = static_cast<IDraw*>(owner->Msg(MSG_CtlGetDraw, nullptr));
    if (mgr && measure)
        mgr->Msg(MSG_WinMgrSetUIFont, measure);
    const CTRLLOC fill{CTRLLOC_ALL, 0, 0, 0, 0, 0};
    Msg(MSG_CtlSetLoc, const_cast<CTRLLOC*>(&fill));
    tagPOINT pt{x, y};
    if (mgr) {
        MSGS_WinMgrMapPoint map{owner, &pt};
        mgr->Msg(MSG_WinMgrClientToScreen, &map);
    }
    SIZE size{0, 0};
    if (measure)
        measure->DrawTextSize(m_text->StrText(), &size);
    if (size.cx > kMaxWidth) {
        m_wrapped = true;
        size.cx = kMaxWidth;
        MSGS_DrawTextWrapHeight wrap{kMaxWidth, m_text->StrText()};
        size.cy = MsgI32(measure->Msg(MSG_DrawTextWrapHeight, &wrap)) + kWrapHeightPad;
    }
    m_width = size.cx + kWidthPad;
    m_height = kHeightPad + int32_t(kLineSpacing * size.cy);
    m_x = pt.x - kWindowOffset;
    m_y = pt.y - kWindowOffset;

    m_tipWindow = MakeWindow(WT_TOOLTIP, owner, m_x, m_y, m_width, m_height, false, false);
    if (!m_tipWindow)
        return false;
    m_tipWindow->DbAppend(this);
    // The window holds the tooltip from here on; the maker's reference went
    // to it with the append.
    AddRef();
    m_tipWindow->WinSetLevel(kWindowLevel);
    m_tipWindow->WinShow();
    pgp[hCurTooltip] = this;
    if (ITimeMgr* timers = GPObj<ITimeMgr>(hTimeMgr))
        timers->TimeAdd(this, MSG_TimeTick, ShowMs(), kTooltipShowTimer);
    Release();
    return true;
}

// The hide is posted, not sent: the window must not close inside the
// timer's own dispatch.
void* CTooltip::OnTimeTick()
{
    m_pinned = false;
    if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
        mq->MQPost(this, MSG_CtlHideTooltip);
    return IM_RTN_NOTHING;
}

void* CTooltip::OnDraw()
{
    if (!m_shown || !m_laidOut || !m_tipWindow)
        return IM_RTN_NOTHING;
    auto* d = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!d)
        return IM_RTN_NOTHING;
    d->DrawSetFillColor(kFaceColor);
    d->DrawFillRect(m_rect);
    d->DrawSetTextColor(kTipTextColor);
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, d);
    if (m_wrapped) {
        const RECT r{m_rect.left + kSidePad, m_rect.top + kWrapPad, m_rect.right - kSidePad, m_rect.bottom - kWrapPad};
        MSGS_DrawTextInRect m{&r, m_text->StrText()};
        d->Msg(MSG_DrawTextInRect, &m);
    } else {
        d->DrawText(m_rect.left + kSidePad, m_rect.top + m_height - kTipBaselineUp, m_text->StrText());
    }
    d->DrawPresent(nullptr);
    return IM_RTN_NOTHING;
}

// Closing the window ends the tooltip: nothing of it is touched after.
void* CTooltip::OnHide()
{
    if (m_pinned)
        return IM_RTN_NOTHING;
    if (pgp[hCurTooltip] == this)
        pgp[hCurTooltip] = nullptr;
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCapture, nullptr);
    IWindow* win = m_tipWindow;
    if (!win)
        return IM_RTN_NOTHING;
    pgp[hNoInputWin] = win;
    win->WinClose();
    return IM_RTN_NOTHING;
}
