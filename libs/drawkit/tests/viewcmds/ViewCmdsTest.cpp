// The zoom commands: at once on the current canvas's view, or asking for a
// point, a window or an object, also while another command waits.

#include "ViewCmdFixture.h"

namespace {

class ViewCmds : public ViewCmdFixture {};

// The start functions return an IMObject pointer whose value carries the start status, so its bits
// are turned into an integer to compare with the CMDSTART_ codes.
uint32_t Status(IMObject* r) { return uint32_t(reinterpret_cast<uintptr_t>(r)); }

TEST_F(ViewCmds, ZoomOutThenInShowsTheSameAreaAboutAnUnmovedCentre)
{
    const GVIEW before = Rec();
    Type(u"ZOUT");
    EXPECT_DOUBLE_EQ(Rec().width, before.width * 2);
    EXPECT_DOUBLE_EQ(Rec().height, before.height * 2);
    EXPECT_DOUBLE_EQ(Rec().depth, before.depth * 2);
    EXPECT_DOUBLE_EQ(Rec().center[0], before.center[0]);
    EXPECT_DOUBLE_EQ(Rec().center[1], before.center[1]);
    // Units per pixel is 1.0 after ZOUT and 0.5 after ZIN, so each step doubles or halves the
    // scale about the same centre.
    EXPECT_DOUBLE_EQ(doc->Engine()->GPUnitsPerPixel(), 1.0);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 1);
    // Typed in lower case, the command still runs.
    Type(u"zin");
    EXPECT_DOUBLE_EQ(Rec().width, before.width);
    EXPECT_DOUBLE_EQ(Rec().height, before.height);
    EXPECT_DOUBLE_EQ(Rec().center[0], before.center[0]);
    EXPECT_DOUBLE_EQ(doc->Engine()->GPUnitsPerPixel(), 0.5);
    EXPECT_TRUE(AtRest());
}

TEST_F(ViewCmds, ZoomInTypedWhileACommandWaitsLeavesItWaitingForItsPoint)
{
    // A point request waits; ZIN typed over it runs at once, and the request stays current and
    // still turns "3,4" into a MSG_CmdGPoint2 outcome with x of 3.
    Ask(u"$REQPT2");
    IMObject* request = Current();
    ASSERT_FALSE(AtRest());
    const double w = Rec().width;
    Type(u"ZIN");
    EXPECT_DOUBLE_EQ(Rec().width, w / 2);
    EXPECT_EQ(Current(), request);
    Type(u"3,4");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdGPoint2);
    EXPECT_EQ(Outcomes()[0].pt.x, 3.0);
}

// What the at-once commands answer where something they work on is missing.
TEST_F(ViewCmds, AtOnceCommandsAnswerDoneWithoutACanvasAndInvalidWithoutAnEngine)
{
    struct Case {
        const char* what;
        bool canvas, view, engine, extents;
        IMObject* (*start)();
        uint32_t status;
    };
    // Each row says which of canvas, view, engine and extents exist; with no canvas or no view
    // there is nothing to change and the answer is done, while a view with no engine, or ZEXT on a
    // view with no extents, answers invalid document.
    const Case cases[] = {
        {"ZEXT, no canvas", false, false, false, false, &StartCmdZExt, CMDSTART_DONE},
        {"ZEXT, no view", true, false, false, false, &StartCmdZExt, CMDSTART_DONE},
        {"ZEXT, no engine", true, true, false, true, &StartCmdZExt, CMDSTART_INVALIDDOC},
        {"ZEXT, empty view", true, true, true, false, &StartCmdZExt, CMDSTART_INVALIDDOC},
        {"ZEXT", true, true, true, true, &StartCmdZExt, CMDSTART_DONE},
        {"ZOUT, no canvas", false, false, false, false, &StartCmdZOut, CMDSTART_DONE},
        {"ZOUT, no engine", true, true, false, false, &StartCmdZOut, CMDSTART_INVALIDDOC},
        {"ZIN, no engine", true, true, false, false, &StartCmdZIn, CMDSTART_INVALIDDOC},
        {"ZIN", true, true, true, false, &StartCmdZIn, CMDSTART_DONE},
        {"ZSTD, no canvas", false, false, false, false, &StartCmdZStd, CMDSTART_DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        docMgr.answers[MSG_DMgrGetCurCanvas] = c.canvas ? &canvas : nullptr;
        canvas.answers[MSG_CanvasGetView] = c.view ? &view : nullptr;
        view.answers[MSG_ViewGetGDraw] = c.engine ? doc->Engine() : nullptr;
        hasExtents = c.extents;
        extents = GEXT3{{10, 10, 0}, {30, 20, 0}};
        const GVIEW before = Rec();
        const uint32_t status = Status(c.start());
        EXPECT_EQ(status, c.status);
        // Wherever the engine is missing or the answer is invalid, the view record must be left as
        // it was.
        if (status == CMDSTART_INVALIDDOC || !c.engine) {
            EXPECT_EQ(Rec().width, before.width);
            EXPECT_EQ(Rec().center[0], before.center[0]);
        }
        // The record is put back so every row starts from the same view.
        Rec() = before;
        doc->Engine()->GPSetView(&Rec());
    }
}

TEST_F(ViewCmds, ZoomToExtentsFitsTheBoxWithItsMarginAndRedraws)
{
    hasExtents = true;
    // The box spans 40 by 20 about (30, 20), so the view centres there and its width is 40 times
    // the 1.05 margin, which is 42.
    extents = GEXT3{{10, 10, 0}, {50, 30, 0}};
    EXPECT_EQ(Status(StartCmdZExt()), uint32_t(CMDSTART_DONE));
    EXPECT_DOUBLE_EQ(Rec().center[0], 30.0);
    EXPECT_DOUBLE_EQ(Rec().center[1], 20.0);
    EXPECT_DOUBLE_EQ(Rec().width, 40 * 1.05);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 1);
}

TEST_F(ViewCmds, StandardViewsAreLaidOutForTheCurrentView)
{
    EXPECT_EQ(Status(StartCmdZStd()), uint32_t(CMDSTART_DONE));
    // ZSTD hands the current canvas's view to the document manager's standard-views message.
    EXPECT_EQ(docMgr.LastParm(MSG_DMgrStdViews), &view);
}

TEST_F(ViewCmds, ZoomCentreInsideACommandCentresOnThePointAndHandsBack)
{
    Ask(u"$REQPT2");
    IMObject* request = Current();
    const double w = Rec().width;
    Type(u"ZCEN");
    EXPECT_EQ(LastPrompt(), u"New view center: ");
    // While ZCEN waits, the canvas holds the command as its delete-notify target; once the point
    // is taken it is cleared to null.
    EXPECT_EQ(canvas.LastParm(MSG_CtlSetDelNotify), pgp[hCurCmd]->Msg(MSG_CmdGetParent, nullptr));
    Type(u"30,10");
    EXPECT_DOUBLE_EQ(Rec().center[0], 30.0);
    EXPECT_DOUBLE_EQ(Rec().center[1], 10.0);
    EXPECT_DOUBLE_EQ(Rec().width, w);
    EXPECT_EQ(Current(), request);
    EXPECT_EQ(canvas.LastParm(MSG_CtlSetDelNotify), nullptr);   // the canvas forgets the command
    EXPECT_TRUE(Outcomes().empty());
}

TEST_F(ViewCmds, ZoomWindowFitsTheViewToTheTwoCornersAndRepeatsOnEnter)
{
    Type(u"ZWIN");
    EXPECT_EQ(LastPrompt(), u"Window corner: ");
    // Corners at drawing points (20, 10) and (60, 30) give the centre (40, 20) and a width of 40
    // times 1.05.
    Click(PixelX(20), PixelY(10));
    Click(PixelX(60), PixelY(30));
    EXPECT_NEAR(Rec().center[0], 40.0, 1e-9);
    EXPECT_NEAR(Rec().center[1], 20.0, 1e-9);
    EXPECT_NEAR(Rec().width, 40 * 1.05, 1e-9);
    EXPECT_TRUE(AtRest());
    Type(u"");   // an empty Enter runs it again
    EXPECT_FALSE(AtRest());
    EXPECT_EQ(LastPrompt(), u"Window corner: ");
}

TEST_F(ViewCmds, ClosingTheCanvasWhileZoomWindowWaitsAbortsEveryCommand)
{
    Ask(u"$REQPT2");
    Type(u"ZWIN");
    // The delete-notify target the canvas holds is ZWIN; sending it the canvas's delete notice, as
    // a closing canvas would, must end both commands, and the waiting request's last outcome is an
    // abort or a break.
    auto* zwin = static_cast<IMObject*>(canvas.LastParm(MSG_CtlSetDelNotify));
    ASSERT_NE(zwin, nullptr);
    const GVIEW before = Rec();
    zwin->Msg(MSG_CtlDelNotify, &canvas);
    EXPECT_TRUE(AtRest());
    ASSERT_FALSE(Outcomes().empty());
    EXPECT_TRUE(Outcomes().back().msg == MSG_CmdAbort || Outcomes().back().msg == MSG_CmdBreak);
    EXPECT_EQ(Rec().width, before.width);
}

TEST_F(ViewCmds, ZoomObjectFitsThePressedObjectAndEndsOnTheRelease)
{
    BoxEntity* box = doc->AddBox({10, 10}, {30, 20});
    Type(u"ZOBJ");
    EXPECT_EQ(LastPrompt(), u"Pick object:");
    // A press on empty space finds no object, so the hit slot stays empty and the centre stays at
    // its starting 50.
    Mouse(MC_LDOWN, PixelX(90), PixelY(40));   // empty space: the view stays
    EXPECT_EQ(pgp[hHitEnt], nullptr);
    EXPECT_DOUBLE_EQ(Rec().center[0], 50.0);
    Mouse(MC_LUP, PixelX(90), PixelY(40));
    EXPECT_TRUE(AtRest());

    Type(u"ZOBJ");
    Mouse(MC_LDOWN, PixelX(10), PixelY(15));
    EXPECT_EQ(pgp[hHitEnt], box);
    // The box spans 10 to 30 by 10 to 20, so the press alone centres the view at (20, 15); the
    // command ends only on the release.
    EXPECT_DOUBLE_EQ(Rec().center[0], 20.0);
    EXPECT_DOUBLE_EQ(Rec().center[1], 15.0);
    EXPECT_FALSE(AtRest());
    Mouse(MC_LUP, PixelX(10), PixelY(15));
    EXPECT_TRUE(AtRest());
}

TEST_F(ViewCmds, ZoomObjectOverFitsTheObjectUnderTheCursorAtOnce)
{
    BoxEntity* box = doc->AddBox({60, 30}, {80, 40});
    // The object under the cursor comes from the hit slot; the box from (60, 30) to (80, 40) is
    // centred at (70, 35) with no prompt.
    pgp[hHitEnt] = box;
    EXPECT_EQ(Status(StartCmdZObjOvr()), uint32_t(CMDSTART_DONE));
    EXPECT_TRUE(AtRest());
    EXPECT_DOUBLE_EQ(Rec().center[0], 70.0);
    EXPECT_DOUBLE_EQ(Rec().center[1], 35.0);

    // With no engine behind the view, the same start answers invalid document.
    view.answers[MSG_ViewGetGDraw] = nullptr;
    EXPECT_EQ(Status(StartCmdZObjOvr()), uint32_t(CMDSTART_INVALIDDOC));

    // Nothing under the cursor: it asks as ZOBJ does.
    pgp[hHitEnt] = nullptr;
    // With no hit object the start returns the command it began, which is now current and waiting
    // for a pick.
    IMObject* cmd = StartCmdZObjOvr();
    EXPECT_EQ(cmd, pgp[hCurCmd]);
    EXPECT_FALSE(AtRest());
}

TEST_F(ViewCmds, AnEntityThatGoesLeavesNoSlotNamingIt)
{
    auto* ent = new BoxEntity(doc.get(), {0, 0}, {1, 1});
    auto* other = new BoxEntity(doc.get(), {0, 0}, {1, 1});
    pgp[hHitEnt] = ent;
    pgp[hActiveObj] = ent;
    pgp[hActiveObjDoc] = doc.get();
    // Releasing an entity that no slot names leaves the slots untouched; releasing the one they
    // name clears the hit, active-object and active-document slots alike.
    other->Release();
    EXPECT_EQ(pgp[hHitEnt], ent);
    EXPECT_EQ(pgp[hActiveObjDoc], doc.get());
    ent->Release();
    EXPECT_EQ(pgp[hHitEnt], nullptr);
    EXPECT_EQ(pgp[hActiveObj], nullptr);
    EXPECT_EQ(pgp[hActiveObjDoc], nullptr);
}

}  // namespace
