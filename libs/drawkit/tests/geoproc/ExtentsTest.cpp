// The extents processor: boxes grown by every primitive kind, strict growth
// with flat points leaving z alone, the model transform applied first, curves
// by their flattened points, text by its font's box, and the ids it ignores.
#include <gtest/gtest.h>

#include <basekit/core/ObjRef.h>
#include <basekit/geometry/ITMStack.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "GeoFixture.h"

namespace {

// A text font that measures every text as 10 units wide and reports its box
// as the rectangle from the insertion point up by the height, closed by a
// fifth point; it records the processor it was handed.
class BoxFontDouble : public IMObject {
public:
    // Every id is logged. The width messages keep the engine they arrived with and report 10. The
    // box messages write five points from the insertion point, the fifth far away.
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        switch (id) {
        case MSG_FontTextWidth:
        case MSG_FontTextWidth3: {
            auto* m = static_cast<MSGS_FontMeasure*>(parm);
            engine = m->engine;
            *m->width = kWidth;
            return nullptr;
        }
        case MSG_FontBox2: {
            auto* m = static_cast<MSGS_FontBox*>(parm);
            auto* out = static_cast<GPOINT2D*>(m->out);
            const GPOINT3D& p = m->geom->insertPt;
            const double h = m->geom->height;
            out[0] = {p.x, p.y};
            // The box grows along x by the width the processor passes back in m->width. The
            // measured 10 therefore reaches the box only if the processor forwards it.
            out[1] = {p.x + m->width, p.y};
            out[2] = {p.x + m->width, p.y + h};
            out[3] = {p.x, p.y + h};
            out[4] = {kFar, kFar};   // a closing point that must not count
            return nullptr;
        }
        case MSG_FontBox3: {
            auto* m = static_cast<MSGS_FontBox*>(parm);
            auto* out = static_cast<GPOINT3D*>(m->out);
            const GPOINT3D& p = m->geom->insertPt;
            const double h = m->geom->height;
            out[0] = {p.x, p.y, p.z};
            out[1] = {p.x + m->width, p.y, p.z};
            // The 3-D box stands in the x-z plane: the height goes into z while y stays at the
            // insertion point.
            out[2] = {p.x + m->width, p.y, p.z + h};
            out[3] = {p.x, p.y, p.z + h};
            out[4] = {kFar, kFar, kFar};
            return nullptr;
        }
        }
        return nullptr;
    }
    static constexpr double kWidth = 10.0;
    static constexpr double kFar = 1000.0;
    std::vector<uint32_t> ids;
    IMObject* engine = nullptr;
};

// One table row: a name, the messages to send to a fresh processor, and the expected low and high
// corners.
struct BoxCase {
    const char* name;
    std::function<void(IGeoProc*)> send;
    GPOINT3D lo, hi;
};

// An ASSERT in a void helper returns only from the helper. An invalid box skips the six
// comparisons but lets the calling test continue.
void ExpectBox(const GEXT3REC& box, const GPOINT3D& lo, const GPOINT3D& hi)
{
    ASSERT_NE(box.valid, 0);
    EXPECT_DOUBLE_EQ(box.lo.x, lo.x);
    EXPECT_DOUBLE_EQ(box.lo.y, lo.y);
    EXPECT_DOUBLE_EQ(box.lo.z, lo.z);
    EXPECT_DOUBLE_EQ(box.hi.x, hi.x);
    EXPECT_DOUBLE_EQ(box.hi.y, hi.y);
    EXPECT_DOUBLE_EQ(box.hi.z, hi.z);
}

class ExtentsTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        ext = MakeGExtents();
        ASSERT_NE(ext, nullptr);
    }
    void TearDown() override
    {
        if (ext)
            ext->Release();
        GeoFixture::TearDown();
    }
    // Each call asks the processor again for its record and reads it through the returned pointer.
    const GEXT3REC& Box() { return *static_cast<GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr)); }
    void Point2(double x, double y)
    {
        GPOINT2D p{x, y};
        ext->Msg(MSG_GPPoint2, &p);
    }
    void Point3(double x, double y, double z)
    {
        GPOINT3D p{x, y, z};
        ext->Msg(MSG_GPPoint3, &p);
    }

    IGeoProc* ext = nullptr;
};

TEST_F(ExtentsTest, AnswersAsTheExtentsProcessorAndStartsEmpty)
{
    // Only the extents query answers true, while draw and pick answer null. The fresh box is
    // invalid, yet the transform stack already exists.
    EXPECT_EQ(ext->Msg(MSG_GPIsExtents, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(ext->Msg(MSG_GPIsDraw, nullptr), nullptr);
    EXPECT_EQ(ext->Msg(MSG_GPIsPick, nullptr), nullptr);
    EXPECT_EQ(Box().valid, 0);
    EXPECT_NE(ext->GPGetTMStack(), nullptr);
}

TEST_F(ExtentsTest, PrimitivesGrowTheBox)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rectangles take x, top y, width and height, so {0, 10, 4, 3} spans y from 7 to 10. A round
    // rectangle's corner radius does not widen it. A box runs from the origin to its corner.
    const BoxCase cases[] = {
        {"one flat point", [](IGeoProc* p) { GPOINT2D a{3, 4}; p->Msg(MSG_GPPoint2, &a); }, {3, 4, 0}, {3, 4, 0}},
        {"a flat point then a 3-D one",
         [](IGeoProc* p) {
             // The flat point starts the box at z 0 on both sides, so the later z 5 only raises
             // hi.z.
             GPOINT2D a{3, 4};
             GPOINT3D b{1, 1, 5};
             p->Msg(MSG_GPPoint2, &a);
             p->Msg(MSG_GPPoint3, &b);
         },
         {1, 1, 0},
         {3, 4, 5}},
        {"flat points leave a 3-D box's z alone",
         [](IGeoProc* p) {
             // Starting in 3-D at z 5, the flat point widens x and y but leaves both z bounds at
             // 5.
             GPOINT3D a{0, 0, 5};
             GPOINT2D b{-1, 2};
             p->Msg(MSG_GPPoint3, &a);
             p->Msg(MSG_GPPoint2, &b);
         },
         {-1, 0, 5},
         {0, 2, 5}},
        {"rectangle down from its top left",
         [](IGeoProc* p) { MSGS_GPRect2 r{0, 10, 4, 3}; p->Msg(MSG_GPRect2, &r); }, {0, 7, 0}, {4, 10, 0}},
        {"filled rectangle", [](IGeoProc* p) { MSGS_GPRect2 r{-2, 1, 1, 1}; p->Msg(MSG_GPFillRect2, &r); },
         {-2, 0, 0}, {-1, 1, 0}},
        {"round rectangle counts its corners",
         [](IGeoProc* p) { MSGS_GPRoundRect2 r{1, 5, 2, 4, 0.5}; p->Msg(MSG_GPRoundRect2, &r); }, {1, 1, 0},
         {3, 5, 0}},
        {"filled round rectangle",
         [](IGeoProc* p) { MSGS_GPRoundRect2 r{1, 5, 2, 4, 0.5}; p->Msg(MSG_GPFillRoundRect2, &r); }, {1, 1, 0},
         {3, 5, 0}},
        {"box from the origin", [](IGeoProc* p) { GPOINT3D c{2, -1, 3}; p->Msg(MSG_GPBox3, &c); }, {0, -1, 0},
         {2, 0, 3}},
        {"flat line", [](IGeoProc* p) { p->GPLine2(5, -1, -3, 2); }, {-3, -1, 0}, {5, 2, 0}},
        {"flat line by coordinates",
         [](IGeoProc* p) { MSGS_GPLineXY2 l{1, 2, 3, -4}; p->Msg(MSG_GPLine2XY, &l); }, {1, -4, 0}, {3, 2, 0}},
        {"3-D line", [](IGeoProc* p) { GLINE3D l{{1, 2, 3}, {-1, 0, 9}}; p->Msg(MSG_GPLine3, &l); }, {-1, 0, 3},
         {1, 2, 9}},
        {"3-D line by points", [](IGeoProc* p) { p->GPLine3({1, 1, 1}, {2, 2, -2}); }, {1, 1, -2}, {2, 2, 1}},
        {"polyline, polygon and filled polygon",
         [](IGeoProc* p) {
             GPOINT2D a[] = {{0, 0}, {4, 1}};
             GPOINT2D b[] = {{-1, 3}};
             GPOINT2D c[] = {{2, -5}};
             MSGS_GPPointList2 ma{2, a}, mb{1, b}, mc{1, c};
             p->Msg(MSG_GPPolyline2, &ma);
             p->Msg(MSG_GPPolygon2, &mb);
             p->Msg(MSG_GPFillPolygon2, &mc);
         },
         {-1, -5, 0},
         {4, 3, 0}},
        {"3-D lists of every kind",
         [](IGeoProc* p) {
             GPOINT3D a[] = {{0, 0, 0}, {1, 1, 1}};
             GPOINT3D b[] = {{-2, 0, 0}};
             GPOINT3D c[] = {{0, 0, 7}};
             MSGS_GPPointList3 ma{2, a}, mb{1, b}, mc{1, c};
             p->Msg(MSG_GPPolyline3, &ma);
             p->Msg(MSG_GPPolygon3, &mb);
             p->Msg(MSG_GPFillPolygon3, &mc);
         },
         {-2, 0, 0},
         {1, 1, 7}},
        {"an empty list adds nothing",
         [](IGeoProc* p) {
             // A count of 0 means the far point at (100, 100) in the array must never be read.
             GPOINT2D a[] = {{100, 100}};
             MSGS_GPPointList2 m{0, a};
             p->Msg(MSG_GPPolyline2, &m);
             GPOINT2D b{1, 1};
             p->Msg(MSG_GPPoint2, &b);
         },
         {1, 1, 0},
         {1, 1, 0}},
        {"point buffer: points count, a ring separator does not",
         [](IGeoProc* p) {
             GPOINT3D a{1, 2, 3}, b{-1, 0, 0};
             p->GPAddPoint3(&a);
             // A null point separates rings and adds nothing to the box.
             p->GPAddPoint3(nullptr);
             p->GPAddPoint3(&b);
         },
         {-1, 0, 0},
         {1, 2, 3}},
        {"image corners",
         [](IGeoProc* p) { MSGS_GPImage2 m{nullptr, {4, 0}, {1, 6}}; p->Msg(MSG_GPImage2, &m); }, {1, 0, 0},
         {4, 6, 0}},
        {"a NaN after the first point moves no bound",
         [nan](IGeoProc* p) {
             // In b, the NaN x leaves the x bounds alone while its y of 5 raises hi.y. In c, both
             // coordinates are NaN and nothing moves.
             GPOINT2D a{1, 1}, b{nan, 5}, c{nan, nan};
             p->Msg(MSG_GPPoint2, &a);
             p->Msg(MSG_GPPoint2, &b);
             p->Msg(MSG_GPPoint2, &c);
         },
         {1, 1, 0},
         {1, 5, 0}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new processor per case keeps each box separate.
        ObjRef<IGeoProc> p(MakeGExtents());
        ASSERT_TRUE(p);
        c.send(p.Get());
        ExpectBox(*static_cast<GEXT3REC*>(p->Msg(MSG_GPGetExtents, nullptr)), c.lo, c.hi);
    }
}

TEST_F(ExtentsTest, ResetEmptiesTheBoxAndTheNextPointSetsBothCorners)
{
    Point3(-5, -5, -5);
    Point3(5, 5, 5);
    EXPECT_EQ(ext->Msg(MSG_GPResetExtents, nullptr), nullptr);
    EXPECT_EQ(Box().valid, 0);
    // After the reset, the first point sets both corners, with nothing kept from the ±5 box.
    Point2(1, 2);
    ExpectBox(Box(), {1, 2, 0}, {1, 2, 0});
}

TEST_F(ExtentsTest, PointsGoThroughTheModelTransformFirst)
{
    ITMStack* tm = ext->GPGetTMStack();
    ASSERT_NE(tm, nullptr);
    // The push comes before the translation, so the pop below drops the translation as well.
    tm->Msg(MSG_TMPush, nullptr);
    double shift[3] = {10, 0, 0};
    tm->Msg(MSG_TMTranslate, shift);
    Point3(0, 0, 0);
    ExpectBox(Box(), {10, 0, 0}, {10, 0, 0});
    double scale[3] = {2, 3, 4};
    // The pre-scale applies before the translation: (1, 1) becomes (2, 3), then (12, 3).
    tm->Msg(MSG_TMPreScale, scale);
    Point2(1, 1);
    ExpectBox(Box(), {10, 0, 0}, {12, 3, 0});
    tm->Msg(MSG_TMPop, nullptr);
    // Once the stack is popped back, (-1, 0) lands as given and lowers lo.x to -1.
    Point2(-1, 0);
    ExpectBox(Box(), {-1, 0, 0}, {12, 3, 0});
}

// Lists skip the stack while it is at its bottom, which the processor
// learns by counting the levels pushed and popped through the stack it hands
// out. Every kind of push must count, and pops past the bottom must not hide
// a level pushed afterwards; either fault leaves a listed point untransformed.
TEST_F(ExtentsTest, ListedPointsFollowEveryKindOfPushAndPop)
{
    const double shift[3] = {10, 0, 0};
    // Each of these matrices moves x by 10, so a transformed (1, 1) lands at x 11 and an
    // untransformed one at 1.
    const double affineD[12] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0};
    const float affineF[12] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0};
    const TMATD axes{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}}};
    struct StackCase {
        const char* name;
        std::function<void(ITMStack*)> ops;
        double x;   // where the listed point (1, 1) lands
    };
    const StackCase cases[] = {
        {"a pushed translation",
         [&](ITMStack* s) {
             s->Msg(MSG_TMPush, nullptr);
             s->Msg(MSG_TMTranslate, const_cast<double*>(shift));
         },
         11},
        {"a pushed product of doubles", [&](ITMStack* s) { s->Msg(MSG_TMPushMulD, const_cast<double*>(affineD)); }, 11},
        {"a pushed product of floats", [&](ITMStack* s) { s->Msg(MSG_TMPushMulF, const_cast<float*>(affineF)); }, 11},
        {"a pushed product of axes", [&](ITMStack* s) { s->Msg(MSG_TMPushMulAxes, const_cast<TMATD*>(&axes)); }, 11},
        {"a pop past the bottom, then a push",
         [&](ITMStack* s) {
             // A pop at the bottom followed by a push must still leave one level counted.
             s->Msg(MSG_TMPop, nullptr);
             s->Msg(MSG_TMPushMulD, const_cast<double*>(affineD));
         },
         11},
        {"two pushes, one pop",
         [&](ITMStack* s) {
             s->Msg(MSG_TMPushMulD, const_cast<double*>(affineD));
             s->Msg(MSG_TMPush, nullptr);
             s->Msg(MSG_TMPop, nullptr);
         },
         11},
        {"back at the bottom",
         [&](ITMStack* s) {
             // A push followed by a pop returns to the bottom, so the point stays at x 1.
             s->Msg(MSG_TMPushMulD, const_cast<double*>(affineD));
             s->Msg(MSG_TMPop, nullptr);
         },
         1},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjRef<IGeoProc> p(MakeGExtents());
        ASSERT_TRUE(p);
        c.ops(p->GPGetTMStack());
        // All points are equal, so the box is a single point and c.x alone shows whether the
        // transform was applied.
        GPOINT2D pts[] = {{1, 1}, {1, 1}, {1, 1}};
        MSGS_GPPointList2 m{3, pts};
        p->Msg(MSG_GPPolyline2, &m);
        ExpectBox(*static_cast<GEXT3REC*>(p->Msg(MSG_GPGetExtents, nullptr)), {c.x, 1, 0}, {c.x, 1, 0});
    }
}

// The flattened points lie on the curve, so the box is inside the true one
// and close to it; the generator's default spacing keeps it within 1%.
TEST_F(ExtentsTest, CurvesCountByTheirFlattenedPoints)
{
    struct CurveCase {
        const char* name;
        std::function<void(IGeoProc*)> send;
        GPOINT3D lo, hi;
    };
    // 3.141592654 is slightly above the true pi, so half-turn arcs can end a hair past their
    // expected bound.
    const double pi = 3.141592654;
    // The ellipse's 4 and 0.5 give a half-width of 4 in x and 2 in y.
    const CurveCase cases[] = {
        {"circle", [](IGeoProc* p) { GCIR2D c{{5, 5}, 2}; p->Msg(MSG_GPCircle2, &c); }, {3, 3, 0}, {7, 7, 0}},
        {"filled circle", [](IGeoProc* p) { GCIR2D c{{0, 0}, 1}; p->Msg(MSG_GPFillCircle2, &c); }, {-1, -1, 0},
         {1, 1, 0}},
        {"quarter arc",
         [pi](IGeoProc* p) { GARC2D a{{0, 0}, 1, 0, pi / 2}; p->Msg(MSG_GPArc2, &a); }, {0, 0, 0}, {1, 1, 0}},
        {"ellipse", [](IGeoProc* p) { GELIP2D e{{0, 0}, 4, 0.5, 0}; p->Msg(MSG_GPEllipse2, &e); }, {-4, -2, 0},
         {4, 2, 0}},
        {"filled ellipse", [](IGeoProc* p) { GELIP2D e{{0, 0}, 4, 0.5, 0}; p->Msg(MSG_GPFillEllipse2, &e); },
         {-4, -2, 0}, {4, 2, 0}},
        {"upper half of an ellipse",
         [pi](IGeoProc* p) { GELA2D e{{0, 0}, 4, 0.5, 0, 0, pi}; p->Msg(MSG_GPEllArc2, &e); }, {-4, 0, 0},
         {4, 2, 0}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjRef<IGeoProc> p(MakeGExtents());
        ASSERT_TRUE(p);
        c.send(p.Get());
        const GEXT3REC& b = *static_cast<GEXT3REC*>(p->Msg(MSG_GPGetExtents, nullptr));
        ASSERT_NE(b.valid, 0);
        // The tolerance is 1% of the expected x width. For the circle of radius 2 that is 0.04.
        const double tol = 0.01 * (c.hi.x - c.lo.x);
        // The generator's pi is rounded up, so a half turn overshoots by a hair.
        EXPECT_GE(b.lo.x, c.lo.x - 1e-6);
        EXPECT_GE(b.lo.y, c.lo.y - 1e-6);
        EXPECT_LE(b.hi.x, c.hi.x + 1e-6);
        EXPECT_LE(b.hi.y, c.hi.y + 1e-6);
        EXPECT_NEAR(b.lo.x, c.lo.x, tol);
        EXPECT_NEAR(b.lo.y, c.lo.y, tol);
        EXPECT_NEAR(b.hi.x, c.hi.x, tol);
        EXPECT_NEAR(b.hi.y, c.hi.y, tol);
        EXPECT_EQ(b.lo.z, 0.0);
        EXPECT_EQ(b.hi.z, 0.0);
    }
}

TEST_F(ExtentsTest, ThreeDCurvesCountTheirDepth)
{
    // A quarter turn about x stands the circle in the x-z plane.
    const double h = std::sqrt(0.5);
    // The centre is at z 2 and the radius is 1, so z runs from 1 to 3. y stays at 0 to within 1e-9
    // because the circle's plane holds y.
    GCIR3D c{{0, 0, 2}, 1, {h, h, 0, 0}};
    ext->Msg(MSG_GPCircle3, &c);
    const GEXT3REC& b = Box();
    ASSERT_NE(b.valid, 0);
    EXPECT_NEAR(b.lo.z, 1.0, 0.01);
    EXPECT_NEAR(b.hi.z, 3.0, 0.01);
    EXPECT_NEAR(b.lo.y, 0.0, 1e-9);
    EXPECT_NEAR(b.hi.y, 0.0, 1e-9);
}

TEST_F(ExtentsTest, TextCountsTheFourCornersOfItsFontsBox)
{
    BoxFontDouble font;
    GTEXTGEOM geom{};
    geom.height = 2;
    geom.widthFactor = 1;
    geom.insertPt = {1, 1, 0};
    // "abc" with height 2 at (1, 1): the width 10 gives x from 1 to 11 and the height gives y from
    // 1 to 3. The far fifth point is left out.
    MSGS_GPText2 t{&font, &geom, u"abc", 0};
    ext->Msg(MSG_GPText2, &t);
    ExpectBox(Box(), {1, 1, 0}, {11, 3, 0});
    // The width is measured before the box is asked for, and the processor hands itself to the
    // font as the engine.
    EXPECT_EQ(font.ids, (std::vector<uint32_t>{MSG_FontTextWidth, MSG_FontBox2}));
    EXPECT_EQ(font.engine, ext);

    ObjRef<IGeoProc> p3(MakeGExtents());
    ASSERT_TRUE(p3);
    font.ids.clear();
    geom.insertPt = {0, 5, -1};
    // In 3-D at (0, 5, -1), the box spans x 0 to 10, stays at y 5, and takes z from -1 to 1.
    MSGS_GPText3 t3{&font, &geom, u"abc"};
    p3->Msg(MSG_GPText3, &t3);
    ExpectBox(*static_cast<GEXT3REC*>(p3->Msg(MSG_GPGetExtents, nullptr)), {0, 5, -1}, {10, 5, 1});
    EXPECT_EQ(font.ids, (std::vector<uint32_t>{MSG_FontTextWidth3, MSG_FontBox3}));

    // Without a font there is nothing to measure.
    ObjRef<IGeoProc> none(MakeGExtents());
    // With a null font the box stays invalid.
    MSGS_GPText2 nofont{nullptr, &geom, u"abc", 0};
    none->Msg(MSG_GPText2, &nofont);
    EXPECT_EQ(static_cast<GEXT3REC*>(none->Msg(MSG_GPGetExtents, nullptr))->valid, 0);
}

TEST_F(ExtentsTest, ShadowsGroupsAndStateLeaveTheBoxAlone)
{
    Point3(1, 2, 3);
    // The shadow data lies far outside (1, 2, 3), so counting any of it would widen the box.
    GEXT3 shadowBox{{-100, -100, -100}, {100, 100, 100}};
    GPOINT2D far[] = {{-50, -50}, {50, 50}};
    MSGS_GPShadowPolygon2 poly{2, far, &shadowBox};
    MSGS_GPRect2 rect{-50, 50, 100, 100};
    struct Ignored {
        uint32_t id;
        void* parm;
    };
    // Each of these ids must answer null and leave the box at the single point (1, 2, 3).
    const Ignored ignored[] = {
        {MSG_GPBeginShadow, &shadowBox},
        {MSG_GPShadowRect2, &rect},
        {MSG_GPShadowRoundRect2, &rect},
        {MSG_GPShadowCircle2, &rect},
        {MSG_GPShadowEllipse2, &rect},
        {MSG_GPShadowPolygon2, &poly},
        {MSG_GPEndShadow, nullptr},
        {MSG_GPBeginGroup, nullptr},
        {MSG_GPInGroup, nullptr},
        {MSG_GPEndGroup, nullptr},
        {MSG_GPFillPoints, nullptr},
        {MSG_GPClearPoints, nullptr},
        {MSG_GPSetLineColor, MsgParm(0xFF0000u)},
        {MSG_GPSetLineWeight, MsgParm(3u)},
        {MSG_GPXHCsr2, far},
        {MSG_GPSetView, nullptr},
    };
    for (const Ignored& i : ignored) {
        SCOPED_TRACE(i.id);
        EXPECT_EQ(ext->Msg(i.id, i.parm), nullptr);
        ExpectBox(Box(), {1, 2, 3}, {1, 2, 3});
    }
}

TEST_F(ExtentsTest, KeepsTheEntitySheetAndClearMode)
{
    SessionDouble entity;
    // Entity, sheet and clear mode each read back what was set, and none of them makes the box
    // valid.
    EXPECT_EQ(ext->Msg(MSG_GPSetEntity, &entity), nullptr);
    EXPECT_EQ(ext->Msg(MSG_GPGetEntity, nullptr), &entity);
    EXPECT_EQ(ext->Msg(MSG_ViewSetSheet, MsgParm(7u)), nullptr);
    EXPECT_EQ(MsgU32(ext->Msg(MSG_ViewGetSheet, nullptr)), 7u);
    EXPECT_EQ(ext->Msg(MSG_ViewSetClearMode, MsgParm(2u)), nullptr);
    EXPECT_EQ(MsgU32(ext->Msg(MSG_ViewGetClearMode, nullptr)), 2u);
    EXPECT_EQ(Box().valid, 0);
}

// Records without their payload change nothing and never crash.
TEST_F(ExtentsTest, MissingRecordsAddNothing)
{
    // Each of these ids is sent with a null record.
    const uint32_t ids[] = {MSG_GPRect2, MSG_GPPoint2, MSG_GPLine2, MSG_GPPolyline2, MSG_GPCircle2,
                            MSG_GPArc2, MSG_GPText2, MSG_GPText3, MSG_GPPoint3, MSG_GPLine3,
                            MSG_GPPolygon3, MSG_GPEllArc3, MSG_GPBox3, MSG_GPImage2};
    for (uint32_t id : ids) {
        SCOPED_TRACE(id);
        ext->Msg(id, nullptr);
    }
    // A count of 5 with a null point array must add nothing.
    MSGS_GPPointList2 nopoints{5, nullptr};
    ext->Msg(MSG_GPPolyline2, &nopoints);
    EXPECT_EQ(Box().valid, 0);
}

} // namespace
