// The Session Data page in a property sheet on a real X server, used as a
// user would through another X client (xdotool): a click on the Text_Height
// value opens it, the typed height replaces it and Return stores it in the
// session record. With KV_DIALOG_SHOTS naming a folder, pictures of the
// screen (import -window root) are left there before and after typing.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>

#include "../window/WinFixture.h"

class SessionPageDisplay : public WinFixture {
protected:
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
    static uint32_t RowOf(IDataGridCtl* grid, const char16_t* tag)
    {
        for (uint32_t r = 1; r < grid->GridGetRowCount(); ++r)
            if (std::u16string(grid->GridGetCellText(r, 0)) == tag)
                return r;
        return 0;
    }
};

TEST_F(SessionPageDisplay, AClickAndTypedKeysChangeTheTextHeightOnThePage)
{
    LoadDefaultResources();
    const CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    IPSheetCtl* sheet = MakePropSheetCtl(m_win, 50, &fill, 90, PSHEET_LEFT);
    ASSERT_NE(sheet, nullptr);
    // A sheet draws once the dialog holding it has made itself its notify
    // target; the recorder stands in for that dialog.
    Recorder holder;
    sheet->CtlSetNotify(&holder);
    IPSPage* page = MakeSessionPSPage(nullptr, sheet);
    ASSERT_NE(page, nullptr);
    sheet->PSShowFirstPage();
    // The sheet's first drawing shows its start page once more, which fills
    // the page again.
    Repaint();
    Settle();
    auto* grid = AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(FGPAGE_GRID_ID)));
    ASSERT_NE(grid, nullptr);
    // The Controls group opens, so that Text_Height is the tenth row under
    // the header.
    const uint32_t controls = RowOf(grid, u"Controls");
    ASSERT_EQ(controls, 1u);
    ASSERT_EQ(RowOf(grid, u"Text_Height"), 10u);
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
    sheet->CtlSetNotify(nullptr);
}
