// MOVEWIN on a real X server, driven by another X client (xdotool) as a
// user would: typed on the program's command manager, a press on a dialog's
// check box starts the move instead of checking the box, the dialog follows
// the pointer translucent and is opaque again after the release.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "../../../panekit/tests/window/WinFixture.h"
#include "drawkit/cmd/ICmdMgr.h"

namespace {

class CheckOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgInit) {
            auto* dlg = static_cast<IDbObject*>(static_cast<IMObject*>(parm));
            AsView<IButtonCtl>(dlg->DbFindChildId(3))->BtnBindVar(&checked);
        }
        if (id == MSG_DlgEnd)
            ended = true;
        return nullptr;
    }
    int32_t checked = 0;
    bool ended = false;
};

class MoveWinDisplay : public WinFixture {
protected:
    // The program's own command manager, with its base command, registry
    // and prompt box, over the real window manager.
    void SetUp() override
    {
        WinFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(MakeCmdMgr(), nullptr);
        mgr = GPObj<ICmdMgr>(hCmdMgr);
    }
    void TearDown() override
    {
        if (mgr) {
            mgr->CmdMgrAbortAll();
            pgp[hCmdMgr]->Release();
        }
        if (IMObject* base = pgp[hBaseCmd])
            base->Release();
        pgp[hCurCmd] = pgp[hBaseCmd] = nullptr;
        WinFixture::TearDown();
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            mgr->CmdMgrKey(c);
        mgr->CmdMgrKey(13);
    }
    static bool Pointer(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return RunXClient(std::move(args));
    }
    static float Opacity(IWindow* w)
    {
        float o = -1;
        SDL_GetWindowOpacity(static_cast<SDL_Window*>(w->WinGetHwnd()), &o);
        return o;
    }
    static tagPOINT Origin(IWindow* w)
    {
        int32_t at[2] = {0, 0};
        w->WinGetOrigin(at);
        return tagPOINT{at[0], at[1]};
    }

    ICmdMgr* mgr = nullptr;
    CheckOwner m_owner;   // outlives the framework's end, which may end the dialog
};

TEST_F(MoveWinDisplay, MoveWinDragsADialogTranslucentAndLeavesItOpaqueDisplay)
{
    const char16_t* layout = u"DIALOG 500,300,160,\"Move me\",NONE\n"
                             u"{\n"
                             u"CHECKBOX 3,PARENT,16,60,200,24,0,\"Keep\",NONE\n"
                             u"}\n"
                             u"END\n";
    CheckOwner& owner = m_owner;
    const tagPOINT at{600, 200};
    IDlgCtl* dlg = MakeDlgCtl(&owner, layout, &at);
    ASSERT_NE(dlg, nullptr);
    IWindow* win = dlg->CtlWindow();
    ASSERT_NE(win, nullptr);
    Settle();
    const tagPOINT before = Origin(win);
    ASSERT_GT(Opacity(win), 0.99f);

    Type(u"MOVEWIN");
    ASSERT_NE(pgp[hCurCmd], pgp[hBaseCmd]);

    // The press lands on the check box.
    RECT box{};
    dlg->DbFindChildId(3)->Msg(MSG_CtlSRect, &box);
    const int32_t px = (box.left + box.right) / 2, py = (box.top + box.bottom) / 2;
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(px), std::to_string(py), "mousedown", "1"}))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    ASSERT_TRUE(RunUntil([&] { return Opacity(win) < 0.9f; }));

    ASSERT_TRUE(Pointer({"mousemove", std::to_string(px + 60), std::to_string(py + 40)}));
    EXPECT_TRUE(RunUntil([&] {
        const tagPOINT now = Origin(win);
        return now.x == before.x + 60 && now.y == before.y + 40;
    })) << "the dialog is at " << Origin(win).x << "," << Origin(win).y;
    EXPECT_LT(Opacity(win), 0.9f);

    ASSERT_TRUE(Pointer({"mouseup", "1"}));
    EXPECT_TRUE(RunUntil([&] { return pgp[hCurCmd] == pgp[hBaseCmd]; }));
    EXPECT_GT(Opacity(win), 0.99f);
    EXPECT_EQ(owner.checked, 0);

    // With the command ended, presses reach the dialog's controls again.
    const tagPOINT after = Origin(win);
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(px + 62), std::to_string(py + 40)}));
    Settle();
    ASSERT_TRUE(Pointer({"mousemove", std::to_string(px + 60), std::to_string(py + 40), "click", "1"}));
    EXPECT_TRUE(RunUntil([&] { return owner.checked == 1; }));
    EXPECT_EQ(Origin(win).x, after.x);
    EXPECT_EQ(Origin(win).y, after.y);

    dlg->Msg(MSG_DlgEnd, nullptr);
    EXPECT_TRUE(RunUntil([&] { return owner.ended; }));
}

} // namespace
