/*
 * Lets the user pick a rectangle of the screen over a captured picture of it, drawing a frame, a
 * crosshair and, if asked, a magnifier lens, and hands the result to a receiver. Mouse and key
 * messages reach OnMouse and OnKey through Msg; these call Update to move the pointer and reshape
 * the shared rectangle, then Redraw. m_drag sets the mode: 0 waits for the first press, 1
 * stretches from the anchor, and 2 keeps the fixed size set by OnSize. Finish runs once and turns
 * the rectangle into a pointer to the shared rectangle or into a new image cut from the picture.
 */
#include "scrncap/CPopupScrnCap.h"

#include <algorithm>
#include <new>
#include <utility>

#include "hostkit/Display.h"
#include "hostkit/KeyState.h"
#include "panekit/images/IBkImage.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWindow.h"

namespace {

constexpr uint32_t kPopupId = 999;
constexpr uint32_t kOType = 0x30014;
constexpr int32_t kWinSize = 100;
constexpr int32_t kReplayMove = MC_MOVE;
constexpr int32_t kLensRadius = 50;
constexpr int32_t kLensLine = 48;        // the centre lines stop short of the edge
constexpr int32_t kMinLens = 1;
constexpr int32_t kMaxLens = 9;
constexpr uint32_t kFrameColor = 0xAFFF00FFu;
constexpr uint32_t kLensEdgeColor = 0xFF000000u;
constexpr uint32_t kLensRimColor = 0xFF808080u;
constexpr int32_t kLensEdgeWidth = 2;
constexpr uint32_t kBlendPresent = 2;
constexpr uint32_t kCursorArrow = 0;

constexpr uint32_t kKeyF1 = 0xF101;
constexpr uint32_t kKeyEsc = 27;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kKeyCtrlC = 3;        // Ctrl+C arrives as its control code
constexpr uint32_t kKeyLetterC = 0x43;
constexpr uint32_t kKeyUp = 0xF001;
constexpr uint32_t kKeyDown = 0xF002;
constexpr uint32_t kKeyLeft = 0xF003;
constexpr uint32_t kKeyRight = 0xF004;
constexpr uint32_t kKeyPageUp = 0xF007;
constexpr uint32_t kKeyPageDown = 0xF008;
constexpr uint32_t kKeyDigit1 = '1';
constexpr uint32_t kKeyDigit9 = '9';
constexpr uint32_t kKeyMask = 0xFFFF;

// The one rectangle all screen-capture popups share: the rectangle result
// points to it, so it outlives the popup that filled it.
RECT& SharedRect()
{
    static RECT rect{};
    return rect;
}

} // namespace

// Takes over the caller's reference to screen; if the popup cannot be made, that reference is
// released here.
IControl* MakePopupScrnCap(SCRNWINRTN mode, IMObject* receiver, bool magnifier, IImage* screen)
{
    auto* popup = new (std::nothrow) CPopupScrnCap(mode, receiver, magnifier, screen);
    if (!popup) {
        if (screen)
            screen->Release();
        return nullptr;
    }
    popup->Open();
    return popup;
}

CPopupScrnCap::CPopupScrnCap(SCRNWINRTN mode, IMObject* receiver, bool magnifier, IImage* screen)
    : CControl(nullptr, kPopupId), m_screen(screen), m_mode(mode), m_receiver(receiver),
      m_magnifier(magnifier ? 1 : 0), m_lensSrcHalf(kLensRadius), m_lensHalf(kLensRadius), m_lensRadius(kLensRadius)
{
    // Clears the shared rectangle so that a rectangle left by an earlier popup is not reported
    // again.
    SharedRect() = RECT{};
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
}

void CPopupScrnCap::Open()
{
    // Opens a small floating window for the popup. It then becomes the tracker, remembering the
    // old one for the destructor to restore, takes the mouse capture and replays a move, so the
    // pointer position is known before the user moves.
    m_window = MakeWindow(WT_FLOATING, nullptr, 0, 0, kWinSize, kWinSize, true, true);
    if (m_window) {
        // The window's list holds a reference of its own.
        AddRef();
        m_window->DbAppend(this);
        m_window->WinRebuild();
        m_window->Msg(MSG_CtlDraw, nullptr);
    }
    if (IWinMgr* mgr = KvWinMgr()) {
        m_prevTracker = mgr->WinMgrSetTracker(this);
        if (m_window)
            mgr->Msg(MSG_WinMgrForeground, static_cast<IMObject*>(m_window));
        mgr->WinMgrSetCapture(this);
        MSGS_WinMgrReplay replay{this, kReplayMove};
        mgr->Msg(MSG_WinMgrReplayMouse, &replay);
    }
}

// Gives the tracker back and clears focus, then drops the popup's reference to the picture.
CPopupScrnCap::~CPopupScrnCap()
{
    if (IWinMgr* mgr = KvWinMgr()) {
        mgr->WinMgrSetTracker(m_prevTracker);
        mgr->Msg(MSG_WinMgrSetFocus, nullptr);
    }
    if (m_screen)
        m_screen->Release();
}

void* CPopupScrnCap::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(kOType);
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    case MSG_CtlScreenCapSize: return OnSize(MPPTR);
    case MSG_CtlScreenCap: return OnRecapture();
    }
    return CControl::Msg(MSGID, MPPTR);
}

// Reshapes the shared rectangle for the current mode. For example, in mode 1 with anchor (10,20)
// and pointer (4,30) it becomes {4,20,10,30}. In mode 2, with the pointer at (5,5) and a fixed
// size of 3 by 2, it becomes {5,5,7,6}. Mode 0 keeps the rectangle at the pointer itself and moves
// the anchor with it.
void CPopupScrnCap::Update(int32_t x, int32_t y)
{
    RECT& r = SharedRect();
    m_ptrX = x;
    m_ptrY = y;
    switch (m_drag) {
    case 0:
        r = RECT{x, y, x, y};
        m_anchorX = x;
        m_anchorY = y;
        break;
    case 1:
        r = RECT{std::min(m_anchorX, x), std::min(m_anchorY, y), std::max(m_anchorX, x), std::max(m_anchorY, y)};
        m_rectValid = 1;
        break;
    default:
        m_anchorX = x;
        m_anchorY = y;
        r = RECT{x, y, x + m_fixedW - 1, y + m_fixedH - 1};
        m_rectValid = 1;
        break;
    }
}

void CPopupScrnCap::Redraw()
{
    Msg(MSG_CtlDraw, nullptr);
}

void* CPopupScrnCap::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p || m_finished)
        return IM_RTN_NOTHING;
    // Holds a reference for the whole handler, because Finish drops the window's reference while
    // the handler is still running.
    AddRef();
    ObjRef<IMObject> self(this);
    m_last = *p;
    m_ptrKnown = 1;
    if (IWinMgr* mgr = KvWinMgr())
        mgr->WinMgrSetCursor(kCursorArrow);
    switch (p->code) {
    case MC_LDOWN:
        // The first left press anchors the rectangle and starts the drag. Any later press ends the
        // pick, so releasing the button does not finish it.
        if (m_drag == 0) {
            Update(p->x, p->y);
            Redraw();
            m_drag = 1;
        } else {
            Finish();
        }
        break;
    case MC_LUP:
    case MC_MOVE:
    case MC_LDRAG:
        Update(p->x, p->y);
        Redraw();
        break;
    // A right press cancels: the rectangle is marked invalid before Finish.
    case MC_RDOWN:
        m_rectValid = 0;
        Finish();
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// Clamps the zoom to 1..9 and shrinks the source square to match. For example, n = 3 gives a
// half-size of 50 / 3 = 16. The lens half-size is rounded up to a multiple of n: from 50 with n =
// 3, (50 + 2) / 3 * 3 = 51.
void CPopupScrnCap::SetLens(int32_t n)
{
    m_lensN = std::clamp(n, kMinLens, kMaxLens);
    m_lensSrcHalf = kLensRadius / m_lensN;
    m_lensHalf = (m_lensHalf + m_lensN - 1) / m_lensN * m_lensN;
    Redraw();
}

void* CPopupScrnCap::OnKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR) & kKeyMask;
    if (m_finished)
        return IM_RTN_TRUE;
    AddRef();
    ObjRef<IMObject> self(this);
    const bool shift = hk::IsKeyDown(hk::VKEY_SHIFT);
    const bool ctrl = hk::IsKeyDown(hk::VKEY_CONTROL);
    // Recapture answers to Shift with Ctrl+C, which arrives as control code 3, and also to
    // Shift+Ctrl with the plain letter code.
    if ((key == kKeyCtrlC && shift) || (key == kKeyLetterC && shift && ctrl)) {
        OnRecapture();
    } else if (key >= kKeyDigit1 && key <= kKeyDigit9) {
        SetLens(int32_t(key - '0'));
    } else {
        switch (key) {
        case kKeyF1: break;
        case kKeyEsc:
            m_rectValid = 0;
            Finish();
            break;
        case kKeyPageUp: SetLens(m_lensN + 1); break;
        case kKeyPageDown: SetLens(m_lensN - 1); break;
        // Enter acts as a left press at the last known pointer, and the arrows move that pointer
        // by one pixel. Both do nothing until a mouse packet has arrived.
        case kKeyEnter:
            if (m_ptrKnown) {
                MOUSEPKT press = m_last;
                press.code = MC_LDOWN;
                OnMouse(&press);
            }
            break;
        case kKeyUp:
        case kKeyDown:
        case kKeyLeft:
        case kKeyRight:
            if (m_ptrKnown) {
                m_last.y += key == kKeyUp ? -1 : key == kKeyDown ? 1 : 0;
                m_last.x += key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
                Update(m_last.x, m_last.y);
                Redraw();
            }
            break;
        default: break;
        }
    }
    // Every key is the popup's, also those that do nothing.
    return IM_RTN_TRUE;
}

// size[0] and size[1] become the fixed width and height. Mode 2 then makes the next Update place a
// rectangle of that size at the pointer.
void* CPopupScrnCap::OnSize(MSGP)
{
    MPARMPTR(const int32_t*, size);
    if (!size)
        return IM_RTN_NOTHING;
    m_fixedW = size[0];
    m_fixedH = size[1];
    m_drag = 2;
    return IM_RTN_NOTHING;
}

void* CPopupScrnCap::OnRecapture()
{
    // When no new picture can be taken the old one stays.
    if (IBkImage* shot = MakeScreenCapture()) {
        if (m_screen)
            m_screen->Release();
        m_screen = shot;
    }
    return IM_RTN_NOTHING;
}

void CPopupScrnCap::DrawMagnifier(IDraw* d)
{
    const int32_t x = m_ptrX;
    const int32_t y = m_ptrY;
    // The saved bits are what DrawSetRevealSaved brings back outside the circle.
    d->DrawSaveBits();
    if (m_screen) {
        const RECT dest{x - m_lensHalf, y - m_lensHalf, x + m_lensHalf, y + m_lensHalf};
        const RECT src{x - m_lensSrcHalf, y - m_lensSrcHalf, x + m_lensSrcHalf, y + m_lensSrcHalf};
        d->DrawImageBlend(m_screen, &dest, &src);
    }
    // Only the circle shows the enlarged view; the rest of the square goes
    // back to what was saved.
    d->DrawSetRevealSaved(true);
    d->DrawFillCircle(x, y, m_lensRadius);
    d->DrawSetRevealSaved(false);
    d->DrawSetLineColor(kLensEdgeColor);
    // The edge is drawn twice, first two pixels wide in the dark colour, then with width 0 in grey
    // over it.
    d->DrawCircleAA(x, y, m_lensRadius, kLensEdgeWidth);
    d->DrawSetLineColor(kLensRimColor);
    d->DrawCircleAA(x, y, m_lensRadius, 0);
    d->DrawSetLineColor(kFrameColor);
    // The small box marks the pixels under the pointer that the lens enlarges. For example, n = 3
    // gives dd = 2, a box from x - 2 to x + 2; the cross lines run from it out to kLensLine.
    const int32_t dd = (m_lensN + 1) / 2;
    d->DrawRect(RECT{x - dd, y - dd, x + dd, y + dd});
    d->DrawLine(x - dd, y, x - kLensLine, y);
    d->DrawLine(x + dd, y, x + kLensLine, y);
    d->DrawLine(x, y - dd, x, y - kLensLine);
    d->DrawLine(x, y + dd, x, y + kLensLine);
}

void* CPopupScrnCap::OnDraw()
{
    IDraw* d = AsView<IDraw>(static_cast<IMObject*>(Msg(MSG_CtlGetDraw, nullptr)));
    // Nothing is drawn until the popup is both shown and laid out.
    if (!d || !m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrSetUIFont, d);
    // Without a picture the screen shows black.
    d->DrawErase();
    if (m_screen)
        d->DrawImage(m_screen, 0, 0);
    d->DrawSetLineColor(kFrameColor);
    const RECT& r = SharedRect();
    // In mode 0 the crosshair stands on the rectangle's corner, which Update keeps at the pointer.
    // Mode 1 adds the stretched frame, and mode 2 shows only the frame.
    if (m_drag == 0) {
        d->DrawCrossHair(r.left, r.top);
    } else if (m_drag == 1) {
        d->DrawCrossHair(m_ptrX, m_ptrY);
        d->DrawRect(r);
    } else {
        d->DrawRect(r);
    }
    if (m_magnifier)
        DrawMagnifier(d);
    d->DrawSetBlendMode(kBlendPresent);
    d->DrawPresent(nullptr);
    return IM_RTN_NOTHING;
}

void CPopupScrnCap::Finish()
{
    if (m_finished)
        return;
    m_finished = 1;
    const RECT r = SharedRect();
    // A rectangle whose corners share a column or a row counts as empty, and nothing is returned
    // for it.
    if (r.left == r.right || r.top == r.bottom)
        m_rectValid = 0;
    MSGS_CtlScreenCapResult result{SCRNWIN_NONE, nullptr};
    // In rectangle mode the result points at the shared static rectangle, so it stays readable
    // after the popup is gone.
    if (m_rectValid && m_mode == SCRNWIN_RECT) {
        result = MSGS_CtlScreenCapResult{SCRNWIN_RECT, &SharedRect()};
    } else if (m_rectValid && m_screen) {
        // Coordinates are inclusive: {4,20,10,30} gives an image 7 wide and 11 high.
        const int32_t w = r.right - r.left + 1;
        const int32_t h = r.bottom - r.top + 1;
        // Pixels of the rectangle outside the picture stay transparent.
        if (IImage* cut = MakeImage(uint32_t(w), uint32_t(h))) {
            if (IDraw* d = MakeDraw(cut)) {
                const RECT dest{0, 0, w - 1, h - 1};
                d->DrawImageBlend(m_screen, &dest, &r);
                d->Release();
                result = MSGS_CtlScreenCapResult{SCRNWIN_IMAGE, cut};
            } else {
                cut->Release();
            }
        }
    }
    if (IWinMgr* mgr = KvWinMgr())
        mgr->WinMgrSetCapture(nullptr);
    // std::exchange leaves m_window null, so the window is closed and its reference released only
    // once. The reference held by the calling handler keeps the object alive through this.
    if (IWindow* win = std::exchange(m_window, nullptr)) {
        Msg(MSG_CtlDetach, nullptr);
        m_parent = nullptr;
        Msg(MSG_CtlParentChanged, nullptr);
        win->WinClose();
        Release();
    }
    // With no receiver nobody takes the cut image, so its reference is dropped here.
    if (m_receiver)
        m_receiver->Msg(MSG_CtlScreenCapResult, &result);
    else if (result.result == SCRNWIN_IMAGE)
        static_cast<IImage*>(result.data)->Release();
}
