// The input translator: every host message that reaches a window arrives as
// MSG_WinWin32 and becomes a mouse packet or a key code for the window
// manager, a layout and paint of the back buffer, or a notice to another
// service.

#include <utility>

#include <basekit.h>

#include "basekit/queue/IMsgQueue.h"
#include "hostkit/Display.h"
#include "panekit/images/IBkImage.h"
#include "panekit/window/IWinMgr.h"
#include "window/CWindowM.h"
#include "window/WinState.h"

namespace {

constexpr uint32_t kSoundMciNotify = 0x3B9;

struct KeyCodeMap {
    uint32_t vk;
    uint32_t code;
};
constexpr KeyCodeMap kKeyCodes[] = {
    {hk::VKEY_UP, KEY_UP},         {hk::VKEY_DOWN, KEY_DOWN},   {hk::VKEY_LEFT, KEY_LEFT},
    {hk::VKEY_RIGHT, KEY_RIGHT},   {hk::VKEY_HOME, KEY_HOME},   {hk::VKEY_END, KEY_END},
    {hk::VKEY_PRIOR, KEY_PGUP},    {hk::VKEY_NEXT, KEY_PGDN},   {hk::VKEY_INSERT, KEY_INSERT},
    {hk::VKEY_PRINT, KEY_PRINT},   {hk::VKEY_HELP, KEY_HELP},   {hk::VKEY_DELETE, KEY_DEL},
};

bool InputShuttingDown()
{
    IMObject* sys = pgp[hSystem];
    return sys && MsgBool(sys->Msg(MSG_SysIsShuttingDown, nullptr));
}

int32_t LowWord(int64_t l)
{
    return int16_t(uint16_t(uint64_t(l) & 0xFFFF));
}

int32_t HighWord(int64_t l)
{
    return int16_t(uint16_t((uint64_t(l) >> 16) & 0xFFFF));
}

void Post(IMObject* target, uint32_t msg)
{
    auto* mq = GPObj<IMsgQueue>(hMsgQueue);
    if (mq && target)
        mq->MQPost(target, msg);
}

// The key code of a key-down, or 0 for keys whose character (if any) comes
// as a character message.
uint32_t KeyCodeOfVirtualKey(uint32_t vk)
{
    if (vk >= hk::VKEY_F1 && vk <= hk::VKEY_F16)
        return KEY_F1 + (vk - hk::VKEY_F1);
    for (const KeyCodeMap& k : kKeyCodes)
        if (k.vk == vk)
            return k.code;
    return 0;
}

// The packet code of a mouse message; a move takes its code from the
// buttons held (middle first, then right, then left). 0: no packet.
int32_t MouseCodeOf(uint32_t message, uint64_t wParam)
{
    switch (message) {
    case hk::HM_LBUTTONDOWN: return MC_LDOWN;
    case hk::HM_LBUTTONUP: return MC_LUP;
    case hk::HM_RBUTTONDOWN: return MC_RDOWN;
    case hk::HM_RBUTTONUP: return MC_RUP;
    case hk::HM_MBUTTONDOWN: return MC_MDOWN;
    case hk::HM_MBUTTONUP: return MC_MUP;
    case hk::HM_MOUSEWHEEL: return MC_WHEEL;
    case hk::HM_LBUTTONDBLCLK: return MC_LDBLCLK;
    case hk::HM_RBUTTONDBLCLK: return MC_RDBLCLK;
    case hk::HM_MOUSELEAVE: return MC_LEAVE;
    case hk::HM_MOUSEMOVE:
        if (wParam & hk::HM_MK_MBUTTON)
            return MC_MDRAG;
        if (wParam & hk::HM_MK_RBUTTON)
            return MC_RDRAG;
        if (wParam & hk::HM_MK_LBUTTON)
            return MC_LDRAG;
        return MC_MOVE;
    }
    return MC_NONE;
}

} // namespace

void* CWindowM::OnWin32(MSGP)
{
    MPARMPTR(const MSGS_WinWin32*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const uint32_t msg = m->message;
    const uint64_t w = m->wParam;
    if (msg >= hk::HM_MOUSEMOVE && msg <= hk::HM_XBUTTONDBLCLK)
        return OnMouseMessage(msg, w, m->lParam);
    switch (msg) {
    case hk::HM_MOUSELEAVE: return OnMouseMessage(msg, w, m->lParam);
    case hk::HM_KEYDOWN:
    case hk::HM_CHAR: return OnKeyMessage(msg, w);
    case hk::HM_DESTROY: return OnDestroyMessage();
    case hk::HM_SIZE: return OnSizeMessage();
    case hk::HM_ACTIVATE:
        // The host has given the keyboard already when it reports the
        // activation. Asking for it again would act on a report that may be
        // stale: with two windows shown and no window manager, each window's
        // late report took the focus back from the other without end.
        if ((w & 0xFFFF) != hk::HM_WA_INACTIVE)
            TellStack(WSE_FOCUSED);
        return IM_RTN_NOTHING;
    case hk::HM_SETFOCUS:
    case hk::HM_KILLFOCUS: return IM_RTN_NOTHING;
    case hk::HM_PAINT: return OnPaintMessage();
    case hk::HM_CLOSE: return OnDestroyMessage();
    case hk::HM_QUERYOPEN: m_minimised = false; return IM_RTN_TRUE;
    case hk::HM_DROPBEGIN:
    case hk::HM_DROPCOMPLETE: return m_dropTarget ? MSGFWD(m_dropTarget, MSG_WinWin32) : IM_RTN_NOTHING;
    case hk::HM_ACTIVATEAPP:
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrAppActivate, MsgParmBool(w != 0));
        return IM_RTN_NOTHING;
    case hk::HM_WINDOWPOSCHANGED: ReadWindowRect(); return IM_RTN_NOTHING;
    case hk::HM_SYSCOMMAND: return OnSysCommand(w);
    case kSoundMciNotify:
        if (IMObject* sound = pgp[hSoundSvc]) {
            MSGS_SoundMCINotify rec{uint32_t(w), uint32_t(m->lParam)};
            sound->Msg(MSG_SoundMCINotify, &rec);
        }
        return IM_RTN_NOTHING;
    }
    return IM_RTN_NOTHING;
}

void* CWindowM::OnSysCommand(uint64_t w)
{
    switch (w & 0xFFF0) {
    case hk::HM_SC_CLOSE: return OnClose();
    case hk::HM_SC_MOVE:
        if (!m_frameworkFrame)
            m_translucentDrag = true;
        return IM_RTN_NOTHING;
    }
    return IM_RTN_NOTHING;
}

void* CWindowM::OnMouseMessage(uint32_t message, uint64_t wParam, int64_t lParam)
{
    if (InputShuttingDown())
        return IM_RTN_NOTHING;
    OnSetTranslucency(MsgParm(0));
    WinState& ws = TheWinState();
    tagPOINT pt{LowWord(lParam), HighWord(lParam)};
    IMObject* mgr = pgp[hWinMgr];
    if (message == hk::HM_MOUSEWHEEL) {
        if (mgr) {
            MSGS_WinMgrMapPoint map{this, &pt};
            mgr->Msg(MSG_WinMgrScreenToClient, &map);
        }
    } else {
        ws.lastMouseWin = this;
    }
    uint64_t buttons = wParam;
    if (message == hk::HM_MOUSEMOVE) {
        // Moves waiting behind this one are merged into it: the packet
        // carries the newest point and this move's buttons.
        hk::HostMsg newest{};
        if (hk::DisplayTakeMoves(m_hwnd, &newest)) {
            if (newest.time >= ws.lastMsgTime)
                ws.lastMsgTime = newest.time;
            pt = tagPOINT{LowWord(newest.lParam), HighWord(newest.lParam)};
        }
        if (pt.x == m_lastMouse.x && pt.y == m_lastMouse.y)
            return IM_RTN_NOTHING;
    }
    m_lastMouse = pt;
    tagPOINT screen = pt;
    if (mgr) {
        MSGS_WinMgrMapPoint map{this, &screen};
        mgr->Msg(MSG_WinMgrClientToScreen, &map);
    }
    const int32_t code = MouseCodeOf(message, buttons);
    if (code == MC_NONE || !mgr)
        return IM_RTN_NOTHING;
    const int32_t wheel = message == hk::HM_MOUSEWHEEL ? HighWord(int64_t(wParam)) : 0;
    MOUSEPKT p{code, pt.x, pt.y, wheel, this, this, ws.lastMsgTime, screen.x, screen.y};
    mgr->Msg(MSG_WinMgrMouse, &p);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnKeyMessage(uint32_t message, uint64_t wParam)
{
    IMObject* mgr = pgp[hWinMgr];
    if (!mgr)
        return IM_RTN_NOTHING;
    if (message == hk::HM_CHAR) {
        mgr->Msg(MSG_CtlKey, MsgParm(uint32_t(wParam & 0xFFFF)));
        return IM_RTN_NOTHING;
    }
    if (const uint32_t code = KeyCodeOfVirtualKey(uint32_t(wParam)))
        mgr->Msg(MSG_CtlKey, MsgParm(code & 0xFFFF));
    return IM_RTN_NOTHING;
}

void* CWindowM::OnSizeMessage()
{
    m_layoutPending = true;
    hk::HostInvalidate(m_hwnd);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnPaintMessage()
{
    WinState& ws = TheWinState();
    int32_t cw = 0, ch = 0;
    hk::HostClientSize(m_hwnd, &cw, &ch);
    if (cw > 0 && ch > 0) {
        if (m_layoutPending) {
            OnLayout();
            OnPaintFrame();
            m_layoutPending = false;
        }
        // The first paint after showing plays the show animation, which
        // puts the window's picture on the screen itself.
        const bool animated = std::exchange(m_showAniPending, false) && Animate(kAniOpening);
        if (!animated)
            OnUpdate();
    }
    const bool morePaint = hk::DisplayPaintWaiting(m_hwnd);
    if (ws.firstPaintPending && !morePaint) {
        ws.firstPaintPending = false;
        Post(pgp[hSystem], MSG_SysStartupDone);
        Post(pgp[hApplication], MSG_AppStartupDone);
    }
    if (m_firstPaintPending && !morePaint) {
        m_firstPaintPending = false;
        Post(pgp[hWinMgr], MSG_WinMgrAllReady);
    }
    return IM_RTN_NOTHING;
}

// The host window is gone (or is going at the user's request): the object
// lets go of it and is released unless its destruction already runs.
void* CWindowM::OnDestroyMessage()
{
    Detach();
    if (!m_destroyed)
        Release();
    return IM_RTN_NOTHING;
}
