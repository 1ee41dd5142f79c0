// The combo box on the headless display: the field follows the first item
// added and the chosen one, the owner hears the choice with the combo's id,
// and the drop button opens the drop-down as a popup window under the
// field, as wide as the combo plus one pixel and as high as it was told.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <vector>

#include "../window/WinFixture.h"

namespace {

// Owner notices carry kComboId, and the drop-down's height is kDropHeight.
constexpr uint32_t kComboId = 40;
constexpr uint32_t kDropHeight = 120;

// Logs every message id in order. It keeps the last choice, each list handed over by a drop-down
// notice and the text of the last enter.
class ComboOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        if (id == MSG_TreeSelChanged)
            choice = *static_cast<MSGS_CtlNotify*>(parm);
        if (id == MSG_TreeDropDown)
            dropLists.push_back(static_cast<IMObject*>(parm));
        if (id == MSG_EditEnter)
            entered = static_cast<MSGS_EditText*>(parm)->text;
        return nullptr;
    }
    size_t Count(uint32_t id) const
    {
        size_t n = 0;
        for (uint32_t i : ids)
            n += i == id;
        return n;
    }
    std::vector<uint32_t> ids;
    MSGS_CtlNotify choice{};
    std::vector<IMObject*> dropLists;
    std::u16string entered;
};

} // namespace

class Combo : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        const CTRLLOC loc{CTRLLOC_WINDOW, 20, 30, 220, 54, 0};
        combo = MakeComboCtl(m_win, kComboId, &loc, kDropHeight);
        ASSERT_NE(combo, nullptr);
        combo->CtlSetNotify(&owner);
        // Rebuilding the window gives the combo its rectangle before any test measures it.
        m_win->WinRebuild();
    }
    std::u16string FieldText() { return combo->EditGetText(); }
    void Press(bool down)
    {
        // Acts as the drop button's own notice, with 1 for a press and 0 for a release.
        MSGS_BtnNotify n{COMBO_BUTTON_ID, nullptr, uint8_t(down ? 1 : 0)};
        combo->Msg(MSG_BtnNotify, &n);
    }
    // The open drop-down window is found in this global slot, so nullptr means none is open.
    IWindow* Popup() { return static_cast<IWindow*>(pgp[hWinSys111]); }

    ComboOwner owner;
    IComboCtl* combo = nullptr;
};

TEST_F(Combo, TheFieldShowsTheFirstItemAddedThoughNothingIsSelected)
{
    combo->TreeAddItem(u"Inches", 1);
    // Clearing the items also empties the field.
    combo->TreeClear();
    EXPECT_EQ(FieldText(), u"");
    combo->TreeAddItem(u"Feet", 2);
    combo->TreeAddItem(u"Yards", 3);
    EXPECT_EQ(FieldText(), u"Feet");
    EXPECT_EQ(combo->TreeGetCurSel(), -1);
    EXPECT_EQ(MsgU32(combo->Msg(MSG_DbOType, nullptr)), DBOTYPE_COMBO);
    // The rest of the tree protocol is the list's.
    EXPECT_EQ(combo->TreeFindText(u"yards"), 1);
    EXPECT_EQ(combo->TreeFindData(2), 0);
    EXPECT_EQ(combo->TreeGetItemData(1), 3u);

    combo->TreeSetCurSel(1);
    EXPECT_EQ(FieldText(), u"Yards");
    EXPECT_EQ(combo->TreeGetCurSel(), 1);
}

TEST_F(Combo, TheDropButtonOpensTheListUnderTheFieldAndAChoiceClosesIt)
{
    for (const char16_t* t : {u"Red", u"Green", u"Blue"})
        combo->TreeAddItem(t, uint32_t(t[0]));
    Press(true);
    ASSERT_EQ(owner.dropLists.size(), 1u);
    IWindow* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->WinGetType(), WT_POPUP);

    RECT s{};
    combo->Msg(MSG_CtlSRect, &s);
    int32_t r[4] = {};
    // The popup rectangle is x, y, width, height. Its width is the combo's right minus its left
    // plus one.
    popup->WinGetRect(r);
    EXPECT_EQ(r[0], s.left);
    EXPECT_EQ(r[1], s.bottom);
    const RECT* c = combo->CtlGetRect();
    EXPECT_EQ(r[2], c->right - c->left + 1);
    EXPECT_EQ(r[3], int32_t(kDropHeight));

    // The list in the drop-down reports a choice as it would on a click.
    auto* list = static_cast<IMObject*>(owner.dropLists[0]);
    ASSERT_NE(list, nullptr);
    // The choice arrives as the combo hears it from its list. Value 2 is the third item, "Blue".
    MSGS_CtlNotify pick{COMBO_LIST_ID, list, 2};
    combo->Msg(MSG_TreeSelChanged, &pick);
    EXPECT_EQ(FieldText(), u"Blue");
    // The owner sees the combo's id but the list as sender.
    EXPECT_EQ(owner.choice.id, kComboId);
    EXPECT_EQ(owner.choice.sender, list);
    EXPECT_EQ(owner.choice.value, 2u);
    // A choice closes the drop-down.
    EXPECT_EQ(Popup(), nullptr);

    // It opens again.
    Press(true);
    EXPECT_NE(Popup(), nullptr);
    EXPECT_EQ(owner.dropLists.size(), 2u);
}

TEST_F(Combo, TheDropButtonClosesWhatItOpened)
{
    struct Case {
        std::vector<bool> downs;
        size_t dropNotices;
        bool open;
    };
    // Each case presses in order and counts the drop-down notices. A second press closes without a
    // new notice. Three presses open, close and open again, giving two notices.
    const Case cases[] = {
        {{true}, 1, true},
        {{true, true}, 1, false},        // the same press again closes
        {{true, false}, 2, false},       // a release closes by the button
        {{false}, 0, false},
        {{true, true, true}, 2, true},
    };
    for (const Case& c : cases) {
        owner.dropLists.clear();
        for (bool down : c.downs)
            Press(down);
        EXPECT_EQ(owner.dropLists.size(), c.dropNotices) << c.downs.size();
        EXPECT_EQ(Popup() != nullptr, c.open) << c.downs.size();
        // Closing between cases means each case starts with nothing open.
        combo->Msg(MSG_WinMgrCloseDropDowns, nullptr);
        EXPECT_EQ(Popup(), nullptr);
    }
}

TEST_F(Combo, EnterHidingAndFocusLossCloseTheDropDown)
{
    combo->TreeAddItem(u"One", 1);
    struct Case {
        const char* name;
        void (*close)(IComboCtl*);
    };
    const Case cases[] = {
        {"enter", [](IComboCtl* c) {
             MSGS_EditText t{u"typed", nullptr};
             c->Msg(MSG_EditEnter, &t);
         }},
        {"hide", [](IComboCtl* c) { c->CtlShow(false); }},
        {"focus", [](IComboCtl* c) { c->Msg(MSG_EditFocusLost, nullptr); }},
    };
    for (const Case& c : cases) {
        // Shown again each time, because the hide case leaves the combo hidden.
        combo->CtlShow(true);
        Press(true);
        ASSERT_NE(Popup(), nullptr) << c.name;
        c.close(combo);
        EXPECT_EQ(Popup(), nullptr) << c.name;
    }
    // Only the enter case passes text on to the owner.
    EXPECT_EQ(owner.entered, u"typed");
}

TEST_F(Combo, GoesCleanlyWhileItsDropDownIsOpen)
{
    combo->TreeAddItem(u"One", 1);
    Press(true);
    ASSERT_NE(Popup(), nullptr);
    // Releasing the combo also takes its open drop-down window away.
    combo->Release();
    EXPECT_EQ(Popup(), nullptr);
}
