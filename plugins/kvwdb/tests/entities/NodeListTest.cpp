// Paths and polygons, 2-D and 3-D: made by kind, their records read in every
// generation (the oldest with floats and a ring without its closing node)
// and written back, damaged counts refused, drawn through a recording
// processor (fill before outline, no fill where none is wanted, the box
// first, handles with the resize frame), split and cut, their nodes set
// one by one and as a list, resized by their handles, snapped, transformed,
// duplicated, listed and reported to the metadata manager.
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../support/KvwPluginTexts.h"
#include "entities/polys/CKvwPath2.h"
#include "entities/polys/CKvwPath3.h"
#include "entities/polys/CKvwPoly2.h"
#include "entities/polys/CKvwPoly3.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kvdrawgen::Node2;
using kvdrawgen::Node3;

constexpr uint32_t kNlPath2Kind = 0x60003;
constexpr uint32_t kNlPoly2Kind = 0x60004;
constexpr uint32_t kNlPath3Kind = 0x6000F;
constexpr uint32_t kNlPoly3Kind = 0x60010;
constexpr uint32_t kNodeListGeom = 4;

bool SameNode(const GPOINT3D& a, const GPOINT3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A processor that keeps every primitive's nodes in the order they came,
// and answers the questions a drawing asks as it is told. It is a
// processor, so that what only a view's engine is asked reaches it too.
class NodeDrawRecorder : public IGeoProc {
public:
    struct Prim {
        uint32_t id;
        std::vector<GPOINT3D> nodes;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        switch (id) {
        case MSG_GPPolyline2:
        case MSG_GPPolygon2:
        case MSG_GPFillPolygon2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            Prim p{id, {}};
            for (uint32_t i = 0; i < m->count; ++i)
                p.nodes.push_back({m->points[i].x, m->points[i].y, 0});
            prims.push_back(p);
            return nullptr;
        }
        case MSG_GPPolyline3:
        case MSG_GPPolygon3:
        case MSG_GPFillPolygon3: {
            auto* m = static_cast<MSGS_GPPointList3*>(parm);
            prims.push_back({id, std::vector<GPOINT3D>(m->points, m->points + m->count)});
            return nullptr;
        }
        case MSG_GPDrawHandles: prims.push_back({id, {}}); return nullptr;
        case MSG_GPIsBoxOutside: return MsgParm(outside ? 1 : 0);
        case MSG_GPNoFill: return MsgParm(inGroup ? 1 : 0);
        case MSG_GPIsDraw: return MsgParm(isDraw ? 1 : 0);
        }
        return nullptr;
    }
    int Count(uint32_t id) const { return int(std::count(got.begin(), got.end(), id)); }
    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const Prim& p : prims)
            ids.push_back(p.id);
        return ids;
    }
    std::vector<uint32_t> got;
    std::vector<Prim> prims;
    bool outside = false;
    bool inGroup = false;
    bool isDraw = true;
};

class NodeLists : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        // The fill-style table's "No Fill" and "Solid".
        fstyles.answers[MSG_FStyleGetNoFillId] = MsgParm(kNoFill);
        fstyles.answers[MSG_FStyleGetSolidId] = MsgParm(kSolid);
    }
    void TearDown() override
    {
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    IMObject* Make(uint32_t kind)
    {
        MSGS_DocMakeEnt make{kind, nullptr};
        return static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
    }
    // A 2-D object of the kind with the nodes, set as commands set them.
    IMObject* Flat(uint32_t kind, const std::vector<GPOINT2D>& nodes)
    {
        IMObject* o = Make(kind);
        IArray* list = MakeArray(sizeof(GPOINT2D), 128, 8);
        if (!nodes.empty())
            list->ArrayAppend(nodes.data(), uint32_t(nodes.size()));
        EXPECT_TRUE(MDMObjSetData(o, u"nodelist2", &list, MDT_PTS2));
        return o;
    }
    IMObject* Space(uint32_t kind, const std::vector<GPOINT3D>& nodes)
    {
        IMObject* o = Make(kind);
        IArray* list = MakeArray(sizeof(GPOINT3D), 128, 8);
        if (!nodes.empty())
            list->ArrayAppend(nodes.data(), uint32_t(nodes.size()));
        EXPECT_TRUE(MDMObjSetData(o, u"nodelist3", &list, MDT_PTS3));
        return o;
    }
    // The nodes of either kind as points in space.
    static std::vector<GPOINT3D> NodesOf(IMObject* o)
    {
        std::vector<GPOINT3D> out;
        IArray* list = nullptr;
        auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
        if (mdm->MDMObjGetData(o, u"nodelist2", &list, MDT_PTS2) && list) {
            auto* p = static_cast<GPOINT2D*>(list->ArrayData());
            for (uint32_t i = 0; i < list->ArrayCount(); ++i)
                out.push_back({p[i].x, p[i].y, 0});
        } else if (mdm->MDMObjGetData(o, u"nodelist3", &list, MDT_PTS3) && list) {
            auto* p = static_cast<GPOINT3D*>(list->ArrayData());
            out.assign(p, p + list->ArrayCount());
        }
        return out;
    }
    void Fill(IMObject* o, uint32_t style, uint32_t color)
    {
        MSGS_FStyleFillRec rec{style, color, 0};
        o->Msg(MSG_FStyleSetFillRec, &rec);
    }
    static Bytes Record(IMObject* o, uint32_t version)
    {
        uint32_t size = MsgU32(o->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        Bytes b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        auto* end = static_cast<uint8_t*>(o->Msg(MSG_DocWriteRec, &w));
        EXPECT_EQ(end, b.data() + size);
        return b;
    }
    static bool Read(IMObject* o, const Bytes& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    // The one object record of a generated drawing; a polygon's with the
    // fill record its common fields carry.
    static Bytes OneRecord(uint32_t version, uint32_t type, const Bytes& body, bool filled = false)
    {
        kvdrawgen::DrawingGen g(version);
        if (filled)
            g.FilledObject(type, 5, body, kvdrawgen::CurvesFill(version));
        else
            g.Object(type, 5, body);
        return g.Records();
    }
    static bool Ring(uint32_t kind) { return kind == kNlPoly2Kind || kind == kNlPoly3Kind; }
    // The body: the record's last n bytes (all of it when shorter).
    static Bytes Body(const Bytes& rec, size_t n)
    {
        return Bytes(rec.end() - static_cast<ptrdiff_t>(std::min(n, rec.size())), rec.end());
    }
    static bool KeyPoint(IMObject* o, int32_t which, GPOINT3D* out)
    {
        MSGS_EntGetLinkPt m{which, out};
        return MsgBool(o->Msg(MSG_EntGetKeyPoint, &m));
    }
    size_t ObjectCount()
    {
        size_t n = 0;
        auto* end = static_cast<IMObject*>(Entities()->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(Entities()->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr)))
            ++n;
        return n;
    }

    static constexpr uint32_t kNoFill = 3001;
    static constexpr uint32_t kSolid = 3002;
    static constexpr uint32_t kRed = 0xFFFF0000;
};

const std::vector<GPOINT2D> kNodeSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

} // namespace

TEST_F(NodeLists, MadeByKindTheyAnswerTheirKindTypeMenuAndEmptySize)
{
    const struct {
        uint32_t kind, type, menu;
    } cases[] = {{kNlPath2Kind, 3, 111}, {kNlPoly2Kind, 4, 111}, {kNlPath3Kind, 15, 104}, {kNlPoly3Kind, 16, 104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(MsgU32(o->Msg(MSG_DbOType, nullptr)), c.kind);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntType, nullptr)), c.type);
        EXPECT_EQ(MsgU32(o->Msg(MSG_EntKindCode, nullptr)), c.menu);
        EXPECT_EQ(o->Msg(MSG_DbParent, nullptr), Entities());
        for (uint32_t v : {25u, 40u, 49u})
            EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(v))), 2);
    }
}

// Only the 2-D polygon takes dropped objects; only rings have a fill record.
TEST_F(NodeLists, RingsCarryAFillRecordAndTheFlatRingTakesDrops)
{
    const struct {
        uint32_t kind;
        bool fill, drop;
    } cases[] = {{kNlPath2Kind, false, false}, {kNlPoly2Kind, true, true}, {kNlPath3Kind, false, false}, {kNlPoly3Kind, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        EXPECT_EQ(o->Msg(MSG_FStyleGetFillRec, nullptr) != nullptr, c.fill);
        EXPECT_EQ(o->Msg(MSG_EntGetFillRec, nullptr), o->Msg(MSG_FStyleGetFillRec, nullptr));
        EXPECT_EQ(MsgBool(o->Msg(MSG_EntCanRcvDrop, nullptr)), c.drop);
    }
}

// Every class in every generation it exists in: the generated body reads,
// and the record written at 25 and 49 carries the body as generated (the
// oldest bodies compare what the second writing writes).
TEST_F(NodeLists, RecordsReadInEveryGenerationAndWriteBackTheSameBody)
{
    const std::vector<Node2> flat{{1.5, -2.25}, {3, 4}, {-7.75, 0.5}};
    const std::vector<Node3> space{{1.5, -2.25, 9}, {3, 4, -1e6}, {-7.75, 0.5, 0.125}};
    struct Case {
        uint32_t kind;
        uint32_t version;
        uint32_t type;
        Bytes body;
        Bytes written;   // the body at 25 and 49
    };
    const Case cases[] = {
        {kNlPath2Kind, 24, 3, kvdrawgen::Path2Body(24, flat), kvdrawgen::Path2Body(25, flat)},
        {kNlPath2Kind, 25, 3, kvdrawgen::Path2Body(25, flat), kvdrawgen::Path2Body(25, flat)},
        {kNlPath2Kind, 49, 3, kvdrawgen::Path2Body(49, flat), kvdrawgen::Path2Body(49, flat)},
        {kNlPoly2Kind, 24, 3, kvdrawgen::Poly2Body(24, flat), kvdrawgen::Poly2Body(25, flat)},
        {kNlPoly2Kind, 25, 4, kvdrawgen::Poly2Body(25, flat), kvdrawgen::Poly2Body(25, flat)},
        {kNlPoly2Kind, 49, 4, kvdrawgen::Poly2Body(49, flat), kvdrawgen::Poly2Body(49, flat)},
        {kNlPath3Kind, 25, 15, kvdrawgen::Path3Body(space), kvdrawgen::Path3Body(space)},
        {kNlPath3Kind, 49, 15, kvdrawgen::Path3Body(space), kvdrawgen::Path3Body(space)},
        {kNlPoly3Kind, 25, 16, kvdrawgen::Poly3Body(space), kvdrawgen::Poly3Body(space)},
        {kNlPoly3Kind, 49, 16, kvdrawgen::Poly3Body(space), kvdrawgen::Poly3Body(space)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind << std::dec << " v" << c.version);
        IMObject* o = Make(c.kind);
        ASSERT_TRUE(Read(o, OneRecord(c.version, c.type, c.body, Ring(c.kind)), c.version));
        for (uint32_t out : {25u, 49u}) {
            Bytes first = Record(o, out);
            EXPECT_EQ(Body(first, c.written.size()), c.written) << out;
            // Read once more (under a fresh id: the document holds the
            // first), the body is written the same.
            IMObject* again = Make(c.kind);
            ASSERT_TRUE(Read(again, first, out));
            EXPECT_EQ(Body(Record(again, out), c.written.size()), c.written) << out;
        }
    }
}

// The oldest files keep floats and store a ring without its closing node:
// a triangle reads as four nodes whose last is the first, and is written
// with a count of 4.
TEST_F(NodeLists, AnOldTriangleReadsAsFourNodesAndIsWrittenWithTheClosingNode)
{
    const std::vector<Node2> corners{{0.1, 0.2}, {4, 0}, {2, 3.3}};
    IMObject* poly = Make(kNlPoly2Kind);
    ASSERT_TRUE(Read(poly, OneRecord(24, 3, kvdrawgen::Poly2Body(24, corners), true), 24));
    const auto nodes = NodesOf(poly);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].x, double(0.1f));
    EXPECT_EQ(nodes[2].y, double(3.3f));
    EXPECT_TRUE(SameNode(nodes[3], nodes[0]));
    Bytes rec = Record(poly, 49);
    EXPECT_EQ(Body(rec, 2 + 4 * 16)[0], 4);
    // The same body read as a path has no closing node.
    IMObject* path = Make(kNlPath2Kind);
    ASSERT_TRUE(Read(path, OneRecord(24, 3, kvdrawgen::Path2Body(24, corners)), 24));
    EXPECT_EQ(NodesOf(path).size(), 3u);
}

// A count that is negative, or nodes that run past the record, refuse the
// record and leave the object as it was; an old ring of no nodes is empty.
TEST_F(NodeLists, DamagedCountsRefuseTheRecordAndAnOldEmptyRingIsEmpty)
{
    const std::vector<Node2> two{{1, 2}, {3, 4}};
    const std::vector<Node3> two3{{1, 2, 3}, {4, 5, 6}};
    auto withCount = [](Bytes body, size_t at, uint16_t count) {
        body[at] = uint8_t(count);
        body[at + 1] = uint8_t(count >> 8);
        return body;
    };
    struct Case {
        const char* what;
        uint32_t kind, version, type;
        Bytes body;
        bool reads;
        size_t nodes;
    };
    const Case cases[] = {
        {"negative, new", kNlPath2Kind, 49, 3, withCount(kvdrawgen::Path2Body(49, two), 0, 0xFFFF), false, 0},
        {"past the end, new", kNlPath2Kind, 49, 3, withCount(kvdrawgen::Path2Body(49, two), 0, 3), false, 0},
        {"negative, old", kNlPath2Kind, 24, 3, withCount(kvdrawgen::Path2Body(24, two), 10, 0x8000), false, 0},
        {"past the end, old", kNlPoly2Kind, 24, 3, withCount(kvdrawgen::Poly2Body(24, two), 10, 3), false, 0},
        {"past the end, 3-D", kNlPoly3Kind, 49, 16, withCount(kvdrawgen::Poly3Body(two3), 0, 4), false, 0},
        {"negative, 3-D", kNlPath3Kind, 25, 15, withCount(kvdrawgen::Path3Body(two3), 0, 0xFFFE), false, 0},
        {"no count at all", kNlPath2Kind, 49, 3, Bytes{7}, false, 0},
        {"an old ring of no nodes", kNlPoly2Kind, 24, 3, kvdrawgen::Poly2Body(24, {}), true, 0},
        {"a new path of no nodes", kNlPath2Kind, 25, 3, kvdrawgen::Path2Body(25, {}), true, 0},
        {"bytes after the nodes are left alone", kNlPath2Kind, 49, 3, withCount(kvdrawgen::Path2Body(49, two), 0, 1), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IMObject* o = Make(c.kind);
        EXPECT_EQ(Read(o, OneRecord(c.version, c.type, c.body, Ring(c.kind)), c.version), c.reads);
        EXPECT_EQ(NodesOf(o).size(), c.nodes);
    }
}

// A list a record's 16-bit count cannot hold is not stored: the size
// answers "cannot be stored", and nothing is written.
TEST_F(NodeLists, MoreNodesThanACountHoldsCannotBeStored)
{
    for (uint32_t kind : {kNlPath2Kind, kNlPoly2Kind, kNlPath3Kind, kNlPoly3Kind}) {
        SCOPED_TRACE(kind);
        const bool flat = kind == kNlPath2Kind || kind == kNlPoly2Kind;
        for (uint32_t n : {32767u, 32768u}) {
            IMObject* o = flat ? Flat(kind, std::vector<GPOINT2D>(n, GPOINT2D{1, 2}))
                               : Space(kind, std::vector<GPOINT3D>(n, GPOINT3D{1, 2, 3}));
            const int32_t size = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49)));
            if (n <= kKvwMaxNodes) {
                EXPECT_EQ(size, int32_t(2 + n * (flat ? 16 : 24)));
                continue;
            }
            EXPECT_EQ(size, kKvwRecCannotStore);
            uint8_t out[64] = {};
            MSGS_DocWriteRec w{out, 49};
            EXPECT_EQ(o->Msg(MSG_DocWriteRec, &w), out);
        }
    }
}

TEST_F(NodeLists, ThePathDrawsItsBoxFirstThenThePolylineAndHandlesWithTheFrame)
{
    IMObject* path = Flat(kNlPath2Kind, {{0, 0}, {10, 5}, {20, 0}});
    EXPECT_EQ(path->Msg(MSG_EntGetExtents, nullptr), nullptr);
    NodeDrawRecorder gp;
    path->Msg(MSG_EntDraw, &gp);
    EXPECT_EQ(gp.Ids(), (std::vector<uint32_t>{MSG_GPPolyline2}));
    ASSERT_EQ(gp.prims[0].nodes.size(), 3u);
    EXPECT_TRUE(SameNode(gp.prims[0].nodes[1], {10, 5, 0}));
    // The box was measured while drawing, before the processor was asked.
    auto* box = static_cast<GEXT3REC*>(path->Msg(MSG_EntGetExtents, nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->hi.x, 20);
    EXPECT_EQ(box->hi.y, 5);
    EXPECT_EQ(gp.Count(MSG_GPIsBoxOutside), 1);
    // With the resize frame on, the handles come after the outline.
    path->Msg(MSG_DbResizeFrameOn, nullptr);
    NodeDrawRecorder framed;
    path->Msg(MSG_EntDraw2, &framed);
    EXPECT_EQ(framed.Ids(), (std::vector<uint32_t>{MSG_GPPolyline2, MSG_GPDrawHandles}));
    // A box wholly outside draws nothing, not even the set-up.
    NodeDrawRecorder away;
    away.outside = true;
    path->Msg(MSG_EntDraw, &away);
    EXPECT_TRUE(away.prims.empty());
    EXPECT_EQ(away.Count(MSG_GPSetEntity), 0);
}

// Fill first, then the outline; no fill for a ring without a visible fill
// or inside an open fill group. The 3-D ring fills only on a drawing engine.
TEST_F(NodeLists, RingsFillBeforeTheirOutlineOnlyWhenAFillIsWanted)
{
    struct Case {
        const char* what;
        uint32_t kind;
        uint32_t style, color;
        bool inGroup, isDraw;
        std::vector<uint32_t> prims;
    };
    const Case cases[] = {
        {"filled", kNlPoly2Kind, kSolid, kRed, false, true, {MSG_GPFillPolygon2, MSG_GPPolygon2}},
        {"No Fill", kNlPoly2Kind, kNoFill, kRed, false, true, {MSG_GPPolygon2}},
        {"fill colour 0", kNlPoly2Kind, kSolid, 0, false, true, {MSG_GPPolygon2}},
        {"in a fill group", kNlPoly2Kind, kSolid, kRed, true, true, {MSG_GPPolygon2}},
        {"3-D filled", kNlPoly3Kind, kSolid, kRed, false, true, {MSG_GPFillPolygon3, MSG_GPPolygon3}},
        {"3-D into extents or picks", kNlPoly3Kind, kSolid, kRed, false, false, {MSG_GPPolygon3}},
        {"3-D No Fill", kNlPoly3Kind, kNoFill, kRed, false, true, {MSG_GPPolygon3}},
        {"3-D in a fill group", kNlPoly3Kind, kSolid, kRed, true, true, {MSG_GPPolygon3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IMObject* o = c.kind == kNlPoly2Kind ? Flat(c.kind, kNodeSquare)
                                           : Space(c.kind, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 0, 1}});
        Fill(o, c.style, c.color);
        NodeDrawRecorder gp;
        gp.inGroup = c.inGroup;
        gp.isDraw = c.isDraw;
        o->Msg(MSG_EntDraw, &gp);
        EXPECT_EQ(gp.Ids(), c.prims);
        EXPECT_NE(o->Msg(MSG_EntGetExtents, nullptr), nullptr);
    }
}

// A list of no nodes draws an empty outline and keeps no box.
TEST_F(NodeLists, AnEmptyListDrawsNothingVisibleAndKeepsNoBox)
{
    for (uint32_t kind : {kNlPath2Kind, kNlPoly2Kind}) {
        IMObject* o = Flat(kind, {});
        NodeDrawRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        ASSERT_EQ(gp.prims.size(), 1u);
        EXPECT_TRUE(gp.prims[0].nodes.empty());
        EXPECT_EQ(o->Msg(MSG_EntGetExtents, nullptr), nullptr);
        GPOINT3D out{};
        EXPECT_FALSE(KeyPoint(o, 0, &out));
    }
}

TEST_F(NodeLists, AChangeForgetsTheBoxUntilTheNextDrawing)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 100, 0, 0);
    for (uint32_t kind : {kNlPath2Kind, kNlPoly2Kind, kNlPoly3Kind}) {
        SCOPED_TRACE(kind);
        IMObject* o = kind == kNlPoly3Kind ? Space(kind, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}) : Flat(kind, kNodeSquare);
        NodeDrawRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        ASSERT_NE(o->Msg(MSG_EntGetExtents, nullptr), nullptr);
        o->Msg(MSG_EntTransform, &m);
        EXPECT_EQ(o->Msg(MSG_EntGetExtents, nullptr), nullptr);
        o->Msg(MSG_EntDraw, &gp);
        auto* box = static_cast<GEXT3REC*>(o->Msg(MSG_EntGetExtents, nullptr));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lo.x, 100);
    }
    // The 3-D path keeps no box: the base answers.
    IMObject* path3 = Space(kNlPath3Kind, {{0, 0, 0}, {1, 1, 1}});
    NodeDrawRecorder gp;
    path3->Msg(MSG_EntDraw, &gp);
    EXPECT_EQ(gp.Ids(), (std::vector<uint32_t>{MSG_GPPolyline3}));
    EXPECT_EQ(path3->Msg(MSG_EntGetExtents, nullptr), nullptr);
    // ... and the other ways of drawing go to the base.
    NodeDrawRecorder other;
    path3->Msg(MSG_EntDraw3, &other);
    EXPECT_TRUE(other.prims.empty());
}

// Index 0 and the last index move a corner with its closing node; another
// index moves one node; an index past the ring moves nothing but has made
// the box out of date.
TEST_F(NodeLists, RingSettersMoveACornerWithItsClosingNode)
{
    const GPOINT2D to{-5, 7};
    struct Case {
        int32_t index;
        bool taken;
        std::vector<size_t> moved;
    };
    const Case cases[] = {{0, true, {0, 3}}, {3, true, {0, 3}}, {2, true, {2}}, {1, true, {1}}, {4, false, {}}, {-1, false, {}}};
    const std::vector<GPOINT2D> ring{{0, 0}, {4, 0}, {2, 3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IMObject* poly = Flat(kNlPoly2Kind, ring);
        NodeDrawRecorder gp;
        poly->Msg(MSG_EntDraw, &gp);
        MSGS_EntSetPoint2 set{c.index, 0, to};
        EXPECT_EQ(MsgBool(poly->Msg(MSG_EntSetPoint2, &set)), c.taken);
        EXPECT_TRUE(MsgBool(poly->Msg(MSG_DbIsExtInvalid, nullptr)));
        const auto nodes = NodesOf(poly);
        ASSERT_EQ(nodes.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            GPOINT3D want = moved ? GPOINT3D{to.x, to.y, 0} : GPOINT3D{ring[i].x, ring[i].y, 0};
            EXPECT_TRUE(SameNode(nodes[i], want)) << i;
        }
        // The same in space.
        IMObject* poly3 = Space(kNlPoly3Kind, {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {0, 0, 0}});
        MSGS_EntSetValue v{};
        v.index = c.index;
        v.pt3 = {to.x, to.y, 1};
        EXPECT_EQ(MsgBool(poly3->Msg(MSG_EntSetPoint3, &v)), c.taken);
        const auto nodes3 = NodesOf(poly3);
        for (size_t i = 0; i < 4; ++i) {
            bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(nodes3[i].z, moved ? 1 : 0) << i;
        }
    }
    // An open 3-D path moves the one node named; the 2-D path has no setter.
    IMObject* path3 = Space(kNlPath3Kind, {{0, 0, 0}, {1, 1, 1}});
    MSGS_EntSetValue v{};
    v.index = 0;
    v.pt3 = {9, 9, 9};
    EXPECT_TRUE(MsgBool(path3->Msg(MSG_EntSetPoint3, &v)));
    EXPECT_TRUE(SameNode(NodesOf(path3)[0], {9, 9, 9}));
    EXPECT_TRUE(SameNode(NodesOf(path3)[1], {1, 1, 1}));
    v.index = 2;
    EXPECT_FALSE(MsgBool(path3->Msg(MSG_EntSetPoint3, &v)));
    MSGS_EntSetPoint2 set{0, 0, to};
    EXPECT_FALSE(MsgBool(Flat(kNlPath2Kind, kNodeSquare)->Msg(MSG_EntSetPoint2, &set)));
}

// A list is taken as a copy at index 0 only, and only a list of the
// object's own kind of node.
TEST_F(NodeLists, WholeListsAreTakenAsCopiesOfTheRightKind)
{
    ObjRef<IArray> flat(MakeArray(sizeof(GPOINT2D), 8, 8));
    const GPOINT2D f[] = {{1, 1}, {2, 2}, {3, 3}};
    flat->ArrayAppend(f, 3);
    ObjRef<IArray> space(MakeArray(sizeof(GPOINT3D), 8, 8));
    const GPOINT3D s[] = {{1, 1, 1}, {2, 2, 2}};
    space->ArrayAppend(s, 2);
    struct Case {
        uint32_t kind, set, get;
        IArray* given;
        IArray* wrong;
        size_t count;
    };
    const Case cases[] = {
        {kNlPoly2Kind, MSG_EntSetNodes2, MSG_EntGetNodes2, flat.Get(), space.Get(), 3},
        {kNlPath3Kind, MSG_EntSetNodes3, MSG_EntGetNodes3, space.Get(), flat.Get(), 2},
        {kNlPoly3Kind, MSG_EntSetNodes3, MSG_EntGetNodes3, space.Get(), flat.Get(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        MSGS_EntSetNodes other{1, c.given};
        EXPECT_EQ(o->Msg(c.set, &other), nullptr);
        MSGS_EntSetNodes wrong{0, c.wrong};
        EXPECT_EQ(o->Msg(c.set, &wrong), nullptr);
        EXPECT_TRUE(NodesOf(o).empty());
        MSGS_EntSetNodes take{0, c.given};
        auto* copy = static_cast<IArray*>(o->Msg(c.set, &take));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, c.given);
        EXPECT_EQ(o->Msg(c.get, nullptr), copy);
        EXPECT_EQ(o->Msg(c.get, MsgParm(1)), nullptr);
        EXPECT_EQ(NodesOf(o).size(), c.count);
    }
    EXPECT_EQ(flat->ArrayCount(), 3u);
}

TEST_F(NodeLists, KeyPointsAreTheNodes)
{
    IMObject* path = Flat(kNlPath2Kind, {{1, 2}, {3, 4}, {5, 6}});
    IMObject* poly3 = Space(kNlPoly3Kind, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}});
    const struct {
        IMObject* o;
        int32_t which;
        bool answered;
        GPOINT3D want;
    } cases[] = {{path, 0, true, {1, 2, 0}}, {path, 2, true, {5, 6, 0}}, {path, 3, false, {}}, {path, -1, false, {}},
        {poly3, 1, true, {4, 5, 6}}, {poly3, 2, true, {1, 2, 3}}, {poly3, 3, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        GPOINT3D out{9, 9, 9};
        EXPECT_EQ(KeyPoint(c.o, c.which, &out), c.answered);
        EXPECT_TRUE(SameNode(out, c.answered ? c.want : GPOINT3D{9, 9, 9}));
    }
}

// Rings measure their closing segment; paths do not.
TEST_F(NodeLists, LengthsRunAlongTheListAndRoundARing)
{
    const std::vector<GPOINT2D> open{{0, 0}, {3, 0}, {3, 4}};
    double len = 0;
    EXPECT_TRUE(static_cast<IEntity*>(Flat(kNlPath2Kind, open))->EntGetInfo(EGI_LENGTH, nullptr, &len));
    EXPECT_DOUBLE_EQ(len, 7);
    EXPECT_TRUE(static_cast<IEntity*>(Flat(kNlPoly2Kind, {{0, 0}, {3, 0}, {3, 4}, {0, 0}}))->EntGetInfo(EGI_LENGTH, nullptr, &len));
    EXPECT_DOUBLE_EQ(len, 12);
    EXPECT_TRUE(static_cast<IEntity*>(Space(kNlPath3Kind, {{0, 0, 0}, {0, 0, 2}}))->EntGetInfo(EGI_LENGTH, nullptr, &len));
    EXPECT_DOUBLE_EQ(len, 2);
    // The list is the 2-D objects' geometry record.
    IMObject* path = Flat(kNlPath2Kind, open);
    auto* list = static_cast<IArray*>(path->Msg(MSG_EntGetGeom, MsgParm(kNodeListGeom)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ArrayCount(), 3u);
    EXPECT_EQ(path->Msg(MSG_EntGetGeom, MsgParm(1)), nullptr);
}

// Inside the path only (both ends excluded, and not a number neither), on
// a path of two nodes or more: two copies meeting at the cut.
TEST_F(NodeLists, SplittingGivesTwoPathsMeetingAtTheCut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double t;
        std::vector<GPOINT2D> nodes;
        bool split;
        std::vector<GPOINT3D> first, second;
    };
    const Case cases[] = {
        {0.5, {{0, 0}, {10, 0}}, true, {{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}},
        {0.25, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {{0, 0, 0}, {7.5, 0, 0}},
            {{7.5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {0.75, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {7.5, 10, 0}},
            {{7.5, 10, 0}, {0, 10, 0}}},
        {0.0, {{0, 0}, {10, 0}}, false, {}, {}},
        {1.0, {{0, 0}, {10, 0}}, false, {}, {}},
        {1.5, {{0, 0}, {10, 0}}, false, {}, {}},
        {nan, {{0, 0}, {10, 0}}, false, {}, {}},
        {0.5, {{3, 3}}, false, {}, {}},
        {0.5, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " on " << c.nodes.size());
        IMObject* path = Flat(kNlPath2Kind, c.nodes);
        const size_t before = ObjectCount();
        double t = c.t;
        auto* pair = static_cast<IEntity**>(path->Msg(MSG_EntSplitAt, &t));
        if (!c.split) {
            EXPECT_EQ(pair, nullptr);
            EXPECT_EQ(ObjectCount(), before);
            continue;
        }
        ASSERT_NE(pair, nullptr);
        auto same = [](const std::vector<GPOINT3D>& a, const std::vector<GPOINT3D>& b) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (std::abs(a[i].x - b[i].x) > 1e-12 || std::abs(a[i].y - b[i].y) > 1e-12)
                    return false;
            return true;
        };
        EXPECT_TRUE(same(NodesOf(pair[0]), c.first));
        EXPECT_TRUE(same(NodesOf(pair[1]), c.second));
        EXPECT_EQ(NodesOf(path).size(), c.nodes.size());
    }
}

// The part between t1 and t2: both points are asked before any copy is
// made, so a part that cannot be had leaves nothing behind.
TEST_F(NodeLists, APartRunsFromT1ToT2AndAFailedOneLeavesNoCopy)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<GPOINT2D> three{{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        const char* what;
        std::vector<GPOINT2D> nodes;
        double t1, t2;
        std::vector<GPOINT3D> want;   // empty: no part
    };
    const Case cases[] = {
        {"inside the second segment", three, 0.6, 0.8, {{10, 2, 0}, {10, 6, 0}}},
        {"across the corner", three, 0.25, 0.75, {{5, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
        {"the whole path", three, 0, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"t1 not a number", three, nan, 0.5, {}},
        {"t2 not a number", three, 0.5, nan, {}},
        {"outside", three, 0.5, 1.5, {}},
        {"one node", {{1, 1}}, 0.2, 0.4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IMObject* path = Flat(kNlPath2Kind, c.nodes);
        const size_t before = ObjectCount();
        MSGS_EntPart m{c.t1, c.t2};
        auto* part = static_cast<IMObject*>(static_cast<IEntity*>(path->Msg(MSG_EntPart, &m)));
        if (c.want.empty()) {
            EXPECT_EQ(part, nullptr);
            EXPECT_EQ(ObjectCount(), before);
            continue;
        }
        ASSERT_NE(part, nullptr);
        const auto got = NodesOf(part);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-12) << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-12) << i;
        }
    }
}

// The polygon's split and part are the base's: it answers neither.
TEST_F(NodeLists, PolygonsNeitherSplitNorPart)
{
    IMObject* poly = Flat(kNlPoly2Kind, kNodeSquare);
    double t = 0.5;
    EXPECT_EQ(poly->Msg(MSG_EntSplitAt, &t), nullptr);
    MSGS_EntPart m{0.2, 0.4};
    EXPECT_EQ(poly->Msg(MSG_EntPart, &m), nullptr);
}

TEST_F(NodeLists, TransformsSnapsAndDuplicatesCarryEveryNode)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 1, 2, 3);
    IMObject* path = Flat(kNlPath2Kind, {{0.375, 0.625}, {2.25, 2.875}});
    IMObject* poly3 = Space(kNlPoly3Kind, {{0.375, 0.625, 0.25}, {2.25, 2.875, 1.625}, {0.375, 0.625, 0.25}});
    path->Msg(MSG_EntTransform, &m);
    poly3->Msg(MSG_EntTransform, &m);
    EXPECT_TRUE(SameNode(NodesOf(path)[1], {3.25, 4.875, 0}));
    EXPECT_TRUE(SameNode(NodesOf(poly3)[0], {1.375, 2.625, 3.25}));
    KvwRecorder grid;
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
    MSGS_EntSnapPoints off{&grid, 2};
    path->Msg(MSG_EntSnapPoints, &off);
    EXPECT_EQ(grid.got.size(), 0u);
    MSGS_EntSnapPoints on{&grid, 1};
    path->Msg(MSG_EntSnapPoints, &on);
    poly3->Msg(MSG_EntSnapPoints, &on);
    EXPECT_EQ(grid.Count(MSG_GridSnap2), 2);
    EXPECT_EQ(grid.Count(MSG_GridSnap3), 3);
    EXPECT_TRUE(SameNode(NodesOf(path)[1], {3, 5, 0}));
    EXPECT_TRUE(SameNode(NodesOf(poly3)[2], {1, 3, 3}));

    // Duplicates: the same nodes in a list of their own; a 2-D path keeps the
    // box of the path it copies, a polygon's copy measures its own.
    NodeDrawRecorder gp;
    path->Msg(MSG_EntDraw, &gp);
    IMObject* poly = Flat(kNlPoly2Kind, kNodeSquare);
    Fill(poly, kSolid, kRed);
    poly->Msg(MSG_EntDraw, &gp);
    for (IMObject* o : {path, poly, poly3}) {
        auto* copy = static_cast<IMObject*>(static_cast<IEntity*>(o)->EntDuplicate(false, nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(MsgU32(copy->Msg(MSG_DbOType, nullptr)), MsgU32(o->Msg(MSG_DbOType, nullptr)));
        const auto a = NodesOf(o), b = NodesOf(copy);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(SameNode(a[i], b[i]));
        IArray* mine = nullptr;
        IArray* theirs = nullptr;
        auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
        const bool flat = o != poly3;
        mdm->MDMObjGetData(o, flat ? u"nodelist2" : u"nodelist3", &mine, flat ? MDT_PTS2 : MDT_PTS3);
        mdm->MDMObjGetData(copy, flat ? u"nodelist2" : u"nodelist3", &theirs, flat ? MDT_PTS2 : MDT_PTS3);
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(copy->Msg(MSG_EntGetExtents, nullptr) != nullptr, o == path);
    }
    auto* polyCopy = static_cast<IMObject*>(static_cast<IEntity*>(poly)->EntDuplicate(false, nullptr));
    auto* fill = static_cast<MSGS_FStyleFillRec*>(polyCopy->Msg(MSG_FStyleGetFillRec, nullptr));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color, kRed);
}

// The handles carry every node from the old box into the new one.
TEST_F(NodeLists, ResizingByAHandleScalesTheNodesIntoTheNewBox)
{
    CDbEntity::ResizeRec drag{};
    KvwRecorder command;
    command.answers[MSG_CmdResizeDrag] = &drag;
    pgp[hCurCmd] = &command;
    for (uint32_t kind : {kNlPath2Kind, kNlPoly2Kind}) {
        SCOPED_TRACE(kind);
        IMObject* o = Flat(kind, kNodeSquare);
        // The drag took the box from (0, 0) to (10, 10) by its top-right corner.
        drag = {};
        drag.handle = RH_TOP | RH_RIGHT;
        drag.last = {10, 10};
        drag.newBox = {5, 5, 10, 10};
        NodeDrawRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        GPOINT2D to{20, 30};
        o->Msg(MSG_EntPrepResize, &to);
        const auto nodes = NodesOf(o);
        EXPECT_TRUE(SameNode(nodes[0], {0, 0, 0}));
        EXPECT_TRUE(SameNode(nodes[2], {20, 30, 0}));
        EXPECT_TRUE(SameNode(nodes[3], {0, 30, 0}));
        EXPECT_EQ(o->Msg(MSG_EntGetExtents, nullptr), nullptr);
    }
    pgp[hCurCmd] = nullptr;
}

TEST_F(NodeLists, TheNodeEditorStartsWithTheObjectAndAPointCopy)
{
    KvwRecorder command;
    IMObject* seenEnt = nullptr;
    GPOINT3D seen{};
    command.hook = [&](uint32_t id, void* parm, void**) {
        if (id == MSG_CmdDynEditSetEnt) {
            auto* m = static_cast<MSGS_CmdDynEditSetEnt*>(parm);
            seenEnt = m->entity;
            seen = *m->pt;
        }
        return false;
    };
    KvwRecorder mgr;
    std::u16string asked;
    mgr.hook = [&](uint32_t id, void* parm, void** r) {
        if (id != MSG_CmdMgrRunCmd)
            return false;
        asked = static_cast<const char16_t*>(parm);
        *r = &command;
        return true;
    };
    pgp[hCmdMgr] = &mgr;
    for (uint32_t kind : {kNlPath2Kind, kNlPoly2Kind}) {
        IMObject* o = Flat(kind, kNodeSquare);
        GPOINT3D at{10, 5, 0};
        o->Msg(MSG_EntDynEdit, &at);
        EXPECT_EQ(asked, u"$DEPATH2");
        EXPECT_EQ(seenEnt, o);
        EXPECT_TRUE(SameNode(seen, at));
    }
    // The 3-D objects have no node editor.
    asked.clear();
    GPOINT3D at{};
    Space(kNlPath3Kind, {{0, 0, 0}, {1, 1, 1}})->Msg(MSG_EntDynEdit, &at);
    EXPECT_TRUE(asked.empty());
    pgp[hCmdMgr] = nullptr;
}

TEST_F(NodeLists, TheMetadataReportNamesTheTagAndTheList)
{
    const struct {
        uint32_t kind;
        const char16_t* key;
        uint32_t type;
        const char16_t* other;
        uint32_t otherType;
    } cases[] = {{kNlPath2Kind, u"nodelist2", MDT_PTS2, u"nodelist3", MDT_PTS3},
        {kNlPoly2Kind, u"nodelist2", MDT_PTS2, u"nodelist3", MDT_PTS3},
        {kNlPath3Kind, u"nodelist3", MDT_PTS3, u"nodelist2", MDT_PTS2},
        {kNlPoly3Kind, u"nodelist3", MDT_PTS3, u"nodelist2", MDT_PTS2}};
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        IArray* list = nullptr;
        EXPECT_TRUE(mdm->MDMObjGetData(o, c.key, &list, c.type));
        EXPECT_NE(list, nullptr);
        EXPECT_FALSE(mdm->MDMObjGetData(o, c.key, &list, c.otherType));
        EXPECT_FALSE(mdm->MDMObjGetData(o, c.other, &list, c.otherType));
    }
}

// A list of the wrong kind of node handed through the metadata field is
// taken as no list: nothing is drawn from it, written or listed.
TEST_F(NodeLists, AListOfTheWrongNodesCountsAsEmpty)
{
    IMObject* path = Make(kNlPath2Kind);
    IArray* wrong = MakeArray(sizeof(GPOINT3D), 8, 8);
    const GPOINT3D p[] = {{1, 2, 3}, {4, 5, 6}};
    wrong->ArrayAppend(p, 2);
    ASSERT_TRUE(MDMObjSetData(path, u"nodelist2", &wrong, MDT_PTS2));
    EXPECT_EQ(MsgI32(path->Msg(MSG_DocRecSize, MsgParm(49))), 2);
    NodeDrawRecorder gp;
    path->Msg(MSG_EntDraw, &gp);
    ASSERT_EQ(gp.prims.size(), 1u);
    EXPECT_TRUE(gp.prims[0].nodes.empty());
    GPOINT3D out{};
    EXPECT_FALSE(KeyPoint(path, 0, &out));
    Bytes rec = Record(path, 49);
    EXPECT_EQ(Body(rec, 2), (Bytes{0, 0}));
}

namespace {

class NodeListsListing : public NodeLists {
protected:
    void SetUp() override
    {
        NodeLists::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        NodeLists::TearDown();
    }
};

} // namespace

// One line per node, a ring's closing node too; the listing grows with
// the list, well past a thousand units.
TEST_F(NodeListsListing, TheListingNamesEveryNodeAndGrowsWithTheList)
{
    std::vector<GPOINT2D> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({double(i) + 0.5, -double(i)});
    const struct {
        IMObject* o;
        std::vector<std::u16string> parts;
    } cases[] = {
        {Flat(kNlPath2Kind, many), {u"0.5", u"299.5", u"-299"}},
        {Flat(kNlPoly2Kind, {{1, 2}, {3, 4}, {5, 6}, {1, 2}}), {u"5", u"6"}},
        {Space(kNlPath3Kind, {{1, 2, 3.25}, {4, 5, 6}}), {u"3.25", u"6"}},
        {Space(kNlPoly3Kind, {{1, 2, 7.5}, {4, 5, 6}, {1, 2, 7.5}}), {u"7.5"}},
    };
    for (const auto& c : cases) {
        const auto* name = static_cast<const char16_t*>(c.o->Msg(MSG_EntTypeName, nullptr));
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        EXPECT_EQ(std::u16string(name).find(u"*bad"), std::u16string::npos);
        ObjRef<IStr> out(MakeStr());
        c.o->Msg(MSG_EntListText, out.Get());
        const std::u16string text = out->StrText();
        EXPECT_EQ(text.rfind(name, 0), 0u);
        for (const auto& part : c.parts)
            EXPECT_NE(text.find(part), std::u16string::npos) << std::string(part.begin(), part.end());
        EXPECT_EQ(text.back(), u'\n');
    }
    ObjRef<IStr> out(MakeStr());
    cases[0].o->Msg(MSG_EntListText, out.Get());
    EXPECT_GT(std::u16string(out->StrText()).size(), 3000u);
}
