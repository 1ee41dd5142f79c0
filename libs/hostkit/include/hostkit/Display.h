#pragma once
// The display: the host's windows and its one event queue. Every event the
// window system delivers is turned here, in one place, into the framework's
// window messages (the platform's message numbers, virtual-key numbers and
// parameter layouts), which the user-interface thread takes one at a time.
// A message that belongs to a window names the host window (an opaque
// handle); thread messages name none.
//
// Everything here runs on the user-interface thread, except the wake-up,
// which any thread may send (it only pushes an event into the host queue).

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/Shared.h"

namespace hk {

// Message numbers of the framework's window messages.
enum : uint32_t {
    HM_NULL = 0x0000,
    HM_DESTROY = 0x0002,
    HM_SIZE = 0x0005,               // wParam HM_SIZE_*, lParam width | height << 16
    HM_ACTIVATE = 0x0006,           // wParam HM_WA_*
    HM_SETFOCUS = 0x0007,
    HM_KILLFOCUS = 0x0008,
    HM_PAINT = 0x000F,
    HM_CLOSE = 0x0010,
    HM_QUERYOPEN = 0x0013,
    HM_ACTIVATEAPP = 0x001C,        // wParam 1 active, 0 inactive
    HM_WINDOWPOSCHANGED = 0x0047,
    HM_KEYDOWN = 0x0100,            // wParam virtual key
    HM_KEYUP = 0x0101,
    HM_CHAR = 0x0102,               // wParam one UTF-16 unit
    HM_SYSKEYDOWN = 0x0104,         // a key pressed with Alt held
    HM_SYSKEYUP = 0x0105,
    HM_SYSCOMMAND = 0x0112,         // wParam HM_SC_*
    HM_MOUSEMOVE = 0x0200,          // wParam HM_MK_* bits, lParam x | y << 16 (client)
    HM_LBUTTONDOWN = 0x0201,
    HM_LBUTTONUP = 0x0202,
    HM_LBUTTONDBLCLK = 0x0203,
    HM_RBUTTONDOWN = 0x0204,
    HM_RBUTTONUP = 0x0205,
    HM_RBUTTONDBLCLK = 0x0206,
    HM_MBUTTONDOWN = 0x0207,
    HM_MBUTTONUP = 0x0208,
    HM_MBUTTONDBLCLK = 0x0209,
    HM_MOUSEWHEEL = 0x020A,         // wParam HM_MK_* | delta << 16, lParam screen x | y << 16
    HM_XBUTTONDOWN = 0x020B,
    HM_XBUTTONUP = 0x020C,
    HM_XBUTTONDBLCLK = 0x020D,
    HM_MOUSELEAVE = 0x02A3,
    HM_HOTKEY = 0x0312,             // wParam the hot-key id
    HM_CLIPBOARDUPDATE = 0x031D,    // thread message: another program took the clipboard
    HM_DROPBEGIN = 0x0233,          // something is being dropped on the window
    HM_DROPCOMPLETE = 0x0234,       // wParam HM_MK_* keys, lParam screen x | y << 16;
                                    // the items wait in HostTakeDrop()
    HM_WAKE = 0x0800,               // thread message: framework messages wait in the main queue
};

// Button and modifier bits of mouse messages.
enum : uint32_t {
    HM_MK_LBUTTON = 0x01,
    HM_MK_RBUTTON = 0x02,
    HM_MK_SHIFT = 0x04,
    HM_MK_CONTROL = 0x08,
    HM_MK_MBUTTON = 0x10,
};

enum : uint32_t {
    HM_SC_MOVE = 0xF010,
    HM_SC_CLOSE = 0xF060,           // the user asks the window to close
    HM_SIZE_RESTORED = 0,
    HM_SIZE_MINIMIZED = 1,
    HM_SIZE_MAXIMIZED = 2,
    HM_WA_INACTIVE = 0,
    HM_WA_ACTIVE = 1,
};

// One wheel notch.
constexpr int32_t kWheelDelta = 120;

// Virtual-key numbers the framework names.
enum : uint32_t {
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_RETURN = 0x0D,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_MENU = 0x12,
    VKEY_ESCAPE = 0x1B,
    VKEY_SPACE = 0x20,
    VKEY_PRIOR = 0x21,
    VKEY_NEXT = 0x22,
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_PRINT = 0x2A,
    VKEY_SNAPSHOT = 0x2C,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_HELP = 0x2F,
    VKEY_F1 = 0x70,
    VKEY_F16 = 0x7F,
    VKEY_F24 = 0x87,
    VKEY_LSHIFT = 0xA0,
    VKEY_RSHIFT = 0xA1,
    VKEY_LCONTROL = 0xA2,
    VKEY_RCONTROL = 0xA3,
    VKEY_LMENU = 0xA4,
    VKEY_RMENU = 0xA5,
};

// Hot-key modifier bits.
enum : uint32_t {
    HOTKEY_ALT = 1,
    HOTKEY_CONTROL = 2,
    HOTKEY_SHIFT = 4,
};

struct HostMsg {
    void* window;        // the host window, null for a thread message
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    uint32_t time;       // milliseconds of the host's clock
};

// Packs a point into lParam as the platform did (signed 16-bit halves).
inline int64_t HostPointParam(int32_t x, int32_t y)
{
    return int64_t(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}

// How a host window is made.
enum HostWindowStyle : uint32_t {
    HWS_SYSFRAME = 0x01,       // the host draws frame and caption, the user may resize
    HWS_POPUP = 0x02,          // no frame, placed by the program, not managed (menus, popups)
    HWS_TOOLTIP = 0x04,        // as HWS_POPUP, for tooltips
    HWS_TOPMOST = 0x08,
    HWS_MAXIMIZED = 0x10,
    HWS_NOTASKBAR = 0x20,
};

struct HostRect {
    int32_t left, top, right, bottom;   // right and bottom exclusive
};

// Opens the host's video system and installs the wake-up and the
// button-release probe. False when no display can be opened; the reason is
// in DisplayError(). Safe to call again.
HK_SHARED bool DisplayOpen();
// Closes every window still open and the video system.
HK_SHARED void DisplayClose();
HK_SHARED bool DisplayIsOpen();
HK_SHARED const char* DisplayError();

// Waits up to timeoutMs for the next message. 1: *out holds it; 0: the time
// ran out; -1: the host's wait failed (the reason in DisplayError()).
HK_SHARED int DisplayWait(HostMsg* out, uint32_t timeoutMs);
// True when no message waits (the host's queue is looked at, not waited on).
HK_SHARED bool DisplayIdle();
// Takes the mouse moves waiting for the window out of the queue, up to its
// next button, wheel or key message: a move behind a press stays behind it,
// so that the press is judged where the pointer then was. True when there
// was one; *newest then holds the last of them.
HK_SHARED bool DisplayTakeMoves(void* window, HostMsg* newest);
// True when a paint message waits for the window.
HK_SHARED bool DisplayPaintWaiting(void* window);
// True when the first key-down waiting for the window is Esc; nothing is taken.
HK_SHARED bool DisplayEscWaiting(void* window);
// Puts a message at the end of the queue (the wake-up and tests use it).
HK_SHARED void DisplayPost(const HostMsg& msg);

// Turns one host event (an SDL_Event) into messages: at most max are written
// to out; the answer is how many were made. Key state and hot keys are
// applied on the way. A drop event's text is taken over (and freed).
HK_SHARED int DisplayTranslate(const void* hostEvent, HostMsg* out, int max);

// The items of the drop that HM_DROPCOMPLETE ends, in the order they came;
// taking them empties the list. A file is a path, a text is any text; both
// UTF-8 exactly as the sender gave them (nothing checked or expanded).
// An item dropped from a program that names its formats has its MIME type
// in `type` and the bytes as sent in `utf8` (binary for an image).
struct HostDropItem {
    bool file;
    std::string utf8;
    std::string type;
};
HK_SHARED std::vector<HostDropItem> HostTakeDrop();

// Clipboard text is UTF-8 (up to its first zero). Setting it makes this
// program the clipboard's owner; "" empties it for other programs. Reading
// answers false when there is no text (or only an empty one). On X the
// clipboard is spoken directly (see the blocks below); elsewhere through
// the host's own text clipboard.
HK_SHARED bool HostClipboardSetText(const std::string& utf8);
HK_SHARED bool HostClipboardText(std::string* utf8);
HK_SHARED bool HostClipboardHasText();

// Blocks by MIME type ("image/png", ...). On X the clipboard holds them as
// they are, for every program; elsewhere only text crosses, and setting
// formats empties the clipboard for other programs. The getters answer
// false when the owner does not offer the type (or, off X, always).
struct HostClipFormat {
    std::string type;
    std::vector<uint8_t> bytes;
};
HK_SHARED bool HostClipboardSetFormats(std::vector<HostClipFormat> formats);
HK_SHARED bool HostClipboardGet(const std::string& type, std::vector<uint8_t>* bytes);
HK_SHARED bool HostClipboardHas(const std::string& type);
// True while this program's copy is the clipboard (known on X only).
HK_SHARED bool HostClipboardOurs();

// Hot keys, matched on key-down before any key message is made.
HK_SHARED void DisplayAddHotKey(int32_t id, uint32_t modifiers, uint32_t vk);
HK_SHARED void DisplayRemoveHotKey(int32_t id);

// Windows. Positions are screen pixels.
HK_SHARED void* HostCreateWindow(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t styles, void* owner,
                                 const char* className);
HK_SHARED void HostDestroyWindow(void* window);
HK_SHARED void HostSetWindowObject(void* window, void* object);
HK_SHARED void* HostWindowObject(void* window);
HK_SHARED void HostShowWindow(void* window, bool show);
HK_SHARED bool HostWindowShown(void* window);
HK_SHARED void HostMaximizeWindow(void* window, bool maximize);
HK_SHARED void HostMinimizeWindow(void* window);
HK_SHARED void HostRaiseWindow(void* window);
// The window becomes a dialog of owner: the window system keeps it above
// owner (transient for it), and so does the host where no window manager
// runs, whenever owner is shown or raised.
HK_SHARED void HostSetWindowOwner(void* window, void* owner);
// The window it is a dialog of, or null.
HK_SHARED void* HostWindowOwner(void* window);
HK_SHARED void HostPlaceWindow(void* window, int32_t x, int32_t y, int32_t w, int32_t h);
HK_SHARED void HostMoveWindow(void* window, int32_t x, int32_t y);
// The outer rectangle on the screen and the client area's size.
HK_SHARED HostRect HostWindowRect(void* window);
HK_SHARED void HostClientSize(void* window, int32_t* w, int32_t* h);
HK_SHARED void HostClientOrigin(void* window, int32_t* x, int32_t* y);
HK_SHARED void HostSetWindowTitle(void* window, const char* utf8);
HK_SHARED void HostSetWindowOpacity(void* window, float opacity);
HK_SHARED void HostSetInputFocus(void* window);
HK_SHARED void* HostFocusWindow();
// Paints the window once more: a paint message for it joins the queue.
HK_SHARED void HostInvalidate(void* window);

// A picture of the whole X screen (the root window) as 0xAARRGGBB pixels,
// opaque, row by row. False, with nothing stored, where the screen cannot be
// read back: no X display, or a host video layer other than X11 (a Wayland
// compositor shows X clients only what they drew themselves).
HK_SHARED bool HostCaptureScreen(std::vector<uint32_t>* pixels, int32_t* w, int32_t* h);

// The usable rectangles of the monitors, at most max of them; the count.
HK_SHARED int HostMonitors(HostRect* out, int max);
// The whole rectangles of the monitors, at most max of them; the count.
HK_SHARED int HostMonitorBounds(HostRect* out, int max);
HK_SHARED int HostMonitorCount();
// Counts the host's reports that monitors came, went or changed, so that a
// table of them knows when to read them again.
HK_SHARED uint32_t HostMonitorChanges();
// Keeps the window above every window that does not ask for the same.
HK_SHARED void HostSetTopmost(void* window, bool on);
// The pointer on the screen.
HK_SHARED void HostCursorPos(int32_t* x, int32_t* y);
HK_SHARED void HostSetCursorPos(int32_t x, int32_t y);
// Shows one of the cursor shapes (HostCursor).
enum HostCursor : uint32_t {
    HCUR_NONE, HCUR_ARROW, HCUR_SIZENS, HCUR_SIZEWE, HCUR_SIZENESW, HCUR_SIZENWSE, HCUR_SIZEALL,
    HCUR_WAIT, HCUR_HAND, HCUR_NO, HCUR_IBEAM, HCUR_COUNT
};
HK_SHARED void HostShowCursor(HostCursor cursor);
// A cursor made from an image of our own: w x h pixels 0xAARRGGBB, rows from
// the top, the hot spot at (hotX, hotY). The answer names it for
// HostShowImageCursor, 0 when none could be made. It lives until the
// display closes.
HK_SHARED uint32_t HostMakeImageCursor(const uint32_t* pixels, int32_t w, int32_t h, int32_t hotX, int32_t hotY);
HK_SHARED void HostShowImageCursor(uint32_t cursor);
// What was shown last: a shape, or an image cursor (then the shape is
// HCUR_COUNT and *image names it).
HK_SHARED HostCursor HostShownCursor(uint32_t* image);
// Keeps the mouse for the window while a button is held outside it.
HK_SHARED void HostCaptureMouse(bool on);

} // namespace hk
