#pragma once
// The field-grid pages in a real property sheet: the core with the
// metadata manager, the framework's resource script (the pages' layouts),
// the control maker, the style manager and the session manager in their
// slots, and the window-manager and renderer doubles of the control tests
// under a control tree that is large enough to show every row.

#include "../PackRscFixture.h"
#include "../controls/EditFixture.h"

#include <string>
#include <vector>

// Keeps what a page asks of the window manager besides the control tests'
// questions: window rebuilds, and the last mouse packet to answer.
class PageWinMgr : public FakeWinMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_WinRebuild: ++rebuilds; return nullptr;
        case MSG_WinMgrGetMousePkt: return &packet;
        }
        return FakeWinMgr::Msg(id, parm);
    }
    int rebuilds = 0;
    MOUSEPKT packet{};
};

class PagesFixture : public PackRscFixture {
protected:
    // The sheet's list takes 100 pixels; the page fills the rest.
    static constexpr int32_t kSheetW = 700;
    static constexpr int32_t kSheetH = 1400;

    void SetUp() override
    {
        PackRscFixture::SetUp();
        static const char16_t bundle[] = u"/korvane";
        pgp[pszBundleName] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(bundle));
        System()->SysInitPaths();
        pgp[hMetadata] = MakeMetadata();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hWinMgr] = &winMgr;
        ASSERT_NE(MakeSessionMgr(), nullptr);
        ASSERT_NE(MakeUIStyleMgr(), nullptr);
        ASSERT_NE(MakeCMakeMgr(), nullptr);
        top = new TopCtl();
        top->CtlSetDraw(&draw);
        const CTRLLOC loc = CtlAt(0, 0, kSheetW, kSheetH);
        sheet = MakePropSheetCtl(top, 50, &loc, 100, PSHEET_LEFT);
        ASSERT_NE(sheet, nullptr);
    }
    // The pages go with the control tree, before the objects they show.
    void TearDown() override
    {
        if (top)
            top->Release();
        for (size_t slot : {hMakeMgr, hUIStyleMgr, hSessionMgr, hInstallInfoMgr, hEMAcctMgr, hPaletteMgr, hMetadata}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        pgp[hWinMgr] = nullptr;
        pgp[pszBundleName] = nullptr;
        PackRscFixture::TearDown();
    }

    // Shows the page (its first activation) with the sheet laid out.
    IDataGridCtl* Show(IPSPage* page)
    {
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        RECT area{0, 0, kSheetW + 10, kSheetH + 10};
        top->CtlResize(&area);
        sheet->PSSelectPage(page->PSPageGetTitle());
        top->CtlResize(&area);
        return AsView<IDataGridCtl>(static_cast<IMObject*>(page->DbFindChildId(600)));
    }
    SESSIONDATA* Session() { return static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr)); }

    // The texts of one column, row 0 first.
    static std::vector<std::u16string> Column(IDataGridCtl* grid, uint32_t col)
    {
        std::vector<std::u16string> out;
        for (uint32_t r = 0; grid && r < grid->GridGetRowCount(); ++r)
            out.emplace_back(grid->GridGetCellText(r, col));
        return out;
    }
    // The first row whose tag is the text, or 0.
    static uint32_t RowOf(IDataGridCtl* grid, const char16_t* tag)
    {
        for (uint32_t r = 1; grid && r < grid->GridGetRowCount(); ++r)
            if (std::u16string(grid->GridGetCellText(r, 0)) == tag)
                return r;
        return 0;
    }
    // The user's edit of a value cell through the grid: the cell is opened
    // with its text selected, the text typed over it (or deleted) and Enter
    // pressed. A
    // read-only cell opens no editor and takes nothing.
    static void Type(IDataGridCtl* grid, uint32_t row, const std::u16string& text)
    {
        grid->GridSetCurCell(row, 1, true);
        if (text.empty())
            grid->CtlKey(KEY_DEL);
        for (char16_t c : text)
            grid->CtlKey(c);
        grid->CtlKey(KEY_ENTER);
    }
    // A click on a value cell that takes clicks (flags, choices).
    static void Click(IDataGridCtl* grid, uint32_t row) { grid->GridSetCurCell(row, 1, false); }
    // What the selection popup tells the page when the user picks the
    // index-th choice (from 1; 0 picks nothing) for a row.
    static void Choose(IPSPage* page, uint32_t row, int32_t index)
    {
        MSGS_CtlSelectorNotify n{index, nullptr, reinterpret_cast<void*>(uintptr_t(row)), 999};
        page->Msg(MSG_CtlSelectorNotify, &n);
    }
    // The texts the grid draws now, as a user sees the rows that are shown.
    std::vector<std::u16string> Drawn(IDataGridCtl* grid)
    {
        draw.Clear();
        grid->CtlDraw();
        std::vector<std::u16string> out;
        for (const auto& t : draw.texts)
            out.push_back(t.text);
        return out;
    }

    PageWinMgr winMgr;
    PitchDraw draw;
    TopCtl* top = nullptr;
    IPSheetCtl* sheet = nullptr;
};
