// The stacking order and the cursors as a real X server has them: the
// window manager keeps its own order and puts it on the screen.

#include "WinFixture.h"
#include <SDL.h>
#include "OnXServer.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kStep = std::chrono::milliseconds(20);

// The place of the named window among the root's children, bottom first;
// -1 when it is not there.
int StackPlace(Display* d, const char* name)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return -1;
    int place = -1;
    for (unsigned int i = 0; i < n && place < 0; ++i) {
        char* got = nullptr;
        if (XFetchName(d, children[i], &got) && got) {
            if (std::strcmp(got, name) == 0)
                place = int(i);
            XFree(got);
        }
    }
    if (children)
        XFree(children);
    return place;
}

// True once the named windows stand bottom to top in the given order.
bool StacksAs(Display* d, std::initializer_list<const char*> bottomUp)
{
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        int last = -1;
        bool ordered = true;
        for (const char* name : bottomUp) {
            const int place = StackPlace(d, name);
            if (place < 0 || place <= last) {
                ordered = false;
                break;
            }
            last = place;
        }
        if (ordered)
            return true;
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

} // namespace

class WinMgrDisplay : public OnXServer<WinFixture> {
protected:
    void Raise(IWindow* w)
    {
        MSGS_WinMgrRaise r{w, 13};
        pgp[hWinMgr]->Msg(MSG_WinMgrRaiseWindow, &r);
    }
};

TEST_F(WinMgrDisplay, APopupStaysAboveADialogAboveADocumentWindowDisplay)
{
    m_win->WinSetTitle(u"kv-doc");
    IWindow* dialog = MakeWindow(WT_DIALOG, nullptr, 160, 160, 200, 120, true, false);
    ASSERT_NE(dialog, nullptr);
    dialog->WinSetTitle(u"kv-dialog");
    Raise(m_win);
    EXPECT_TRUE(StacksAs(x, {"kv-doc", "kv-dialog"}));

    IWindow* popup = MakeWindow(WT_POPUP, nullptr, 180, 180, 80, 60, true, false);
    ASSERT_NE(popup, nullptr);
    popup->WinSetTitle(u"kv-popup");
    for (IWindow* raised : {m_win, dialog, m_win}) {
        Raise(raised);
        EXPECT_TRUE(StacksAs(x, {"kv-doc", "kv-dialog", "kv-popup"}));
    }
    popup->WinClose();
    dialog->WinClose();
}

TEST_F(WinMgrDisplay, TheFrameworksOwnCursorsComeFromItsImagesDisplay)
{
    for (uint32_t id : {uint32_t(CSR_HELP), uint32_t(CSR_BLUEARROW)}) {
        pgp[hWinMgr]->Msg(MSG_WinMgrSetCursor, MsgParm(id));
        uint32_t image = 0;
        EXPECT_EQ(hk::HostShownCursor(&image), hk::HCUR_COUNT) << id;
        EXPECT_NE(image, 0u) << id;
    }
    uint32_t help = 0, blue = 0;
    pgp[hWinMgr]->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_HELP));
    hk::HostShownCursor(&help);
    pgp[hWinMgr]->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_BLUEARROW));
    hk::HostShownCursor(&blue);
    EXPECT_NE(help, blue);
    pgp[hWinMgr]->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    EXPECT_EQ(hk::HostShownCursor(nullptr), hk::HCUR_ARROW);
}

// Slot 52 puts every window above the others while it is set; a window
// looks at it again whenever it is shown, not only when it is made.
TEST_F(WinMgrDisplay, ShownWindowsFollowTheStayOnTopSlotDisplay)
{
    IWindow* dialog = MakeWindow(WT_DIALOG, nullptr, 160, 160, 200, 120, true, false);
    ASSERT_NE(dialog, nullptr);
    auto onTop = [&] {
        return (SDL_GetWindowFlags(static_cast<SDL_Window*>(dialog->WinGetHwnd())) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
    };
    EXPECT_FALSE(onTop());
    pgp[hWinSys52] = m_win;
    dialog->WinHide();
    dialog->WinShow();
    EXPECT_TRUE(onTop());
    pgp[hWinSys52] = nullptr;
    dialog->WinShow();
    EXPECT_FALSE(onTop());
    dialog->WinClose();
}
