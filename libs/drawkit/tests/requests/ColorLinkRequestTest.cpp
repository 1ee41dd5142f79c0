// "$REQCOLOR" and "$REQLINKPT": typed, picked and chosen colours, colours
// set from elsewhere, and link points clicked on a drawing object.

#include <gtest/gtest.h>

#include "RequestFixture.h"
#include "TestEntities.h"

namespace {

// Adds a line with no link points from (0, 10) to (40, 10), and a box from (60, 5) to (80, 25)
// that has three link points.
class ColorAndLinkRequests : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        line = new LineEntity(doc.get(), {0, 10}, {40, 10}, 3);
        doc->Msg(MSG_DbAppend, line);
        box = doc->AddBox({60, 5}, {80, 25});
        // Link indexes follow list order: 0 and 1 are opposite corners and 2 is the middle of the
        // top edge, so a click at (69, 5) expects index 2 and one at (79, 24) expects index 1.
        box->links = {{60, 5, 0}, {80, 25, 0}, {70, 5, 0}};
    }
    // Moves there and lets the views draw the request's cursor.
    void HoverAt(double x, double y)
    {
        // The move alone does not draw the cursor, so the request's MSG_CmdDrawCsr is sent by
        // hand, at the point the move left in m_csr.
        Mouse(MC_MOVE, PixelX(x), PixelY(y));
        GPOINT3D at = m_csr;
        MSGS_CmdDrawCsr d{nullptr, doc->Engine(), &at};
        Current()->Msg(MSG_CmdDrawCsr, &d);
    }
    LineEntity* line = nullptr;
    BoxEntity* box = nullptr;
};

// A leading X reads the rest as hex (XFF0000 gives 0xFF0000) and plain digits read as decimal. A
// word that is no number ends with MSG_CmdBreak and 0.
TEST_F(ColorAndLinkRequests, ATypedColourIsANumber)
{
    const struct {
        const char16_t* typed;
        uint32_t msg;
        uint32_t color;
    } cases[] = {
        {u"XFF0000", MSG_CmdColor, 0xFF0000},
        {u"12", MSG_CmdColor, 12},
        {u"red", MSG_CmdBreak, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.typed));
        Outcomes().clear();
        Ask(u"$REQCOLOR");
        Type(c.typed);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_EQ(Outcomes()[0].word, c.color);
        // Aborting between cases lets each case start with a fresh request.
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(ColorAndLinkRequests, APickTakesTheObjectsColourOfTheAskedKind)
{
    const struct {
        const char* what;
        // A kind of 1 switches the pick from the object's line colour to its fill colour; -1 skips
        // MSG_CmdReqColorInit.
        int32_t kind;      // -1: no start value sent
        GPOINT2D at;
        uint32_t msg;
        uint32_t color;
    } cases[] = {
        {"line colour", -1, {20, 10}, MSG_CmdColor, 0xFF112233},
        {"fill colour", 1, {20, 10}, MSG_CmdColor, 0xFF445566},
        {"nothing under the cursor", -1, {20, 40}, MSG_CmdBreak, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQCOLOR");
        if (c.kind >= 0) {
            // Only the kind matters for the pick: the black start colour is not the expected
            // answer in either case.
            MSGS_EntSetColor init{0xFF000000, c.kind};
            Current()->Msg(MSG_CmdReqColorInit, &init);
        }
        Mouse(MC_MOVE, PixelX(c.at.x), PixelY(c.at.y));
        Mouse(MC_LDOWN, PixelX(c.at.x), PixelY(c.at.y));
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_EQ(Outcomes()[0].word, c.color);
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(ColorAndLinkRequests, TheDialogsAnswerEndsTheRequest)
{
    uint32_t chosen = 0x00ABCDEF;
    const struct {
        const char* what;
        uint32_t* color;
        uint32_t value;
    } cases[] = {
        {"a colour chosen", &chosen, chosen},
        {"closed without a choice", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQCOLOR");
        IMObject* req = Current();
        // The right button and an empty Enter open the dialog and wait.
        Mouse(MC_RDOWN, 10, 10);
        // Key 13 with an empty line is Enter. Like the right button, it only opens the dialog, so
        // the request stays current and nothing is reported until the dialog's result arrives.
        mgr->CmdMgrKey(13);
        EXPECT_TRUE(Current() == req);
        EXPECT_TRUE(Outcomes().empty());
        // A null colour pointer is the dialog closed without a choice; the request still ends with
        // MSG_CmdColor, carrying 0.
        MSGS_DlgColorResult r{c.color, c.value, nullptr};
        req->Msg(MSG_DlgColorResult, &r);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdColor);
        EXPECT_EQ(Outcomes()[0].word, c.value);
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(ColorAndLinkRequests, AColourSetElsewhereEndsTheRequestAndNotTheDocuments)
{
    for (uint32_t id : {uint32_t(MSG_CmdSetColor), uint32_t(MSG_CtlSetColor), uint32_t(MSG_EntSetColor)}) {
        SCOPED_TRACE(id);
        Outcomes().clear();
        Ask(u"$REQCOLOR");
        // The colour request answers MSG_CmdIsRequest with 0, unlike the point requests, which
        // answer 1.
        EXPECT_EQ(MsgU32(Current()->Msg(MSG_CmdIsRequest, nullptr)), 0u);
        MSGS_EntSetColor set{0x00123456, 0};
        Current()->Msg(id, &set);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdColor);
        EXPECT_EQ(Outcomes()[0].word, 0x00123456u);
        // The colour ends the request only; the document's first colour stays 0.
        EXPECT_EQ(doc->colors[0], 0u);
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(ColorAndLinkRequests, EscWithTheDialogOpenEndsCleanly)
{
    Ask(u"$REQCOLOR");
    Mouse(MC_RDOWN, 10, 10);
    // Key 27 is Esc. With the dialog open it yields exactly one MSG_CmdAbort.
    mgr->CmdMgrKey(27);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdAbort);
}

TEST_F(ColorAndLinkRequests, AClickGivesTheNearestLinkPoint)
{
    // The cursor was last drawn at `hovered`; the click comes at `at`
    // before the cursor is drawn there (a click right after the pointer
    // arrives): the click is judged where it was made.
    const struct {
        const char* what;
        GPOINT2D hovered, at;
        uint32_t msg;
        double index;
        GPOINT3D pt;
    } cases[] = {
        {"near the middle link", {69, 5}, {69, 5}, MSG_CmdLinkId, 2, {70, 5, 0}},
        {"near a corner", {79, 24}, {79, 24}, MSG_CmdLinkId, 1, {80, 25, 0}},
        {"an object without link points", {20, 10}, {20, 10}, MSG_CmdBreak, 0, {}},
        {"nothing under the cursor", {50, 40}, {50, 40}, MSG_CmdBreak, 0, {}},
        {"clicked on the object before the cursor got there", {50, 40}, {69, 5}, MSG_CmdLinkId, 2, {70, 5, 0}},
        {"clicked off the object the cursor was last drawn on", {69, 5}, {50, 40}, MSG_CmdBreak, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQLINKPT");
        HoverAt(c.hovered.x, c.hovered.y);
        Mouse(MC_LDOWN, PixelX(c.at.x), PixelY(c.at.y));
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        if (c.msg == MSG_CmdLinkId) {
            // The outcome's word is a pointer to a LINKID: linkref.x holds the link's index and
            // refpt holds its point.
            const auto* link = reinterpret_cast<const LINKID*>(Outcomes()[0].word);
            EXPECT_DOUBLE_EQ(link->linkref.x, c.index);
            EXPECT_DOUBLE_EQ(link->refpt.x, c.pt.x);
            EXPECT_DOUBLE_EQ(link->refpt.y, c.pt.y);
        }
        mgr->CmdMgrAbortAll();
    }
    // No script waits for a link point.
    EXPECT_EQ(scripts.Count(MSG_ScriptContinue), 0);
}

TEST_F(ColorAndLinkRequests, TwoLinkPointRequestsShareOneRecord)
{
    Ask(u"$REQLINKPT", 2);
    HoverAt(69, 5);
    Mouse(MC_LDOWN, PixelX(69), PixelY(5));
    HoverAt(79, 24);
    Mouse(MC_LDOWN, PixelX(79), PixelY(24));
    ASSERT_EQ(Outcomes().size(), 2u);
    // Both answers point to the same LINKID, so after the second click the first outcome also
    // shows the second point, (80, 25).
    EXPECT_EQ(Outcomes()[0].word, Outcomes()[1].word);
    const auto* link = reinterpret_cast<const LINKID*>(Outcomes()[0].word);
    EXPECT_DOUBLE_EQ(link->refpt.x, 80);
}

TEST_F(ColorAndLinkRequests, MovingOffAnObjectForgetsItAndTypedTextBreaks)
{
    Ask(u"$REQLINKPT");
    HoverAt(69, 5);
    // Hovering over the box puts it in hHitEnt, and moving off clears the slot again.
    EXPECT_TRUE(pgp[hHitEnt] == static_cast<IMObject*>(box));
    HoverAt(50, 40);
    EXPECT_EQ(pgp[hHitEnt], nullptr);
    // Typed coordinates are no link point, so the request breaks.
    Type(u"69,5");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);
}

}  // namespace
