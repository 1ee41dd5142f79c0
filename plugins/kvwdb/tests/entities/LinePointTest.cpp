// Lines, 3-D lines and points: made by kind, drawn through a recording
// processor, split and cut, set by key, snapped, transformed, duplicated,
// asked for key points and geometry, listed, and their records read and
// written in every version.
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "../support/KvwPluginTexts.h"
#include "entities/geom/CKvwLine2.h"
#include "entities/geom/CKvwLine3.h"
#include "entities/geom/CKvwPoint2.h"
#include "file/RecordDispatch.h"
#include "base/KvwText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A processor that keeps a copy of every primitive it is sent.
class DrawRecorder : public KvwRecorder {
public:
    // The hook copies each primitive out of parm while the call is still running, so the stored
    // values do not depend on the sender's storage. It returns false and leaves the reply slot
    // unused.
    DrawRecorder()
    {
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_GPLine2XY)
                lines2.push_back(*static_cast<MSGS_GPLineXY2*>(parm));
            if (id == MSG_GPPoint2)
                points.push_back(*static_cast<GPOINT2D*>(parm));
            if (id == MSG_GPLine3Pts)
                lines3.push_back(*static_cast<GLINE3D*>(parm));
            return false;
        };
    }
    // There is one list per primitive kind, each in arrival order. The order between kinds is not
    // kept here; the base recorder's own message list holds it.
    std::vector<MSGS_GPLineXY2> lines2;
    std::vector<GPOINT2D> points;
    std::vector<GLINE3D> lines3;
};

// A message as the processor took it: the value given, and for a fill the
// document and whether a record came with it (the record itself is the
// sender's own, gone after the call).
struct SentValue {
    // For a fill message, parm holds the message's doc rather than the message pointer. Two
    // recordings of the same set-up then compare equal even though each call builds its own
    // message struct.
    uint32_t id;
    void* parm;
    // Only whether the fill carried a record is kept, since the record pointer itself differs from
    // call to call.
    bool withRecord;
    bool operator==(const SentValue&) const = default;
};

// googletest uses this to print a SentValue when an EXPECT_EQ on the lists fails, as id:parm,
// followed by +record when a record came with it.
void PrintTo(const SentValue& v, std::ostream* os)
{
    *os << v.id << ":" << v.parm << (v.withRecord ? "+record" : "");
}

// A processor that keeps every message's value as it arrives.
class ValueRecorder : public KvwRecorder {
public:
    ValueRecorder()
    {
        // A fill message is reduced to its document and record flag. Any other message keeps its
        // raw parm pointer for comparison.
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_GPSetFill) {
                auto* m = static_cast<const MSGS_GPSetFill*>(parm);
                sent.push_back({id, m->doc, m->fill != nullptr});
            } else {
                sent.push_back({id, parm, false});
            }
            return false;
        };
    }
    std::vector<SentValue> sent;
};

// Compares exactly, with no tolerance, so tests that use it pick coordinates that stay exact
// through their arithmetic. A NaN component never matches.
bool Same(const GPOINT3D& a, const GPOINT3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class LinePoint : public KvwDocFixture {
protected:
    // The metadata manager goes into the global slot after the base set-up, so setting fields by
    // key in the helpers below can reach it.
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        // The release is guarded because a test may clear the slot. Nulling the slot afterwards
        // leaves no stale pointer for the base tear-down.
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // The 2-D line comes from its factory and its ends are then set by key. A refused key is
    // recorded as a failure, but the object is still returned.
    CKvwLine2* Line2(double x1, double y1, double x2, double y2)
    {
        auto* l = static_cast<CKvwLine2*>(MakeKvwLine2(doc, Entities()));
        GPOINT2D a{x1, y1}, b{x2, y2};
        EXPECT_TRUE(MDMObjSetData(l, u"p1", &a, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(l, u"p2", &b, MDT_PT2));
        return l;
    }
    CKvwLine3* Line3(GPOINT3D a, GPOINT3D b)
    {
        // The 3-D line is built by its constructor rather than a factory. Its ends are set with
        // the 3-D point type, which it requires.
        auto* l = new CKvwLine3(doc, Entities());
        EXPECT_TRUE(MDMObjSetData(l, u"p1", &a, MDT_PT3));
        EXPECT_TRUE(MDMObjSetData(l, u"p2", &b, MDT_PT3));
        return l;
    }
    CKvwPoint2* Point(double x, double y)
    {
        auto* p = static_cast<CKvwPoint2*>(MakeKvwPoint2(doc, Entities()));
        GPOINT2D at{x, y};
        EXPECT_TRUE(MDMObjSetData(p, u"pt", &at, MDT_PT2));
        return p;
    }
    static bool KeyPoint(IMObject* o, int32_t which, GPOINT3D* out)
    {
        // The index and the out pointer travel together in one message. The reply, read as a bool,
        // tells whether the object knew that index.
        MSGS_EntGetLinkPt m{which, out};
        return MsgBool(o->Msg(MSG_EntGetKeyPoint, &m));
    }
    // The record of the object in the version, as the writer lays it out.
    static Bytes Record(IMObject* o, uint32_t version)
    {
        // The buffer size is the object's body size plus its property size for the version. The
        // buffer starts zeroed.
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        auto* end = static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w));
        // The writer returns the end of what it wrote. Matching data()+size shows it wrote exactly
        // the bytes its size messages predicted.
        EXPECT_EQ(end, b.data() + size);
        return b;
    }
    static bool ReadRecord(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        // The reader answers null on success, so any non-null reply counts as a refusal.
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // The objects of the drawing, in order.
    std::vector<IMObject*> Objects()
    {
        std::vector<IMObject*> out;
        auto* end = static_cast<IMObject*>(Entities()->Msg(MSG_DbSLEnd, nullptr));
        // The walk stops at the list's end marker and also at a null, so a broken chain ends the
        // loop rather than dereferencing null.
        for (auto* c = static_cast<IMObject*>(Entities()->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            out.push_back(c);
        return out;
    }
    // The body: the record's last bytes.
    static Bytes Body(const Bytes& rec, size_t n) { return Bytes(rec.end() - static_cast<ptrdiff_t>(n), rec.end()); }
};

} // namespace

TEST_F(LinePoint, MadeByKindTheyAnswerTheirKindTypeAndMenu)
{
    const struct {
        uint32_t kind;
        uint32_t type;
        int32_t bodySize;
    } cases[] = {{0x60001, 1, 16}, {0x60002, 2, 32}, {0x6000E, 14, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MSGS_DocMakeEnt make{c.kind, nullptr};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        // All three kinds report the same kind code.
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), 104u);
        EXPECT_EQ(o->Msg(MSG_DbParent, nullptr), Entities());
        // The reported body size is the same in every one of these versions, including 24.
        for (uint32_t v : {24u, 25u, 40u, 49u})
            EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(v))), c.bodySize);
        // A new object takes the document's current properties.
        auto* props = static_cast<uint32_t*>(o->Msg(MSG_EntGetProps, nullptr));
        // The color is compared with the header's current properties, which the new object copied
        // when it was made.
        EXPECT_EQ(props[ENTPROP_COLOR], header->curProps[ENTPROP_COLOR]);
    }
}

// Draws a 2-D line, a 3-D line and a point into one recorder, then checks that each primitive
// arrived once with the coordinates it was given.
TEST_F(LinePoint, EachDrawsItsOwnPrimitiveAfterTheSetUp)
{
    auto* line = Line2(1, 2, 3, 4);
    auto* line3 = Line3({1, 2, 3}, {4, 5, 6});
    auto* point = Point(7, 8);
    DrawRecorder gp;
    for (IMObject* o : {static_cast<IMObject*>(line), static_cast<IMObject*>(line3), static_cast<IMObject*>(point)})
        o->Msg(MSG_EntDraw, &gp);
    ASSERT_EQ(gp.lines2.size(), 1u);
    EXPECT_EQ(gp.lines2[0].x1, 1);
    EXPECT_EQ(gp.lines2[0].y1, 2);
    EXPECT_EQ(gp.lines2[0].x2, 3);
    EXPECT_EQ(gp.lines2[0].y2, 4);
    ASSERT_EQ(gp.lines3.size(), 1u);
    EXPECT_TRUE(Same(gp.lines3[0].p1, {1, 2, 3}));
    EXPECT_TRUE(Same(gp.lines3[0].p2, {4, 5, 6}));
    ASSERT_EQ(gp.points.size(), 1u);
    EXPECT_EQ(gp.points[0].x, 7);
    EXPECT_EQ(gp.points[0].y, 8);
    // The set-up came first: each object named itself to the processor
    // before its primitive.
    EXPECT_EQ(gp.Count(MSG_GPSetEntity), 3);
    EXPECT_EQ(gp.got.front().first, MSG_GPSetEntity);
}

// Drawing runs the whole set-up, as sending MSG_EntSetupGeo does, and then
// the one primitive, in every state that changes what the set-up sends.
TEST_F(LinePoint, DrawingSendsTheSetUpAndThenItsPrimitive)
{
    // msg is sent with a parameter of 1 to turn the state on.
    struct Case {
        const char* state;
        uint32_t msg;   // what puts the object in that state, 0 for none
    };
    const Case states[] = {
        {"plain", 0}, {"selected", MSG_DbSetSelected}, {"reference", MSG_DbSetVisRef}, {"erased", MSG_DbErase}};
    for (const Case& c : states) {
        SCOPED_TRACE(c.state);
        // Fresh objects are made for each state, so an object erased in one case is not also
        // selected in the next.
        const struct {
            IMObject* object;
            uint32_t primitive;
        } objects[] = {{Line2(1, 2, 3, 4), MSG_GPLine2XY}, {Line3({1, 2, 3}, {4, 5, 6}), MSG_GPLine3Pts},
            {Point(7, 8), MSG_GPPoint2}};
        for (const auto& o : objects) {
            SCOPED_TRACE(o.primitive);
            if (c.msg != 0)
                o.object->Msg(c.msg, MsgParm(1));
            ValueRecorder setup;
            // The set-up is recorded alone, in its own recorder, so it can serve as the expected
            // prefix of the draw.
            o.object->Msg(MSG_EntSetupGeo, &setup);
            ValueRecorder draw;
            o.object->Msg(MSG_EntDraw, &draw);
            ASSERT_FALSE(draw.sent.empty());
            // The primitive must be the last message. Removing it leaves only the set-up, which
            // must match the standalone set-up message for message.
            EXPECT_EQ(draw.sent.back().id, o.primitive);
            draw.sent.pop_back();
            EXPECT_EQ(draw.sent, setup.sent);
            // Last returns the parm of the most recent set-entity, which must be the drawn object
            // itself.
            EXPECT_EQ(draw.Last(MSG_GPSetEntity), o.object);
        }
    }
}

TEST_F(LinePoint, SplittingKeepsBothEndsAndRefusesOutsideOrNotANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For the line (0,0)-(4,2), a split at t=0.5 meets at (2,1). At t=0 or t=1 one of the two
    // pieces has zero length, yet the split is still accepted.
    const struct {
        double t;
        bool split;
        GLINE2D first;
        GLINE2D second;
    } cases[] = {
        {0.0, true, {{0, 0}, {0, 0}}, {{0, 0}, {4, 2}}},
        {0.5, true, {{0, 0}, {2, 1}}, {{2, 1}, {4, 2}}},
        {1.0, true, {{0, 0}, {4, 2}}, {{4, 2}, {4, 2}}},
        {1.5, false, {}, {}},
        {-0.25, false, {}, {}},
        {nan, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        auto* line = Line2(0, 0, 4, 2);
        auto before = Objects();
        double t = c.t;
        // t is passed by address. The reply is an array of two new entities, or null on refusal.
        auto* pair = static_cast<IEntity**>(line->Msg(MSG_EntSplitAt, &t));
        if (!c.split) {
            EXPECT_EQ(pair, nullptr);
            // On a refused split the drawing's object list is unchanged, so a refusal adds no
            // pieces.
            EXPECT_EQ(Objects(), before);
            continue;
        }
        ASSERT_NE(pair, nullptr);
        // The array holds interface pointers, so each goes through CDbEntity before the downcast
        // to the line class.
        auto* first = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(pair[0]));
        auto* second = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(pair[1]));
        EXPECT_EQ(first->Line().p1.x, c.first.p1.x);
        EXPECT_EQ(first->Line().p2.x, c.first.p2.x);
        EXPECT_EQ(first->Line().p2.y, c.first.p2.y);
        EXPECT_EQ(second->Line().p1.x, c.second.p1.x);
        EXPECT_EQ(second->Line().p1.y, c.second.p1.y);
        EXPECT_EQ(second->Line().p2.x, c.second.p2.x);
        // The line itself is unchanged.
        EXPECT_EQ(line->Line().p2.x, 4);
    }
}

TEST_F(LinePoint, WithoutAMetadataManagerASplitStillSetsTheEnds)
{
    auto* line = Line2(0, 0, 4, 2);
    IMObject* mdm = pgp[hMetadata];
    // The manager is removed only for the split call. It is put back before any assertion can end
    // the test, so the tear-down still releases it.
    pgp[hMetadata] = nullptr;
    double t = 0.25;
    auto* pair = static_cast<IEntity**>(line->Msg(MSG_EntSplitAt, &t));
    pgp[hMetadata] = mdm;
    ASSERT_NE(pair, nullptr);
    auto* first = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(pair[0]));
    auto* second = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(pair[1]));
    // At t=0.25 on (0,0)-(4,2), the split point is (0+0.25*4, 0+0.25*2) = (1, 0.5). Both values
    // are exact, so EXPECT_EQ is safe to use here.
    EXPECT_EQ(first->Line().p2.x, 1);
    EXPECT_EQ(first->Line().p2.y, 0.5);
    EXPECT_EQ(second->Line().p1.x, 1);
    EXPECT_EQ(second->Line().p2.x, 4);
}

TEST_F(LinePoint, APartRunsFromT1ToT2EvenReversed)
{
    auto* line = Line2(0, 0, 8, 4);
    const struct {
        double t1, t2;
        GLINE2D want;
    } cases[] = {{0.25, 0.75, {{2, 1}, {6, 3}}}, {0.75, 0.25, {{6, 3}, {2, 1}}}, {0, 1, {{0, 0}, {8, 4}}}};
    for (const auto& c : cases) {
        MSGS_EntPart m{c.t1, c.t2};
        auto* part = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(static_cast<IEntity*>(line->Msg(MSG_EntPart, &m))));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Line().p1.x, c.want.p1.x);
        EXPECT_EQ(part->Line().p1.y, c.want.p1.y);
        EXPECT_EQ(part->Line().p2.x, c.want.p2.x);
        EXPECT_EQ(part->Line().p2.y, c.want.p2.y);
        // Each part is a new object under the drawing's entities.
        EXPECT_EQ(part->Msg(MSG_DbParent, nullptr), Entities());
    }
}

TEST_F(LinePoint, KeyPointsByIndex)
{
    auto* line = Line2(0, 0, 4, 2);
    auto* line3 = Line3({0, 0, 0}, {2, 4, 6});
    auto* point = Point(5, -1);
    const struct {
        IMObject* obj;
        int32_t which;
        bool answered;
        GPOINT3D want;
    } cases[] = {
        {line, 0, true, {0, 0, 0}}, {line, 1, true, {4, 2, 0}}, {line, 2, true, {2, 1, 0}}, {line, 3, false, {}},
        {line, -1, false, {}}, {line3, 0, true, {0, 0, 0}}, {line3, 1, true, {2, 4, 6}}, {line3, 2, true, {1, 2, 3}},
        {line3, 3, false, {}}, {point, 0, true, {5, -1, 0}}, {point, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        // out starts at 9s, so an answer that forgot to write would not match the expected point.
        GPOINT3D out{9, 9, 9};
        EXPECT_EQ(KeyPoint(c.obj, c.which, &out), c.answered);
        if (c.answered) {
            EXPECT_TRUE(Same(out, c.want));
        }
    }
}

TEST_F(LinePoint, GeometryRecordsByKind)
{
    auto* line = Line2(0, 0, 4, 2);
    auto* line3 = Line3({0, 0, 0}, {2, 4, 6});
    auto* point = Point(5, -1);
    // The kind travels as an integer cast to the parm pointer. The reply is the geometry record,
    // or null when the object has none of that kind.
    auto geom = [](IMObject* o, uintptr_t kind) { return o->Msg(MSG_EntGetGeom, reinterpret_cast<void*>(kind)); };
    auto* rec = static_cast<GLINE2D*>(geom(line, 1));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->p2.x, 4);
    // The 2-D line answers only kind 1, the point only kind 0, and the 3-D line not kind 1.
    EXPECT_EQ(geom(line, 2), nullptr);
    EXPECT_EQ(geom(line, 0), nullptr);
    auto* pt = static_cast<GPOINT2D*>(geom(point, 0));
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->x, 5);
    EXPECT_EQ(geom(point, 1), nullptr);
    EXPECT_EQ(geom(line3, 1), nullptr);
}

TEST_F(LinePoint, GeometricQueries)
{
    // The ends are 3 and 4 apart on two axes, so the length is sqrt(9+16) = 5. The 3-D line
    // repeats this in y and z.
    auto* line = Line2(0, 0, 3, 4);
    auto* line3 = Line3({0, 0, 0}, {0, 3, 4});
    auto* point = Point(5, -1);
    double length = 0;
    EXPECT_TRUE(static_cast<IEntity*>(line)->EntGetInfo(EGI_LENGTH, nullptr, &length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    length = 0;
    EXPECT_TRUE(static_cast<IEntity*>(line3)->EntGetInfo(EGI_LENGTH, nullptr, &length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    // For each of these four codes the point answers its own position, whatever the pick point.
    for (uint32_t code : {EGI_ORG_PT, EGI_MID_PT, EGI_END_PT, EGI_CEN_PT}) {
        GPOINT3D out{1, 1, 1};
        GPOINT3D near{0, 0, 0};
        EXPECT_TRUE(static_cast<IEntity*>(point)->EntGetInfo(code, &near, &out));
        EXPECT_TRUE(Same(out, {5, -1, 0}));
    }
    // A point has no length: the base answers, and answers nothing.
    length = -1;
    EXPECT_FALSE(static_cast<IEntity*>(point)->EntGetInfo(EGI_LENGTH, nullptr, &length));
    EXPECT_EQ(length, -1);
}

TEST_F(LinePoint, FieldsAreSetByKeyAndOnlyWithTheirType)
{
    auto* line = Line2(0, 0, 1, 1);
    GPOINT2D p{7, 8};
    EXPECT_TRUE(MDMObjSetData(line, u"p1", &p, MDT_PT2));
    EXPECT_EQ(line->Line().p1.x, 7);
    GPOINT3D wrong{1, 2, 3};
    // A 3-D value for a 2-D field is refused, and the earlier value stays.
    EXPECT_FALSE(MDMObjSetData(line, u"p1", &wrong, MDT_PT3));
    EXPECT_EQ(line->Line().p1.x, 7);
    auto* line3 = Line3({0, 0, 0}, {1, 1, 1});
    // The same holds the other way round: a flat value is refused by the 3-D line's end.
    EXPECT_FALSE(MDMObjSetData(line3, u"p2", &p, MDT_PT2));
    EXPECT_EQ(line3->Line().p2.x, 1);
    auto* point = Point(0, 0);
    EXPECT_TRUE(MDMObjSetData(point, u"pt", &p, MDT_PT2));
    EXPECT_EQ(point->Point().y, 8);
}

TEST_F(LinePoint, ThePointIsSetByIndexZeroOnly)
{
    auto* point = Point(1, 2);
    MSGS_EntSetPoint2 other{1, 0, {9, 9}};
    // A non-zero index is refused with a null reply. Only index 0 moves the point, and its reply
    // is non-null.
    EXPECT_EQ(point->Msg(MSG_EntSetPoint2, &other), nullptr);
    EXPECT_EQ(point->Point().x, 1);
    MSGS_EntSetPoint2 first{0, 0, {3, 4}};
    EXPECT_NE(point->Msg(MSG_EntSetPoint2, &first), nullptr);
    EXPECT_EQ(point->Point().x, 3);
    EXPECT_EQ(point->Point().y, 4);
}

// Lines take their ends by index, 0 the first and 1 the second, the 2-D
// line a flat point and the 3-D line a point in space; any other index
// answers 0 and leaves both ends.
TEST_F(LinePoint, LineEndsAreSetByIndexZeroAndOne)
{
    struct Case {
        int32_t index;
        bool taken;
        GPOINT3D p1, p2;   // the ends afterwards
    };
    // The target point uses binary-exact fractions, so the exact compares after setting hold.
    const GPOINT3D a{1, 2, 3}, b{4, 5, 6}, to{-7.5, 8.25, 9};
    const Case cases[] = {
        {0, true, to, b},
        {1, true, a, to},
        {2, false, a, b},
        {-1, false, a, b},
    };
    // Fresh lines are made for each case, so one case's change does not carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto* line3 = Line3(a, b);
        // The message is zeroed before index and point are filled, so its other fields are
        // defined.
        MSGS_EntSetValue v3{};
        v3.index = c.index;
        v3.pt3 = to;
        EXPECT_EQ(line3->Msg(MSG_EntSetPoint3, &v3) != nullptr, c.taken);
        EXPECT_TRUE(Same(line3->Line().p1, c.p1));
        EXPECT_TRUE(Same(line3->Line().p2, c.p2));

        // The 2-D line uses a and b without their z values, so its expected ends are the x and y
        // of the same table.
        auto* line2 = Line2(a.x, a.y, b.x, b.y);
        MSGS_EntSetPoint2 v2{c.index, 0, {to.x, to.y}};
        EXPECT_EQ(line2->Msg(MSG_EntSetPoint2, &v2) != nullptr, c.taken);
        EXPECT_EQ(line2->Line().p1.x, c.p1.x);
        EXPECT_EQ(line2->Line().p1.y, c.p1.y);
        EXPECT_EQ(line2->Line().p2.x, c.p2.x);
        EXPECT_EQ(line2->Line().p2.y, c.p2.y);
        // The 2-D line does not take a point in space, nor the 3-D a flat one.
        EXPECT_EQ(line2->Msg(MSG_EntSetPoint3, &v3), nullptr);
        EXPECT_EQ(line3->Msg(MSG_EntSetPoint2, &v2), nullptr);
    }
    auto* line3 = Line3(a, b);
    // A null parm is refused with a null reply and changes nothing.
    EXPECT_EQ(line3->Msg(MSG_EntSetPoint3, nullptr), nullptr);
    EXPECT_TRUE(Same(line3->Line().p1, a));
}

TEST_F(LinePoint, SnappingHandsEachEndToTheCollectorOnlyWithBitZero)
{
    auto* line = Line2(0.4, 0.6, 2.2, 2.9);
    auto* line3 = Line3({0.4, 0.6, 0.2}, {2.2, 2.9, 1.6});
    KvwRecorder grid;
    // The grid rounds each coordinate in place. For example, (0.4, 0.6) becomes (0, 1), (2.2, 2.9)
    // becomes (2, 3), and the 3-D z of 1.6 becomes 2.
    grid.hook = [](uint32_t id, void* parm, void**) {
        if (id == MSG_GridSnap2) {
            auto* p = static_cast<GPOINT2D*>(parm);
            *p = {std::round(p->x), std::round(p->y)};
        }
        if (id == MSG_GridSnap3) {
            auto* p = static_cast<GPOINT3D*>(parm);
            *p = {std::round(p->x), std::round(p->y), std::round(p->z)};
        }
        return false;
    };
    // With flags 2 the ends stay put. The totals below count two snaps per kind from the flag-1
    // calls alone, so the flag-2 call sent none.
    MSGS_EntSnapPoints off{&grid, 2};
    line->Msg(MSG_EntSnapPoints, &off);
    EXPECT_EQ(line->Line().p1.x, 0.4);
    MSGS_EntSnapPoints on{&grid, 1};
    line->Msg(MSG_EntSnapPoints, &on);
    line3->Msg(MSG_EntSnapPoints, &on);
    // Each line sends one snap per end: two 2-D snaps for the 2-D line and two 3-D snaps for the
    // 3-D line.
    EXPECT_EQ(grid.Count(MSG_GridSnap2), 2);
    EXPECT_EQ(grid.Count(MSG_GridSnap3), 2);
    EXPECT_EQ(line->Line().p1.x, 0);
    EXPECT_EQ(line->Line().p1.y, 1);
    EXPECT_EQ(line->Line().p2.x, 2);
    EXPECT_EQ(line->Line().p2.y, 3);
    EXPECT_TRUE(Same(line3->Line().p2, {2, 3, 2}));
}

TEST_F(LinePoint, TransformsMoveEveryPoint)
{
    TMATD m;
    TMIdentity(&m);
    // The matrix is a pure translation by (10, 20, 30). The flat objects take its x and y shifts,
    // for example (-1,-2) goes to (9,18) and y2 goes from 4 to 24.
    TMTran(&m, 10, 20, 30);
    auto* line = Line2(1, 2, 3, 4);
    auto* line3 = Line3({1, 2, 3}, {4, 5, 6});
    auto* point = Point(-1, -2);
    for (IMObject* o : {static_cast<IMObject*>(line), static_cast<IMObject*>(line3), static_cast<IMObject*>(point)})
        o->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(line->Line().p1.x, 11);
    EXPECT_EQ(line->Line().p2.y, 24);
    EXPECT_TRUE(Same(line3->Line().p1, {11, 22, 33}));
    EXPECT_EQ(point->Point().x, 9);
    EXPECT_EQ(point->Point().y, 18);
}

TEST_F(LinePoint, DuplicatesCopyTheGeometryUnderTheGivenOrOwnOwner)
{
    auto* line = Line2(1, 2, 3, 4);
    auto* line3 = Line3({1, 2, 3}, {4, 5, 6});
    auto* point = Point(-1, -2);
    auto* group = new KvwLine(doc, Entities());
    // With a null owner the copy goes under the drawing's entities, the same as the source, and
    // gets a non-zero id of its own.
    MSGS_EntDuplicate own{0, nullptr};
    auto* l = static_cast<CKvwLine2*>(static_cast<CDbEntity*>(static_cast<IEntity*>(line->Msg(MSG_EntDuplicate, &own))));
    EXPECT_EQ(l->Line().p2.y, 4);
    EXPECT_EQ(l->Msg(MSG_DbParent, nullptr), Entities());
    EXPECT_NE(MsgU32(l->Msg(MSG_DbId, nullptr)), 0u);
    // With an owner given, the copy is placed under it instead.
    MSGS_EntDuplicate under{0, group};
    auto* l3 = static_cast<CKvwLine3*>(static_cast<CDbEntity*>(static_cast<IEntity*>(line3->Msg(MSG_EntDuplicate, &under))));
    EXPECT_TRUE(Same(l3->Line().p2, {4, 5, 6}));
    EXPECT_EQ(l3->Msg(MSG_DbParent, nullptr), group);
    auto* p = static_cast<CKvwPoint2*>(static_cast<CDbEntity*>(static_cast<IEntity*>(point->Msg(MSG_EntDuplicate, &own))));
    EXPECT_EQ(p->Point().x, -1);
    // The point's copy keeps the point's object type.
    EXPECT_EQ(MsgU32(p->Msg(MSG_DbOType, nullptr)), 0x60001u);
}

TEST_F(LinePoint, RecordsRoundTripInEveryWrittenVersion)
{
    // These values lose precision in a float, 3.0000001 for example, so a body stored in floats
    // would fail the exact compares below.
    auto* line = Line2(1.25, -2.5, 1e10, 3.0000001);
    auto* line3 = Line3({1.25, -2.5, 7}, {1e-7, 3.0000001, -1e12});
    auto* point = Point(0.1, -0.2);
    // Only versions 25 and 49 are written and read back. Version 24 is covered by the generated
    // records in the next test.
    for (uint32_t v : {25u, 49u}) {
        SCOPED_TRACE(v);
        auto* l = new CKvwLine2(doc, Entities());
        // Each record is read into a freshly constructed object of the same class, which starts
        // with no geometry from the source.
        ASSERT_TRUE(ReadRecord(l, Record(line, v), v));
        EXPECT_EQ(l->Line().p1.x, line->Line().p1.x);
        EXPECT_EQ(l->Line().p2.y, line->Line().p2.y);
        auto* l3 = new CKvwLine3(doc, Entities());
        ASSERT_TRUE(ReadRecord(l3, Record(line3, v), v));
        EXPECT_TRUE(Same(l3->Line().p1, line3->Line().p1));
        EXPECT_TRUE(Same(l3->Line().p2, line3->Line().p2));
        auto* p = new CKvwPoint2(doc, Entities());
        ASSERT_TRUE(ReadRecord(p, Record(point, v), v));
        EXPECT_EQ(p->Point().x, 0.1);
        EXPECT_EQ(p->Point().y, -0.2);
    }
}

// The oldest files keep floats; the object widens them and writes doubles.
TEST_F(LinePoint, OldRecordsWidenFloatsAndAreWrittenAsDoubles)
{
    kvdrawgen::DrawingGen old(24);
    old.Object(kvdrawgen::kLine2Type, 5, kvdrawgen::Line2Body(24, 0.1, 2.5, -3.75, 1e6));
    old.Object(kvdrawgen::kPoint2Type, 6, kvdrawgen::Point2Body(24, 0.3, -0.7));
    old.Object(kvdrawgen::kLine3Type, 7, kvdrawgen::Line3Body(0.1, 0.2, 0.3, 4, 5, 6));
    // ListFrames yields an offset and a length for each record in the generated file, in the order
    // the records were added.
    auto frames = kvdrawgen::ListFrames(old.File());
    ASSERT_EQ(frames.size(), 3u);
    Bytes file = old.File();
    auto rec = [&](size_t i) {
        return Bytes(file.begin() + static_cast<ptrdiff_t>(frames[i].offset),
            file.begin() + static_cast<ptrdiff_t>(frames[i].offset + frames[i].length));
    };
    auto* l = new CKvwLine2(doc, Entities());
    ASSERT_TRUE(ReadRecord(l, rec(0), 24));
    // The old 2-D body holds floats, so the read value is 0.1f widened, not 0.1 itself. 1e6 is
    // exact in a float, so it comes back unchanged.
    EXPECT_EQ(l->Line().p1.x, static_cast<double>(0.1f));
    EXPECT_EQ(l->Line().p2.y, 1e6);
    auto* p = new CKvwPoint2(doc, Entities());
    ASSERT_TRUE(ReadRecord(p, rec(1), 24));
    EXPECT_EQ(p->Point().y, static_cast<double>(-0.7f));
    auto* l3 = new CKvwLine3(doc, Entities());
    ASSERT_TRUE(ReadRecord(l3, rec(2), 24));
    // The 3-D body takes no version and keeps doubles even in the oldest file, so 0.1 comes back
    // exactly.
    EXPECT_EQ(l3->Line().p1.x, 0.1);

    // Rewritten in newer versions, the widened values go out as doubles. The last bytes of the
    // record equal a generator body built from those same widened values.
    EXPECT_EQ(Body(Record(l, 49), 32), kvdrawgen::Line2Body(49, static_cast<double>(0.1f), 2.5, -3.75, 1e6));
    EXPECT_EQ(Body(Record(p, 25), 16), kvdrawgen::Point2Body(25, static_cast<double>(0.3f), static_cast<double>(-0.7f)));
    EXPECT_EQ(Body(Record(l3, 49), 48), kvdrawgen::Line3Body(0.1, 0.2, 0.3, 4, 5, 6));
}

TEST_F(LinePoint, RecordsTooShortForTheBodyAreRefused)
{
    for (uint32_t v : {24u, 25u, 49u}) {
        SCOPED_TRACE(v);
        kvdrawgen::DrawingGen g(v);
        // Each body is cut short: the 2-D line's by one byte, the point's to 4 bytes and the 3-D
        // line's to 47 of its 48 bytes, so none holds a full body in any version.
        auto full = kvdrawgen::Line2Body(v, 1, 2, 3, 4);
        g.Object(kvdrawgen::kLine2Type, 5, Bytes(full.begin(), full.end() - 1));
        g.Object(kvdrawgen::kPoint2Type, 6, Bytes(4, 0));
        g.Object(kvdrawgen::kLine3Type, 7, Bytes(47, 0));
        Bytes file = g.File();
        auto frames = kvdrawgen::ListFrames(file);
        ASSERT_EQ(frames.size(), 3u);
        IMObject* objs[] = {new CKvwLine2(doc, Entities()), new CKvwPoint2(doc, Entities()), new CKvwLine3(doc, Entities())};
        for (size_t i = 0; i < 3; ++i) {
            Bytes rec(file.begin() + static_cast<ptrdiff_t>(frames[i].offset),
                file.begin() + static_cast<ptrdiff_t>(frames[i].offset + frames[i].length));
            // A refusal shows as a non-null reply from the reader. The index is streamed so the
            // failing object can be told apart.
            EXPECT_FALSE(ReadRecord(objs[i], rec, v)) << i;
        }
    }
}

TEST_F(LinePoint, TheDynamicEditStartsItsRequestWithTheLineAndAPointCopy)
{
    auto* line = Line2(0, 0, 4, 2);
    KvwRecorder command;
    GPOINT3D seen{};
    IMObject* seenLine = nullptr;
    // The point is copied while the call is running, because only its value can be trusted after
    // the hook returns.
    command.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdDynEditSetEnt) {
            auto* m = static_cast<MSGS_CmdDynEditSetEnt*>(parm);
            seen = *m->pt;
            seenLine = m->entity;
        }
        return false;
    };
    KvwRecorder mgr;
    std::u16string asked;
    // The manager hands back the recorder as the started command, by returning true with the
    // result in r.
    mgr.hook = [&](uint32_t id, void* parm, void** r) {
        if (id == MSG_CmdMgrRunCmd) {
            asked = static_cast<const char16_t*>(parm);
            *r = &command;
            return true;
        }
        return false;
    };
    // The global command manager slot points at the local recorder only for this test and is
    // cleared at its end.
    pgp[hCmdMgr] = &mgr;
    GPOINT3D at{3.5, 1.5, 0};
    line->Msg(MSG_EntDynEdit, &at);
    // The line asks for a request by this name, then hands that command itself and the edit point.
    EXPECT_EQ(asked, u"$DELINE2");
    EXPECT_EQ(seenLine, line);
    EXPECT_TRUE(Same(seen, at));
    // A request that is not there starts nothing.
    mgr.hook = [](uint32_t id, void*, void** r) {
        if (id != MSG_CmdMgrRunCmd)
            return false;
        *r = reinterpret_cast<void*>(uintptr_t{CMDSTART_NOTFOUND});
        return true;
    };
    // The recorder's list is cleared, so the count below covers only the second edit.
    command.got.clear();
    line->Msg(MSG_EntDynEdit, &at);
    EXPECT_EQ(command.Count(MSG_CmdDynEditSetEnt), 0);
    pgp[hCmdMgr] = nullptr;
}

TEST_F(LinePoint, TheMetadataReportNamesTheTagAndTheFields)
{
    auto* line = Line2(1, 2, 3, 4);
    auto* line3 = Line3({1, 2, 3}, {4, 5, 6});
    auto* point = Point(7, 8);
    // The fields are read back through the metadata manager's interface, keyed by the same names
    // the helpers used to set them.
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    const struct {
        IMObject* obj;
        const char16_t* key;
        uint32_t type;
        GPOINT3D want;
    } cases[] = {
        {line, u"p1", MDT_PT2, {1, 2, 0}}, {line, u"p2", MDT_PT2, {3, 4, 0}}, {line3, u"p1", MDT_PT3, {1, 2, 3}},
        {line3, u"p2", MDT_PT3, {4, 5, 6}}, {point, u"pt", MDT_PT2, {7, 8, 0}},
    };
    for (const auto& c : cases) {
        // out is zeroed, so the z of 0 expected for the flat objects holds whether or not the
        // getter writes it.
        GPOINT3D out{};
        ASSERT_TRUE(mdm->MDMObjGetData(c.obj, c.key, &out, c.type));
        EXPECT_TRUE(Same(out, c.want));
    }
}

namespace {

// With the plug-in's own texts loaded.
class LinePointListing : public LinePoint {
protected:
    void SetUp() override
    {
        LinePoint::SetUp();
        // If loading the texts fails, the fatal failure stops the test before it runs.
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        // The texts are unloaded before the base tear-down, in the reverse order of set-up.
        UnloadKvwPluginTexts();
        LinePoint::TearDown();
    }
};

} // namespace

TEST_F(LinePointListing, TheListingHasTheCommonPropertiesThenThePoints)
{
    auto* line = Line2(1.5, 2, 3, 4);
    auto* line3 = Line3({1, 2, 3}, {4, 5, 6.25});
    auto* point = Point(7, -8);
    const struct {
        IMObject* obj;
        const char16_t* name;
        std::vector<std::u16string> numbers;
    } cases[] = {
        {line, u"Line", {u"1.5", u"4"}}, {line3, u"3-D line", {u"3", u"6.25"}}, {point, u"Point", {u"7", u"-8"}}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(c.obj->Msg(MSG_EntTypeName, nullptr))), c.name);
        ObjRef<IStr> out(MakeStr());
        c.obj->Msg(MSG_EntListText, out.Get());
        std::u16string text = out->StrText();
        // rfind at position 0 tests for a prefix: the listing must start with the type name.
        EXPECT_EQ(text.rfind(c.name, 0), 0u);
        size_t props = text.find(u"Object");
        ASSERT_NE(props, std::u16string::npos);
        // Each number is searched for only after the first Object, so it must appear after the
        // common properties begin.
        for (const auto& n : c.numbers)
            EXPECT_NE(text.find(n, props), std::u16string::npos) << std::string(n.begin(), n.end());
    }
}
