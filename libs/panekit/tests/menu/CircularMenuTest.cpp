// The circular menu: the sector under the pointer (the centre circle, the
// ring counterclockwise from the east, beyond the outer radius), what a
// release there chooses, and nested menus owned by the menu that opens them.

#include <algorithm>
#include <cmath>

#include "PopupFixture.h"
#include "panekit/images/IImageMgr.h"

namespace {

// The ring's centre in the popup's pixels: half the 141-pixel width, plus 1.
constexpr int32_t kCentre = 71;

} // namespace

class CircularMenus : public PopupFixture {
protected:
    // Menu 201: the navigation entry in the centre, then count ring entries
    // running "R1;", "R2;" and so on.
    void Ring(int count)
    {
        Entry(201, -1, 1, u"Main...");
        for (int i = 1; i <= count; ++i) {
            const char16_t command[] = {u'R', char16_t(u'0' + i % 10), u';', 0};
            Entry(201, 201, 0, u"Ring", nullptr, Keep(command));
        }
        EndSet();
    }
};

TEST_F(CircularMenus, AReleaseChoosesTheSectorOfThePointersDirection)
{
    Ring(9);
    const struct Case {
        const char* what;
        int32_t dx, dy;            // from the centre, y up
        const char16_t* command;   // null: nothing run
        bool closes;
        int ends;                  // statements ended
    } cases[] = {
        {"10 px from the centre", 10, 0, nullptr, true, 1},
        {"east, 40 px", 40, 0, u"R1;", true, 0},
        {"north, 40 px", 0, 40, u"R5;", true, 0},
        {"just below east", 40, -1, u"R1;", true, 0},
        {"north-east", 30, 30, u"R3;", true, 0},
        {"a sector without an entry", 0, -40, nullptr, false, 0},   // sector 13
        {"71 px away", 71, 0, nullptr, true, 0},
    };
    for (const Case& c : cases) {
        IControl* popup = MakePopupMenuC(owner, 200, 150, 5, 201, 0);
        ASSERT_NE(popup, nullptr) << c.what;
        EXPECT_EQ(WindowRect(popup)[2], 141);
        ScriptTarget target;
        popup->Msg(MSG_CtlSetUserData, &target);
        Mouse(popup, MC_LUP, kCentre + c.dx, kCentre - c.dy);
        if (c.command) {
            EXPECT_EQ(target.commands, (std::vector<std::u16string>{c.command})) << c.what;
        } else {
            EXPECT_TRUE(target.commands.empty()) << c.what;
        }
        EXPECT_EQ(!IsOpen(popup), c.closes) << c.what;
        EXPECT_EQ(target.ends, c.ends) << c.what;
        popup->Msg(MSG_CtlMenuClose, nullptr);
        popup->Release();
    }
}

TEST_F(CircularMenus, OnlyTheFirstSixteenRingEntriesAreShownAndChosen)
{
    Ring(20);
    IControl* popup = MakePopupMenuC(owner, 200, 150, 5, 201, 0);
    ASSERT_NE(popup, nullptr);
    ScriptTarget target;
    popup->Msg(MSG_CtlSetUserData, &target);
    // Sector 16 lies just clockwise of east.
    const double a = 6.283185307 * 15.0 / 16.0;
    Mouse(popup, MC_LUP, kCentre + int32_t(50 * std::cos(a)), kCentre - int32_t(50 * std::sin(a)));
    EXPECT_EQ(target.commands, (std::vector<std::u16string>{u"R6;"}));   // entry 16
    popup->Release();
}

TEST_F(CircularMenus, EscAndLeavingCancelAFirstLevelMenu)
{
    Ring(3);
    for (int code : {0, int(MC_LEAVE)}) {
        IControl* popup = MakePopupMenuC(owner, 200, 150, 5, 201, 0);
        ASSERT_NE(popup, nullptr);
        if (code == 0) {
            EXPECT_TRUE(popup->CtlKey(KEY_ESC));
        } else {
            Mouse(popup, code, kCentre, kCentre);
        }
        EXPECT_FALSE(IsOpen(popup)) << code;
        popup->Release();
    }
}

TEST_F(CircularMenus, ANestedMenuIsOwnedByTheMenuThatOpensItSoItsEndAndCancelTravelUp)
{
    Entry(201, -1, 1, u"Main...");
    Entry(201, -202, 0, u"More");
    Entry(202, -201, 1, u"Back...");
    Entry(202, 202, 0, u"Inner", nullptr, u"IN;");
    EndSet();
    for (bool choose : {false, true}) {
        owner->heard.clear();
        IControl* popup = MakePopupMenuC(owner, 200, 150, 5, 201, 0);
        ASSERT_NE(popup, nullptr);
        ScriptTarget target;
        popup->Msg(MSG_CtlSetUserData, &target);
        // East on the ring opens menu 202, centred on the pointer.
        Mouse(popup, MC_LUP, kCentre + 40, kCentre);
        ASSERT_TRUE(IsOpen(popup));
        ASSERT_EQ(owner->Heard(MSG_DocMenuChosen), 1u);
        EXPECT_EQ(MsgU32(owner->parms[0]), 202u);
        if (choose) {
            // The nested menu's centre lies at the first one's (111, 71):
            // east of it, its first ring entry runs and ends the whole chain.
            Mouse(popup, MC_LUP, kCentre + 40 + 40, kCentre);
            EXPECT_EQ(target.commands, (std::vector<std::u16string>{u"IN;"}));
            EXPECT_FALSE(IsOpen(popup));
        } else {
            // Esc reaches the nested menu first; it goes, its opener stays.
            pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
            EXPECT_TRUE(IsOpen(popup));
            EXPECT_TRUE(target.commands.empty());
            popup->Msg(MSG_CtlMenuClose, nullptr);
        }
        EXPECT_EQ(owner->Heard(MSG_CtlMenuClose), 0u);
        popup->Release();
    }
}

namespace {

// The image manager with a custom background of the circular menu: every
// other name goes to the real manager. It counts what the menu takes and
// gives back.
class CustomBackgroundImages : public IImageMgr {
public:
    CustomBackgroundImages(IMObject* real, IImage* custom) : m_real(real), m_custom(custom) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ImgMgrGet && m_custom && std::u16string(static_cast<const char16_t*>(parm)) == u"%RscPath/customcmenu.png") {
            ++gets;
            m_custom->AddRef();
            return m_custom;
        }
        if (id == MSG_ImgMgrRelease && parm == m_custom) {
            ++releases;
            m_custom->Release();
            return nullptr;
        }
        return m_real ? m_real->Msg(id, parm) : nullptr;
    }
    int gets = 0;
    int releases = 0;

private:
    IMObject* m_real;
    IImage* m_custom;
};

// Puts the double into the image manager's slot and the real one back.
struct SlotSwap {
    SlotSwap(size_t slot, IMObject* with) : m_slot(slot), m_was(pgp[slot]) { pgp[slot] = with; }
    ~SlotSwap() { pgp[m_slot] = m_was; }
    size_t m_slot;
    IMObject* m_was;
};

} // namespace

TEST_F(CircularMenus, ACustomBackgroundImageIsDrawnInsteadOfTheStockOneAndGivenBackOnClose)
{
    Ring(4);
    constexpr uint32_t kRed = 0xFFFF0000u;
    ObjRef<IImage> custom(MakeImage(141, 141));
    ASSERT_TRUE(custom);
    IMGBITS* bits = custom->ImgGetBits();
    std::fill(bits->pixels, bits->pixels + size_t(bits->width) * bits->height, kRed);
    // Near the top of the disc: neither the centre, the ring's icons nor a
    // sector, so only the background shows there.
    const int32_t px = kCentre, py = 4;
    for (bool withCustom : {true, false}) {
        SCOPED_TRACE(withCustom ? "custom background" : "stock background");
        CustomBackgroundImages images(pgp[hImageMgr], withCustom ? custom.Get() : nullptr);
        SlotSwap swap(hImageMgr, &images);
        IControl* popup = MakePopupMenuC(owner, 200, 150, 5, 201, 0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(images.gets, withCustom ? 1 : 0);
        popup->Msg(MSG_CtlDraw, nullptr);
        IWindow* win = popup->CtlWindow();
        ASSERT_NE(win, nullptr);
        auto* picture = static_cast<IImage*>(win->Msg(MSG_DrawGetImage, nullptr));
        ASSERT_NE(picture, nullptr);
        const uint32_t shown = PicturePx(picture, px, py) | 0xFF000000u;
        if (withCustom) {
            EXPECT_EQ(shown, kRed);
        } else {
            EXPECT_NE(shown, kRed);
        }
        popup->Msg(MSG_CtlMenuClose, nullptr);
        popup->Release();
        EXPECT_EQ(images.releases, images.gets) << "the menu gives back what it took";
    }
}
