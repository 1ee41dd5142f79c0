// The in-place text editor, with the test in the text-editing command's
// place: it feeds mouse packets and keys and draws the entity's text
// whenever the document is asked to draw the command's cursor. A stand-in
// for the drawing engine lays the text out at a fixed pitch and records the
// character boxes into the editor's index, as text layout does.

#include "../entity/EntityFixture.h"
#include "../geoproc/GeoFixture.h"

#include <string>

namespace {

// The drawing engine's text: character k has the box x 10k .. 10k + 9.
class PitchTextProc : public IGeoProc {
public:
    static constexpr int32_t kPitch = 10;
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_GPFontText2)
            return nullptr;
        auto* m = static_cast<MSGS_GPFontText2*>(parm);
        ++draws;
        last = *m;
        selStart = m->selStart ? int32_t(*m->selStart) : -1;
        selEnd = m->selEnd ? int32_t(*m->selEnd) : -1;
        if (m->index) {
            ++indexed;
            const uint32_t n = m->text->StrLength();
            m->index->TxIdxClear(n);
            for (uint32_t k = 0; k < n; ++k) {
                const RECT box{kPitch * int32_t(k), 0, kPitch * int32_t(k) + kPitch - 1, 19};
                m->index->TxIdxAddChar(&box, int32_t(k), 0, m->text->StrCharAt(k));
            }
        }
        return IM_RTN_TRUE;
    }
    int draws = 0;
    int indexed = 0;
    int32_t selStart = -1, selEnd = -1;
    MSGS_GPFontText2 last{};
};

// A text entity: keeps what it was told of its text's changes.
class TextEntity : public CDbEntity {
public:
    using CDbEntity::CDbEntity;
    void* Msg(MSGDISPATCH) override
    {
        if (MSGID != MSG_EntDataChanged)
            return CDbEntity::Msg(MSGID, MPPTR);
        changed.push_back(MPPTR);
        return IM_RTN_NOTHING;
    }
    std::vector<void*> changed;   // the field addresses told
};

std::u16string TextOf(IStr* s)
{
    const char16_t* t = s->StrText();
    return t ? std::u16string(t) : std::u16string();
}

} // namespace

class GTextEditTest : public EntityFixture {
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        entity = new TextEntity(&doc, nullptr);
        pgp[hOverGDraw] = &proc;
        // The command draws the entity, which draws its text through the editor.
        doc.hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DocDrawCursor && editor) {
                cursorCmd = static_cast<MSGS_DocDrawCursor*>(parm)->command;
                DrawWith(&proc);
            }
            return false;
        };
        winMgr.hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_WinMgrIsShiftDown: *r = MsgParmBool(shift); return true;
            case MSG_WinMgrCopyText: clip = TextOf(static_cast<IStr*>(parm)); hasClip = true; return true;
            case MSG_WinMgrPasteText: *r = hasClip ? MakeStr(clip.c_str()) : nullptr; return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        if (editor)
            editor->Release();
        editor = nullptr;
        text.Reset();   // strings go back to the system object, which goes next
        entity->Release();
        pgp[hOverGDraw] = nullptr;
        pgp[hPrintMgr] = nullptr;
        EntityFixture::TearDown();
    }

    void Make(const char16_t* s, bool enterEnds = false)
    {
        text.Reset(MakeStr(s));
        editor = MakeGTextEdit(entity, text.Get(), enterEnds);
        ASSERT_NE(editor, nullptr);
        DrawWith(&proc);   // the command's first draw
    }
    void DrawWith(IGeoProc* gp)
    {
        double rect[4] = {0, 10, 100, 0};
        MSGS_TxEditDraw m{gp, &font, 1.0, shown ? shown : text.Get(), rect, 0, 1};
        editor->TxEditDraw(&m);
    }
    uint32_t Key(uint32_t k) { return editor->TxEditKey(k); }
    uint32_t Mouse(int32_t code, int32_t x, int32_t y = 5)
    {
        MOUSEPKT p{code, x, y, 0, nullptr, nullptr, 0, 0, 0};
        return editor->TxEditMouse(&p);
    }
    // A drag from before character a to before character b.
    void Select(int32_t a, int32_t b)
    {
        Mouse(MC_LDOWN, PitchTextProc::kPitch * a + 1);
        Mouse(MC_LDRAG, PitchTextProc::kPitch * b + 1);
        Mouse(MC_LUP, PitchTextProc::kPitch * b + 1);
        ASSERT_EQ(proc.selStart, std::min(a, b));
        ASSERT_EQ(proc.selEnd, std::max(a, b));
    }
    std::u16string Text() { return TextOf(text.Get()); }
    size_t Notices() { return entity->changed.size(); }

    TextEntity* entity = nullptr;
    IGTextEdit* editor = nullptr;
    ObjRef<IStr> text;
    PitchTextProc proc;
    MsgRecorder font;
    IMObject* cursorCmd = nullptr;
    IStr* shown = nullptr;   // the text the entity draws, when not the one made with
    bool shift = false;
    bool hasClip = false;
    std::u16string clip;
};

TEST_F(GTextEditTest, TheTextIsEditedInPlaceWithLfLineEndsAndNoFieldMarks)
{
    Make(u"one\r\ntwo\xF200!");
    EXPECT_EQ(Text(), u"one\ntwo!");
    EXPECT_EQ(pgp[hActiveTextEdit], static_cast<IMObject*>(editor));
    EXPECT_EQ(proc.selStart, 0);
    EXPECT_EQ(proc.selEnd, 0);
    EXPECT_EQ(proc.last.text, text.Get());
    editor->Release();
    editor = nullptr;
    EXPECT_EQ(pgp[hActiveTextEdit], nullptr);
    EXPECT_EQ(MakeGTextEdit(nullptr, text.Get(), false), nullptr);
    EXPECT_EQ(MakeGTextEdit(entity, nullptr, false), nullptr);
}

TEST_F(GTextEditTest, EscPutsBackTheTextExactlyAsItWasPassedIn)
{
    const std::u16string original = u"ab\r\ncd\xF200" u"e\r\n";
    Make(original.c_str());
    Key('x');
    Select(1, 4);
    Key(KEY_BACK);
    hasClip = true;
    clip = u"p\r\nq";
    Key(0x16);
    Key(KEY_DEL);
    ASSERT_NE(Text(), original);
    EXPECT_EQ(Key(KEY_ESC), uint32_t(TXEDIT_CANCELLED));
    EXPECT_EQ(Text(), original);
}

TEST_F(GTextEditTest, TypingReplacesTheSelectionAndBackspaceOnlyDeletesIt)
{
    struct Case {
        const char* name;
        uint32_t key;
        const char16_t* after;
        int32_t caret;
    };
    const Case cases[] = {
        {"a character", 'X', u"hXlo", 2},
        {"Backspace", KEY_BACK, u"hlo", 1},
        {"Delete", KEY_DEL, u"hlo", 1},
        {"Tab", KEY_TAB, u"h\tlo", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (editor)
            editor->Release();
        entity->changed.clear();
        Make(u"hello");
        Select(1, 3);
        EXPECT_EQ(Key(c.key), uint32_t(TXEDIT_GOON));
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(proc.selStart, c.caret);
        EXPECT_EQ(proc.selEnd, c.caret);
        ASSERT_EQ(Notices(), 1u);
        EXPECT_EQ(*static_cast<IStr**>(entity->changed[0]), text.Get());   // the editor's reference to the text
    }
}

TEST_F(GTextEditTest, CharactersGoInAtTheCaretAndTheDeletingKeysTakeOneEach)
{
    Make(u"ac");
    Select(1, 1);
    Key('b');
    EXPECT_EQ(Text(), u"abc");
    Key(0xE9);   // a character beyond ASCII
    EXPECT_EQ(Text(), u"ab\u00E9c");
    Key(KEY_BACK);
    Key(KEY_BACK);
    EXPECT_EQ(Text(), u"ac");
    EXPECT_EQ(proc.selEnd, 1);
    Key(KEY_DEL);
    EXPECT_EQ(Text(), u"a");
    EXPECT_EQ(Notices(), 5u);
}

TEST_F(GTextEditTest, BackspaceAtTheStartAndDeleteAtTheEndChangeNothingButStillNotify)
{
    struct Case {
        const char* name;
        uint32_t key;
        int32_t at;
    };
    for (const Case& c : {Case{"Backspace at 0", KEY_BACK, 0}, Case{"Delete at the end", KEY_DEL, 3}}) {
        SCOPED_TRACE(c.name);
        if (editor)
            editor->Release();
        entity->changed.clear();
        Make(u"abc");
        Select(c.at, c.at);
        EXPECT_EQ(Key(c.key), uint32_t(TXEDIT_GOON));
        EXPECT_EQ(Text(), u"abc");
        EXPECT_EQ(proc.selEnd, c.at);
        EXPECT_EQ(Notices(), 1u);
    }
}

TEST_F(GTextEditTest, EnterEndsUnlessShiftIsHeldWithoutEnterEnds)
{
    struct Case {
        bool enterEnds;
        bool shift;
        uint32_t result;
        const char16_t* after;
    };
    const Case cases[] = {
        {false, false, TXEDIT_FINISHED, u"ab"},
        {false, true, TXEDIT_GOON, u"a\nb"},
        {true, false, TXEDIT_FINISHED, u"ab"},
        {true, true, TXEDIT_FINISHED, u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enterEnds " << c.enterEnds << " shift " << c.shift);
        if (editor)
            editor->Release();
        entity->changed.clear();
        shift = c.shift;
        Make(u"ab", c.enterEnds);
        Select(1, 1);
        EXPECT_EQ(Key(KEY_ENTER), c.result);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Notices(), c.result == TXEDIT_GOON ? 1u : 0u);
    }
}

TEST_F(GTextEditTest, ADoubleClickSelectsAllAndTheReleaseKeepsIt)
{
    Make(u"hello");
    Mouse(MC_LDOWN, 21);
    Mouse(MC_LUP, 21);
    EXPECT_EQ(proc.selStart, 2);
    EXPECT_EQ(Mouse(MC_LDBLCLK, 21), uint32_t(TXEDIT_GOON));
    Mouse(MC_LUP, 21);
    EXPECT_EQ(proc.selStart, 0);
    EXPECT_EQ(proc.selEnd, 5);
    // The next release places the caret again.
    Mouse(MC_LUP, 21);
    EXPECT_EQ(proc.selStart, 0);
    EXPECT_EQ(proc.selEnd, 2);
    EXPECT_EQ(Notices(), 0u);
}

TEST_F(GTextEditTest, TheMouseMovesTheCaretAndARightReleaseEndsEditing)
{
    Make(u"hello");
    EXPECT_EQ(Mouse(MC_LDOWN, 31), uint32_t(TXEDIT_GOON));
    EXPECT_EQ(proc.selEnd, 3);
    Mouse(MC_LDRAG, 11);
    EXPECT_EQ(proc.selStart, 1);
    EXPECT_EQ(proc.selEnd, 3);
    const size_t draws = size_t(proc.draws);
    EXPECT_EQ(Mouse(MC_MOVE, 41), uint32_t(TXEDIT_GOON));
    EXPECT_EQ(size_t(proc.draws), draws);   // a plain move changes nothing
    EXPECT_EQ(Mouse(MC_RUP, 41), uint32_t(TXEDIT_FINISHED));
    EXPECT_EQ(cursorCmd, &curCmd);   // the running command draws
    EXPECT_EQ(Text(), u"hello");
}

TEST_F(GTextEditTest, TheClipboardTakesCrLfAndGivesLf)
{
    Make(u"a\r\nb c");
    Select(0, 3);
    Key(0x03);
    EXPECT_EQ(clip, u"a\r\nb");
    EXPECT_EQ(Text(), u"a\nb c");
    EXPECT_EQ(Notices(), 0u);

    Key(0x18);   // cut
    EXPECT_EQ(clip, u"a\r\nb");
    EXPECT_EQ(Text(), u" c");
    EXPECT_EQ(Notices(), 1u);

    clip = u"x\r\ny";
    Select(2, 2);
    Key(0x16);
    EXPECT_EQ(Text(), u" cx\ny");
    EXPECT_EQ(proc.selStart, 5);
    EXPECT_EQ(proc.selEnd, 5);
    Key('!');
    EXPECT_EQ(Text(), u" cx\ny!");
    EXPECT_EQ(Notices(), 3u);
}

TEST_F(GTextEditTest, PastingAnEmptyClipboardOnlyDeletesTheSelection)
{
    Make(u"hello");
    Select(1, 4);
    Key(0x16);
    EXPECT_EQ(Text(), u"ho");
    EXPECT_EQ(proc.selStart, 1);
    EXPECT_EQ(proc.selEnd, 1);
    EXPECT_EQ(Notices(), 1u);
    // Copying nothing leaves the clipboard alone.
    Key(0x03);
    EXPECT_FALSE(hasClip);
}

TEST_F(GTextEditTest, SpecialKeysAndControlCodesChangeNothing)
{
    const uint32_t keys[] = {KEY_INSERT, KEY_PRINT, KEY_HELP, KEY_F1, KEY_F16, 0xF000, 0xF00B, 0xF1FF,
                             0xF200, 0x02, 0x07, 0x19, 0x1A, 0x1C, 0x1F, 0x10000};
    Make(u"hello");
    Select(1, 3);
    for (uint32_t k : keys) {
        SCOPED_TRACE(testing::Message() << std::hex << k);
        EXPECT_EQ(Key(k), uint32_t(TXEDIT_GOON));
        EXPECT_EQ(Text(), u"hello");
        EXPECT_EQ(proc.selStart, 1);
        EXPECT_EQ(proc.selEnd, 3);
    }
    EXPECT_EQ(Notices(), 0u);
    // The caret keys belong to the index: they move, they do not type.
    Key(KEY_RIGHT);
    EXPECT_EQ(proc.selStart, 4);
    EXPECT_EQ(proc.selEnd, 4);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(Notices(), 0u);
}

TEST_F(GTextEditTest, CtrlPPrintsTheWholeTextInArialFiftySixLinesToAPage)
{
    Make(u"hello");
    EXPECT_EQ(Key(0x10), uint32_t(TXEDIT_GOON));   // no print manager: nothing
    MSGS_PrintMgrQuickPrint got{};
    int prints = 0;
    MsgRecorder printMgr;
    printMgr.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_PrintMgrQuickPrint) {
            got = *static_cast<MSGS_PrintMgrQuickPrint*>(parm);
            ++prints;
        }
        return false;
    };
    pgp[hPrintMgr] = &printMgr;
    Select(1, 2);
    Key(0x10);
    ASSERT_EQ(prints, 1);
    EXPECT_EQ(got.text, text.Get());
    EXPECT_EQ(std::u16string(got.face), u"Arial");
    EXPECT_EQ(got.linesPerPage, 56);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(Notices(), 0u);
}

TEST_F(GTextEditTest, BoxesAreRecordedOnceAfterAChangeByTheEngineTheMouseWorksIn)
{
    Make(u"abc");
    EXPECT_EQ(proc.indexed, 1);
    EXPECT_NE(proc.last.index, nullptr);
    EXPECT_EQ(proc.last.font, static_cast<IMObject*>(&font));
    EXPECT_EQ(proc.last.layoutMode, 1u);
    DrawWith(&proc);   // nothing changed: no index
    EXPECT_EQ(proc.indexed, 1);
    EXPECT_EQ(proc.last.index, nullptr);
    EXPECT_EQ(proc.selStart, 0);   // the selection is always passed

    // Before any press, any engine may record; after one, only the overlay's.
    PitchTextProc other;
    Key('x');   // a change: the redraw records through the overlay engine
    EXPECT_EQ(proc.indexed, 2);
    DrawWith(&other);
    EXPECT_EQ(other.indexed, 0);
    editor->Msg(MSG_CtlDraw, nullptr);   // the canvas's repaint notice
    EXPECT_EQ(proc.indexed, 2);
    EXPECT_EQ(cursorCmd, &curCmd);

    Mouse(MC_LDOWN, 1);
    EXPECT_EQ(proc.indexed, 3);
    pgp[hOverGDraw] = &other;
    Mouse(MC_LDOWN, 1);   // the press names the other engine
    EXPECT_EQ(proc.indexed, 3);
    DrawWith(&other);
    EXPECT_EQ(other.indexed, 1);
}

TEST_F(GTextEditTest, BindingSwitchesEntityAndTextAndKeepsTheRest)
{
    Make(u"abc");
    Select(1, 2);
    TextEntity second(&doc, nullptr);
    ObjRef<IStr> other(MakeStr(u"wxyz"));
    editor->TxEditBind(&second, nullptr);   // no text: nothing changes
    editor->TxEditBind(&second, other.Get());
    shown = other.Get();
    Key('Q');
    EXPECT_EQ(TextOf(other.Get()), u"wQyz");
    Select(4, 4);   // the end of the longer text
    Key(KEY_DEL);
    Key(KEY_BACK);
    EXPECT_EQ(TextOf(other.Get()), u"wQy");
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(second.changed.size(), 3u);
    EXPECT_EQ(Notices(), 0u);
    EXPECT_EQ(editor->Msg(0x7777, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Through the real drawing engine: the editor's record reaches the text
// layout of a TrueType drawing font as the selection to show and the index
// to fill, and the mouse then works on the boxes the layout recorded.

namespace {

// The layout object of a drawing font: keeps the selection it is told and
// records a box per drawn character at a fixed pitch.
class PitchLayout : public IMObject {
public:
    static constexpr int32_t kPitch = 8;
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_TextSetSelection: sel = *static_cast<MSGS_TextSetSelection*>(parm); break;
        case MSG_TextDrawAt: drawn = static_cast<MSGS_TextDrawAt*>(parm)->text; break;
        case MSG_TextIndex: {
            auto* index = static_cast<ITxIndex*>(parm);
            ++indexed;
            index->TxIdxClear(uint32_t(drawn.size()));
            for (size_t k = 0; k < drawn.size(); ++k) {
                const RECT box{kPitch * int32_t(k), 100, kPitch * int32_t(k) + kPitch - 1, 115};
                index->TxIdxAddChar(&box, int32_t(k), 0, drawn[k]);
            }
            break;
        }
        }
        return nullptr;
    }
    MSGS_TextSetSelection sel{};
    std::u16string drawn;
    int indexed = 0;
};

class LayoutFont : public IMObject {
public:
    void* Msg(uint32_t id, void*) override { return id == MSG_FontGetTTFont ? &layout : nullptr; }
    PitchLayout layout;
};

} // namespace

class GTextEditEngineTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind(400, 300);
        TopView(5, 0, 40, 30, false);
        pgp[hOverGDraw] = engine;
        entity = new TextEntity(&doc, nullptr);
        text.Reset(MakeStr(u"abcdef"));
        editor = MakeGTextEdit(entity, text.Get(), false);
        ASSERT_NE(editor, nullptr);
        doc.hook = [this](uint32_t id, void*, void**) {
            if (id == MSG_DocDrawCursor)
                Draw();
            return false;
        };
    }
    void TearDown() override
    {
        if (editor)
            editor->Release();
        text.Reset();
        entity->Release();
        pgp[hOverGDraw] = nullptr;
        GeoFixture::TearDown();
    }
    void Draw()
    {
        double rect[4] = {0, 10, 20, 0};
        MSGS_TxEditDraw m{engine, &font, 1.0, text.Get(), rect, 0, 1};
        editor->TxEditDraw(&m);
    }
    void Mouse(int32_t code, int32_t x)
    {
        MOUSEPKT p{code, x, 105, 0, nullptr, nullptr, 0, 0, 0};
        editor->TxEditMouse(&p);
    }

    MsgRecorder doc;
    LayoutFont font;
    TextEntity* entity = nullptr;
    ObjRef<IStr> text;
    IGTextEdit* editor = nullptr;
};

TEST_F(GTextEditEngineTest, TheEngineShowsTheSelectionAndTheLayoutsBoxesPlaceTheCaret)
{
    Draw();
    PitchLayout& layout = font.layout;
    EXPECT_EQ(layout.drawn, u"abcdef");
    EXPECT_EQ(layout.indexed, 1);
    EXPECT_EQ(layout.sel.caretOn, 1);
    EXPECT_EQ(layout.sel.end, 0);
    // A drag over the recorded boxes selects c to e.
    Mouse(MC_LDOWN, PitchLayout::kPitch * 2 + 1);
    Mouse(MC_LDRAG, PitchLayout::kPitch * 5 + 1);
    EXPECT_EQ(layout.sel.start, 2);
    EXPECT_EQ(layout.sel.end, 5);
    editor->TxEditKey('Z');
    EXPECT_EQ(layout.drawn, u"abZf");
    EXPECT_EQ(layout.sel.start, 3);
    EXPECT_EQ(layout.sel.end, 3);
    EXPECT_EQ(layout.indexed, 3);   // the first draw, the press, the change
    ASSERT_EQ(entity->changed.size(), 1u);
}
