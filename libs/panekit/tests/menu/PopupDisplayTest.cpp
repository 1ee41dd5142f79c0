// Drop-down menus on a real X server: opened below a menu entry one is
// mapped at that entry's place on the screen, and Esc unmaps it; the menu
// bar used as a user does, through the real pointer and keyboard (another X
// client, xdotool). With KV_MENU_SHOTS naming a folder, a picture of the
// screen (import -window root) with the bar's menu open is left there.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "PopupFixture.h"
#include "../window/OnXServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kStep = std::chrono::milliseconds(20);

// The named top-level window, or 0.
Window Named(Display* d, const char* name)
{
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* got = nullptr;
        if (XFetchName(d, children[i], &got) && got) {
            if (std::strcmp(got, name) == 0)
                found = children[i];
            XFree(got);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Waits until the named window is (or is no longer) viewable; its attributes
// when it is.
bool WaitViewable(Display* d, const char* name, bool viewable, XWindowAttributes* out)
{
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        XSync(d, False);
        const Window w = Named(d, name);
        XWindowAttributes a{};
        const bool shown = w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
        if (shown == viewable) {
            if (out)
                *out = a;
            return true;
        }
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

// Closes its open menu on a cancel, as the menu bar does.
class BarDouble : public MenuOwner {
public:
    using MenuOwner::MenuOwner;
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlMenuCancel && menu)
            menu->Msg(MSG_CtlMenuClose, nullptr);
        return MenuOwner::Msg(id, parm);
    }
    IControl* menu = nullptr;
};

} // namespace

class PopupDisplay : public OnXServer<PopupFixture> {
protected:
    // Whether an override-redirect window is viewable at the screen point.
    bool PopupShownAt(const tagPOINT& p)
    {
        XSync(x, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n))
            return false;
        bool found = false;
        for (unsigned int i = 0; i < n && !found; ++i) {
            XWindowAttributes a{};
            found = XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
                    a.x == p.x && a.y == p.y;
        }
        if (children)
            XFree(children);
        return found;
    }
};

TEST_F(PopupDisplay, ADropDownIsMappedAtItsEntrysScreenPlaceAndEscUnmapsIt)
{
    Entry(2, 1, 0, u"Open", u"^O", u"|OPEN;");
    Entry(2, 1, 0, u"Save", u"^S", u"|SAVE;");
    EndSet();
    auto* bar = new BarDouble(m_win, &measure);
    m_win->WinRebuild();
    // Below an entry that starts 8 pixels in and ends 20 down.
    IControl* menu = MakePopupMenuD(bar, 8, 20, 5, 2, 0);
    ASSERT_NE(menu, nullptr);
    bar->menu = menu;
    menu->CtlWindow()->WinSetTitle(u"kv-dropdown");
    tagPOINT at{8, 20};
    MSGS_WinMgrMapPoint map{bar, &at};
    pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &map);
    XWindowAttributes a{};
    ASSERT_TRUE(WaitViewable(x, "kv-dropdown", true, &a));
    EXPECT_EQ(a.x, at.x);
    EXPECT_EQ(a.y, at.y);
    pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    EXPECT_FALSE(IsOpen(menu));
    EXPECT_TRUE(WaitViewable(x, "kv-dropdown", false, nullptr));
    menu->Release();
}

TEST_F(PopupDisplay, TheRealPointerOpensTheFirstMenuUnderItsEntryAndEscClosesItDisplay)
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
    EXPECT_TRUE(RunUntil([&] { return pgp[hWinSys111] != nullptr && PopupShownAt(under); }));
    if (const char* dir = std::getenv("KV_MENU_SHOTS"))
        RunXClient({"import", "-window", "root", std::string(dir) + "/menu-open.png"});

    ASSERT_TRUE(RunXClient({"xdotool", "key", "Escape"}));
    EXPECT_TRUE(RunUntil([&] { return pgp[hWinSys111] == nullptr && !PopupShownAt(under); }));
    bar->Msg(MSG_WinMgrCloseDropDowns, nullptr);
    bar->Release();
}
