// The fill-style editor frame over style doubles: the name kept with or
// without Enter, the owner told once at the end, the brush pattern edited in
// place and restored, the ACAD hatch editor's name-only frame, the owner's
// close group, and a style deleted from its table while its editor is open.

#include "StyleFixture.h"

class FStyleEditTest : public StyleFixture {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        brush = styles->Add(FSTYLE_BRUSH, u"Bricks");
        const uint8_t start[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        std::memcpy(brush->rec.pattern, start, sizeof start);
    }
    static IMObject* Field(IDialog* dlg, uint32_t id) { return Child(dlg, id); }
    static void Type(IDialog* dlg, const char16_t* text)
    {
        Field(dlg, 1601)->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
    }
    // A left press on the bit editor's cell (column, row) of its 8 by 8 grid.
    static void PressCell(IDialog* dlg, int32_t col, int32_t row)
    {
        IControl* bits = AsView<IControl>(Field(dlg, 1603));
        const RECT& r = *bits->CtlGetRect();
        constexpr int32_t kGap = 2;
        const int32_t w = (r.right - kGap - r.left) / 8 - kGap, h = (r.bottom - r.top - kGap) / 8 - kGap;
        MOUSEPKT p{MC_LDOWN, r.left + 1 + kGap + col * (w + kGap) + w / 2, r.top + 1 + kGap + row * (h + kGap) + h / 2,
                   0, bits, nullptr, 0, 0, 0};
        bits->Msg(MSG_CtlMouse, &p);
    }

    StyleDouble* brush = nullptr;
    Recorder owner;
};

TEST_F(FStyleEditTest, TheFieldShowsTheNameAndATypedNameCountsAtTheEndWithOrWithoutEnter)
{
    struct Case {
        const char* what;
        bool enter;
    };
    for (const Case& c : {Case{"closed without Enter", false}, Case{"Enter", true}}) {
        SCOPED_TRACE(c.what);
        brush->rec.name->StrSet(u"Bricks");
        IDialog* dlg = MakeDlgFSEditBrush(&owner, brush);
        ASSERT_NE(dlg, nullptr);
        const auto* shown = static_cast<const char16_t*>(Field(dlg, 1601)->Msg(MSG_EditGetText, nullptr));
        EXPECT_EQ(std::u16string(shown), u"Bricks");
        Type(dlg, u"Tiles");
        if (c.enter) {
            MSGS_EditText e{u"Tiles", Field(dlg, 1601)};
            dlg->Msg(MSG_EditEnter, &e);
            EXPECT_EQ(brush->Name(), u"Tiles");   // at once
        } else {
            EXPECT_EQ(brush->Name(), u"Bricks");
        }
        owner.ids.clear();
        owner.parms.clear();
        CloseBox(dlg);
        EXPECT_EQ(brush->Name(), u"Tiles");
        ASSERT_EQ(owner.Count(MSG_GCtlChanged), 1u);
        EXPECT_EQ(owner.parms.back(), static_cast<IMObject*>(brush));
        Drain();
    }
}

TEST_F(FStyleEditTest, EnterInAnotherFieldStoresNothing)
{
    IDialog* dlg = MakeDlgFSEditBrush(&owner, brush);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, u"Tiles");
    MSGS_EditText e{u"Tiles", Field(dlg, 1602)};
    dlg->Msg(MSG_EditEnter, &e);
    EXPECT_EQ(brush->Name(), u"Bricks");
    CloseBox(dlg);
}

TEST_F(FStyleEditTest, PressesFlipTheRecordsBitsAndRestoreBringsBackTheOpeningPatternKeepingATypedName)
{
    IDialog* dlg = MakeDlgFSEditBrush(&owner, brush);
    ASSERT_NE(dlg, nullptr);
    struct Press {
        int32_t col, row;
        uint8_t rowByte;   // the row's byte after the press
    };
    for (const Press& p : {Press{0, 0, 0x01}, Press{3, 1, 0x52}, Press{0, 0, 0x81}, Press{7, 7, 0x80}}) {
        PressCell(dlg, p.col, p.row);
        EXPECT_EQ(brush->rec.pattern[p.row], p.rowByte) << p.col << "," << p.row;
    }
    PressCell(dlg, 1, 2);
    Type(dlg, u"Kept");
    IMObject* restore = Field(dlg, 1604);
    ASSERT_NE(restore, nullptr);
    MOUSEPKT down{MC_LDOWN, 5, 5, 0, AsView<IControl>(restore), nullptr, 0, 0, 0};
    restore->Msg(MSG_CtlMouse, &down);
    const uint8_t start[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    EXPECT_EQ(std::memcmp(brush->rec.pattern, start, sizeof start), 0);
    EXPECT_EQ(brush->Name(), u"Kept");
    // The bit editor still edits the record after the refill.
    PressCell(dlg, 0, 0);
    EXPECT_EQ(brush->rec.pattern[0], 0x01);
    MOUSEPKT up{MC_LUP, 5, 5, 0, AsView<IControl>(restore), nullptr, 0, 0, 0};
    restore->Msg(MSG_CtlMouse, &up);
    CloseBox(dlg);
}

TEST_F(FStyleEditTest, TheACadHatchEditorChangesOnlyTheName)
{
    StyleDouble* hatch = styles->Add(FSTYLE_ACADHATCH, u"ANSI31");
    IDialog* dlg = MakeDlgFSEditAHatch(&owner, hatch);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Field(dlg, 1604), nullptr);
    ASSERT_NE(Field(dlg, 1602), nullptr);
    Type(dlg, u"Steel");
    MSGS_BtnNotify restore{1604, nullptr, 1};
    dlg->Msg(MSG_BtnNotify, &restore);   // no such button here: nothing
    CloseBox(dlg);
    EXPECT_EQ(hatch->Name(), u"Steel");
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
}

TEST_F(FStyleEditTest, WithoutAStyleNothingOpensAndWithoutAnOwnerNobodyIsTold)
{
    EXPECT_EQ(MakeDlgFSEditBrush(&owner, nullptr), nullptr);
    EXPECT_EQ(MakeDlgFSEditAHatch(&owner, nullptr), nullptr);
    IDialog* dlg = MakeDlgFSEditBrush(nullptr, brush);
    ASSERT_NE(dlg, nullptr);
    Type(dlg, u"Alone");
    CloseBox(dlg);
    EXPECT_EQ(brush->Name(), u"Alone");
}

TEST_F(FStyleEditTest, ClosingAnOwnersGroupClosesOnlyTheEditorsItOpened)
{
    Recorder other;
    StyleDouble* second = styles->Add(FSTYLE_BRUSH, u"Waves");
    ASSERT_NE(MakeDlgFSEditBrush(&owner, brush), nullptr);
    ASSERT_NE(MakeDlgFSEditBrush(&other, second), nullptr);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, &owner);
    Drain();
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(other.Count(MSG_GCtlChanged), 0u);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, &other);
    Drain();
    EXPECT_EQ(other.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);   // its editor was out of the group
}

// The table lets the style go while its editor is open: the editor's hold
// keeps it, edits and the end still reach it, and it goes with the editor.
TEST_F(FStyleEditTest, AStyleDeletedUnderAnOpenEditorLivesUntilTheEditorEnds)
{
    int released = 0;
    brush->released = &released;
    IDialog* dlg = MakeDlgFSEditBrush(&owner, brush);
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(MsgU32(brush->Msg(MSG_FStyleDelete, nullptr)), uint32_t(FSTYLEDEL_DONE));
    EXPECT_TRUE(styles->styles.empty());
    EXPECT_EQ(released, 0);
    PressCell(dlg, 0, 0);
    EXPECT_EQ(brush->rec.pattern[0], 0x01);
    Type(dlg, u"Gone");
    CloseBox(dlg);
    EXPECT_EQ(owner.Count(MSG_GCtlChanged), 1u);
    EXPECT_EQ(released, 1);
}
