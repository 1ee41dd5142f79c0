// The about dialog on a real X server: it maps its window with the
// program's texts and picture, and the real pointer's click on Ok ends it.
// With KV_DIALOG_SHOTS naming a folder, a picture of the screen
// (import -window root) is left there to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <string>

#include "../window/WinFixture.h"
#include "hostkit/Display.h"
#include "panekit/dialogs/AppDialogs.h"

class AppDialogsDisplay : public WinFixture {
protected:
    bool ClickOn(IMObject* control)
    {
        RECT s{};
        control->Msg(MSG_CtlSRect, &s);
        return RunXClient({"xdotool", "mousemove", std::to_string((s.left + s.right) / 2),
                           std::to_string((s.top + s.bottom) / 2), "click", "1"});
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(AppDialogsDisplay, TheAboutDialogShowsAndItsOkButtonEndsItDisplay)
{
    IDialog* about = MakeDlgAbout();
    ASSERT_NE(about, nullptr);
    IMObject* dialog = about->DlgGetCtl();
    ASSERT_NE(dialog, nullptr);
    auto* window = static_cast<IWindow*>(static_cast<IMObject*>(dialog->Msg(MSG_CtlWindow, nullptr)));
    ASSERT_NE(window, nullptr);
    void* host = window->WinGetHwnd();
    Settle();
    EXPECT_TRUE(hk::HostWindowShown(host));
    Shot("about.png");

    // The version line is drawn: its row holds pixels of two colours at least.
    IMObject* version = static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(512u)));
    ASSERT_NE(version, nullptr);
    const RECT r = *static_cast<RECT*>(version->Msg(MSG_CtlGetRect, nullptr));
    auto* picture = static_cast<IImage*>(window->Msg(MSG_DrawGetImage, nullptr));
    ASSERT_NE(picture, nullptr);
    const int32_t row = (r.top + r.bottom) / 2;
    const uint32_t first = PicturePx(picture, r.left, row);
    bool ink = false;
    for (int32_t x = r.left; x <= r.right && !ink; ++x)
        ink = PicturePx(picture, x, row) != first;
    EXPECT_TRUE(ink);

    IMObject* ok = static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(598u)));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ClickOn(ok)) << "xdotool is missing or failed";
    // The dialog is gone: the next about request makes a new one.
    EXPECT_TRUE(RunUntil([&] { return !hk::HostWindowShown(host); }));
}
