// "$REQPICK1" and "$REQPICK1RO": clicked and typed picks of one object.

#include <gtest/gtest.h>

#include "RequestFixture.h"

namespace {

// Two boxes overlap in x 10 to 12 and y 10 to 14. The first is added before the second, so typed
// and clicked picks resolve the overlap differently.
class PickRequests : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        // Two boxes overlapping along x = 10 to 12 at y = 10.
        first = doc->AddBox({10, 10}, {20, 20});
        second = doc->AddBox({4, 10}, {12, 14});
    }
    BoxEntity* first = nullptr;
    BoxEntity* second = nullptr;
};

// The same typed cases run against both request names. A pair of numbers picks the first listed
// object that contains the point, while three values, one value, a miss or a keyword all end with
// MSG_CmdBreak.
TEST_F(PickRequests, TypedPointsPickTheFirstObjectHit)
{
    const struct {
        const char16_t* typed;
        uint32_t msg;
        int which;            // 0 none, 1 first, 2 second
    } cases[] = {
        {u"20,15", MSG_CmdEnt, 1},
        {u"4,12", MSG_CmdEnt, 2},
        // Both under the point: the first in the list.
        {u"11,10", MSG_CmdEnt, 1},
        {u"20,15,0", MSG_CmdBreak, 0},
        {u"20", MSG_CmdBreak, 0},
        {u"60,40", MSG_CmdBreak, 0},
        // A keyword is no pair of numbers.
        {u"EPT", MSG_CmdBreak, 0},
    };
    for (const char16_t* name : {u"$REQPICK1", u"$REQPICK1RO"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Ascii(name) + " " + Ascii(c.typed));
            Outcomes().clear();
            Ask(name);
            // While it waits, the pick request occupies the hCmdEngine94 slot, and once it ends
            // the slot is empty again.
            EXPECT_TRUE(pgp[hCmdEngine94] == Current());
            Type(c.typed);
            ASSERT_EQ(Outcomes().size(), 1u);
            EXPECT_EQ(Outcomes()[0].msg, c.msg);
            IMObject* want = c.which == 1 ? first : c.which == 2 ? second : nullptr;
            EXPECT_TRUE(reinterpret_cast<IMObject*>(Outcomes()[0].word) == want);
            EXPECT_EQ(pgp[hCmdEngine94], nullptr);
            mgr->CmdMgrAbortAll();
        }
    }
}

// A click in the overlap picks the later-added box, the reverse of a typed point. Clicking empty
// space still ends with MSG_CmdEnt, carrying a null object rather than a break.
TEST_F(PickRequests, AClickPicksTheObjectDrawnOnTop)
{
    const struct {
        const char* what;
        GPOINT2D at;
        int which;
    } cases[] = {
        {"one object", {20, 15}, 1},
        {"both: the last drawn", {11, 10}, 2},
        {"empty space gives no object", {40, 40}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQPICK1");
        Mouse(MC_MOVE, PixelX(c.at.x), PixelY(c.at.y));
        IMObject* want = c.which == 1 ? first : c.which == 2 ? second : nullptr;
        // The object under the cursor is kept for the parent's feedback.
        EXPECT_TRUE(pgp[hHitEnt] == want);
        Mouse(MC_LDOWN, PixelX(c.at.x), PixelY(c.at.y));
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdEnt);
        EXPECT_TRUE(reinterpret_cast<IMObject*>(Outcomes()[0].word) == want);
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(PickRequests, TheRightButtonAndAnotherDocumentEndWithoutAnObject)
{
    Ask(u"$REQPICK1");
    // The pick request does not claim right clicks, so the right button ends it with MSG_CmdBreak.
    EXPECT_EQ(MsgU32(Current()->Msg(MSG_CmdAllowRClick, nullptr)), 0u);
    Mouse(MC_RDOWN, 40, 40);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);

    MsgRecorder other;
    Outcomes().clear();
    Ask(u"$REQPICK1");
    // Pointing the command's document at another object makes a click on a real box end without an
    // object.
    pgp[hCmdDoc] = &other;
    Mouse(MC_LDOWN, PixelX(20), PixelY(15));
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);
}

// Drawing the cursor asks the given engine for one pick-box cursor and lets the parent request
// draw its own cursor once.
TEST_F(PickRequests, TheCursorIsAPickBoxAndTheParentsOwn)
{
    Ask(u"$REQPICK1");
    MsgRecorder engine;
    GPOINT3D at{1, 2, 0};
    MSGS_CmdDrawCsr d{nullptr, reinterpret_cast<IGeoProc*>(&engine), &at};
    Current()->Msg(MSG_CmdDrawCsr, &d);
    EXPECT_EQ(engine.Count(MSG_GPPickCsr), 1);
    EXPECT_EQ(AskLog::Get().cursorDraws, 1);
}

}  // namespace
