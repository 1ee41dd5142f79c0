// The menu bar on a real X server, used as a user does: the real pointer
// (another X client, xdotool) presses the bar's first entry, its drop-down
// is mapped at that entry's place on the screen, and the Esc key of the
// real keyboard unmaps it. With KV_MENU_SHOTS naming a folder, a picture of
// the screen (import -window root) with the menu open is left there.

#include <cstdlib>
#include <string>

#include "PopupFixture.h"
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xlib.h>

namespace {

// Whether an override-redirect window is viewable at the screen point.
bool PopupShownAt(Display* d, int32_t x, int32_t y)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a{};
        found = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
                a.x == x && a.y == y;
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

class MenuBarDisplay : public PopupFixture {
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        x = XOpenDisplay(nullptr);
        if (!x)
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
        PopupFixture::TearDown();
    }
    bool ShownAt(const tagPOINT& p)
    {
        XSync(x, False);
        return PopupShownAt(x, p.x, p.y);
    }
    Display* x = nullptr;
};

TEST_F(MenuBarDisplay, TheRealPointerOpensTheFirstMenuUnderItsEntryAndEscClosesItDisplay)
{
    Entry(1, -1, 1, u"Main");
    Entry(1, -2, 0, u"File");
    Entry(1, -3, 0, u"Edit");
    Entry(2, 1, 0, u"Open", u"^O", u"|OPEN;");
    Entry(2, 1, 0, u"Save", u"^S", u"|SAVE;");
    Entry(3, 1, 0, u"Undo", u"^Z", u"UNDO;");
    EndSet();
    IControl* bar = MakeMenuBar(m_win, 7, 5);
    ASSERT_NE(bar, nullptr);
    m_win->WinRebuild();
    Settle();

    // The first entry starts at the bar's left end; its menu opens there,
    // under the bar.
    const RECT r = *bar->CtlGetRect();
    tagPOINT press{r.left + 6, (r.top + r.bottom) / 2};
    tagPOINT under{r.left + 2, r.bottom};
    for (tagPOINT* p : {&press, &under}) {
        MSGS_WinMgrMapPoint m{bar, p};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
    }
    ASSERT_TRUE(RunXClient({"xdotool", "mousemove", std::to_string(press.x), std::to_string(press.y), "click", "1"}))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    EXPECT_TRUE(RunUntil([&] { return pgp[hWinSys111] != nullptr && ShownAt(under); }));
    if (const char* dir = std::getenv("KV_MENU_SHOTS"))
        RunXClient({"import", "-window", "root", std::string(dir) + "/menu-open.png"});

    ASSERT_TRUE(RunXClient({"xdotool", "key", "Escape"}));
    EXPECT_TRUE(RunUntil([&] { return pgp[hWinSys111] == nullptr && !ShownAt(under); }));
    bar->Msg(MSG_WinMgrCloseDropDowns, nullptr);
    bar->Release();
}
