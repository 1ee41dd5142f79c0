// The point modifiers typed at a point request: each keyword with the
// answers its requests take, and the point (or none) the point request
// ends with; the cursor trackers and how they nest.

#include <gtest/gtest.h>

#include "RequestFixture.h"
#include "TestEntities.h"

namespace {

// The two lines cross at (5, 0): across runs from (0, 0) to (10, 0) with id 7, and upright runs
// from (5, -5) to (5, 5) with id 8.
class Modifiers : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        across = AddLine({0, 0}, {10, 0}, 7);
        upright = AddLine({5, -5}, {5, 5}, 8);
    }
    LineEntity* AddLine(GPOINT2D a, GPOINT2D b, uint32_t id)
    {
        auto* line = new LineEntity(doc.get(), a, b, id);
        doc->Msg(MSG_DbAppend, line);   // the document's tree holds it
        return line;
    }
    LineEntity* across = nullptr;
    LineEntity* upright = nullptr;
};

struct ModCase {
    const char* what;
    const char16_t* request;
    GPOINT3D last;                          // the last point when the keyword is typed
    std::vector<const char16_t*> answers;   // the keyword first
    bool gives;                             // false: the point request waits on
    GPOINT3D want;
};

TEST_F(Modifiers, EachKeywordGivesItsPointOrNone)
{
    const GPOINT3D o{0, 0, 0};
    // Worked cases on across, which is 10 long. % 25 measures 2.5 from the end nearer the pick: a
    // pick at 9,0 gives 7.5, and the exact middle counts from the start. DIST 3 gives 3 or 7 the
    // same way, while DIST0 and DIST1 fix the end. INT of across and upright gives (5, 0). From
    // last (1, 1): BRNG 0 keeps x and gives (1, 5); PRL projects (4, 3) onto a line through last
    // parallel to across, giving (4, 1); PRP gives (1, 3). SAMEX gives (7, 3, 3) from last x 7.
    const ModCase cases[] = {
        {"% near the start", u"$REQPT2", o, {u"%", u"25", u"1,0"}, true, {2.5, 0, 0}},
        {"% near the end", u"$REQPT2", o, {u"%", u"25", u"9,0"}, true, {7.5, 0, 0}},
        {"% in the middle counts from the start", u"$REQPT2", o, {u"%", u"25", u"5,0"}, true, {2.5, 0, 0}},
        {"%S on one segment", u"$REQPT2", o, {u"%S", u"25", u"9,0"}, true, {7.5, 0, 0}},
        {"DIST near the start", u"$REQPT2", o, {u"DIST", u"3", u"1,0"}, true, {3, 0, 0}},
        {"DIST near the end", u"$REQPT2", o, {u"DIST", u"3", u"9,0"}, true, {7, 0, 0}},
        {"DIST in the middle", u"$REQPT2", o, {u"DIST", u"3", u"5,0"}, true, {3, 0, 0}},
        {"DIST0 ignores the pick", u"$REQPT2", o, {u"DIST0", u"3", u"9,0"}, true, {3, 0, 0}},
        {"DIST1 ignores the pick", u"$REQPT2", o, {u"DIST1", u"3", u"1,0"}, true, {7, 0, 0}},
        {"EPT nearer end", u"$REQPT2", o, {u"EPT", u"8,0"}, true, {10, 0, 0}},
        {"ept in lower case", u"$REQPT2", o, {u"ept", u"2,0"}, true, {0, 0, 0}},
        {"MID", u"$REQPT2", o, {u"MID", u"2,0"}, true, {5, 0, 0}},
        {"ORG", u"$REQPT2", o, {u"ORG", u"8,0"}, true, {0, 0, 0}},
        {"CEN of a line", u"$REQPT2", o, {u"CEN", u"8,0"}, true, {5, 0, 0}},
        {"ON", u"$REQPT2", o, {u"ON", u"3,0"}, true, {3, 0, 0}},
        {"TAN gives no point", u"$REQPT2", o, {u"TAN", u"3,0"}, false, {}},
        {"DEG gives no point", u"$REQPT2", o, {u"DEG", u"45", u"3,0"}, false, {}},
        {"a pick of nothing", u"$REQPT2", o, {u"MID", u"40,40"}, false, {}},
        {"INT of two lines", u"$REQPT2", o, {u"INT", u"2,0", u"5,3"}, true, {5, 0, 0}},
        {"FIXD keeps z 0", u"$REQPT3", {0, 0, 2}, {u"FIXD", u"5", u"10,0,7"}, true, {5, 0, 0}},
        {"REF then @", u"$REQPT2", o, {u"REF", u"3,3,0", u"@1,1"}, true, {4, 4, 0}},
        {"SAMEX", u"$REQPT3", {7, 1, 2}, {u"SAMEX", u"3,3,3"}, true, {7, 3, 3}},
        {"SAMEY", u"$REQPT3", {7, 1, 2}, {u"SAMEY", u"3,3,3"}, true, {3, 1, 3}},
        {"SAMEZ", u"$REQPT3", {7, 1, 2}, {u"SAMEZ", u"3,3,3"}, true, {3, 3, 2}},
        {"a number at SAMEX", u"$REQPT3", {7, 1, 2}, {u"SAMEX", u"4"}, false, {}},
        {"a number at SAMEY", u"$REQPT3", {7, 1, 2}, {u"SAMEY", u"4"}, false, {}},
        {"BRNG 0 is parallel to +y", u"$REQPT2", {1, 1, 0}, {u"BRNG", u"0", u"3,5,0"}, true, {1, 5, 0}},
        {"BRNG 90 is parallel to +x", u"$REQPT2", {1, 1, 0}, {u"BRNG", u"90", u"3,5,0"}, true, {3, 1, 0}},
        {"PRL", u"$REQPT2", {1, 1, 0}, {u"PRL", u"2,0", u"4,3,0"}, true, {4, 1, 0}},
        {"PRP", u"$REQPT2", {1, 1, 0}, {u"PRP", u"2,0", u"4,3,0"}, true, {1, 3, 0}},
        {"ANG 0 follows the tangent", u"$REQPT2", {1, 1, 0}, {u"ANG", u"0", u"2,0", u"4,3,0"}, true, {4, 1, 0}},
        {"ANG 90 turns from it", u"$REQPT2", {1, 1, 0}, {u"ANG", u"90", u"2,0", u"4,3,0"}, true, {1, 3, 0}},
        {"MID at the PRL line", u"$REQPT2", {1, 1, 0}, {u"PRL", u"2,0", u"MID", u"5,4"}, true, {5, 1, 0}},
    };
    for (const ModCase& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        // The last point is set before the request, because SAME*, BRNG, PRL, PRP and ANG all
        // measure from it.
        prompt.last = c.last;
        Ask(c.request);
        IMObject* pointRequest = Current();
        for (const char16_t* a : c.answers)
            Type(a);
        // A keyword that gives no point leaves the original request current and waiting, with
        // nothing reported and no tracker left in the cursor slot.
        if (!c.gives) {
            EXPECT_TRUE(Outcomes().empty());
            EXPECT_TRUE(Current() == pointRequest) << "the point request waits on";
            EXPECT_EQ(pgp[hCsrTracker], nullptr);
            mgr->CmdMgrAbortAll();
            continue;
        }
        ASSERT_EQ(Outcomes().size(), 1u);
        // Either message is accepted, since the cases mix $REQPT2 and $REQPT3.
        EXPECT_TRUE(Outcomes()[0].msg == MSG_CmdGPoint2 || Outcomes()[0].msg == MSG_CmdGPoint3);
        EXPECT_NEAR(Outcomes()[0].pt.x, c.want.x, 1e-6);
        EXPECT_NEAR(Outcomes()[0].pt.y, c.want.y, 1e-6);
        EXPECT_NEAR(Outcomes()[0].pt.z, c.want.z, 1e-6);
        // Each modifier that gives a point also gives up the cursor-tracker slot.
        EXPECT_EQ(pgp[hCsrTracker], nullptr);
        mgr->CmdMgrAbortAll();
    }
}

// Key 27 (Esc) or 13 (Enter) at DIST's distance prompt drops only the modifier. The next typed
// point then answers the original request as a plain MSG_CmdGPoint2.
TEST_F(Modifiers, EscOrEnterInAModifierLeavesThePointRequestWaiting)
{
    for (uint32_t key : {27u, 13u}) {
        SCOPED_TRACE(key);
        Outcomes().clear();
        Ask(u"$REQPT2");
        IMObject* pointRequest = Current();
        Type(u"DIST");
        EXPECT_EQ(prompt.prompts.back(), u"Distance along:");
        mgr->CmdMgrKey(key);
        EXPECT_TRUE(Current() == pointRequest);
        EXPECT_TRUE(Outcomes().empty());
        Type(u"1,2");
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint2);
        mgr->CmdMgrAbortAll();
    }
}

// Keywords match regardless of case ("mid" works), and each step's prompt names what it wants.
TEST_F(Modifiers, ThePromptsNameTheirStep)
{
    const struct {
        const char16_t* keyword;
        const char16_t* prompt;
    } cases[] = {
        {u"mid", u"Pick MID reference entity:"},
        {u"%", u"% along:"},
        {u"BRNG", u"Bearing to point:"},
        {u"ANG", u"Angle delta to entity:"},
        {u"SAMEY", u"Same Y as prior point:"},
        {u"REF", u"@ Reference Point:"},
        {u"FIXD", u"Fixed distance:"},
        {u"INT", u"Intersect 1st entity:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.keyword));
        Ask(u"$REQPT2");
        Type(c.keyword);
        EXPECT_EQ(prompt.prompts.back(), c.prompt);
        mgr->CmdMgrAbortAll();
    }
    Ask(u"$REQPT2");
    Type(u"INT");
    Type(u"2,0");
    // After INT's first pick the prompt moves on to the second entity.
    EXPECT_EQ(prompt.prompts.back(), u"Intersect with 2nd entity:");
}

// The tracker slot works as a stack. REF replaces what was there, SAMEX replaces REF, and each
// one, when it ends by Esc or by giving its point, puts back the object it found.
TEST_F(Modifiers, TrackersBindTheCursorAndNestInOrder)
{
    MsgRecorder before;
    // A plain recorder stands in as the tracker already in the slot, so the test can check that it
    // comes back.
    pgp[hCsrTracker] = &before;
    prompt.last = {1, 1, 0};
    Ask(u"$REQPT2");
    Type(u"REF");
    IMObject* ref = pgp[hCsrTracker];
    ASSERT_FALSE(ref == &before);
    Type(u"SAMEX");
    EXPECT_FALSE(pgp[hCsrTracker] == ref);
    mgr->CmdMgrKey(27);
    EXPECT_TRUE(pgp[hCsrTracker] == ref) << "SAMEX gives the slot back to REF";
    Type(u"SAMEX");
    // SAMEX moves the clicked point onto x = 1; REF takes it as the
    // reference and gives no point.
    Click(PixelX(30), PixelY(20));
    EXPECT_TRUE(pgp[hCsrTracker] == &before) << "REF gives the slot back as it found it";
    EXPECT_TRUE(Outcomes().empty());
    // The click at (30, 20) became (1, 20): x comes from the last point (1, 1) through SAMEX, and
    // y from the click.
    EXPECT_NEAR(prompt.last.x, 1, 1e-9);
    EXPECT_NEAR(prompt.last.y, 20, 1e-9);
    // The typed offset is relative to the REF point (1, 20), so the outcome is (3, 22).
    Type(u"@2,2");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_NEAR(Outcomes()[0].pt.x, 3, 1e-9);
    EXPECT_NEAR(Outcomes()[0].pt.y, 22, 1e-9);
    // before lives on the stack, so the slot is emptied before the test returns.
    pgp[hCsrTracker] = nullptr;
}

// BRNG 0 from (1, 1) holds the point on the line x = 1, so a click at (30, 20) lands on (1, 20).
TEST_F(Modifiers, ABearingConstrainsTheClickedPoint)
{
    prompt.last = {1, 1, 0};
    Ask(u"$REQPT2");
    Type(u"BRNG");
    Type(u"0");
    Click(PixelX(30), PixelY(20));
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_NEAR(Outcomes()[0].pt.x, 1, 1e-9);
    EXPECT_NEAR(Outcomes()[0].pt.y, 20, 1e-9);
}

}  // namespace
