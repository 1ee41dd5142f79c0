// The Session Data page in a property sheet on a real X server, used as a
// user would through another X client (xdotool): a click on the Text_Height
// value opens it, the typed height replaces it and Return stores it in the
// session record. With KV_DIALOG_SHOTS naming a folder, pictures of the
// screen (import -window root) are left there before and after typing.

#include "PagesWindowFixture.h"

class SessionPageDisplay : public SessionPageWindow {
protected:
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(SessionPageDisplay, AClickAndTypedKeysChangeTheTextHeightOnThePage)
{
    // The Controls group opens, so that Text_Height is the tenth row under
    // the header.
    const uint32_t controls = RowOf(u"Controls");
    ASSERT_EQ(controls, 1u);
    ASSERT_EQ(RowOf(u"Text_Height"), 10u);
    grid->GridSetRowExpanded(controls, true);
    Repaint();
    Settle();
    Shot("session-page-before.png");
    ObjRef<IImage> before(MakeImage(WinImage()));

    auto* session = static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
    ASSERT_EQ(session->textHeight, 18);
    RECT s{};
    grid->Msg(MSG_CtlSRect, &s);
    const int32_t rowHeight = MsgI32(pgp[hUIStyleMgr]->Msg(MSG_UIStyleTextHeight, nullptr)) + 4;
    const int32_t x = s.left + 120 + 40, y = s.top + 10 * rowHeight + rowHeight / 2;
    ASSERT_TRUE(RunXClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    Settle();
    ASSERT_TRUE(RunXClient({"xdotool", "key", "ctrl+a", "type", "24"}));
    EXPECT_TRUE(RunUntil([&] { return std::u16string(grid->GridGetCellText(10, 1)) == u"24"; }));
    Settle();
    Shot("session-page-typed.png");
    // The typed height shows in the grid's part of the window.
    EXPECT_GT(ChangedPixels(before.Get(), WinImage(), *grid->CtlGetRect()), 0);
    ASSERT_TRUE(RunXClient({"xdotool", "key", "Return"}));
    EXPECT_TRUE(RunUntil([&] { return session->textHeight == 24; }));
    Repaint();
    Settle();
    Shot("session-page-done.png");
    EXPECT_EQ(std::u16string(grid->GridGetCellText(10, 1)), u"24");
    Hold();
}
