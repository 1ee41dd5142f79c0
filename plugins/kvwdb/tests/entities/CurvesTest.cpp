// Circles, arcs, ellipses and elliptic arcs beyond the common table: the
// filled circle's own hit test, key points, transforms (a mirror turns an
// arc's direction; ellipses move only their centre), splits and parts at
// their edges and at values that are not numbers, the setters by index,
// snapping, the fill left out where it must be, the 3-D rotation kept up
// to its conversion, and the listings in the plug-in's own texts.
#include "../support/KvwDocFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "../support/KvwPluginTexts.h"
#include "base/KvwText.h"
#include "entities/geom/CKvwArc2.h"
#include "entities/geom/CKvwArc3.h"
#include "entities/geom/CKvwCir2.h"
#include "entities/geom/CKvwCir3.h"
#include "entities/geom/CKvwElA2.h"
#include "entities/geom/CKvwElp2.h"

namespace {

// Arc and angle expectations below are fractions of this constant, in radians.
constexpr double kPi = 3.141592653589793;
// Used as a split or part parameter to check that a value that is not a number is refused rather
// than carried into new geometry.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Any fill id other than the no-fill id counts as a real fill style in these tests.
constexpr uint32_t kSolidId = 3001;
// SetUp makes the fill-style block answer this id to the no-fill query, so a fill record carrying
// it is treated as No Fill.
constexpr uint32_t kNoFillId = 3000;

// Builds curves straight into the document's entity list, setting their geometry through metadata
// or entity messages as a command would. Each test then reads the result back through the classes'
// own accessors.
class Curves : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The metadata object must sit in pgp before MDMObjSetData is used by the Circle and Arc
        // helpers.
        pgp[hMetadata] = MakeMetadata();
        fstyles.answers[MSG_FStyleGetNoFillId] = MsgParm(kNoFillId);
    }
    void TearDown() override
    {
        // The metadata is released and its slot cleared before the base TearDown runs, so no
        // released pointer is left in pgp.
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // A static_cast from void* does no pointer adjustment. Going through IEntity and then
    // CDbEntity lets each step adjust for the class layout before the final downcast to T.
    template <class T>
    static T* As(void* entity)
    {
        return static_cast<T*>(static_cast<CDbEntity*>(static_cast<IEntity*>(entity)));
    }
    // A filled circle gets kSolidId with a non-zero colour. An unfilled one gets kNoFillId with
    // colour 0, so either test in the entity marks it unfilled.
    CKvwCir2* Circle(double cx, double cy, double r, bool filled)
    {
        auto* c = static_cast<CKvwCir2*>(MakeKvwCir2(doc, Entities()));
        GPOINT2D at{cx, cy};
        EXPECT_TRUE(MDMObjSetData(c, u"center", &at, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(c, u"radius", &r, MDT_DOUBLE));
        MSGS_FStyleFillRec fill{filled ? kSolidId : kNoFillId, filled ? 0xFF00FF00u : 0u, 0};
        c->Msg(MSG_FStyleSetFillRec, &fill);
        return c;
    }
    // The radius, start and sweep go in under their metadata types (length, angle and second
    // angle), in radians.
    CKvwArc2* Arc(double cx, double cy, double r, double start, double sweep)
    {
        auto* a = static_cast<CKvwArc2*>(MakeKvwArc2(doc, Entities()));
        GPOINT2D at{cx, cy};
        EXPECT_TRUE(MDMObjSetData(a, u"center", &at, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(a, u"radius", &r, MDT_LENGTH));
        EXPECT_TRUE(MDMObjSetData(a, u"starting_angle", &start, MDT_ANGLE));
        EXPECT_TRUE(MDMObjSetData(a, u"arc_width", &sweep, MDT_ANGLE2));
        return a;
    }
    // The radius setter takes the major radius, and the second-radius setter takes the ratio. The
    // start setter at index 0 takes the rotation, since a full ellipse has no start angle.
    CKvwElp2* Ellipse(GELIP2D e)
    {
        auto* o = new CKvwElp2(doc, Entities());
        MSGS_EntSetPoint2 centre{0, 0, e.center};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetPoint2, &centre)));
        EXPECT_TRUE(Set(o, MSG_EntSetRadius, 0, e.radius));
        EXPECT_TRUE(Set(o, MSG_EntSetRadius2, 0, e.ratio));
        EXPECT_TRUE(Set(o, MSG_EntSetStart, 0, e.rotation));
        return o;
    }
    // For the elliptic arc, start index 1 is the rotation and index 0 the start angle;
    // SettersTakeTheirIndexesOnly checks this split.
    CKvwElA2* EllArc(GELA2D a)
    {
        auto* o = new CKvwElA2(doc, Entities());
        MSGS_EntSetPoint2 centre{0, 0, a.center};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetPoint2, &centre)));
        EXPECT_TRUE(Set(o, MSG_EntSetRadius, 0, a.radius));
        EXPECT_TRUE(Set(o, MSG_EntSetRadius2, 0, a.ratio));
        EXPECT_TRUE(Set(o, MSG_EntSetStart, 1, a.rotation));
        EXPECT_TRUE(Set(o, MSG_EntSetStart, 0, a.start));
        EXPECT_TRUE(Set(o, MSG_EntSetSweep, 0, a.sweep));
        return o;
    }
    // Packs one double with its index into MSGS_EntSetValue and turns the entity's answer into a
    // bool; a refused index gives false.
    static bool Set(IMObject* o, uint32_t msg, int32_t index, double value)
    {
        MSGS_EntSetValue m{index, 0, {}};
        m.d = value;
        return MsgBool(o->Msg(msg, &m));
    }
    // Returns whether the entity answered `which`. When it does not, the entity leaves *out
    // untouched, which KeyPointsByIndex relies on.
    static bool KeyPoint(IMObject* o, int32_t which, GPOINT3D* out)
    {
        MSGS_EntGetLinkPt m{which, out};
        return MsgBool(o->Msg(MSG_EntGetKeyPoint, &m));
    }
    // Returns an array of two entity pointers, or null when t is refused.
    static IEntity** Split(IMObject* o, double t) { return static_cast<IEntity**>(o->Msg(MSG_EntSplitAt, &t)); }
    // Counts only the top level of the entity list, from MSG_DbFirstSL up to MSG_DbSLEnd. Splits
    // and parts are checked by how much this grows.
    size_t Count()
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(Entities()->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(Entities()->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            ++n;
        return n;
    }
};

// 2-D entities must give z exactly 0, not merely near it.
void ExpectPoint(const GPOINT3D& got, double x, double y)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
    EXPECT_EQ(got.z, 0.0);
}

} // namespace

// With radius 2, (2, 0) lies on the edge and still hits. (1, 1) is √2 from the centre, inside.
// (2.01, 0) and (-1.5, -1.5), about 2.12 away, fall outside. A hit answers the circle itself.
TEST_F(Curves, AFilledCircleIsHitInsideAndOnItsEdgeOnly)
{
    auto* c = Circle(0, 0, 2, true);
    const struct {
        GPOINT3D at;
        bool hit;
    } cases[] = {{{2, 0, 0}, true}, {{1, 1, 0}, true}, {{0, 0, 0}, true}, {{2.01, 0, 0}, false}, {{-1.5, -1.5, 0}, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y);
        // No geometry processor is passed, so the filled circle must decide the hit from its own
        // geometry.
        MSGS_EntHitTest m{k.at, nullptr, nullptr, 0};
        EXPECT_EQ(c->Msg(MSG_EntHitTest, &m) == c, k.hit);
    }
}

// Only its outline counts, and only the pick processor can tell.
TEST_F(Curves, AnUnfilledCircleIsLeftToThePickProcessor)
{
    // Two kinds of unfilled circle: the No Fill id, or a solid id with colour 0. Both hand their
    // outline to the pick processor, with one reset and one circle call.
    for (bool noFillStyle : {true, false}) {
        auto* c = Circle(0, 0, 2, false);
        if (!noFillStyle) {
            MSGS_FStyleFillRec fill{kSolidId, 0, 0};
            c->Msg(MSG_FStyleSetFillRec, &fill);
        }
        KvwRecorder pick;
        // The pick processor reports no hit, so even the centre point must give null.
        pick.answers[MSG_GPGetPickHit] = MsgParm(0);
        MSGS_EntHitTest m{{0, 0, 0}, reinterpret_cast<IGeoProc*>(&pick), nullptr, 0};
        EXPECT_EQ(c->Msg(MSG_EntHitTest, &m), nullptr);
        EXPECT_EQ(pick.Count(MSG_GPResetPick), 1);
        EXPECT_EQ(pick.Count(MSG_GPCircle2), 1);
    }
}

// The circle gives 0 for the centre and 1–4 for the right, top, left and bottom edge points. The
// arc gives 0 for its middle (angle π/2 → (0, 1)), 1 for its start and 2 for its end. The ellipse
// gives its centre, then its axis ends, with the minor radius 2·0.5 = 1. The elliptic arc gives
// its centre, then start π/2 → (0, 1), middle π → (-2, 0) and end 3π/2 → (0, -1).
TEST_F(Curves, KeyPointsByIndex)
{
    auto* c = Circle(1, 1, 2, false);
    auto* a = Arc(0, 0, 1, 0, kPi);
    auto* e = Ellipse({{0, 0}, 2, 0.5, 0});
    auto* ea = EllArc({{0, 0}, 2, 0.5, 0, kPi / 2, kPi});
    const struct {
        IMObject* obj;
        int32_t which;
        bool answered;
        double x, y;
    } cases[] = {
        {c, 0, true, 1, 1}, {c, 1, true, 3, 1}, {c, 2, true, 1, 3}, {c, 3, true, -1, 1}, {c, 4, true, 1, -1},
        {c, 5, false, 0, 0}, {c, -1, false, 0, 0},
        {a, 0, true, 0, 1}, {a, 1, true, 1, 0}, {a, 2, true, -1, 0}, {a, 3, false, 0, 0},
        {e, 0, true, 0, 0}, {e, 1, true, 2, 0}, {e, 2, true, 0, 1}, {e, 3, true, -2, 0}, {e, 4, true, 0, -1},
        {e, 5, false, 0, 0},
        {ea, 0, true, 0, 0}, {ea, 1, true, 0, 1}, {ea, 2, true, -2, 0}, {ea, 3, true, 0, -1}, {ea, 4, false, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << MsgU32(k.obj->Msg(MSG_EntType, nullptr)) << " key " << k.which);
        // Seeded with 7 so that a refused index can be seen to leave the output alone.
        GPOINT3D out{7, 7, 7};
        ASSERT_EQ(KeyPoint(k.obj, k.which, &out), k.answered);
        if (k.answered)
            ExpectPoint(out, k.x, k.y);
        else
            EXPECT_EQ(out.x, 7.0);   // left untouched
    }
}

// Mirroring x maps the ends (1, 0) and (0, 1) to (-1, 0) and (0, 1). The stored arc then starts at
// the image of the old end, π/2, and keeps a positive sweep of π/2.
TEST_F(Curves, AMirroredQuarterArcRunsTheOtherWayFromItsNewStart)
{
    auto* a = Arc(0, 0, 1, 0, kPi / 2);
    TMATD m;
    TMIdentity(&m);
    TMScale(&m, -1, 1, 1);
    a->Msg(MSG_EntTransform, &m);
    EXPECT_NEAR(a->Arc().start, kPi / 2, 1e-12);
    EXPECT_NEAR(a->Arc().sweep, kPi / 2, 1e-12);
    EXPECT_NEAR(a->Arc().radius, 1, 1e-12);
}

// An uneven scale leaves a circle, sized by its vertical radius.
TEST_F(Curves, ACircleScaledUnevenlyTakesItsVerticalRadius)
{
    auto* c = Circle(1, 1, 2, true);
    TMATD m;
    TMIdentity(&m);
    TMScale(&m, 3, 2, 1);
    c->Msg(MSG_EntTransform, &m);
    EXPECT_NEAR(c->Circle().center.x, 3, 1e-12);
    EXPECT_NEAR(c->Circle().center.y, 2, 1e-12);
    // Worked case: centre (1, 1) scales to (3, 2), and radius 2 times the y scale of 2 gives 4.
    EXPECT_NEAR(c->Circle().radius, 4, 1e-12);
}

// A quarter turn about the origin leaves the ellipse record byte-for-byte equal, rotation
// included. Translating by (1, 2) and scaling by 2 puts the centre at (2, 4), while the radius
// stays 3 and the arc's angles are unchanged.
TEST_F(Curves, EllipsesMoveOnlyTheirCentre)
{
    const GELIP2D shape{{0, 0}, 3, 0.5, 0.25};
    auto* e = Ellipse(shape);
    auto* ea = EllArc({{0, 0}, 3, 0.5, 0.25, 0.5, 1.0});
    TMATD turn;
    TMIdentity(&turn);
    TMRotXY(&turn, kPi / 2);
    e->Msg(MSG_EntTransform, &turn);
    EXPECT_EQ(std::memcmp(&e->Ellipse(), &shape, sizeof shape), 0);
    TMATD twice;
    TMIdentity(&twice);
    TMTran(&twice, 1, 2, 0);
    TMScale(&twice, 2, 2, 2);
    e->Msg(MSG_EntTransform, &twice);
    ea->Msg(MSG_EntTransform, &twice);
    for (const GPOINT2D& c : {e->Ellipse().center, ea->Arc().center}) {
        EXPECT_NEAR(c.x, 2, 1e-12);
        EXPECT_NEAR(c.y, 4, 1e-12);
    }
    EXPECT_EQ(e->Ellipse().radius, 3);
    EXPECT_EQ(ea->Arc().start, 0.5);
    EXPECT_EQ(ea->Arc().sweep, 1.0);
}

// For t in [0, 1] a circle yields one full-turn arc starting at t·2π, with a null second slot. t
// outside that range or NaN gives null and adds nothing. The three accepted t values add three
// arcs in all.
TEST_F(Curves, ACircleSplitsIntoOneFullArcStartingAtT)
{
    auto* c = Circle(1, 2, 3, true);
    const size_t before = Count();
    const struct {
        double t;
        bool splits;
    } cases[] = {{0.0, true}, {0.25, true}, {1.0, true}, {1.5, false}, {-0.01, false}, {kNaN, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t);
        const size_t had = Count();
        IEntity** pair = Split(c, k.t);
        ASSERT_EQ(pair != nullptr, k.splits);
        if (!pair) {
            EXPECT_EQ(Count(), had);
            continue;
        }
        EXPECT_EQ(pair[1], nullptr);
        auto* arc = As<CKvwArc2>(pair[0]);
        EXPECT_EQ(MsgU32(arc->Msg(MSG_DbOType, nullptr)), 0x60007u);
        EXPECT_EQ(arc->Arc().center.x, 1);
        EXPECT_EQ(arc->Arc().center.y, 2);
        EXPECT_EQ(arc->Arc().radius, 3);
        // The expected 2π is written to nine decimals and EXPECT_DOUBLE_EQ allows only a few ulps,
        // so the split must use this same value.
        EXPECT_DOUBLE_EQ(arc->Arc().start, k.t * 6.283185307);
        EXPECT_DOUBLE_EQ(arc->Arc().sweep, 6.283185307);
    }
    // The circle stays for the caller to replace.
    EXPECT_EQ(c->Circle().radius, 3);
    EXPECT_EQ(Count(), before + 3);
}

// Splitting start 1, sweep 2 at t gives a first part from 1 with sweep 2t and a second part from
// 1+2t with sweep 2(1−t). At t = 0.25 that is 0.5, then 1.5 and 1.5. The ends t = 0 and t = 1 give
// a part with zero sweep.
TEST_F(Curves, AnArcSplitsIntoTwoPartsThatMeetAtT)
{
    auto* a = Arc(0, 0, 2, 1.0, 2.0);
    const struct {
        double t;
        bool splits;
        double firstSweep, secondStart, secondSweep;
    } cases[] = {{0.0, true, 0.0, 1.0, 2.0}, {0.25, true, 0.5, 1.5, 1.5}, {1.0, true, 2.0, 3.0, 0.0},
        {1.5, false, 0, 0, 0}, {kNaN, false, 0, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.t);
        const size_t had = Count();
        IEntity** pair = Split(a, k.t);
        ASSERT_EQ(pair != nullptr, k.splits);
        if (!pair) {
            EXPECT_EQ(Count(), had);
            continue;
        }
        auto* first = As<CKvwArc2>(pair[0]);
        auto* second = As<CKvwArc2>(pair[1]);
        EXPECT_DOUBLE_EQ(first->Arc().start, 1.0);
        EXPECT_DOUBLE_EQ(first->Arc().sweep, k.firstSweep);
        EXPECT_DOUBLE_EQ(second->Arc().start, k.secondStart);
        EXPECT_DOUBLE_EQ(second->Arc().sweep, k.secondSweep);
    }
}

// A part runs from t1 to t2 of the sweep; a t that is not a number gives no
// part and leaves no copy behind.
TEST_F(Curves, APartOfAnArcAndNoneForNotANumber)
{
    // A part starts at 1 + 2·t1 with sweep 2·(t2 − t1). For 0.25..0.75 that is start 1.5, sweep 1.
    // Reversed, 0.75..0.25 gives start 2.5 and sweep −1, so the part runs backward.
    auto* a = Arc(0, 0, 2, 1.0, 2.0);
    const struct {
        double t1, t2;
        bool made;
        double start, sweep;
    } cases[] = {{0.25, 0.75, true, 1.5, 1.0}, {0.75, 0.25, true, 2.5, -1.0}, {kNaN, 0.5, false, 0, 0},
        {0.5, kNaN, false, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.t1 << ".." << k.t2);
        const size_t had = Count();
        MSGS_EntPart m{k.t1, k.t2};
        auto* part = static_cast<IEntity*>(a->Msg(MSG_EntPart, &m));
        ASSERT_EQ(part != nullptr, k.made);
        EXPECT_EQ(Count(), had + (k.made ? 1 : 0));
        if (!part)
            continue;
        EXPECT_DOUBLE_EQ(As<CKvwArc2>(part)->Arc().start, k.start);
        EXPECT_DOUBLE_EQ(As<CKvwArc2>(part)->Arc().sweep, k.sweep);
        // A new part has no cached box until it is drawn.
        EXPECT_EQ(part->Msg(MSG_EntGetExtents, nullptr), nullptr);
    }
}

// Only the listed indexes are accepted. Afterwards only the arc's radius, the 3-D circle's radius
// and the 3-D arc's start hold the 9, while the 3-D arc's sweep keeps its initial 0.
TEST_F(Curves, SettersTakeTheirIndexesOnly)
{
    auto* a = Arc(0, 0, 1, 0.5, 1.0);
    auto* e = Ellipse({{0, 0}, 2, 0.5, 0});
    auto* ea = EllArc({{0, 0}, 2, 0.5, 0, 0, 1});
    auto* c3 = new CKvwCir3(doc, Entities());
    auto* a3 = new CKvwArc3(doc, Entities());
    const struct {
        IMObject* obj;
        uint32_t msg;
        int32_t index;
        bool answer;
    } cases[] = {
        {a, MSG_EntSetRadius, 0, true}, {a, MSG_EntSetRadius, 1, false}, {a, MSG_EntSetSweep, 1, false},
        {a, MSG_EntSetStart, 1, true},   // answers 1 and changes nothing
        {e, MSG_EntSetStart, 1, false}, {e, MSG_EntSetRadius2, 1, false}, {e, MSG_EntSetSweep, 0, false},
        {ea, MSG_EntSetStart, 2, false}, {ea, MSG_EntSetSweep, 1, false},
        {c3, MSG_EntSetRadius, 0, true}, {c3, MSG_EntSetRadius, 1, false},
        {a3, MSG_EntSetStart, 0, true}, {a3, MSG_EntSetSweep, 1, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << MsgU32(k.obj->Msg(MSG_EntType, nullptr)) << " " << k.msg << "/" << k.index);
        EXPECT_EQ(Set(k.obj, k.msg, k.index, 9.0), k.answer);
    }
    EXPECT_EQ(a->Arc().radius, 9.0);
    EXPECT_EQ(a->Arc().start, 0.5);
    EXPECT_EQ(a->Arc().sweep, 1.0);
    EXPECT_EQ(e->Ellipse().rotation, 0.0);
    EXPECT_EQ(ea->Arc().rotation, 0.0);
    EXPECT_EQ(c3->Circle().radius, 9.0);
    EXPECT_EQ(a3->Arc().start, 9.0);
    EXPECT_EQ(a3->Arc().sweep, 0.0);
    // The elliptic arc's start setter with index 1 turns it.
    EXPECT_TRUE(Set(ea, MSG_EntSetStart, 1, 0.75));
    EXPECT_EQ(ea->Arc().rotation, 0.75);
    EXPECT_EQ(ea->Arc().start, 0.0);
}

// The ellipse's setters leave the box of its last drawing; a data change
// forgets it.
TEST_F(Curves, EllipseSettersKeepTheCachedBox)
{
    IGCurve* curve = MakeGCurve();
    auto* e = Ellipse({{0, 0}, 2, 0.5, 0});
    KvwRecorder gp;
    // Drawing fills the cached box. The radius setter keeps it, so hi.x stays at the old edge even
    // with radius 10; only MSG_EntDataChanged clears it.
    e->Msg(MSG_EntDraw, &gp);
    auto* box = static_cast<const GEXT3REC*>(e->Msg(MSG_EntGetExtents, nullptr));
    ASSERT_NE(box, nullptr);
    const double right = box->hi.x;
    EXPECT_TRUE(Set(e, MSG_EntSetRadius, 0, 10));
    ASSERT_NE(e->Msg(MSG_EntGetExtents, nullptr), nullptr);
    EXPECT_EQ(static_cast<const GEXT3REC*>(e->Msg(MSG_EntGetExtents, nullptr))->hi.x, right);
    e->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_EQ(e->Msg(MSG_EntGetExtents, nullptr), nullptr);
    curve->Release();
}

// "No Fill", a zero colour and an open fill group each leave the outline only.
TEST_F(Curves, ClosedShapesLeaveOutTheFillWhereTheyMust)
{
    // In every case the outline is drawn exactly once, and the fill appears only in the first
    // case. Being in a group means the processor answers true to MSG_GPNoFill.
    const struct {
        const char* why;
        uint32_t style;
        uint32_t color;
        bool inGroup;
        bool fill;
    } cases[] = {{"filled", kSolidId, 0xFF00FF00, false, true}, {"No Fill", kNoFillId, 0xFF00FF00, false, false},
        {"no colour", kSolidId, 0, false, false}, {"in a group", kSolidId, 0xFF00FF00, true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // Built filled, then the case's fill record replaces that fill before drawing.
        auto* c = Circle(0, 0, 1, true);
        auto* e = Ellipse({{0, 0}, 2, 0.5, 0});
        MSGS_FStyleFillRec fill{k.style, k.color, 0};
        for (IMObject* o : {static_cast<IMObject*>(c), static_cast<IMObject*>(e)}) {
            o->Msg(MSG_FStyleSetFillRec, &fill);
            KvwRecorder gp;
            gp.answers[MSG_GPNoFill] = MsgParmBool(k.inGroup);
            o->Msg(MSG_EntDraw, &gp);
            EXPECT_EQ(gp.Count(MSG_GPFillCircle2) + gp.Count(MSG_GPFillEllipse2), k.fill ? 1 : 0);
            EXPECT_EQ(gp.Count(MSG_GPCircle2) + gp.Count(MSG_GPEllipse2), 1);
        }
    }
}

// Flag 1 snaps the centre and flag 4 snaps the radius as a length on axis 1; 5 does both. The
// addresses handed over are the circle's own fields, so the grid can change them in place.
TEST_F(Curves, SnappingHandsTheCentreAndTheRadiusToTheGrid)
{
    auto* c = Circle(1, 2, 3, false);
    const struct {
        uint32_t flags;
        int points, lengths;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {4, 0, 1}, {5, 1, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flags);
        KvwRecorder grid;
        MSGS_GridSnapLength seen{};
        // The message is copied because its parm is only known to be valid during the call.
        grid.hook = [&seen](uint32_t id, void* parm, void**) {
            if (id == MSG_GridSnapLength)
                seen = *static_cast<MSGS_GridSnapLength*>(parm);
            return false;
        };
        MSGS_EntSnapPoints m{&grid, k.flags};
        c->Msg(MSG_EntSnapPoints, &m);
        EXPECT_EQ(grid.Count(MSG_GridSnap2), k.points);
        EXPECT_EQ(grid.Count(MSG_GridSnapLength), k.lengths);
        if (k.points) {
            EXPECT_EQ(grid.Last(MSG_GridSnap2), &c->Circle().center);
        }
        if (k.lengths) {
            EXPECT_EQ(seen.value, &c->Circle().radius);
            EXPECT_EQ(seen.axis, 1u);
        }
    }
}

// The circle answers its record for kind 2 only, and the arc its record for kind 3 only.
TEST_F(Curves, GeometryRecordsByKind)
{
    auto* c = Circle(1, 2, 3, false);
    auto* a = Arc(0, 0, 1, 0, 1);
    EXPECT_EQ(c->Msg(MSG_EntGetGeom, MsgParm(2)), &c->Circle());
    EXPECT_EQ(c->Msg(MSG_EntGetGeom, MsgParm(3)), nullptr);
    EXPECT_EQ(a->Msg(MSG_EntGetGeom, MsgParm(3)), &a->Arc());
    EXPECT_EQ(a->Msg(MSG_EntGetGeom, MsgParm(2)), nullptr);
}

// The file keeps orientation angles; the rotation comes back up to that
// conversion: it turns every direction the same way.
TEST_F(Curves, A3DCircleAndArcKeepTheirRotationThroughTheirRecord)
{
    // The rotation is built from three turns and compared by where it sends each unit axis, not by
    // quaternion components. q and −q give the same turn, and a round trip through angles may land
    // on either.
    QROT q{};
    TMATD m;
    TMIdentity(&m);
    TMRotYZ(&m, 0.4);
    TMRotXY(&m, 1.1);
    TMRotZX(&m, -0.3);
    TM2QRot(&m, &q);
    for (bool arc : {false, true}) {
        SCOPED_TRACE(arc);
        IMObject* o = arc ? static_cast<IMObject*>(new CKvwArc3(doc, Entities())) : new CKvwCir3(doc, Entities());
        MSGS_EntSetValue set{0, 0, {}};
        set.ptr = &q;
        ASSERT_TRUE(MsgBool(o->Msg(MSG_EntSetQRot, &set)));
        set.index = 1;
        EXPECT_FALSE(MsgBool(o->Msg(MSG_EntSetQRot, &set)));
        // Answers are ignored because a 3-D circle may refuse these; only the arc's values are
        // checked.
        Set(o, MSG_EntSetStart, 0, 0.5);
        Set(o, MSG_EntSetSweep, 0, 2.5);
        // The record is its own size plus the common properties, both for version 49.
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(49))) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(49)));
        std::vector<uint8_t> rec(size);
        MSGS_DocWriteRec w{rec.data(), 49};
        o->Msg(MSG_DocWriteRec, &w);
        IMObject* back = arc ? static_cast<IMObject*>(new CKvwArc3(doc, Entities())) : new CKvwCir3(doc, Entities());
        MSGS_DocReadRec r{rec.data(), 49, nullptr};
        // A successful read answers null.
        ASSERT_EQ(back->Msg(MSG_DocReadRec, &r), nullptr);
        const QROT& got = arc ? static_cast<CKvwArc3*>(back)->Arc().orientation : static_cast<CKvwCir3*>(back)->Circle().orientation;
        for (GPOINT3D dir : {GPOINT3D{1, 0, 0}, GPOINT3D{0, 1, 0}, GPOINT3D{0, 0, 1}}) {
            GPOINT3D want = dir, have = dir;
            QRot(&q, &want);
            QRot(&got, &have);
            EXPECT_NEAR(have.x, want.x, 1e-9);
            EXPECT_NEAR(have.y, want.y, 1e-9);
            EXPECT_NEAR(have.z, want.z, 1e-9);
        }
        if (arc) {
            EXPECT_EQ(static_cast<CKvwArc3*>(back)->Arc().start, 0.5);
            EXPECT_EQ(static_cast<CKvwArc3*>(back)->Arc().sweep, 2.5);
        }
    }
}

namespace {

// Loads the plug-in's texts so type names and listing labels resolve. They are unloaded before the
// base TearDown.
class CurvesListing : public Curves {
protected:
    void SetUp() override
    {
        Curves::SetUp();
        // A fatal failure here stops the test before its body runs.
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        Curves::TearDown();
    }
};

} // namespace

// "; centre" marks where each shape's own part of the listing begins. Its values are searched only
// from there on. Angles are listed in degrees: π/2 gives 90, π gives 180 and π/4 gives 45.
TEST_F(CurvesListing, TheListingHasTheCommonPropertiesThenTheShape)
{
    auto* c = Circle(1.5, 2, 3.25, true);
    auto* a = Arc(0, 0, 4.5, kPi / 2, kPi);
    auto* e = Ellipse({{7, 8}, 2.5, 0.5, kPi / 4});
    auto* ea = EllArc({{7, 8}, 2.5, 0.75, 0, kPi / 2, kPi});
    const struct {
        IMObject* obj;
        const char16_t* name;
        std::vector<std::u16string> parts;
    } cases[] = {{c, u"Circle", {u"1.5", u"3.25"}}, {a, u"Arc", {u"4.5", u"90", u"180"}},
        {e, u"Ellipse", {u"2.5", u"0.5", u"45"}}, {ea, u"Elliptic arc", {u"0.75", u"90", u"180"}}};
    for (const auto& k : cases) {
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(k.obj->Msg(MSG_EntTypeName, nullptr))), k.name);
        ObjRef<IStr> out(MakeStr());
        k.obj->Msg(MSG_EntListText, out.Get());
        std::u16string text = out->StrText();
        size_t own = text.find(u"; centre");
        // Narrows the UTF-16 text to chars just to print it on failure.
        ASSERT_NE(own, std::u16string::npos) << std::string(text.begin(), text.end());
        EXPECT_NE(text.find(u"Object"), std::u16string::npos);
        for (const auto& p : k.parts)
            EXPECT_NE(text.find(p, own), std::u16string::npos) << std::string(p.begin(), p.end());
    }
}
