#include "window/CWinMgr.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/arrays/IArray.h"
#include "basekit/dictionary/IEnumMgr.h"
#include "basekit/packs/IPackMgr.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/subscribe/ISubscribe.h"
#include "basekit/timers/ITimeMgr.h"
#include "clipboard/CClipboard.h"
#include "hostkit/Display.h"
#include "hostkit/KeyState.h"
#include "hostkit/UiWake.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/images/IImageMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/typeface/IFontMgr2.h"
#include "panekit/window/IWindow.h"
#include "window/WinState.h"

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kHotKeyC = 'C';
constexpr uint32_t kCtrlW = 0x17;
constexpr uint32_t kAlertTitleText = 700;
constexpr uint32_t kAlertBodyText = 701;
constexpr uint32_t kCloseListEntry = 8;
constexpr uint32_t kCloseListGrow = 64;
constexpr uint32_t kCloseListAlign = 4;
constexpr uint32_t kHotKeyGrow = 8;
constexpr uint32_t kRaiseActivate = 8;
constexpr uint32_t kRaiseHover = 13;
constexpr int32_t kTaskbarRoom = 26;
constexpr uint32_t kBlackOutline = 0xFF000000u;
constexpr int32_t kDefaultTextHeight = 18;
constexpr uint32_t kPopupTimer = 2;
constexpr uint32_t kRaiseNothing = 7;
constexpr uint32_t MSG_WinMgrPushModal = 14916;
constexpr uint32_t MSG_WinMgrGetTopWindow = 14908;
constexpr uint32_t MSG_WinMgrPopupShown = 15073;
constexpr uint32_t MSG_WinMgrPopupHidden = 15074;
// Caption-button strip: 68 pixels wide ending 4 from the right, 5 below the
// top and 26 high; each button 20 pixels.
constexpr int32_t kStripLeft = 68;
constexpr int32_t kStripRight = 4;
constexpr int32_t kStripTop = 5;
constexpr int32_t kStripHeight = 26;
constexpr int32_t kButtonWidth = 20;

// A hot key as the list keeps it.
struct HotKeyEntry {
    IMObject* target;
    int32_t id;
    uint32_t message;
    uint32_t vk;
    uint32_t modifiers;
};

const SESSIONDATA* Session()
{
    IMObject* s = pgp[hSessionMgr];
    return s ? static_cast<const SESSIONDATA*>(s->Msg(MSG_SessGetData, nullptr)) : nullptr;
}

void ReleaseSlot(size_t slot)
{
    if (IMObject* o = pgp[slot]) {
        pgp[slot] = nullptr;
        o->Release();
    }
}

IDbObject* Controls()
{
    return GPObj<IDbObject>(hCtlList);
}

IMObject* WindowOf(IMObject* control)
{
    return control ? static_cast<IMObject*>(control->Msg(MSG_CtlWindow, nullptr)) : nullptr;
}

void* HwndOf(IMObject* window)
{
    return window ? window->Msg(MSG_WinGetHwnd, nullptr) : nullptr;
}

ITimeMgr* Timers()
{
    return GPObj<ITimeMgr>(hTimeMgr);
}

hk::HostCursor HostCursorOf(uint32_t id)
{
    switch (id) {
    case 0: return hk::HCUR_NONE;
    case 1:
    case 4: return hk::HCUR_SIZENS;
    case 2:
    case 8: return hk::HCUR_SIZEWE;
    case 3:
    case 12: return hk::HCUR_SIZENESW;
    case 6:
    case 9: return hk::HCUR_SIZENWSE;
    case 15: return hk::HCUR_SIZEALL;
    case 7: return hk::HCUR_WAIT;
    case 10: return hk::HCUR_HAND;
    case 11: return hk::HCUR_NO;
    case 14: return hk::HCUR_IBEAM;
    default: return hk::HCUR_ARROW;
    }
}

} // namespace

CWinMgr::CWinMgr()
{
    pgp[hWinMgr] = this;
    m_tracker = nullptr;
    m_capture = nullptr;
    pgp[hFocusCtl] = nullptr;
    pgp[hDocWindow] = nullptr;
    pgp[hWinSys111] = nullptr;
    m_underMouse = pgp[hApplication];
    TheWinState().lastMsgTime = 0;

    if (auto* enums = GPObj<IEnumMgr>(hEnumMgr)) {
        static const int32_t stateValues[] = {0, 1, 2, 3};
        enums->EnumMgrAdd(u"CTRLSTATE", u"normal\0hover\0selected\0disabled\0", stateValues);
        static const int32_t fillValues[] = {0, 1, 2, 3, 4, 5, 6, 7};
        enums->EnumMgrAdd(u"GFTYPE",
                          u"top to bottom\0left to right\0top left to bottom right\0top right to bottom left\0"
                          u"center to extents\0vertically centered\0horizontallly centered\0none\0",
                          fillValues);
    }
    MakeManagers();

    MSGS_WinMgrAddHotKey hot{uint16_t(kHotKeyC), 1, 1, 0, {}, this, MSG_WinMgrHotKeyAction};
    OnAddHotKey(&hot);

    const SESSIONDATA* s = Session();
    if (ITimeMgr* timers = Timers()) {
        timers->TimeAdd(this, MSG_TimeTick, s ? uint32_t(std::max(s->ttWaitMs, 0)) : 200, kTooltipTimer);
        timers->TimeResume(kTooltipTimer);
    }
    OnSetCursor(MsgParm(CSR_ARROW));
}

CWinMgr::~CWinMgr()
{
    if (ITimeMgr* timers = Timers()) {
        timers->TimeRemove(kTooltipTimer);
        timers->TimeRemove(kHoverTimer);
    }
    OnRemoveHotKeys();
    if (m_hotKeys)
        m_hotKeys->Release();
    m_hotKeys = nullptr;
    ReleaseManagers();
    if (pgp[hWinMgr] == this)
        pgp[hWinMgr] = nullptr;
}

void CWinMgr::MakeManagers()
{
    pgp[hSubscribe] = MakeSubscribe(nullptr);
    MakeSessionMgr();   // stores itself in slot 18
    MakeIntFontMgr();   // stores itself in slot 25
    MakeFontMgr2();     // stores itself in slot 36
    pgp[hImageMgr] = MakeImageMgr();
    m_closeList = MakeArray(kCloseListEntry, kCloseListGrow, kCloseListAlign);
    m_clipboard = MakeClipboard();
}

void CWinMgr::ReleaseManagers()
{
    ReleaseSlot(hPrintMgr);
    ReleaseSlot(hIniMgr);
    ReleaseSlot(hImageMgr);
    ReleaseSlot(hSessionMgr);
    ReleaseSlot(hUIStyleMgr);
    ReleaseSlot(hDocMgr);
    ReleaseSlot(hMenuMgr);
    ReleaseSlot(hMakeMgr);
    ReleaseSlot(hIntFontMgr);
    ReleaseSlot(hFontMgr2);
    if (m_closeList)
        m_closeList->Release();
    m_closeList = nullptr;
    if (m_clipboard)
        m_clipboard->Release();
    m_clipboard = nullptr;
    ReleaseSlot(hSubscribe);
}

void* CWinMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SysQuit: return IM_RTN_NOTHING;
    case MSG_SysShutdown: return OnSysShutdown();
    case MSG_SysWake: return OnSysWake();
    case MSG_WinRebuild: return OnRebuild();
    case MSG_EntGetTagValue: return OnTagValue(MPPTR);
    case MSG_TimeTick: return OnTimeTick(MPPTR);
    case MSG_WinMgrReloadResources: return OnReloadResources();
    case MSG_WinMgrAllReady: return OnAllReady();
    case MSG_WinMgrSetDragging: m_dragging = MPPTR != nullptr; return IM_RTN_NOTHING;
    case MSG_WinMgrSwallowMouse: m_swallowMouse = true; return IM_RTN_NOTHING;
    case MSG_WinMgrIsShiftDown: return OnKeyDown(hk::VKEY_SHIFT);
    case MSG_WinMgrIsCtrlDown: return OnKeyDown(hk::VKEY_CONTROL);
    case MSG_WinMgrIsAltDown: return OnKeyDown(hk::VKEY_MENU);
    case MSG_WinMgrIsKeyDown: return OnKeyDown(MsgU32(MPPTR));
    case MSG_WinMgrAppActivate: return OnAppActivate(MPPTR);
    case MSG_WinMgrGetCursorPos: return OnGetCursorPos(MPPTR);
    case MSG_WinMgrSetCursorPos: return OnSetCursorPos(MPPTR);
    case MSG_WinMgrGetPressWindow: return m_pressWindow;
    case MSG_WinMgrSetClassName: return OnSetClassName(MPPTR);
    case MSG_WinMgrGetClassName: return const_cast<char16_t*>(m_className.c_str());
    case MSG_WinMgrAddHotKey: return OnAddHotKey(MPPTR);
    case MSG_WinMgrRemoveHotKeys: return OnRemoveHotKeys();
    case MSG_WinMgrOnHotKey: return OnHotKey(MPPTR);
    case MSG_WinMgrHotKeyAction: return OnHotKeyAction();
    case MSG_WinMgrPushModal: return OnPushModal(MPPTR);
    case MSG_WinMgrIsAppActive: return MRTNVAL(m_appActive);
    case MSG_WinMgrForgetControl: return OnForgetControl(MPPTR);
    case MSG_WinMgrSysDlgNesting: return OnSysDlgNesting(MPPTR);
    case MSG_WinMgrSetTracker: return OnSetTracker(MPPTR);
    case MSG_WinMgrHoverWindow: return OnHoverWindow(MPPTR);
    case MSG_WinMgrCaptionButtonMouse: return OnCaptionButtonMouse();
    case MSG_WinMgrMouse: return OnMouse(MPPTR);
    case MSG_WinMgrGetMousePkt: return &m_packet;
    case MSG_WinMgrGetDownMousePkt: return &m_pressPacket;
    case MSG_WinMgrGetMousePos: return OnGetMousePos(MPPTR);
    case MSG_WinMgrReplayMouse: return OnReplayMouse(MPPTR);
    case MSG_WinMgrBlockMouse: m_mouseBlocked = MPPTR != nullptr; return IM_RTN_NOTHING;
    case MSG_WinMgrIsMouseBlocked: return MRTNVAL(m_mouseBlocked);
    case MSG_WinMgrEnableTooltips: m_tooltipsEnabled = MPPTR != nullptr; return IM_RTN_NOTHING;
    case MSG_WinMgrGetCapture: return m_capture;
    case MSG_WinMgrSetCapture: return OnSetCapture(MPPTR);
    case MSG_WinMgrHoverTimer: return OnHoverTimer();
    case MSG_WinMgrMoveMouseTo: return OnMoveMouseTo(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_CtlTooltip: return OnTooltip(MPPTR);
    case MSG_CtlLastDocClosed: return OnLastDocClosed();
    case MSG_WinMgrClientToScreen: return OnClientToScreen(MPPTR);
    case MSG_WinMgrScreenToClient: return OnScreenToClient(MPPTR);
    case MSG_WinMgrFitToMonitor: return OnFitToMonitor(MPPTR);
    case MSG_WinMgrSetCursor: return OnSetCursor(MPPTR);
    case MSG_WinMgrWindowClosed: return OnWindowClosed(MPPTR);
    case MSG_WinMgrActivateMain: return OnActivateMain(MPPTR);
    case MSG_WinMgrGetTopWindow: return TopWindow();
    case MSG_WinMgrRaiseWindow: return OnRaiseWindow(MPPTR);
    case MSG_WinMgrTopDocOrDialog: return OnTopDocOrDialog();
    case MSG_WinMgrCancelPopups: return OnCancelPopups();
    case MSG_WinMgrCloseDropDowns: return OnCloseDropDowns(MPPTR);
    case MSG_WinMgrSetUIFont: return OnSetUIFont(MPPTR);
    case MSG_WinMgrPaintFrame: return OnPaintFrame(MPPTR);
    case MSG_WinMgrPopupShown: m_popupShown = true; return IM_RTN_NOTHING;
    case MSG_WinMgrPopupHidden: m_popupShown = false; return IM_RTN_NOTHING;
    // The clipboard and the readers of dropped data.
    case MSG_WinMgrDropGetData: case MSG_WinMgrDropGetText: case MSG_WinMgrDropGetImage:
    case MSG_WinMgrDropGetSourceURL: case MSG_WinMgrDropGetImgSrc: case MSG_WinMgrDropGetImgAlt:
    case MSG_WinMgrCopyText: case MSG_WinMgrPasteText: case MSG_WinMgrCopyFileName: case MSG_WinMgrPasteFileName:
    case MSG_WinMgrClipGetData: case MSG_WinMgrClipSetData: case MSG_WinMgrPasteImage: case MSG_WinMgrCopyImage:
    case MSG_WinMgrPasteURL: case MSG_WinMgrCopyURL: case MSG_WinMgrClipRegisterFormat:
    case MSG_WinMgrClipHasFormat: case MSG_WinMgrClipFormat: case MSG_WinMgrClipChanged:
        return m_clipboard ? MSGFWD(m_clipboard, MSGID) : IM_RTN_NULL;
    }
    return IM_RTN_IGNORED;
}

// ---- Mouse dispatch ---------------------------------------------------------

void* CWinMgr::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    if (m_swallowMouse) {
        // The swallow lasts up to and including the next release, move or leave.
        if (p->code == MC_LUP || p->code == MC_RUP || p->code == MC_MOVE || p->code == MC_LEAVE)
            m_swallowMouse = false;
        return IM_RTN_NOTHING;
    }
    if (m_mouseBlocked)
        return IM_RTN_NOTHING;
    if (p->code == MC_LEAVE) {
        if (IMObject* last = m_lastHovered) {
            m_lastHovered = nullptr;
            last->Msg(MSG_CtlMouse, p);
        }
        OnCancelPopups();
        return IM_RTN_NOTHING;
    }
    if (pgp[hCurAlert] && p->code == MC_RDOWN) {
        if (IMObject* tools = pgp[hToolsMgr])
            tools->Msg(MSG_ToolsClosePopup, nullptr);
        return IM_RTN_NOTHING;
    }
    m_packet = *p;
    IMObject* win = m_packet.window;
    if (!win || !win->Msg(MSG_CtlWindow, nullptr))
        return IM_RTN_NOTHING;
    tagPOINT screen{m_packet.x, m_packet.y};
    MSGS_WinMgrMapPoint toScreen{win, &screen};
    OnClientToScreen(&toScreen);
    m_packet.sx = screen.x;
    m_packet.sy = screen.y;

    if (!m_dragging) {
        MSGS_WinFrameMouse frame{&m_packet, kFrameMargin};
        if (MsgBool(win->Msg(MSG_WinFrameMouse, &frame)))
            return IM_RTN_NOTHING;
    }
    switch (m_packet.code) {
    case MC_LDOWN:
        m_pressPacket = m_packet;
        m_pressWindow = win;
        m_buttonHeld = true;
        break;
    case MC_LUP:
    case MC_RUP:
    case MC_MUP: m_buttonHeld = false; break;
    case MC_RDOWN:
        m_pressPacket = m_packet;
        if (IMObject* cmds = pgp[hCmdMgr]; cmds && MsgBool(cmds->Msg(MSG_CmdMgrRightPress, nullptr)))
            return IM_RTN_NOTHING;
        m_pressWindow = win;
        m_buttonHeld = true;
        break;
    case MC_MDOWN:
        m_pressWindow = win;
        m_buttonHeld = true;
        break;
    case MC_WHEEL:
        if (m_underMouse) {
            m_packet.control = m_underMouse;
            m_underMouse->Msg(MSG_CtlMouse, &m_packet);
        }
        return IM_RTN_NOTHING;
    default: break;
    }

    IMObject* target = nullptr;
    if (m_capture) {
        target = m_capture;
        IMObject* holderWin = WindowOf(m_capture);
        if (holderWin && holderWin != m_packet.window) {
            tagPOINT pt{m_packet.sx, m_packet.sy};
            MSGS_WinMgrMapPoint toClient{holderWin, &pt};
            OnScreenToClient(&toClient);
            m_packet.window = static_cast<IWindow*>(holderWin);
            m_packet.x = pt.x;
            m_packet.y = pt.y;
        }
    } else {
        MSGS_CtlFindXY at{m_packet.x, m_packet.y};
        target = static_cast<IMObject*>(win->Msg(MSG_CtlFindXY, &at));
        if (!target || target == win)
            target = pgp[hCmdMgr] ? pgp[hCmdMgr] : pgp[hApplication];
    }
    if (!target)
        return IM_RTN_NOTHING;
    m_underMouse = target;

    if (m_lastHovered && m_lastHovered != target && target != pgp[hCurTooltip]) {
        MOUSEPKT leave = m_packet;
        leave.code = MC_LEAVE;
        leave.control = m_lastHovered;
        IMObject* old = m_lastHovered;
        m_lastHovered = target;
        old->Msg(MSG_CtlMouse, &leave);
        // The first move into a new control only tells the old one.
        if (m_packet.code == MC_MOVE || m_packet.code == MC_LDRAG)
            return IM_RTN_NOTHING;
    }
    m_lastHovered = target;

    const SESSIONDATA* s = Session();
    if (!m_capture && m_sysDlgNesting == 0 && s) {
        IMObject* top = static_cast<IMObject*>(OnTopDocOrDialog());
        IMObject* targetWin = WindowOf(target);
        if (top && targetWin && targetWin != top &&
            (s->rolloverAlways != 0 || (m_buttonHeld && s->rolloverDrag != 0))) {
            pgp[hMouseWin] = top;
            MSGS_WinMgrHover hover{static_cast<IWindow*>(targetWin), 0};
            if (MsgBool(OnHoverWindow(&hover)) && pgp[hActiveTextEdit]) {
                if (IMObject* cmd = pgp[hCurCmd])
                    cmd->Msg(MSG_CmdRestoreCsr, nullptr);
            }
        }
    }
    pgp[hMouseWin] = m_packet.window;

    if (IMObject* tip = pgp[hCurTooltip]) {
        tip->Msg(MSG_CtlHideTooltip, nullptr);
        if (target == tip)
            return IM_RTN_NOTHING;
    }
    if (IMObject* targetWin = WindowOf(target))
        m_packet.window = static_cast<IWindow*>(targetWin);
    if (MsgBool(OnCaptionButtonMouse()))
        return IM_RTN_NOTHING;

    // The tooltip delay is held while the pointer moves over controls; the
    // tick and the frame test start it again.
    if (s && s->ttShowMs != 0) {
        if (ITimeMgr* timers = Timers())
            timers->TimePause(kTooltipTimer);
    }
    if (pgp[hActiveTextEdit] && MsgU32(target->Msg(MSG_DbOType, nullptr)) != DBOTYPE_CANVAS) {
        if (IMObject* cmd = pgp[hCurCmd])
            cmd->Msg(MSG_CmdRestoreCsr, nullptr);
    }

    m_packet.control = target;
    if (target != pgp[hCmdMgr]) {
        tagPOINT pt{m_packet.x, m_packet.y};
        MSGS_WinMgrMapPoint toScreen2{m_packet.window, &pt};
        OnClientToScreen(&toScreen2);
        m_lastControlPoint = pt;
    }
    target->Msg(MSG_CtlMouse, &m_packet);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnKey(MSGP)
{
    const uint32_t k = MsgU32(MPPTR) & 0xFFFF;
    const bool shift = hk::IsKeyDown(hk::VKEY_SHIFT);
    const bool ctrl = hk::IsKeyDown(hk::VKEY_CONTROL);
    if (m_modalCount > 0 && k == KEY_ESC)
        return MRTNVAL(MsgBool(m_modal[m_modalCount]->Msg(MSG_CtlKey, MsgParm(KEY_ESC))));
    if (m_tracker && MsgBool(m_tracker->Msg(MSG_CtlKey, MsgParm(k))))
        return IM_RTN_TRUE;
    if (k == kCtrlW && shift && ctrl) {
        int32_t where[2] = {0, 0};
        Msg(MSG_WinMgrSaveScreenPng, where);
        return IM_RTN_TRUE;
    }
    if (k == kHotKeyC && shift && ctrl) {
        if (IMObject* cmds = pgp[hCmdMgr])
            cmds->Msg(MSG_CmdMgrScreenCap, nullptr);
        return IM_RTN_FALSE;
    }
    if (pgp[hCurAlert] && (k == KEY_ESC || k == KEY_ENTER) && pgp[hToolsMgr]) {
        pgp[hToolsMgr]->Msg(MSG_ToolsClosePopup, nullptr);
        return IM_RTN_FALSE;
    }
    IMObject* to = pgp[hCmdMgr];
    if (!to)
        to = pgp[hFocusCtl];
    if (!to)
        to = pgp[hApplication];
    return MRTNVAL(to && MsgBool(to->Msg(MSG_CtlKey, MsgParm(k))));
}

// ---- The run ----------------------------------------------------------------

void* CWinMgr::OnSysShutdown()
{
    // A window that closes leaves the list: the windows are taken first and
    // closed one by one.
    IDbObject* list = Controls();
    if (!list)
        return IM_RTN_NOTHING;
    std::vector<IDbObject*> windows;
    for (IDbObject* n = list->DbFirstSL(); n && n != list->DbSLEnd(); n = n->DbNextMain())
        windows.push_back(n);
    for (IDbObject* w : windows)
        w->Msg(MSG_WinClose, nullptr);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSysWake()
{
    // While a message is dispatched the loop delivers the queue as soon as
    // the host queue runs empty: no wake-up is needed.
    if (TheWinState().inDispatch || !pgp[hMsgQueue])
        return IM_RTN_NOTHING;
    HostWakeUiThread();
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnRebuild()
{
    if (IDbObject* list = Controls())
        list->DbSendAll(MSG_WinRebuild, nullptr);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnTagValue(MSGP)
{
    MPARMPTR(const char16_t*, tag);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    if (!tag || !rsc)
        return IM_RTN_NULL;
    auto same = [tag](const char16_t* word) {
        const char16_t* a = tag;
        for (; *a && *word; ++a, ++word) {
            const char16_t x = (*a >= u'A' && *a <= u'Z') ? char16_t(*a + 32) : *a;
            if (x != *word)
                return false;
        }
        return *a == *word;
    };
    if (same(u"ui_alert_title"))
        return const_cast<char16_t*>(rsc->RscText(kAlertTitleText));
    if (same(u"ui_alert_text"))
        return const_cast<char16_t*>(rsc->RscText(kAlertBodyText));
    return IM_RTN_NULL;
}

void* CWinMgr::OnTimeTick(void*)
{
    if (ITimeMgr* timers = Timers())
        timers->TimeResume(kTooltipTimer);
    const SESSIONDATA* s = Session();
    IMObject* c = m_packet.control;
    if (s && s->ttShowMs != 0 && m_tooltipsEnabled && c && (c == this || InControlsTree(c))) {
        MSGS_CtlTooltip tip{0, m_packet.x, m_packet.y};
        c->Msg(MSG_CtlTooltip, &tip);
    }
    return IM_RTN_TRUE;
}

bool CWinMgr::InControlsTree(IMObject* o)
{
    IDbObject* list = Controls();
    if (!list)
        return false;
    IDbObject* end = list->DbSLEnd();
    for (IDbObject* n = list->DbNext(); n && n != end; n = n->DbNext())
        if (n == o)
            return true;
    return false;
}

void* CWinMgr::OnReloadResources()
{
    auto* packs = GPObj<IPackMgr>(hPackMgr);
    for (size_t slot : {hRscMgr, hMenuMgr}) {
        if (packs && pgp[slot]) {
            MSGS_PackForEach each{nullptr, pgp[slot], MSG_PackOnPack};
            packs->Msg(MSG_PackForEach, &each);
        }
    }
    if (IMObject* fonts = pgp[hIntFontMgr])
        fonts->Msg(MSG_WinMgrReloadResources, nullptr);
    if (IMObject* session = pgp[hSessionMgr])
        session->Msg(MSG_SessSyncDfltFont, nullptr);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnAllReady()
{
    if (!m_allReadyPending)
        return IM_RTN_NOTHING;
    m_allReadyPending = false;
    if (IMObject* app = pgp[hApplication])
        app->Msg(MSG_WinAllReady, nullptr);
    if (IDbObject* list = Controls())
        list->DbSendAll(MSG_WinAllReady, nullptr);
    if (auto* plugins = GPObj<IXPMgr>(hXPMgr))
        plugins->XPBroadcast(MSG_WinAllReady);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnKeyDown(uint32_t vk)
{
    return MRTNVAL(hk::IsKeyDown(vk));
}

void* CWinMgr::OnAppActivate(MSGP)
{
    m_appActive = MPPTR != nullptr;
    if (IDbObject* list = Controls())
        list->DbSendAll(MSG_WinMgrAppActivate, MsgParmBool(m_appActive));
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnGetCursorPos(MSGP)
{
    MPARMPTR(tagPOINT*, out);
    if (out)
        hk::HostCursorPos(&out->x, &out->y);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetCursorPos(MSGP)
{
    MPARMPTR(const MSGS_WinMgrPoint*, p);
    if (p)
        hk::HostSetCursorPos(p->x, p->y);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetClassName(MSGP)
{
    MPARMPTR(const char16_t*, name);
    m_className = name ? name : u"";
    return IM_RTN_NOTHING;
}

// ---- Hot keys ---------------------------------------------------------------

void* CWinMgr::OnAddHotKey(MSGP)
{
    MPARMPTR(const MSGS_WinMgrAddHotKey*, m);
    if (!m || !m->target)
        return IM_RTN_NOTHING;
    uint32_t key = m->key;
    if (key >= KEY_F1 && key <= KEY_F16)
        key = hk::VKEY_F1 + (key - KEY_F1);
    else if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    uint32_t mods = 0;
    if (m->alt)
        mods |= hk::HOTKEY_ALT;
    if (m->ctrl)
        mods |= hk::HOTKEY_CONTROL;
    if (m->shift)
        mods |= hk::HOTKEY_SHIFT;
    const int32_t id = int32_t(mods * 65536 + key);
    if (!m_hotKeys)
        m_hotKeys = MakeArray(sizeof(HotKeyEntry), kHotKeyGrow, alignof(HotKeyEntry));
    if (!m_hotKeys)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_hotKeys->ArrayCount(); ++i) {
        if (static_cast<HotKeyEntry*>(m_hotKeys->ArrayAt(i))->id == id) {
            m_hotKeys->ArrayDelete(1, i);
            break;
        }
    }
    const HotKeyEntry e{m->target, id, m->message, key, mods};
    m_hotKeys->ArrayAppend(&e, 1);
    hk::DisplayAddHotKey(id, mods, key);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnRemoveHotKeys()
{
    if (!m_hotKeys)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_hotKeys->ArrayCount(); ++i)
        hk::DisplayRemoveHotKey(static_cast<HotKeyEntry*>(m_hotKeys->ArrayAt(i))->id);
    m_hotKeys->ArrayClear();
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnHotKey(MSGP)
{
    const int32_t id = MsgI32(MPPTR);
    if (!m_hotKeys)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_hotKeys->ArrayCount(); ++i) {
        const auto* e = static_cast<HotKeyEntry*>(m_hotKeys->ArrayAt(i));
        if (e->id == id) {
            e->target->Msg(e->message, nullptr);
            break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnHotKeyAction()
{
    if (IMObject* cmds = pgp[hCmdMgr])
        cmds->Msg(MSG_CmdMgrScreenCap, nullptr);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnPushModal(MSGP)
{
    auto* o = static_cast<IMObject*>(MPPTR);
    if (!o) {
        if (m_modalCount > 0)
            m_modal[m_modalCount--] = nullptr;
        return IM_RTN_NOTHING;
    }
    // A full stack refuses the push rather than write past its end.
    if (m_modalCount + 1 < kModalSlots)
        m_modal[++m_modalCount] = o;
    return IM_RTN_NOTHING;
}

// ---- Controls and capture ---------------------------------------------------

void* CWinMgr::OnForgetControl(MSGP)
{
    auto* c = static_cast<IMObject*>(MPPTR);
    if (c && m_underMouse == c)
        m_underMouse = nullptr;
    // A control that goes away takes every reference to it with it.
    if (c && m_lastHovered == c)
        m_lastHovered = nullptr;
    if (c && m_capture == c)
        m_capture = nullptr;
    if (c && m_packet.control == c)
        m_packet.control = nullptr;
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSysDlgNesting(MSGP)
{
    m_sysDlgNesting += MPPTR ? 1 : -1;
    if (m_sysDlgNesting < 0 || m_sysDlgNesting > kMaxSysDlgNesting)
        m_sysDlgNesting = 0;
    return MRTNVAL(m_sysDlgNesting);
}

void* CWinMgr::OnSetTracker(MSGP)
{
    IMObject* previous = m_tracker;
    m_tracker = static_cast<IMObject*>(MPPTR);
    return previous;
}

void* CWinMgr::OnHoverWindow(MSGP)
{
    MPARMPTR(const MSGS_WinMgrHover*, h);
    if (!h)
        return IM_RTN_FALSE;
    IMObject* w = h->window;
    m_lastHoveredWindow = w;
    if (w == pgp[hMouseWin])
        return IM_RTN_FALSE;
    m_hoverCandidate = w;
    const SESSIONDATA* s = Session();
    if (s && s->rolloverDelay != 0) {
        if (ITimeMgr* timers = Timers())
            timers->TimeAdd(this, MSG_WinMgrHoverTimer, uint32_t(std::max(s->rolloverDelay, 0)), kHoverTimer);
    }
    return IM_RTN_TRUE;
}

void* CWinMgr::OnHoverTimer()
{
    if (ITimeMgr* timers = Timers())
        timers->TimeResume(kHoverTimer);
    if (m_hoverCandidate && m_hoverCandidate == pgp[hMouseWin]) {
        pgp[hDocWindow] = m_lastHoveredWindow;
        if (m_lastHoveredWindow) {
            MSGS_WinMgrRaise raise{static_cast<IWindow*>(m_lastHoveredWindow), kRaiseHover};
            OnRaiseWindow(&raise);
        }
    }
    return IM_RTN_FALSE;
}

bool CWinMgr::CaptionHit(IMObject* window, int32_t x, int32_t y)
{
    const auto* r = static_cast<const RECT*>(window->Msg(MSG_CtlGetRect, nullptr));
    if (!r)
        return false;
    const SESSIONDATA* s = Session();
    RECT strip{r->right - kStripLeft, r->top + kStripTop, r->right - kStripRight, r->top + kStripTop + kStripHeight};
    if (s && s->mainMenu == 0) {
        strip.right += 1;
        strip.top -= 2;
        strip.left -= 1;
    }
    if (x < strip.left || x > strip.right || y < strip.top || y > strip.bottom)
        return false;
    m_captionHit = (strip.right - x - 2) / kButtonWidth;
    return true;
}

void* CWinMgr::OnCaptionButtonMouse()
{
    IMObject* win = m_packet.window;
    if (!win || !MsgBool(win->Msg(MSG_WinHasCaptionButtons, nullptr)))
        return IM_RTN_FALSE;
    if (!CaptionHit(win, m_packet.x, m_packet.y))
        return IM_RTN_FALSE;
    m_packet.control = win;
    OnSetCursor(MsgParm(CSR_ARROW));
    if (m_packet.code == MC_LDOWN) {
        switch (m_captionHit) {
        case 0: win->Msg(MSG_WinClose, nullptr); break;
        case 1: {
            const bool maximised = MsgBool(win->Msg(MSG_WinIsMaximized, nullptr));
            win->Msg(MSG_WinMaximize, MsgParmBool(!maximised));
            break;
        }
        case 2: win->Msg(MSG_WinMinimize, nullptr); break;
        default: break;
        }
    }
    return IM_RTN_TRUE;
}

void* CWinMgr::OnGetMousePos(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMousePos*, m);
    if (!m || !m->out)
        return IM_RTN_NOTHING;
    *m->out = m_lastControlPoint;
    if (IMObject* win = WindowOf(m->control)) {
        MSGS_WinMgrMapPoint map{win, m->out};
        OnScreenToClient(&map);
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnReplayMouse(MSGP)
{
    MPARMPTR(const MSGS_WinMgrReplay*, m);
    if (!m || !m->control)
        return IM_RTN_NOTHING;
    MOUSEPKT p{};
    p.code = m->code;
    p.sx = m_lastControlPoint.x;
    p.sy = m_lastControlPoint.y;
    tagPOINT pt = m_lastControlPoint;
    if (IMObject* win = WindowOf(m->control)) {
        MSGS_WinMgrMapPoint map{win, &pt};
        OnScreenToClient(&map);
    }
    p.x = pt.x;
    p.y = pt.y;
    m->control->Msg(MSG_CtlMouse, &p);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnMoveMouseTo(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMapPoint*, m);
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    tagPOINT pt = *m->point;
    MSGS_WinMgrMapPoint map{m->control, &pt};
    OnClientToScreen(&map);
    hk::HostSetCursorPos(pt.x, pt.y);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetCapture(MSGP)
{
    auto* c = static_cast<IMObject*>(MPPTR);
    IMObject* previous = m_capture;
    if (c == m_capture)
        return previous;
    m_capture = c;
    if (!c) {
        hk::HostCaptureMouse(false);
        return previous;
    }
    IMObject* w = WindowOf(c);
    if (c == w) {
        // A window hands the capture to its canvas, or to what follows it.
        auto* node = static_cast<IDbObject*>(static_cast<IWindow*>(w));
        IMObject* holder = node->DbFindChild(DBOTYPE_CANVAS, kAllBits);
        if (!holder)
            holder = node->DbNext();
        m_capture = holder;
        if (!holder)
            return previous;
    }
    hk::HostCaptureMouse(true);
    return previous;
}

void* CWinMgr::OnTooltip(void*)
{
    return IM_RTN_TRUE;
}

void* CWinMgr::OnLastDocClosed()
{
    if (IMObject* focus = pgp[hFocusCtl])
        focus->Msg(MSG_CtlLastDocClosed, nullptr);
    return IM_RTN_NOTHING;
}

// ---- Window order, monitors, cursors ----------------------------------------

void* CWinMgr::OnClientToScreen(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMapPoint*, m);
    IMObject* win = m ? WindowOf(m->control) : nullptr;
    if (!win || !m->point)
        return IM_RTN_NOTHING;
    int32_t x = 0, y = 0;
    hk::HostClientOrigin(HwndOf(win), &x, &y);
    m->point->x += x;
    m->point->y += y;
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnScreenToClient(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMapPoint*, m);
    IMObject* win = m ? WindowOf(m->control) : nullptr;
    if (!win || !m->point)
        return IM_RTN_NOTHING;
    int32_t x = 0, y = 0;
    hk::HostClientOrigin(HwndOf(win), &x, &y);
    m->point->x -= x;
    m->point->y -= y;
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnFitToMonitor(MSGP)
{
    MPARMPTR(const MSGS_WinMgrFit*, f);
    if (!f || !f->x || !f->y || !f->w || !f->h)
        return IM_RTN_NOTHING;
    hk::HostRect mons[kMaxMonitors];
    const int n = hk::HostMonitors(mons, kMaxMonitors);
    if (n == 0)
        return IM_RTN_NOTHING;
    const int64_t cx = int64_t(*f->x) + *f->w / 2, cy = int64_t(*f->y) + *f->h / 2;
    hk::HostRect m = mons[0];
    for (int i = 0; i < n; ++i) {
        // Monitor rectangles hold their right and bottom edges.
        if (cx >= mons[i].left && cx <= mons[i].right - 1 && cy >= mons[i].top && cy <= mons[i].bottom - 1) {
            m = mons[i];
            break;
        }
    }
    const int32_t right = m.right - 1, bottom = m.bottom - 1;
    *f->x = std::max(*f->x, m.left);
    if (int64_t(*f->x) + *f->w > right) {
        const int64_t excess = int64_t(*f->x) + *f->w - right;
        if (excess > int64_t(*f->x) - m.left) {
            *f->x = m.left;
            *f->w = right - m.left;
        } else {
            *f->x -= int32_t(excess);
        }
    }
    const int32_t room = bottom - kTaskbarRoom;
    *f->y = std::max(*f->y, m.top);
    if (int64_t(*f->y) + *f->h > room) {
        const int64_t excess = int64_t(*f->y) + *f->h - room;
        if (excess > int64_t(*f->y) - m.top) {
            *f->y = m.top;
            *f->h = bottom - m.top;
        } else {
            *f->y -= int32_t(excess);
        }
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetCursor(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    m_prevCursor = m_cursor;
    m_cursor = id;
    hk::HostShowCursor(HostCursorOf(id));
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnWindowClosed(MSGP)
{
    auto* w = static_cast<IMObject*>(MPPTR);
    if (!w)
        return IM_RTN_NOTHING;
    if (pgp[hCurAlert] == w)
        pgp[hCurAlert] = nullptr;
    static_cast<IDbObject*>(static_cast<IWindow*>(w))->DbSendAll(MSG_WinMgrWindowClosed, w);
    if (m_pressWindow == w)
        m_pressWindow = nullptr;
    m_lastHovered = nullptr;
    const uint32_t kind = MsgU32(w->Msg(MSG_WinGetType, nullptr));
    if (kind == WT_TOOLTIP || kind == WT_PROMPT) {
        m_underMouse = nullptr;
        m_capture = nullptr;
    }
    // Whatever still points into the closing window lets go of it.
    if (m_capture && WindowOf(m_capture) == w)
        m_capture = nullptr;
    if (m_underMouse && WindowOf(m_underMouse) == w)
        m_underMouse = nullptr;
    if (m_hoverCandidate == w)
        m_hoverCandidate = nullptr;
    if (m_lastHoveredWindow == w)
        m_lastHoveredWindow = nullptr;
    if (pgp[hDocWindow] == w)
        pgp[hFocusCtl] = nullptr;
    m_packet.control = nullptr;
    m_packet.window = nullptr;
    pgp[hDocWindow] = nullptr;
    return IM_RTN_NOTHING;
}

// The first framework window of kind 1, 6 or 7 that is not closing, newest
// first: the "Controls" list keeps the newest window in front.
IMObject* CWinMgr::TopWindow()
{
    IDbObject* list = Controls();
    if (!list)
        return nullptr;
    IMObject* focus = hk::HostFocusWindow() ? static_cast<IMObject*>(hk::HostWindowObject(hk::HostFocusWindow()))
                                            : nullptr;
    IMObject* fallback = nullptr;
    for (IDbObject* n = list->DbFirstSL(); n && n != list->DbSLEnd(); n = n->DbNextMain()) {
        if (MsgU32(n->Msg(MSG_DbOType, nullptr)) != DBOTYPE_WINDOW)
            continue;
        const uint32_t kind = MsgU32(n->Msg(MSG_WinGetType, nullptr));
        if ((kind != WT_DOCUMENT && kind != WT_FLOATING && kind != WT_DIALOG) ||
            MsgBool(n->Msg(MSG_WinIsClosing, nullptr)))
            continue;
        if (n == focus)
            return n;
        if (!fallback)
            fallback = n;
    }
    return fallback;
}

void* CWinMgr::OnActivateMain(MSGP)
{
    if (m_sysDlgNesting != 0)
        return IM_RTN_FALSE;
    IMObject* w = static_cast<IMObject*>(MPPTR);
    if (!w)
        w = TopWindow();
    if (!w)
        return IM_RTN_FALSE;
    void* hwnd = HwndOf(w);
    if (hk::HostFocusWindow() == hwnd)
        return IM_RTN_FALSE;
    hk::HostRaiseWindow(hwnd);
    MSGS_WinMgrRaise raise{static_cast<IWindow*>(w), kRaiseActivate};
    OnRaiseWindow(&raise);
    return IM_RTN_TRUE;
}

// The host keeps no order it can be asked for: the window raised comes to
// the front of the "Controls" list, which is the stacking list, and of the
// screen.
void* CWinMgr::OnRaiseWindow(MSGP)
{
    MPARMPTR(const MSGS_WinMgrRaise*, r);
    if (!r || !r->window || r->reason == kRaiseNothing)
        return IM_RTN_NOTHING;
    IMObject* w = r->window;
    const int32_t level = MsgI32(w->Msg(MSG_WinGetLevel, nullptr));
    if (level != kLevelDialog && level != kLevelDocument)
        return IM_RTN_NOTHING;
    if (IDbObject* list = Controls()) {
        IDbObject* first = list->DbFirstSL();
        if (first && first != w)
            static_cast<IWindow*>(w)->DbInsBefore(first);
    }
    hk::HostRaiseWindow(HwndOf(w));
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnTopDocOrDialog()
{
    IDbObject* list = Controls();
    if (!list)
        return IM_RTN_NULL;
    for (IDbObject* n = list->DbFirstSL(); n && n != list->DbSLEnd(); n = n->DbNextMain()) {
        if (MsgU32(n->Msg(MSG_DbOType, nullptr)) != DBOTYPE_WINDOW)
            continue;
        const int32_t level = MsgI32(n->Msg(MSG_WinGetLevel, nullptr));
        if (level == kLevelDialog || level == kLevelDocument)
            return n;
    }
    return IM_RTN_NULL;
}

void* CWinMgr::OnCancelPopups()
{
    if (ITimeMgr* timers = Timers())
        timers->TimeRemove(kPopupTimer);
    if (IMObject* tip = pgp[hCurTooltip])
        tip->Msg(MSG_CtlHideTooltip, nullptr);
    if (IMObject* cmds = pgp[hCmdMgr]) {
        cmds->Msg(MSG_CtlHideTooltip, nullptr);
        cmds->Msg(MSG_CmdMgrHidePrompt, nullptr);
    }
    pgp[hWinSys111] = nullptr;
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnCloseDropDowns(MSGP)
{
    auto* o = static_cast<IMObject*>(MPPTR);
    if (o && MsgU32(o->Msg(MSG_DbOType, nullptr)) == DBOTYPE_WINDOW)
        static_cast<IDbObject*>(static_cast<IWindow*>(o))->DbSendAll(MSG_WinMgrCloseDropDowns, o);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetUIFont(MSGP)
{
    auto* d = static_cast<IMObject*>(MPPTR);
    if (!d)
        return IM_RTN_NOTHING;
    const SESSIONDATA* s = Session();
    MSGS_DrawSetFont font{nullptr, s ? s->textHeight : kDefaultTextHeight, 0, 0, 0};
    d->Msg(MSG_DrawSetFont, &font);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnPaintFrame(MSGP)
{
    struct Frame {
        IMObject* window;
        IMObject* draw;
        IMObject* doc;
        RECT* rect;
        IMObject* menuBar;
        uint32_t kind;
        uint32_t frameColor;
        uint8_t frameworkFrame;
        uint8_t maximised;
    };
    MPARMPTR(const Frame*, f);
    if (!f || !f->draw || !f->rect)
        return IM_RTN_NOTHING;
    auto* d = static_cast<IDraw*>(f->draw);
    RECT r = *f->rect;
    if ((f->kind == WT_DOCUMENT || f->kind == WT_DIALOG) && f->frameworkFrame) {
        uint32_t color = f->frameColor;
        if (f->doc)
            color = (f->doc == pgp[hCurDoc]) ? 0x7B : 0x7A;
        d->DrawSetLineColor(kBlackOutline);
        d->Msg(MSG_DrawRect, &r);
        d->DrawSetLineColor(color);
        for (int i = 0; i < 2; ++i) {
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            d->Msg(MSG_DrawRect, &r);
        }
    } else if (f->kind == WT_NOACTIVATE || f->kind == WT_TOOLTIP || f->kind == WT_PROMPT) {
        d->DrawSetLineColor(kBlackOutline);
        d->Msg(MSG_DrawRect, &r);
    }
    return IM_RTN_NOTHING;
}
