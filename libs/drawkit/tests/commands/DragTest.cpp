// Drag and drop through the command manager: MSELECT, DRAG and DROP picks,
// then presses, drags and releases with the modifier keys, over the
// fixture's drawing, another drawing of its document handler and a drawing
// of another kind, checked on the drawings' lines and the undo history.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "EditFixture.h"

namespace {

constexpr uintptr_t kDrawingHandler = 1;
constexpr uintptr_t kOtherHandler = 2;
// Two units (four pixels) from the press: the first point out of the slop.
constexpr GPOINT2D kDragFrom{10, 12};
Seg Dragged(const Seg& s, double toX, double toY) { return Shifted(s, toX - kDragFrom.x, toY - kDragFrom.y); }


enum class Over { Same, Sibling, Foreign };
enum class Start { MSelect, Drag, Drop };
enum class End { Release, Esc };

struct DragCase {
    const char* what;
    Start start;
    bool ctrl = false, shift = false, factory = false;
    Over over = Over::Same;
    double toX = 20, toY = 20;   // from the press at (10, 10)
    End end = End::Release;
    std::vector<Seg> here;       // the fixture drawing's lines afterwards
    std::vector<Seg> there;      // the sibling drawing's lines afterwards
    uint32_t stepsMarked;
};

class DragFixture : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        sibling = std::make_unique<FixtureDocument>();
        foreign = std::make_unique<FixtureDocument>();
        pgp[hDocList]->Msg(MSG_DbAppend, sibling.get());
        pgp[hDocList]->Msg(MSG_DbAppend, foreign.get());
        siblingSheet = new CDbObject(sibling.get(), 0);
        Answer(doc.get(), kDrawingHandler, nullptr);
        Answer(sibling.get(), kDrawingHandler, siblingSheet);
        Answer(foreign.get(), kOtherHandler, nullptr);
        a = AddLine(kA.a, kA.b, 1);
        AddLine(kB.a, kB.b, 2);
        // The picture that follows the cursor over a drawing of another
        // kind: a block of the resource manager whose first word points to it.
        mark.Reset(MakeImage(4, 4));
        IMGBITS* bits = mark->ImgGetBits();
        std::fill(bits->pixels, bits->end, kMarkColor);
        IImage* image = mark.Get();
        void* block = GPObj<IRscMgr>(hRscMgr)->RscAllocData(kImageNoDrop, sizeof(image));
        ASSERT_NE(block, nullptr);
        std::memcpy(block, &image, sizeof(image));
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        sibling.reset();
        foreign.reset();
        mark.Reset();
        EditFixture::TearDown();
    }
    // What a drawing answers of the drag: its handler, the cursor drawn
    // through its view, copies from another drawing and its current sheet.
    void Answer(FixtureDocument* d, uintptr_t handler, IMObject* sheet)
    {
        d->hook = [d, handler, sheet](uint32_t id, void* parm, void** answer) {
            switch (id) {
            case MSG_DocGetXPId: *answer = MsgParm(handler); return true;
            case MSG_DocIsXPId: *answer = MsgParmBool(reinterpret_cast<uintptr_t>(parm) == handler); return true;
            case MSG_DocGetCurSheet: *answer = sheet; return true;
            case MSG_DocDrawCursor: {
                auto* r = static_cast<MSGS_DocDrawCursor*>(parm);
                MSGS_CmdDrawCsr draw{nullptr, d->Engine(), r->point};
                static_cast<IMObject*>(r->command)->Msg(MSG_CmdDrawCsr, &draw);
                *answer = nullptr;
                return true;
            }
            case MSG_DocAddCopy: {
                const auto* r = static_cast<MSGS_DocAddCopy*>(parm);
                auto* from = dynamic_cast<EditLine*>(r->entity);
                if (!from)
                    return false;
                auto* copy = new EditLine(d, from->line.p1, from->line.p2, kSiblingCopyId);
                d->Msg(MSG_DbAppend, copy);
                *answer = copy;
                return true;
            }
            }
            return false;
        };
    }
    // A mouse event at a world point over one of the drawings; the screen
    // point is the pixel itself.
    void DragMouse(int32_t code, double x, double y, Over over = Over::Same)
    {
        pgp[hCsrDoc] = over == Over::Same ? doc.get() : over == Over::Sibling ? sibling.get() : foreign.get();
        m_csr = doc->WorldAt(PixelX(x), PixelY(y));
        pgp[pCsrPt2] = reinterpret_cast<IMObject*>(&m_csr);
        MOUSEPKT pkt{};
        pkt.code = code;
        pkt.x = pkt.sx = PixelX(x);
        pkt.y = pkt.sy = PixelY(y);
        pkt.control = &canvas;
        mgr->CmdMgrMouse(&pkt);
    }
    // A press on a at (10, 10), a move inside the slop, and one out of it
    // at kDragFrom, where the drag starts: the set moves by the cursor's
    // way from there.
    void PressAndLeaveTheSlop()
    {
        DragMouse(MC_LDOWN, 10, 10);
        DragMouse(MC_LDRAG, 11, 10);
        DragMouse(MC_LDRAG, kDragFrom.x, kDragFrom.y);
    }
    void PickA(Start start)
    {
        Type(start == Start::MSelect ? u"MSELECT" : start == Start::Drag ? u"DRAG" : u"DROP");
        ClickAt(10, 10);
        Enter();
    }

    static constexpr uint32_t kSiblingCopyId = 200;
    static constexpr uint32_t kImageNoDrop = 32;
    static constexpr uint32_t kMarkColor = 0xFFFF00FF;
    ObjRef<IImage> mark;
    std::unique_ptr<FixtureDocument> sibling, foreign;
    IMObject* siblingSheet = nullptr;
    EditLine* a = nullptr;
};

class Drag : public DragFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, PlacesWhatTheUserDraggedAndNothingElse)
{
    const DragCase& c = GetParam();
    if (c.factory)
        a->Msg(MSG_EntSetFactory, MsgParm(1));
    const uint32_t before = OpNow();
    PickA(c.start);
    // The keys are held from the press on (Shift would change the pick).
    winMgr.answers[MSG_WinMgrIsCtrlDown] = MsgParmBool(c.ctrl);
    winMgr.answers[MSG_WinMgrIsShiftDown] = MsgParmBool(c.shift);
    PressAndLeaveTheSlop();
    DragMouse(MC_LDRAG, (10 + c.toX) / 2, (10 + c.toY) / 2, c.over);
    DragMouse(MC_LDRAG, c.toX, c.toY, c.over);
    if (c.end == End::Release)
        DragMouse(MC_LUP, c.toX, c.toY, c.over);
    else
        Esc();
    EXPECT_TRUE(SameSegs(Lines(), c.here)) << SegsText(Lines()) << " wanted " << SegsText(c.here);
    EXPECT_TRUE(SameSegs(Lines(sibling.get()), c.there)) << SegsText(Lines(sibling.get()));
    EXPECT_EQ(OpNow() - before, c.stepsMarked);
    EXPECT_EQ(Faded(), 0);
    EXPECT_TRUE(AtRest());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    ::testing::Values(
        DragCase{"MSELECT then a drag moves the set", Start::MSelect, false, false, false, Over::Same, 20, 20,
                 End::Release, {Dragged(kA, 20, 20), kB}, {}, 2},
        DragCase{"a drag of the picked set", Start::Drag, false, false, false, Over::Same, 30, 15, End::Release,
                 {Dragged(kA, 30, 15), kB}, {}, 1},
        DragCase{"Esc mid-drag restores", Start::Drop, false, false, false, Over::Same, 20, 20, End::Esc, {kA, kB},
                 {}, 0},
        DragCase{"Ctrl copies", Start::Drop, true, false, false, Over::Same, 20, 20, End::Release,
                 {kA, kB, Dragged(kA, 20, 20)}, {}, 1},
        DragCase{"a factory drops a new object", Start::Drop, false, false, true, Over::Same, 20, 20,
                 End::Release, {kA, kB, Dragged(kA, 20, 20)}, {}, 1},
        DragCase{"a factory moves itself with Shift", Start::Drop, false, true, true, Over::Same, 20, 20,
                 End::Release, {Dragged(kA, 20, 20), kB}, {}, 1},
        DragCase{"DRAG into a sibling drawing puts the set back", Start::Drag, false, false, false, Over::Sibling,
                 20, 20, End::Release, {kA, kB}, {}, 0},
        DragCase{"DROP into a sibling drawing copies there", Start::Drop, false, false, false, Over::Sibling, 20, 20,
                 End::Release, {kA, kB}, {Dragged(kA, 20, 20)}, 1},
        DragCase{"DROP with Ctrl into a sibling drawing copies there", Start::Drop, true, false, false,
                 Over::Sibling, 20, 20, End::Release, {kA, kB}, {Dragged(kA, 20, 20)}, 1},
        DragCase{"nothing is placed over a drawing of another kind", Start::Drop, false, false, false,
                 Over::Foreign, 20, 20, End::Release, {kA, kB}, {}, 0}),
    [](const ::testing::TestParamInfo<DragCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

class DragDetails : public Drag {};

TEST_F(DragDetails, AFactoryLeavesANewActiveObjectWithoutTheFactoryFlag)
{
    a->Msg(MSG_EntSetFactory, MsgParm(1));
    PickA(Start::Drop);
    PressAndLeaveTheSlop();
    DragMouse(MC_LDRAG, 20, 20);
    DragMouse(MC_LUP, 20, 20);
    auto* made = dynamic_cast<EditLine*>(pgp[hActiveObj]);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, a);
    EXPECT_FALSE(made->EntIsFactory());
    EXPECT_TRUE(a->EntIsFactory());
    EXPECT_NEAR(made->line.p1.y, 10 + 20 - kDragFrom.y, 1e-9);
}

TEST_F(DragDetails, APressAndReleaseWithinThreePixelsChangesNothing)
{
    const uint32_t before = OpNow();
    PickA(Start::Drop);
    DragMouse(MC_LDOWN, 10, 10);
    DragMouse(MC_LDRAG, 11, 11);   // two pixels each way
    DragMouse(MC_LUP, 11, 11);
    EXPECT_TRUE(SameSegs(Lines(), {kA, kB})) << SegsText(Lines());
    EXPECT_EQ(OpNow(), before);
    EXPECT_TRUE(AtRest());
}

TEST_F(DragDetails, TheDragAsksForItsPressThenShowsWhereItDrops)
{
    PickA(Start::MSelect);
    EXPECT_EQ(LastPrompt(), u"Drag origin point:");
    EXPECT_FALSE(AtRest());
    PressAndLeaveTheSlop();
    DragMouse(MC_LDRAG, 20, 20);
    // The set follows the cursor as it is drawn.
    EXPECT_TRUE(SameSegs(Lines(), {Dragged(kA, 20, 20), kB})) << SegsText(Lines());
    DragMouse(MC_LUP, 20, 20);
}

TEST_F(DragDetails, OverADrawingOfAnotherKindThePictureFollowsTheCursor)
{
    auto marked = [](FixtureDocument* d) {
        const IMGBITS* bits = d->Image()->ImgGetBits();
        return std::count(bits->pixels, bits->end, kMarkColor);
    };
    PickA(Start::Drop);
    PressAndLeaveTheSlop();
    DragMouse(MC_LDRAG, 20, 20, Over::Foreign);
    EXPECT_GT(marked(foreign.get()), 0);
    EXPECT_EQ(MsgU32(winMgr.LastParm(MSG_WinMgrSetCursor)), 0u);
    DragMouse(MC_LUP, 20, 20, Over::Foreign);
    EXPECT_TRUE(SameSegs(Lines(), {kA, kB})) << SegsText(Lines());
}

TEST_F(DragDetails, UndoAfterADragPutsTheSetBackAndRedoMovesItAgain)
{
    PickA(Start::Drag);
    PressAndLeaveTheSlop();
    DragMouse(MC_LDRAG, 20, 20);
    DragMouse(MC_LUP, 20, 20);
    Type(u"UNDO");
    EXPECT_TRUE(SameSegs(Lines(), {kA, kB})) << SegsText(Lines());
    Type(u"REDO");
    EXPECT_TRUE(SameSegs(Lines(), {Dragged(kA, 20, 20), kB})) << SegsText(Lines());
}

// A factory dropped with DROP leaves a new object whose text the user types
// next: its editor start waits in the main queue until the drag has ended.
// Whatever became of the new object before the queue delivers, nothing
// reaches an object that is gone: the editor starts for an object that still
// stands, and nothing starts otherwise.

// A line that keeps count of the editor starts it gets; as a factory it
// makes another such line, with an id of its own, in its drawing.
class TypedLine : public EditLine {
public:
    TypedLine(FixtureDocument* doc, GPOINT2D p, GPOINT2D q, uint32_t id, int* editors)
        : EditLine(doc, p, q, id), m_doc(doc), m_editors(editors)
    {
    }
    void* Msg(MSGDISPATCH) override
    {
        switch (MSGID) {
        case MSG_EntEditNewText: ++*m_editors; return nullptr;
        case MSG_EntFactoryMake: {
            auto* made = new TypedLine(m_doc, line.p1, line.p2, kMadeId, m_editors);
            m_doc->Msg(MSG_DocAssignId, made);
            m_doc->Msg(MSG_DbAppend, made);
            return static_cast<IEntity*>(made);
        }
        }
        return EditLine::Msg(MSGID, MPPTR);
    }
    static constexpr uint32_t kMadeId = 300;

private:
    FixtureDocument* m_doc;
    int* m_editors;
};

// What happens between the drop and the queue's delivery.
enum class AfterDrop {
    Nothing,
    Undone,           // UNDO takes the drag's step back
    Erased,           // erased, as ERASE leaves an object for undo
    LetGo,            // out of the drawing and destroyed
    DrawingClosed,    // the drawing tells the notices it goes, and is destroyed
};

struct FactoryDropCase {
    const char* what;
    AfterDrop after;
    int editors;   // editor starts the new object gets
};

void PrintTo(const FactoryDropCase& c, std::ostream* os)
{
    *os << c.what;
}

class FactoryDropEditor : public DragFixture, public ::testing::WithParamInterface<FactoryDropCase> {
protected:
    void SetUp() override
    {
        DragFixture::SetUp();
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        // The factory, on a line of its own above a and b.
        factory = new TypedLine(doc.get(), kFactory.a, kFactory.b, 3, &editors);
        doc->Msg(MSG_DbAppend, factory);
        factory->Msg(MSG_EntSetFactory, MsgParm(1));
        // The drawing shows in its view and finds its objects by id, the
        // erased ones too, as long as they are in it.
        auto answer = doc->hook;
        FixtureDocument* d = doc.get();
        d->hook = [d, answer](uint32_t id, void* parm, void** r) {
            switch (id) {
            case MSG_DocGetViewCount: *r = MsgParm(1); return true;
            case MSG_IndexGet: *r = ById(d, MsgU32(parm)); return true;
            }
            return answer && answer(id, parm, r);
        };
    }
    void TearDown() override
    {
        if (mgr)
            mgr->CmdMgrAbortAll();
        // A post still waiting is let go with the drawing.
        if (doc)
            GPObj<ISubscribe>(hSubscribe)->SubNotice(MSG_NtfDocClosed, doc.get());
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
        pgp[hMsgQueue]->Release();
        pgp[hMsgQueue] = nullptr;
        DragFixture::TearDown();
    }
    static IMObject* ById(FixtureDocument* d, uint32_t id)
    {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(d->CDbObject::Msg(MSG_DbGetEnum, nullptr)));
        if (walk)
            walk->DbEnumNested();
        for (IDbObject* o = walk ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext())
            if (o->DbId() == id)
                return o;
        return nullptr;
    }
    // DROP, the factory picked, dragged from its middle by (10, 5) and let go.
    void DropTheFactory()
    {
        Type(u"DROP");
        ClickAt(10, 40);
        Enter();
        DragMouse(MC_LDOWN, 10, 40);
        DragMouse(MC_LDRAG, 11, 40);
        DragMouse(MC_LDRAG, 10, 42);
        DragMouse(MC_LDRAG, 20, 47);
        DragMouse(MC_LUP, 20, 47);
    }
    // The drawing goes as the program's drawings go: it tells the system's
    // notices first, then it is destroyed with its objects.
    void CloseTheDrawing()
    {
        GPObj<ISubscribe>(hSubscribe)->SubNotice(MSG_NtfDocClosed, doc.get());
        for (size_t slot : {hCsrDoc, hCurDoc, hOverGDraw, hActiveObj})
            pgp[slot] = nullptr;
        canvas.answers.erase(MSG_CtlGetDoc);
        docMgr.answers.erase(MSG_DMgrGetCurDoc);
        doc.reset();
    }

    static constexpr Seg kFactory{{0, 40}, {20, 40}};
    TypedLine* factory = nullptr;
    int editors = 0;
};

TEST_P(FactoryDropEditor, StartsTheEditorOfANewObjectThatStillStands)
{
    const FactoryDropCase& c = GetParam();
    DropTheFactory();
    ASSERT_TRUE(AtRest());
    auto* made = dynamic_cast<TypedLine*>(pgp[hActiveObj]);
    ASSERT_NE(made, nullptr) << "the drop left no new object";
    ASSERT_NE(made, factory);
    EXPECT_EQ(editors, 0) << "the editor started before the drag had ended";
    switch (c.after) {
    case AfterDrop::Nothing: break;
    case AfterDrop::Undone:
        Type(u"UNDO");
        ASSERT_TRUE(SameSegs(Lines(), {kA, kB, kFactory})) << SegsText(Lines());
        break;
    case AfterDrop::Erased: made->Msg(MSG_DbErase, MsgParm(1)); break;
    case AfterDrop::LetGo:
        pgp[hActiveObj] = nullptr;
        made->Msg(MSG_DbRemove, nullptr);
        made->Release();
        break;
    case AfterDrop::DrawingClosed: CloseTheDrawing(); break;
    }
    GPObj<IMsgQueue>(hMsgQueue)->MQDispatch();
    EXPECT_EQ(editors, c.editors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FactoryDropEditor,
    ::testing::Values(FactoryDropCase{"the new object stands: its editor starts", AfterDrop::Nothing, 1},
                      FactoryDropCase{"UNDO took it back: no editor", AfterDrop::Undone, 0},
                      FactoryDropCase{"it was erased: no editor", AfterDrop::Erased, 0},
                      FactoryDropCase{"it was let go: no editor", AfterDrop::LetGo, 0},
                      FactoryDropCase{"its drawing closed: no editor", AfterDrop::DrawingClosed, 0}),
    [](const ::testing::TestParamInfo<FactoryDropCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace
