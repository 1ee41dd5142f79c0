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

class Drag : public EditFixture, public ::testing::WithParamInterface<DragCase> {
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

}  // namespace
