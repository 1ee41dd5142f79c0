// A progress bar in a dialog on a real X server, filled step by step as an
// owner would. With KV_DIALOG_SHOTS naming a folder, a picture of the
// screen (import -window root) is left there to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

// Lets posix_spawnp hand the test's own environment to the child process.
extern "C" char** environ;

namespace {

class Owner : public IMObject {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

void Shot(const char* name)
{
    const char* dir = std::getenv("KV_DIALOG_SHOTS");
    // Without the variable no picture is taken, so the test runs the same either way.
    if (!dir)
        return;
    std::string out = std::string(dir) + "/" + name;
    const char* argv[] = {"import", "-window", "root", out.c_str(), nullptr};
    pid_t pid = 0;
    // Waiting for the child makes sure the file is complete before the test moves on; a failed
    // spawn is skipped without error.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
        waitpid(pid, nullptr, 0);
}

} // namespace

class ProgBarDisplay : public WinFixture {
protected:
    void Settle()
    {
        // For about 300 ms the loop lets the display, the window events and the message queue run,
        // 10 ms apart, so the drawing has reached the window image before pixels are read.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            hk::DisplayIdle();
            Pump();
            GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
            usleep(10000);
        }
    }
};

TEST_F(ProgBarDisplay, ABarFillsAsItsOwnerMovesItOnDisplay)
{
    const char16_t* layout = u"DIALOG2 500,360,140,\"Saving\",NONE\n"
                             u"{\n"
                             u"LABEL2 10,PARENT,16,36,320,22,0,\"Writing the drawing file\",NONE\n"
                             u"PROGBAR 20,PARENT,16,70,-16,24,0,200,0\n"
                             u"}\n"
                             u"END\n";
    Owner owner;
    const tagPOINT at{80, 80};
    IDlgCtl* dlg = MakeDlgCtl2(&owner, layout, &at, false);
    ASSERT_NE(dlg, nullptr);
    auto* bar = AsView<IProgBarCtl>(static_cast<IMObject*>(dlg->DbFindChildId(20)));
    ASSERT_NE(bar, nullptr);
    Settle();

    auto* img = static_cast<IImage*>(dlg->CtlWindow()->Msg(MSG_DrawGetImage, nullptr));
    ASSERT_NE(img, nullptr);
    const RECT r = *bar->CtlGetRect();
    auto px = [&](int32_t x) {
        IMGBITS* b = img->ImgGetBits();
        // The middle row of the bar is read, with the same bottom-up row order as the memory
        // images.
        const int32_t y = (r.top + r.bottom) / 2;
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    };
    const int32_t quarter = r.left + (r.right - r.left) / 4;
    const int32_t threeQuarters = r.left + (r.right - r.left) * 3 / 4;
    // At position 0 both sample points show the to-do colour.
    const uint32_t empty = px(quarter);
    EXPECT_EQ(px(threeQuarters), empty);

    // 100 of 200 fills half the bar: the quarter point changes and the three-quarter point does
    // not.
    bar->ProgBarSetPos(100);
    bar->CtlDraw();
    Settle();
    Shot("progbar-half.png");
    EXPECT_NE(px(quarter), empty);
    EXPECT_EQ(px(threeQuarters), empty);

    bar->ProgBarSetPos(200);
    bar->CtlDraw();
    Settle();
    EXPECT_EQ(px(threeQuarters), px(quarter));
    // Ending the dialog and settling lets the window close before the fixture tears down.
    dlg->Msg(MSG_DlgEnd, nullptr);
    Settle();
}
