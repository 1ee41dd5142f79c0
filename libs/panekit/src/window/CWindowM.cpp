/*
 * Wraps one host window as a framework window: the factory functions build a CWindowM, and the
 * constructor makes the host window, the drawing device, the backing image and the renderer, or is
 * left without a host window when creation fails. Host events enter through WindowProc, which
 * picks the target object and passes them to Msg as MSG_WinWin32. Msg publishes every message to
 * the window's subscribers before it acts on it. Redrawing runs in the order OnLayout, then
 * OnPaintFrame, then OnUpdate. The window manager is told of stacking events, capture and frame
 * painting. WinState, shared through TheWinState, holds the window being created, the last one
 * destroyed and the last one under the mouse.
 */
#include "window/CWindowM.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "basekit/log/ILogMgr.h"
#include "basekit/palette/IPaletteMgr.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/strings/IStr.h"
#include "basekit/subscribe/ISubscribe.h"
#include "hostkit/Display.h"
#include "drop/CDropTarget.h"
#include "hostkit/Utf.h"
#include "panekit/anim/IAniMgr.h"
#include "panekit/images/IBkImage.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"
#include "window/WinState.h"

namespace {

// The level set before the kind is looked at; every kind in the constructor's switch replaces it.
constexpr int32_t kDefaultLevel = 7;
// The run state the system holds while the host window is made; the constructor sets it back to 0
// afterwards, and also when creation fails.
constexpr uint32_t kRunStateCreating = 2;
// Resolved through the palette manager when translucency is turned on with mode 1 or 2.
constexpr uint32_t kKeyColor = 0xFF817982u;
constexpr float kOpaqueOpacity = 1.0f;
// The translucency mode that gives a window the constant translucent opacity; a frame drag uses it
// while the window moves.
constexpr uint32_t kTranslucentMode = 2;
// Points more than this many pixels inside every edge of the window rectangle are not in the
// frame, so FrameDragStep ignores them.
constexpr int32_t kFrameMargin = 7;
// Raise words sent with MSG_WinMgrRaiseWindow after a maximise, after a restore and when a frame
// drag starts.
constexpr uint32_t kRaiseMaximised = 11;
constexpr uint32_t kRaiseRestored = 12;
constexpr uint32_t kRaiseDrag = 13;
// The flag passed with the style manager's painting of the window background.
constexpr uint32_t kStyleBackFlag = 16;
// The word a new window gives the window manager with MSG_WinMgrHoverWindow.
constexpr uint32_t kNewWindowHoverWord = 0;
// The number of monitor rectangles OnMaximize asks the host for.
constexpr int kMaxMonitors = 64;
// Edge bits of a frame drag.
constexpr int32_t kEdgeTop = 1;
constexpr int32_t kEdgeRight = 2;
constexpr int32_t kEdgeBottom = 4;
constexpr int32_t kEdgeLeft = 8;
// All four edge bits together; EdgeMask returns it on its own and never adds a side bit to it.
constexpr int32_t kEdgeMove = 15;

// False when there is no session, so document windows then get the host's system frame.
bool UntitledDocWins()
{
    const SESSIONDATA* s = KvSession();
    return s && s->untitledDocWins != 0;
}

// True when there is no session; OnLayout then leaves one more row free at the top of a styled
// frame.
bool MainMenu()
{
    const SESSIONDATA* s = KvSession();
    return !s || s->mainMenu != 0;
}

// False when there is no system object.
bool ShuttingDown()
{
    IMObject* sys = pgp[hSystem];
    return sys && MsgBool(sys->Msg(MSG_SysIsShuttingDown, nullptr));
}

void SetRunState(uint32_t v)
{
    if (IMObject* sys = pgp[hSystem])
        sys->Msg(MSG_SysSetRunState, MsgParm(v));
}

// The window manager's class name as UTF-8 for the host, converted from whatever pointer the
// manager returns.
std::string ClassNameUtf8()
{
    IMObject* mgr = pgp[hWinMgr];
    const auto* name = mgr ? static_cast<const char16_t*>(mgr->Msg(MSG_WinMgrGetClassName, nullptr)) : nullptr;
    return hk::Utf16ToUtf8(name);
}

} // namespace

// One WinState for every window and for WindowProc, built on the first call.
WinState& TheWinState()
{
    static WinState state;
    return state;
}

// Returns null and releases the half-built object when the host window could not be made, so
// callers never see a window without a host window.
IWindow* MakeWindow(WINTYPE kind, IControl* owner, int32_t x, int32_t y, int32_t width, int32_t height, bool show,
                    bool maximised)
{
    auto* w = new CWindowM(kind, owner, x, y, width, height, show, maximised, false);
    if (w->HasHostWindow())
        return w;
    w->Release();
    return nullptr;
}

// Like MakeWindow, but the last constructor argument makes the window topmost whatever its kind.
IWindow* MakeGelWindow(WINTYPE kind, IControl* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                       bool show, bool maximised)
{
    auto* w = new CWindowM(kind, owner, x, y, width, height, show, maximised, true);
    if (w->HasHostWindow())
        return w;
    w->Release();
    return nullptr;
}

// Builds the whole window in one pass: fit to a monitor, join the controls list, choose styles by
// kind, create the host window, then the device, image and renderer, then maximise and show it if
// asked.
CWindowM::CWindowM(WINTYPE kind, IMObject* owner, int32_t x, int32_t y, int32_t width, int32_t height, bool show,
                   bool maximised, bool gel)
    : IWindow(pgp[hCtlList], TheWinState().nextControlId++), m_kind(kind)
{
    WinState& ws = TheWinState();
    // A new object can take the address of the window destroyed last; clearing it keeps WindowProc
    // from dropping the new window's messages.
    ws.lastDestroyed = nullptr;
    // With the slot cleared, WindowProc drops no window's input because of it.
    pgp[hNoInputWin] = nullptr;
    m_draw = nullptr;
    m_window = this;
    // The window manager may change x, y, width and height through these pointers, so the fitted
    // values are the ones used from here on.
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrFit fit{&x, &y, &width, &height};
        mgr->Msg(MSG_WinMgrFitToMonitor, &fit);
    }
    m_subscribers = MakeSubscribe(this);
    // Right and bottom are inclusive: x 100 with width 640 gives left 100 and right 739.
    m_restore = RECT{x, y, x + width - 1, y + height - 1};

    // The newest window comes first in every walk of the "Controls" list.
    if (auto* list = GPObj<IDbObject>(hCtlList)) {
        list->DbNeedSL();
        // The window is inserted before the list's first member unless it is already that member.
        IDbObject* first = list->DbNext();
        if (first && first != this)
            DbInsBefore(first);
    }

    SetRunState(kRunStateCreating);
    m_level = kDefaultLevel;
    void* ownerHwnd = nullptr;
    if (owner) {
        // The owner's host window is found through the window holding the owner and that window's
        // device; any missing step leaves the new window unowned.
        auto* od = static_cast<IMObject*>(owner->Msg(MSG_CtlWindow, nullptr));
        const auto* dev = od ? static_cast<const DEVICE*>(od->Msg(MSG_ImgGetDevice, nullptr)) : nullptr;
        ownerHwnd = dev ? dev->window : nullptr;
    }

    uint32_t styles = 0;
    const bool framework = UntitledDocWins();
    switch (kind) {
    case WT_DOCUMENT:
        m_level = kLevelDocument;
        if (framework) {
            m_frameworkFrame = m_translucentDrag = m_frameDrag = m_captionButtons = true;
            m_perPixelAlpha = m_styledFrame = true;
        } else {
            styles |= hk::HWS_SYSFRAME;
        }
        break;
    case WT_NOACTIVATE:
        m_level = 2;
        // A no-activate or tooltip window is topmost only when it has no owner.
        styles |= hk::HWS_POPUP | (ownerHwnd ? 0u : uint32_t(hk::HWS_TOPMOST));
        break;
    case WT_TOOLTIP:
        m_level = 1;
        styles |= hk::HWS_TOOLTIP | (ownerHwnd ? 0u : uint32_t(hk::HWS_TOPMOST));
        break;
    case WT_PROMPT:
        m_level = 1;
        ownerHwnd = nullptr;   // never owned
        styles |= hk::HWS_POPUP | hk::HWS_TOPMOST;
        break;
    case WT_POPUP:
        m_level = 2;
        m_perPixelAlpha = true;
        styles |= hk::HWS_POPUP | hk::HWS_TOPMOST;
        break;
    case WT_FLOATING:
        m_level = 2;
        m_perPixelAlpha = true;
        styles |= hk::HWS_NOTASKBAR;
        break;
    case WT_DIALOG:
        m_level = kLevelDialog;
        if (framework)
            m_frameworkFrame = m_translucentDrag = m_frameDrag = true;
        else
            styles |= hk::HWS_SYSFRAME;
        break;
    }
    // Above every other window by kind or by maker; slot 52 puts every
    // window there while it is set (looked at again whenever one is shown).
    m_topmostByKind = gel || (styles & hk::HWS_TOPMOST) != 0;
    if (m_topmostByKind || pgp[hWinSys52])
        styles |= hk::HWS_TOPMOST;
    // Records what the host was asked for; OnShow compares against it before it changes the
    // topmost state.
    m_topmost = (styles & hk::HWS_TOPMOST) != 0;

    // Popups and floating windows have no frame from the host: their
    // controls paint their own captions.
    m_sysFrame = (styles & hk::HWS_SYSFRAME) != 0;
    // Messages that arrive while the host window is made belong to this object.
    ws.creating = this;
    // While HostCreateWindow runs, the host window is not yet linked to this object, so WindowProc
    // uses ws.creating instead.
    m_hwnd = hk::HostCreateWindow(x, y, width, height, styles, ownerHwnd, ClassNameUtf8().c_str());
    ws.creating = nullptr;
    // The window stays without a host window; the factory functions test for this and release the
    // object.
    if (!m_hwnd) {
        SetRunState(0);
        return;
    }
    // From here on, WindowProc finds this object through the host window.
    hk::HostSetWindowObject(m_hwnd, this);
    m_device = DEVICE{this, m_hwnd, m_hwnd, RECT{}, RECT{}, 1, kDeviceDefaultDpi, kDeviceDefaultDpi, 1};
    ReadClientRect();
    ReadWindowRect();

    m_image = MakeBkImage(&m_device);
    m_renderer = m_image ? MakeDraw(m_image) : nullptr;
    if (m_renderer) {
        // Per-pixel alpha windows and styled frames draw through a layered renderer.
        if (m_perPixelAlpha || m_styledFrame)
            m_renderer->Msg(MSG_DrawSetLayered, MsgParmBool(true));
        m_image->ImgSetOwner(m_renderer);
    }
    m_draw = m_renderer;

    // The manager hears of the new window through the same hover message that pointer movement
    // uses, with word 0.
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrHover hover{this, kNewWindowHoverWord};
        mgr->Msg(MSG_WinMgrHoverWindow, &hover);
    }
    TellStack(WSE_CREATED);
    SetRunState(0);
    m_device.word = 0;

    // Maximising comes before showing, so a maximised window appears at its final size.
    if (maximised)
        OnMaximize(MsgParmBool(true));
    if (show) {
        OnShow();
        // A window presented through its alpha gets no paint of its own.
        if (m_perPixelAlpha) {
            OnLayout();
            OnPaintFrame();
            OnUpdate();
        }
    }
}

// Tears down in an order that keeps late host messages away: controls are told first, the object
// is unhooked, and only then are the host resources released.
CWindowM::~CWindowM()
{
    WinState& ws = TheWinState();
    // Every control in the window hears that it is closing before anything is released.
    DbSendAll(MSG_CtlSetClosing, nullptr);
    Detach();
    // WindowProc drops any message still addressed to this object.
    ws.lastDestroyed = this;
    if (ws.lastMouseWin == this)
        ws.lastMouseWin = nullptr;
    IMObject* mgr = pgp[hWinMgr];
    // A null capture makes the window manager let go of any capture, in case this window or one of
    // its controls held it.
    if (mgr)
        mgr->Msg(MSG_WinMgrSetCapture, nullptr);
    if (m_animator)
        m_animator->Release();
    m_animator = nullptr;
    if (m_aniBackground)
        m_aniBackground->Release();
    m_aniBackground = nullptr;
    if (pgp[hMouseWin] == this) {
        pgp[hMouseWin] = nullptr;
        pgp[hOverGDraw] = nullptr;
    }
    if (pgp[hDocWindow] == this)
        pgp[hDocWindow] = nullptr;
    // Read before teardown, because it decides below whether closing the main window quits.
    const bool closing = ShuttingDown();
    if (m_hwnd) {
        if (m_dropTarget)
            m_dropTarget->Release();
        m_dropTarget = nullptr;
        // MSG_WinIsClosing reports this from here on.
        m_destroyed = true;
        if (m_subscribers)
            m_subscribers->Release();
        m_subscribers = nullptr;
        if (mgr)
            mgr->Msg(MSG_WinMgrWindowClosed, this);
        if (m_kind == WT_DOCUMENT) {
            if (IMObject* docs = pgp[hDocMgr]) {
                docs->Msg(MSG_DMgrSetCurCanvas, nullptr);
                docs->Msg(MSG_DMgrSetCurDoc, nullptr);
            }
        }
        m_draw = nullptr;
        if (m_renderer)
            m_renderer->Release();
        m_renderer = nullptr;
        if (m_image)
            m_image->Release();
        m_image = nullptr;
        hk::HostDestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
    // Reached also when the host window was never made, so the subscriber list is released either
    // way.
    if (m_subscribers)
        m_subscribers->Release();
    m_subscribers = nullptr;
    // Closing the main window quits the system unless a shutdown is already under way; closing any
    // other window hands focus to the command manager and activates the main window.
    if (m_main && !closing) {
        if (IMObject* sys = pgp[hSystem])
            sys->Msg(MSG_SysQuit, nullptr);
    } else if (!m_main) {
        if (IMObject* cmds = pgp[hCmdMgr])
            cmds->Msg(MSG_CmdMgrFocus, nullptr);
        if (IMObject* m = pgp[hWinMgr])
            m->Msg(MSG_WinMgrActivateMain, nullptr);
    }
}

void* CWindowM::Msg(MSGDISPATCH)
{
    // Whoever listens to the window hears every message before it acts.
    Publish(MSGID, MPPTR);
    switch (MSGID) {
    case MSG_WinWin32: return OnWin32(MPPTR);
    case MSG_WinClose: return OnClose();
    case MSG_WinMove: return OnMove(MPPTR);
    case MSG_WinRebuild: return OnRebuild();
    case MSG_WinMaximize: return OnMaximize(MPPTR);
    case MSG_WinIsMaximized: return OnIsMaximized();
    case MSG_WinSetTranslucency: return OnSetTranslucency(MPPTR);
    case MSG_WinPlaceAfter: return OnPlaceAfter(MPPTR);
    case MSG_WinRememberRect: return OnRememberRect();
    case MSG_WinSetTitle: return OnSetTitle(MPPTR);
    // The colour is only stored here; OnDrawFrame passes it to the window manager.
    case MSG_WinSetFrameColor: m_frameColor = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_WinShow: return OnShow();
    case MSG_WinHide: return OnHide();
    case MSG_WinSetMenuBar: return OnSetMenuBar(MPPTR);
    case MSG_WinGetMenuBar: return m_menuBar;
    case MSG_WinGetType: return MRTNVAL(m_kind);
    case MSG_WinSetMain: m_main = true; return IM_RTN_NOTHING;
    case MSG_WinSetLevel: return OnSetLevel(MPPTR);
    case MSG_WinGetLevel: return MRTNVAL(m_level);
    case MSG_WinPlaceBehind: return OnPlaceBehind(MPPTR);
    case MSG_WinSetAnimation: return OnSetAnimation(MPPTR);
    case MSG_WinDrawFrame: return OnDrawFrame();
    case MSG_WinCheckEsc: return OnCheckEsc();
    case MSG_WinEnableDrop: return OnEnableDrop();
    case MSG_WinDrop: return OnDrop(MPPTR);
    case MSG_WinSetFocus: return OnSetFocusWin();
    case MSG_WinMinimize: return OnMinimize();
    case MSG_WinIsMinimized: return MRTNVAL(m_minimised);
    case MSG_WinIsClosing: return MRTNVAL(m_destroyed);
    case MSG_WinGetOrigin: return OnGetOrigin(MPPTR);
    case MSG_WinHasSysFrame: return MRTNVAL(m_sysFrame);
    case MSG_WinHasCaptionButtons: return MRTNVAL(m_captionButtons);
    case MSG_WinAnimateClose: return OnAnimateClose(MPPTR);
    case MSG_WinIsLayered: return MRTNVAL(m_perPixelAlpha);
    case MSG_WinEnableFrameDrag: return OnEnableFrameDrag();
    case MSG_WinGetRect: return OnGetRect(MPPTR);
    case MSG_WinLayout: return OnLayout();
    case MSG_WinPaintFrame: return OnPaintFrame();
    case MSG_WinMakeBackground: return OnMakeBackground();
    case MSG_WinUpdate: return OnUpdate();
    case MSG_WinGetCaptionInset: return MRTNVAL(m_captionInset);
    case MSG_WinSetCaptionInset: m_captionInset = MsgI32(MPPTR); return IM_RTN_NOTHING;
    case MSG_WinGetCaptionWidth: return MRTNVAL(m_captionWidth);
    case MSG_WinSetCaptionWidth: m_captionWidth = MsgI32(MPPTR); return IM_RTN_NOTHING;
    case MSG_WinFrameMouse: return OnFrameMouse(MPPTR);
    case MSG_WinGetHwnd: return m_hwnd;
    case MSG_WinAniDone: return OnAniDone();
    case MSG_DbOType: return MRTNVAL(DBOTYPE_WINDOW);
    case MSG_ImgGetDevice: return &m_device;
    case MSG_DrawGetImage: return static_cast<IImage*>(m_image);
    case MSG_LogToObj: return OnLogToObj(MPPTR);
    case MSG_CtlWindow: return static_cast<IWindow*>(this);
    case MSG_CtlGetDraw: return m_renderer;
    case MSG_CtlSetDoc: return OnSetDoc(MPPTR);
    case MSG_CtlGetDoc: return m_doc;
    case MSG_CtlCanDraw: return OnCanDraw(MPPTR);
    // Drawable while the suspend count from MSG_CtlCanDraw is zero or below.
    case MSG_CtlIsDrawable: return MRTNVAL(m_drawSuspend <= 0);
    case MSG_CtlResize: return OnWinResize();
    }
    // Messages not handled here go to the CControl base.
    return MSGFWDBASE(CControl, MSGID);
}

void CWindowM::Publish(uint32_t id, void* parm)
{
    // Nothing is published after the destructor has released the subscriber list.
    if (m_subscribers)
        m_subscribers->SubPublish(id, parm);
}

// The host's callback for every window of this class. It returns 0 without dispatch for messages
// it cannot route, and otherwise returns what Msg answers, converted to the host's result type.
int64_t CWindowM::WindowProc(void* hwnd, uint32_t message, uint64_t wParam, int64_t lParam)
{
    WinState& ws = TheWinState();
    CWindowM* w = ws.creating ? ws.creating : static_cast<CWindowM*>(hk::HostWindowObject(hwnd));
    if (!w)
        return 0;
    // Keys and the wheel go to the window the mouse was over last, so that
    // typing over a floating palette reaches the window manager through it.
    if (message == hk::HM_KEYDOWN || message == hk::HM_CHAR || message == hk::HM_MOUSEWHEEL) {
        // The redirect is skipped when that window has just been destroyed.
        if (ws.lastMouseWin && ws.lastMouseWin != ws.lastDestroyed)
            w = ws.lastMouseWin;
    }
    // Messages for the window destroyed last and for the window in hNoInputWin are dropped.
    if (w == ws.lastDestroyed || static_cast<IMObject*>(w) == pgp[hNoInputWin])
        return 0;
    MSGS_WinWin32 m{message, wParam, lParam};
    return int64_t(reinterpret_cast<intptr_t>(w->Msg(MSG_WinWin32, &m)));
}

void CWindowM::ReadClientRect()
{
    int32_t w = 0, h = 0;
    hk::HostClientSize(m_hwnd, &w, &h);
    // Inclusive like the restore rectangle: a client 800 wide gives right 799.
    m_device.rect = RECT{0, 0, w - 1, h - 1};
}

void CWindowM::ReadWindowRect()
{
    const hk::HostRect r = hk::HostWindowRect(m_hwnd);
    // Kept as the host gives it; OnGetRect and OnRememberRect take right minus left as the width.
    m_device.rect2 = RECT{r.left, r.top, r.right, r.bottom};
}

void CWindowM::PlaceHost(int32_t x, int32_t y, int32_t w, int32_t h)
{
    hk::HostPlaceWindow(m_hwnd, x, y, w, h);
    // The stored rectangle is read back from the host, which may have adjusted the placement.
    ReadWindowRect();
}

void CWindowM::Detach()
{
    if (m_hwnd)
        hk::HostSetWindowObject(m_hwnd, nullptr);
}

// A document that answers true to MSG_DocQueryClose keeps its window open. Otherwise the window is
// unhooked, the application is told unless a shutdown is under way, and the object is released, so
// nothing may touch it after Release.
void* CWindowM::OnClose()
{
    if (m_doc && MsgBool(m_doc->Msg(MSG_DocQueryClose, nullptr)))
        return IM_RTN_NOTHING;
    Detach();
    if (!ShuttingDown()) {
        if (IMObject* app = pgp[hApplication])
            app->Msg(MSG_WinClose, static_cast<IWindow*>(this));
    }
    Release();
    return IM_RTN_NOTHING;
}

void* CWindowM::OnMove(MSGP)
{
    // Two ints, x then y, in screen coordinates.
    MPARMPTR(const int32_t*, xy);
    if (!xy)
        return IM_RTN_NOTHING;
    hk::HostMoveWindow(m_hwnd, xy[0], xy[1]);
    ReadWindowRect();
    return IM_RTN_NOTHING;
}

// Rebuilds the layout and the frame, then runs the opening animation from the start; when no
// animation runs, the image is updated at once.
void* CWindowM::OnRebuild()
{
    OnLayout();
    OnPaintFrame();
    if (m_animator)
        m_animator->Release();
    m_animator = nullptr;
    if (m_aniBackground)
        m_aniBackground->Release();
    m_aniBackground = nullptr;
    if (!Animate(kAniOpening))
        OnUpdate();
    return IM_RTN_NOTHING;
}

// Returns false, and leaves no animator, when the window has no animation kind, there is no
// session, the session cannot animate, or the background or animator cannot be made. Callers then
// update at once. A running animator is dropped first, so only one runs.
bool CWindowM::Animate(uint32_t reason)
{
    const SESSIONDATA* s = KvSession();
    if (m_aniKind == 0 || !s || s->canAnimate == 0)
        return false;
    if (m_animator)
        m_animator->Release();
    m_animator = nullptr;
    if (m_aniBackground)
        m_aniBackground->Release();
    m_aniBackground = static_cast<IBkImage*>(OnMakeBackground());
    IAniMgr* animator = MakeWinAnimator();
    if (!animator || !m_aniBackground) {
        if (animator)
            animator->Release();
        if (m_aniBackground)
            m_aniBackground->Release();
        m_aniBackground = nullptr;
        return false;
    }
    m_aniReason = reason;
    m_animator = animator;
    // The second field is 1 for an opening animation and 0 for a closing one.
    const MSGS_AniBegin begin{m_aniKind, uint8_t(reason == kAniOpening ? 1 : 0), this, m_aniBackground, nullptr, this};
    animator->AniBegin(begin);
    return true;
}

// Maximising stores the current client rectangle for the later restore and fills the work area of
// the monitor under the window's middle. Restoring places the window back from that stored
// rectangle. Either way, the manager is told through a raise word.
void* CWindowM::OnMaximize(MSGP)
{
    MPARMBOOL(on);
    m_minimised = false;
    m_maximised = on;
    if (on) {
        // The restore rectangle keeps right and bottom inclusive, as the
        // rectangle given at creation does.
        int32_t cx = 0, cy = 0, cw = 0, ch = 0;
        hk::HostClientOrigin(m_hwnd, &cx, &cy);
        hk::HostClientSize(m_hwnd, &cw, &ch);
        m_restore = RECT{cx, cy, cx + cw - 1, cy + ch - 1};
        // The work area of the monitor that holds the window's middle.
        hk::HostRect all[kMaxMonitors];
        const int n = hk::HostMonitors(all, kMaxMonitors);
        // Without a match, the first monitor is used; when the host reports none, the window's own
        // client rectangle is used.
        hk::HostRect area = n > 0 ? all[0] : hk::HostRect{cx, cy, cx + cw, cy + ch};
        // A client at 100,100 sized 800 by 600 has its middle at 500,400.
        const int32_t midX = cx + cw / 2, midY = cy + ch / 2;
        for (int i = 0; i < n; ++i) {
            // Right and bottom are exclusive here, so a middle on the border between two monitors
            // falls to the second one.
            if (midX >= all[i].left && midX < all[i].right && midY >= all[i].top && midY < all[i].bottom) {
                area = all[i];
                break;
            }
        }
        PlaceHost(area.left, area.top, area.right - area.left, area.bottom - area.top);
    } else {
        // One is added back because the restore rectangle is inclusive: left 100 and right 739
        // give width 640.
        PlaceHost(m_restore.left, m_restore.top, m_restore.right - m_restore.left + 1,
                  m_restore.bottom - m_restore.top + 1);
    }
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrRaise raise{this, on ? kRaiseMaximised : kRaiseRestored};
        mgr->Msg(MSG_WinMgrRaiseWindow, &raise);
    }
    return IM_RTN_NOTHING;
}

void* CWindowM::OnIsMaximized()
{
    return MRTNVAL(m_maximised && !m_minimised);
}

// The image receives every mode. A per-pixel alpha window only repaints. Other windows act only
// when the on or off state changes: mode 0 turns it off, while modes 1, 2 and 3 turn it on.
// Switching from one on mode to another therefore changes nothing on the host.
void* CWindowM::OnSetTranslucency(MSGP)
{
    const uint32_t mode = MsgU32(MPPTR);
    if (m_image)
        m_image->Msg(MSG_WinSetTranslucency, MPPTR);
    if (m_perPixelAlpha) {
        if (m_image)
            m_image->ImgUpdate(nullptr);
        return IM_RTN_NOTHING;
    }
    switch (mode) {
    case 0:
        if (!m_translucent)
            break;
        m_translucent = false;
        hk::HostSetWindowOpacity(m_hwnd, kOpaqueOpacity);
        if (m_image)
            m_image->ImgSetLayered(false);
        break;
    case 1:
    case 2: {
        if (m_translucent)
            break;
        m_translucent = true;
        if (IMObject* pal = pgp[hPaletteMgr])
            pal->Msg(MSG_PalResolve, MsgParm(kKeyColor));
        // The host has no colour key: mode 1 stays opaque, mode 2 takes the
        // constant opacity of a translucent window.
        hk::HostSetWindowOpacity(m_hwnd, mode == kTranslucentMode ? float(kTranslucentOpacity) / 255.0f
                                                                   : kOpaqueOpacity);
        if (m_image)
            m_image->ImgSetLayered(false);
        break;
    }
    case 3:
        if (m_translucent)
            break;
        m_translucent = true;
        hk::HostSetWindowOpacity(m_hwnd, kOpaqueOpacity);
        if (m_image)
            m_image->ImgSetLayered(true);
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// The window manager keeps the stacking order; the host is asked to raise
// a window placed at the top.
void* CWindowM::OnPlaceAfter(MSGP)
{
    // Acts only when the parameter is null, which means the top of the order; the window manager
    // is then told the window was raised.
    if (!MPPTR) {
        hk::HostRaiseWindow(m_hwnd);
        TellStack(WSE_RAISED);
    }
    return IM_RTN_NOTHING;
}

void CWindowM::TellStack(uint32_t event)
{
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrStack m{static_cast<IWindow*>(this), event};
        mgr->Msg(MSG_WinMgrStackNotice, &m);
    }
}

// The returned pointer points into this window and stays valid as long as the window does. The
// same rectangle is also kept in WinState for the next window to be placed.
void* CWindowM::OnRememberRect()
{
    WinState& ws = TheWinState();
    ReadWindowRect();
    ws.lastPlacement = m_device.rect2;
    ws.lastPlacementMaximised = m_maximised;
    const RECT& r = m_device.rect2;
    // The width and height are right minus left and bottom minus top of the host rectangle.
    m_remembered = WINREMEMBERRECT{r.left, r.top, r.right - r.left, r.bottom - r.top, uint8_t(m_maximised ? 1 : 0), 1};
    return &m_remembered;
}

void* CWindowM::OnSetTitle(MSGP)
{
    MPARMPTR(const char16_t*, text);
    hk::HostSetWindowTitle(m_hwnd, hk::Utf16ToUtf8(text).c_str());
    return IM_RTN_NOTHING;
}

void* CWindowM::OnShow()
{
    // The topmost state is checked again on every show, because slot 52 can change while the
    // window is hidden.
    const bool topmost = m_topmostByKind || pgp[hWinSys52];
    if (topmost != m_topmost) {
        hk::HostSetTopmost(m_hwnd, topmost);
        m_topmost = topmost;
    }
    hk::HostShowWindow(m_hwnd, true);
    // A window with an animation kind marks its show animation as pending.
    m_showAniPending = m_aniKind != 0;
    TellStack(WSE_SHOWN);
    ReadWindowRect();
    // A window that appears is painted, as the host asks for a paint of
    // every window that is shown.
    hk::HostInvalidate(m_hwnd);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnHide()
{
    hk::HostShowWindow(m_hwnd, false);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnSetMenuBar(MSGP)
{
    m_menuBar = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnSetLevel(MSGP)
{
    m_level = MsgI32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnPlaceBehind(MSGP)
{
    // A null or missing window gives a null handle, which OnPlaceAfter treats as a request to
    // raise this window to the top.
    auto* other = static_cast<IMObject*>(MPPTR);
    void* hwnd = other ? other->Msg(MSG_WinGetHwnd, nullptr) : nullptr;
    return OnPlaceAfter(hwnd);
}

void* CWindowM::OnSetAnimation(MSGP)
{
    // Only popup and floating windows take an animation kind; for others the request is ignored.
    if (m_kind == WT_POPUP || m_kind == WT_FLOATING)
        m_aniKind = MsgU32(MPPTR);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnDrawFrame()
{
    IMObject* mgr = pgp[hWinMgr];
    // Nothing is drawn before the first layout or after the destructor has started.
    if (!mgr || m_destroyed || !m_laidOut)
        return IM_RTN_NOTHING;
    struct {
        IMObject* window;
        IMObject* draw;
        IMObject* doc;
        RECT* rect;
        IMObject* menuBar;
        uint32_t kind;
        uint32_t frameColor;
        uint8_t frameworkFrame;
        uint8_t maximised;
    } frame{this, m_renderer, m_doc, &m_rect, m_menuBar, m_kind, m_frameColor, uint8_t(m_frameworkFrame),
            uint8_t(m_maximised && !m_minimised)};
    mgr->Msg(MSG_WinMgrPaintFrame, &frame);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnCheckEsc()
{
    return MRTNVAL(hk::DisplayEscWaiting(m_hwnd));
}

// Dropped files and text reach a window through the host's drop events
// once it has a drop target.
void* CWindowM::OnEnableDrop()
{
    if (!m_dropTarget)
        m_dropTarget = MakeDropTarget(this);
    return IM_RTN_NOTHING;
}

// The drop point is mapped from screen to client coordinates, and the control under it gets the
// first chance; the window itself is skipped. When that control does not take the drop, the
// application is asked. The result is true when either one accepts the drop.
void* CWindowM::OnDrop(MSGP)
{
    MPARMPTR(const MSGS_WinDrop*, d);
    if (!d)
        return IM_RTN_FALSE;
    tagPOINT pt{d->x, d->y};
    if (IMObject* mgr = pgp[hWinMgr]) {
        MSGS_WinMgrMapPoint m{this, &pt};
        mgr->Msg(MSG_WinMgrScreenToClient, &m);
    }
    MSGS_WinDrop local{pt.x, pt.y, d->data};
    MSGS_CtlFindXY at{pt.x, pt.y};
    auto* target = static_cast<IMObject*>(Msg(MSG_CtlFindXY, &at));
    if (target && target != this && MsgBool(target->Msg(MSG_WinDrop, &local)))
        return IM_RTN_TRUE;
    IMObject* app = pgp[hApplication];
    return MRTNVAL(app && MsgBool(app->Msg(MSG_WinDrop, &local)));
}

void* CWindowM::OnSetFocusWin()
{
    if (hk::HostFocusWindow() != m_hwnd)
        hk::HostSetInputFocus(m_hwnd);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnMinimize()
{
    // A second minimise is ignored until OnMaximize clears the flag.
    if (m_minimised)
        return IM_RTN_NOTHING;
    hk::HostMinimizeWindow(m_hwnd);
    m_minimised = true;
    return IM_RTN_NOTHING;
}

void* CWindowM::OnGetOrigin(MSGP)
{
    MPARMPTR(int32_t*, out);
    if (!out)
        return IM_RTN_NOTHING;
    ReadWindowRect();
    out[0] = m_device.rect2.left;
    out[1] = m_device.rect2.top;
    return IM_RTN_NOTHING;
}

void* CWindowM::OnAnimateClose(MSGP)
{
    m_closeListener = static_cast<IMObject*>(MPPTR);
    // When the animation starts, the listener hears MSG_WinAniClosed later, from OnAniDone.
    if (Animate(kAniClosing))
        return IM_RTN_NOTHING;
    // Without an animation the listener hears at once that the close is done.
    if (m_closeListener)
        m_closeListener->Msg(MSG_WinAniClosed, static_cast<IWindow*>(this));
    return IM_RTN_NOTHING;
}

void* CWindowM::OnEnableFrameDrag()
{
    // Only windows with a framework frame can be dragged by their frame.
    if (m_frameworkFrame)
        m_translucentDrag = m_frameDrag = true;
    return IM_RTN_NOTHING;
}

void* CWindowM::OnGetRect(MSGP)
{
    // Four ints: left, top, width and height.
    MPARMPTR(int32_t*, out);
    if (!out)
        return IM_RTN_FALSE;
    ReadWindowRect();
    const RECT& r = m_device.rect2;
    out[0] = r.left;
    out[1] = r.top;
    out[2] = r.right - r.left;
    out[3] = r.bottom - r.top;
    return IM_RTN_TRUE;
}

// Needs the renderer, so it does nothing on a window whose host resources are gone. The inset
// depends on the kind; a styled frame has none but leaves the top row free, and one more row with
// a main menu, so with a main menu a client of rows 0 to 599 gives children rows 2 to 599.
void* CWindowM::OnLayout()
{
    if (!m_renderer)
        return IM_RTN_NOTHING;
    ReadClientRect();
    SetRect(m_device.rect);
    m_inner = m_rect;
    int32_t inset = 0;
    switch (m_kind) {
    case WT_NOACTIVATE:
    case WT_TOOLTIP:
    case WT_PROMPT: inset = kPopupInset; break;
    case WT_POPUP:
    case WT_FLOATING: inset = 0; break;
    default: inset = m_frameworkFrame ? kFrameInset : 0; break;
    }
    if (m_styledFrame)
        inset = 0;
    RECT area{m_rect.left + inset, m_rect.top + inset, m_rect.right - inset, m_rect.bottom - inset};
    if (m_styledFrame) {
        area.top += 1;
        if (MainMenu())
            area.top += 1;
    }
    m_childArea = area;
    m_image->ImgResize(&m_device.rect);
    if (DbHasSL()) {
        IDbObject* end = DbSLEnd();
        for (IDbObject* c = DbFirstSL(); c && c != end; c = c->DbNextMain()) {
            // Each child gets its own copy of the area, so a child that changes it cannot shift
            // its siblings.
            RECT a = area;
            c->Msg(MSG_CtlResize, &a);
        }
    } else if (IMObject* app = pgp[hApplication]) {
        RECT client = m_rect;
        app->Msg(MSG_CtlResize, &client);
    }
    // From here on, OnDrawFrame paints the frame.
    m_located = m_laidOut = 1;
    if (IMObject* cmd = pgp[hCurCmd])
        cmd->Msg(MSG_WinLaidOut, nullptr);
    return IM_RTN_NOTHING;
}

void* CWindowM::OnPaintFrame()
{
    if (!m_image)
        return IM_RTN_NOTHING;
    // Every window's background is the style's window part, framed by the
    // system or by the framework alike. It is stored as it is, not blended
    // over the last frame: its alpha is the window's own.
    if (IMObject* style = pgp[hUIStyleMgr]; style && m_renderer) {
        MSGS_UIStylePaintCtl back{this, &m_rect, kStyleBackFlag};
        m_renderer->Msg(MSG_DrawSetBlending, MsgParmBool(false));
        style->Msg(MSG_UIStylePaintCtlBack, &back);
        m_renderer->Msg(MSG_DrawSetBlending, MsgParmBool(true));
    }
    // The children draw between the lock and the unlock.
    m_image->ImgLockUpdate();
    if (DbHasSL())
        DbSendImmediate(MSG_CtlDraw, nullptr);
    else if (IMObject* app = pgp[hApplication])
        app->Msg(MSG_CtlDraw, nullptr);
    m_image->ImgUnlockUpdate();
    m_layoutPending = false;
    return IM_RTN_NOTHING;
}

// Returns null without a renderer or image. Otherwise it draws the frame, takes a background image
// of the result, and then clears the window to fill colour 0 with blending off. The caller owns
// the returned image, as Animate does.
void* CWindowM::OnMakeBackground()
{
    if (!m_renderer || !m_image)
        return IM_RTN_NULL;
    OnDrawFrame();
    IBkImage* bk = MakeBkImage(m_image);
    m_renderer->Msg(MSG_DrawSetBlending, MsgParmBool(false));
    // The old fill colour is kept and set back, so other drawing does not see the 0.
    const uint32_t fill = m_renderer->DrawSetFillColor(0);
    m_renderer->DrawFillRect(m_rect);
    m_renderer->DrawSetFillColor(fill);
    m_renderer->Msg(MSG_DrawSetBlending, MsgParmBool(true));
    return bk;
}

void* CWindowM::OnUpdate()
{
    if (m_image)
        m_image->ImgUpdate(nullptr);
    return IM_RTN_NOTHING;
}

// Drops the animator and its background, then finishes by reason: an opening animation paints,
// updates and tells every control; a closing one tells the close listener.
void* CWindowM::OnAniDone()
{
    if (m_aniBackground)
        m_aniBackground->Release();
    m_aniBackground = nullptr;
    if (m_animator)
        m_animator->Release();
    m_animator = nullptr;
    if (m_aniReason == kAniOpening) {
        OnPaintFrame();
        OnUpdate();
        DbSendImmediate(MSG_WinAniDone, nullptr);
    } else if (m_aniReason == kAniClosing && m_closeListener) {
        m_closeListener->Msg(MSG_WinAniClosed, static_cast<IWindow*>(this));
    }
    return IM_RTN_NOTHING;
}

void* CWindowM::OnLogToObj(MSGP)
{
    MPARMPTR(const char16_t*, text);
    ReadWindowRect();
    const RECT& r = m_device.rect2;
    char hex[16];
    // Only the low 32 bits of the handle are printed, as 8 hex digits.
    std::snprintf(hex, sizeof hex, "%08x", unsigned(reinterpret_cast<uintptr_t>(m_hwnd) & 0xFFFFFFFFu));
    std::u16string line = text ? text : u"";
    // The digits of std::to_string are ASCII, so widening each char gives the UTF-16 text.
    auto num = [](int64_t v) {
        const std::string s = std::to_string(v);
        return std::u16string(s.begin(), s.end());
    };
    line += u" hwin=0x";
    line += std::u16string(hex, hex + 8);
    line += u" orgx=" + num(r.left) + u" orgy=" + num(r.top);
    line += u" wid=" + num(int64_t(r.right) - r.left) + u" hgt=" + num(int64_t(r.bottom) - r.top) + u"\n";
    if (IMObject* sys = pgp[hSystem]) {
        MSGS_LogText m{line.c_str()};
        sys->Msg(MSG_LogText, &m);
    }
    return IM_RTN_NOTHING;
}

void* CWindowM::OnSetDoc(MSGP)
{
    m_doc = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

// A non-null parameter lowers the count and a null one raises it. Two null calls give 2, which is
// not drawable; two non-null calls bring the count back to 0. The count is returned.
void* CWindowM::OnCanDraw(MSGP)
{
    if (MPPTR)
        --m_drawSuspend;
    else
        ++m_drawSuspend;
    return MRTNVAL(m_drawSuspend);
}

// A window is laid out by its own layout, never as a child of the list.
void* CWindowM::OnWinResize()
{
    return OnLayout();
}

// Classifies a screen point against the stored window rectangle. In the top band, the middle half
// of the width moves the window: for left 0 and width 800, x between 200 and 600, exclusive, gives
// kEdgeMove. Elsewhere the top or bottom bit is joined by a left or right bit, so bottom left
// gives 12.
int32_t CWindowM::EdgeMask(int32_t x, int32_t y) const
{
    const RECT& r = m_device.rect2;
    const int32_t width = r.right - r.left;
    int32_t mask = 0;
    if (y < r.top + kDragBand) {
        const int32_t mid = r.left + width / 2;
        mask = (x > mid - width / 4 && x < mid + width / 4) ? kEdgeMove : kEdgeTop;
    } else if (y > r.bottom - kDragBand) {
        mask = kEdgeBottom;
    }
    if (mask != kEdgeMove) {
        if (x < r.left + kDragBand)
            mask += kEdgeLeft;
        else if (x > r.right - kDragBand)
            mask += kEdgeRight;
    }
    return mask;
}

void* CWindowM::OnFrameMouse(MSGP)
{
    MPARMPTR(const MSGS_WinFrameMouse*, m);
    if (!m_frameDrag || !m || !m->packet)
        return IM_RTN_FALSE;
    return MRTNVAL(FrameDragStep(m->packet) ? 1 : 0);
}

// Runs in two phases. With no drag under way, it hit-tests the frame band, sets the cursor and
// starts a drag on a left press over an edge; it returns true for any packet in the band. During a
// drag, each packet moves or resizes the stored rectangle by the pointer's change since the last
// packet, then re-places, lays out, paints and updates the window.
bool CWindowM::FrameDragStep(MOUSEPKT* p)
{
    IMObject* mgr = pgp[hWinMgr];
    const int32_t x = p->sx, y = p->sy;
    if (m_dragMask == 0) {
        ReadWindowRect();
        const RECT& r = m_device.rect2;
        const int32_t margin = kFrameMargin;
        if (x > r.left + margin && x < r.right - margin && y > r.top + margin && y < r.bottom - margin)
            return false;
        if (mgr) {
            // Whoever holds the capture is told that the frame takes the mouse.
            if (auto* holder = static_cast<IMObject*>(mgr->Msg(MSG_WinMgrGetCapture, nullptr)))
                holder->Msg(MSG_WinFrameTakesMouse, nullptr);
        }
        const int32_t mask = EdgeMask(x, y);
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCursor, MsgParm(uint32_t(mask)));
        if (p->code == MC_LDOWN && mask != 0) {
            m_dragMask = mask;
            if (mgr) {
                MSGS_WinMgrRaise raise{this, kRaiseDrag};
                mgr->Msg(MSG_WinMgrRaiseWindow, &raise);
                mgr->Msg(MSG_WinMgrCloseDropDowns, static_cast<IWindow*>(this));
            }
            if (m_translucentDrag)
                OnSetTranslucency(MsgParm(kTranslucentMode));
            // The capture held before the drag is kept, to be handed back when the drag ends.
            m_dragPrevCapture = mgr ? static_cast<IMObject*>(mgr->Msg(MSG_WinMgrSetCapture, this)) : nullptr;
            m_dragRect = r;
            m_dragPoint = tagPOINT{x, y};
        }
        return true;
    }
    const int32_t dx = x - m_dragPoint.x, dy = y - m_dragPoint.y;
    m_dragPoint = tagPOINT{x, y};
    RECT& r = m_dragRect;
    if (m_dragMask == kEdgeMove) {
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    } else {
        // Edges stop where the window would be smaller than the smallest
        // size a drag leaves.
        if (m_dragMask & kEdgeTop)
            r.top = std::min(r.top + dy, r.bottom - kMinDragHeight);
        if (m_dragMask & kEdgeBottom)
            r.bottom = std::max(r.bottom + dy, r.top + kMinDragHeight);
        if (m_dragMask & kEdgeRight)
            r.right = std::max(r.right + dx, r.left + kMinDragWidth);
        if (m_dragMask & kEdgeLeft)
            r.left = std::min(r.left + dx, r.right - kMinDragWidth);
    }
    PlaceHost(r.left, r.top, r.right - r.left, r.bottom - r.top);
    OnLayout();
    OnPaintFrame();
    OnUpdate();
    // The drag ends on a release or a move packet: the previous capture is restored and
    // translucency is set back to mode 0.
    if (p->code == MC_LUP || p->code == MC_MOVE) {
        m_dragMask = 0;
        if (mgr)
            mgr->Msg(MSG_WinMgrSetCapture, m_dragPrevCapture);
        m_dragPrevCapture = nullptr;
        OnSetTranslucency(MsgParm(0));
    }
    return true;
}
