// A combo box on a real X server, used by another X client (xdotool) as a
// user would: a click on the drop button opens the drop-down as a popup
// window under the field, and a click on an entry there puts its text into
// the field, tells the owner and closes the drop-down. With KV_COMBO_SHOTS
// naming a folder, pictures of the screen (import -window root) are left
// there with the drop-down open and after the choice, to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "panekit/render/IDraw.h"

namespace {

class ComboDisplayOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_TreeDropDown)
            list = static_cast<IMObject*>(parm);
        if (id == MSG_TreeSelChanged)
            chosen.push_back(static_cast<MSGS_CtlNotify*>(parm)->value);
        return nullptr;
    }
    IMObject* list = nullptr;
    std::vector<uint32_t> chosen;
};

} // namespace

class ComboDisplay : public WinFixture {
protected:
    bool ClickAt(int32_t x, int32_t y)
    {
        return RunXClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_COMBO_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(ComboDisplay, TheRealPointerPicksAnEntryFromTheDropDownDisplay)
{
    ComboDisplayOwner owner;
    const CTRLLOC loc{CTRLLOC_WINDOW, 40, 40, 260, 64, 0};
    IComboCtl* combo = MakeComboCtl(m_win, 12, &loc, 140);
    ASSERT_NE(combo, nullptr);
    combo->CtlSetNotify(&owner);
    for (const char16_t* t : {u"Millimetres", u"Centimetres", u"Metres", u"Inches", u"Feet"})
        combo->TreeAddItem(t, uint32_t(t[0]));
    m_win->WinRebuild();
    Settle();
    EXPECT_EQ(std::u16string(combo->EditGetText()), u"Millimetres");

    // The drop button sits at the right end of the field.
    auto* field = static_cast<IDbObject*>(combo->DbFindChildId(COMBO_FIELD_ID));
    ASSERT_NE(field, nullptr);
    IMObject* button = field->DbFindChildId(COMBO_BUTTON_ID);
    ASSERT_NE(button, nullptr);
    RECT b{};
    button->Msg(MSG_CtlSRect, &b);
    ASSERT_TRUE(ClickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2))
        << "xdotool is missing or failed: scripts/deps.sh installs it";
    ASSERT_TRUE(RunUntil([&] { return pgp[hWinSys111] != nullptr && owner.list; }));
    Settle();
    Shot("combo-open.png");

    // The drop-down hangs under the field, as wide as the combo.
    RECT c{};
    combo->Msg(MSG_CtlSRect, &c);
    int32_t r[4] = {};
    static_cast<IWindow*>(pgp[hWinSys111])->WinGetRect(r);
    EXPECT_EQ(r[0], c.left);
    EXPECT_EQ(r[1], c.bottom);
    EXPECT_EQ(r[3], 140);

    // The fourth entry, in the middle of its row.
    auto* list = AsView<IControl>(owner.list);
    RECT l{};
    list->Msg(MSG_CtlSRect, &l);
    auto* draw = list->CtlGetDraw();
    ASSERT_NE(draw, nullptr);
    const int32_t row = draw->DrawGetLineHeight() + 4;
    ASSERT_TRUE(ClickAt(l.left + 40, l.top + 3 * row + row / 2));
    ASSERT_TRUE(RunUntil([&] { return !owner.chosen.empty(); }));
    EXPECT_EQ(owner.chosen, (std::vector<uint32_t>{3}));
    EXPECT_EQ(std::u16string(combo->EditGetText()), u"Inches");
    EXPECT_TRUE(RunUntil([&] { return pgp[hWinSys111] == nullptr; }));
    Settle();
    Shot("combo-chosen.png");
}
