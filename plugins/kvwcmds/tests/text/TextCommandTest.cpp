// The text commands as a user drives them through the real command manager:
// TEXT2's typed text and its place, the next line one height below; MTEXT's
// box from either pair of corners and its typing; PTEXT's and PTEXTWH's
// paragraph with its editor opened once the command has ended; the text
// field items; and the refusals of a document that does not take the kind.
#include <gtest/gtest.h>

#include "../support/LineCmdFixture.h"
#include "../support/TextDoubles.h"
#include "text/CCmdText2.h"

namespace {

class TextCmds : public LineCmdFixture {
protected:
    void SetUp() override
    {
        LineCmdFixture::SetUp();
        texts = new TextDocDouble(pgp[hDocList], 200, 100);
        drawing = texts;
        canvas.answers[MSG_CtlGetDoc] = texts;
        pgp[hCsrDoc] = texts;
        pgp[hCurDoc] = texts;
        pgp[pCsrPt] = reinterpret_cast<IMObject*>(&cursor);
        pgp[hOverGDraw] = &overView;
        pgp[hMsgQueue] = &queue;
        // The paragraph's editor is posted only where a document's closing
        // can be heard: real notices in place of the fixture's recorder.
        recorderNotices = pgp[hSubscribe];
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        KvwLastTextPoint() = {0, 0};
    }
    void TearDown() override
    {
        // The queue is the test's: out of its slot before the system object,
        // which releases what the slot holds, goes.
        pgp[hMsgQueue] = nullptr;
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = recorderNotices;
        LineCmdFixture::TearDown();
        pgp[pCsrPt] = nullptr;
    }
    // The mouse over the view at a world point.
    void MoveTo(double x, double y)
    {
        cursor = {x, y, 0};
        Move(x, y);
    }
    // The mouse moved there and clicked.
    void ClickAt(double x, double y)
    {
        MoveTo(x, y);
        Click(x, y);
    }
    void Mouse(int32_t code)
    {
        MOUSEPKT pkt{};
        pkt.code = code;
        if (IMObject* cur = pgp[hCurCmd])
            cur->Msg(MSG_CmdMouse, &pkt);
    }
    bool CommandRuns() { return pgp[hCurCmd] != pgp[hBaseCmd]; }
    TextObjectDouble* Only()
    {
        auto all = texts->Texts();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.back();
    }

    IMObject* recorderNotices = nullptr;
    TextDocDouble* texts = nullptr;
    GPOINT3D cursor{};
    MsgRecorder overView;
    KvQueueDouble queue;
};

// TEXT2: the text stands where the cursor is when the place is given; an
// empty Enter at the place puts it one height below the last text, and
// below (0, 0) for the first one of the run of the program.
TEST_F(TextCmds, Text2PlacesAtTheCursorAndTheNextLineBelow)
{
    const struct Step {
        const char16_t* text;
        bool click;              // else an empty Enter at the place
        GPOINT2D cursor;
        GPOINT2D expected;
    } runs[] = {
        {u"Z", false, {7, 7}, {0, -0.2}},
        {u"A", true, {3, 4}, {3, 4}},
        {u"B", false, {50, 50}, {3, 3.8}},
        {u"C", false, {50, 50}, {3, 3.6}},
    };
    size_t made = 0;
    for (const Step& s : runs) {
        SCOPED_TRACE(std::string(s.text, s.text + 1));
        Type(u"TEXT2");
        MoveTo(s.cursor.x, s.cursor.y);
        Type(s.text);
        ASSERT_TRUE(CommandRuns());
        if (s.click)
            ClickAt(s.cursor.x, s.cursor.y);
        else
            Enter();
        EXPECT_FALSE(CommandRuns());
        auto all = texts->Texts();
        ASSERT_EQ(all.size(), ++made);
        TextObjectDouble* t = all.back();
        EXPECT_EQ(t->Text(), s.text);
        EXPECT_NEAR(t->origin.x, s.expected.x, 1e-9);
        EXPECT_NEAR(t->origin.y, s.expected.y, 1e-9);
    }
}

// The text follows the cursor while it is typed; Esc, or an empty Enter at
// the text prompt, makes nothing.
TEST_F(TextCmds, Text2FollowsTheCursorAndAnEmptyTextMakesNothing)
{
    Type(u"TEXT2");
    MoveTo(12, 13);
    Type(u"Ki", false);
    auto* work = static_cast<TextObjectDouble*>(pgp[hCmdEnt]);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->Text(), u"Ki");
    EXPECT_EQ(work->origin.x, 12);
    EXPECT_EQ(work->origin.y, 13);
    Esc();
    EXPECT_FALSE(CommandRuns());
    Type(u"TEXT2");
    Enter();
    EXPECT_FALSE(CommandRuns());
    EXPECT_TRUE(texts->Texts().empty());
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
}

// A press at the text prompt accepts the typed text, as Enter does; at the
// place it is the point request's, and the text goes where it is clicked.
TEST_F(TextCmds, Text2PressAcceptsTheTextAndThenPlacesIt)
{
    Type(u"TEXT2");
    MoveTo(20, 30);
    Type(u"Hall", false);
    Mouse(MC_LDOWN);
    ASSERT_TRUE(CommandRuns());
    ASSERT_NE(Request(), nullptr) << "the press did not accept the text";
    MoveTo(40, 10);
    Mouse(MC_LDOWN);
    ASSERT_TRUE(CommandRuns()) << "the press at the place acted as Enter";
    ClickAt(40, 10);
    TextObjectDouble* t = Only();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), u"Hall");
    EXPECT_EQ(t->origin.x, 40);
    EXPECT_EQ(t->origin.y, 10);
}

// MTEXT: the box from either pair of corners, then typing straight into it
// until one of the ways to finish.
TEST_F(TextCmds, MTextBoxFromEitherCornersAndItsTyping)
{
    enum class End { ShiftEnter, RightButton, Esc };
    const struct {
        GPOINT2D a, b;
        End end;
        GPOINT2D origin;
        GSIZE2 size;
    } cases[] = {
        {{0, 0}, {10, -5}, End::ShiftEnter, {0, 0}, {10, 5}},
        {{10, 0}, {0, 5}, End::RightButton, {0, 5}, {10, 5}},
        {{10, 5}, {0, 0}, End::Esc, {0, 5}, {10, 5}},
    };
    size_t made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        Type(u"MTEXT");
        ClickAt(c.a.x, c.a.y);
        ClickAt(c.b.x, c.b.y);
        ASSERT_TRUE(CommandRuns());
        Type(u"Hi");          // Enter without Shift is a new line
        Type(u"X", false);
        switch (c.end) {
        case End::ShiftEnter:
            winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParm(1);
            Enter();
            winMgr.answers.erase(MSG_WinMgrIsShiftDown);
            break;
        case End::RightButton: Mouse(MC_RDOWN); break;
        case End::Esc: Esc(); break;
        }
        EXPECT_FALSE(CommandRuns());
        auto all = texts->Texts();
        ASSERT_EQ(all.size(), ++made);
        TextObjectDouble* t = all.back();
        EXPECT_EQ(t->Kind(), kTestMText);
        EXPECT_EQ(t->Text(), u"Hi\nX");
        EXPECT_EQ(t->origin.x, c.origin.x);
        EXPECT_EQ(t->origin.y, c.origin.y);
        EXPECT_EQ(t->size.cx, c.size.cx);
        EXPECT_EQ(t->size.cy, c.size.cy);
    }
}

// PTEXT from right-bottom to left-top gives the box of left-top to
// right-bottom; PTEXTWH takes width, height (each given as the distance of
// two points) and then the place. The paragraph's editor starts only once
// the command has ended.
TEST_F(TextCmds, ParagraphsByCornersOrBySizeOpenTheirEditorAfterTheCommand)
{
    const struct {
        const char16_t* command;
        std::vector<GPOINT2D> clicks;
        GPOINT2D origin;
        GSIZE2 size;
        uint8_t outline, autosize;
    } cases[] = {
        {u"PTEXT", {{10, 0}, {0, 5}}, {0, 5}, {10, 5}, 0, 1},
        {u"PTEXT", {{0, 5}, {10, 0}}, {0, 5}, {10, 5}, 0, 1},
        {u"PTEXTWH", {{0, 0}, {20, 0}, {0, 0}, {0, 10}, {3, 4}}, {3, 4}, {20, 10}, 1, 0},
    };
    size_t made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(made);
        Type(c.command);
        for (const GPOINT2D& p : c.clicks)
            ClickAt(p.x, p.y);
        EXPECT_FALSE(CommandRuns());
        auto all = texts->Texts();
        ASSERT_EQ(all.size(), ++made);
        TextObjectDouble* t = all.back();
        EXPECT_EQ(t->Kind(), kTestPText);
        EXPECT_EQ(t->origin.x, c.origin.x);
        EXPECT_EQ(t->origin.y, c.origin.y);
        EXPECT_EQ(t->size.cx, c.size.cx);
        EXPECT_EQ(t->size.cy, c.size.cy);
        EXPECT_EQ(t->outline, c.outline);
        EXPECT_EQ(t->autosize, c.autosize);
        EXPECT_EQ(t->editorsStarted, 0);
        ASSERT_EQ(queue.posted.size(), 1u);
        queue.Deliver();
        EXPECT_EQ(t->editorsStarted, 1);
    }
}

// The editor's post waits in the queue; a paragraph erased (UNDO, a delete)
// before it comes gets none, and nothing reaches the object.
TEST_F(TextCmds, AParagraphGoneBeforeItsEditorComesGetsNone)
{
    const struct {
        const char* what;
        bool erase;
        int editors;
    } cases[] = {{"kept", false, 1}, {"erased", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Type(u"PTEXT");
        ClickAt(0, 5);
        ClickAt(10, 0);
        ASSERT_FALSE(CommandRuns());
        TextObjectDouble* t = texts->Texts().back();
        ObjRef<TextObjectDouble> hold{t};
        t->AddRef();
        if (c.erase)
            t->Msg(MSG_DbErase, MsgParm(1));
        ASSERT_EQ(queue.posted.size(), 1u);
        queue.Deliver();
        EXPECT_EQ(t->editorsStarted, c.editors);
    }
}

// Esc while the paragraph is built, or before: nothing stays, and no
// editor is asked for.
TEST_F(TextCmds, ParagraphAbortLeavesNothing)
{
    Type(u"PTEXTWH");
    Esc();
    EXPECT_FALSE(CommandRuns());
    Type(u"PTEXT");
    ClickAt(1, 1);
    ASSERT_NE(pgp[hCmdEnt], nullptr);
    Esc();
    EXPECT_FALSE(CommandRuns());
    EXPECT_TRUE(texts->Texts().empty());
    EXPECT_EQ(pgp[hCmdEnt], nullptr);
    EXPECT_TRUE(queue.posted.empty());
}

// The field items: the kind by its text, the tag's name exactly as typed,
// the place where the cursor put it, the current properties.
TEST_F(TextCmds, FieldItemsTakeTheirKindTagAndPlace)
{
    const struct {
        const char16_t* command;
        const char16_t* tag;      // typed first when set
        int32_t kind;
    } cases[] = {
        {u"TDATE", nullptr, 0},
        {u"TTIME", nullptr, 1},
        {u"TFILENAME", nullptr, 2},
        {u"TXTAG", u"Room_No", 3},
    };
    size_t made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(made);
        Type(c.command);
        if (c.tag)
            Type(c.tag);
        ClickAt(5, 5);
        EXPECT_FALSE(CommandRuns());
        auto all = texts->Texts();
        ASSERT_EQ(all.size(), ++made);
        TextObjectDouble* t = all.back();
        EXPECT_EQ(t->Kind(), kTestTxItem);
        EXPECT_EQ(t->itemType, c.kind);
        EXPECT_EQ(t->origin.x, 5);
        EXPECT_EQ(t->origin.y, 5);
        EXPECT_EQ(std::u16string(t->tagName->StrText()), c.tag ? c.tag : u"");
        EXPECT_EQ(t->propsTaken, 1);
    }
    // An empty Enter at the tag's name makes nothing.
    Type(u"TXTAG");
    Enter();
    EXPECT_FALSE(CommandRuns());
    EXPECT_EQ(texts->Texts().size(), made);
}

// A document that does not take the kind: TEXT2, MTEXT and the items are
// refused before anything is made, with the command manager's text;
// PTEXT and PTEXTWH at the step that makes the paragraph, with the alert.
TEST_F(TextCmds, RefusalsBeforeOrAtTheObject)
{
    const struct {
        const char16_t* command;
        std::vector<GPOINT2D> clicks;
        const char16_t* alert;
    } cases[] = {
        {u"TEXT2", {}, u"Command not valid for current document: "},
        {u"MTEXT", {}, u"Command not valid for current document: "},
        {u"TDATE", {}, u"Command not valid for current document: "},
        {u"TXTAG", {}, u"Command not valid for current document: "},
        {u"PTEXT", {{1, 1}}, u"Unable to create entity in this type of document"},
        {u"PTEXTWH", {{0, 0}, {20, 0}, {0, 0}, {0, 10}}, u"Unable to create entity in this type of document"},
    };
    texts->takes.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.command).size());
        ClearAlert();
        const uint32_t opBefore = OpNow();
        Type(c.command);
        for (const GPOINT2D& p : c.clicks)
            ClickAt(p.x, p.y);
        EXPECT_FALSE(CommandRuns());
        EXPECT_EQ(AlertText().substr(0, std::u16string(c.alert).size()), c.alert);
        EXPECT_EQ(OpNow(), opBefore);
        EXPECT_EQ(pgp[hCmdEnt], nullptr);
    }
    EXPECT_TRUE(texts->Texts().empty());
}

// One run is one undo step: UNDO takes the placed text back.
TEST_F(TextCmds, OneUndoTakesTheTextBack)
{
    Type(u"TEXT2");
    MoveTo(3, 4);
    Type(u"A");
    ClickAt(3, 4);
    ASSERT_EQ(texts->Texts().size(), 1u);
    Type(u"UNDO");
    EXPECT_TRUE(texts->Texts().empty());
}

}  // namespace
