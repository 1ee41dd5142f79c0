// The prompt box: when it makes and closes its window, what it shows, the
// hide timer, messages, the on and off switch and the last point.

#include "PromptFixture.h"

#include "basekit/geometry/GeomTypes.h"

namespace {

class PromptBox : public PromptFixture {};

std::u16string PointText(const GPOINT2D& p, bool relative)
{
    IStr* s = MakeStr();
    if (relative)
        s->StrAppendChar(u'@');
    s->StrAppendPt2(&p);
    std::u16string out = s->StrText();
    s->Release();
    return out;
}

TEST_F(PromptBox, APromptWhileHiddenMakesTheWindowAndAsksTheCommandAgain)
{
    EXPECT_EQ(BoxWindow(), nullptr);
    Send(MSG_CmdMgrPrompt, u"Point:");
    ASSERT_NE(BoxWindow(), nullptr);
    EXPECT_EQ(BoxWindow()->WinGetType(), WT_PROMPT);
    EXPECT_EQ(m_cmd.Count(MSG_CmdRestore), 1u);
    EXPECT_EQ(m_cmdMgr.Count(MSG_CmdMgrFocus), 1u);
    EXPECT_EQ(Shown(), u"Point:");

    // Shown already: the next prompt only redraws.
    Send(MSG_CmdMgrPrompt, u"Next point:");
    EXPECT_EQ(m_cmd.Count(MSG_CmdRestore), 1u);
    EXPECT_EQ(Shown(), u"Next point:");
}

TEST_F(PromptBox, AScriptPauseTextStandsInForThePrompt)
{
    const char16_t* pause = u"Pick the corner";
    // The pause text is read when the prompt arrives: Shown() still gives it after the global slot
    // is cleared again, and clearing it right away keeps it from reaching later tests.
    pgp[hScriptPausePrompt] = reinterpret_cast<IMObject*>(const_cast<char16_t*>(pause));
    Send(MSG_CmdMgrPrompt, u"Point:");
    pgp[hScriptPausePrompt] = nullptr;
    EXPECT_EQ(Shown(), u"Pick the corner");
}

TEST_F(PromptBox, TheTypedLineFollowsThePromptInPlaceOfTheCoordinates)
{
    TrackDoc doc;
    doc.mode = 1;
    Send(MSG_CmdMgrPrompt, u"Command: ");
    const GPOINT2D p{3, 4};
    MSGS_CmdMgrShowPt2 pt{&doc, &p};
    Send(MSG_CmdMgrShowPt2, &pt);
    EXPECT_EQ(Shown(), u"Command: " + PointText(p, false));
    // The typed line takes the place of the coordinates after the prompt, and ClearLine brings the
    // last coordinates back.
    Send(MSG_CmdMgrEcho, u"LI");
    EXPECT_EQ(Shown(), u"Command: LI");
    Send(MSG_CmdMgrClearLine);
    EXPECT_EQ(Shown(), u"Command: " + PointText(p, false));
    // A new prompt clears the coordinates.
    Send(MSG_CmdMgrPrompt, u"Command: ");
    EXPECT_EQ(Shown(), u"Command: ");
}

TEST_F(PromptBox, CoordinatesFollowTheTrackingModeOfTheDocumentUnderTheCursor)
{
    TrackDoc under;
    TrackDoc given;
    pgp[hCsrDoc] = &under;
    const GPOINT3D last{10, 5, 0};
    Send(MSG_CmdMgrSetLastPt, &last);
    Send(MSG_CmdMgrPrompt, u"P ");
    const GPOINT2D cursor{12, 9};
    MSGS_CmdMgrShowPt2 pt2{&given, &cursor};
    // Expected coordinate text per tracking mode: mode 1 shows the cursor as is, and mode 2 shows
    // it relative to the last point with '@', so (12,9) minus (10,5) gives @(2,4). Modes 0, 3 and
    // 4 show nothing after the prompt.
    const struct {
        int32_t mode;
        std::u16string coords;
    } cases[] = {
        {0, u""},
        {1, PointText(cursor, false)},
        {2, PointText(GPOINT2D{2, 4}, true)},
        {3, u""},
        {4, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        under.mode = c.mode;
        // The point's own document stays at mode 1 in every case, yet the text follows the mode of
        // the document in hCsrDoc.
        given.mode = 1;   // the document under the cursor decides
        Send(MSG_CmdMgrShowPt2, &pt2);
        EXPECT_EQ(Shown(), u"P " + c.coords);
    }

    const GPOINT3D p3{1, 2, 3};
    MSGS_CmdMgrShowPt3 pt3{&given, &p3};
    under.mode = 1;
    Send(MSG_CmdMgrShowPt3, &pt3);
    IStr* s = MakeStr();
    s->StrAppendPt3(&p3);
    EXPECT_EQ(Shown(), u"P " + std::u16string(s->StrText()));
    s->Release();
    // Unlike the 2D case, mode 2 shows no coordinates at all for a 3D point.
    under.mode = 2;
    Send(MSG_CmdMgrShowPt3, &pt3);
    EXPECT_EQ(Shown(), u"P ");
}

TEST_F(PromptBox, TheHideTimerSparesATypedLineAndAKeptBox)
{
    Send(MSG_CmdMgrPrompt, u"Command: ");
    // One hide-timer tick closes a box that only shows a prompt.
    Tick();
    EXPECT_EQ(BoxWindow(), nullptr);

    Send(MSG_CmdMgrPrompt, u"Command: ");
    Send(MSG_CmdMgrEcho, u"Z");
    Tick();
    EXPECT_NE(BoxWindow(), nullptr) << "typing keeps the box";
    Send(MSG_CmdMgrPrompt, u"Command: ");
    Tick();
    EXPECT_EQ(BoxWindow(), nullptr) << "a new prompt ends the keep";

    Send(MSG_CmdMgrPrompt, u"Text: ");
    Send(MSG_CmdMgrKeepPrompt);
    Tick();
    EXPECT_NE(BoxWindow(), nullptr);
    // While the box is kept, the timer message answers 1, so the timer keeps running instead of
    // stopping.
    EXPECT_EQ(Send(MSG_TimeTick, MsgParm(CCmdRcvr::kHideTimer)), MsgParm(1)) << "the timer goes on";
}

TEST_F(PromptBox, AMessageStaysUntilItIsCleared)
{
    // With no message showing, both clear messages answer null.
    EXPECT_EQ(Send(MSG_CmdMgrClearMsg), nullptr);
    EXPECT_EQ(Send(MSG_CmdMgrClearMsgHide), nullptr);
    Send(MSG_CmdMgrPrompt, u"Command: ");
    Send(MSG_CmdMgrEcho, u"XYZ");
    const MSGS_CmdMgrShowMsg msg{u"Unknown command", 1};
    Send(MSG_CmdMgrShowMsg, &msg);
    EXPECT_EQ(Shown(), u"Unknown command");
    Tick();
    // A shown message holds the box open against HidePrompt and the timer.
    Send(MSG_CmdMgrHidePrompt);
    EXPECT_NE(BoxWindow(), nullptr);
    // ClearMsgHide answers 1 and closes the box, and the text goes back to the bare prompt without
    // the echoed "XYZ".
    EXPECT_EQ(Send(MSG_CmdMgrClearMsgHide), MsgParm(1));
    EXPECT_EQ(BoxWindow(), nullptr);
    EXPECT_EQ(Shown(), u"Command: ");

    // A message arriving while hidden shows the box; ClearMsg leaves it up.
    const MSGS_CmdMgrShowMsg keep{u"Saved", 0};
    Send(MSG_CmdMgrShowMsg, &keep);
    EXPECT_NE(BoxWindow(), nullptr);
    EXPECT_EQ(Send(MSG_CmdMgrClearMsg), MsgParm(1));
    EXPECT_NE(BoxWindow(), nullptr);
}

TEST_F(PromptBox, OffKeepsTheBoxHiddenAndRemembersWhereItWasAsked)
{
    Send(MSG_CmdMgrPrompt, u"Command: ");
    EXPECT_EQ(Send(MSG_CmdMgrIsPromptOn), MsgParm(1));
    Send(MSG_CmdMgrPromptOff);
    EXPECT_EQ(BoxWindow(), nullptr);
    EXPECT_EQ(Send(MSG_CmdMgrIsPromptOn), nullptr);

    // A null window means the position is used as given; while the box is off it is only
    // remembered, and it becomes the origin once the box is turned on.
    const MSGS_CmdMgrPromptAt at{nullptr, 230, 140};
    Send(MSG_CmdMgrPromptAt, &at);
    Send(MSG_CmdMgrPrompt, u"Command: ");
    Send(MSG_CmdMgrShowPrompt);
    EXPECT_EQ(BoxWindow(), nullptr);

    Send(MSG_CmdMgrPromptOn);
    ASSERT_NE(BoxWindow(), nullptr);
    int32_t origin[2] = {};
    BoxWindow()->WinGetOrigin(origin);
    EXPECT_EQ(origin[0], 230);
    EXPECT_EQ(origin[1], 140);
}

TEST_F(PromptBox, PromptAtTakesAControlPointToTheScreen)
{
    const MSGS_CmdMgrPromptAt at{m_win, 12, 23};
    Send(MSG_CmdMgrPromptAt, &at);
    ASSERT_NE(BoxWindow(), nullptr);
    tagPOINT expect{12, 23};
    MSGS_WinMgrMapPoint map{m_win, &expect};
    // The expected origin is the control point mapped to the screen through the window manager,
    // the same mapping the box must apply.
    pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &map);
    int32_t origin[2] = {};
    BoxWindow()->WinGetOrigin(origin);
    EXPECT_EQ(origin[0], expect.x);
    EXPECT_EQ(origin[1], expect.y);

    // Moving follows a message only.
    const MSGS_CmdMgrPromptAt moved{nullptr, 300, 200};
    // MovePrompt answers null and leaves the box where it is while no message is shown; once a
    // message is up it answers 1 and moves the box.
    EXPECT_EQ(Send(MSG_CmdMgrMovePrompt, &moved), nullptr);
    const MSGS_CmdMgrShowMsg msg{u"Busy", 0};
    Send(MSG_CmdMgrShowMsg, &msg);
    EXPECT_EQ(Send(MSG_CmdMgrMovePrompt, &moved), MsgParm(1));
    BoxWindow()->WinGetOrigin(origin);
    EXPECT_EQ(origin[0], 300);
    EXPECT_EQ(origin[1], 200);
}

TEST_F(PromptBox, TheLastPointIsKept)
{
    // The answer points at the receiver's own stored point: it starts at the origin, and the same
    // pointer reads the new values after SetLastPt.
    auto* last = static_cast<GPOINT3D*>(Send(MSG_CmdMgrGetLastPt));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 0.0);
    EXPECT_EQ(last->y, 0.0);
    EXPECT_EQ(last->z, 0.0);
    const GPOINT3D p{1.5, -2, 7};
    Send(MSG_CmdMgrSetLastPt, &p);
    EXPECT_EQ(last->x, 1.5);
    EXPECT_EQ(last->y, -2.0);
    EXPECT_EQ(last->z, 7.0);
}

TEST_F(PromptBox, AnswersItsKindAndNothingOutsideItsClasses)
{
    // The receiver reports its object kind, and a command message and a registration message,
    // which belong to other classes, both answer null.
    EXPECT_EQ(Send(MSG_DbOType), MRTNVAL(kObjKindCmdRcvr));
    EXPECT_EQ(Send(MSG_CmdText, u"X"), nullptr);
    EXPECT_EQ(Send(MSG_CmdMgrRegister), nullptr);
}

} // namespace
