#pragma once
// The Session Data page in a property sheet filling a window of the
// framework, with the real window manager and session; a recorder stands in
// for the dialog that holds the sheet (a sheet draws once it has one).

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
        // The sheet's first drawing shows its start page once more, which
        // fills the page again: the page is drawn before a test looks at it.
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
