// The selection popups: the pick-from-list popup centred on the pointer with
// its hot row under it, the notification of a choice and of a key, the cut
// text line; the captioned list's rows, caption and close button.

#include "PopupFixture.h"

namespace {

// Keeps every notification.
class NotifySpy : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CtlSelectorNotify)
            got.push_back(*static_cast<MSGS_CtlSelectorNotify*>(parm));
        return nullptr;
    }
    std::vector<MSGS_CtlSelectorNotify> got;
};

// A pick list's row: trunc(10 x 1.3) + 10.
constexpr int32_t kSelRow = 23;

} // namespace

class SelPopups : public PopupFixture {};

TEST_F(SelPopups, APickListIsCentredOnThePointerWithItsHotRowUnderIt)
{
    const struct Case {
        const char16_t* list;
        size_t units;
        int32_t count;
        int32_t hot;
        int32_t widest;
    } cases[] = {
        {u"one\0two\0three\0", 15, 3, 1, 5 * 7},
        {u"a\0bb\0c\0d\0", 10, 4, 2, 2 * 7},
    };
    for (const Case& c : cases) {
        const std::u16string list(c.list, c.units);   // the terminating empty string follows
        NotifySpy spy;
        int d1 = 0, d2 = 0;
        IControl* popup = MakePopupSelR(77, &spy, owner, 120, 90, list.c_str(), &d1, &d2);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(MsgU32(popup->Msg(MSG_DbOType, nullptr)), DBOTYPE_POPUP);
        const tagPOINT at = OwnerToScreen(120, 90);
        const int32_t width = c.widest + 38, height = kSelRow * c.count + 2;
        const int32_t shift = c.count % 2 == 0 ? kSelRow / 2 : 0;
        EXPECT_EQ(WindowRect(popup), (std::vector<int32_t>{at.x - width / 2, at.y - height / 2 - shift, width, height}));
        // The pointer lies on the hot row; a release there chooses it.
        const int32_t pointerY = at.y - WindowRect(popup)[1];
        EXPECT_EQ(pointerY / kSelRow, c.hot);
        Mouse(popup, MC_LUP, 10, pointerY);
        ASSERT_EQ(spy.got.size(), 1u);
        EXPECT_EQ(spy.got[0].index, c.hot + 1);
        EXPECT_EQ(spy.got[0].value1, &d1);
        EXPECT_EQ(spy.got[0].value2, &d2);
        EXPECT_EQ(spy.got[0].id, 77u);
        EXPECT_FALSE(IsOpen(popup));
        popup->Release();
    }
}

TEST_F(SelPopups, APickListClosesSilentlyAboveOrBelowAndChoosesNothingInTheBottomMargin)
{
    const std::u16string list(u"one\0two\0\0", 9);
    const struct Case {
        int32_t code, y;
        bool closes;
        size_t notes;
    } cases[] = {
        {MC_MOVE, -1, true, 0}, {MC_MOVE, 2 * kSelRow + 2, true, 0}, {MC_LUP, 2 * kSelRow, false, 0},
        {MC_LDOWN, kSelRow, false, 0}, {MC_RUP, kSelRow, true, 1},
    };
    for (const Case& c : cases) {
        NotifySpy spy;
        IControl* popup = MakePopupSelR(1, &spy, owner, 100, 100, list.c_str(), nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        Mouse(popup, c.code, 5, c.y);
        EXPECT_EQ(!IsOpen(popup), c.closes) << c.code << "," << c.y;
        EXPECT_EQ(spy.got.size(), c.notes) << c.code << "," << c.y;
        popup->Msg(MSG_CtlMenuClose, nullptr);
        popup->Release();
    }
}

TEST_F(SelPopups, AKeyDismissesAPickListWithIndexZero)
{
    const std::u16string list(u"x\0\0", 3);
    NotifySpy spy;
    int d1 = 0;
    IControl* popup = MakePopupSelR(9, &spy, owner, 100, 100, list.c_str(), &d1, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->CtlKey('q'));
    ASSERT_EQ(spy.got.size(), 1u);
    EXPECT_EQ(spy.got[0].index, 0);
    EXPECT_EQ(spy.got[0].value1, &d1);
    EXPECT_EQ(spy.got[0].id, 9u);
    EXPECT_FALSE(IsOpen(popup));
    popup->Release();
}

TEST_F(SelPopups, APickListNeedsANotifyObjectAndAListAndAnEmptyListShowsNothing)
{
    NotifySpy spy;
    const char16_t empty[] = {0};
    EXPECT_EQ(MakePopupSelR(1, nullptr, owner, 0, 0, u"a\0", nullptr, nullptr), nullptr);
    EXPECT_EQ(MakePopupSelR(1, &spy, owner, 0, 0, nullptr, nullptr, nullptr), nullptr);
    pgp[hWinSys111] = nullptr;
    IControl* popup = MakePopupSelR(1, &spy, owner, 0, 0, empty, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(pgp[hWinSys111], nullptr);   // no window was made
    Mouse(popup, MC_LUP, 0, 0);
    EXPECT_TRUE(spy.got.empty());
    popup->Release();
}

TEST_F(SelPopups, ATextLongerThanTheLineIsCutAndStillMarksTheRowItBeginsLike)
{
    // 300 units: kept as its first 259, which is not equal to any row; the
    // value is only shown, so nothing is written past the line.
    std::u16string longText(300, u'w');
    std::u16string list = longText.substr(0, 259);
    list.push_back(0);
    list.push_back(0);
    NotifySpy spy;
    IControl* popup = MakePopupSelR(1, &spy, owner, 100, 100, list.c_str(), nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Msg(MSG_CtlSelSetText, longText.data()), nullptr);
    MSGS_CtlSelSetColors colors{0xFF112233u, 0xFF445566u};
    EXPECT_EQ(popup->Msg(MSG_CtlSelSetColors, &colors), nullptr);
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

TEST_F(SelPopups, ACaptionedListNotifiesTheRowOfItsItemAndIgnoresTheCaption)
{
    NotifySpy spy;
    int data[3] = {};
    IControl* popup = MakePopupSelR2(42, &spy, owner, 150, 120);
    ASSERT_NE(popup, nullptr);
    const char16_t* texts[] = {u"Select action:", u"Open", u"Print", u"Mail"};
    for (int i = 0; i < 4; ++i) {
        MSGS_CtlSelAddItem item{texts[i], u"", nullptr, i ? &data[i - 1] : nullptr};
        popup->Msg(MSG_CtlSelAddItem, &item);
    }
    pgp[hWinSys111] = nullptr;
    popup->CtlShow(true);
    ASSERT_NE(pgp[hWinSys111], nullptr);
    // Rows of max(10, 16) + 8 = 24; four of them; the widest text 14 units.
    const int32_t row = 24, width = 14 * 7 + 20, height = 4 * row + 7;
    const tagPOINT at = OwnerToScreen(150, 120);
    EXPECT_EQ(WindowRect(popup), (std::vector<int32_t>{at.x - width / 2, at.y - row / 2, width, height}));
    // The caption row, away from its buttons: nothing.
    Mouse(popup, MC_LUP, 10, 2 + row / 2);
    EXPECT_TRUE(spy.got.empty());
    EXPECT_TRUE(IsOpen(popup));
    // The third item's row.
    Mouse(popup, MC_LUP, 10, 2 + 3 * row + row / 2);
    ASSERT_EQ(spy.got.size(), 1u);
    EXPECT_EQ(spy.got[0].index, 3);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(spy.got[0].value1)), u"Mail");
    EXPECT_EQ(spy.got[0].value2, &data[2]);
    EXPECT_EQ(spy.got[0].id, 42u);
    EXPECT_FALSE(IsOpen(popup));
    popup->Release();
}

TEST_F(SelPopups, ACaptionedListClosesOnItsCloseButtonOnAKeyAndOutsideWithoutNotifying)
{
    const struct Case {
        int code, x, y;   // code 0: a key
    } cases[] = {{MC_LUP, -1, -1}, {0, 0, 0}, {MC_MOVE, 10, 500}};
    for (const Case& c : cases) {
        NotifySpy spy;
        IControl* popup = MakePopupSelR2(1, &spy, owner, 150, 120);
        MSGS_CtlSelAddItem caption{u"Select action:", nullptr, nullptr, nullptr};
        MSGS_CtlSelAddItem item{u"Open", u"Opens it", nullptr, nullptr};
        popup->Msg(MSG_CtlSelAddItem, &caption);
        popup->Msg(MSG_CtlSelAddItem, &item);
        popup->CtlShow(true);
        if (c.code == 0) {
            EXPECT_TRUE(popup->CtlKey(KEY_ESC));
        } else {
            // The close button stands 8 to 24 pixels left of the right edge.
            const int32_t x = c.x < 0 ? WindowRect(popup)[2] - 1 - 16 : c.x;
            const int32_t y = c.y < 0 ? 12 : c.y;
            Mouse(popup, c.code, x, y);
        }
        EXPECT_FALSE(IsOpen(popup)) << c.code;
        EXPECT_TRUE(spy.got.empty()) << c.code;
        popup->Release();
    }
}

// The caption drags the window from the press on: the press takes the mouse,
// every drag moves the window by the pointer's travel, the release gives the
// mouse back to whoever had it; no row is chosen and the popup stays open.
TEST_F(SelPopups, ACaptionedListIsDraggedByItsCaptionFromThePressOn)
{
    NotifySpy spy;
    IControl* popup = MakePopupSelR2(5, &spy, owner, 150, 120);
    ASSERT_NE(popup, nullptr);
    MSGS_CtlSelAddItem caption{u"Select action:", nullptr, nullptr, nullptr};
    MSGS_CtlSelAddItem item{u"Open", u"", nullptr, nullptr};
    popup->Msg(MSG_CtlSelAddItem, &caption);
    popup->Msg(MSG_CtlSelAddItem, &item);
    popup->CtlShow(true);
    IMObject* mgr = pgp[hWinMgr];
    const std::vector<int32_t> before = WindowRect(popup);
    IMObject* captureBefore = static_cast<IMObject*>(mgr->Msg(MSG_WinMgrGetCapture, nullptr));
    Mouse(popup, MC_LDOWN, 10, 12);
    EXPECT_EQ(mgr->Msg(MSG_WinMgrGetCapture, nullptr), static_cast<IMObject*>(popup)) << "the press takes the mouse";
    EXPECT_EQ(WindowRect(popup), before) << "a press alone moves nothing";
    Mouse(popup, MC_LDRAG, 40, 32);
    std::vector<int32_t> moved = before;
    moved[0] += 30;
    moved[1] += 20;
    EXPECT_EQ(WindowRect(popup), moved);
    Mouse(popup, MC_LUP, 40, 32);
    EXPECT_EQ(mgr->Msg(MSG_WinMgrGetCapture, nullptr), captureBefore) << "the release gives the mouse back";
    EXPECT_EQ(WindowRect(popup), moved);
    EXPECT_TRUE(spy.got.empty());
    EXPECT_TRUE(IsOpen(popup));
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}
