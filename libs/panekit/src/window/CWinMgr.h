#pragma once
// The window manager (see panekit/window/IWinMgr.h). It is no control and no
// tree node: it answers its own class and a few ids of other classes.

#include <cstdint>
#include <string>
#include <vector>

#include <basekit.h>

#include "panekit/window/IWinMgr.h"
#include "window/CWinStack.h"

class IArray;
class ITimeMgr;
class CCloseList;
struct SESSIONDATA;

class CWinMgr : public IWinMgr {
public:
    CWinMgr();
    ~CWinMgr() override;

    void* Msg(MSGDISPATCH) override;
    // The last release leaves the wake-up path before the window manager is
    // destroyed.
    void Release() override;

    // Keeps the listener that takes documents from later starts of the
    // program (null lets it go). It posts into the main queue from a thread
    // of its own, so the shutdown stops it before anything it reaches goes.
    void KeepHandOver(IMObject* listener) { m_handOver.Reset(listener); }

    // The modal stack holds this many objects; slot 0 stays empty.
    static constexpr uint32_t kModalSlots = 16;
    static constexpr int32_t kMaxSysDlgNesting = 5;
    static constexpr uint32_t kTooltipTimer = 3;
    static constexpr uint32_t kHoverTimer = 6;
    static constexpr int32_t kFrameMargin = 7;
    // The cursor table: ids 0 to 17.
    static constexpr uint32_t kCursorIds = 18;

private:
    // Construction and the end.
    void MakeManagers();
    void ReleaseManagers();
    void LeaveWakePath();

    // Dispatch. The mouse's routing is here; where the pointer is (the
    // control it left, rollover, tooltips, the command's cursor beside the
    // text editor) is answered in CWinMgrHover.cpp.
    void* OnMouse(MSGP);
    void* OnKey(MSGP);
    void* OnSysShutdown();
    void* OnSysWake();
    void* OnRebuild();
    void* OnTagValue(MSGP);
    void* OnTimeTick(MSGP);
    void* OnReloadResources();
    void* OnAllReady();
    void* OnKeyDown(uint32_t vk);
    void* OnAppActivate(MSGP);
    void* OnGetCursorPos(MSGP);
    void* OnSetCursorPos(MSGP);
    void* OnSetClassName(MSGP);
    void* OnAddHotKey(MSGP);
    void* OnRemoveHotKeys();
    void* OnHotKey(MSGP);
    void* OnHotKeyAction();
    void* OnPushModal(MSGP);
    void* OnRemoveModal(MSGP);
    void* OnForgetControl(MSGP);
    void* OnSysDlgNesting(MSGP);
    void* OnSetTracker(MSGP);
    void* OnHoverWindow(MSGP);
    void* OnCaptionButtonMouse();
    void* OnGetMousePos(MSGP);
    void* OnReplayMouse(MSGP);
    void* OnHoverTimer();
    void* OnMoveMouseTo(MSGP);
    void* OnSetCapture(MSGP);
    void* OnTooltip(MSGP);
    void* OnLastDocClosed();
    // The services of the window order, the monitors and the cursors that
    // dispatch relies on.
    void* OnClientToScreen(MSGP);
    void* OnScreenToClient(MSGP);
    void MapPoint(const MSGS_WinMgrMapPoint* m, int32_t sign);
    void* OnFitToMonitor(MSGP);
    void* OnSetCursor(MSGP);
    void* OnWindowClosed(MSGP);
    void* OnActivateMain(MSGP);
    void* OnRaiseWindow(MSGP);
    void* OnTopDocOrDialog();
    void* OnCancelPopups();
    void* OnCloseDropDowns(MSGP);
    void* OnSetUIFont(MSGP);
    void* OnPaintFrame(MSGP);
    // Focus, popups and menus.
    void* OnSetFocus(MSGP);
    void* OnSetPopup(MSGP);
    void* OnContextMenu(MSGP);
    void* OnPopupMenu(MSGP);
    void* OnForeground(MSGP);
    void* OnGetKeyTarget();
    // The frame, the caption buttons, the monitors and the rest.
    void* OnFrameVersion(MSGP);
    void* OnCaptionButtonsLeft(MSGP);
    void* OnSetBusy(MSGP);
    void* OnCloseList(uint32_t id, void* parm);
    void* OnGetCanvasHwnd();
    void* OnUpdateAll();
    void* OnPaintCaptionButtons(MSGP);
    void* OnGetMonitorRect(MSGP);
    void* OnFrameHitTest(MSGP);
    void* OnInCaptionButtons(MSGP);
    void* OnCheckEsc();
    void* OnStackNotice(MSGP);
    // Raises the window of the modal box on top above a window just made.
    void KeepModalBoxOnTop(IMObject* newWindow);

    IMObject* TopWindow();
    static IDbObject* DialogIn(IMObject* win);
    bool EscEndsFrontDialog();
    bool KeyboardInDialogAlone();
    void RaiseWindowsKeptAbove();
    void ApplyOrder(const std::vector<IMObject*>& order);
    const std::vector<RECT>& Monitors();
    int32_t StripHit(const RECT& r, int32_t x, int32_t y);
    void LoadImageCursors();
    void ShowCursor(uint32_t id);
    bool InControlsTree(IMObject* o);
    bool CaptionHit(IMObject* window, int32_t x, int32_t y);

    // The pointer's way over the controls, in the order a packet meets them.
    void* OnMouseLeave(MOUSEPKT* p);
    // Tells the control the pointer left; true when this packet ends there.
    bool LeaveLastHovered(IMObject* target);
    // Starts the rollover of the window under the pointer; sets the slot of
    // the window with the mouse.
    void RollOver(IMObject* target, const SESSIONDATA* s);
    // Hides the tooltip shown; true when the pointer is on the tooltip itself.
    bool HideTooltipOver(IMObject* target);
    void HoldTooltipDelay(const SESSIONDATA* s);
    void KeepTextCursor(IMObject* target);
    void RestoreCommandCursor();

    // What both source files reach: the window a control is in (null for
    // none), the timer manager, and a kept packet letting go of a window.
    static IMObject* WindowOf(IMObject* control);
    static ITimeMgr* Timers();
    static void LetGoOfWindow(MOUSEPKT* pkt, IMObject* window);

    IMObject* m_underMouse = nullptr;
    IMObject* m_lastHovered = nullptr;
    IMObject* m_capture = nullptr;
    IMObject* m_tracker = nullptr;
    IMObject* m_pressWindow = nullptr;
    CCloseList* m_closeList = nullptr;
    CWinStack m_stack;
    std::vector<RECT> m_monitors;
    uint32_t m_monitorChanges = 0;
    bool m_monitorsRead = false;
    // Ids 16 and 17 come from images of our own; 0 shows the arrow.
    uint32_t m_imageCursors[2] = {};
    bool m_busy = false;
    uint32_t m_cursorBeforeBusy = 13;
    ObjRef<IMObject> m_clipboard;
    ObjRef<IMObject> m_shell;
    ObjRef<IMObject> m_handOver;
    IMObject* m_hoverCandidate = nullptr;
    IArray* m_hotKeys = nullptr;
    IMObject* m_lastHoveredWindow = nullptr;
    std::u16string m_className = u"kit2std";
    uint32_t m_cursor = 0;
    uint32_t m_prevCursor = 13;
    MOUSEPKT m_packet{};
    MOUSEPKT m_pressPacket{};
    int32_t m_captionHit = 0;
    tagPOINT m_lastControlPoint{50, 50};
    bool m_allReadyPending = true;
    bool m_buttonHeld = false;
    bool m_mouseBlocked = false;
    bool m_tooltipsEnabled = true;
    bool m_appActive = true;
    bool m_dragging = false;
    bool m_popupShown = false;
    bool m_swallowMouse = false;
    int32_t m_sysDlgNesting = 0;
    IMObject* m_modal[kModalSlots] = {};
    uint32_t m_modalCount = 0;
};
