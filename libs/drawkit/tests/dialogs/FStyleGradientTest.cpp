// The gradient editor over a style double with the real data grid: the
// names shown for the chosen values ("???" for a value no entry carries),
// picks that set a field or, for "No change" and a dismissal, nothing, and
// typed colours and ids in hexadecimal or decimal.

#include "StyleFixture.h"

// Drives the gradient editor dialog over a gradient style double and reads results back through
// the data grid with id 1603, whose column 1 holds each row's value text. SetUp fixes a known
// gradient record. Each test opens the dialog with MakeDlgFSEditGradient, keeps it in dlg for the
// helpers, and ends it with CloseBox. Pick acts out a pick cell: the cell-changed notice opens a
// popup, which is closed before the list's answer is posted to the dialog. Type acts out a typed
// cell: text set in the grid, then the same cell-changed notice.
class FStyleGradientTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        style = styles->Add(FSTYLE_GRADIENT, u"Dusk");
        // The tests read these values back, so the record starts from fixed numbers; ownId is not
        // set here, yet its row shows 100.
        FSTYLEREC_GRADIENT& g = style->gradient;
        g.gradientType = 1;
        g.colorType = 0;
        g.transfer = 0;
        g.startColor = 0xFFFFFFFF;
        g.endColor = 0xFF909090;
        g.secondId = 0;
    }
    IDataGridCtl* Grid() { return AsView<IDataGridCtl>(Child(dlg, 1603)); }
    std::u16string Cell(uint32_t row) { return Grid()->GridGetCellText(row, 1); }
    // A click on a pick cell, then the list's answer as it reports it.
    void Pick(uint32_t row, uint32_t selector, int32_t choice)
    {
        MSGS_GridNotify n{Grid(), row, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
        // The cell-changed notice must have opened a popup through the window manager; null here
        // means the row opened no pick list.
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        ASSERT_NE(popup, nullptr);
        popup->Msg(MSG_CtlMenuClose, nullptr);
        // The row travels as the notice's parameter; choice 0 is the dismissal, which leaves the
        // field as it was.
        MSGS_CtlSelectorNotify a{choice, Grid(), MsgParm(row), selector};
        dlg->Msg(MSG_CtlSelectorNotify, &a);
    }
    void Type(uint32_t row, const char16_t* text)
    {
        Grid()->GridSetCellText(row, 1, text);
        // The dialog hears of the typed text only through this notice, as the grid tells it when a
        // cell is left; the record is checked right after.
        MSGS_GridNotify n{Grid(), row, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
    }

    StyleDouble* style = nullptr;
    IDialog* dlg = nullptr;
    Recorder owner;
};

TEST_F(FStyleGradientTest, TheGridNamesTheValuesAndAValueNoEntryCarriesShowsQuestionMarks)
{
    struct Case {
        uint32_t type, color;
        const char16_t* typeName;
        const char16_t* colorName;
    };
    for (const Case& c : {Case{1, 0, u"Left to Right", u"Style Specifies Colors"},
                          Case{0, 2, u"Top to Bottom", u"Scale Fill Color to White"},
                          Case{6, 1, u"Horizontal Centered", u"Scale Black to Fill Color"},
                          Case{9, 0xFFFFFFFF, u"???", u"???"}}) {
        style->gradient.gradientType = c.type;
        style->gradient.colorType = c.color;
        dlg = MakeDlgFSEditGradient(&owner, style);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Cell(1), c.typeName);
        EXPECT_EQ(Cell(2), c.colorName);
        EXPECT_EQ(Cell(3), u"Linear");
        EXPECT_EQ(Cell(6), std::u16string(u"100"));   // the style's own id
        CloseBox(dlg);
        Drain();
    }
}

TEST_F(FStyleGradientTest, APickSetsTheFieldAndNoChangeOrADismissalLeavesIt)
{
    dlg = MakeDlgFSEditGradient(&owner, style);
    ASSERT_NE(dlg, nullptr);
    struct Case {
        const char* what;
        uint32_t row, selector;
        int32_t choice;
        uint32_t FSTYLEREC_GRADIENT::*field;
        uint32_t value;
        const char16_t* shown;
    };
    // The cases run in order on one open dialog, so each starts from the last one's result: "no
    // change" and "dismissed" keep the 2 that choice 4 stored, then choice 8 stores 6.
    const Case cases[] = {
        {"type: corner to corner", 1, 999, 4, &FSTYLEREC_GRADIENT::gradientType, 2, u"Top Left to Bottom Right"},
        {"type: no change", 1, 999, 3, &FSTYLEREC_GRADIENT::gradientType, 2, u"Top Left to Bottom Right"},
        {"type: dismissed", 1, 999, 0, &FSTYLEREC_GRADIENT::gradientType, 2, u"Top Left to Bottom Right"},
        {"type: last entry", 1, 999, 8, &FSTYLEREC_GRADIENT::gradientType, 6, u"Horizontal Centered"},
        {"colour: black to fill", 2, 998, 3, &FSTYLEREC_GRADIENT::colorType, 1, u"Scale Black to Fill Color"},
        {"colour: no change", 2, 998, 2, &FSTYLEREC_GRADIENT::colorType, 1, u"Scale Black to Fill Color"},
        {"transfer: linear", 3, 997, 1, &FSTYLEREC_GRADIENT::transfer, 0, u"Linear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pick(c.row, c.selector, c.choice);
        EXPECT_EQ(style->gradient.*c.field, c.value);
        EXPECT_EQ(Cell(c.row), c.shown);
    }
    CloseBox(dlg);
    // Seven picks still tell the owner only once, at the close.
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}

TEST_F(FStyleGradientTest, TypedNumbersAreReadAsHexadecimalOrDecimalAndTheOwnIdStays)
{
    dlg = MakeDlgFSEditGradient(&owner, style);
    ASSERT_NE(dlg, nullptr);
    struct Case {
        uint32_t row;
        const char16_t* typed;
        uint32_t FSTYLEREC_GRADIENT::*field;
        uint32_t value;
    };
    // Text starting with 0x is read as hexadecimal and other text as decimal; "abc" reads as 0,
    // and row 6, the style's own id, ignores the typed "77" and keeps 100.
    for (const Case& c : {Case{4, u"0x80FF0000", &FSTYLEREC_GRADIENT::startColor, 0x80FF0000u},
                          Case{5, u"12345", &FSTYLEREC_GRADIENT::endColor, 12345u},
                          Case{7, u"0x1f", &FSTYLEREC_GRADIENT::secondId, 0x1Fu},
                          Case{7, u"abc", &FSTYLEREC_GRADIENT::secondId, 0u},
                          Case{6, u"77", &FSTYLEREC_GRADIENT::ownId, 100u}}) {
        Type(c.row, c.typed);
        EXPECT_EQ(style->gradient.*c.field, c.value) << c.row;
        EXPECT_EQ(Cell(c.row), c.typed);   // not refilled: the text stays as typed
    }
    CloseBox(dlg);
}

TEST_F(FStyleGradientTest, OnlyAGradientStyleOpensIt)
{
    StyleDouble* brush = styles->Add(FSTYLE_BRUSH, u"Bricks");
    // A brush style, or no style at all, opens no dialog.
    EXPECT_EQ(MakeDlgFSEditGradient(&owner, brush), nullptr);
    EXPECT_EQ(MakeDlgFSEditGradient(&owner, nullptr), nullptr);
}
