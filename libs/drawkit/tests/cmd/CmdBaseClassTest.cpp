// The command base class on its own: default answers, the document check,
// colours, the active object, middle-button pan and wheel zoom, hit tests
// and snapping on the fixture document's real drawing engine.

#include "CmdDoubles.h"
#include "CmdFixture.h"

namespace {

// Each test starts with a fresh TestCmd of normal type; constructing it is enough to make it the
// current command, with the base command as its parent and the fixture document as its own.
class CmdBase : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        CmdLog().clear();
        cmd = new TestCmd(CMDTYPE_NORMAL, "T");
    }
    void TearDown() override
    {
        // CursorAt stores the address of this fixture's cursor member in the slot, so the slot is
        // emptied before the fixture and its members go.
        pgp[pCsrPt2] = nullptr;
        CmdFixture::TearDown();
    }
    // The cursor over the document at a world point.
    void CursorAt(GPOINT3D pt)
    {
        cursor = pt;
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&cursor);
        pgp[hOverGDraw] = doc->Engine();
        pgp[hCsrDoc] = doc.get();
    }
    // Sends the hit-test message with the object to skip and the mode, and returns whatever the
    // command answers, cast back to an object.
    IMObject* HitTest(IMObject* exclude = nullptr, uint32_t mode = 1)
    {
        MSGS_CmdEntOpHitTest q{exclude, mode};
        return static_cast<IMObject*>(cmd->Msg(MSG_CmdEntOpHitTest, &q));
    }

    TestCmd* cmd = nullptr;   // ends with the chain
    GPOINT3D cursor{};
    std::vector<double> factors;
    std::vector<MSGS_GPPanPixels> pans;
};

TEST_F(CmdBase, TheCommandTakesTheCanvasDocumentAndBecomesCurrent)
{
    EXPECT_EQ(pgp[hCurCmd], cmd);
    EXPECT_EQ(cmd->Doc(), doc.get());
    // A command made while the base command is current gets the base command as its parent.
    EXPECT_EQ(cmd->Msg(MSG_CmdGetParent, nullptr), pgp[hBaseCmd]);
    EXPECT_EQ(MsgU32(cmd->Msg(MSG_CmdGetType, nullptr)), CMDTYPE_NORMAL);
    EXPECT_EQ(cmd->Msg(MSG_CmdIsRepeatable, nullptr), IM_RTN_TRUE);
    // The base class answers 0 to what derived commands must answer.
    for (uint32_t id : {uint32_t(MSG_CmdIsBase), uint32_t(MSG_CmdAllowRClick), uint32_t(MSG_CmdAllowTooltip)})
        EXPECT_EQ(pgp[hBaseCmd]->Msg(id, nullptr), IM_RTN_TRUE) << id;
    // TestCmd forwards MSG_CmdIsBase to CCmd, which answers nullptr, unlike the base command
    // itself in the loop above.
    EXPECT_EQ(cmd->Msg(MSG_CmdIsBase, nullptr), nullptr);
}

TEST_F(CmdBase, BasePointAndNotifyAreKept)
{
    EXPECT_EQ(cmd->Msg(MSG_CmdHasBasePt, nullptr), nullptr);
    cmd->Msg(MSG_CmdSetBasePt, MsgParm(7));
    EXPECT_EQ(cmd->Msg(MSG_CmdHasBasePt, nullptr), IM_RTN_TRUE);
    MsgRecorder a, b;
    // Setting the notify object answers the one it replaces: nullptr the first time, then a.
    EXPECT_EQ(cmd->Msg(MSG_CmdSetNotify, &a), nullptr);
    EXPECT_EQ(cmd->Msg(MSG_CmdSetNotify, &b), &a);
    EXPECT_EQ(cmd->Msg(MSG_CmdGetNotify, nullptr), &b);
}

TEST_F(CmdBase, AClosingDocumentIsForgottenOnlyWhenItIsTheCommandsOwn)
{
    MsgRecorder other;
    // A closing document that is not the command's own leaves the command's document as it was.
    cmd->Msg(MSG_CmdDocClosed, &other);
    EXPECT_EQ(cmd->Doc(), doc.get());
    cmd->Msg(MSG_CmdDocClosed, doc.get());
    EXPECT_EQ(cmd->Doc(), nullptr);
}

TEST_F(CmdBase, TheDocumentCheckAcceptsTakesOrRefusesWithAnAlert)
{
    doc->takes.insert(kBoxEntityKind);
    MSGS_CmdDocInvalid ok{doc.get(), kBoxEntityKind, u"no boxes here"};
    EXPECT_EQ(cmd->Msg(MSG_CmdDocInvalid, &ok), nullptr);
    EXPECT_EQ(pgp[hCmdDoc], doc.get());

    // The silent form refuses without a word and without ending the command.
    MSGS_CmdDocInvalid refusedEx{doc.get(), 0x60000 | 2, u"no lines here"};
    // The Ex form answers TRUE for the refused kind but leaves the command current and shows no
    // alert.
    EXPECT_EQ(cmd->Msg(MSG_CmdDocInvalidEx, &refusedEx), IM_RTN_TRUE);
    EXPECT_EQ(pgp[hCurCmd], cmd);
    MSGS_CmdDocInvalid silent{doc.get(), 0x60000 | 2, nullptr};
    EXPECT_EQ(cmd->Msg(MSG_CmdDocInvalid, &silent), IM_RTN_TRUE);
    EXPECT_EQ(pgp[hCurCmd], cmd);

    MSGS_CmdDocInvalid refused{doc.get(), 0x60000 | 2, u"no lines here"};
    EXPECT_EQ(cmd->Msg(MSG_CmdDocInvalid, &refused), IM_RTN_TRUE);
    EXPECT_EQ(AlertTitle(), u"Unable to complete command:");
    EXPECT_EQ(AlertText(), u"no lines here");
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);   // the error aborted it
}

TEST_F(CmdBase, AbortClearsTheSelectionOfTheDocument)
{
    // Only a is selected, so the abort's single MSG_DocDrawEnt, checked below, belongs to it and b
    // is not redrawn.
    BoxEntity* a = doc->AddBox({0, 0}, {1, 1});
    BoxEntity* b = doc->AddBox({2, 2}, {3, 3});
    a->Msg(MSG_DbSetSelected, MsgParm(1));
    cmd->Msg(MSG_CmdAbort, nullptr);
    EXPECT_EQ(a->Msg(MSG_DbIsSelected, nullptr), nullptr);
    EXPECT_EQ(b->Msg(MSG_DbIsSelected, nullptr), nullptr);
    EXPECT_EQ(doc->Count(MSG_DocDrawEnt), 1);   // only the one that was selected
    EXPECT_GE(doc->Count(MSG_DocRefreshViews), 1);
}

TEST_F(CmdBase, AColourGoesToTheParentOfARequestElseToTheDocument)
{
    pgp[hCurDoc] = doc.get();
    auto* work = new BoxEntity(doc.get(), {0, 0}, {1, 1});
    pgp[hCmdEnt] = work;
    MSGS_CmdSetColor c{0xFF00FF00, 1};
    // The second field picks the colour slot: 1 here, 0 for c2 below.
    cmd->Msg(MSG_CmdSetColor, &c);
    EXPECT_EQ(doc->colors[1], 0xFF00FF00u);
    EXPECT_EQ(work->Count(MSG_EntSetProps), 1);   // the work entity takes the new colours

    // A request passes it on; its parent, a normal command, gives it to the document.
    auto* req = new TestCmd(CMDTYPE_REQUEST, "R");
    MSGS_CmdSetColor c2{0xFF0000FF, 0};
    req->Msg(MSG_CmdSetColor, &c2);
    EXPECT_EQ(doc->colors[0], 0xFF0000FFu);
    EXPECT_EQ(work->Count(MSG_EntSetProps), 2);
    // The work entity was made by the test, so the slot is emptied before the test drops its own
    // reference.
    pgp[hCmdEnt] = nullptr;
    work->Release();
    pgp[hCurDoc] = nullptr;
}

TEST_F(CmdBase, TheActiveObjectIsSetWithItsDocumentAndCleared)
{
    BoxEntity* box = doc->AddBox({0, 0}, {1, 1});
    cmd->Msg(MSG_CmdSelActiveObj, box);
    EXPECT_EQ(pgp[hActiveObj], box);
    EXPECT_EQ(pgp[hActiveObjDoc], doc.get());
    cmd->Msg(MSG_CmdClearActiveObj, nullptr);
    EXPECT_EQ(pgp[hActiveObj], nullptr);
    EXPECT_EQ(pgp[hActiveObjDoc], nullptr);
    // Setting and then clearing the active object draws the box exactly once in all.
    EXPECT_EQ(doc->Count(MSG_DocDrawEnt), 1);
}

TEST_F(CmdBase, TheDefaultCursorFollowsTheObjectActionsSetting)
{
    // Without a parameter the cursor comes from the session's objActions setting; the third call
    // shows that a nonzero parameter is used as given.
    cmd->Msg(MSG_CmdUpdCursor, nullptr);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 13u);
    session.data.objActions = 1;
    cmd->Msg(MSG_CmdUpdCursor, nullptr);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 17u);
    cmd->Msg(MSG_CmdUpdCursor, MsgParm(5));
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 5u);
}

TEST_F(CmdBase, TheWheelZoomsAboutTheCursorAndTheMiddleButtonPans)
{
    MsgRecorder owner;
    MsgRecorder overlay;
    // MBDynPan reaches the control through the overlay's MSG_GPGetControl answer, and that control
    // gets one MSG_CtlDraw per wheel step.
    overlay.answers[MSG_GPGetControl] = &owner;
    overlay.hook = [this](uint32_t id, void* parm, void**) {
        if (id == MSG_GPZoomAt)
            factors.push_back(static_cast<MSGS_GPZoomAt*>(parm)->factor);
        if (id == MSG_GPPanPixels)
            pans.push_back(*static_cast<MSGS_GPPanPixels*>(parm));
        return false;
    };
    pgp[hOverGDraw] = &overlay;
    MOUSEPKT p{};
    for (int32_t wheel : {120, 0, -120}) {
        p.code = 13;
        p.wheel = wheel;
        EXPECT_TRUE(cmd->MBDynPan(&p));
    }
    // A positive wheel value zooms by 0.707; zero and negative values both zoom by 1.414.
    EXPECT_EQ(factors, (std::vector<double>{0.707, 1.414, 1.414}));
    EXPECT_EQ(owner.Count(MSG_CtlDraw), 3);

    // MBTYPE 0 starts the dynamic pan; 1 pans here by the drag's steps.
    p.code = 10;
    EXPECT_TRUE(cmd->MBDynPan(&p));
    EXPECT_EQ(scripts.texts.back(), u"DYNPAN\r");
    p.code = 12;
    // With mbType 0, code 12 is not handled and answers false.
    EXPECT_FALSE(cmd->MBDynPan(&p));
    session.data.mbType = 1;
    p = MOUSEPKT{};
    p.code = 10;
    p.x = 100;
    p.y = 50;
    EXPECT_TRUE(cmd->MBDynPan(&p));
    p.code = 12;
    p.x = 90;
    p.y = 70;
    // The pan is measured from the code-10 press at (100, 50) to (90, 70): dx = 100 - 90 = 10 and
    // dy = 70 - 50 = 20.
    EXPECT_TRUE(cmd->MBDynPan(&p));
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_EQ(pans[0].dx, 10);
    EXPECT_EQ(pans[0].dy, 20);
    p.code = 2;
    // Code 2 is not handled by the pan and answers false.
    EXPECT_FALSE(cmd->MBDynPan(&p));
    pgp[hOverGDraw] = nullptr;
}

TEST_F(CmdBase, TheHitTestAnswersTheTopmostObjectUnderTheCursor)
{
    BoxEntity* lower = doc->AddBox({10, 10}, {30, 20});
    BoxEntity* upper = doc->AddBox({10, 5}, {20, 15});   // crosses the lower one's left edge
    // The point (10, 12) is on the left edge of both boxes, and the box added later is the one on
    // top.
    CursorAt({10, 12, 0});
    EXPECT_EQ(HitTest(), upper);
    EXPECT_EQ(HitTest(upper), lower);   // excluded
    // The point (30, 18) is on the right edge of the lower box only.
    CursorAt({30, 18, 0});
    EXPECT_EQ(HitTest(), lower);
    CursorAt({60, 40, 0});
    EXPECT_EQ(HitTest(), nullptr);
    // With no drawing under the cursor, the hit test finds nothing even though the boxes are still
    // there.
    pgp[hOverGDraw] = nullptr;
    EXPECT_EQ(HitTest(), nullptr);
}

TEST_F(CmdBase, ATargetWithoutAnObjectIsTheCurrentSheet)
{
    MsgRecorder sheet;
    CursorAt({60, 40, 0});
    doc->AddBox({0, 0}, {1, 1});
    // Nothing is under (60, 40) and no sheet is set, so the target is nullptr.
    EXPECT_EQ(cmd->Msg(MSG_CmdEntTargetHitTest, nullptr), nullptr);
    pgp[hCsrSheet] = &sheet;
    sheet.answers[MSG_DbGetEnum] = nullptr;
    // With a sheet in the cursor slot whose MSG_DbGetEnum answers nullptr, the sheet itself
    // becomes the target.
    EXPECT_EQ(cmd->Msg(MSG_CmdEntTargetHitTest, nullptr), &sheet);
    pgp[hCsrSheet] = nullptr;
}

TEST_F(CmdBase, SnappingTakesAKeyPointWithinEightPixels)
{
    BoxEntity* box = doc->AddBox({10, 10}, {30, 20});
    // Two pixels a world unit: a corner 3 units away is 6 pixels off.
    const struct Case {
        GPOINT3D at;
        bool snaps;
        GPOINT3D to;
    } cases[] = {
        {{31, 22, 0}, true, {30, 20, 0}},
        {{8, 9, 0}, true, {10, 10, 0}},
        {{34, 24, 0}, false, {34, 24, 0}},
    };
    // The first two cases sit 1 and 2 units from a corner on their two axes and snap to it. The
    // third is 4 units from (30, 20) on each axis, 8 pixels each way, so it does not snap and
    // stays where it was.
    for (const Case& c : cases) {
        GPOINT3D pt = c.at;
        EXPECT_EQ(cmd->CmdDoAtch(doc->Engine(), box, &pt), c.snaps) << c.at.x;
        EXPECT_DOUBLE_EQ(pt.x, c.to.x);
        EXPECT_DOUBLE_EQ(pt.y, c.to.y);
    }
}

TEST_F(CmdBase, ANewEntityIsFinishedInItsDocument)
{
    auto* ent = new BoxEntity(doc.get(), {0, 0}, {1, 1});
    pgp[hCmdEnt] = ent;
    // The entity is marked temporary before it is handed over as a new entity.
    ent->Msg(MSG_DbSetTemp, MsgParm(1));
    cmd->NewEntityAdded(reinterpret_cast<IEntity*>(static_cast<IMObject*>(ent)), true);
    // Finishing takes the entity out of the work slot, gives it one id, marks the document
    // modified once and draws it once, by either route.
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_EQ(doc->idsAssigned, 1);
    EXPECT_EQ(doc->Count(MSG_DocSetModified), 1);
    EXPECT_EQ(doc->Count(MSG_DocDrawEnt) + doc->Count(MSG_DocRedraw), 1);
    ent->Release();
}

TEST_F(CmdBase, TheLastMouseIsReplayedAsAMoveToTheCanvas)
{
    MOUSEPKT last{};
    last.code = 2;
    winMgr.answers[MSG_WinMgrGetMousePkt] = &last;
    MsgRecorder curCanvas;
    int32_t code = -1;
    curCanvas.hook = [&code](uint32_t id, void* parm, void**) {
        if (id == MSG_CtlMouse)
            code = static_cast<MOUSEPKT*>(parm)->code;
        return false;
    };
    pgp[hCurCanvas] = &curCanvas;
    cmd->Msg(MSG_CmdRestoreMouse, nullptr);
    // The last mouse packet, code 2, reaches the current canvas as MSG_CtlMouse with code 6.
    EXPECT_EQ(code, 6);
    pgp[hCurCanvas] = nullptr;
}

}  // namespace
