// The box code of the box objects: corner ordering, the handle drag under
// both rules (origin kept at the top-left corner, centre kept), the drag
// state found through the packet's engine, and the reference-point answer.
#include "../support/KvwDocFixture.h"

#include "entities/box/KvwBox.h"

namespace {

// A box given by an origin and a signed size, with the origin and size KvwOrderBox is expected to
// leave; y grows upwards, so the top-left corner has the largest y.
struct OrderCase {
    const char* name;
    GPOINT2D origin;
    GSIZE2 size;
    GPOINT2D wantOrigin;
    GSIZE2 wantSize;
};

TEST(KvwBox, OrderPutsOriginTopLeft)
{
    const OrderCase cases[] = {
        {"already ordered", {1, 5}, {3, 2}, {1, 5}, {3, 2}},
        {"lower right to upper left", {4, 3}, {-3, -2}, {1, 5}, {3, 2}},
        {"negative width only", {4, 5}, {-3, 2}, {1, 5}, {3, 2}},
        {"negative height only", {1, 3}, {3, -2}, {1, 5}, {3, 2}},
        {"empty box", {2, 2}, {0, 0}, {2, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        GPOINT2D o = c.origin;
        GSIZE2 s = c.size;
        // Worked case: origin (4, 3) with size (-3, -2) spans x 1 to 4 and y 3 to 5, so it becomes
        // origin (1, 5) with size (3, 2).
        KvwOrderBox(&o, &s);
        EXPECT_DOUBLE_EQ(o.x, c.wantOrigin.x) << c.name;
        EXPECT_DOUBLE_EQ(o.y, c.wantOrigin.y) << c.name;
        EXPECT_DOUBLE_EQ(s.cx, c.wantSize.cx) << c.name;
        EXPECT_DOUBLE_EQ(s.cy, c.wantSize.cy) << c.name;
    }
}

struct MoveCase {
    const char* name;
    uint32_t handle;
    KvwBoxRule rule;
    GPOINT2D wantRef;
    GSIZE2 wantSize;
};

// Box: reference (10, 20), size 4 x 2, step (1, 0.5).
TEST(KvwBox, HandleMovesBoxByRule)
{
    constexpr auto O = KvwBoxRule::MovesOrigin;
    constexpr auto C = KvwBoxRule::MovesCentre;
    // Under MovesOrigin an edge moves by the whole step and the reference follows only the left or
    // top edge; under MovesCentre the reference moves by half the step, e.g. left edge gives x
    // 10.5 and width 3; the centre handle grows both sides, so the width becomes 6.
    const MoveCase cases[] = {
        {"origin: left edge", RH_LEFT, O, {11, 20}, {3, 2}},
        {"origin: right edge", RH_RIGHT, O, {10, 20}, {5, 2}},
        {"origin: bottom edge", RH_BOTTOM, O, {10, 20}, {4, 1.5}},
        {"origin: top edge", RH_TOP, O, {10, 20.5}, {4, 2.5}},
        {"origin: top-left corner", RH_TOP | RH_LEFT, O, {11, 20.5}, {3, 2.5}},
        {"origin: bottom-right corner", RH_BOTTOM | RH_RIGHT, O, {10, 20}, {5, 1.5}},
        {"origin: centre grows about the centre", RH_CENTER, O, {9, 20.5}, {6, 3}},
        {"origin: no handle", 0, O, {10, 20}, {4, 2}},
        {"centre: left edge", RH_LEFT, C, {10.5, 20}, {3, 2}},
        {"centre: right edge", RH_RIGHT, C, {10.5, 20}, {5, 2}},
        {"centre: bottom edge", RH_BOTTOM, C, {10, 20.25}, {4, 1.5}},
        {"centre: top edge", RH_TOP, C, {10, 20.25}, {4, 2.5}},
        {"centre: bottom-left corner", RH_BOTTOM | RH_LEFT, C, {10.5, 20.25}, {3, 1.5}},
        {"centre: centre handle keeps the centre", RH_CENTER, C, {10, 20}, {6, 3}},
    };
    for (const auto& c : cases) {
        GPOINT2D ref{10, 20};
        GSIZE2 size{4, 2};
        KvwBoxMoveBy(c.handle, c.rule, 1.0, 0.5, &ref, &size);
        EXPECT_DOUBLE_EQ(ref.x, c.wantRef.x) << c.name;
        EXPECT_DOUBLE_EQ(ref.y, c.wantRef.y) << c.name;
        EXPECT_DOUBLE_EQ(size.cx, c.wantSize.cx) << c.name;
        EXPECT_DOUBLE_EQ(size.cy, c.wantSize.cy) << c.name;
    }
}

class KvwBoxDragTest : public KvwDocFixture {};

// Two shapes of one class share one drag; the drag takes the cursor from
// the slot the class names and the handle from the packet's engine.
TEST_F(KvwBoxDragTest, CheckAndPrepResizeDragTheBox)
{
    struct A {};
    struct B {};
    // KvwBoxDragOf gives one drag per type argument: the same object on each call for A, another
    // one for B.
    EXPECT_EQ(&KvwBoxDragOf<A>(), &KvwBoxDragOf<A>());
    EXPECT_NE(static_cast<void*>(&KvwBoxDragOf<A>()), static_cast<void*>(&KvwBoxDragOf<B>()));

    KvwRecorder engine, canvas;
    double asked[4] = {};
    // The engine answers the handle hit only, keeping the rectangle it was asked about and
    // reporting the right edge.
    engine.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_GPHitHandle)
            return false;
        std::copy(static_cast<MSGS_GPHitHandle*>(parm)->rect, static_cast<MSGS_GPHitHandle*>(parm)->rect + 4, asked);
        *r = MsgParm(RH_RIGHT);
        return true;
    };
    // The drag reaches the engine only through the packet's canvas, which hands it out on
    // MSG_CanvasGetGDraw.
    canvas.answers[MSG_CanvasGetGDraw] = &engine;
    GPOINT3D cursor{5, 5, 0};
    IMObject* savedSlot = pgp[pCsrPt0];
    // The cursor slot is pointed at a local point for the check and put back straight after,
    // before the point can go out of scope.
    pgp[pCsrPt0] = reinterpret_cast<IMObject*>(&cursor);
    MOUSEPKT pkt{};
    pkt.control = &canvas;
    KvwBoxDrag& drag = KvwBoxDragOf<A>();
    const GPOINT2D centre{0, 0};
    const GSIZE2 size{2, 1};
    // Centre (0, 0) and size 2 x 1 give the edges -1, -0.5, 1, 0.5, which are the values the
    // engine is expected to see.
    EXPECT_EQ(MsgU32(KvwBoxCheckResize(drag, &pkt, KvwEdgesFromCentre(centre, size), pCsrPt0)), 1u);
    pgp[pCsrPt0] = savedSlot;
    EXPECT_DOUBLE_EQ(asked[0], -1);
    EXPECT_DOUBLE_EQ(asked[1], -0.5);
    EXPECT_DOUBLE_EQ(asked[2], 1);
    EXPECT_DOUBLE_EQ(asked[3], 0.5);

    KvwRecorder obj;
    GPOINT2D ref = centre;
    GSIZE2 sz = size;
    GPOINT2D to{7, 5};
    // From the cursor (5, 5) to (7, 5) the right edge moves by 2: the width goes from 2 to 4, and
    // under MovesCentre the reference moves by 1.
    KvwBoxPrepResize(&obj, drag, &to, KvwBoxRule::MovesCentre, &ref, &sz);
    EXPECT_DOUBLE_EQ(sz.cx, 4);
    EXPECT_DOUBLE_EQ(ref.x, 1);
    EXPECT_EQ(obj.Count(MSG_EntDataChanged), 1);
    // The next step runs from the point just reached.
    KvwBoxPrepResize(&obj, drag, &to, KvwBoxRule::MovesCentre, &ref, &sz);
    EXPECT_DOUBLE_EQ(sz.cx, 4);

    // Without an engine there is no handle to find.
    canvas.answers.erase(MSG_CanvasGetGDraw);
    EXPECT_EQ(MsgU32(KvwBoxCheckResize(drag, &pkt, KvwEdgesFromCentre(centre, size), pCsrPt0)), 0u);
}

TEST_F(KvwBoxDragTest, RefPointAnswersOriginAndCentreOnly)
{
    // GetInfoRefPoint returns the point it is given for the origin and centre codes, with z set to
    // 0, and null for any other code; the output starts at 9s so that a written 0 is visible.
    auto* line = new KvwLine(doc, Entities());
    struct Case {
        uint32_t code;
        bool answered;
    } cases[] = {{EGI_ORG_PT, true}, {EGI_CEN_PT, true}, {EGI_PT_AT_T, false}};
    for (const auto& c : cases) {
        GPOINT3D out{9, 9, 9};
        double t = 0.5;
        MSGS_EntGetInfo m{c.code, &t, &out};
        EXPECT_EQ(GetInfoRefPoint(line, &m, GPOINT2D{3, 4}) != nullptr, c.answered) << c.code;
        if (c.answered) {
            EXPECT_DOUBLE_EQ(out.x, 3);
            EXPECT_DOUBLE_EQ(out.y, 4);
            EXPECT_DOUBLE_EQ(out.z, 0);
        }
    }
}

} // namespace
