// Input from the host to controls: host events become window messages,
// window messages become mouse packets and key codes, and the window
// manager routes them.

#include <KvOwnProcess.h>
#include <SDL.h>

#include <utility>
#include <vector>

#include "WinFixture.h"
#include "hostkit/Display.h"
#include "hostkit/KeyState.h"
#include "panekit/window/HandOver.h"

namespace {

SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = 7;
    e.button.y = -3;
    return e;
}

SDL_Event Key(SDL_Scancode sc, uint16_t mod)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    return e;
}

SDL_Event WindowEvent(uint8_t what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct Expected {
    uint32_t message;
    uint64_t wParam;
};

} // namespace

TEST(HostEvents, BecomeWindowMessagesWithThePlatformsNumbers)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    const struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> want;
    } cases[] = {
        {"a move with two buttons held", motion, {{hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON | hk::HM_MK_RBUTTON}}},
        {"a left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1), {{hk::HM_LBUTTONDOWN, 0}}},
        {"the second press of a double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2),
         {{hk::HM_LBUTTONDBLCLK, 0}}},
        {"a third press is a press again", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3), {{hk::HM_LBUTTONDOWN, 0}}},
        {"a right double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2), {{hk::HM_RBUTTONDBLCLK, 0}}},
        {"a middle release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1), {{hk::HM_MBUTTONUP, 0}}},
        {"an arrow key makes no character", Key(SDL_SCANCODE_UP, 0), {{hk::HM_KEYDOWN, hk::VKEY_UP}}},
        {"Enter makes its character from the key", Key(SDL_SCANCODE_RETURN, 0),
         {{hk::HM_KEYDOWN, hk::VKEY_RETURN}, {hk::HM_CHAR, 13}}},
        {"Esc", Key(SDL_SCANCODE_ESCAPE, 0), {{hk::HM_KEYDOWN, hk::VKEY_ESCAPE}, {hk::HM_CHAR, 27}}},
        {"Tab", Key(SDL_SCANCODE_TAB, 0), {{hk::HM_KEYDOWN, hk::VKEY_TAB}, {hk::HM_CHAR, 9}}},
        {"Backspace", Key(SDL_SCANCODE_BACKSPACE, 0), {{hk::HM_KEYDOWN, hk::VKEY_BACK}, {hk::HM_CHAR, 8}}},
        {"Ctrl+C", Key(SDL_SCANCODE_C, KMOD_LCTRL), {{hk::HM_KEYDOWN, 'C'}, {hk::HM_CHAR, 3}}},
        {"a plain letter waits for its text", Key(SDL_SCANCODE_C, 0), {{hk::HM_KEYDOWN, 'C'}}},
        {"F13", Key(SDL_SCANCODE_F13, 0), {{hk::HM_KEYDOWN, hk::VKEY_F1 + 12}}},
        {"a key with Alt is a system key", Key(SDL_SCANCODE_F, KMOD_LALT), {{hk::HM_SYSKEYDOWN, 'F'}}},
        {"text in UTF-16 units", Text("a\xC3\xA9"), {{hk::HM_CHAR, 'a'}, {hk::HM_CHAR, 0xE9}}},
        {"a character beyond 16 bits as its two halves", Text("\xF0\x9F\x98\x80"),
         {{hk::HM_CHAR, 0xD83D}, {hk::HM_CHAR, 0xDE00}}},
        {"control characters in text are not repeated", Text("\r\t"), {}},
    };
    for (const Case& c : cases) {
        hk::HostMsg out[8];
        const int n = hk::DisplayTranslate(&c.event, out, 8);
        ASSERT_EQ(n, int(c.want.size())) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].message, c.want[size_t(i)].message) << c.what << " #" << i;
            EXPECT_EQ(out[i].wParam & 0xFFFF, c.want[size_t(i)].wParam) << c.what << " #" << i;
        }
    }
    // The point of a press travels as two signed halves.
    const SDL_Event press = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1);
    hk::HostMsg out[2];
    ASSERT_EQ(hk::DisplayTranslate(&press, out, 2), 1);
    EXPECT_EQ(int16_t(out[0].lParam & 0xFFFF), 7);
    EXPECT_EQ(int16_t((out[0].lParam >> 16) & 0xFFFF), -3);
}

TEST(HostEvents, WindowEventsAndHotKeys)
{
    const struct Case {
        uint8_t event;
        uint32_t first;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, hk::HM_PAINT},
        {SDL_WINDOWEVENT_CLOSE, hk::HM_SYSCOMMAND},
        {SDL_WINDOWEVENT_LEAVE, hk::HM_MOUSELEAVE},
        {SDL_WINDOWEVENT_FOCUS_GAINED, hk::HM_ACTIVATE},
    };
    ASSERT_TRUE(hk::DisplayOpen());
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SDL_Event e = WindowEvent(c.event);
        e.window.windowID = SDL_GetWindowID(w);
        hk::HostMsg out[4];
        ASSERT_GE(hk::DisplayTranslate(&e, out, 4), 1) << int(c.event);
        EXPECT_EQ(out[0].message, c.first);
        EXPECT_EQ(out[0].window, w);
    }
    // A hot key is taken before any key message is made.
    hk::DisplayAddHotKey(77, hk::HOTKEY_CONTROL | hk::HOTKEY_SHIFT, 'K');
    const SDL_Event k = Key(SDL_SCANCODE_K, KMOD_LCTRL | KMOD_LSHIFT);
    hk::HostMsg out[4];
    ASSERT_EQ(hk::DisplayTranslate(&k, out, 4), 1);
    EXPECT_EQ(out[0].message, hk::HM_HOTKEY);
    EXPECT_EQ(out[0].wParam, 77u);
    hk::DisplayRemoveHotKey(77);
    EXPECT_EQ(hk::DisplayTranslate(&k, out, 4), 2) << "without the hot key, a key-down and Ctrl+K";
    SDL_DestroyWindow(w);
    hk::DisplayClose();
}

// Keys typed faster than the program takes them: Ctrl released before the
// letter's messages are handled still counts as held for them, so that a
// quick Ctrl+S is an accelerator and not an "s".
TEST(HostEvents, TheKeyStateMovesWithTheMessagesTaken)
{
    ASSERT_TRUE(hk::DisplayOpen());
    auto key = [](uint32_t type, SDL_Scancode sc, uint16_t mod) {
        SDL_Event e = Key(sc, mod);
        e.type = type;
        return e;
    };
    SDL_Event typed[] = {key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_LCTRL),
                         key(SDL_KEYUP, SDL_SCANCODE_S, KMOD_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_LCTRL, 0)};
    for (SDL_Event& e : typed)
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    // Every event is in the queue before the first message is taken.
    SDL_PumpEvents();
    std::vector<std::pair<uint32_t, bool>> seen;   // message, Ctrl held when it was taken
    hk::HostMsg m{};
    while (hk::DisplayWait(&m, 50) == 1)
        seen.emplace_back(m.message, hk::IsKeyDown(hk::VKEY_CONTROL));
    const std::vector<std::pair<uint32_t, bool>> want = {
        {hk::HM_KEYDOWN, true}, {hk::HM_KEYDOWN, true}, {hk::HM_CHAR, true}, {hk::HM_KEYUP, true}, {hk::HM_KEYUP, false}};
    EXPECT_EQ(seen, want);
    hk::DisplayClose();
}

class Translator : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        probe = AddProbe(0, 0, 200, 200);
        m_win->WinLayout();
    }
    Probe* probe = nullptr;
};

TEST_F(Translator, MouseMessagesBecomePacketsWithTheirCodes)
{
    const struct Case {
        uint32_t message;
        uint64_t buttons;
        int32_t code;
    } cases[] = {
        {hk::HM_MOUSEMOVE, 0, MC_MOVE},
        {hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON, MC_LDRAG},
        {hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON | hk::HM_MK_RBUTTON, MC_RDRAG},
        {hk::HM_MOUSEMOVE, hk::HM_MK_MBUTTON | hk::HM_MK_RBUTTON | hk::HM_MK_LBUTTON, MC_MDRAG},
        {hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, MC_LDOWN},
        {hk::HM_LBUTTONUP, 0, MC_LUP},
        {hk::HM_LBUTTONDBLCLK, 0, MC_LDBLCLK},
        {hk::HM_RBUTTONDBLCLK, 0, MC_RDBLCLK},
        {hk::HM_MBUTTONDOWN, 0, MC_MDOWN},
        {hk::HM_MBUTTONUP, 0, MC_MUP},
    };
    int32_t x = 10;
    for (const Case& c : cases) {
        probe->packets.clear();
        Mouse(c.message, c.buttons, ++x, 20);   // a new point each time: equal moves are dropped
        ASSERT_EQ(probe->packets.size(), 1u) << c.message;
        const MOUSEPKT& p = probe->packets[0];
        EXPECT_EQ(p.code, c.code) << c.message;
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, 20);
        EXPECT_EQ(p.control, probe);
        EXPECT_EQ(p.window, m_win);
        EXPECT_EQ(p.sx - p.x, kX) << "the screen point is the client point moved by the window's place";
    }
    // The middle double click and the extra buttons make no packet.
    probe->packets.clear();
    Mouse(hk::HM_MBUTTONDBLCLK, 0, 30, 30);
    Mouse(hk::HM_XBUTTONDOWN, 0, 31, 30);
    EXPECT_TRUE(probe->packets.empty());
}

TEST_F(Translator, MovesToTheSamePointAreDroppedAndWaitingMovesMerge)
{
    Mouse(hk::HM_MOUSEMOVE, 0, 40, 40);
    Mouse(hk::HM_MOUSEMOVE, 0, 40, 40);
    ASSERT_EQ(probe->packets.size(), 1u);
    // Two further moves wait behind the one handled: one packet, the newest point.
    probe->packets.clear();
    hk::DisplayPost(hk::HostMsg{m_win->WinGetHwnd(), hk::HM_MOUSEMOVE, 0, hk::HostPointParam(42, 43), 5});
    hk::DisplayPost(hk::HostMsg{m_win->WinGetHwnd(), hk::HM_MOUSEMOVE, 0, hk::HostPointParam(44, 45), 6});
    Mouse(hk::HM_MOUSEMOVE, 0, 41, 41);
    ASSERT_EQ(probe->packets.size(), 1u);
    EXPECT_EQ(probe->packets[0].x, 44);
    EXPECT_EQ(probe->packets[0].y, 45);
    EXPECT_EQ(probe->packets[0].time, 6u) << "the time of the newest move";
    hk::HostMsg rest{};
    EXPECT_FALSE(hk::DisplayTakeMoves(m_win->WinGetHwnd(), &rest)) << "the merged moves left the queue";
}

TEST_F(Translator, AMoveWaitingBehindAPressIsNotMergedAheadOfIt)
{
    Mouse(hk::HM_MOUSEMOVE, 0, 40, 40);
    probe->packets.clear();
    // The user moved onto an object, pressed there, and moved on.
    hk::DisplayPost(hk::HostMsg{m_win->WinGetHwnd(), hk::HM_MOUSEMOVE, 0, hk::HostPointParam(42, 43), 5});
    hk::DisplayPost(hk::HostMsg{m_win->WinGetHwnd(), hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, hk::HostPointParam(42, 43), 6});
    hk::DisplayPost(hk::HostMsg{m_win->WinGetHwnd(), hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON, hk::HostPointParam(60, 61), 7});
    Mouse(hk::HM_MOUSEMOVE, 0, 41, 41);
    ASSERT_EQ(probe->packets.size(), 1u);
    EXPECT_EQ(probe->packets[0].x, 42) << "the move went past the press";
    EXPECT_EQ(probe->packets[0].y, 43);
    // The press comes next, where it was made, and the move after it. Only
    // the mouse is handed on: the run's first complete paint is announced
    // once, and that announcement is another test's to see.
    probe->packets.clear();
    hk::HostMsg m{};
    while (hk::DisplayWait(&m, 0) == 1)
        if (m.message >= hk::HM_MOUSEMOVE && m.message <= hk::HM_XBUTTONDBLCLK)
            RunWinLib(&m);
    ASSERT_EQ(probe->packets.size(), 2u);
    EXPECT_EQ(probe->packets[0].code, MC_LDOWN);
    EXPECT_EQ(probe->packets[0].x, 42);
    EXPECT_EQ(probe->packets[1].code, MC_LDRAG);
    EXPECT_EQ(probe->packets[1].x, 60);
}

TEST_F(Translator, TheWheelKeepsItsSignAndItsScreenPointBecomesAClientPoint)
{
    Mouse(hk::HM_MOUSEMOVE, 0, 50, 50);   // the probe is under the mouse
    probe->packets.clear();
    const uint64_t w = uint64_t(uint16_t(int16_t(-240))) << 16;
    Send(hk::HM_MOUSEWHEEL, w, hk::HostPointParam(kX + 60, kY + 70));
    ASSERT_EQ(probe->packets.size(), 1u);
    EXPECT_EQ(probe->packets[0].code, MC_WHEEL);
    EXPECT_EQ(probe->packets[0].wheel, -240);
    EXPECT_EQ(probe->packets[0].x, 60);
    EXPECT_EQ(probe->packets[0].y, 70);
}

TEST_F(Translator, KeysBecomeKeyCodesOnce)
{
    pgp[hFocusCtl] = probe;
    const struct Case {
        uint32_t message;
        uint64_t w;
        std::vector<uint32_t> codes;
    } cases[] = {
        {hk::HM_KEYDOWN, hk::VKEY_UP, {KEY_UP}},
        {hk::HM_KEYDOWN, hk::VKEY_NEXT, {KEY_PGDN}},
        {hk::HM_KEYDOWN, hk::VKEY_DELETE, {KEY_DEL}},
        {hk::HM_KEYDOWN, hk::VKEY_HELP, {KEY_HELP}},
        {hk::HM_KEYDOWN, hk::VKEY_F1 + 15, {KEY_F16}},
        {hk::HM_KEYDOWN, hk::VKEY_SNAPSHOT, {}},
        {hk::HM_KEYDOWN, 'A', {}},
        {hk::HM_CHAR, 'a', {'a'}},
        {hk::HM_CHAR, 13, {13}},
        {hk::HM_SYSKEYDOWN, 'F', {}},
    };
    for (const Case& c : cases) {
        probe->keys.clear();
        Send(c.message, c.w, 0);
        EXPECT_EQ(probe->keys, c.codes) << c.message << " " << c.w;
    }
    pgp[hFocusCtl] = nullptr;
}

// The first complete paint is the process's: this case runs in a process of
// its own (the case after it starts it), whatever this process ran before.
TEST_F(Translator, DISABLED_TheFirstCompletePaintIsAnnouncedOnce)
{
    auto* app = Install(hApplication, new Recorder());
    Pump();               // the paint the window asked for when it was shown
    Send(hk::HM_PAINT, 0, 0);
    RunWinLib(nullptr);   // the queue delivers what the paints posted
    EXPECT_EQ(app->Count(MSG_AppStartupDone), 1u);
    EXPECT_EQ(app->Count(MSG_WinAllReady), 1u);
}

TEST(TranslatorStart, TheFirstCompletePaintIsAnnouncedOnce)
{
    EXPECT_TRUE(RunCaseInOwnProcess("Translator.DISABLED_TheFirstCompletePaintIsAnnouncedOnce"));
}

TEST_F(Translator, TheUsersCloseOfTheMainWindowEndsTheRun)
{
    auto* app = Install(hApplication, new Recorder());
    // The end of the run releases the application's slot, and it may come
    // inside the very call that hands on the close (whenever the display has
    // nothing waiting): the record is kept until it has been read.
    app->AddRef();
    m_win->WinSetMain();
    Send(hk::HM_SYSCOMMAND, hk::HM_SC_CLOSE, 0);
    m_win = nullptr;
    EXPECT_EQ(app->Count(MSG_WinClose), 1u);
    // The loop delivers the end of the run once nothing else waits.
    for (int i = 0; i < 10 && pgp[hSystem]; ++i) {
        Pump();
        RunWinLib(nullptr);
    }
    EXPECT_EQ(pgp[hSystem], nullptr);
    app->Release();
}
