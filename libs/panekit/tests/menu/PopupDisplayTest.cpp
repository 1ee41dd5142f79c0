// A drop-down menu on a real X server: opened below a menu entry it is
// mapped at that entry's place on the screen, and Esc unmaps it.

#include "PopupFixture.h"
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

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

class PopupDisplay : public PopupFixture {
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
    Display* x = nullptr;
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
