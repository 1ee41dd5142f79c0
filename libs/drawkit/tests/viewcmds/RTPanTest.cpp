// RTPAN: a drag moves a picture of the view drawn once, the release pans the
// view by the distance dragged; past the picture's size limit each step
// redraws the view instead.

#include "ViewCmdFixture.h"

namespace {

class RTPan : public ViewCmdFixture {
protected:
    void SetUp() override
    {
        ViewCmdFixture::SetUp();
        pgp[hCurCanvas] = &canvas;
        canvas.answers[MSG_CtlGetDraw] = &canvasDraw;
        canvas.answers[MSG_CtlWindow] = &window;
        canvasDraw.answers[MSG_DrawGetImage] = &windowImage;
        windowImage.answers[MSG_ImgGetHostDevice] = &host;
        // The view takes records into its engine and draws the document's
        // objects into the engine it is given, as a drawing's view does.
        auto extentsHook = view.hook;
        view.hook = [this, extentsHook](uint32_t id, void* parm, void** r) {
            if (id == MSG_ViewSetRecord) {
                Rec() = *static_cast<const GVIEW*>(parm);
                doc->Engine()->GPSetView(&Rec());
                return true;
            }
            if (id == MSG_ViewDrawTo) {
                auto* target = static_cast<IGeoProc*>(parm);
                MSGS_GPViewInfo info{};
                target->Msg(MSG_GPGetViewInfo, &info);
                drawnSizes.push_back({info.devWidth, info.devHeight});
                const GVIEW* rec = target->GPGetView();
                drawnCentres.push_back({rec->center[0], rec->center[1], rec->center[2]});
                return true;
            }
            return extentsHook(id, parm, r);
        };
        Type(u"RTPAN");
        ASSERT_FALSE(AtRest());
    }
    void TearDown() override
    {
        pgp[hCurCanvas] = nullptr;
        ViewCmdFixture::TearDown();
    }

    MsgRecorder canvasDraw, windowImage, window;
    DEVICE host{};
    std::vector<std::pair<int32_t, int32_t>> drawnSizes;   // the pan engine's device at each picture
    std::vector<GPOINT3D> drawnCentres;                   // and the centre it showed
};

TEST_F(RTPan, ADragRightAndDownMovesTheCentreLeftAndUpByThePixelsDragged)
{
    EXPECT_EQ(LastPrompt(), u"Left button down to drag view");
    const GVIEW before = Rec();
    const double u = doc->Engine()->GPUnitsPerPixel();
    ToCmd(MC_LDOWN, 100, 50);
    ASSERT_EQ(drawnSizes.size(), 1u);   // the picture is drawn once, three canvases each way
    EXPECT_EQ(drawnSizes[0], std::make_pair(3 * 199, 3 * 99));
    // One pixel left of and above the view's centre, as the picture is placed.
    EXPECT_NEAR(drawnCentres[0].x, before.center[0] - u, 1e-9);
    EXPECT_NEAR(drawnCentres[0].y, before.center[1] + u, 1e-9);
    ToCmd(MC_LDRAG, 104, 52);
    ToCmd(MC_LDRAG, 110, 55);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 0);   // drag steps only show the picture
    EXPECT_EQ(Rec().center[0], before.center[0]);
    ToCmd(MC_LUP, 110, 55);
    EXPECT_NEAR(Rec().center[0], before.center[0] - 10 * u, 1e-9);
    EXPECT_NEAR(Rec().center[1], before.center[1] + 5 * u, 1e-9);
    EXPECT_DOUBLE_EQ(Rec().width, before.width);
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 1);
    EXPECT_EQ(drawnSizes.size(), 1u);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(winMgr.LastParm(MSG_WinMgrSetCursor), MsgParm(uint32_t(CSR_ARROW)));
}

TEST_F(RTPan, AReleaseWithoutMovementLeavesTheViewAndEnds)
{
    const GVIEW before = Rec();
    ToCmd(MC_LDOWN, 100, 50);
    ToCmd(MC_LUP, 100, 50);
    EXPECT_DOUBLE_EQ(Rec().center[0], before.center[0]);
    EXPECT_DOUBLE_EQ(Rec().center[1], before.center[1]);
    EXPECT_TRUE(AtRest());
}

TEST_F(RTPan, EscEnterOrTildeEndWithoutChangingTheViewAndOtherKeysAreSwallowed)
{
    const GVIEW before = Rec();
    for (uint32_t end : {27u, 13u, 126u}) {
        SCOPED_TRACE(end);
        if (AtRest())
            Type(u"RTPAN");
        IMObject* cmd = pgp[hCurCmd];
        ToCmd(MC_LDOWN, 100, 50);
        ToCmd(MC_LDRAG, 120, 60);
        EXPECT_EQ(cmd->Msg(MSG_CmdKey, MsgParm(uint32_t('x'))), IM_RTN_TRUE);
        EXPECT_EQ(pgp[hCurCmd], cmd);
        EXPECT_EQ(cmd->Msg(MSG_CmdKey, MsgParm(end)), IM_RTN_TRUE);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(Rec().center[0], before.center[0]);
    }
}

TEST_F(RTPan, APressOutsideTheCurrentCanvasIsIgnoredUntilOneOnIt)
{
    MsgRecorder other;
    ToCmd(MC_LDOWN, 10, 10, &other);
    ToCmd(MC_LDRAG, 30, 10, &other);
    ToCmd(MC_LUP, 30, 10, &other);
    EXPECT_TRUE(drawnSizes.empty());
    EXPECT_TRUE(AtRest());   // the release ends it, the view unchanged
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 0);
}

TEST_F(RTPan, ResizingTheCanvasWindowRebuildsThePictureAtTheNewSize)
{
    ToCmd(MC_LDOWN, 100, 50);
    ToCmd(MC_LDRAG, 120, 50);
    canvasRect = RECT{0, 0, 300, 150};
    MsgRecorder otherWindow;
    pgp[hCurCmd]->Msg(MSG_WinLaidOut, &otherWindow);   // another window: nothing
    pgp[hCurCmd]->Msg(MSG_WinLaidOut, &window);
    // Dragging stopped: a release does not pan.
    const GVIEW before = Rec();
    ToCmd(MC_LDRAG, 140, 50);
    EXPECT_EQ(drawnSizes.size(), 1u);
    ToCmd(MC_LDOWN, 100, 50);
    ASSERT_EQ(drawnSizes.size(), 2u);
    EXPECT_EQ(drawnSizes[1], std::make_pair(3 * 299, 3 * 149));
    EXPECT_EQ(Rec().center[0], before.center[0]);
}

TEST_F(RTPan, APicturePastTheSizeLimitPansPlainlyAndSaysSoOnce)
{
    canvasRect = RECT{0, 0, 3000, 3000};   // 3 x 2999 squared is past 64 Mi pixels
    const GVIEW before = Rec();
    const double u = doc->Engine()->GPUnitsPerPixel();
    ToCmd(MC_LDOWN, 100, 50);
    ToCmd(MC_LDRAG, 104, 50);
    ToCmd(MC_LDRAG, 110, 52);
    EXPECT_TRUE(drawnSizes.empty());
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 2);   // a redraw per step
    EXPECT_NEAR(Rec().center[0], before.center[0] - 10 * u, 1e-9);
    ToCmd(MC_LUP, 110, 52);
    EXPECT_NEAR(Rec().center[0], before.center[0] - 10 * u, 1e-9);
    EXPECT_NEAR(Rec().center[1], before.center[1] + 2 * u, 1e-9);
    EXPECT_EQ(prompt.Count(MSG_CmdMgrShowMsg), 1);
    auto* shown = static_cast<const MSGS_CmdMgrShowMsg*>(prompt.LastParm(MSG_CmdMgrShowMsg));
    ASSERT_NE(shown, nullptr);
}

TEST_F(RTPan, ARightPressDuringAPlainPanPutsTheViewBack)
{
    canvasRect = RECT{0, 0, 3000, 3000};
    const GVIEW before = Rec();
    ToCmd(MC_LDOWN, 100, 50);
    ToCmd(MC_LDRAG, 150, 80);
    ToCmd(MC_RDOWN, 150, 80);
    EXPECT_TRUE(AtRest());
    EXPECT_DOUBLE_EQ(Rec().center[0], before.center[0]);
    EXPECT_DOUBLE_EQ(Rec().center[1], before.center[1]);
}

TEST_F(RTPan, TheWheelZoomsAboutTheCursorAndTheCommandGoesOn)
{
    ToCmd(MC_LDOWN, 100, 50);   // the canvas is taken at the first press
    const double w = Rec().width;
    ToCmd(MC_WHEEL, 100, 50, nullptr, 120);
    EXPECT_NEAR(Rec().width, w * 0.707, 1e-9);
    ToCmd(MC_WHEEL, 100, 50, nullptr, -120);
    EXPECT_NEAR(Rec().width, w * 0.707 * 1.414, 1e-9);
    EXPECT_FALSE(AtRest());
    ToCmd(MC_LDRAG, 150, 50);   // the wheel stopped the drag
    EXPECT_EQ(canvas.Count(MSG_CtlDraw), 2);
}

TEST_F(RTPan, TheInterruptedCommandGetsItsPromptBackWhenItEnds)
{
    pgp[hCurCmd]->Msg(MSG_CmdKey, MsgParm(27u));
    Ask(u"$REQPT2");
    IMObject* request = Current();
    Type(u"RTPAN");
    EXPECT_EQ(LastPrompt(), u"Left button down to drag view");
    const int restores = AskLog::Get().restores;
    ToCmd(MC_LDOWN, 100, 50);
    ToCmd(MC_LUP, 100, 50);
    EXPECT_EQ(Current(), request);
    EXPECT_GT(AskLog::Get().restores, restores);   // the request hands its restore on
    EXPECT_TRUE(Outcomes().empty());
}

}  // namespace
