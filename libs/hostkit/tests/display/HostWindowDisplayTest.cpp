// The host's windows on a real X server with no window manager, as the
// tests' server runs: where the server shows a window is where its pointer
// positions are measured from, also after the server moved it, and the
// keyboard stays with the program's windows while menus come and go and
// dialogs close.

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "hostkit/Display.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHostPatience = std::chrono::seconds(5);
constexpr uint32_t kHostPumpMs = 20;

struct Place {
    int x, y;
};

class HostWindowDisplay : public ::testing::Test {
protected:
    // The host's video layer is started once for the cases of a run: it
    // does not start again in the same process after it was shut down.
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        hk::DisplayOpen();
    }
    static void TearDownTestSuite() { hk::DisplayClose(); }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(hk::DisplayIsOpen()) << hk::DisplayError();
        m_x = XOpenDisplay(nullptr);
        ASSERT_NE(m_x, nullptr);
    }
    void TearDown() override
    {
        for (void* w : m_made)
            hk::HostDestroyWindow(w);
        if (m_x)
            XCloseDisplay(m_x);
        // What the windows left in the queue is not the next case's.
        hk::HostMsg m{};
        while (hk::DisplayWait(&m, 0) == 1) {
        }
    }
    void* Make(int x, int y, int w, int h, uint32_t styles, void* owner = nullptr)
    {
        void* win = hk::HostCreateWindow(x, y, w, h, styles, owner, "kvhosttest");
        if (win)
            m_made.push_back(win);
        return win;
    }
    void Destroy(void* win)
    {
        std::erase(m_made, win);
        hk::HostDestroyWindow(win);
    }
    static ::Window XOf(void* win)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(win), &info) || info.subsystem != SDL_SYSWM_X11)
            return 0;
        return info.info.x11.window;
    }
    // Takes the host's messages until the condition holds or the patience
    // runs out; each message taken is shown to the listener.
    bool PumpUntil(const std::function<bool()>& done, const std::function<void(const hk::HostMsg&)>& listen = {})
    {
        const auto until = Clock::now() + kHostPatience;
        while (Clock::now() < until) {
            hk::HostMsg m{};
            while (hk::DisplayWait(&m, kHostPumpMs) == 1)
                if (listen)
                    listen(m);
            if (done())
                return true;
        }
        return false;
    }
    Place Origin(void* win)
    {
        int32_t x = 0, y = 0;
        hk::HostClientOrigin(win, &x, &y);
        return {x, y};
    }
    ::Window Focus()
    {
        ::Window f = 0;
        int revert = 0;
        XGetInputFocus(m_x, &f, &revert);
        return f;
    }
    // The keyboard is with the window once the server says so.
    bool KeyboardWith(void* win)
    {
        const ::Window want = XOf(win);
        return PumpUntil([&] { return Focus() == want; });
    }
    // Whether a stands above b in the server's stacking order, once the
    // host's own requests have reached the server.
    bool StacksAbove(void* a, void* b)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(a), &info) && info.subsystem == SDL_SYSWM_X11)
            XSync(info.info.x11.display, False);
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &n))
            return false;
        int ia = -1, ib = -1;
        for (unsigned int i = 0; i < n; ++i) {
            if (children[i] == XOf(a))
                ia = int(i);
            if (children[i] == XOf(b))
                ib = int(i);
        }
        if (children)
            XFree(children);
        return ia >= 0 && ib >= 0 && ia > ib;   // bottom to top
    }
    ::Display* m_x = nullptr;
    std::vector<void*> m_made;
};

} // namespace

// The server moves the window (no window manager asks first): the origin
// the host gives follows each move, and a pointer put at a screen pixel
// arrives at the window pixel that lies there.
TEST_F(HostWindowDisplay, APointerOverAWindowTheServerMovedLandsOnThePixelUnderItDisplay)
{
    void* win = Make(100, 100, 320, 240, 0);
    ASSERT_NE(win, nullptr);
    hk::HostShowWindow(win, true);
    ASSERT_TRUE(PumpUntil([&] { return Origin(win).x == 100 && Origin(win).y == 100; }));

    struct Case {
        Place to;      // where the server puts the window
        Place pixel;   // the window pixel the pointer is put on
    };
    const Case cases[] = {
        {{0, 36}, {250, 200}},
        {{517, 83}, {10, 7}},
        {{300, 200}, {319, 239}},
        {{0, 36}, {1, 1}},
    };
    for (const Case& c : cases) {
        XMoveWindow(m_x, XOf(win), c.to.x, c.to.y);
        XSync(m_x, False);
        EXPECT_TRUE(PumpUntil([&] { return Origin(win).x == c.to.x && Origin(win).y == c.to.y; }))
            << "the origin did not follow the move to " << c.to.x << "," << c.to.y << ": it says " << Origin(win).x
            << "," << Origin(win).y;

        Place got{-1, -1};
        XWarpPointer(m_x, 0, DefaultRootWindow(m_x), 0, 0, 0, 0, c.to.x + c.pixel.x, c.to.y + c.pixel.y);
        XSync(m_x, False);
        const bool arrived = PumpUntil([&] { return got.x == c.pixel.x && got.y == c.pixel.y; },
                                       [&](const hk::HostMsg& m) {
                                           if (m.window == win && m.message == hk::HM_MOUSEMOVE)
                                               got = {int16_t(m.lParam & 0xFFFF), int16_t((m.lParam >> 16) & 0xFFFF)};
                                       });
        EXPECT_TRUE(arrived) << "the pointer at window pixel " << c.pixel.x << "," << c.pixel.y << " arrived at "
                             << got.x << "," << got.y;
        // Window pixel and origin give back the screen pixel the pointer is on.
        EXPECT_EQ(Origin(win).x + got.x, c.to.x + c.pixel.x);
        EXPECT_EQ(Origin(win).y + got.y, c.to.y + c.pixel.y);
    }
}

// Menus, tooltips and the prompt box never take the keyboard, whether they
// are shown, hidden or closed.
TEST_F(HostWindowDisplay, AWindowThatNeverActivatesLeavesTheKeyboardWhereItWasDisplay)
{
    void* main = Make(100, 100, 320, 240, 0);
    ASSERT_NE(main, nullptr);
    hk::HostShowWindow(main, true);
    ASSERT_TRUE(KeyboardWith(main));

    for (const uint32_t kind : {uint32_t(hk::HWS_POPUP), uint32_t(hk::HWS_TOOLTIP), uint32_t(hk::HWS_POPUP | hk::HWS_TOPMOST)}) {
        void* popup = Make(150, 150, 80, 40, kind, main);
        ASSERT_NE(popup, nullptr);
        hk::HostShowWindow(popup, true);
        EXPECT_TRUE(KeyboardWith(main)) << "shown, kind " << kind << " took the keyboard";
        hk::HostShowWindow(popup, false);
        EXPECT_TRUE(KeyboardWith(main)) << "hidden, kind " << kind << " lost the keyboard";
        hk::HostShowWindow(popup, true);
        Destroy(popup);
        EXPECT_TRUE(KeyboardWith(main)) << "closed, kind " << kind << " lost the keyboard";
    }
}

// A dialog takes the keyboard while it is shown; hidden or closed, it hands
// the keyboard back to the window that had it before.
TEST_F(HostWindowDisplay, AWindowThatGoesAwayHandsTheKeyboardBackDisplay)
{
    void* first = Make(100, 100, 320, 240, 0);
    void* second = Make(0, 36, 320, 240, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    hk::HostShowWindow(first, true);
    hk::HostShowWindow(second, true);
    ASSERT_TRUE(KeyboardWith(second));

    for (const bool close : {false, true}) {
        void* dialog = Make(60, 60, 200, 120, 0, second);
        ASSERT_NE(dialog, nullptr);
        hk::HostShowWindow(dialog, true);
        EXPECT_TRUE(KeyboardWith(dialog));
        if (close)
            Destroy(dialog);
        else
            hk::HostShowWindow(dialog, false);
        EXPECT_TRUE(KeyboardWith(second)) << (close ? "closed" : "hidden") << ", the dialog left the keyboard nowhere";
    }
    // The last of the program's windows that had it takes it when the
    // latest goes.
    hk::HostShowWindow(second, false);
    EXPECT_TRUE(KeyboardWith(first));
}

// With no window manager nothing keeps a dialog above the window it belongs
// to: the server marks it transient for that window, and the host stacks it
// above the window whenever the window is raised or shown again, whether
// the dialog was made for the window or given to it once both were up.
TEST_F(HostWindowDisplay, ADialogStaysAboveTheWindowItBelongsToDisplay)
{
    for (const bool givenLater : {false, true}) {
        SCOPED_TRACE(givenLater ? "given to the window once both were up" : "made for the window");
        void* main = Make(100, 100, 320, 240, 0);
        ASSERT_NE(main, nullptr);
        hk::HostShowWindow(main, true);
        void* dialog = Make(150, 150, 200, 120, 0, givenLater ? nullptr : main);
        ASSERT_NE(dialog, nullptr);
        hk::HostShowWindow(dialog, true);
        if (givenLater) {
            // The window comes up over the dialog before the dialog is given to it.
            hk::HostRaiseWindow(main);
            ASSERT_TRUE(StacksAbove(main, dialog));
            hk::HostSetWindowOwner(dialog, main);
            EXPECT_TRUE(StacksAbove(dialog, main)) << "given to the window, the dialog stayed under it";
        }
        ::Window transientFor = 0;
        EXPECT_TRUE(XGetTransientForHint(m_x, XOf(dialog), &transientFor));
        EXPECT_EQ(transientFor, XOf(main));
        EXPECT_TRUE(StacksAbove(dialog, main));

        hk::HostRaiseWindow(main);
        EXPECT_TRUE(StacksAbove(dialog, main)) << "the window was raised over its dialog";
        hk::HostShowWindow(main, false);
        hk::HostShowWindow(main, true);
        EXPECT_TRUE(StacksAbove(dialog, main)) << "the window was shown again over its dialog";
        // A window of no one's is raised over the others as ever.
        void* other = Make(0, 36, 320, 240, 0);
        ASSERT_NE(other, nullptr);
        hk::HostShowWindow(other, true);
        hk::HostRaiseWindow(other);
        EXPECT_TRUE(StacksAbove(other, dialog));
        Destroy(other);
        Destroy(dialog);
        Destroy(main);
    }
}
