// The value, distance, window and text requests through the command
// manager, typed by hand and by scripts.

#include <gtest/gtest.h>

#include "RequestFixture.h"

namespace {

using ValueRequests = RequestFixture;
using ScriptedRequests = ScriptedRequestFixture;

// Each typed text is parsed by the request's kind: a bearing in degrees arrives in radians without
// being wrapped (450 gives 5·π/2, about 7.854), $REQAWID keeps 90 as 90, an integer lands in the
// word, and text that fails to parse ends with MSG_CmdBreak and both fields left at zero.
TEST_F(ValueRequests, TypedValuesArriveAsTheirKindSays)
{
    const struct {
        const char16_t* request;
        const char16_t* text;
        uint32_t msg;
        double number;
        // Signed so that the word, kept as uintptr_t in the outcome, can be cast back and
        // compared; -3 only matches through that cast.
        intptr_t word;
    } cases[] = {
        {u"$REQBRNG", u"90", MSG_CmdBrng, 1.570796327, 0},
        {u"$REQBRNG", u"450", MSG_CmdBrng, 7.853981635, 0},
        {u"$REQBRNG", u"-90", MSG_CmdBrng, -1.570796327, 0},
        {u"$REQAWID", u"90", MSG_CmdAWid, 90.0, 0},
        {u"$REQDBL", u"2.5", MSG_CmdDbl, 2.5, 0},
        {u"$REQDBL", u"abc", MSG_CmdBreak, 0, 0},
        {u"$REQINT", u"12", MSG_CmdInt, 0, 12},
        {u"$REQINT", u"-3", MSG_CmdInt, 0, -3},
        {u"$REQINT", u"x", MSG_CmdBreak, 0, 0},
        {u"$REQDIST", u"7", MSG_CmdDist, 7.0, 0},
        {u"$REQDIST", u"abc", MSG_CmdBreak, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.request) + " " + Ascii(c.text));
        Outcomes().clear();
        Ask(c.request);
        Type(c.text);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_NEAR(Outcomes()[0].number, c.number, 1e-12);
        EXPECT_EQ(static_cast<intptr_t>(Outcomes()[0].word), c.word);
        mgr->CmdMgrAbortAll();
    }
}

// REDRAW names an immediate command: it runs once (one more MSG_DMgrRedrawAll) while each numeric
// request stays the one waiting and hands nothing to its parent.
TEST_F(ValueRequests, AnImmediateCommandTypedKeepsTheRequestWaiting)
{
    for (const char16_t* request : {u"$REQDBL", u"$REQINT", u"$REQBRNG", u"$REQAWID", u"$REQDIST"}) {
        SCOPED_TRACE(Ascii(request));
        Outcomes().clear();
        Ask(request);
        IMObject* waiting = Current();
        const int before = docMgr.Count(MSG_DMgrRedrawAll);
        Type(u"REDRAW");
        EXPECT_EQ(docMgr.Count(MSG_DMgrRedrawAll), before + 1);
        EXPECT_TRUE(Outcomes().empty());
        EXPECT_TRUE(Current() == waiting);
        mgr->CmdMgrAbortAll();
    }
}

// Each request says it accepts the right button; the right button ends numbers and texts with
// MSG_CmdBreak, while an empty Enter breaks a number but aborts a text.
TEST_F(ValueRequests, TheRightButtonAndEnterEndWithoutAValue)
{
    const struct {
        const char16_t* request;
        int32_t mouse;        // 0: an empty Enter instead
        uint32_t msg;
    } cases[] = {
        {u"$REQDBL", MC_RDOWN, MSG_CmdBreak},
        {u"$REQINT", MC_RDOWN, MSG_CmdBreak},
        {u"$REQDBL", 0, MSG_CmdBreak},
        {u"$REQTEXT", MC_RDOWN, MSG_CmdBreak},
        // An empty answer cancels a text.
        {u"$REQTEXT", 0, MSG_CmdAbort},
        {u"$REQTEXTLINE", 0, MSG_CmdAbort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.request));
        Outcomes().clear();
        Ask(c.request);
        IMObject* waiting = Current();
        EXPECT_EQ(MsgU32(waiting->Msg(MSG_CmdAllowRClick, nullptr)), 1u);
        if (c.mouse) {
            // A plain move is sent first to show that events other than the right button leave the
            // request waiting.
            Mouse(MC_MOVE, 10, 10);
            EXPECT_TRUE(Current() == waiting);   // other events wait
            Mouse(c.mouse, 10, 10);
        } else {
            mgr->CmdMgrKey(13);
        }
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        mgr->CmdMgrAbortAll();
    }
}

// A distance is built from two point requests; after the first point (0, 0) it only prompts for
// the second, and from (0, 0) to (3, 4) it yields 5.
TEST_F(ValueRequests, ADistanceIsMeasuredBetweenTwoPoints)
{
    Ask(u"$REQDIST");
    Type(u"0,0");
    EXPECT_TRUE(Outcomes().empty());
    EXPECT_EQ(prompt.prompts.back(), u"Distance to point:");
    // The point request below passes the cursor up: a rubber line.
    MsgRecorder engine;
    GPOINT3D at{3, 4, 0};
    // The draw-cursor packet carries the recording engine and the cursor point; the point request
    // answers it with a rubber line, and the asking command's cursor count staying at 0 shows the
    // message was not passed up to it.
    MSGS_CmdDrawCsr d{nullptr, reinterpret_cast<IGeoProc*>(&engine), &at};
    Current()->Msg(MSG_CmdDrawCsr, &d);
    EXPECT_EQ(engine.Count(MSG_GPLineCsr), 1);
    EXPECT_EQ(AskLog::Get().cursorDraws, 0);
    Type(u"3,4");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdDist);
    EXPECT_DOUBLE_EQ(Outcomes()[0].number, 5.0);
}

// A cancelled second point ends the whole distance: Esc gives MSG_CmdAbort and an empty Enter
// gives MSG_CmdBreak, and either way the manager is back at rest, so the loop needs no abort
// between cases.
TEST_F(ValueRequests, ACancelledPointCancelsTheDistance)
{
    const struct {
        const char* what;
        uint32_t key;
        uint32_t msg;
    } cases[] = {
        {"Esc", 27, MSG_CmdAbort},
        {"empty Enter", 13, MSG_CmdBreak},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcomes().clear();
        Ask(u"$REQDIST");
        Type(u"1,1");
        mgr->CmdMgrKey(c.key);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        EXPECT_TRUE(AtRest());
    }
}

// The corners are ordered per axis: from (5, 1) and (2, 4) the low corner is (2, 1) and the high
// one (5, 4); a zero width in x, as in the second case, is kept as it is.
TEST_F(ValueRequests, WindowsArriveWithTheirCornersOrdered)
{
    const struct {
        const char16_t* request;
        const char16_t* first;
        const char16_t* second;
        uint32_t msg;
        GWIN3 want;
    } cases[] = {
        {u"$REQWIN2", u"5,1", u"2,4", MSG_CmdGWin2, {{2, 1, 0}, {5, 4, 0}}},
        {u"$REQWIN2", u"1,1", u"1,0", MSG_CmdGWin2, {{1, 0, 0}, {1, 1, 0}}},
        {u"$REQWIN3", u"0,0,3", u"1,1,0", MSG_CmdGWin3, {{0, 0, 0}, {1, 1, 3}}},
        {u"$REQWIN3", u"4,-1,2", u"-4,1,2", MSG_CmdGWin3, {{-4, -1, 2}, {4, 1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.request) + " " + Ascii(c.first) + " " + Ascii(c.second));
        Outcomes().clear();
        Ask(c.request);
        Type(c.first);
        EXPECT_EQ(prompt.prompts.back(), u"Opposite corner: ");
        Type(c.second);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].msg, c.msg);
        const GWIN3& w = Outcomes()[0].win;
        EXPECT_DOUBLE_EQ(w.lo.x, c.want.lo.x);
        EXPECT_DOUBLE_EQ(w.lo.y, c.want.lo.y);
        EXPECT_DOUBLE_EQ(w.lo.z, c.want.lo.z);
        EXPECT_DOUBLE_EQ(w.hi.x, c.want.hi.x);
        EXPECT_DOUBLE_EQ(w.hi.y, c.want.hi.y);
        EXPECT_DOUBLE_EQ(w.hi.z, c.want.hi.z);
        mgr->CmdMgrAbortAll();
    }
}

// Clearing hOverGDraw sends the outline to the engine in the packet: before the first corner the
// cursor is a crosshair (MSG_GPXHCsr2), after it a polyline outline from that corner.
TEST_F(ValueRequests, TheWindowsCursorFollowsItsStep)
{
    Ask(u"$REQWIN2");
    MsgRecorder engine;
    GPOINT3D at{3, 4, 0};
    MSGS_CmdDrawCsr d{nullptr, reinterpret_cast<IGeoProc*>(&engine), &at};
    pgp[hOverGDraw] = nullptr;   // the outline then goes to the given engine
    Current()->Msg(MSG_CmdDrawCsr, &d);
    EXPECT_EQ(engine.Count(MSG_GPXHCsr2), 1);
    Type(u"1,1");
    Current()->Msg(MSG_CmdDrawCsr, &d);
    ASSERT_EQ(engine.Count(MSG_GPPolyline2), 1);
    EXPECT_EQ(AskLog::Get().cursorDraws, 0);
    // A cancelled corner cancels the window.
    mgr->CmdMgrKey(27);
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].msg, MSG_CmdAbort);
}

// $REQTEXT takes the word before the first space, $REQTEXTLINE the whole line, and in a text
// request REDRAW is taken as text, so the redraw count must stay the same.
TEST_F(ValueRequests, AWordEndsAtASpaceAndALineDoesNot)
{
    const struct {
        const char16_t* request;
        const char16_t* typed;
        const char16_t* want;
    } cases[] = {
        {u"$REQTEXT", u"my file", u"my"},
        {u"$REQTEXTLINE", u"my file", u"my file"},
        // Names of immediate commands are texts here.
        {u"$REQTEXT", u"REDRAW", u"REDRAW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.typed));
        Outcomes().clear();
        const int redraws = docMgr.Count(MSG_DMgrRedrawAll);
        Ask(c.request);
        Type(c.typed);
        ASSERT_FALSE(Outcomes().empty());
        EXPECT_EQ(Outcomes()[0].msg, MSG_CmdText);
        EXPECT_EQ(Outcomes()[0].text, c.want);
        EXPECT_EQ(docMgr.Count(MSG_DMgrRedrawAll), redraws);
        mgr->CmdMgrAbortAll();
    }
}

// MSG_ScriptContinue is counted per case after clearing the script recorder: one for each simple
// request, three for a distance (its two points and itself), and only two for a window, from its
// corners' point requests.
TEST_F(ValueRequests, EveryRequestButTheWindowsLetsTheScriptGoOn)
{
    const struct {
        const char16_t* request;
        std::vector<const char16_t*> answers;
        int continues;
    } cases[] = {
        {u"$REQDBL", {u"1"}, 1},
        {u"$REQINT", {u"1"}, 1},
        {u"$REQTEXT", {u"a"}, 1},
        // Two point requests; the distance itself one more.
        {u"$REQDIST", {u"0,0", u"1,1"}, 3},
        // Only the corners' point requests.
        {u"$REQWIN2", {u"0,0", u"1,1"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.request));
        scripts.got.clear();
        Ask(c.request);
        for (const char16_t* a : c.answers)
            Type(a);
        EXPECT_EQ(scripts.Count(MSG_ScriptContinue), c.continues);
        mgr->CmdMgrAbortAll();
    }
}

// Play starts the asking command by typing ASK from the script and then feeds each
// semicolon-separated answer in turn; `asks` sets how many requests the command makes in a row,
// and the expected messages show an empty answer ending with MSG_CmdBreak and "|" ending with
// MSG_CmdAbort.
TEST_F(ScriptedRequests, AScriptAnswersAsTheUserWould)
{
    const struct {
        const char16_t* request;
        int asks;
        const char16_t* script;
        std::vector<uint32_t> msgs;
    } cases[] = {
        {u"$REQPT2", 3, u"ASK;10,20;@5,5;;", {MSG_CmdGPoint2, MSG_CmdGPoint2, MSG_CmdBreak}},
        {u"$REQPT3", 2, u"ASK;1,2,3;|", {MSG_CmdGPoint3, MSG_CmdAbort}},
        {u"$REQBRNG", 2, u"ASK;45;45;", {MSG_CmdBrng, MSG_CmdBrng}},
        {u"$REQWIN2", 1, u"ASK;0,5;5,0;", {MSG_CmdGWin2}},
        {u"$REQTEXT", 2, u"ASK;one;two;", {MSG_CmdText, MSG_CmdText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.script));
        Outcomes().clear();
        AskLog::Get().request = c.request;
        AskLog::Get().asks = c.asks;
        Play(c.script);
        std::vector<uint32_t> got;
        for (const ReqOutcome& o : Outcomes())
            got.push_back(o.msg);
        EXPECT_EQ(got, c.msgs);
        mgr->CmdMgrAbortAll();
    }
}

// The quoted semicolon stays within the one answer, and the quotes themselves remain in the text
// handed on.
TEST_F(ScriptedRequests, ALineRequestTakesQuotedSemicolonsFromTheScript)
{
    AskLog::Get().request = u"$REQTEXTLINE";
    Play(u"ASK;\"a;b\" c;");
    ASSERT_EQ(Outcomes().size(), 1u);
    EXPECT_EQ(Outcomes()[0].text, u"\"a;b\" c");
}

// Only a reference to a set variable is replaced by its text; a reference to an unset variable and
// a bare variable name both arrive as typed.
TEST_F(ScriptedRequests, AVariableReferenceIsTakenAsItsText)
{
    Scripts()->ScriptSetVar(u"NAME", u"plan two");
    ASSERT_NE(Scripts()->ScriptGetVar(u"NAME"), nullptr);
    const struct {
        const char16_t* typed;
        const char16_t* want;
    } cases[] = {
        {u"$(NAME)", u"plan two"},
        {u"$(UNSET)", u"$(UNSET)"},
        {u"NAME", u"NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.typed));
        Outcomes().clear();
        Ask(u"$REQTEXTLINE");
        Type(c.typed);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_EQ(Outcomes()[0].text, c.want);
        mgr->CmdMgrAbortAll();
    }
}

}  // namespace
