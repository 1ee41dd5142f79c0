// The bitmap and symbol fill editors over style doubles with the real data
// grid, file dialog and symbol picker: the fill type's names and picks, a
// new image file typed or browsed for dropping the loaded image, the
// symbol's numbers and rotations typed, negative steps refused, the symbol
// picked, and dialogs still open when an editor ends let go of it.

#include "StyleFixture.h"

#include <cmath>

class FStyleBmpSymTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        bitmap = styles->Add(FSTYLE_BITMAP, u"Leaves");
        bitmap->bitmap.fillType = FSTYLEBMP_TILE;
        symbol = styles->Add(FSTYLE_SYMBOL, u"Doors");
        symbol->symbol.symbolId = 77;
        symbol->symbolDoc = doc;
        prompt = Install(hCmdMgr, new Recorder());
    }
    IDataGridCtl* Grid() { return AsView<IDataGridCtl>(Child(dlg, 1603)); }
    std::u16string Cell(uint32_t row) { return Grid()->GridGetCellText(row, 1); }
    void Type(uint32_t row, const char16_t* text)
    {
        Grid()->GridSetCellText(row, 1, text);
        MSGS_GridNotify n{Grid(), row, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
    }
    // A click on the fill-type cell, then the list's answer as it reports it.
    void PickFillType(int32_t choice)
    {
        MSGS_GridNotify n{Grid(), 2, 1};
        dlg->Msg(MSG_GridCellChanged, &n);
        auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetPopup, nullptr));
        ASSERT_NE(popup, nullptr);
        popup->Msg(MSG_CtlMenuClose, nullptr);
        MSGS_CtlSelectorNotify a{choice, Grid(), MsgParm(2u), 999};
        dlg->Msg(MSG_CtlSelectorNotify, &a);
    }
    void Browse()
    {
        MSGS_BtnNotify n{1604, Child(dlg, 1604), 1};
        dlg->Msg(MSG_BtnNotify, &n);
    }
    void GiveImage()
    {
        if (!bitmap->bitmap.image)
            bitmap->bitmap.image = MakeImage(2, 2);
    }

    StyleDouble* bitmap = nullptr;
    StyleDouble* symbol = nullptr;
    IDialog* dlg = nullptr;
    Recorder owner;
    Recorder* prompt = nullptr;
};

TEST_F(FStyleBmpSymTest, EachKindOpensOnlyItsOwnEditor)
{
    EXPECT_EQ(MakeDlgFSEditBmp(&owner, symbol), nullptr);
    EXPECT_EQ(MakeDlgFSEditSym(&owner, bitmap), nullptr);
    EXPECT_EQ(MakeDlgFSEditBmp(&owner, nullptr), nullptr);
    EXPECT_EQ(MakeDlgFSEditSym(&owner, nullptr), nullptr);
}

TEST_F(FStyleBmpSymTest, TheFillTypeShowsItsNameAndAValueNoEntryCarriesShowsStretch)
{
    struct Case {
        uint32_t value;
        const char16_t* shown;
    };
    for (const Case& c : {Case{0, u"Stretch to fit"}, Case{1, u"Tile to fill"}, Case{2, u"Expand to fill"},
                          Case{3, u"Expand to fit"}, Case{4, u"Copy to top left"}, Case{9, u"Stretch to fit"}}) {
        SCOPED_TRACE(c.value);
        bitmap->bitmap.fillType = c.value;
        dlg = MakeDlgFSEditBmp(&owner, bitmap);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Grid()->GridGetCellText(0, 1), std::u16string(u"Value"));
        EXPECT_EQ(Grid()->GridGetCellText(1, 0), std::u16string(u"Image file"));
        EXPECT_EQ(Cell(1), u"BRICKS.BMP");
        EXPECT_EQ(Cell(2), c.shown);
        CloseBox(dlg);
        Drain();
    }
}

TEST_F(FStyleBmpSymTest, APickedFillTypeIsStoredAndNoChangeOrADismissalLeavesIt)
{
    dlg = MakeDlgFSEditBmp(&owner, bitmap);
    ASSERT_NE(dlg, nullptr);
    struct Case {
        const char* what;
        int32_t choice;
        uint32_t value;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"copy", 1, FSTYLEBMP_COPY, u"Copy to top left"},     {"no change", 3, FSTYLEBMP_COPY, u"Copy to top left"},
        {"stretch", 2, FSTYLEBMP_STRETCH, u"Stretch to fit"}, {"dismissed", 0, FSTYLEBMP_STRETCH, u"Stretch to fit"},
        {"tile", 6, FSTYLEBMP_TILE, u"Tile to fill"},         {"fill", 5, FSTYLEBMP_COVER, u"Expand to fill"},
        {"fit", 4, FSTYLEBMP_FIT, u"Expand to fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickFillType(c.choice);
        EXPECT_EQ(bitmap->bitmap.fillType, c.value);
        EXPECT_EQ(Cell(2), c.shown);
    }
    CloseBox(dlg);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}

TEST_F(FStyleBmpSymTest, ATypedImageFileDropsTheLoadedImage)
{
    GiveImage();
    dlg = MakeDlgFSEditBmp(&owner, bitmap);
    ASSERT_NE(dlg, nullptr);
    Type(1, u"STONES.BMP");
    EXPECT_EQ(std::u16string(bitmap->bitmap.imageFile->StrText()), u"STONES.BMP");
    EXPECT_EQ(bitmap->bitmap.image, nullptr);
    CloseBox(dlg);
}

TEST_F(FStyleBmpSymTest, ABrowsedImageFileIsStoredAndDropsTheImageAndACancelOrAStrayAnswerChangesNothing)
{
    dlg = MakeDlgFSEditBmp(&owner, bitmap);
    ASSERT_NE(dlg, nullptr);
    char16_t chosen[] = u"/pictures/LEAVES.BMP";
    MSGS_DlgFileResult r{FDLG_OPEN, chosen, nullptr};
    dlg->Msg(MSG_DlgFileResult, &r);   // no dialog open: a stray answer
    EXPECT_EQ(std::u16string(bitmap->bitmap.imageFile->StrText()), u"BRICKS.BMP");

    Browse();
    dlg->Msg(MSG_DlgFileCancel, MsgParm(uint32_t(FDLG_OPEN)));
    dlg->Msg(MSG_DlgFileResult, &r);   // after the cancel
    EXPECT_EQ(std::u16string(bitmap->bitmap.imageFile->StrText()), u"BRICKS.BMP");

    GiveImage();
    Child(dlg, 1601)->Msg(MSG_EditSetText, const_cast<char16_t*>(u"Autumn"));
    Browse();
    dlg->Msg(MSG_DlgFileResult, &r);
    EXPECT_EQ(std::u16string(bitmap->bitmap.imageFile->StrText()), u"/pictures/LEAVES.BMP");
    EXPECT_EQ(bitmap->bitmap.image, nullptr);
    EXPECT_EQ(Cell(1), u"/pictures/LEAVES.BMP");
    EXPECT_EQ(bitmap->Name(), u"Autumn");   // the refill kept the typed name
    CloseBox(dlg);
    Drain();
}

// The file dialog posts its outcome to its asker through the queue: an
// editor gone first must not hear it (the sanitizer build would see it).
TEST_F(FStyleBmpSymTest, AFileDialogOpenWhenTheEditorEndsIsClosedAndAnswersNobody)
{
    int released = 0;
    bitmap->released = &released;
    dlg = MakeDlgFSEditBmp(&owner, bitmap);
    ASSERT_NE(dlg, nullptr);
    Browse();
    Browse();   // the second replaces the first
    CloseBox(dlg);
    Drain();
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(std::u16string(bitmap->bitmap.imageFile->StrText()), u"BRICKS.BMP");
    // The editor and the file dialog let go of their holds only: the table
    // still has the style.
    EXPECT_EQ(released, 0);
    // The style ends with the fixture, after this frame: it must not count
    // into it then.
    bitmap->released = nullptr;
}

TEST_F(FStyleBmpSymTest, TheSymbolGridShowsTheRecordAndTypedValuesGoIntoItAtFullPrecision)
{
    dlg = MakeDlgFSEditSym(&owner, symbol);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Cell(1), u"Door");
    EXPECT_EQ(Grid()->GridGetCellText(8, 0), std::u16string(u"Sample size"));
    struct Case {
        const char* what;
        uint32_t row;
        const char16_t* typed;
        double FSTYLEREC_SYMBOL::*field;
        double value;
    };
    const Case cases[] = {
        {"x step", 2, u"2.125", &FSTYLEREC_SYMBOL::xStep, 2.125},
        {"y step", 3, u"0.1", &FSTYLEREC_SYMBOL::yStep, 0.1},
        {"x scale", 4, u"1.0000001", &FSTYLEREC_SYMBOL::xScale, 1.0000001},
        {"y scale unreadable", 5, u"big", &FSTYLEREC_SYMBOL::yScale, 0.0},
        {"xy rotation in degrees", 6, u"90", &FSTYLEREC_SYMBOL::xyRotation, 3.141592654 / 2},
        {"pattern rotation in degrees", 7, u"45", &FSTYLEREC_SYMBOL::patternRotation, 3.141592654 / 4},
        {"sample size", 8, u"3", &FSTYLEREC_SYMBOL::sampleSize, 3.0},
        {"zero step", 2, u"0", &FSTYLEREC_SYMBOL::xStep, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Type(c.row, c.typed);
        EXPECT_NEAR(symbol->symbol.*c.field, c.value, 1e-12);
    }
    EXPECT_EQ(symbol->symbol.symbolId, 77u);   // numbers leave the definition found
    CloseBox(dlg);
}

TEST_F(FStyleBmpSymTest, ANegativeStepIsRefusedAndTheCellShowsTheOldValue)
{
    dlg = MakeDlgFSEditSym(&owner, symbol);
    ASSERT_NE(dlg, nullptr);
    for (uint32_t row : {2u, 3u}) {
        SCOPED_TRACE(row);
        Type(row, u"1.5");
        Type(row, u"-1");
        EXPECT_EQ(row == 2 ? symbol->symbol.xStep : symbol->symbol.yStep, 1.5);
        EXPECT_EQ(Cell(row), u"1.5");
    }
    CloseBox(dlg);
}

TEST_F(FStyleBmpSymTest, ANewSymbolNameTypedOrPickedHasTheDefinitionLookedUpAgain)
{
    dlg = MakeDlgFSEditSym(&owner, symbol);
    ASSERT_NE(dlg, nullptr);
    Type(1, u"Window");
    EXPECT_EQ(std::u16string(symbol->symbol.symbolName->StrText()), u"Window");
    EXPECT_EQ(symbol->symbol.symbolId, 0u);

    symbol->symbol.symbolId = 5;
    SelEntry* gate = doc->AddSymbol(u"Gate");
    Browse();
    // A second picker closes the first, whose asker hears the empty answer.
    SelAsker other;
    IDialog* next = MakeDlgPickSym(doc, &other);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(symbol->symbol.symbolId, 5u);
    EXPECT_EQ(std::u16string(symbol->symbol.symbolName->StrText()), u"Window");
    next->Msg(MSG_DlgClose, nullptr);

    Browse();
    MSGS_DlgPickSymResult r{gate, u"Gate"};
    dlg->Msg(MSG_DlgPickSymResult, &r);
    EXPECT_EQ(std::u16string(symbol->symbol.symbolName->StrText()), u"Gate");
    EXPECT_EQ(symbol->symbol.symbolId, 0u);
    EXPECT_EQ(Cell(1), u"Gate");
    CloseBox(dlg);
    Drain();
}

// The picker answers its asker when it closes: the editor ended first is
// forgotten (the sanitizer build would see an answer to it).
TEST_F(FStyleBmpSymTest, APickerOpenWhenTheEditorEndsForgetsIt)
{
    doc->AddSymbol(u"Gate");
    dlg = MakeDlgFSEditSym(&owner, symbol);
    ASSERT_NE(dlg, nullptr);
    Browse();
    CloseBox(dlg);
    SelAsker other;
    IDialog* next = MakeDlgPickSym(doc, &other);   // closes the first picker
    ASSERT_NE(next, nullptr);
    next->Msg(MSG_DlgClose, nullptr);
    Drain();
    EXPECT_EQ(std::u16string(symbol->symbol.symbolName->StrText()), u"Door");
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}
