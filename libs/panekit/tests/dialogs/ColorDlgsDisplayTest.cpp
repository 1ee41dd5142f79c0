// The colour tool dialog on a real X server, driven by another X client
// (xdotool) as a user would: the real pointer drags the red slider's thumb
// and clicks a cell of the grid, and the current command hears each colour.
// With KV_DIALOG_SHOTS naming a folder, pictures of the screen (import
// -window root) are left there after each step, to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"

namespace {

class ToldCmd : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdSetColor)
            told.push_back(*static_cast<MSGS_EntSetColor*>(parm));
        return nullptr;
    }
    std::vector<MSGS_EntSetColor> told;
};

} // namespace

class ColorDlgsDisplay : public WinFixture {
protected:
    RECT ScreenRect(IMObject* control)
    {
        RECT s{};
        control->Msg(MSG_CtlSRect, &s);
        return s;
    }
    bool Pointer(std::vector<std::string> steps)
    {
        steps.insert(steps.begin(), "xdotool");
        return RunXClient(steps);
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(ColorDlgsDisplay, TheRealPointerDragsTheRedSliderAndPicksAGridCellDisplay)
{
    ToldCmd cmd;
    pgp[hCurCmd] = &cmd;
    // Cleared however the case ends: a check that stops it early must not
    // leave the dialog, ended later by the fixture, telling a command gone
    // with this frame.
    struct CurCmdGuard {
        ~CurCmdGuard() { pgp[hCurCmd] = nullptr; }
    } guard;
    GPObj<IPaletteMgr>(hPaletteMgr)->PalSetCurPage(0);
    IDialog* dlg = MakeDlgColor();
    ASSERT_NE(dlg, nullptr);
    Settle();
    Shot("colour-open.png");
    IMObject* dialog = dlg->DlgGetCtl();
    auto* red = static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(708)));
    ASSERT_NE(red, nullptr);

    // The red channel starts at 0: the thumb sits at the bottom of the
    // 26 x 174 slider, its centre 9 pixels above the control's bottom edge.
    const RECT s = ScreenRect(red);
    const int32_t x = (s.left + s.right) / 2;
    const int32_t from = s.bottom - 9;
    const int32_t to = (s.top + s.bottom) / 2;
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(x), std::to_string(from), "mousedown", "1"}))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    Settle();
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(x), std::to_string(to)}));
    Settle();
    ASSERT_TRUE(Pointer({"mouseup", "1"}));
    ASSERT_TRUE(RunUntil([&] { return !cmd.told.empty(); }));
    Settle();
    Shot("colour-slid.png");
    // Half way up the track is half the range.
    const uint32_t slid = cmd.told.back().color & 0xFF;
    EXPECT_GE(slid, 120u);
    EXPECT_LE(slid, 136u);
    EXPECT_EQ(MsgI32(red->Msg(MSG_SliderGetPos, nullptr)), int32_t(slid));

    // Row 2, column 5 of the 288-pixel grid: cells of 18 pixels.
    cmd.told.clear();
    auto* grid = static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(701)));
    ASSERT_NE(grid, nullptr);
    const RECT g = ScreenRect(grid);
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(g.left + 5 * 18 + 9), std::to_string(g.top + 2 * 18 + 9),
                         "click", "1"}));
    ASSERT_TRUE(RunUntil([&] { return !cmd.told.empty(); }));
    Settle();
    Shot("colour-picked.png");
    EXPECT_EQ(cmd.told.back().color, 0x25u);
    dialog->Msg(MSG_DlgEnd, nullptr);
    pgp[hCurCmd] = nullptr;
}
