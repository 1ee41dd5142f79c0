// The Session Data page in a window of the framework, with the real window
// manager and session: a click on a choice opens the selection popup of its
// texts with the current one named, and the row the user releases the
// button on is stored.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>

#include "../window/WinFixture.h"

class SessionPageWindow : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        LoadDefaultResources();
        const CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
        sheet = MakePropSheetCtl(m_win, 50, &fill, 90, PSHEET_LEFT);
        ASSERT_NE(sheet, nullptr);
        sheet->CtlSetNotify(&holder);
        page = MakeSessionPSPage(nullptr, sheet);
        ASSERT_NE(page, nullptr);
        sheet->PSShowFirstPage();
        Repaint();
        grid = AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(FGPAGE_GRID_ID)));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        sheet->CtlSetNotify(nullptr);
        WinFixture::TearDown();
    }
    uint32_t RowOf(const char16_t* tag)
    {
        for (uint32_t r = 1; r < grid->GridGetRowCount(); ++r)
            if (std::u16string(grid->GridGetCellText(r, 0)) == tag)
                return r;
        return 0;
    }
    // The selection popup that is open now, or null.
    IControl* OpenPopup()
    {
        auto* win = static_cast<IDbObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        return win ? AsView<IControl>(static_cast<IMObject*>(win->DbFirstSL())) : nullptr;
    }
    // A release of the left button on the index-th row (from 0) of the
    // popup, whose rows share its height but for a margin of 2.
    static void ReleaseOnRow(IControl* popup, int32_t rows, int32_t index)
    {
        int32_t r[4] = {};
        popup->CtlWindow()->WinGetRect(r);
        const int32_t rowHeight = (r[3] - 2) / rows;
        MOUSEPKT p{};
        p.code = MC_LUP;
        p.x = 10;
        p.y = index * rowHeight + rowHeight / 2;
        p.control = popup;
        p.window = popup->CtlWindow();
        popup->Msg(MSG_CtlMouse, &p);
    }

    Recorder holder;   // stands in for the dialog that holds the sheet
    IPSheetCtl* sheet = nullptr;
    IPSPage* page = nullptr;
    IDataGridCtl* grid = nullptr;
};

TEST_F(SessionPageWindow, AClickOnAChoiceOpensItsTextsAndTheReleasedRowIsStored)
{
    auto* session = static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
    const struct Case {
        const char16_t* tag;
        int32_t rows;
        int32_t released;   // row of the popup, from 0
        int32_t SESSIONDATA::*field;
        int32_t want;
        const char16_t* shown;
    } cases[] = {
        {u"Right_Btn", 3, 2, &SESSIONDATA::rbType, 2, u"Standard Menu"},
        {u"Week_Starts", 2, 1, &SESSIONDATA::weekStarts, 1, u"Monday"},
    };
    for (const Case& c : cases) {
        const uint32_t row = RowOf(c.tag);
        ASSERT_NE(row, 0u);
        grid->GridSetCurCell(row, 1, false);
        IControl* popup = OpenPopup();
        ASSERT_NE(popup, nullptr) << "no popup for a choice";
        EXPECT_NE(session->*c.field, c.want) << "nothing changes before a choice";
        ReleaseOnRow(popup, c.rows, c.released);
        EXPECT_EQ(session->*c.field, c.want);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(row, 1)), c.shown);
        RunUntil([&] { return OpenPopup() == nullptr; });
    }
}
