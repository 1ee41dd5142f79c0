// Splines and Bézier curves (their kinds, resolutions and parameter ranges
// drawn, damaged ranges and short lists), arrows (their heads in the
// drawing's style, aimed along the end segments) and the objects made of
// other objects: multi-polygons (one filled area, picked as one) and
// groups (drawn, measured, picked, clicked and copied through their
// members, in the highlight colour while selected, nested or not).
#include "../support/KvwDocFixture.h"

#include <DrawGen.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/KvwPluginTexts.h"
#include "base/CommonFields.h"

namespace {

constexpr uint32_t kSpline2Kind = 0x6001A;
constexpr uint32_t kSpline3Kind = 0x60029;
constexpr uint32_t kBezierKind = 0x6002D;
constexpr uint32_t kArrowKind = 0x60050;
constexpr uint32_t kMPoly2Kind = 0x6000D;
constexpr uint32_t kMPoly3Kind = 0x60018;
constexpr uint32_t kGroupKind = 0x6000A;
constexpr uint32_t kPoly2Kind = 0x60004;
constexpr uint32_t kLine2Kind = 0x60002;
constexpr uint32_t kSPoly2Kind = 0x6001B;
constexpr uint32_t kSPoly3Kind = 0x6002A;

// A processor that keeps every point list in the order sent and what else
// it was sent; it answers the questions a drawing asks as it is told.
class ListRecorder : public IGeoProc {
public:
    struct Prim {
        uint32_t id;
        std::vector<GPOINT3D> pts;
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
                p.pts.push_back({m->points[i].x, m->points[i].y, 0});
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
        case MSG_GPSetLineColor:
            if (locks == 0)
                lineColor = MsgU32(parm);
            return nullptr;
        case MSG_GPPushNoDraw: ++locks; return nullptr;
        case MSG_GPPopNoDraw: --locks; return nullptr;
        case MSG_GPBeginGroup: ++groups; return nullptr;
        case MSG_GPEndGroup: --groups; return nullptr;
        case MSG_GPNoFill: return MsgParm(groups > 0 ? 1 : 0);
        case MSG_GPSetPickEnt: pickEnt = static_cast<IMObject*>(parm); return nullptr;
        case MSG_GPIsBoxOutside: return MsgParm(outside ? 1 : 0);
        }
        return nullptr;
    }
    std::vector<Prim> Of(uint32_t id) const
    {
        std::vector<Prim> out;
        for (const Prim& p : prims)
            if (p.id == id)
                out.push_back(p);
        return out;
    }
    std::vector<uint32_t> got;
    std::vector<Prim> prims;
    int locks = 0;
    int groups = 0;
    uint32_t lineColor = 0;
    IMObject* pickEnt = nullptr;
    bool outside = false;
};

// An event of one type on an object, counting its runs.
class EventDouble : public CDbObject {
public:
    EventDouble(IMObject* owner, uint32_t type) : CDbObject(owner, 0), m_type(type) { m_atrType = ATRTYPE_EVENT; }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_AtrEventType: return MsgParm(m_type);
        case MSG_AtrPerform: ++runs; return IM_RTN_TRUE;
        }
        return CDbObject::Msg(id, parm);
    }
    int runs = 0;

private:
    uint32_t m_type;
};

class Compound : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
        curve = MakeGCurve();
        ASSERT_NO_FATAL_FAILURE(LoadKvwPluginTexts());
    }
    void TearDown() override
    {
        UnloadKvwPluginTexts();
        if (curve)
            curve->Release();
        if (pgp[hMetadata])
            pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    // Made by kind and numbered, as a command adds it to the drawing.
    IMObject* Make(uint32_t kind, IMObject* owner = nullptr)
    {
        MSGS_DocMakeEnt make{kind, owner};
        auto* o = static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make));
        EXPECT_NE(o, nullptr);
        if (o)
            doc->Msg(MSG_DocAssignId, o);
        return o;
    }
    // A curve of the kind with its fields set as commands set them.
    IMObject* Curve(uint32_t kind, const std::vector<GPOINT2D>& nodes, uint32_t smtype, uint32_t res, double t0,
        double t1)
    {
        IMObject* o = Make(kind);
        SetNodes(o, nodes);
        EXPECT_TRUE(MDMObjSetData(o, u"smtype", &smtype, MDT_UINT32));
        EXPECT_TRUE(MDMObjSetData(o, u"segres", &res, MDT_UINT32));
        EXPECT_TRUE(MDMObjSetData(o, u"startparm", &t0, MDT_DOUBLE));
        EXPECT_TRUE(MDMObjSetData(o, u"endparm", &t1, MDT_DOUBLE));
        return o;
    }
    static void SetNodes(IMObject* o, const std::vector<GPOINT2D>& nodes)
    {
        IArray* list = MakeArray(sizeof(GPOINT2D), 128, 8);
        if (!nodes.empty())
            list->ArrayAppend(nodes.data(), uint32_t(nodes.size()));
        EXPECT_TRUE(MDMObjSetData(o, u"nodelist2", &list, MDT_PTS2));
    }
    IMObject* Arrow(const std::vector<GPOINT2D>& nodes, bool smooth)
    {
        IMObject* o = Make(kArrowKind);
        SetNodes(o, nodes);
        uint8_t flag = smooth ? 1 : 0;
        EXPECT_TRUE(MDMObjSetData(o, u"DrawAsSpline", &flag, MDT_BOOL));
        return o;
    }
    // A square polygon ring from (x, y) of side s, in the owner.
    IMObject* Square(IMObject* owner, double x, double y, double s)
    {
        IMObject* o = Make(kPoly2Kind, owner);
        SetNodes(o, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
        return o;
    }
    IMObject* Line(IMObject* owner, double x1, double y1, double x2, double y2)
    {
        IMObject* o = Make(kLine2Kind, owner);
        GPOINT2D a{x1, y1}, b{x2, y2};
        EXPECT_TRUE(MDMObjSetData(o, u"p1", &a, MDT_PT2));
        EXPECT_TRUE(MDMObjSetData(o, u"p2", &b, MDT_PT2));
        return o;
    }
    static std::vector<GPOINT3D> Drawn(IMObject* o, uint32_t prim = MSG_GPPolyline2)
    {
        ListRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        auto lists = gp.Of(prim);
        return lists.empty() ? std::vector<GPOINT3D>{} : lists[0].pts;
    }
    static std::string Narrow(const char16_t* s)
    {
        std::string out;
        for (; s && *s; ++s)
            out.push_back(*s < 0x80 ? char(*s) : '?');
        return out;
    }
    static std::string Listing(IMObject* o)
    {
        ObjRef<IStr> out(MakeStr());
        o->Msg(MSG_EntListText, out.Get());
        return Narrow(out->StrText());
    }
    static std::vector<uint8_t> Record(IMObject* o, uint32_t version)
    {
        int32_t body = MsgI32(o->Msg(MSG_DocRecSize, MsgParm(version)));
        if (body < 0)
            return {};
        uint32_t size = uint32_t(body) + MsgU32(o->Msg(MSG_EntPropsSize, MsgParm(version)));
        std::vector<uint8_t> b(size, 0);
        MSGS_DocWriteRec w{b.data(), version};
        o->Msg(MSG_DocWriteRec, &w);
        return b;
    }
    static bool Read(IMObject* o, const std::vector<uint8_t>& rec, uint32_t version)
    {
        MSGS_DocReadRec r{rec.data(), version, nullptr};
        return o->Msg(MSG_DocReadRec, &r) == nullptr;
    }
    static const GEXT3REC* Box(IMObject* o) { return static_cast<const GEXT3REC*>(o->Msg(MSG_EntGetExtents, nullptr)); }
    static bool Near(const GPOINT3D& p, double x, double y, double tol = 1e-9)
    {
        return std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol;
    }

    IGCurve* curve = nullptr;
};

const std::vector<GPOINT2D> kCorner{{0, 0}, {10, 0}, {10, 10}};
const std::vector<GPOINT2D> kQuad{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

} // namespace

TEST_F(Compound, SplinesListTheirKindByName)
{
    struct Case {
        uint32_t kind;
        uint32_t spline;
        const char* name;
    };
    const Case cases[] = {{kSpline2Kind, 1, "Cubic B-Spline"}, {kSpline2Kind, 0, "Parabolic B-Spline"},
        {kSpline2Kind, 2, "Parabolic B-Spline"}, {kSpline3Kind, 1, "Cubic B-Spline"},
        {kSpline3Kind, 7, "Parabolic B-Spline"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " kind " << c.spline);
        IMObject* o = Make(c.kind);
        MSGS_EntSetInt set{0, int32_t(c.spline)};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetInt, &set)));
        const std::string text = Listing(o);
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_EQ(text.find(c.spline == 1 ? "Parabolic" : "Cubic"), std::string::npos) << text;
    }
}

// The points a 2-D spline draws: (end - start) × resolution segments, the
// resolution 16 when 0, never fewer than 4.
TEST_F(Compound, SplinesDrawTheirRangeAtTheirResolution)
{
    struct Case {
        uint32_t res;
        double t0, t1;
        size_t points;
    };
    const Case cases[] = {{0, 0, 0, 5}, {0, 0, 1, 17}, {4, 0, 1, 5}, {4, 0, 2, 9}, {0, 0, 2, 33}, {3, 0.5, 1.5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.res << " " << c.t0 << ".." << c.t1);
        IMObject* o = Curve(kSpline2Kind, kCorner, 2, c.res, c.t0, c.t1);
        auto pts = Drawn(o);
        ASSERT_EQ(pts.size(), c.points);
        // Through the nodes: parameter 1 is the middle node.
        if (c.t0 == 0 && c.t1 == 2) {
            EXPECT_TRUE(Near(pts.front(), 0, 0));
            EXPECT_TRUE(Near(pts[pts.size() / 2], 10, 0));
            EXPECT_TRUE(Near(pts.back(), 10, 10));
        }
        // Start = end: no length, every point the same.
        if (c.t0 == c.t1) {
            for (const GPOINT3D& p : pts)
                EXPECT_TRUE(Near(p, pts[0].x, pts[0].y));
        }
    }
}

// After MSG_EntSetRadius2 with the last node's parameter, the whole control
// polygon's range is drawn; the 3-D spline the same in space.
TEST_F(Compound, SettingTheEndParameterDrawsTheWholeSpline)
{
    IMObject* flat = Curve(kSpline2Kind, kCorner, 2, 0, 0, 0);
    MSGS_EntSetValue end{1, 0, {}};
    end.d = 2.0;
    EXPECT_TRUE(MsgBool(flat->Msg(MSG_EntSetRadius2, &end)));
    auto pts = Drawn(flat);
    ASSERT_EQ(pts.size(), 33u);
    EXPECT_TRUE(Near(pts.back(), 10, 10));
    end.index = 2;
    EXPECT_FALSE(MsgBool(flat->Msg(MSG_EntSetRadius2, &end)));

    IMObject* space = Make(kSpline3Kind);
    IArray* list = MakeArray(sizeof(GPOINT3D), 128, 8);
    const GPOINT3D nodes[] = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}};
    list->ArrayAppend(nodes, 3);
    MSGS_EntSetNodes set{0, list};
    EXPECT_NE(space->Msg(MSG_EntSetNodes3, &set), nullptr);
    list->Release();
    MSGS_EntSetInt kind{0, 2};
    space->Msg(MSG_EntSetInt, &kind);
    end.index = 1;
    space->Msg(MSG_EntSetRadius2, &end);
    auto pts3 = Drawn(space, MSG_GPPolyline3);
    ASSERT_EQ(pts3.size(), 33u);
    EXPECT_DOUBLE_EQ(pts3.back().z, 1.0);
    // A spline has no key points and no setter index beyond its two.
    MSGS_EntSetInt other{2, 5};
    EXPECT_FALSE(MsgBool(space->Msg(MSG_EntSetInt, &other)));
    GPOINT3D key{};
    MSGS_EntGetLinkPt kp{0, &key};
    EXPECT_FALSE(MsgBool(space->Msg(MSG_EntGetKeyPoint, &kp)));
    EXPECT_FALSE(MsgBool(flat->Msg(MSG_EntGetKeyPoint, &kp)));
}

// Kind and resolution live in one byte of the record: larger values are
// kept at 255, however they are set, so that drawing and file agree.
TEST_F(Compound, KindAndResolutionAreKeptWithinTheirByte)
{
    IMObject* o = Curve(kSpline2Kind, kCorner, 1000, 300, 0, 1);
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    uint32_t kind = 0, res = 0;
    EXPECT_TRUE(mdm->MDMObjGetData(o, u"smtype", &kind, MDT_UINT32));
    EXPECT_TRUE(mdm->MDMObjGetData(o, u"segres", &res, MDT_UINT32));
    EXPECT_EQ(kind, 255u);
    EXPECT_EQ(res, 255u);
    MSGS_EntSetInt set{1, 70000};
    o->Msg(MSG_EntSetInt, &set);
    EXPECT_TRUE(mdm->MDMObjGetData(o, u"segres", &res, MDT_UINT32));
    EXPECT_EQ(res, 255u);
    EXPECT_EQ(Drawn(o).size(), 256u);
}

// A stored range far past the nodes draws the curve that range shows, at
// the cost of the nodes (the open curve rests on its end beyond them); a
// range the curve object refuses draws nothing and nothing breaks.
TEST_F(Compound, DamagedRangesCostNoHugeCurve)
{
    IMObject* far = Curve(kSpline2Kind, kCorner, 2, 0, 0, 1e9);
    auto pts = Drawn(far);
    ASSERT_FALSE(pts.empty());
    EXPECT_LE(pts.size(), (kCorner.size() + 1) * 16 + 1);
    // Parameter n + 1: the phantom end beyond the last node, 2 p2 - p1.
    EXPECT_TRUE(Near(pts.front(), 0, 0));
    EXPECT_TRUE(Near(pts.back(), 10, 20, 1e-6));

    IMObject* nan = Curve(kSpline2Kind, kCorner, 2, 0, 0, std::nan(""));
    EXPECT_TRUE(Drawn(nan).empty());
    EXPECT_EQ(Box(nan), nullptr);

    IMObject* bezier = Curve(kBezierKind, kQuad, 1, 0, 0, 1e9);
    EXPECT_TRUE(Drawn(bezier).empty());
}

TEST_F(Compound, BezierCurvesDrawTheCubicOfTheirFirstFourNodes)
{
    // Equal parameters: the minimum of four segments, five equal points.
    auto same = Drawn(Curve(kBezierKind, kQuad, 1, 0, 1.5, 1.5));
    ASSERT_EQ(same.size(), 5u);
    for (const GPOINT3D& p : same)
        EXPECT_TRUE(Near(p, same[0].x, same[0].y));
    // The whole curve at the default resolution: 48 segments, end to end,
    // its middle (7.5, 5) pulled towards the inner nodes.
    auto whole = Drawn(Curve(kBezierKind, kQuad, 1, 0, 0, 3));
    ASSERT_EQ(whole.size(), 49u);
    EXPECT_TRUE(Near(whole.front(), 0, 0));
    EXPECT_TRUE(Near(whole[24], 7.5, 5));
    EXPECT_TRUE(Near(whole.back(), 0, 10));
    // A fifth node is kept but not drawn.
    std::vector<GPOINT2D> five = kQuad;
    five.push_back({100, 100});
    IMObject* longer = Curve(kBezierKind, five, 1, 0, 0, 4);
    for (const GPOINT3D& p : Drawn(longer))
        EXPECT_LE(p.x, 10.0 + 1e-9);
    EXPECT_NE(Listing(longer).find("100"), std::string::npos);
    EXPECT_EQ(MsgI32(longer->Msg(MSG_DocRecSize, MsgParm(49))), 20 + 16 * 5);
}

// A curve still being built, of fewer than four nodes, shows its nodes and
// is measured by them.
TEST_F(Compound, ABezierCurveOfThreeNodesDrawsThemAsALine)
{
    IMObject* o = Curve(kBezierKind, kCorner, 1, 0, 0, 2);
    auto pts = Drawn(o);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(Near(pts[1], 10, 0));
    ASSERT_NE(Box(o), nullptr);
    EXPECT_DOUBLE_EQ(Box(o)->hi.y, 10.0);
}

// Node counts a record cannot hold fail the save instead of being cut.
TEST_F(Compound, CountsTheRecordCannotHoldAreNotStored)
{
    struct Case {
        uint32_t kind;
        uint32_t fits;
    };
    for (const Case& c : {Case{kSpline2Kind, 32767}, Case{kBezierKind, 65535}, Case{kArrowKind, 32767}}) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        std::vector<GPOINT2D> nodes(c.fits, GPOINT2D{1, 2});
        SetNodes(o, nodes);
        EXPECT_GT(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), 0);
        nodes.push_back({3, 4});
        SetNodes(o, nodes);
        EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), kKvwRecCannotStore);
    }
}

// The heads of style 0 are filled triangles from the tip back along the
// segment, in the drawing's default size; the two-node arrow points
// outwards at both ends.
TEST_F(Compound, ArrowHeadsAimAlongTheEndSegments)
{
    struct Case {
        std::vector<GPOINT2D> nodes;
        bool smooth;
        GPOINT2D startTip, startFrom, endTip, endFrom;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}}, false, {0, 0}, {10, 0}, {10, 0}, {0, 0}},
        {{{0, 0}, {10, 0}}, true, {0, 0}, {10, 0}, {10, 0}, {0, 0}},
        // The last node repeated: the end head aims from node n - 3.
        {{{0, 0}, {10, 0}, {10, 10}, {10, 10}}, false, {0, 0}, {10, 0}, {10, 10}, {10, 0}},
        {{{0, 0}, {10, 0}, {10, 10}}, true, {0, 0}, {10, 0}, {10, 10}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodes.size() << " nodes, smooth " << c.smooth);
        IMObject* o = Arrow(c.nodes, c.smooth);
        ListRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        ASSERT_EQ(gp.Of(MSG_GPPolyline2).size(), 1u);
        auto heads = gp.Of(MSG_GPFillPolygon2);
        ASSERT_EQ(heads.size(), 2u);
        const GPOINT2D tips[2][2] = {{c.startTip, c.startFrom}, {c.endTip, c.endFrom}};
        for (int h = 0; h < 2; ++h) {
            const auto& tri = heads[size_t(h)].pts;
            ASSERT_EQ(tri.size(), 4u);
            const GPOINT2D tip = tips[h][0], from = tips[h][1];
            EXPECT_TRUE(Near(tri[0], tip.x, tip.y));
            // The base's middle lies 0.18 back towards the node before;
            // the base is 0.08 wide.
            const double len = std::hypot(tip.x - from.x, tip.y - from.y);
            const double bx = tip.x + (from.x - tip.x) / len * 0.18, by = tip.y + (from.y - tip.y) / len * 0.18;
            EXPECT_NEAR((tri[1].x + tri[2].x) / 2, bx, 1e-6);
            EXPECT_NEAR((tri[1].y + tri[2].y) / 2, by, 1e-6);
            EXPECT_NEAR(std::hypot(tri[1].x - tri[2].x, tri[1].y - tri[2].y), 0.08, 1e-6);
        }
    }
}

// An arrow of one node (still being built) draws its line and no head; a
// transform moves the nodes and leaves the heads their size.
// A new arrow copies the drawing's head; a drawing whose stored length is
// 0 gives the default 0.18 by 0.08.
TEST_F(Compound, NewArrowsTakeTheDrawingsHead)
{
    struct Case {
        MDMARROW stored;
        MDMARROW taken;
    };
    const Case cases[] = {{{0.5f, 0.25f, 3, 1}, {0.5f, 0.25f, 3, 1}}, {{0.0f, 0.3f, 2, 0}, {0.18f, 0.08f, 0, 0}}};
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    for (const Case& c : cases) {
        MDMARROW stored = c.stored;
        header->answers[MSG_DocGetArrowSize] = &stored;
        IMObject* o = Make(kArrowKind);
        MDMARROW got{};
        ASSERT_TRUE(mdm->MDMObjGetData(o, u"ArrowStyle", &got, MDT_ARROW));
        EXPECT_FLOAT_EQ(got.length, c.taken.length);
        EXPECT_FLOAT_EQ(got.height, c.taken.height);
        EXPECT_EQ(got.style, c.taken.style);
        EXPECT_EQ(got.thick, c.taken.thick);
    }
    header->answers.erase(MSG_DocGetArrowSize);
}

TEST_F(Compound, ArrowsOfOneNodeHaveNoHeadsAndScalingKeepsTheHeads)
{
    ListRecorder one;
    Arrow({{5, 5}}, false)->Msg(MSG_EntDraw, &one);
    EXPECT_TRUE(one.Of(MSG_GPFillPolygon2).empty());
    ListRecorder smoothOne;
    Arrow({{5, 5}}, true)->Msg(MSG_EntDraw, &smoothOne);
    EXPECT_TRUE(smoothOne.Of(MSG_GPFillPolygon2).empty());

    IMObject* o = Arrow({{1, 1}, {5, 1}}, false);
    TMATD m;
    TMIdentity(&m);
    TMScale(&m, 2, 2, 1);
    o->Msg(MSG_EntTransform, &m);
    GPOINT3D key{};
    MSGS_EntGetLinkPt kp{1, &key};
    ASSERT_TRUE(MsgBool(o->Msg(MSG_EntGetKeyPoint, &kp)));
    EXPECT_TRUE(Near(key, 10, 2));
    kp.index = 2;
    EXPECT_FALSE(MsgBool(o->Msg(MSG_EntGetKeyPoint, &kp)));
    auto* mdm = AsView<IMetadata>(pgp[hMetadata]);
    MDMARROW style{};
    ASSERT_TRUE(mdm->MDMObjGetData(o, u"ArrowStyle", &style, MDT_ARROW));
    EXPECT_FLOAT_EQ(style.length, 0.18f);
    EXPECT_FLOAT_EQ(style.height, 0.08f);
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(25))), 13 + 16 * 2);
}

// An outer and an inner square fill as one area through the group fill:
// the rings send outlines only, the area is set up again before the group
// closes, and a pick on either ring names the multi-polygon.
TEST_F(Compound, AMultiPolygonFillsItsRingsAsOneArea)
{
    IMObject* area = Make(kMPoly2Kind);
    Square(area, 0, 0, 30);
    Square(area, 10, 10, 10);
    ListRecorder gp;
    area->Msg(MSG_EntDraw, &gp);
    EXPECT_EQ(gp.Of(MSG_GPPolygon2).size(), 2u);
    EXPECT_TRUE(gp.Of(MSG_GPFillPolygon2).empty());
    EXPECT_EQ(gp.groups, 0);
    EXPECT_EQ(gp.pickEnt, area);
    // The last set-up before the group closes is the area's own.
    size_t lastEntity = 0, end = 0;
    for (size_t i = 0; i < gp.got.size(); ++i) {
        if (gp.got[i] == MSG_GPSetEntity)
            lastEntity = i;
        if (gp.got[i] == MSG_GPEndGroup)
            end = i;
    }
    EXPECT_LT(lastEntity, end);
    EXPECT_GT(lastEntity, 0u);
    ASSERT_NE(Box(area), nullptr);
    EXPECT_DOUBLE_EQ(Box(area)->hi.x, 30.0);
    // The record is the common fields alone; a transform moves the rings.
    EXPECT_EQ(MsgI32(area->Msg(MSG_DocRecSize, MsgParm(49))), 0);
    const auto before = Record(area, 49);
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 5, 0, 0);
    area->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(Record(area, 49), before);
    EXPECT_EQ(Box(area), nullptr);
    ListRecorder again;
    area->Msg(MSG_EntDraw, &again);
    ASSERT_NE(Box(area), nullptr);
    EXPECT_DOUBLE_EQ(Box(area)->hi.x, 35.0);
}

TEST_F(Compound, EmptyMultiPolygonsAndGroupsDrawAndMeasureNothing)
{
    for (uint32_t kind : {kMPoly2Kind, kMPoly3Kind, kGroupKind}) {
        SCOPED_TRACE(kind);
        IMObject* o = Make(kind);
        ListRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        EXPECT_TRUE(gp.prims.empty());
        EXPECT_EQ(Box(o), nullptr);
        EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(25))), 0);
        MSGS_EntHitTest hit{{0, 0, 0}, &gp, nullptr, 0};
        EXPECT_EQ(o->Msg(MSG_EntHitTest, &hit), nullptr);
    }
}

// The 2-D multi-polygon lists a line feed before its rings, the 3-D one
// none; the group lists its members after its common properties.
TEST_F(Compound, ListingsCarryTheMembers)
{
    struct Case {
        uint32_t kind;
        const char* name;
        bool feed;
    };
    for (const Case& c : {Case{kMPoly2Kind, "Multi-polygon", true}, Case{kMPoly3Kind, "3-D multi-polygon", false},
             Case{kGroupKind, "Group", false}}) {
        SCOPED_TRACE(c.name);
        IMObject* o = Make(c.kind);
        ObjRef<IStr> props(MakeStr());
        o->Msg(MSG_EntListProps, props.Get());
        const std::string alone = Listing(o);
        EXPECT_EQ(alone, Narrow(props->StrText()) + (c.feed ? "\n" : ""));
        Square(o, 0, 0, 4);
        const std::string text = Listing(o);
        ASSERT_GT(text.size(), alone.size());
        EXPECT_EQ(text.substr(0, alone.size()), alone);
        EXPECT_NE(text.find("node 4"), std::string::npos);
        EXPECT_EQ(Narrow(static_cast<const char16_t*>(o->Msg(MSG_EntTypeName, nullptr))), c.name);
    }
}

// The member drawn last wins a pick where two overlap; a hit on the
// excluded object is none; the group names itself.
TEST_F(Compound, GroupsAreHitThroughTheirLastMemberHit)
{
    IMObject* group = Make(kGroupKind);
    IMObject* under = Square(group, 0, 0, 10);
    IMObject* over = Square(group, 0, 0, 10);
    // A processor that reports every drawing as a hit.
    class AllHits : public ListRecorder {
    public:
        void* Msg(uint32_t id, void* parm) override
        {
            if (id == MSG_GPGetPickHit)
                return MsgParm(1);
            return ListRecorder::Msg(id, parm);
        }
    } pick;
    MSGS_EntHitTest hit{{0, 0, 0}, &pick, nullptr, 0};
    EXPECT_EQ(group->Msg(MSG_EntHitTest, &hit), group);
    // Which member: a right click runs the one hit last.
    auto* onOver = new EventDouble(over, EVT_RIGHTCLICK);
    auto* onUnder = new EventDouble(under, EVT_RIGHTCLICK);
    MOUSEPKT pkt{};
    EXPECT_TRUE(MsgBool(group->Msg(MSG_EntRightClick, &pkt)));
    EXPECT_EQ(onOver->runs, 1);
    EXPECT_EQ(onUnder->runs, 0);
    // Excluding the member hit: no hit, and no member is remembered.
    MSGS_EntHitTest excluded{{0, 0, 0}, &pick, over, 0};
    EXPECT_EQ(group->Msg(MSG_EntHitTest, &excluded), nullptr);
}

// A double click runs the group's own event first, else the member's; a
// factory group runs no member's; a member that left the group runs
// nothing.
TEST_F(Compound, DoubleClicksRunTheGroupsOrTheMembersEvent)
{
    class AllHits : public ListRecorder {
    public:
        void* Msg(uint32_t id, void* parm) override
        {
            return id == MSG_GPGetPickHit ? MsgParm(1) : ListRecorder::Msg(id, parm);
        }
    } pick;
    MOUSEPKT pkt{};
    struct Case {
        bool own;
        bool factory;
        bool leaves;
        int groupRuns, memberRuns;
    };
    const Case cases[] = {{false, false, false, 0, 1}, {true, false, false, 1, 0}, {false, true, false, 0, 0},
        {false, false, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << c.factory << c.leaves);
        IMObject* group = Make(kGroupKind);
        IMObject* member = Square(group, 0, 0, 10);
        auto* memberEvent = new EventDouble(member, EVT_DBLCLICK);
        EventDouble* groupEvent = c.own ? new EventDouble(group, EVT_DBLCLICK) : nullptr;
        if (c.factory)
            group->Msg(MSG_EntSetFactory, MsgParmBool(true));
        MSGS_EntHitTest hit{{0, 0, 0}, &pick, nullptr, 0};
        ASSERT_EQ(group->Msg(MSG_EntHitTest, &hit), group);
        if (c.leaves) {
            member->Msg(MSG_DbRemove, nullptr);
            Entities()->Msg(MSG_DbAppend, member);
        }
        group->Msg(MSG_EntDblClick, &pkt);
        EXPECT_EQ(groupEvent ? groupEvent->runs : 0, c.groupRuns);
        EXPECT_EQ(memberEvent->runs, c.memberRuns);
    }
}

// A selected group draws every member in the highlight colour; an
// unselected one leaves each member its own.
TEST_F(Compound, ASelectedGroupDrawsItsMembersInTheHighlight)
{
    IMObject* group = Make(kGroupKind);
    Line(group, 0, 0, 10, 0);
    ListRecorder plain;
    group->Msg(MSG_EntDraw, &plain);
    EXPECT_EQ(plain.locks, 0);
    EXPECT_NE(plain.lineColor, kKvwSelectColor);
    group->Msg(MSG_DbSetSelected, MsgParmBool(true));
    ListRecorder selected;
    group->Msg(MSG_EntDraw, &selected);
    EXPECT_EQ(selected.locks, 0);
    EXPECT_EQ(std::count(selected.got.begin(), selected.got.end(), MSG_GPPushNoDraw), 1);
    EXPECT_EQ(selected.lineColor, kKvwSelectColor);
    EXPECT_EQ(selected.pickEnt, group);
}

// Groups of groups measure, move, copy and store their members as one.
TEST_F(Compound, GroupsOfGroupsMoveAndCopyAsOne)
{
    // A new group is made at the top of the drawing; the inner one is
    // moved into the outer as grouping does.
    IMObject* outer = Make(kGroupKind);
    IMObject* inner = Make(kGroupKind);
    inner->Msg(MSG_DbRemove, nullptr);
    outer->Msg(MSG_DbAppend, inner);
    IMObject* a = Line(inner, 0, 0, 10, 0);
    IMObject* b = Line(outer, 0, 5, 0, 20);
    ASSERT_NE(Box(outer), nullptr);
    EXPECT_DOUBLE_EQ(Box(outer)->hi.y, 20.0);
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 100, 0, 0);
    const auto before = Record(outer, 49);
    outer->Msg(MSG_EntTransform, &m);
    EXPECT_EQ(Record(outer, 49), before);
    ASSERT_NE(Box(outer), nullptr);
    EXPECT_DOUBLE_EQ(Box(outer)->lo.x, 100.0);
    for (IMObject* line : {a, b}) {
        GPOINT3D key{};
        MSGS_EntGetLinkPt kp{0, &key};
        ASSERT_TRUE(MsgBool(line->Msg(MSG_EntGetKeyPoint, &kp)));
        EXPECT_DOUBLE_EQ(key.x, 100.0);
    }
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(static_cast<IEntity*>(outer->Msg(MSG_EntDuplicate, &dup)));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, outer);
    ASSERT_NE(Box(copy), nullptr);
    EXPECT_DOUBLE_EQ(Box(copy)->hi.y, 20.0);
    // Every member listed in the copy too: four objects.
    auto objects = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("Object "); at != std::string::npos; at = text.find("Object ", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(objects(Listing(outer)), 4u);
    EXPECT_EQ(objects(Listing(copy)), 4u);
}

// The node editor finds the node nearest the pick by its parameter along
// the control nodes; a spline and a Bézier curve answer it, the 3-D spline
// (which the editor does not take) does not.
TEST_F(Compound, TheNodeEditorFindsTheNodeNearestThePick)
{
    for (uint32_t kind : {kSpline2Kind, kBezierKind, kSpline3Kind}) {
        SCOPED_TRACE(kind);
        IMObject* o = Make(kind);
        if (kind != kSpline3Kind)
            SetNodes(o, kQuad);
        GPOINT3D near{10.2, 9.5, 0};
        double u = -1;
        MSGS_EntGetInfo q{EGI_PARAM_U, &near, &u};
        const bool answered = MsgBool(o->Msg(MSG_EntGetInfo, &q));
        EXPECT_EQ(answered, kind != kSpline3Kind);
        if (answered) {
            EXPECT_NEAR(u, 2.0, 0.1);
        }
    }
}

// Spline polygons: a closed outline asked of the curve object and drawn as
// a polygon. The flat one always draws at 16 points per parameter unit, the
// spatial one at its resolution (0 the default of 16); at least 4 segments.
TEST_F(Compound, SplinePolygonsDrawTheirClosedOutline)
{
    struct Case {
        uint32_t smtype, res;
        double t0, t1;
        size_t points;
        bool throughNodes;
    };
    const Case cases[] = {{1, 0, 0, 4, 65, false}, {2, 0, 0, 4, 65, true}, {1, 0, 0, 0.1, 5, false},
        {1, 4, 0, 4, 65, false}, {2, 255, 0, 4, 65, true},
        // Parameters outside the nodes are cut to them.
        {2, 0, -5, 100, 65, true},
        // Reversed, cut to 4 .. 0: the minimum of four segments.
        {1, 0, 1e300, -1e300, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smtype << " res " << c.res << " " << c.t0 << ".." << c.t1);
        IMObject* o = Curve(kSPoly2Kind, kQuad, c.smtype, c.res, c.t0, c.t1);
        auto pts = Drawn(o, MSG_GPPolygon2);
        ASSERT_EQ(pts.size(), c.points);
        // The cubic kind stays within the nodes' hull.
        for (const GPOINT3D& p : pts) {
            if (c.smtype != 1)
                break;
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 10 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 10 + 1e-9);
        }
        // Node i at parameter i, 16 points a unit.
        if (c.throughNodes) {
            for (size_t i = 0; i < kQuad.size(); ++i)
                EXPECT_TRUE(Near(pts[16 * i], kQuad[i].x, kQuad[i].y, 1e-9)) << i;
        }
        // The cubic kind passes near, not through, the corners.
        if (c.smtype == 1 && c.points == 65) {
            EXPECT_FALSE(Near(pts[0], 0, 0, 1e-3));
        }
        // The box bounds the outline drawn, not the nodes.
        ASSERT_NE(Box(o), nullptr);
        double hi = pts[0].x;
        for (const GPOINT3D& p : pts)
            hi = std::max(hi, p.x);
        EXPECT_DOUBLE_EQ(Box(o)->hi.x, hi);
    }
}

TEST_F(Compound, SpatialSplinePolygonsDrawAtTheirResolution)
{
    struct Case {
        uint32_t res;
        size_t points;
    };
    const GPOINT3D nodes[] = {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}};
    for (const Case& c : {Case{4, 13}, Case{0, 49}, Case{1, 5}}) {
        SCOPED_TRACE(c.res);
        IMObject* o = Make(kSPoly3Kind);
        ObjRef<IArray> list(MakeArray(sizeof(GPOINT3D), 128, 8));
        list->ArrayAppend(nodes, 3);
        MSGS_EntSetNodes set{0, list.Get()};
        EXPECT_NE(o->Msg(MSG_EntSetNodes3, &set), nullptr);
        MSGS_EntSetInt kind{0, 2}, res{1, int32_t(c.res)};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetInt, &kind)));
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetInt, &res)));
        MSGS_EntSetValue end{1, 0, {}};
        end.d = 3.0;
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetRadius2, &end)));
        auto pts = Drawn(o, MSG_GPPolygon3);
        ASSERT_EQ(pts.size(), c.points);
        EXPECT_DOUBLE_EQ(pts.front().z, 2.0);
        EXPECT_TRUE(Near(pts.front(), 0, 0));
        // A node set by its setter makes the box out of date.
        ASSERT_NE(Box(o), nullptr);
        MSGS_EntSetValue node{0, 0, {}};
        node.pt3 = {0, 0, 2};
        EXPECT_TRUE(MsgBool(o->Msg(MSG_EntSetPoint3, &node)));
        EXPECT_EQ(Box(o), nullptr);
        Drawn(o, MSG_GPPolygon3);
        // A move makes the next drawing measure the moved outline.
        ASSERT_NE(Box(o), nullptr);
        TMATD m;
        TMIdentity(&m);
        TMTran(&m, 0, 0, 5);
        o->Msg(MSG_EntTransform, &m);
        EXPECT_EQ(Box(o), nullptr);
        Drawn(o, MSG_GPPolygon3);
        ASSERT_NE(Box(o), nullptr);
        EXPECT_DOUBLE_EQ(Box(o)->hi.z, 7.0);
    }
}

// No node or one node draws nothing and has no box; two nodes the segment;
// the outline never reaches beyond the list (the sanitizer build reads it).
TEST_F(Compound, ShortSplinePolygonsDrawNothingOrTheirSegment)
{
    struct Case {
        std::vector<GPOINT2D> nodes;
        size_t points;
    };
    const Case cases[] = {{{}, 0}, {{{3, 4}}, 0}, {{{0, 0}, {6, 8}}, 2}, {kCorner, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes.size());
        IMObject* o = Curve(kSPoly2Kind, c.nodes, 1, 0, 0, 4);
        ListRecorder gp;
        o->Msg(MSG_EntDraw, &gp);
        auto lists = gp.Of(MSG_GPPolygon2);
        if (c.points == 0) {
            EXPECT_TRUE(lists.empty());
            EXPECT_EQ(Box(o), nullptr);
            continue;
        }
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].pts.size(), c.points);
        if (c.points == 2) {
            EXPECT_TRUE(Near(lists[0].pts[1], 6, 8));
        }
    }
    // A parameter that is not a number draws nothing.
    EXPECT_TRUE(Drawn(Curve(kSPoly2Kind, kQuad, 1, 0, 0, std::nan("")), MSG_GPPolygon2).empty());
}

// The fill goes before the outline, only for a filled polygon and only
// while the processor has no fill group open (the group fills the area).
TEST_F(Compound, SplinePolygonsFillOutsideAnOpenGroup)
{
    struct Case {
        bool filled;
        int openGroups;
        bool fillSent;
    };
    for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.filled << " " << c.openGroups);
        IMObject* o = Curve(kSPoly2Kind, kQuad, 2, 0, 0, 4);
        const uint32_t none = MsgU32(doc->Msg(MSG_FStyleGetNoFillId, nullptr));
        const uint32_t style = c.filled ? none + 1 : none;
        MSGS_FStyleFillRec fill{style, 0xFF0000FF, 0};
        o->Msg(MSG_FStyleSetFillRec, &fill);
        auto* got = static_cast<MSGS_FStyleFillRec*>(o->Msg(MSG_EntGetFillRec, nullptr));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->styleId, style);
        ListRecorder gp;
        gp.groups = c.openGroups;
        o->Msg(MSG_EntDraw, &gp);
        auto fills = gp.Of(MSG_GPFillPolygon2);
        ASSERT_EQ(fills.size(), c.fillSent ? 1u : 0u);
        ASSERT_EQ(gp.Of(MSG_GPPolygon2).size(), 1u);
        if (c.fillSent) {
            EXPECT_EQ(fills[0].pts.size(), 65u);
            EXPECT_LT(std::find(gp.got.begin(), gp.got.end(), MSG_GPFillPolygon2) - gp.got.begin(),
                std::find(gp.got.begin(), gp.got.end(), MSG_GPPolygon2) - gp.got.begin());
        }
    }
}

// Bodies of 20 + 16 or 24 bytes a node that read back as written; counts
// that are negative or run past the record refuse it and keep the nodes.
TEST_F(Compound, SplinePolygonRecordsReadBackAndRefuseDamagedCounts)
{
    struct Case {
        uint32_t kind;
        int32_t body;
    };
    for (const Case& c : {Case{kSPoly2Kind, 68}, Case{kSPoly3Kind, 92}}) {
        SCOPED_TRACE(c.kind);
        IMObject* o = Make(c.kind);
        if (c.kind == kSPoly2Kind) {
            SetNodes(o, kCorner);
        } else {
            ObjRef<IArray> list(MakeArray(sizeof(GPOINT3D), 128, 8));
            const GPOINT3D nodes[] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}};
            list->ArrayAppend(nodes, 3);
            MSGS_EntSetNodes set{0, list.Get()};
            o->Msg(MSG_EntSetNodes3, &set);
        }
        MSGS_EntSetInt kind{0, 2}, res{1, 7};
        o->Msg(MSG_EntSetInt, &kind);
        o->Msg(MSG_EntSetInt, &res);
        MSGS_EntSetValue end{1, 0, {}};
        end.d = 3.0;
        o->Msg(MSG_EntSetRadius2, &end);
        EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), c.body);
        const auto rec = Record(o, 49);
        const size_t head = rec.size() - size_t(c.body);
        EXPECT_EQ(rec[head], 2);
        EXPECT_EQ(rec[head + 1], 7);
        EXPECT_EQ(rec[head + 18], 3);
        EXPECT_EQ(rec[head + 19], 0);

        const auto Body = [&](IMObject* x) {
            const auto r = Record(x, 49);
            return std::vector<uint8_t>(r.end() - std::min<ptrdiff_t>(c.body, ptrdiff_t(r.size())), r.end());
        };
        const auto body = Body(o);
        IMObject* back = Make(c.kind);
        ASSERT_TRUE(Read(back, rec, 49));
        EXPECT_EQ(Body(back), body);

        for (uint16_t count : {uint16_t(0xFFFF), uint16_t(0x8000), uint16_t(4), uint16_t(1000)}) {
            SCOPED_TRACE(count);
            auto bad = rec;
            bad[head + 18] = uint8_t(count & 0xFF);
            bad[head + 19] = uint8_t(count >> 8);
            EXPECT_FALSE(Read(back, bad, 49));
            EXPECT_EQ(Body(back), body);
        }
    }
}

// The listing names the kind and lists every node.
TEST_F(Compound, SplinePolygonListingsNameTheKindAndTheNodes)
{
    struct Case {
        uint32_t smtype;
        const char* name;
    };
    for (const Case& c : {Case{1, "Cubic B-Spline"}, Case{2, "Parabolic B-Spline"}}) {
        IMObject* o = Curve(kSPoly2Kind, {{1.5, 2}, {7.25, 3}, {9, 11}}, c.smtype, 0, 0, 3);
        const std::string text = Listing(o);
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_NE(text.find("7.25"), std::string::npos) << text;
        EXPECT_NE(text.find("11"), std::string::npos) << text;
    }
    EXPECT_EQ(Narrow(static_cast<const char16_t*>(Make(kSPoly2Kind)->Msg(MSG_EntTypeName, nullptr))), "Spline polygon");
    EXPECT_EQ(Narrow(static_cast<const char16_t*>(Make(kSPoly3Kind)->Msg(MSG_EntTypeName, nullptr))),
        "3-D spline polygon");
}

// Copies keep the record, the fill and their own node list; moving one
// node of a copy leaves the original.
TEST_F(Compound, SplinePolygonCopiesOwnTheirNodes)
{
    IMObject* o = Curve(kSPoly2Kind, kQuad, 2, 0, 0, 4);
    MSGS_FStyleFillRec fill{MsgU32(doc->Msg(MSG_FStyleGetNoFillId, nullptr)) + 1, 0x123456, 0};
    o->Msg(MSG_FStyleSetFillRec, &fill);
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(o->Msg(MSG_EntDuplicate, &dup));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Listing(copy).substr(Listing(copy).find(';')), Listing(o).substr(Listing(o).find(';')));
    EXPECT_EQ(static_cast<MSGS_FStyleFillRec*>(copy->Msg(MSG_EntGetFillRec, nullptr))->color, 0x123456u);
    MSGS_EntSetPoint2 move{1, 0, {50, 50}};
    EXPECT_TRUE(MsgBool(copy->Msg(MSG_EntSetPoint2, &move)));
    move.index = 4;
    EXPECT_FALSE(MsgBool(copy->Msg(MSG_EntSetPoint2, &move)));
    EXPECT_EQ(Listing(o).find("50"), std::string::npos);
    EXPECT_NE(Listing(copy).find("50"), std::string::npos);
    EXPECT_TRUE(MsgBool(o->Msg(MSG_EntCanRcvDrop, nullptr)));
}

TEST_F(Compound, SplinePolygonsOfMoreNodesThanTheCountHoldsAreNotStored)
{
    IMObject* o = Make(kSPoly2Kind);
    std::vector<GPOINT2D> nodes(32767, GPOINT2D{1, 2});
    SetNodes(o, nodes);
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), 20 + 16 * 32767);
    nodes.push_back({3, 4});
    SetNodes(o, nodes);
    EXPECT_EQ(MsgI32(o->Msg(MSG_DocRecSize, MsgParm(49))), kKvwRecCannotStore);
}
