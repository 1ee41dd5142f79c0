// DYNPAN: drags pan, zoom and turn the view under the mouse by the keys held
// at each drag event; it runs on top of a waiting command.

#include <cmath>

#include "ViewCmdFixture.h"

namespace {

constexpr uint32_t kVkR = 0x52, kVkP = 0x50, kVkY = 0x59;

class DynPan : public ViewCmdFixture {
protected:
    void SetUp() override
    {
        ViewCmdFixture::SetUp();
        Type(u"DYNPAN");
        ASSERT_FALSE(AtRest());
    }
    // A press at (x0, y0) and one drag to (x1, y1).
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        ToCmd(MC_LDOWN, x0, y0);
        ToCmd(MC_LDRAG, x1, y1);
    }
    static double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
};

TEST_F(DynPan, ShowsItsPromptAndSwallowsKeysUntilEscEnterOrTilde)
{
    EXPECT_EQ(LastPrompt(), u"Dynpan: Shift=zoom, R=roll, P=pitch, Y=yaw, F=forward");
    for (char16_t end : {u'\x1b', u'\r', u'~'}) {
        SCOPED_TRACE(int(end));
        if (AtRest())
            Type(u"DYNPAN");
        IMObject* cmd = pgp[hCurCmd];
        EXPECT_EQ(cmd->Msg(MSG_CmdKey, MsgParm(uint32_t('a'))), IM_RTN_TRUE);
        EXPECT_EQ(pgp[hCurCmd], cmd);
        EXPECT_EQ(cmd->Msg(MSG_CmdKey, MsgParm(uint32_t(end))), IM_RTN_TRUE);
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(DynPan, APlainDragMovesTheDrawingWithTheMouse)
{
    const GVIEW before = Rec();
    const double u = doc->Engine()->GPUnitsPerPixel();
    Drag(50, 50, 60, 45);
    EXPECT_NEAR(Rec().center[0], before.center[0] - 10 * u, 1e-9);
    EXPECT_NEAR(Rec().center[1], before.center[1] - 5 * u, 1e-9);
    EXPECT_DOUBLE_EQ(Rec().width, before.width);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 1);
    // The next drag pans from where the last one stopped.
    ToCmd(MC_LDRAG, 70, 45);
    EXPECT_NEAR(Rec().center[0], before.center[0] - 20 * u, 1e-9);
}

// Zoom drags: Shift chooses the zoom, also over a turning key.
TEST_F(DynPan, ShiftDragsScaleTheViewByAPixelStepOfOneSixtyFourth)
{
    struct Case {
        const char* what;
        std::set<uint32_t> keys;
        int32_t dy;
        double factor;
    };
    const Case cases[] = {
        {"64 down doubles", {}, 64, 2.0},
        {"64 up halves", {}, -64, 0.5},
        {"Shift wins over R", {kVkR}, 64, 2.0},
        {"Shift wins over Y", {kVkY}, 32, 1.5},
    };
    const GVIEW start = Rec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = start;
        doc->Engine()->GPSetView(&Rec());
        held = c.keys;
        shift = true;
        ToCmd(MC_LUP, 0, 0);
        Drag(100, 20, 100, 20);   // the zoom starts at the first drag event with Shift
        ToCmd(MC_LDRAG, 100, 20 + c.dy);
        EXPECT_NEAR(Rec().width, start.width * c.factor, 1e-9);
        EXPECT_NEAR(Rec().height, start.height * c.factor, 1e-9);
        EXPECT_DOUBLE_EQ(Rec().upVector[1], 1.0);
        EXPECT_DOUBLE_EQ(Rec().fwdVector[2], -1.0);
    }
}

TEST_F(DynPan, ReleasingShiftMidDragPansFromThere)
{
    shift = true;
    Drag(100, 20, 100, 20);
    ToCmd(MC_LDRAG, 100, 84);
    const GVIEW zoomed = Rec();
    shift = false;
    ToCmd(MC_LDRAG, 110, 84);
    EXPECT_DOUBLE_EQ(Rec().width, zoomed.width);
    EXPECT_LT(Rec().center[0], zoomed.center[0]);
    EXPECT_DOUBLE_EQ(Rec().center[1], zoomed.center[1]);
}

// Turning drags: the angle the view turns through by the distance dragged.
TEST_F(DynPan, TurningDragsTurnTheViewByTheDistanceDragged)
{
    const GVIEW start = Rec();
    const MSGS_GPViewInfo info = Info();
    const int32_t w = info.devWidth, h = info.devHeight;
    struct Case {
        const char* what;
        uint32_t key;
        int32_t x0, y0, x1, y1;
        double fwdDot;   // the new forward vector against the old
        double upDot;    // the new up vector against the old
    };
    const Case cases[] = {
        {"yaw over the whole width is a full turn", kVkY, 0, 10, w, 10, 1.0, 1.0},
        {"yaw over half the width turns round", kVkY, w, 10, w / 2, 10, -1.0, 1.0},
        {"pitch over the whole height is a full turn", kVkP, 5, 0, 5, h, 1.0, 1.0},
        {"pitch over half the height turns over", kVkP, 5, h / 2, 5, 0, -1.0, -1.0},
        {"a quarter turn about the centre rolls a quarter", kVkR, 150, 50, 100, 0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = start;
        doc->Engine()->GPSetView(&Rec());
        held = {c.key};
        ToCmd(MC_LUP, 0, 0);
        Drag(c.x0, c.y0, c.x0, c.y0);   // the mode starts where the drag is
        ToCmd(MC_LDRAG, c.x1, c.y1);
        EXPECT_NEAR(Dot(Rec().fwdVector, start.fwdVector), c.fwdDot, 1e-6);
        EXPECT_NEAR(Dot(Rec().upVector, start.upVector), c.upDot, 1e-6);
        EXPECT_DOUBLE_EQ(Rec().width, start.width);
    }
}

TEST_F(DynPan, DragsOnAnotherCanvasOrBeforeAnyPressChangeNothing)
{
    const GVIEW before = Rec();
    ToCmd(MC_LDRAG, 80, 80);   // no press yet
    MsgRecorder other;
    other.answers[MSG_CanvasGetView] = &view;
    ToCmd(MC_LDOWN, 10, 10);
    ToCmd(MC_LDRAG, 50, 50, &other);
    EXPECT_EQ(Rec().center[0], before.center[0]);
    EXPECT_EQ(Rec().center[1], before.center[1]);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 0);
}

TEST_F(DynPan, TheWheelZoomsAboutTheCursorAndTheRightButtonEnds)
{
    const double w = Rec().width;
    ToCmd(MC_WHEEL, 100, 50, nullptr, 120);
    EXPECT_NEAR(Rec().width, w * 0.707, 1e-9);
    ToCmd(MC_WHEEL, 100, 50, nullptr, -120);
    EXPECT_NEAR(Rec().width, w * 0.707 * 1.414, 1e-9);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 2);
    view.answers[MSG_ViewGetGDraw] = nullptr;   // a view without an engine
    ToCmd(MC_WHEEL, 100, 50, nullptr, 120);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 2);
    EXPECT_FALSE(AtRest());
    ToCmd(MC_RDOWN, 100, 50);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetCursor), MsgParm(uint32_t(CSR_ARROW)));
}

TEST_F(DynPan, TypedInsideAWaitingCommandItHandsBackWhenItEnds)
{
    pgp[hCurCmd]->Msg(MSG_CmdKey, MsgParm(uint32_t(27)));
    Ask(u"$REQPT2");
    IMObject* request = Current();
    Type(u"DYNPAN");
    EXPECT_NE(Current(), request);
    Drag(50, 50, 60, 50);
    pgp[hCurCmd]->Msg(MSG_CmdKey, MsgParm(uint32_t(13)));
    EXPECT_EQ(Current(), request);
    EXPECT_TRUE(Outcomes().empty());
}

}  // namespace
