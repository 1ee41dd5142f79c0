// How the window manager makes the process's managers: one way for all.
// Every manager with a global slot is one row of kManagers, made in the
// row's order and kept in its slot by KeepInSlot; a maker that already
// stored itself there gives back the same object, so each maker may do
// either and none is special-cased. The window manager owns them all and
// releases them slot by slot when it goes (kReleaseOrder, then the
// subscription object last, which the others may still tell on leaving).
// The clipboard, the shell services and the close list have no slot: they
// are parts of the window manager, reached only through its messages, and
// held in its fields.
#include "window/CWinMgr.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <vector>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPShared.h"
#include "basekit/dictionary/IEnumMgr.h"
#include "basekit/packs/IPackMgr.h"
#include "basekit/plugins/IXPMgr.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/rsc/IRscMgr.h"
#include "basekit/strings/NoCase.h"
#include "basekit/subscribe/ISubscribe.h"
#include "basekit/timers/ITimeMgr.h"
#include "clipboard/CClipboard.h"
#include "hostkit/Display.h"
#include "hostkit/KeyState.h"
#include "hostkit/UiWake.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/controls/IInstMgr.h"
#include "panekit/controls/IMakeMgr.h"
#include "panekit/dialogs/IEMAcctMgr.h"
#include "panekit/images/IImageMgr.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/print/IPrintMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/typeface/IFontMgr2.h"
#include "panekit/window/IWindow.h"
#include "shell/CShellSvc.h"
#include "window/CCloseList.h"
#include "window/WinState.h"

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kHotKeyC = 'C';
constexpr uint32_t kCtrlW = 0x17;
constexpr uint32_t kAlertTitleText = 700;
constexpr uint32_t kAlertBodyText = 701;
constexpr uint32_t kHotKeyGrow = 8;
constexpr uint32_t kRaiseActivate = 8;
constexpr int32_t kTaskbarRoom = 26;
constexpr uint32_t kBlackOutline = 0xFF000000u;
constexpr int32_t kDefaultTextHeight = 18;
constexpr uint32_t kRaiseNothing = 7;
// The frame drawing's version pair.
constexpr int32_t kFrameVersionMajor = 6;
constexpr int32_t kFrameVersionMinor = 24;
// Palette references of the frame of a document's window.
constexpr uint32_t kDocFrameColor = 0x7A;
constexpr uint32_t kCurDocFrameColor = 0x7B;
// Caption buttons: the close button 23 pixels in from the right, the row 8
// (7 without the main menu) below the top, each button 20 to the left of the
// one before while it stays 5 pixels inside the left edge.
constexpr int32_t kCloseButtonRight = 23;
constexpr int32_t kButtonRowTop = 8;
constexpr int32_t kButtonRowTopNoMenu = 7;
constexpr int32_t kButtonMinLeft = 5;
constexpr int32_t kButtonCount = 3;
constexpr uint32_t kCloseImage = 2;
constexpr uint32_t kMaximiseImage = 39;
constexpr uint32_t kRestoreImage = 40;
constexpr uint32_t kMinimiseImage = 33;
// The images of the cursors of our own: 32 x 32, the hot spot at the tip.
constexpr const char16_t* kHelpCursorImage = u"HelpArrow.png";
constexpr const char16_t* kBlueArrowImage = u"BlueArrow.png";
constexpr int32_t kCursorSide = 32;
constexpr uint32_t kNoCursorId = 5;
// Right-button behaviours of the session.
constexpr int32_t kRightEnter = 0;
constexpr int32_t kRightCircular = 1;
constexpr int32_t kRightRectangular = 2;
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

// The managers with a slot, in the order they are made.
struct ManagerMaker {
    size_t slot;
    IMObject* (*make)();
};

constexpr ManagerMaker kManagers[] = {
    {hSubscribe, []() -> IMObject* { return MakeSubscribe(nullptr); }},
    {hSessionMgr, MakeSessionMgr},
    {hUIStyleMgr, MakeUIStyleMgr},
    {hEMAcctMgr, []() -> IMObject* { return MakeEMAcctMgr(); }},
    {hInstallInfoMgr, MakeInstMgr},
    {hMenuMgr, []() -> IMObject* { return MakeMenuMgr(); }},
    {hIntFontMgr, MakeIntFontMgr},
    {hFontMgr2, []() -> IMObject* { return MakeFontMgr2(); }},
    {hMakeMgr, MakeCMakeMgr},
    {hImageMgr, []() -> IMObject* { return MakeImageMgr(); }},
    {hPrintMgr, []() -> IMObject* { return MakePrintMgr(); }},
    {hDocMgr, []() -> IMObject* { return MakeDocMgr(); }},
};

// The slots released when the window manager goes, in this order; the
// start-up script manager of slot 10 is made elsewhere but ends here too.
constexpr size_t kReleaseOrder[] = {
    hPrintMgr, hIniMgr,   hImageMgr, hSessionMgr, hUIStyleMgr, hEMAcctMgr,
    hInstallInfoMgr, hDocMgr, hMenuMgr, hMakeMgr, hIntFontMgr, hFontMgr2,
};

// Keeps a new manager in its slot. A maker that stored itself has done so
// already; one that found its slot taken gives back nothing.
void KeepInSlot(size_t slot, IMObject* made)
{
    if (made && pgp[slot] != made)
        pgp[slot] = made;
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

void* HwndOf(IMObject* window)
{
    return window ? window->Msg(MSG_WinGetHwnd, nullptr) : nullptr;
}

bool ShuttingDownNow()
{
    IMObject* sys = pgp[hSystem];
    return sys && MsgBool(sys->Msg(MSG_SysIsShuttingDown, nullptr));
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
    // A post on another thread may wake this object from here on: it then
    // touches nothing the rest of the construction sets.
    GPPublish(hWinMgr, this);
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

    const SESSIONDATA* s = KvSession();
    if (ITimeMgr* timers = Timers()) {
        timers->TimeAdd(this, MSG_TimeTick, s ? uint32_t(std::max(s->ttWaitMs, 0)) : 200, kTooltipTimer);
        timers->TimeResume(kTooltipTimer);
    }
    LoadImageCursors();
    OnSetCursor(MsgParm(CSR_ARROW));
}

CWinMgr::~CWinMgr()
{
    m_handOver.Reset();
    if (ITimeMgr* timers = Timers()) {
        timers->TimeRemove(kTooltipTimer);
        timers->TimeRemove(kHoverTimer);
    }
    OnRemoveHotKeys();
    if (m_hotKeys)
        m_hotKeys->Release();
    m_hotKeys = nullptr;
    ReleaseManagers();
    GPWithdraw(hWinMgr, this);
}

IMObject* CWinMgr::WindowOf(IMObject* control)
{
    return control ? static_cast<IMObject*>(control->Msg(MSG_CtlWindow, nullptr)) : nullptr;
}

ITimeMgr* CWinMgr::Timers()
{
    return GPObj<ITimeMgr>(hTimeMgr);
}

// A kept packet lets go of a window that goes, and of the controls in it:
// the press packet is read long after the press (an object's menu opened
// from the keyboard opens where the last press was), by when the popup it
// was made in may be closed.
void CWinMgr::LetGoOfWindow(MOUSEPKT* pkt, IMObject* window)
{
    if (pkt->window == window)
        pkt->window = nullptr;
    if (pkt->control && (pkt->control == window || WindowOf(pkt->control) == window))
        pkt->control = nullptr;
}

void CWinMgr::Release()
{
    m_refs = static_cast<int16_t>(m_refs - 1);
    if (m_refs > 0)
        return;
    LeaveWakePath();
    delete this;
}

// Any thread that posts to the main queue wakes the user-interface thread by
// sending this object MSG_SysWake, reading it from slot 3. Once the slot no
// longer holds it and the queue has cancelled its entries, which waits for a
// wake-up that read the slot before, no other thread can reach it.
void CWinMgr::LeaveWakePath()
{
    GPWithdraw(hWinMgr, this);
    if (auto* queue = GPObj<IMsgQueue>(hMsgQueue))
        queue->MQCancel(this, 0);
}

void CWinMgr::MakeManagers()
{
    for (const ManagerMaker& m : kManagers)
        KeepInSlot(m.slot, m.make());
    m_closeList = new CCloseList();
    m_clipboard.Reset(MakeClipboard());
    m_shell.Reset(MakeShellSvc());
}

void CWinMgr::ReleaseManagers()
{
    for (size_t slot : kReleaseOrder)
        ReleaseSlot(slot);
    if (m_closeList)
        m_closeList->Release();
    m_closeList = nullptr;
    m_clipboard.Reset();
    m_shell.Reset();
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
    case MSG_WinMgrRemoveModal: return OnRemoveModal(MPPTR);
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
    case MSG_WinMgrSetFocus: return OnSetFocus(MPPTR);
    case MSG_WinMgrSetPopup: return OnSetPopup(MPPTR);
    case MSG_WinMgrGetPopup: return pgp[hWinSys111];
    case MSG_WinMgrContextMenu: return OnContextMenu(MPPTR);
    case MSG_WinMgrPopupMenu: return OnPopupMenu(MPPTR);
    case MSG_WinMgrForeground: return OnForeground(MPPTR);
    case MSG_WinMgrGetKeyTarget: return OnGetKeyTarget();
    case MSG_WinMgrGetDocWindow: return pgp[hDocWindow];
    case MSG_WinMgrFrameVersion: return OnFrameVersion(MPPTR);
    case MSG_WinMgrCaptionButtonsLeft: return OnCaptionButtonsLeft(MPPTR);
    case MSG_WinMgrSetBusy: return OnSetBusy(MPPTR);
    case MSG_WinMgrCloseGroup:
    case MSG_WinMgrCloseGroupAdd:
    case MSG_WinMgrCloseGroupRemove:
    case MSG_WinMgrCloseGroupAddWin:
    case MSG_WinMgrCloseGroupRemoveWin: return OnCloseList(MSGID, MPPTR);
    case MSG_WinMgrGetCanvasHwnd: return OnGetCanvasHwnd();
    case MSG_WinMgrUpdateAll: return OnUpdateAll();
    case MSG_WinMgrPaintCaptionButtons: return OnPaintCaptionButtons(MPPTR);
    case MSG_WinMgrGetMonitorRect: return OnGetMonitorRect(MPPTR);
    case MSG_WinMgrFrameHitTest: return OnFrameHitTest(MPPTR);
    case MSG_WinMgrInCaptionButtons: return OnInCaptionButtons(MPPTR);
    case MSG_WinMgrCheckEsc:
    case MSG_WinMgrEscPending: return OnCheckEsc();
    case MSG_WinMgrStackNotice: return OnStackNotice(MPPTR);
    // The clipboard and the readers of dropped data.
    case MSG_WinMgrDropGetData: case MSG_WinMgrDropGetText: case MSG_WinMgrDropGetImage:
    case MSG_WinMgrDropGetSourceURL: case MSG_WinMgrDropGetImgSrc: case MSG_WinMgrDropGetImgAlt:
    case MSG_WinMgrCopyText: case MSG_WinMgrPasteText: case MSG_WinMgrCopyFileName: case MSG_WinMgrPasteFileName:
    case MSG_WinMgrClipGetData: case MSG_WinMgrClipSetData: case MSG_WinMgrPasteImage: case MSG_WinMgrCopyImage:
    case MSG_WinMgrPasteURL: case MSG_WinMgrCopyURL: case MSG_WinMgrClipRegisterFormat:
    case MSG_WinMgrClipHasFormat: case MSG_WinMgrClipFormat: case MSG_WinMgrClipChanged:
        return m_clipboard ? MSGFWD(m_clipboard.Get(), MSGID) : IM_RTN_NULL;
    // Launchers, document types, opening, pictures of files and windows.
    case MSG_WinMgrMakeShortcut: case MSG_WinMgrDesktopShortcut: case MSG_WinMgrStartMenuShortcut:
    case MSG_WinMgrRegisterFileType: case MSG_WinMgrRegisterUninstall: case MSG_WinMgrShellOpen:
    case MSG_WinMgrResolveShortcut: case MSG_WinMgrSaveScreenPng: case MSG_WinMgrGetFileIcon:
    case MSG_WinMgrDeleteShortcut: case MSG_WinMgrRemoveDesktopShortcut: case MSG_WinMgrRemoveStartMenuShortcut:
    case MSG_WinMgrUnregisterFileType: case MSG_WinMgrUnregisterUninstall:
        return m_shell ? MSGFWD(m_shell.Get(), MSGID) : IM_RTN_NULL;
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
    if (p->code == MC_LEAVE)
        return OnMouseLeave(p);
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
    } else if (m_dragging && pgp[hCmdMgr]) {
        // A command that moves windows asked for the mouse: a press anywhere
        // inside a window, on a control too, starts its move.
        target = pgp[hCmdMgr];
    } else {
        MSGS_CtlFindXY at{m_packet.x, m_packet.y};
        target = static_cast<IMObject*>(win->Msg(MSG_CtlFindXY, &at));
        if (!target || target == win)
            target = pgp[hCmdMgr] ? pgp[hCmdMgr] : pgp[hApplication];
    }
    if (!target)
        return IM_RTN_NOTHING;
    m_underMouse = target;

    if (LeaveLastHovered(target))
        return IM_RTN_NOTHING;
    const SESSIONDATA* s = KvSession();
    RollOver(target, s);
    if (HideTooltipOver(target))
        return IM_RTN_NOTHING;
    if (IMObject* targetWin = WindowOf(target))
        m_packet.window = static_cast<IWindow*>(targetWin);
    if (MsgBool(OnCaptionButtonMouse()))
        return IM_RTN_NOTHING;
    HoldTooltipDelay(s);
    KeepTextCursor(target);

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
        MSGS_WinMgrSaveScreenPng under{nullptr, 0};
        Msg(MSG_WinMgrSaveScreenPng, &under);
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
    // While a box or a menu is modal the keys are its own or nobody's:
    // text typed into an alert must not wait on the command line for the
    // next command. A key the top object leaves goes on only when that
    // object left the stack on it (a selection popup closes on any key).
    if (m_modalCount > 0) {
        const IMObject* top = m_modal[m_modalCount];
        if (MsgBool(m_modal[m_modalCount]->Msg(MSG_CtlKey, MsgParm(k))))
            return IM_RTN_TRUE;
        if (m_modalCount > 0 && m_modal[m_modalCount] == top)
            return IM_RTN_FALSE;
    }
    if (k == KEY_ESC && EscEndsFrontDialog())
        return IM_RTN_TRUE;
    if (KeyboardInDialogAlone())
        return IM_RTN_FALSE;
    IMObject* to = pgp[hCmdMgr];
    if (!to)
        to = pgp[hFocusCtl];
    if (!to)
        to = pgp[hApplication];
    return MRTNVAL(to && MsgBool(to->Msg(MSG_CtlKey, MsgParm(k))));
}

// The dialog a dialog or floating window holds, or null (a tool window
// holds none).
IDbObject* CWinMgr::DialogIn(IMObject* win)
{
    if (!win || MsgU32(win->Msg(MSG_DbOType, nullptr)) != DBOTYPE_WINDOW)
        return nullptr;
    const uint32_t kind = MsgU32(win->Msg(MSG_WinGetType, nullptr));
    if (kind != WT_DIALOG && kind != WT_FLOATING)
        return nullptr;
    auto* node = static_cast<IDbObject*>(static_cast<IWindow*>(win));
    IDbObject* dlg = node->DbFindChild(DBOTYPE_DIALOG, kAllBits);
    return dlg && dlg->DbParent() == node ? dlg : nullptr;
}

// Esc while a dialog is the front window and none of its controls has the
// focus is the dialog's: it ends as its close box would end it. Without
// this the key reaches the command line behind it, which only aborts the
// running command and leaves the dialog open. A focused control of the
// dialog keeps the key (an edit field has an Esc of its own).
bool CWinMgr::EscEndsFrontDialog()
{
    IMObject* win = TopWindow();
    IDbObject* dlg = DialogIn(win);
    IMObject* focus = pgp[hFocusCtl];
    if (!dlg || (focus && focus != pgp[hApplication] && WindowOf(focus) == win))
        return false;
    // A dialog nobody waits on (one whose layout failed half-way, or one
    // that has ended) is no one's to end.
    if (!dlg->Msg(MSG_CtlGetNotify, nullptr))
        return false;
    dlg->Msg(MSG_CtlReqDlgEnd, nullptr);
    return true;
}

// A dialog that has the keyboard while none of its controls has the focus:
// a key it leaves is dropped. Typed into the command line behind the dialog
// it would wait there, unseen, and be glued to the next command typed once
// the dialog is gone. A focused control still gets its keys through the
// command manager, which hands them on first.
bool CWinMgr::KeyboardInDialogAlone()
{
    IMObject* focus = pgp[hFocusCtl];
    void* active = hk::HostFocusWindow();
    if ((focus && focus != pgp[hApplication]) || !active)
        return false;
    for (IMObject* w : m_stack.TopFirst())
        if (HwndOf(w) == active)
            return DialogIn(w) && !MsgBool(w->Msg(MSG_WinIsClosing, nullptr));
    return false;
}

// ---- The run ----------------------------------------------------------------

void* CWinMgr::OnSysShutdown()
{
    // Producers on other threads stop first: the listener's thread is
    // joined here, before the main queue and the managers it posts to go.
    m_handOver.Reset();
    // No pointer movement reaches the windows from here on, and what the
    // mouse last rested on may be a manager that has already ended (the
    // command manager or the application stand in for a bare window): the
    // closing windows below must not ask it which window it belongs to.
    m_underMouse = nullptr;
    m_capture = nullptr;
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
    // Any thread may ask, so the main queue's slot is read as such threads
    // read it.
    if (TheWinState().inDispatch || !GPAcquire(hMsgQueue))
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
    auto same = [tag](const char16_t* word) { return kvtext::EqualNoCase(tag, word); };
    if (same(u"ui_alert_title"))
        return const_cast<char16_t*>(rsc->RscText(kAlertTitleText));
    if (same(u"ui_alert_text"))
        return const_cast<char16_t*>(rsc->RscText(kAlertBodyText));
    return IM_RTN_NULL;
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

// The newest entry of that object goes; those above it move down one, so
// Esc still reaches the newest box that is left.
void* CWinMgr::OnRemoveModal(MSGP)
{
    auto* o = static_cast<IMObject*>(MPPTR);
    for (uint32_t i = m_modalCount; o && i > 0; --i) {
        if (m_modal[i] != o)
            continue;
        std::copy(m_modal + i + 1, m_modal + m_modalCount + 1, m_modal + i);
        m_modal[m_modalCount--] = nullptr;
        break;
    }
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
    if (c && m_pressPacket.control == c)
        m_pressPacket.control = nullptr;
    // The focus and the popup slot would name it after it is gone; it is
    // not told, it is going.
    if (c && pgp[hFocusCtl] == c)
        pgp[hFocusCtl] = nullptr;
    if (c && pgp[hWinSys111] == c)
        pgp[hWinSys111] = nullptr;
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

bool CWinMgr::CaptionHit(IMObject* window, int32_t x, int32_t y)
{
    const auto* r = static_cast<const RECT*>(window->Msg(MSG_CtlGetRect, nullptr));
    const int32_t hit = r ? StripHit(*r, x, y) : 0;
    if (hit == 0)
        return false;
    // Dispatch counts the buttons from 0 (close) leftwards.
    m_captionHit = hit - 1;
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
    MapPoint(m, 1);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnScreenToClient(MSGP)
{
    MPARMPTR(const MSGS_WinMgrMapPoint*, m);
    MapPoint(m, -1);
    return IM_RTN_NOTHING;
}

// Moves the point by the origin of the control's window, times the sign.
void CWinMgr::MapPoint(const MSGS_WinMgrMapPoint* m, int32_t sign)
{
    IMObject* win = m ? WindowOf(m->control) : nullptr;
    if (!win || !m->point)
        return;
    int32_t x = 0, y = 0;
    hk::HostClientOrigin(HwndOf(win), &x, &y);
    m->point->x += sign * x;
    m->point->y += sign * y;
}

void* CWinMgr::OnFitToMonitor(MSGP)
{
    MPARMPTR(const MSGS_WinMgrFit*, f);
    if (!f || !f->x || !f->y || !f->w || !f->h)
        return IM_RTN_NOTHING;
    const std::vector<RECT>& mons = Monitors();
    if (mons.empty())
        return IM_RTN_NOTHING;
    // Computed in 64 bits: the sizes come from callers and may be anything.
    const int64_t cx = int64_t(*f->x) + *f->w / 2, cy = int64_t(*f->y) + *f->h / 2;
    RECT m = mons[0];
    for (const RECT& r : mons) {
        // Monitor rectangles hold their right and bottom edges.
        if (cx >= r.left && cx <= r.right && cy >= r.top && cy <= r.bottom) {
            m = r;
            break;
        }
    }
    *f->x = std::max(*f->x, m.left);
    if (int64_t(*f->x) + *f->w > m.right) {
        const int64_t excess = int64_t(*f->x) + *f->w - m.right;
        if (excess > int64_t(*f->x) - m.left) {
            *f->x = m.left;
            *f->w = m.right - m.left;
        } else {
            *f->x = int32_t(*f->x - excess);
        }
    }
    // The bottom edge keeps room for a task bar.
    const int64_t bottom = int64_t(m.bottom) - kTaskbarRoom;
    *f->y = std::max(*f->y, m.top);
    if (int64_t(*f->y) + *f->h > bottom) {
        const int64_t excess = int64_t(*f->y) + *f->h - bottom;
        if (excess > int64_t(*f->y) - m.top) {
            *f->y = m.top;
            *f->h = m.bottom - m.top;
        } else {
            *f->y = int32_t(*f->y - excess);
        }
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnSetCursor(MSGP)
{
    const uint32_t id = MsgU32(MPPTR);
    // While busy the wait cursor stays; what is asked for meanwhile is
    // what the end of the busy time shows.
    if (m_busy) {
        m_cursorBeforeBusy = id;
        return IM_RTN_NOTHING;
    }
    m_prevCursor = m_cursor;
    m_cursor = id;
    ShowCursor(id);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnWindowClosed(MSGP)
{
    auto* w = static_cast<IMObject*>(MPPTR);
    if (!w)
        return IM_RTN_NOTHING;
    m_stack.Remove(w);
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
    LetGoOfWindow(&m_pressPacket, w);
    // An open popup of the window goes with it; the slot would be left
    // naming a control that is gone.
    if (pgp[hWinSys111] && WindowOf(pgp[hWinSys111]) == w)
        pgp[hWinSys111] = nullptr;
    if (pgp[hDocWindow] == w) {
        pgp[hDocWindow] = nullptr;
        OnSetFocus(nullptr);
    } else if (pgp[hFocusCtl] && pgp[hFocusCtl] != pgp[hApplication] && WindowOf(pgp[hFocusCtl]) == w) {
        OnSetFocus(nullptr);
    }
    m_packet.control = nullptr;
    m_packet.window = nullptr;
    pgp[hDocWindow] = nullptr;
    return IM_RTN_NOTHING;
}

// The active framework window of kind 1, 6 or 7 that is not closing, else
// the topmost such window of the stacking order.
IMObject* CWinMgr::TopWindow()
{
    void* active = hk::HostFocusWindow();
    IMObject* fallback = nullptr;
    for (IMObject* w : m_stack.TopFirst()) {
        const uint32_t kind = MsgU32(w->Msg(MSG_WinGetType, nullptr));
        if ((kind != WT_DOCUMENT && kind != WT_FLOATING && kind != WT_DIALOG) ||
            MsgBool(w->Msg(MSG_WinIsClosing, nullptr)))
            continue;
        if (active && HwndOf(w) == active)
            return w;
        if (!fallback)
            fallback = w;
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
    // Brought to the front and given the keyboard, then ordered so that no
    // document window stands above a dialog.
    hk::HostRaiseWindow(hwnd);
    hk::HostSetInputFocus(hwnd);
    m_stack.ToTop(w);
    MSGS_WinMgrRaise raise{static_cast<IWindow*>(w), kRaiseActivate};
    OnRaiseWindow(&raise);
    RaiseWindowsKeptAbove();
    return IM_RTN_TRUE;
}

// Raising works on the manager's own stacking order: the host keeps no order
// it can be asked for. Only document windows and dialogs take part.
void* CWinMgr::OnRaiseWindow(MSGP)
{
    MPARMPTR(const MSGS_WinMgrRaise*, r);
    if (!r || r->reason == kRaiseNothing)
        return IM_RTN_NOTHING;
    std::vector<IMObject*> order;
    for (IMObject* w : m_stack.TopFirst()) {
        const int32_t level = MsgI32(w->Msg(MSG_WinGetLevel, nullptr));
        if (level == kLevelDialog || level == kLevelDocument)
            order.push_back(w);
    }
    if (order.empty())
        return IM_RTN_NOTHING;
    const auto dialog = [](IMObject* o) { return MsgI32(o->Msg(MSG_WinGetLevel, nullptr)) == kLevelDialog; };
    if (CWinStack::RaiseOrder(order, r->window, dialog))
        ApplyOrder(order);
    return IM_RTN_NOTHING;
}

// The host raises one window to the top at a time: the new order is built
// from its bottom up. Windows that stay above all others (popups, menus,
// tooltips, the prompt box) are raised again after, as the host would keep
// them on top by itself only with a desktop's window manager.
void CWinMgr::ApplyOrder(const std::vector<IMObject*>& order)
{
    for (auto w = order.rbegin(); w != order.rend(); ++w)
        (*w)->Msg(MSG_WinPlaceBehind, nullptr);
    RaiseWindowsKeptAbove();
}

// A window raised for the user (a document window given back the keyboard
// when a dialog closes) must not bury them: a prompt box that came up while
// the dialog was open would otherwise follow the pointer unseen under it.
void CWinMgr::RaiseWindowsKeptAbove()
{
    std::vector<IMObject*> above;
    for (IMObject* w : m_stack.TopFirst()) {
        const uint32_t kind = MsgU32(w->Msg(MSG_WinGetType, nullptr));
        if (kind == WT_NOACTIVATE || kind == WT_TOOLTIP || kind == WT_PROMPT || kind == WT_POPUP)
            above.push_back(w);
    }
    for (auto w = above.rbegin(); w != above.rend(); ++w)
        (*w)->Msg(MSG_WinPlaceBehind, nullptr);
}

void* CWinMgr::OnTopDocOrDialog()
{
    for (IMObject* w : m_stack.TopFirst()) {
        const int32_t level = MsgI32(w->Msg(MSG_WinGetLevel, nullptr));
        if (level == kLevelDialog || level == kLevelDocument)
            return w;
    }
    return IM_RTN_NULL;
}

void* CWinMgr::OnCancelPopups()
{
    if (ITimeMgr* timers = Timers())
        timers->TimeRemove(kTooltipShowTimer);   // one timer id for popups and the tooltip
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
    const SESSIONDATA* s = KvSession();
    MSGS_DrawSetFont font{nullptr, s ? s->textHeight : kDefaultTextHeight, 0, 0, 0};
    d->Msg(MSG_DrawSetFont, &font);
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnPaintFrame(MSGP)
{
    MPARMPTR(const MSGS_WinMgrPaintFrame*, f);
    if (!f || !f->draw || !f->rect)
        return IM_RTN_NOTHING;
    auto* d = static_cast<IDraw*>(f->draw);
    RECT r = *f->rect;
    if ((f->kind == WT_DOCUMENT || f->kind == WT_DIALOG) && f->frameworkFrame) {
        uint32_t color = f->frameColor;
        if (f->doc)
            color = (f->doc == pgp[hCurDoc]) ? kCurDocFrameColor : kDocFrameColor;
        d->DrawSetLineColor(kBlackOutline);
        d->Msg(MSG_DrawRect, &r);
        d->DrawSetLineColor(color);
        for (int i = 0; i < 2; ++i) {
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            d->Msg(MSG_DrawRect, &r);
        }
        if (f->kind == WT_DOCUMENT) {
            MSGS_WinMgrPaintCaptionButtons buttons{f->window, f->draw, f->rect, color, f->maximised};
            OnPaintCaptionButtons(&buttons);
        }
    } else if (f->kind == WT_NOACTIVATE || f->kind == WT_TOOLTIP || f->kind == WT_PROMPT) {
        d->DrawSetLineColor(kBlackOutline);
        d->Msg(MSG_DrawRect, &r);
    }
    return IM_RTN_NOTHING;
}

// ---- Focus, popups and menus ------------------------------------------------

void* CWinMgr::OnSetFocus(MSGP)
{
    auto* c = static_cast<IMObject*>(MPPTR);
    IMObject* old = pgp[hFocusCtl];
    if (c == old || ShuttingDownNow() || m_popupShown)
        return old;
    // A control on its way out is not told it lost the focus.
    if (old && !MsgBool(old->Msg(MSG_CtlAskClosing, nullptr)))
        old->Msg(MSG_CtlKillFocus, nullptr);
    pgp[hFocusCtl] = c ? c : pgp[hApplication];
    if (IMObject* now = pgp[hFocusCtl]) {
        now->Msg(MSG_CtlSetFocus, nullptr);
        if (IMObject* win = WindowOf(now))
            win->Msg(MSG_WinSetFocus, nullptr);
    } else if (IMObject* cmds = pgp[hCmdMgr]) {
        cmds->Msg(MSG_CmdMgrFocus, nullptr);
    }
    return old;
}

void* CWinMgr::OnGetKeyTarget()
{
    return pgp[hFocusCtl] ? pgp[hFocusCtl] : pgp[hApplication];
}

void* CWinMgr::OnSetPopup(MSGP)
{
    auto* c = static_cast<IMObject*>(MPPTR);
    if (IMObject* tip = pgp[hCurTooltip])
        tip->Msg(MSG_CtlHideTooltip, nullptr);
    if (IMObject* open = pgp[hWinSys111]; open && open != c)
        open->Msg(MSG_CtlMenuClose, nullptr);
    pgp[hWinSys111] = c;
    return IM_RTN_NOTHING;
}

namespace {

// The menu set and menu a request leaves at 0 come from the control's
// document.
void MenusFromDocument(IMObject* control, uint32_t menuMsg, uint32_t* set, uint32_t* menu)
{
    if (*set != 0 && *menu != 0)
        return;
    auto* doc = static_cast<IMObject*>(control->Msg(MSG_CtlGetDoc, nullptr));
    if (!doc)
        return;
    if (*set == 0)
        *set = MsgU32(doc->Msg(MSG_DocGetMenuSet, nullptr));
    if (*menu == 0)
        *menu = MsgU32(doc->Msg(menuMsg, nullptr));
}

} // namespace

void* CWinMgr::OnContextMenu(MSGP)
{
    MPARMPTR(const MSGS_WinMgrContextMenu*, m);
    if (!m || !m->control)
        return IM_RTN_NULL;
    uint32_t set = m->menuSet, menu = m->menu;
    MenusFromDocument(m->control, MSG_DocGetCircMenu, &set, &menu);
    const SESSIONDATA* s = KvSession();
    const int32_t how = s ? s->rbType : kRightCircular;
    IControl* popup = nullptr;
    switch (how) {
    case kRightEnter:
        if (IMObject* scripts = pgp[hScriptMgr])
            scripts->Msg(MSG_ScriptEndStmt, nullptr);
        break;
    case kRightCircular: popup = MakePopupMenuC(AsView<IControl>(m->control), m->x, m->y, set, menu, 0); break;
    case kRightRectangular: popup = MakePopupMenuR(AsView<IControl>(m->control), m->x, m->y, set, menu, 0); break;
    default: break;
    }
    // The popup holds itself open; the request keeps no reference.
    if (popup)
        popup->Release();
    return IM_RTN_NULL;
}

void* CWinMgr::OnPopupMenu(MSGP)
{
    MPARMPTR(const MSGS_WinMgrPopupMenu*, m);
    if (!m || !m->control || !WindowOf(m->control))
        return IM_RTN_NULL;
    uint32_t set = m->menuSet, menu = m->menu;
    MenusFromDocument(m->control, MSG_DocGetPopupMenu, &set, &menu);
    IControl* popup = MakePopupMenuRC(AsView<IControl>(m->control), m->x, m->y, set, menu, 0);
    if (popup)
        popup->Msg(MSG_CtlSetUserData, m->target);
    return popup;
}

void* CWinMgr::OnForeground(MSGP)
{
    auto* w = static_cast<IMObject*>(MPPTR);
    OnSetFocus(w);
    if (void* hwnd = HwndOf(w)) {
        hk::HostRaiseWindow(hwnd);
        hk::HostSetInputFocus(hwnd);
        m_stack.ToTop(w);
        RaiseWindowsKeptAbove();
    }
    return IM_RTN_NOTHING;
}

// ---- Frame, caption buttons, monitors ---------------------------------------

void* CWinMgr::OnFrameVersion(MSGP)
{
    MPARMPTR(MSGS_WinMgrFrameVersion*, v);
    if (v) {
        v->out[0] = kFrameVersionMajor;
        v->out[1] = kFrameVersionMinor;
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnCaptionButtonsLeft(MSGP)
{
    IMObject* win = WindowOf(static_cast<IMObject*>(MPPTR));
    int32_t r[4] = {0, 0, 0, 0};
    if (!win || !MsgBool(win->Msg(MSG_WinGetRect, r)))
        return IM_RTN_NULL;
    return MRTNVAL(int64_t(r[0]) + r[2] - kStripLeft);
}

void* CWinMgr::OnSetBusy(MSGP)
{
    const bool on = MPPTR != nullptr;
    if (on == m_busy)
        return IM_RTN_NOTHING;
    if (on) {
        m_cursorBeforeBusy = m_cursor;
        OnSetCursor(MsgParm(CSR_WAIT));
        m_busy = true;
    } else {
        m_busy = false;
        OnSetCursor(MsgParm(m_cursorBeforeBusy));
    }
    return IM_RTN_NOTHING;
}

void* CWinMgr::OnCloseList(uint32_t id, void* parm)
{
    return m_closeList ? m_closeList->Msg(id, parm) : IM_RTN_NULL;
}

void* CWinMgr::OnGetCanvasHwnd()
{
    return HwndOf(WindowOf(pgp[hCurCanvas]));
}

void* CWinMgr::OnUpdateAll()
{
    if (IDbObject* list = Controls())
        list->DbSendAll(MSG_WinUpdate, nullptr);
    return IM_RTN_NOTHING;
}

// The strip is 64 pixels wide ending 4 inside the right edge, from 5 below
// the top for 26 pixels (one pixel wider each way and two higher without
// the main menu). Counted from its right: 1 close, 2 maximise or restore,
// 3 minimise; its leftmost pixels count as minimise too.
int32_t CWinMgr::StripHit(const RECT& r, int32_t x, int32_t y)
{
    RECT strip{r.right - kStripLeft, r.top + kStripTop, r.right - kStripRight, r.top + kStripTop + kStripHeight};
    const SESSIONDATA* s = KvSession();
    if (s && s->mainMenu == 0) {
        strip.right += 1;
        strip.top -= 2;
        strip.left -= 1;
    }
    if (x < strip.left || x > strip.right || y < strip.top || y > strip.bottom)
        return 0;
    const int32_t fromRight = std::max(strip.right - x - 2, 0);
    return std::min(1 + fromRight / kButtonWidth, kButtonCount);
}

void* CWinMgr::OnInCaptionButtons(MSGP)
{
    MPARMPTR(const MSGS_WinMgrRectPoint*, m);
    return MRTNVAL(m && m->rect ? StripHit(*m->rect, m->x, m->y) : 0);
}

void* CWinMgr::OnFrameHitTest(MSGP)
{
    MPARMPTR(const MSGS_WinMgrRectPoint*, m);
    if (!m || !m->rect || StripHit(*m->rect, m->x, m->y) != 0)
        return IM_RTN_FALSE;
    const RECT& r = *m->rect;
    if (m->y <= r.top + kFrameMargin || m->y >= r.bottom - kFrameMargin || m->x <= r.left + kFrameMargin ||
        m->x >= r.right - kFrameMargin) {
        if (ITimeMgr* timers = Timers())
            timers->TimeResume(kTooltipTimer);
        return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

void* CWinMgr::OnPaintCaptionButtons(MSGP)
{
    MPARMPTR(const MSGS_WinMgrPaintCaptionButtons*, m);
    if (!m || !m->draw || !m->rect)
        return IM_RTN_NOTHING;
    auto* d = static_cast<IDraw*>(m->draw);
    const RECT& r = *m->rect;
    const SESSIONDATA* s = KvSession();
    const bool noMenu = s && s->mainMenu == 0;
    const int32_t inset = m->window ? MsgI32(m->window->Msg(MSG_WinGetCaptionInset, nullptr)) : 0;
    int32_t x = r.right - kCloseButtonRight - inset;
    const int32_t y = r.top + (noMenu ? kButtonRowTopNoMenu : kButtonRowTop);
    IMObject* styles = pgp[hUIStyleMgr];
    RECT strip{r.right - kStripLeft, r.top + kStripTop - 2, r.right - kStripRight + 1, r.top + kStripTop + kStripHeight};
    MSGS_UIStyleRect stripMsg{m->window, &strip};
    if (noMenu && styles)
        styles->Msg(MSG_UIStylePaintCaptionBack, &stripMsg);
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const uint32_t images[kButtonCount] = {kCloseImage, m->maximised ? kRestoreImage : kMaximiseImage,
                                           kMinimiseImage};
    for (int i = 0; i < kButtonCount && x >= r.left + kButtonMinLeft; ++i, x -= kButtonWidth) {
        if (auto* image = rsc ? static_cast<IImage*>(rsc->RscPtr(images[i])) : nullptr)
            d->DrawImage(image, x, y);
        if (i == kButtonCount - 1 && noMenu && styles)
            styles->Msg(MSG_UIStylePaintCaptionFrame, &stripMsg);
    }
    return IM_RTN_NOTHING;
}

// The table is read at the first request and again whenever the host has
// reported that monitors changed; it holds as many monitors as there are.
const std::vector<RECT>& CWinMgr::Monitors()
{
    const uint32_t changes = hk::HostMonitorChanges();
    if (m_monitorsRead && changes == m_monitorChanges)
        return m_monitors;
    m_monitorChanges = changes;
    m_monitorsRead = true;
    std::vector<hk::HostRect> host(size_t(std::max(hk::HostMonitorCount(), 0)));
    const int n = host.empty() ? 0 : hk::HostMonitorBounds(host.data(), int(host.size()));
    m_monitors.clear();
    for (int i = 0; i < n; ++i)
        m_monitors.push_back(RECT{host[size_t(i)].left, host[size_t(i)].top, host[size_t(i)].right - 1,
                                  host[size_t(i)].bottom - 1});
    return m_monitors;
}

void* CWinMgr::OnGetMonitorRect(MSGP)
{
    MPARMPTR(RECT**, out);
    const std::vector<RECT>& mons = Monitors();
    if (out)
        *out = mons.empty() ? nullptr : const_cast<RECT*>(mons.data());
    return MRTNVAL(mons.size());
}

// ---- Cursors, the rest -------------------------------------------------------

void CWinMgr::LoadImageCursors()
{
    auto* packs = GPObj<IPackMgr>(hPackMgr);
    const char16_t* names[2] = {kHelpCursorImage, kBlueArrowImage};
    for (int i = 0; i < 2; ++i) {
        ObjRef<IImage> image(packs ? packs->PackLoadImage(nullptr, names[i]) : nullptr);
        if (!image)
            continue;
        const IMGBITS* bits = image->ImgGetBits();
        if (!bits || bits->width != kCursorSide || bits->height != kCursorSide)
            continue;
        // The image keeps its rows from the bottom; the host wants them from the top.
        std::vector<uint32_t> rows(size_t(kCursorSide) * kCursorSide);
        for (int32_t y = 0; y < kCursorSide; ++y)
            std::memcpy(&rows[size_t(y) * kCursorSide], &bits->pixels[size_t(kCursorSide - 1 - y) * kCursorSide],
                        size_t(kCursorSide) * 4);
        m_imageCursors[i] = hk::HostMakeImageCursor(rows.data(), kCursorSide, kCursorSide, 0, 0);
    }
}

void CWinMgr::ShowCursor(uint32_t id)
{
    if (id == CSR_HELP || id == CSR_BLUEARROW) {
        if (const uint32_t c = m_imageCursors[id - CSR_HELP]) {
            hk::HostShowImageCursor(c);
            return;
        }
        id = CSR_ARROW;
    }
    // Id 5 names no cursor; 31 and ids beyond the table show the arrow.
    if (id == kNoCursorId)
        id = CSR_NONE;
    else if (id >= kCursorIds)
        id = CSR_ARROW;
    hk::HostShowCursor(HostCursorOf(id));
}

void* CWinMgr::OnCheckEsc()
{
    IDbObject* list = Controls();
    if (!list)
        return IM_RTN_FALSE;
    for (IDbObject* n = list->DbFirstSL(); n && n != list->DbSLEnd(); n = n->DbNextMain())
        if (MsgBool(n->Msg(MSG_WinCheckEsc, nullptr)))
            return IM_RTN_TRUE;
    return IM_RTN_FALSE;
}

void* CWinMgr::OnStackNotice(MSGP)
{
    MPARMPTR(const MSGS_WinMgrStack*, m);
    if (!m || !m->window)
        return IM_RTN_NOTHING;
    if (m->event == WSE_CLOSED) {
        m_stack.Remove(m->window);
        return IM_RTN_NOTHING;
    }
    m_stack.ToTop(m->window);
    // A window that comes up (or takes the keyboard) while a box is modal
    // stays under the box, which waits on the user and takes the keys: an
    // alert said while the program starts must not be hidden by the first
    // window made after it. Raises are not followed: the order is made here.
    if ((m->event == WSE_CREATED || m->event == WSE_SHOWN || m->event == WSE_FOCUSED) && m_modalCount > 0)
        KeepModalBoxOnTop(m->window);
    return IM_RTN_NOTHING;
}

void CWinMgr::KeepModalBoxOnTop(IMObject* newWindow)
{
    IMObject* top = m_modal[m_modalCount];
    auto* box = static_cast<IMObject*>(top->Msg(MSG_DlgGetCtl, nullptr));
    IMObject* boxWindow = box ? WindowOf(box) : nullptr;
    if (!boxWindow || boxWindow == newWindow)
        return;
    hk::HostRaiseWindow(HwndOf(boxWindow));
    m_stack.ToTop(boxWindow);
}
