// The UI Style Settings page: its layout, the combo box of style sets with
// the current set selected, a choice selecting the set at once (and keeping
// its name for the next session), and the two buttons that change nothing.

#include "PagesFixture.h"

class UIStylePage : public PagesFixture {
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        page = MakeUIStylePSPage(nullptr, sheet);
        grid = Show(page);
        ASSERT_NE(grid, nullptr);
        combo = AsView<ITreeCtl>(static_cast<IMObject*>(page->DbFindChildId(UISTYLEPAGE_COMBO_ID)));
        ASSERT_NE(combo, nullptr);
    }
    std::u16string StyleName()
    {
        return static_cast<const char16_t*>(pgp[hUIStyleMgr]->Msg(MSG_UIStyleGetName, nullptr));
    }
    // What the combo tells its notify target when the user picks an item.
    void Pick(uint32_t id, int32_t index)
    {
        MSGS_CtlNotify n{id, combo, uint32_t(index)};
        page->Msg(MSG_TreeSelChanged, &n);
    }
    int32_t IndexOf(const char16_t* name) { return MsgI32(combo->Msg(MSG_TreeFindText, const_cast<char16_t*>(name))); }

    IPSPage* page = nullptr;
    IDataGridCtl* grid = nullptr;
    ITreeCtl* combo = nullptr;
};

TEST_F(UIStylePage, TheComboListsTheSetsWithTheCurrentOneSelectedAndTheGridIsEmpty)
{
    EXPECT_EQ(std::u16string(page->PSPageGetTitle()->title), u"UI Style Settings");
    std::vector<std::u16string> names;
    for (uint32_t i = 0; const char16_t* text = combo->TreeGetItemText(i); ++i)
        names.emplace_back(text);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Dark Gradients", u"Default", u"Light Blue"}));
    ASSERT_GE(combo->TreeGetCurSel(), 0);
    EXPECT_EQ(std::u16string(combo->TreeGetItemText(uint32_t(combo->TreeGetCurSel()))), StyleName());
    EXPECT_EQ(Column(grid, 0), std::vector<std::u16string>{u"Tag"});
    EXPECT_EQ(Column(grid, 1), std::vector<std::u16string>{u"Value"});
    for (uint32_t id : {UISTYLEPAGE_SAVE_ID, UISTYLEPAGE_RESTORE_ID})
        EXPECT_NE(page->DbFindChildId(id), nullptr) << id;
}

TEST_F(UIStylePage, PickingASetSelectsItAtOnceAndKeepsItsNameForTheNextSession)
{
    const struct Case {
        uint32_t from;       // the control that reports the pick
        const char16_t* picked;
        const char16_t* selected;
    } cases[] = {
        {UISTYLEPAGE_COMBO_ID, u"Light Blue", u"Light Blue"},
        {UISTYLEPAGE_COMBO_ID, u"Dark Gradients", u"Dark Gradients"},
        {FGPAGE_GRID_ID, u"Default", u"Dark Gradients"},   // only the combo's picks count
    };
    for (const Case& c : cases) {
        Pick(c.from, IndexOf(c.picked));
        EXPECT_EQ(StyleName(), c.selected);
        EXPECT_EQ(std::u16string(Session()->uiStyleName->StrText()), c.selected);
    }
    // An index the list does not hold selects nothing.
    Pick(UISTYLEPAGE_COMBO_ID, 17);
    EXPECT_EQ(StyleName(), u"Dark Gradients");
}

TEST_F(UIStylePage, TheButtonsOnlyRedraw)
{
    const std::u16string before = StyleName();
    const std::u16string kept = Session()->uiStyleName->StrText();
    for (uint32_t id : {UISTYLEPAGE_SAVE_ID, UISTYLEPAGE_RESTORE_ID}) {
        auto* button = static_cast<IMObject*>(page->DbFindChildId(id));
        ASSERT_NE(button, nullptr);
        MSGS_BtnNotify n{id, button, 0};
        EXPECT_EQ(page->Msg(MSG_BtnNotify, &n), nullptr);
    }
    EXPECT_EQ(StyleName(), before);
    EXPECT_EQ(Column(grid, 0), std::vector<std::u16string>{u"Tag"});
    EXPECT_EQ(std::u16string(Session()->uiStyleName->StrText()), kept);
}
