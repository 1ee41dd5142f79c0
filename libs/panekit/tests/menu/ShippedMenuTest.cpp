// The drop-down of the shipped File menu (set 5, menu 2) with the real menu
// manager: its rows and its accelerator column.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "PopupFixture.h"
#include "panekit/style/IUIStyleMgr.h"

namespace {

// The shipped file as the manager reads 8-bit text: one unit per byte.
std::u16string ShippedText(const char* name)
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : "../../../..") + "/rsc/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::u16string(bytes.begin(), bytes.end());
}

// Keeps the texts painted right-aligned: the accelerator column.
class StyleSpy : public IUIStyleMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_UIStylePaintText) {
            auto* m = static_cast<MSGS_UIStylePaintText*>(parm);
            (m->align == 2 ? right : left).emplace_back(m->text);
        }
        if (id == MSG_UIStylePaintLine)
            ++lines;
        return nullptr;
    }
    std::vector<std::u16string> left, right;
    int lines = 0;
};

} // namespace

class ShippedMenus : public PopupFixture {};

TEST_F(ShippedMenus, TheFileMenuOfSetFiveHasSeventeenRowsAndAnAcceleratorColumn)
{
    IMenuMgr* real = MakeMenuMgr();
    const std::u16string text = ShippedText("kvw.mnu");
    ASSERT_FALSE(text.empty());
    real->MenuMgrParse(text.c_str());
    ASSERT_NE(real->MenuMgrGetSet(5), nullptr);
    pgp[hMenuMgr] = real;
    menus->Release();
    menus = nullptr;

    IControl* popup = MakePopupMenuD(owner, 0, 0, 5, 2, 0);
    ASSERT_NE(popup, nullptr);
    // The widths the manager's records give, at 7 pixels a unit.
    size_t label = 0, accel = 0;
    for (const MENUITEM* e = real->MenuMgrGetSet(5); e->menu; ++e) {
        if (e->menu != 2 || e->id == 1)
            continue;
        label = std::max(label, e->label ? std::char_traits<char16_t>::length(e->label) : 0);
        accel = std::max(accel, e->accelText ? std::char_traits<char16_t>::length(e->accelText) : 0);
    }
    const std::vector<int32_t> r = WindowRect(popup);
    EXPECT_EQ(r[3], 17 * 23 + 8);   // "Main..." skipped, the separators counted
    EXPECT_EQ(r[2], int32_t(label * 7 + 42 + accel * 7 + 2));

    StyleSpy spy;
    IMObject* style = pgp[hUIStyleMgr];
    pgp[hUIStyleMgr] = &spy;
    popup->CtlDraw();
    pgp[hUIStyleMgr] = style;
    EXPECT_EQ(spy.left.size() + size_t(spy.lines), 17u);
    for (const char16_t* key : {u"^O", u"^P", u"^S", u"^A"})
        EXPECT_NE(std::find(spy.right.begin(), spy.right.end(), key), spy.right.end()) << std::string(key, key + 2);
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

// A key the user types into the command line is an accelerator only on an
// empty line, so an accelerator that is a plain character (no Ctrl, no Alt)
// takes the first letter of every typed command beginning with it: "REDO"
// typed over a drawing would start the item of "R" instead.
TEST_F(ShippedMenus, NoAcceleratorOfAShippedMenuIsACharacterATypedCommandBeginsWith)
{
    for (const char* name : {"kvw.mnu", "mb.mnu"}) {
        ObjRef<IMenuMgr> real(MakeMenuMgr());
        const std::u16string text = ShippedText(name);
        ASSERT_FALSE(text.empty()) << name;
        real->MenuMgrParse(text.c_str());
        int sets = 0;
        for (uint32_t set = 1; set < 64; ++set) {
            const MENUITEM* e = real->MenuMgrGetSet(set);
            if (!e)
                continue;
            ++sets;
            for (; e->menu; ++e) {
                const bool typed = e->key >= 0x20 && e->key < 0x7F && !(e->flags & (MIF_CTRL | MIF_ALT));
                EXPECT_FALSE(typed) << name << " set " << set << " menu " << e->menu << " key " << char(e->key);
            }
        }
        EXPECT_GT(sets, 0) << name;
    }
}
