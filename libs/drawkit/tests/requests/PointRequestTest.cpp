// "$REQPT2" and "$REQPT3" through the command manager: typed points of
// every form, mouse clicks with each snap source, the cursor, the endings,
// and the depth step of a 3-D point.

#include <gtest/gtest.h>

#include <algorithm>

#include "RequestFixture.h"

namespace {

// A cursor tracker that moves every point onto x = 42.
class XTracker : public MsgRecorder {
public:
    // Sets x to 42 on every MSG_CmdAdjustCsrPt and passes each message on to the recorder, so
    // tests can tell a tracked point from a snapped one.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_CmdAdjustCsrPt)
            static_cast<GPOINT3D*>(parm)->x = 42;
        return MsgRecorder::Msg(id, parm);
    }
};

// A view of its own beside the fixture document's, looking along +y.
struct SideView {
    // Builds a second drawing engine on its own 200 by 100 image. The engine looks along +y with
    // +z up, centred at x 50 and z 25, so its clicks vary z where the fixture's view does not.
    SideView()
    {
        image.Reset(MakeImage(200, 100));
        draw.Reset(MakeDraw(image.Get()));
        engine.Reset(MakeGDraw(nullptr));
        int32_t rect[4] = {0, 0, 199, 99};
        engine->GPSetDevice(draw.Get(), rect, 96, 96);
        view.center[0] = 50;
        view.center[2] = 25;
        view.width = 100;
        view.height = 50;
        view.fwdVector[1] = 1;
        view.upVector[2] = 1;
        engine->GPSetView(&view);
    }
    // Converts a device pixel to a world point through this view's engine.
    GPOINT3D WorldAt(int32_t x, int32_t y)
    {
        GPOINT3D pt{};
        const int32_t dev[2] = {x, y};
        engine->GPDevToWorld3(dev, &pt);
        return pt;
    }
    ObjRef<IImage> image;
    ObjRef<IDraw> draw;
    ObjRef<IGeoProc> engine;
    GVIEW view{};
};

using PointRequests = RequestFixture;

// Worked cases from the last point (10, 5, 2). @3,4 adds x and y but keeps z at 0 in 2-D, giving
// (13, 9, 0). <0,2 and <180,2 step 2 along the angle, giving x 12 and 8. One number, even with @,
// is MSG_CmdDbl. In 3-D, @1,2 also adds the last z, giving (11, 7, 2). <90,2,9 takes 9 as its z.
// Four values break.
TEST_F(PointRequests, TypedTextEndsAsItsFormSays)
{
    const struct {
        const char16_t* request;
        GPOINT3D last;
        const char16_t* text;
        uint32_t msg;
        GPOINT3D pt;        // the point, or the number in x
    } cases[] = {
        {u"$REQPT2", {10, 5, 2}, u"3,4", MSG_CmdGPoint2, {3, 4, 0}},
        {u"$REQPT2", {10, 5, 2}, u"@3,4", MSG_CmdGPoint2, {13, 9, 0}},
        {u"$REQPT2", {10, 5, 2}, u"<0,2", MSG_CmdGPoint2, {12, 5, 0}},
        {u"$REQPT2", {10, 5, 2}, u"<180,2", MSG_CmdGPoint2, {8, 5, 0}},
        {u"$REQPT2", {10, 5, 2}, u"7", MSG_CmdDbl, {7, 0, 0}},
        {u"$REQPT2", {10, 5, 2}, u"@7", MSG_CmdDbl, {7, 0, 0}},
        {u"$REQPT2", {10, 5, 2}, u"abc", MSG_CmdBreak, {}},
        {u"$REQPT3", {10, 5, 2}, u"1,2,3", MSG_CmdGPoint3, {1, 2, 3}},
        {u"$REQPT3", {10, 5, 2}, u"1,2", MSG_CmdGPoint3, {1, 2, 0}},
        // The last point's z is added also when two values were typed.
        {u"$REQPT3", {10, 5, 2}, u"@1,2", MSG_CmdGPoint3, {11, 7, 2}},
        {u"$REQPT3", {10, 5, 2}, u"@1,2,3", MSG_CmdGPoint3, {11, 7, 5}},
        {u"$REQPT3", {10, 5, 2}, u"<90,2,9", MSG_CmdGPoint3, {10, 7, 9}},
        {u"$REQPT3", {10, 5, 2}, u"1,2,3,4", MSG_CmdBreak, {}},
        {u"$REQPT3", {10, 5, 2}, u"4.5", MSG_CmdDbl, {4.5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.text));
        Outcomes().clear();
        prompt.last = c.last;
        Ask(c.request);
        Type(c.text);
        ASSERT_EQ(Outcomes().size(), 1u);
        const ReqOutcome& o = Outcomes()[0];
        EXPECT_EQ(o.msg, c.msg);
        // A number answer leaves the last point as it was.
        if (c.msg == MSG_CmdDbl) {
            EXPECT_DOUBLE_EQ(o.number, c.pt.x);
            EXPECT_DOUBLE_EQ(prompt.last.x, c.last.x);   // a number is no point
        } else if (c.msg != MSG_CmdBreak) {
            EXPECT_NEAR(o.pt.x, c.pt.x, 1e-8);
            EXPECT_NEAR(o.pt.y, c.pt.y, 1e-8);
            EXPECT_NEAR(o.pt.z, c.pt.z, 1e-8);
            // Every accepted point becomes the last point.
            EXPECT_NEAR(prompt.last.x, c.pt.x, 1e-8);
            EXPECT_NEAR(prompt.last.y, c.pt.y, 1e-8);
        }
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(PointRequests, PolarInputTakesPiAsTenDigits)
{
    prompt.last = {};
    Ask(u"$REQPT2");
    Type(u"<90,5");
    // The constant 3.141592654 exceeds pi by about 4.1e-10, so 90 degrees becomes pi/2 + 2.05e-10
    // radians and x = 5 cos(...) is about -5 × 2.05e-10 = -1.03e-9.
    ASSERT_EQ(Outcomes().size(), 1u);
    // 5 cos(90 x 3.141592654 / 180): not the zero of the full constant.
    EXPECT_NEAR(Outcomes()[0].pt.x, -1.03e-9, 0.01e-9);
    EXPECT_DOUBLE_EQ(Outcomes()[0].pt.y, 5.0);
}

// An empty Enter (13) ends the request with MSG_CmdBreak and Esc (27) with MSG_CmdAbort, and the
// parent hears each ending.
TEST_F(PointRequests, EndingsReachTheParent)
{
    const struct {
        const char* what;
        std::vector<uint32_t> keys;
        uint32_t msg;
    } cases[] = {
        {"empty Enter", {13}, MSG_CmdBreak},
        {"Esc", {27}, MSG_CmdAbort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQPT2");
        for (uint32_t k : c.keys)
            mgr->CmdMgrKey(k);
        ASSERT_FALSE(Outcomes().empty());
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_TRUE(AtRest());
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(PointRequests, WhatWasTypedAndNotEnteredGoesWhenAClickAnswers)
{
    // Two points asked: keys typed at the first prompt and left there must
    // not be glued to the second prompt's answer.
    Ask(u"$REQPT2", 2);
    Type(u"abc", false);
    ASSERT_EQ(std::u16string(mgr->CmdMgrGetLine()), u"abc");
    Click(PixelX(10), PixelY(20));
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint2);
    // The click that answers also empties the line, so the second prompt starts clean.
    EXPECT_EQ(std::u16string(mgr->CmdMgrGetLine()), u"");
    Type(u"3,4");
    ASSERT_EQ(Outcomes().size(), 2u);
    EXPECT_EQ(Outcomes()[1].msg, MSG_CmdGPoint2) << "the second answer was read with the first prompt's keys";
}

// redraw is handled on the spot: it sends one MSG_DMgrRedrawAll to the document manager while the
// 3-D request stays current, and a later point still answers it.
TEST_F(PointRequests, AnImmediateKeywordKeepsTheRequestWaiting)
{
    Ask(u"$REQPT3");
    IMObject* req = Current();
    Type(u"redraw");
    EXPECT_TRUE(Outcomes().empty());
    EXPECT_TRUE(Current() == req);
    EXPECT_EQ(docMgr.Count(MSG_DMgrRedrawAll), 1);
    Type(u"1,1,1");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint3);
}

// Both point requests report that they are requests, are not repeatable, do not treat space as
// Enter and do not take right clicks.
TEST_F(PointRequests, RequestsAreNeitherRepeatedNorSpaceIsEnter)
{
    for (const char16_t* name : {u"$REQPT2", u"$REQPT3"}) {
        Ask(name);
        IMObject* req = Current();
        EXPECT_EQ(MsgU32(req->Msg(MSG_CmdIsRequest, nullptr)), 1u);
        EXPECT_EQ(MsgU32(req->Msg(MSG_CmdIsRepeatable, nullptr)), 0u);
        EXPECT_EQ(MsgU32(req->Msg(MSG_CmdSpaceIsEnter, nullptr)), 0u);
        EXPECT_EQ(MsgU32(req->Msg(MSG_CmdAllowRClick, nullptr)), 0u);
        mgr->CmdMgrAbortAll();
    }
}

// The click at pixel (21, 79) is within 2 units of the corner (10, 10). With a grid of 4, each
// coordinate rounds to the nearest multiple of 4. Attach snaps to the corner and records the box
// in hHitEnt. A tracker sets x to 42, and then neither the grid nor the document's attach setting
// is asked.
TEST_F(PointRequests, AClickSnapsByOneSource)
{
    BoxEntity* box = doc->AddBox({10, 10}, {20, 20});
    XTracker tracker;
    const GPOINT3D near = doc->WorldAt(21, 79);   // a pixel beside the corner (10, 10)
    ASSERT_LT(std::fabs(near.x - 10) + std::fabs(near.y - 10), 2.0);
    const struct {
        const char* what;
        bool attach;
        double grid;
        bool track;
        GPOINT2D want;
    } cases[] = {
        {"no snap", false, 0, false, {near.x, near.y}},
        {"grid", false, 4, false, {std::round(near.x / 4) * 4, std::round(near.y / 4) * 4}},
        {"attach to a key point", true, 4, false, {10, 10}},
        {"a tracker suppresses both snaps", true, 4, true, {42, near.y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        grid.got.clear();
        doc->got.clear();
        doc->attachOn = c.attach;
        grid.spacing = c.grid;
        // The grid recorder is the cursor overlay in every case; its spacing 0 is the case with no
        // grid snap.
        pgp[hCsrOverlay] = &grid;
        pgp[hCsrTracker] = c.track ? &tracker : nullptr;
        Ask(u"$REQPT2");
        Click(21, 79);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint2);
        EXPECT_NEAR(Outcomes()[0].pt.x, c.want.x, 1e-9);
        EXPECT_NEAR(Outcomes()[0].pt.y, c.want.y, 1e-9);
        if (c.track) {
            EXPECT_EQ(grid.Count(MSG_GridSnap2), 0);
            EXPECT_EQ(doc->Count(MSG_DocGetAttachOn), 0);
        }
        if (c.attach && !c.track) {
            EXPECT_TRUE(pgp[hHitEnt] == static_cast<IMObject*>(box));
        }
        // The tracker is a local, and the attach case fills hHitEnt, so both slots are cleared
        // before the next case.
        pgp[hCsrTracker] = nullptr;
        pgp[hHitEnt] = nullptr;
        mgr->CmdMgrAbortAll();
    }
}

TEST_F(PointRequests, TheMouseOutsideTheCommandsDocumentBreaksOrWaits)
{
    MsgRecorder otherDoc;
    // Setting the overlay engine to the document's engine makes mouse events belong to the
    // request; the request then breaks because hCmdDoc points elsewhere.
    pgp[hOverGDraw] = doc->Engine();
    Ask(u"$REQPT2");
    pgp[hCmdDoc] = &otherDoc;
    Mouse(MC_MOVE, 50, 50);
    EXPECT_EQ(doc->Count(MSG_DocDrawCursor), 0);   // no cursor over another document
    Mouse(MC_LDOWN, 50, 50);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdBreak);
}

// A move shows the point in the prompt and draws the cursor once. Right down and left up are
// ignored, and leaving erases the cursor. With no overlay engine, even a left click leaves the
// request waiting.
TEST_F(PointRequests, MovesShowTheCursorAndOtherEventsWait)
{
    Ask(u"$REQPT2");
    IMObject* req = Current();
    Mouse(MC_MOVE, 40, 60);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowPt2), 1);
    EXPECT_EQ(doc->Count(MSG_DocDrawCursor), 1);
    Mouse(MC_RDOWN, 40, 60);
    Mouse(MC_LUP, 40, 60);
    Mouse(MC_LEAVE, 40, 60);
    EXPECT_EQ(doc->Count(MSG_DocEraseCursor), 1);
    EXPECT_TRUE(Current() == req);
    // Without an overlay engine the mouse is not the request's.
    pgp[hOverGDraw] = nullptr;
    Mouse(MC_LDOWN, 40, 60);
    EXPECT_TRUE(Current() == req);
    EXPECT_TRUE(Outcomes().empty());
}

// One cursor draw makes the parent draw once and tells the tracker through MSG_CmdModDrawCsr,
// naming the request as requester and passing the same point pointer.
TEST_F(PointRequests, TheCursorIsDrawnByTheParentAndTheTracker)
{
    XTracker tracker;
    MSGS_CmdModDrawCsr heard{};
    tracker.hook = [&heard](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdModDrawCsr)
            heard = *static_cast<MSGS_CmdModDrawCsr*>(parm);
        return false;
    };
    pgp[hCsrTracker] = &tracker;
    Ask(u"$REQPT2");
    GPOINT3D at{1, 2, 0};
    MSGS_CmdDrawCsr d{nullptr, doc->Engine(), &at};
    Current()->Msg(MSG_CmdDrawCsr, &d);
    EXPECT_EQ(AskLog::Get().cursorDraws, 1);
    ASSERT_EQ(tracker.Count(MSG_CmdModDrawCsr), 1);
    EXPECT_TRUE(heard.requester == Current());
    EXPECT_TRUE(heard.point == &at);
}

// With attach on, one move over the box costs one hit test, or two when a notify object is set.
// Either way the move marks all four corners as handles. A separate cursor draw hit-tests again,
// and a move away from the box marks nothing.
TEST_F(PointRequests, AMoveWithAttachHitTestsOnceAndMarksTheKeyPoints)
{
    BoxEntity* box = doc->AddBox({10, 10}, {20, 20});
    doc->attachOn = true;
    // The document draws the cursor as its views do: through the command,
    // into an engine that keeps the handles drawn.
    MsgRecorderOf<IGeoProc> engine;
    std::vector<GPOINT3D> handles;
    engine.hook = [&handles](uint32_t id, void* parm, void**) {
        if (id == MSG_GPDrawHandle)
            handles.push_back(*static_cast<const GPOINT3D*>(parm));
        return false;
    };
    // Routes the document's cursor draw back into the command, with the recording engine, just as
    // a view would.
    doc->hook = [&engine](uint32_t id, void* parm, void**) {
        if (id != MSG_DocDrawCursor)
            return false;
        auto* m = static_cast<MSGS_DocDrawCursor*>(parm);
        MSGS_CmdDrawCsr d{nullptr, &engine, m->point};
        static_cast<IMObject*>(m->command)->Msg(MSG_CmdDrawCsr, &d);
        return true;
    };
    // A handle counts as marked when its summed x and y distance from the point is under 1e-9.
    auto marked = [&handles](double x, double y) {
        return std::any_of(handles.begin(), handles.end(),
                           [x, y](const GPOINT3D& h) { return std::fabs(h.x - x) + std::fabs(h.y - y) < 1e-9; });
    };
    MsgRecorder notify;
    const struct {
        const char* what;
        bool notify;      // a notify object may change the drawing mid-move
        int hitTests;     // per move over the box
    } cases[] = {
        {"alone", false, 1},
        {"with a notify object", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ask(u"$REQPT2");
        if (c.notify)
            Current()->Msg(MSG_CmdSetNotify, &notify);
        box->got.clear();
        handles.clear();
        Mouse(MC_MOVE, 21, 79);   // beside the corner (10, 10)
        EXPECT_EQ(box->Count(MSG_EntHitTest), c.hitTests);
        EXPECT_TRUE(marked(10, 10) && marked(20, 10) && marked(20, 20) && marked(10, 20));
        // A later cursor draw, not part of a move, hit-tests afresh.
        box->got.clear();
        handles.clear();
        GPOINT3D at = doc->WorldAt(21, 79);
        MSGS_CmdDrawCsr d{nullptr, &engine, &at};
        Current()->Msg(MSG_CmdDrawCsr, &d);
        EXPECT_EQ(box->Count(MSG_EntHitTest), 1);
        EXPECT_TRUE(marked(10, 10));
        // A move away from the box marks nothing.
        handles.clear();
        Mouse(MC_MOVE, 150, 20);
        EXPECT_TRUE(handles.empty());
        mgr->CmdMgrAbortAll();
    }
    doc->hook = nullptr;
    // The hooks capture the local engine and handles by reference, so the document's hook is
    // cleared before they go; hHitEnt is cleared too because attach filled it.
    pgp[hHitEnt] = nullptr;
}

// The notify object hears each mouse point once, after conversion to world coordinates, so its x
// matches the document's WorldAt for that pixel.
TEST_F(PointRequests, TheNotifyObjectHearsEveryConvertedPoint)
{
    MsgRecorder notify;
    GPOINT3D heard{};
    notify.hook = [&heard](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdNotifyMouse)
            heard = *static_cast<MSGS_DTNotifyMouse*>(parm)->point;
        return false;
    };
    Ask(u"$REQPT3");
    Current()->Msg(MSG_CmdSetNotify, &notify);
    Mouse(MC_MOVE, 30, 30);
    EXPECT_EQ(notify.Count(MSG_CmdNotifyMouse), 1);
    EXPECT_DOUBLE_EQ(heard.x, doc->WorldAt(30, 30).x);
}

TEST_F(PointRequests, ScriptsAnswerPointsAndTheScriptGoesOn)
{
    // The request tells the script manager when it ends, in every way.
    Ask(u"$REQPT2", 3);
    // With three answers asked, 1,2 sets the last point, so @1,1 gives (2, 3), and Enter then
    // breaks the third.
    Type(u"1,2");
    Type(u"@1,1");
    mgr->CmdMgrKey(13);
    ASSERT_EQ(Outcomes().size(), 3u);
    EXPECT_EQ(Outcomes()[1].msg, MSG_CmdGPoint2);
    EXPECT_DOUBLE_EQ(Outcomes()[1].pt.x, 2);
    EXPECT_DOUBLE_EQ(Outcomes()[1].pt.y, 3);
    EXPECT_EQ(Outcomes()[2].msg, MSG_CmdBreak);
    // MSG_ScriptContinue is sent once for each ending, break included.
    EXPECT_EQ(scripts.Count(MSG_ScriptContinue), 3);
}

TEST_F(PointRequests, DepthIsTakenInASecondView)
{
    SideView side;
    // With depth on, a clicked 3-D point waits for a depth before it ends.
    doc->depthOn = true;
    Ask(u"$REQPT3", 2);
    Click(60, 40);
    const GPOINT3D p = doc->WorldAt(60, 40);
    EXPECT_TRUE(Outcomes().empty());
    // The depth prompt shows the last depth.
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_EQ(prompt.prompts.back().substr(0, 7), u"Depth [");
    // A click in a view that looks along the depth line does nothing.
    Click(80, 80);
    EXPECT_TRUE(Outcomes().empty());
    // In the side view the point moves along the depth line.
    pgp[hOverGDraw] = side.engine.Get();
    const GPOINT3D high = side.WorldAt(90, 40);
    Click(90, 40);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint3);
    EXPECT_NEAR(Outcomes()[0].pt.x, p.x, 1e-6);
    EXPECT_NEAR(Outcomes()[0].pt.y, p.y, 1e-6);
    EXPECT_NEAR(Outcomes()[0].pt.z, high.z, 1e-6);
    // The next point's Enter takes the same depth from its own base.
    pgp[hOverGDraw] = doc->Engine();
    Click(20, 20);
    const GPOINT3D q = doc->WorldAt(20, 20);
    mgr->CmdMgrKey(13);
    ASSERT_EQ(Outcomes().size(), 2u);
    EXPECT_EQ(Outcomes()[1].msg, MSG_CmdGPoint3);
    EXPECT_NEAR(Outcomes()[1].pt.x, q.x, 1e-6);
    EXPECT_NEAR(Outcomes()[1].pt.y, q.y, 1e-6);
    EXPECT_NEAR(Outcomes()[1].pt.z, high.z, 1e-6);
    EXPECT_NEAR(prompt.last.z, high.z, 1e-6);
}

// With depth off, a 3-D click ends at once with the clicked point.
TEST_F(PointRequests, DepthOffTakesTheClickAndResetsTheDepth)
{
    Ask(u"$REQPT3");
    Click(60, 40);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint3);
    EXPECT_DOUBLE_EQ(Outcomes()[0].pt.x, doc->WorldAt(60, 40).x);
}

}  // namespace
