// The mouse at rest: the base command's clicks, double clicks and the
// right-click menu, with a real object under the cursor.

#include "CmdDoubles.h"
#include "CmdFixture.h"

namespace {

class CmdAtRest : public CmdFixture {
protected:
    void SetUp() override
    {
        CmdFixture::SetUp();
        box = doc->AddBox({10, 10}, {30, 20});
        cursor = GPOINT3D{10, 15, 0};   // on the box's left edge
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&cursor);
        pgp[hOverGDraw] = doc->Engine();
        pgp[hCsrDoc] = doc.get();
    }
    void TearDown() override
    {
        pgp[pCsrPt2] = nullptr;
        pgp[hCmdEngine151] = nullptr;
        pgp[hCmdEngine152] = nullptr;
        CmdFixture::TearDown();
    }
    void Mouse(int32_t code)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = 20;
        p.y = 30;
        p.control = &canvas;
        mgr->CmdMgrMouse(&p);
    }

    BoxEntity* box = nullptr;
    GPOINT3D cursor{};
};

TEST_F(CmdAtRest, ARightClickOpensTheMenuOfTheControlUnderTheCursor)
{
    MsgRecorder curCanvas;
    pgp[hCurCanvas] = &curCanvas;
    MSGS_WinMgrContextMenu menu{};
    winMgr.hook = [&menu](uint32_t id, void* parm, void**) {
        if (id == MSG_WinMgrContextMenu)
            menu = *static_cast<MSGS_WinMgrContextMenu*>(parm);
        return false;
    };
    Mouse(4);
    EXPECT_EQ(menu.control, &canvas);
    EXPECT_EQ(menu.x, 20);
    EXPECT_EQ(menu.y, 30);
    EXPECT_EQ(pgp[hCmdEngine151], &curCanvas);
    EXPECT_EQ(pgp[hActiveObj], nullptr);   // no picking in this document
    pgp[hCurCanvas] = nullptr;
}

TEST_F(CmdAtRest, ARightClickOnAPickableDocumentMakesTheObjectActive)
{
    doc->allowsActiveObj = true;
    Mouse(4);
    EXPECT_EQ(pgp[hActiveObj], box);
    EXPECT_EQ(pgp[hActiveObjDoc], doc.get());
    EXPECT_EQ(winMgr.Count(MSG_WinMgrContextMenu), 1);   // it has no right-click action of its own
}

TEST_F(CmdAtRest, ALeftClickActsOnObjectsOnlyWithObjectActionsOn)
{
    Mouse(2);
    EXPECT_EQ(pgp[hActiveObj], nullptr);
    EXPECT_EQ(pgp[hHitEnt], nullptr);

    session.data.objActions = 1;
    Mouse(2);
    EXPECT_EQ(pgp[hHitEnt], box);
    EXPECT_EQ(box->Count(MSG_EntLeftClick), 1);
    // Without a left-click action of its own the object becomes active and
    // the press starts its drag, which shows the drag cursor; released
    // without a move, the drag ends and nothing moved.
    EXPECT_EQ(pgp[hActiveObj], box);
    EXPECT_NE(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 10u);
    Mouse(3);
    EXPECT_EQ(pgp[hCurCmd], pgp[hBaseCmd]);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 17u);

    Mouse(14);   // the double click reaches the active object
    EXPECT_EQ(box->Count(MSG_EntDblClick), 1);
}

TEST_F(CmdAtRest, MovingOverAnotherDocumentMakesTheLastViewedOneCurrent)
{
    MsgRecorder last;
    pgp[hLastDoc] = &last;
    Mouse(6);
    EXPECT_EQ(docMgr.LastParm(MSG_DMgrSetCurDoc), &last);
    pgp[hLastDoc] = nullptr;
}

TEST_F(CmdAtRest, TheMouseGoesToTheRunningCommandDuringACommand)
{
    CmdLog().clear();
    auto* cmd = new TestCmd(CMDTYPE_NORMAL, "T");
    Mouse(4);
    EXPECT_EQ(winMgr.Count(MSG_WinMgrContextMenu), 0);
    cmd->Release();
}

}  // namespace
