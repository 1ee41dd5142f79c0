#pragma once
// What the X server says about the program's windows, kept between events:
// where each window's client area lies on the screen, and which window had
// the keyboard last.
//
// Pointer positions come from the server, so window origins must too: the
// host's own record can keep the place a window was asked for rather than
// the place the server shows it at. Asking the server on every mouse event
// costs a round trip, so each origin is asked once and kept until an event
// says the window may have moved (configured, mapped, reparented, shown,
// exposed, moved by the program itself).
//
// With no window manager running the host hands the keyboard to every
// window it shows, menus and tooltips included, and when that window goes
// away the keyboard goes nowhere: keys typed then are lost. Without a
// manager the book does its part: a non-activating window leaves the
// keyboard where it was, and a window that goes away hands it to the
// window that had it before. Nor does anything keep a dialog above the
// window it belongs to when that window is raised: the book raises a
// window's shown dialogs after it, as a manager would.

#include <SDL.h>

#include <vector>

namespace hk {

class XWindowBook {
public:
    // A window the host just made (owned: a dialog of that window), and one
    // it is about to destroy.
    void Made(SDL_Window* win, SDL_Window* owner = nullptr);
    // The window now belongs to owner (null: to none).
    void SetOwner(SDL_Window* win, SDL_Window* owner);
    SDL_Window* Owner(SDL_Window* win);
    // The window was raised: with no window manager its shown dialogs are
    // raised after it, so that they stay above it.
    void Raised(SDL_Window* win);
    void Destroy(SDL_Window* win);
    // Shows or hides the window, keeping the keyboard as a window manager
    // would when none runs.
    void Show(SDL_Window* win);
    void Hide(SDL_Window* win);
    // The program moved or resized the window itself.
    void Moved(SDL_Window* win);
    // Every host event passes here before it is translated.
    void Note(const SDL_Event& e);
    // Where the window's client area lies on the screen.
    void Origin(SDL_Window* win, int* x, int* y);
    // Drags over the window go to the proxy window instead (our own drop
    // target); 0 leaves them to the host.
    void SetDropProxy(SDL_Window* win, unsigned long proxy);
    // The program's window with the X window, or null.
    SDL_Window* ByXWindow(unsigned long xwin);

private:
    struct Entry {
        SDL_Window* win;
        unsigned long xwin;   // 0 off X
        int x = 0, y = 0;
        bool known = false;   // x, y hold the server's answer
        SDL_Window* owner = nullptr;   // the window this one is a dialog of
    };
    void RaiseDialogsOf(SDL_Window* win, int depth);
    Entry* Find(SDL_Window* win);
    void Forget(SDL_Window* win);
    void ForgetX(unsigned long xwin);
    void TookKeyboard(SDL_Window* win);
    void HandOnKeyboard(SDL_Window* leaving);
    // In the order the windows last took the keyboard, the latest last.
    std::vector<Entry> m_windows;
};

} // namespace hk
