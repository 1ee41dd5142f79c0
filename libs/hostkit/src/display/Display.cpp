#include "hostkit/Display.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "hostkit/KeyState.h"
#include "hostkit/PendingInput.h"
#include "hostkit/UiWake.h"
#include "hostkit/Utf.h"
#include "XSelection.h"
#include "XWindowBook.h"

namespace hk {

namespace {

constexpr const char* kObjectKey = "kv.object";
// Screen pictures: 32-bit pixels with 8-bit red, green and blue channels
// are copied as they stand; others are read pixel by pixel.
constexpr int kPlainBitsPerPixel = 32;
constexpr unsigned long kPlainRed = 0xFF0000;
constexpr unsigned long kPlainGreen = 0xFF00;
constexpr unsigned long kPlainBlue = 0xFF;
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;
constexpr unsigned long kChannelMax = 255;
constexpr int kMaxPerEvent = 8;
constexpr uint32_t kLetterA = 'A';
constexpr uint32_t kLetterZ = 'Z';
constexpr uint32_t kCtrlLetterBase = 1;   // Ctrl+A is character 1
constexpr uint32_t kCharEnter = 13;
constexpr uint32_t kCharEsc = 27;
constexpr uint32_t kCharTab = 9;
constexpr uint32_t kCharBackspace = 8;
constexpr uint32_t kFirstPrintable = 0x20;
constexpr uint32_t kCharDelete = 0x7F;

struct HotKey {
    int32_t id;
    uint32_t modifiers;
    uint32_t vk;
};

// The display is one per process, as the host's event queue is.
struct DisplayState {
    bool open = false;
    uint32_t wakeEvent = 0;
    std::atomic<bool> wakePending{false};   // a wake-up waits in the host queue
    std::deque<HostMsg> queue;   // translated messages not yet taken
    std::vector<HotKey> hotKeys;
    SDL_Cursor* cursors[HCUR_COUNT] = {};
    std::vector<SDL_Cursor*> imageCursors;
    HostCursor shownShape = HCUR_ARROW;
    uint32_t shownImage = 0;
    uint32_t monitorChanges = 0;
    std::vector<HostDropItem> drop;   // the items of the drop under way
    XWindowBook windows;
    // The clipboard and drops spoken directly on X; not running off X.
    XSelection selection;
    uint32_t dropEvent = 0;   // a drop's data is in (sent by the selection thread)
    std::string error;
};

DisplayState& State()
{
    static DisplayState state;
    return state;
}

// Scancodes to virtual keys, for the keys that are not letters, digits or
// function keys (those follow from ranges below).
struct KeyMap {
    SDL_Scancode scancode;
    uint32_t vk;
};
constexpr KeyMap kKeyMap[] = {
    {SDL_SCANCODE_RETURN, VKEY_RETURN},     {SDL_SCANCODE_KP_ENTER, VKEY_RETURN},
    {SDL_SCANCODE_ESCAPE, VKEY_ESCAPE},     {SDL_SCANCODE_BACKSPACE, VKEY_BACK},
    {SDL_SCANCODE_TAB, VKEY_TAB},           {SDL_SCANCODE_SPACE, VKEY_SPACE},
    {SDL_SCANCODE_PAGEUP, VKEY_PRIOR},      {SDL_SCANCODE_PAGEDOWN, VKEY_NEXT},
    {SDL_SCANCODE_END, VKEY_END},           {SDL_SCANCODE_HOME, VKEY_HOME},
    {SDL_SCANCODE_LEFT, VKEY_LEFT},         {SDL_SCANCODE_UP, VKEY_UP},
    {SDL_SCANCODE_RIGHT, VKEY_RIGHT},       {SDL_SCANCODE_DOWN, VKEY_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VKEY_SNAPSHOT}, {SDL_SCANCODE_INSERT, VKEY_INSERT},
    {SDL_SCANCODE_DELETE, VKEY_DELETE},     {SDL_SCANCODE_HELP, VKEY_HELP},
    {SDL_SCANCODE_LSHIFT, VKEY_LSHIFT},     {SDL_SCANCODE_RSHIFT, VKEY_RSHIFT},
    {SDL_SCANCODE_LCTRL, VKEY_LCONTROL},    {SDL_SCANCODE_RCTRL, VKEY_RCONTROL},
    {SDL_SCANCODE_LALT, VKEY_LMENU},        {SDL_SCANCODE_RALT, VKEY_RMENU},
    {SDL_SCANCODE_PAUSE, 0x13},             {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_LGUI, 0x5B},              {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},       {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},           {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},         {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},      {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_SEMICOLON, 0xBA},         {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},             {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},            {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},             {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},         {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
};

uint32_t VirtualKey(SDL_Scancode sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return kLetterA + uint32_t(sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + uint32_t(sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0)
        return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return VKEY_F1 + uint32_t(sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return VKEY_F1 + 12 + uint32_t(sc - SDL_SCANCODE_F13);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return 0x61 + uint32_t(sc - SDL_SCANCODE_KP_1);
    if (sc == SDL_SCANCODE_KP_0)
        return 0x60;
    for (const KeyMap& k : kKeyMap)
        if (k.scancode == sc)
            return k.vk;
    return 0;
}

// The character a key-down makes that the host's text input leaves out.
uint32_t KeyDownChar(uint32_t vk, uint16_t mod)
{
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    switch (vk) {
    case VKEY_RETURN: return kCharEnter;
    case VKEY_ESCAPE: return kCharEsc;
    case VKEY_TAB: return kCharTab;
    case VKEY_BACK: return kCharBackspace;
    }
    if (ctrl && !alt && vk >= kLetterA && vk <= kLetterZ)
        return kCtrlLetterBase + (vk - kLetterA);
    return 0;
}

uint32_t HotKeyModifiers(uint16_t mod)
{
    uint32_t m = 0;
    if (mod & KMOD_ALT)
        m |= HOTKEY_ALT;
    if (mod & KMOD_CTRL)
        m |= HOTKEY_CONTROL;
    if (mod & KMOD_SHIFT)
        m |= HOTKEY_SHIFT;
    return m;
}

uint64_t ButtonBits(uint32_t sdlButtons, uint16_t mod)
{
    uint64_t bits = 0;
    if (sdlButtons & SDL_BUTTON_LMASK)
        bits |= HM_MK_LBUTTON;
    if (sdlButtons & SDL_BUTTON_RMASK)
        bits |= HM_MK_RBUTTON;
    if (sdlButtons & SDL_BUTTON_MMASK)
        bits |= HM_MK_MBUTTON;
    if (mod & KMOD_SHIFT)
        bits |= HM_MK_SHIFT;
    if (mod & KMOD_CTRL)
        bits |= HM_MK_CONTROL;
    return bits;
}

// Where a window's client area lies on the screen, as the server has it.
void WindowOrigin(SDL_Window* win, int* x, int* y)
{
    State().windows.Origin(win, x, y);
}

void* WindowOf(uint32_t windowId)
{
    return windowId ? SDL_GetWindowFromID(windowId) : nullptr;
}

struct Out {
    HostMsg* out;
    int max;
    int n = 0;
    void Add(void* window, uint32_t message, uint64_t w, int64_t l, uint32_t time)
    {
        if (n < max)
            out[n++] = HostMsg{window, message, w, l, time};
    }
};

// The message of a button press or release: down, up and double-click
// numbers follow each other for every button. An even click count is the
// second press of a double click.
void TranslateButton(const SDL_MouseButtonEvent& b, bool down, Out& o)
{
    uint32_t base;
    switch (b.button) {
    case SDL_BUTTON_LEFT: base = HM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: base = HM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: base = HM_MBUTTONDOWN; break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2: base = HM_XBUTTONDOWN; break;
    default: return;
    }
    uint32_t message = base + 1;
    if (down)
        message = (b.clicks >= 2 && b.clicks % 2 == 0) ? base + 2 : base;
    const uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    o.Add(WindowOf(b.windowID), message, ButtonBits(held, uint16_t(SDL_GetModState())),
          HostPointParam(b.x, b.y), b.timestamp);
}

void TranslateWheel(const SDL_MouseWheelEvent& wh, Out& o)
{
    SDL_Window* win = SDL_GetWindowFromID(wh.windowID);
    int32_t y = wh.y;
    if (wh.direction == SDL_MOUSEWHEEL_FLIPPED)
        y = -y;
    if (y == 0)
        return;
    const int64_t delta = std::clamp<int64_t>(int64_t(y) * kWheelDelta, INT16_MIN, INT16_MAX);
    int wx = 0, wy = 0;
    if (win)
        WindowOrigin(win, &wx, &wy);
#if SDL_VERSION_ATLEAST(2, 26, 0)
    const int32_t px = wh.mouseX, py = wh.mouseY;
#else
    int px = 0, py = 0;
    SDL_GetMouseState(&px, &py);
#endif
    const uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    const uint64_t w = ButtonBits(held, uint16_t(SDL_GetModState())) | (uint64_t(uint16_t(int16_t(delta))) << 16);
    o.Add(win, HM_MOUSEWHEEL, w, HostPointParam(wx + px, wy + py), wh.timestamp);
}

void TranslateKey(const SDL_KeyboardEvent& k, bool down, Out& o)
{
    const uint32_t vk = VirtualKey(k.keysym.scancode);
    if (vk == 0)
        return;
    // The key table follows the messages as the program takes them (see
    // DisplayWait), so that a modifier released before a key's message is
    // handled still counts as held for it.
    void* win = WindowOf(k.windowID);
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    if (!down) {
        o.Add(win, alt ? HM_SYSKEYUP : HM_KEYUP, vk, 0, k.timestamp);
        return;
    }
    // Hot keys are matched before any key message is made.
    const uint32_t mods = HotKeyModifiers(k.keysym.mod);
    for (const HotKey& h : State().hotKeys) {
        if (h.vk == vk && h.modifiers == mods) {
            // No key message follows a hot key: the key counts as held now.
            SetKeyDown(vk, true);
            o.Add(nullptr, HM_HOTKEY, uint64_t(uint32_t(h.id)), 0, k.timestamp);
            return;
        }
    }
    o.Add(win, alt ? HM_SYSKEYDOWN : HM_KEYDOWN, vk, 0, k.timestamp);
    if (alt)
        return;
    if (const uint32_t c = KeyDownChar(vk, k.keysym.mod))
        o.Add(win, HM_CHAR, c, 0, k.timestamp);
}

void TranslateText(const SDL_TextInputEvent& t, Out& o)
{
    const std::u16string units = Utf8ToUtf16(t.text);
    for (char16_t u : units) {
        // Control characters come from key-downs; the text never repeats them.
        if (u < kFirstPrintable || u == kCharDelete)
            continue;
        o.Add(WindowOf(t.windowID), HM_CHAR, u, 0, t.timestamp);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& e, Out& o)
{
    void* win = WindowOf(e.windowID);
    if (!win)
        return;
    const uint32_t t = e.timestamp;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: o.Add(win, HM_PAINT, 0, 0, t); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        o.Add(win, HM_SIZE, HM_SIZE_RESTORED, HostPointParam(e.data1, e.data2), t);
        o.Add(win, HM_WINDOWPOSCHANGED, 0, 0, t);
        o.Add(win, HM_PAINT, 0, 0, t);
        break;
    case SDL_WINDOWEVENT_MOVED: o.Add(win, HM_WINDOWPOSCHANGED, 0, 0, t); break;
    case SDL_WINDOWEVENT_MINIMIZED: o.Add(win, HM_SIZE, HM_SIZE_MINIMIZED, 0, t); break;
    case SDL_WINDOWEVENT_RESTORED: o.Add(win, HM_QUERYOPEN, 0, 0, t); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        o.Add(win, HM_ACTIVATE, HM_WA_ACTIVE, 0, t);
        o.Add(win, HM_SETFOCUS, 0, 0, t);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        o.Add(win, HM_ACTIVATE, HM_WA_INACTIVE, 0, t);
        o.Add(win, HM_KILLFOCUS, 0, 0, t);
        break;
    case SDL_WINDOWEVENT_LEAVE: o.Add(win, HM_MOUSELEAVE, 0, 0, t); break;
    case SDL_WINDOWEVENT_CLOSE: o.Add(win, HM_SYSCOMMAND, HM_SC_CLOSE, 0, t); break;
    }
}

// A dropped item's text belongs to whoever takes the event: it is kept
// and the host's copy freed.
void TranslateDrop(const SDL_DropEvent& d, Out& o)
{
    DisplayState& s = State();
    void* win = WindowOf(d.windowID);
    switch (d.type) {
    case SDL_DROPBEGIN:
        s.drop.clear();
        o.Add(win, HM_DROPBEGIN, 0, 0, d.timestamp);
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        if (d.file)
            s.drop.push_back(HostDropItem{d.type == SDL_DROPFILE, d.file, {}});
        break;
    case SDL_DROPCOMPLETE: {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        o.Add(win, HM_DROPCOMPLETE, ButtonBits(0, uint16_t(SDL_GetModState())), HostPointParam(x, y), d.timestamp);
        break;
    }
    }
    SDL_free(d.file);
}

// A drop from a program that names its formats: one drop, every format an
// item of its own, richest first.
void TranslateXDrop(uint32_t time, Out& o)
{
    DisplayState& s = State();
    XDropDone done;
    if (!s.selection.TakeDrop(&done))
        return;
    void* win = s.windows.ByXWindow(done.xwindow);
    if (!win)
        return;
    s.drop.clear();
    for (HostClipFormat& f : done.formats)
        s.drop.push_back(HostDropItem{false, std::string(f.bytes.begin(), f.bytes.end()), f.type});
    o.Add(win, HM_DROPBEGIN, 0, 0, time);
    o.Add(win, HM_DROPCOMPLETE, ButtonBits(0, uint16_t(SDL_GetModState())), HostPointParam(done.x, done.y), time);
}

// Moves every event waiting in the host's queue into the display's own.
// A key message taken from the queue sets the key table, as the platform's
// key state moved with the messages a thread took.
void NoteKeyTaken(const HostMsg& m)
{
    switch (m.message) {
    case HM_KEYDOWN:
    case HM_SYSKEYDOWN: SetKeyDown(uint32_t(m.wParam), true); break;
    case HM_KEYUP:
    case HM_SYSKEYUP: SetKeyDown(uint32_t(m.wParam), false); break;
    default: break;
    }
}

void Drain()
{
    DisplayState& s = State();
    if (!s.open)
        return;
    SDL_Event e;
    HostMsg msgs[kMaxPerEvent];
    while (SDL_PollEvent(&e) == 1) {
        const int n = DisplayTranslate(&e, msgs, kMaxPerEvent);
        for (int i = 0; i < n; ++i)
            s.queue.push_back(msgs[i]);
    }
}

// Any thread. One wake-up in the host queue is enough: the loop delivers
// everything waiting in the main queue when it takes it.
void WakeUi(void*)
{
    DisplayState& s = State();
    if (!s.wakeEvent || s.wakePending.exchange(true))
        return;
    SDL_Event e{};
    e.type = s.wakeEvent;
    if (SDL_PushEvent(&e) != 1)
        s.wakePending = false;
}

// The host pushes a wake-up by sending an event to one of the program's
// windows; when that window has just been closed on the user-interface
// thread, the server answers that the window is gone. That answer is of no
// consequence and must not end the program as the default answer to errors
// does; every other error goes to the handler that was there before.
XErrorHandler& PreviousErrorHandler()
{
    static XErrorHandler previous = nullptr;
    return previous;
}

int OnXError(::Display* d, XErrorEvent* e)
{
    constexpr unsigned char kSendEventRequest = 25;
    constexpr unsigned char kSetInputFocusRequest = 42;
    if (e->error_code == BadWindow && e->request_code == kSendEventRequest)
        return 0;
    // The keyboard handed to a window that was unmapped a moment before
    // stays where it was; nothing else depends on it.
    if (e->error_code == BadMatch && e->request_code == kSetInputFocusRequest)
        return 0;
    // The clipboard's and drops' own connection talks to other programs'
    // windows, which may go at any moment: a failed request there fails
    // that transfer alone.
    if (State().selection.IsOurs(d))
        return 0;
    XErrorHandler previous = PreviousErrorHandler();
    return previous ? previous(d, e) : 0;
}

bool LeftUpProbe(void*)
{
    Drain();
    for (const HostMsg& m : State().queue)
        if (m.message == HM_LBUTTONUP)
            return true;
    return false;
}

SDL_SystemCursor SystemCursorOf(HostCursor c)
{
    switch (c) {
    case HCUR_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case HCUR_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case HCUR_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case HCUR_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case HCUR_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case HCUR_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case HCUR_HAND: return SDL_SYSTEM_CURSOR_HAND;
    case HCUR_NO: return SDL_SYSTEM_CURSOR_NO;
    case HCUR_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Keys held while the program starts (Ctrl asks for the default settings)
// are read from the X server's keymap: no key event has arrived yet.
void ReadHeldModifiers()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x)
        return;
    char keys[32] = {};
    XQueryKeymap(x, keys);
    const struct {
        KeySym sym;
        uint32_t vk;
    } held[] = {{XK_Control_L, VKEY_LCONTROL}, {XK_Control_R, VKEY_RCONTROL}, {XK_Shift_L, VKEY_LSHIFT},
                {XK_Shift_R, VKEY_RSHIFT},     {XK_Alt_L, VKEY_LMENU},        {XK_Alt_R, VKEY_RMENU}};
    for (const auto& h : held) {
        const KeyCode code = XKeysymToKeycode(x, h.sym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
            SetKeyDown(h.vk, true);
    }
    XCloseDisplay(x);
}

} // namespace

bool DisplayOpen()
{
    DisplayState& s = State();
    if (s.open)
        return true;
    // The program ends its run itself; the host must not turn signals or the
    // last window's close into a quit of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Window images are put on the screen by plain copies into the window's
    // own surface; an accelerated surface would make the host build each
    // window anew under a new handle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The handler goes in before the host's video layer starts: the layer
    // keeps the handler it found and puts it back when it closes its
    // connections, and a late answer about a window closed a moment before
    // can arrive just then.
    if (!PreviousErrorHandler())
        PreviousErrorHandler() = XSetErrorHandler(&OnXError);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.error = SDL_GetError();
        return false;
    }
    s.wakeEvent = SDL_RegisterEvents(1);
    if (s.wakeEvent == uint32_t(-1))
        s.wakeEvent = 0;
    s.dropEvent = SDL_RegisterEvents(1);
    if (s.dropEvent == uint32_t(-1))
        s.dropEvent = 0;
    s.open = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (s.dropEvent && driver && std::strcmp(driver, "x11") == 0) {
        const uint32_t dropEvent = s.dropEvent;
        // Both notices cross to the user-interface thread as host events.
        auto push = [](uint32_t type) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        };
        s.selection.Start([push, dropEvent] { push(dropEvent); }, [push] { push(SDL_CLIPBOARDUPDATE); });
    }
    ReadHeldModifiers();
    SDL_StartTextInput();
    for (uint32_t type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_ENABLE);
    // The window system's own events tell when a window's place changed.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    HostSetUiWake(&WakeUi, nullptr);
    SetButtonUpProbe(&LeftUpProbe, nullptr);
    return true;
}

void DisplayClose()
{
    DisplayState& s = State();
    if (!s.open)
        return;
    HostSetUiWake(nullptr, nullptr);
    SetButtonUpProbe(nullptr, nullptr);
    s.selection.Stop();
    for (SDL_Cursor*& c : s.cursors) {
        if (c)
            SDL_FreeCursor(c);
        c = nullptr;
    }
    for (SDL_Cursor* c : s.imageCursors)
        SDL_FreeCursor(c);
    s.imageCursors.clear();
    s.shownShape = HCUR_ARROW;
    s.shownImage = 0;
    s.queue.clear();
    s.hotKeys.clear();
    s.drop.clear();
    s.windows = XWindowBook{};
    s.wakePending = false;
    s.open = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The host's own helpers (its message bus among them) go with its last subsystem.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

bool DisplayIsOpen()
{
    return State().open;
}

const char* DisplayError()
{
    return State().error.c_str();
}

int DisplayWait(HostMsg* out, uint32_t timeoutMs)
{
    DisplayState& s = State();
    if (!s.open) {
        s.error = "the display is not open";
        return -1;
    }
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        if (!s.queue.empty()) {
            *out = s.queue.front();
            s.queue.pop_front();
            NoteKeyTaken(*out);
            return 1;
        }
        const uint32_t spent = SDL_GetTicks() - start;
        if (spent >= timeoutMs)
            return 0;
        SDL_ClearError();
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(timeoutMs - spent)) == 0) {
            // The host answers 0 both when the time ran out and when the wait
            // failed; only a failure leaves a reason behind.
            const char* why = SDL_GetError();
            if (why && *why) {
                s.error = why;
                return -1;
            }
            return 0;
        }
        HostMsg msgs[kMaxPerEvent];
        const int n = DisplayTranslate(&e, msgs, kMaxPerEvent);
        for (int i = 0; i < n; ++i)
            s.queue.push_back(msgs[i]);
    }
}

bool DisplayIdle()
{
    Drain();
    return State().queue.empty();
}

namespace {

// A message the user made that a later move must not overtake.
bool IsInputAfterMove(uint32_t message)
{
    return (message > HM_MOUSEMOVE && message <= HM_XBUTTONDBLCLK) ||
           (message >= HM_KEYDOWN && message <= HM_SYSKEYUP);
}

} // namespace

bool DisplayTakeMoves(void* window, HostMsg* newest)
{
    Drain();
    auto& q = State().queue;
    bool found = false;
    for (auto it = q.begin(); it != q.end();) {
        if (it->window == window && it->message == HM_MOUSEMOVE) {
            *newest = *it;
            found = true;
            it = q.erase(it);
        } else if (it->window == window && IsInputAfterMove(it->message)) {
            break;
        } else {
            ++it;
        }
    }
    return found;
}

bool DisplayPaintWaiting(void* window)
{
    Drain();
    for (const HostMsg& m : State().queue)
        if (m.window == window && m.message == HM_PAINT)
            return true;
    return false;
}

bool DisplayEscWaiting(void* window)
{
    Drain();
    for (const HostMsg& m : State().queue)
        if (m.window == window && m.message == HM_KEYDOWN)
            return m.wParam == VKEY_ESCAPE;
    return false;
}

void DisplayPost(const HostMsg& msg)
{
    State().queue.push_back(msg);
}

int DisplayTranslate(const void* hostEvent, HostMsg* out, int max)
{
    const auto& e = *static_cast<const SDL_Event*>(hostEvent);
    Out o{out, max};
    DisplayState& s = State();
    if (s.wakeEvent && e.type == s.wakeEvent) {
        s.wakePending = false;
        o.Add(nullptr, HM_WAKE, 0, 0, e.common.timestamp);
        return o.n;
    }
    if (s.dropEvent && e.type == s.dropEvent) {
        TranslateXDrop(e.common.timestamp, o);
        return o.n;
    }
    s.windows.Note(e);
    switch (e.type) {
    case SDL_MOUSEMOTION:
        o.Add(WindowOf(e.motion.windowID), HM_MOUSEMOVE, ButtonBits(e.motion.state, uint16_t(SDL_GetModState())),
              HostPointParam(e.motion.x, e.motion.y), e.motion.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN: TranslateButton(e.button, true, o); break;
    case SDL_MOUSEBUTTONUP: TranslateButton(e.button, false, o); break;
    case SDL_MOUSEWHEEL: TranslateWheel(e.wheel, o); break;
    case SDL_KEYDOWN: TranslateKey(e.key, true, o); break;
    case SDL_KEYUP: TranslateKey(e.key, false, o); break;
    case SDL_TEXTINPUT: TranslateText(e.text, o); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(e.window, o); break;
    case SDL_DISPLAYEVENT: ++s.monitorChanges; break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: TranslateDrop(e.drop, o); break;
    case SDL_CLIPBOARDUPDATE: o.Add(nullptr, HM_CLIPBOARDUPDATE, 0, 0, e.common.timestamp); break;
    }
    return o.n;
}

std::vector<HostDropItem> HostTakeDrop()
{
    return std::exchange(State().drop, {});
}

namespace {

// Text is offered and read in UTF-8 under these names, the first preferred.
constexpr const char* kTextTypes[] = {"UTF8_STRING", "text/plain;charset=utf-8"};
// Old clients offer Latin-1 text only.
constexpr const char* kLatin1Type = "STRING";

bool OnX()
{
    return State().open && State().selection.Running();
}

} // namespace

bool HostClipboardSetText(const std::string& utf8)
{
    if (!State().open)
        return false;
    if (!OnX())
        return SDL_SetClipboardText(utf8.c_str()) == 0;
    // Text ends at its first zero, as the host's own clipboard has it.
    const std::string_view text(utf8.data(), std::min(utf8.size(), utf8.find('\0')));
    std::vector<HostClipFormat> formats;
    if (!text.empty())
        for (const char* type : kTextTypes)
            formats.push_back(HostClipFormat{type, std::vector<uint8_t>(text.begin(), text.end())});
    return State().selection.Offer(std::move(formats));
}

bool HostClipboardText(std::string* utf8)
{
    utf8->clear();
    if (!State().open)
        return false;
    if (OnX()) {
        std::vector<uint8_t> bytes;
        for (const char* type : kTextTypes) {
            if (State().selection.Read(type, &bytes)) {
                utf8->assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
                return !utf8->empty();
            }
        }
        if (!State().selection.Read(kLatin1Type, &bytes))
            return false;
        std::u16string wide;
        for (size_t i = 0; i < bytes.size() && bytes[i] != 0; ++i)
            wide += char16_t(bytes[i]);
        *utf8 = Utf16ToUtf8(wide);
        return !utf8->empty();
    }
    // One read: asking first whether there is text would ask the owner twice.
    char* text = SDL_GetClipboardText();
    if (text)
        utf8->assign(text);
    SDL_free(text);
    return !utf8->empty();
}

bool HostClipboardHasText()
{
    if (!OnX())
        return State().open && SDL_HasClipboardText();
    std::vector<std::string> types;
    if (!State().selection.Types(&types))
        return false;
    for (const std::string& t : types)
        if (t == kTextTypes[0] || t == kTextTypes[1] || t == kLatin1Type)
            return true;
    return false;
}

bool HostClipboardSetFormats(std::vector<HostClipFormat> formats)
{
    if (!State().open)
        return false;
    if (!OnX())
        return SDL_SetClipboardText("") == 0;
    return State().selection.Offer(std::move(formats));
}

bool HostClipboardGet(const std::string& type, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    return OnX() && State().selection.Read(type, bytes);
}

bool HostClipboardHas(const std::string& type)
{
    std::vector<std::string> types;
    if (!OnX() || !State().selection.Types(&types))
        return false;
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool HostClipboardOurs()
{
    return OnX() && State().selection.Owned();
}

void DisplayAddHotKey(int32_t id, uint32_t modifiers, uint32_t vk)
{
    DisplayRemoveHotKey(id);
    State().hotKeys.push_back(HotKey{id, modifiers, vk});
}

void DisplayRemoveHotKey(int32_t id)
{
    auto& keys = State().hotKeys;
    keys.erase(std::remove_if(keys.begin(), keys.end(), [id](const HotKey& h) { return h.id == id; }), keys.end());
}

void* HostCreateWindow(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t styles, void* owner, const char* className)
{
    if (!State().open)
        return nullptr;
    if (className && *className)
        SDL_SetHint(SDL_HINT_APP_NAME, className);
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (styles & HWS_SYSFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    else
        flags |= SDL_WINDOW_BORDERLESS;
    if (styles & HWS_POPUP)
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    if (styles & HWS_TOOLTIP)
        flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    if (styles & HWS_NOTASKBAR)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (styles & HWS_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (styles & HWS_MAXIMIZED)
        flags |= SDL_WINDOW_MAXIMIZED;
    SDL_Window* win = SDL_CreateWindow("", x, y, std::max(w, 1), std::max(h, 1), flags);
    if (!win) {
        State().error = SDL_GetError();
        return nullptr;
    }
    // Dialogs and floating windows stay with their owner.
    const bool dialog = owner && !(styles & (HWS_POPUP | HWS_TOOLTIP));
    if (dialog)
        SDL_SetWindowModalFor(win, static_cast<SDL_Window*>(owner));
    State().windows.Made(win, dialog ? static_cast<SDL_Window*>(owner) : nullptr);
    if (!(styles & (HWS_POPUP | HWS_TOOLTIP)))
        State().windows.SetDropProxy(win, State().selection.ProxyWindow());
    return win;
}

void HostDestroyWindow(void* window)
{
    if (!window)
        return;
    SDL_SetWindowData(static_cast<SDL_Window*>(window), kObjectKey, nullptr);
    // Messages still waiting for the window would name a handle that is gone.
    auto& q = State().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [window](const HostMsg& m) { return m.window == window; }), q.end());
    State().windows.Destroy(static_cast<SDL_Window*>(window));
}

void HostSetWindowObject(void* window, void* object)
{
    if (window)
        SDL_SetWindowData(static_cast<SDL_Window*>(window), kObjectKey, object);
}

void* HostWindowObject(void* window)
{
    return window ? SDL_GetWindowData(static_cast<SDL_Window*>(window), kObjectKey) : nullptr;
}

void HostShowWindow(void* window, bool show)
{
    if (!window)
        return;
    if (show)
        State().windows.Show(static_cast<SDL_Window*>(window));
    else
        State().windows.Hide(static_cast<SDL_Window*>(window));
}

bool HostWindowShown(void* window)
{
    return window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_SHOWN) != 0;
}

void HostMaximizeWindow(void* window, bool maximize)
{
    if (!window)
        return;
    if (maximize)
        SDL_MaximizeWindow(static_cast<SDL_Window*>(window));
    else
        SDL_RestoreWindow(static_cast<SDL_Window*>(window));
    State().windows.Moved(static_cast<SDL_Window*>(window));
}

void HostMinimizeWindow(void* window)
{
    if (window)
        SDL_MinimizeWindow(static_cast<SDL_Window*>(window));
}

void HostRaiseWindow(void* window)
{
    if (!window)
        return;
    SDL_RaiseWindow(static_cast<SDL_Window*>(window));
    State().windows.Raised(static_cast<SDL_Window*>(window));
}

void HostSetWindowOwner(void* window, void* owner)
{
    if (!window || window == owner)
        return;
    auto* win = static_cast<SDL_Window*>(window);
    if (owner)
        SDL_SetWindowModalFor(win, static_cast<SDL_Window*>(owner));
    State().windows.SetOwner(win, static_cast<SDL_Window*>(owner));
    // A dialog shown before it was given its window goes above that window.
    if (owner && HostWindowShown(window))
        State().windows.Raised(static_cast<SDL_Window*>(owner));
}

void* HostWindowOwner(void* window)
{
    return window ? State().windows.Owner(static_cast<SDL_Window*>(window)) : nullptr;
}

void HostPlaceWindow(void* window, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!window)
        return;
    auto* win = static_cast<SDL_Window*>(window);
    SDL_SetWindowPosition(win, x, y);
    SDL_SetWindowSize(win, std::max(w, 1), std::max(h, 1));
    State().windows.Moved(win);
}

void HostMoveWindow(void* window, int32_t x, int32_t y)
{
    if (!window)
        return;
    SDL_SetWindowPosition(static_cast<SDL_Window*>(window), x, y);
    State().windows.Moved(static_cast<SDL_Window*>(window));
}

HostRect HostWindowRect(void* window)
{
    if (!window)
        return HostRect{};
    auto* win = static_cast<SDL_Window*>(window);
    int x = 0, y = 0, w = 0, h = 0;
    WindowOrigin(win, &x, &y);
    SDL_GetWindowSize(win, &w, &h);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return HostRect{x - left, y - top, x + w + right, y + h + bottom};
}

void HostClientSize(void* window, int32_t* w, int32_t* h)
{
    int cw = 0, ch = 0;
    if (window)
        SDL_GetWindowSize(static_cast<SDL_Window*>(window), &cw, &ch);
    *w = cw;
    *h = ch;
}

void HostClientOrigin(void* window, int32_t* x, int32_t* y)
{
    int cx = 0, cy = 0;
    if (window)
        WindowOrigin(static_cast<SDL_Window*>(window), &cx, &cy);
    *x = cx;
    *y = cy;
}

void HostSetWindowTitle(void* window, const char* utf8)
{
    if (window)
        SDL_SetWindowTitle(static_cast<SDL_Window*>(window), utf8 ? utf8 : "");
}

void HostSetWindowOpacity(void* window, float opacity)
{
    if (window)
        SDL_SetWindowOpacity(static_cast<SDL_Window*>(window), opacity);
}

void HostSetInputFocus(void* window)
{
    if (window)
        SDL_SetWindowInputFocus(static_cast<SDL_Window*>(window));
}

void* HostFocusWindow()
{
    return State().open ? SDL_GetKeyboardFocus() : nullptr;
}

void HostInvalidate(void* window)
{
    if (!window)
        return;
    for (const HostMsg& m : State().queue)
        if (m.window == window && m.message == HM_PAINT)
            return;
    State().queue.push_back(HostMsg{window, HM_PAINT, 0, 0, SDL_GetTicks()});
}

int HostMonitors(HostRect* out, int max)
{
    if (!State().open)
        return 0;
    const int count = std::min(SDL_GetNumVideoDisplays(), max);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0)
            continue;
        out[n++] = HostRect{r.x, r.y, r.x + r.w, r.y + r.h};
    }
    return n;
}

int HostMonitorBounds(HostRect* out, int max)
{
    if (!State().open)
        return 0;
    const int count = std::min(SDL_GetNumVideoDisplays(), max);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) != 0)
            continue;
        out[n++] = HostRect{r.x, r.y, r.x + r.w, r.y + r.h};
    }
    return n;
}

int HostMonitorCount()
{
    return State().open ? std::max(SDL_GetNumVideoDisplays(), 0) : 0;
}

uint32_t HostMonitorChanges()
{
    return State().monitorChanges;
}

void HostSetTopmost(void* window, bool on)
{
    if (window)
        SDL_SetWindowAlwaysOnTop(static_cast<SDL_Window*>(window), on ? SDL_TRUE : SDL_FALSE);
}

void HostCursorPos(int32_t* x, int32_t* y)
{
    int cx = 0, cy = 0;
    if (State().open)
        SDL_GetGlobalMouseState(&cx, &cy);
    *x = cx;
    *y = cy;
}

void HostSetCursorPos(int32_t x, int32_t y)
{
    if (State().open)
        SDL_WarpMouseGlobal(x, y);
}

void HostShowCursor(HostCursor cursor)
{
    DisplayState& s = State();
    if (!s.open || cursor >= HCUR_COUNT)
        return;
    s.shownShape = cursor;
    s.shownImage = 0;
    if (cursor == HCUR_NONE) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    if (!s.cursors[cursor])
        s.cursors[cursor] = SDL_CreateSystemCursor(SystemCursorOf(cursor));
    if (s.cursors[cursor])
        SDL_SetCursor(s.cursors[cursor]);
}

uint32_t HostMakeImageCursor(const uint32_t* pixels, int32_t w, int32_t h, int32_t hotX, int32_t hotY)
{
    DisplayState& s = State();
    if (!s.open || !pixels || w <= 0 || h <= 0)
        return 0;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!image)
        return 0;
    SDL_Cursor* c = SDL_CreateColorCursor(image, std::clamp(hotX, 0, w - 1), std::clamp(hotY, 0, h - 1));
    SDL_FreeSurface(image);
    if (!c)
        return 0;
    s.imageCursors.push_back(c);
    return uint32_t(s.imageCursors.size());
}

void HostShowImageCursor(uint32_t cursor)
{
    DisplayState& s = State();
    if (!s.open || cursor == 0 || cursor > s.imageCursors.size())
        return;
    s.shownShape = HCUR_COUNT;
    s.shownImage = cursor;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(s.imageCursors[cursor - 1]);
}

HostCursor HostShownCursor(uint32_t* image)
{
    if (image)
        *image = State().shownImage;
    return State().shownShape;
}

void HostCaptureMouse(bool on)
{
    if (State().open)
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

namespace {

// The low bit of a channel mask and the channel's width, for a visual
// whose pixels are not plain 8-bit channels.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    const unsigned long v = (pixel >> shift) & mask;
    return uint32_t(v * kChannelMax / mask);
}

} // namespace

bool HostCaptureScreen(std::vector<uint32_t>* pixels, int32_t* w, int32_t* h)
{
    if (!pixels || !w || !h)
        return false;
    // Only an X11 host layer reads the screen back; under a Wayland session
    // the X server sees X clients alone, so no true picture can be had.
    const char* driver = State().open ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "x11") != 0)
        return false;
    if (!driver && std::getenv("WAYLAND_DISPLAY") && !std::getenv("DISPLAY"))
        return false;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x)
        return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attr{};
    bool ok = XGetWindowAttributes(x, root, &attr) != 0 && attr.width > 0 && attr.height > 0;
    XImage* image = ok ? XGetImage(x, root, 0, 0, unsigned(attr.width), unsigned(attr.height), AllPlanes, ZPixmap)
                       : nullptr;
    ok = image != nullptr;
    if (ok) {
        const int32_t iw = image->width;
        const int32_t ih = image->height;
        pixels->assign(size_t(iw) * size_t(ih), 0);
        const bool plain = image->bits_per_pixel == kPlainBitsPerPixel && image->red_mask == kPlainRed &&
                           image->green_mask == kPlainGreen && image->blue_mask == kPlainBlue &&
                           image->byte_order == LSBFirst;
        for (int32_t row = 0; row < ih; ++row) {
            uint32_t* out = pixels->data() + size_t(row) * size_t(iw);
            if (plain) {
                const auto* in = reinterpret_cast<const unsigned char*>(image->data) + size_t(row) * image->bytes_per_line;
                for (int32_t col = 0; col < iw; ++col) {
                    uint32_t p;
                    std::memcpy(&p, in + size_t(col) * sizeof p, sizeof p);
                    out[col] = p | kOpaqueAlpha;
                }
            } else {
                for (int32_t col = 0; col < iw; ++col) {
                    const unsigned long p = XGetPixel(image, col, row);
                    out[col] = kOpaqueAlpha | Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
                               Channel(p, image->blue_mask);
                }
            }
        }
        *w = iw;
        *h = ih;
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return ok;
}

} // namespace hk
