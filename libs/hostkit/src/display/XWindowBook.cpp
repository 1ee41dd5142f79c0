/*
 * Keeps one record per program window in keyboard order, holding its X window id, its owner and a
 * cached screen origin. Origin asks the server with a coordinate translation and keeps the answer
 * until Note, Show, Hide or Moved clears it. Raised, Show, Hide and Destroy check the root window
 * for a window manager on each call, and act only when none runs. Then they raise dialogs after
 * their owner, keep menus and tooltips from keeping the keyboard, and hand the keyboard on. Made
 * must come before a window's other calls, and Destroy also destroys the window itself.
 */
#include "XWindowBook.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace hk {

namespace {

// Windows with these flags are never given the keyboard by the book, and they do not move in the
// keyboard order when they gain focus.
constexpr uint32_t kNonActivating = SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP;

struct XWin {
    ::Display* d = nullptr;
    ::Window w = 0;
};

// Gives {nullptr, 0} for a null window, a failed query or a display that is not X, so callers test
// d before using w.
XWin XWindowOf(SDL_Window* win)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

// A window manager announces itself on the root window.
bool WindowManagerRuns(::Display* d)
{
    // With only_if_exists True the atom comes back 0 when no client ever interned it, so no
    // manager can have set it.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // Counts as running only when exactly one word of type WINDOW comes back; that window is not
    // checked to still exist.
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &n, &after, &data) == Success &&
                       type == XA_WINDOW && n == 1;
    if (data)
        XFree(data);
    return found;
}

bool HoldsKeyboard(const XWin& x)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.d, &focus, &revert);
    // Only focus on the exact client window counts; PointerRoot or focus on another window gives
    // false.
    return focus == x.w;
}

// The X events after which a window's place on the screen may differ.
::Window MovedBy(const XEvent& e)
{
    switch (e.type) {
    case ConfigureNotify: return e.xconfigure.window;
    case MapNotify: return e.xmap.window;
    case ReparentNotify: return e.xreparent.window;
    case GravityNotify: return e.xgravity.window;
    default: return 0;
    }
}

} // namespace

XWindowBook::Entry* XWindowBook::Find(SDL_Window* win)
{
    for (Entry& e : m_windows)
        if (e.win == win)
            return &e;
    return nullptr;
}

// Off X the id is 0. Placed at the front, the new window is the last one HandOnKeyboard picks
// until it takes the keyboard.
void XWindowBook::Made(SDL_Window* win, SDL_Window* owner)
{
    // A new window has not had the keyboard yet: it goes first.
    Entry e{win, XWindowOf(win).w};
    e.owner = owner;
    m_windows.insert(m_windows.begin(), e);
}

void XWindowBook::SetOwner(SDL_Window* win, SDL_Window* owner)
{
    // A window named as its own owner gets none, so RaiseDialogsOf never raises it as its own
    // dialog.
    if (Entry* e = Find(win))
        e->owner = owner != win ? owner : nullptr;
}

SDL_Window* XWindowBook::Owner(SDL_Window* win)
{
    const Entry* e = Find(win);
    return e ? e->owner : nullptr;
}

void XWindowBook::Raised(SDL_Window* win)
{
    const XWin x = XWindowOf(win);
    // When a manager runs, stacking is left to it.
    if (!x.d || WindowManagerRuns(x.d))
        return;
    RaiseDialogsOf(win, 0);
    XFlush(x.d);
}

// Oldest first, so that a later dialog stays above an earlier one; a
// dialog's own dialogs go above it. The depth bounds a chain of owners.
void XWindowBook::RaiseDialogsOf(SDL_Window* win, int depth)
{
    // Bounds recursion through an owner cycle such as A owning B and B owning A, which would
    // otherwise never end.
    constexpr int kMostOwners = 16;
    if (depth >= kMostOwners)
        return;
    // Each XRaiseWindow puts a window on top, so among siblings the entry nearest the front ends
    // highest.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (it->owner != win || !(SDL_GetWindowFlags(it->win) & SDL_WINDOW_SHOWN))
            continue;
        const XWin x = XWindowOf(it->win);
        if (!x.d)
            continue;
        XRaiseWindow(x.d, x.w);
        RaiseDialogsOf(it->win, depth + 1);
    }
}

void XWindowBook::Destroy(SDL_Window* win)
{
    const XWin x = XWindowOf(win);
    // Decided before the window is destroyed, while its focus can still be asked.
    const bool handOn = x.d && !WindowManagerRuns(x.d) && HoldsKeyboard(x);
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), [win](const Entry& e) { return e.win == win; }),
                    m_windows.end());
    // Clears references to the destroyed window so later raises never follow a dangling owner.
    for (Entry& e : m_windows)
        if (e.owner == win)
            e.owner = nullptr;
    SDL_DestroyWindow(win);
    if (handOn)
        HandOnKeyboard(nullptr);
}

void XWindowBook::Show(SDL_Window* win)
{
    // Mapping may place the window anew, so its cached origin is dropped.
    Forget(win);
    const XWin x = XWindowOf(win);
    if (!x.d) {
        SDL_ShowWindow(win);
        return;
    }
    ::Window before = 0;
    int revert = 0;
    // The focus before mapping, kept so a menu or tooltip can give it back.
    XGetInputFocus(x.d, &before, &revert);
    SDL_ShowWindow(win);
    if (WindowManagerRuns(x.d))
        return;
    // Mapped, the window is on top of everything: its dialogs go back above it.
    RaiseDialogsOf(win, 0);
    XFlush(x.d);
    if (!(SDL_GetWindowFlags(win) & kNonActivating)) {
        TookKeyboard(win);
        return;
    }
    // A menu or tooltip never takes the keyboard: it goes back to the
    // program's window that had it, if that one is still shown.
    for (const Entry& e : m_windows) {
        // Focus is restored only when it was on another shown window of the program; focus on
        // another program's window stays with the menu.
        if (e.win != win && e.xwin == before && (SDL_GetWindowFlags(e.win) & SDL_WINDOW_SHOWN)) {
            XSetInputFocus(x.d, before, RevertToParent, CurrentTime);
            XFlush(x.d);
            return;
        }
    }
}

void XWindowBook::Hide(SDL_Window* win)
{
    Forget(win);
    const XWin x = XWindowOf(win);
    // Decided before hiding, since a hidden window loses the focus.
    const bool handOn = x.d && !WindowManagerRuns(x.d) && HoldsKeyboard(x);
    SDL_HideWindow(win);
    if (handOn)
        HandOnKeyboard(win);
}

void XWindowBook::HandOnKeyboard(SDL_Window* leaving)
{
    // Scans from the latest keyboard holder back. With order [A, B, C], hiding C gives the
    // keyboard to B if it is shown, not minimized and not a menu.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        const uint32_t flags = SDL_GetWindowFlags(it->win);
        if (it->win == leaving || !(flags & SDL_WINDOW_SHOWN) || (flags & (kNonActivating | SDL_WINDOW_MINIMIZED)))
            continue;
        const XWin x = XWindowOf(it->win);
        if (!x.d)
            continue;
        XSetInputFocus(x.d, x.w, RevertToParent, CurrentTime);
        XFlush(x.d);
        return;
    }
    // No window of the program is left to take it: keys go to the window
    // under the pointer, as with no window manager before the program ran.
    if (!m_windows.empty()) {
        // Any entry serves here, only for its display connection.
        const XWin x = XWindowOf(m_windows.back().win);
        if (x.d) {
            XSetInputFocus(x.d, PointerRoot, RevertToPointerRoot, CurrentTime);
            XFlush(x.d);
        }
    }
}

void XWindowBook::TookKeyboard(SDL_Window* win)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [win](const Entry& e) { return e.win == win; });
    // Nothing moves when the window is unknown or already last.
    if (it == m_windows.end() || it + 1 == m_windows.end())
        return;
    const Entry moved = *it;
    m_windows.erase(it);
    m_windows.push_back(moved);
}

void XWindowBook::Moved(SDL_Window* win)
{
    Forget(win);
}

void XWindowBook::Forget(SDL_Window* win)
{
    if (Entry* e = Find(win))
        e->known = false;
}

void XWindowBook::ForgetX(unsigned long xwin)
{
    for (Entry& e : m_windows)
        if (e.xwin == xwin)
            e.known = false;
}

void XWindowBook::Note(const SDL_Event& e)
{
    // These events arrive only when the host has enabled SDL's window-manager events.
    if (e.type == SDL_SYSWMEVENT) {
        const SDL_SysWMmsg* m = e.syswm.msg;
        if (m && m->subsystem == SDL_SYSWM_X11)
            if (const ::Window w = MovedBy(m->msg.x11.event))
                ForgetX(w);
        return;
    }
    if (e.type != SDL_WINDOWEVENT)
        return;
    SDL_Window* win = SDL_GetWindowFromID(e.window.windowID);
    if (!win)
        return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!(SDL_GetWindowFlags(win) & kNonActivating))
            TookKeyboard(win);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: Forget(win); break;
    default: break;
    }
}

void XWindowBook::Origin(SDL_Window* win, int* x, int* y)
{
    Entry* e = Find(win);
    if (e && e->known) {
        *x = e->x;
        *y = e->y;
        return;
    }
    SDL_GetWindowPosition(win, x, y);
    const XWin xw = XWindowOf(win);
    if (!xw.d)
        return;
    ::Window child = 0;
    int rx = 0, ry = 0;
    // Translating the client window's (0, 0) to the root yields where the server shows the client
    // area, frame offsets included.
    if (!XTranslateCoordinates(xw.d, xw.w, DefaultRootWindow(xw.d), 0, 0, &rx, &ry, &child))
        return;
    *x = rx;
    *y = ry;
    // Only a shown window's place is kept: a hidden one is placed anew
    // when it is shown.
    if (e && (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN)) {
        e->x = rx;
        e->y = ry;
        e->known = true;
    }
}

void XWindowBook::SetDropProxy(SDL_Window* win, unsigned long proxy)
{
    const XWin x = XWindowOf(win);
    if (!x.d || !proxy)
        return;
    // Xlib takes format-32 property data as an array of long, whatever the width of long.
    const long value = long(proxy);
    XChangeProperty(x.d, x.w, XInternAtom(x.d, "XdndProxy", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(x.d);
}

SDL_Window* XWindowBook::ByXWindow(unsigned long xwin)
{
    for (const Entry& e : m_windows)
        if (xwin && e.xwin == xwin)
            return e.win;
    return nullptr;
}

} // namespace hk
