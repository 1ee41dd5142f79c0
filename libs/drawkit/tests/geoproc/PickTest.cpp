// The pick processor: the 9 x 9 point box and the window box, points, lines
// through the box, filled shapes by pick mode, the small-circle diameter,
// text by its base line, which entity is reported, box culling and the model
// transform taken from the view.
#include <gtest/gtest.h>

#include <basekit/core/ObjRef.h>
#include <basekit/geometry/ITMStack.h>

#include <functional>
#include <vector>

#include "GeoFixture.h"

namespace {

// The default view of a 400 x 300 device: 50 pixels a unit, the origin at
// pixel (200, 150), y up.
constexpr double kPixelsPerUnit = 50.0;
// The device pixel that world (0, 0) maps to; y grows downward in pixels and upward in world
// units.
constexpr double kOriginX = 200.0;
constexpr double kOriginY = 150.0;

// Device pixel to world point: (100, 100) gives ((100 - 200) / 50, (150 - 100) / 50) = (-2, 1).
GPOINT2D W(double px, double py)
{
    return GPOINT2D{(px - kOriginX) / kPixelsPerUnit, (kOriginY - py) / kPixelsPerUnit};
}

GPOINT3D W3(double px, double py, double z = 0)
{
    GPOINT2D p = W(px, py);
    return GPOINT3D{p.x, p.y, z};
}

// Turns a pixel length into world units: the 4-pixel half-width of the pick box is 0.08.
double Units(double pixels) { return pixels / kPixelsPerUnit; }

// A font whose text base line runs from the insertion point 10 units right;
// the letters stand above it.
class BaselineFontDouble : public IMObject {
public:
    // Records every id it receives, so a test can check exactly which font messages the pick sent
    // and in what order.
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        switch (id) {
        case MSG_FontTextWidth:
        case MSG_FontTextWidth3:
            *static_cast<MSGS_FontMeasure*>(parm)->width = kWidth;
            return nullptr;
        case MSG_FontBaseline2: {
            auto* m = static_cast<MSGS_FontBox*>(parm);
            auto* out = static_cast<GPOINT2D*>(m->out);
            // The base line starts at the insertion point and runs m->width along x, whatever
            // width the pick passes in.
            out[0] = {m->geom->insertPt.x, m->geom->insertPt.y};
            out[1] = {m->geom->insertPt.x + m->width, m->geom->insertPt.y};
            return nullptr;
        }
        case MSG_FontBaseline3: {
            auto* m = static_cast<MSGS_FontBox*>(parm);
            auto* out = static_cast<GPOINT3D*>(m->out);
            out[0] = m->geom->insertPt;
            out[1] = m->geom->insertPt;
            out[1].x += m->width;
            return nullptr;
        }
        }
        return nullptr;
    }
    // The width both measuring messages report.
    static constexpr double kWidth = 1.0;
    std::vector<uint32_t> ids;
};

// A view that is not the drawing engine: it hands every message to the
// engine, so the pick converts one message a point through it.
class ForwardingView : public IGeoProc {
public:
    // m_to is not owned and must outlive the view.
    explicit ForwardingView(IGeoProc* to) : m_to(to) {}
    void* Msg(uint32_t id, void* parm) override { return m_to->Msg(id, parm); }

private:
    IGeoProc* m_to;
};

class PickTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        // Binds the fixture before every test, so PointPick always has the engine to pick through.
        Bind();
    }
    // A point pick at the pixel (px, py).
    ObjRef<IGeoProc> PointPick(double px, double py, uint32_t mode = 1)
    {
        // Makes a point pick at the pixel and sets its mode; mode 1 is the default that hits
        // filled areas anywhere inside them.
        GPOINT3D pt = W3(px, py);
        ObjRef<IGeoProc> pick(MakeGPick(engine, &pt));
        EXPECT_TRUE(pick);
        if (pick)
            pick->Msg(MSG_GPSetPickMode, MsgParm(mode));
        // A failed creation is reported by the EXPECT and comes back as an empty reference.
        return pick;
    }
    // The hit flag is read back as a uint32; any nonzero value counts as a hit.
    static bool Hit(IGeoProc* p) { return MsgU32(p->Msg(MSG_GPGetPickHit, nullptr)) != 0; }
};

TEST_F(PickTest, TheTestPixelsMapAsTheViewDoes)
{
    // Round-trips pixels through W and the fixture's Dev, so the pixel expectations in the other
    // tests rest on the same mapping the view uses.
    const std::pair<int32_t, int32_t> px[] = {{100, 100}, {104, 100}, {95, 96}, {0, 0}, {399, 299}};
    for (auto [x, y] : px) {
        GPOINT2D p = W(x, y);
        EXPECT_EQ(Dev(p.x, p.y), std::make_pair(x, y));
    }
}

TEST_F(PickTest, AnswersAsThePickProcessor)
{
    auto pick = PointPick(100, 100);
    EXPECT_EQ(pick->Msg(MSG_GPIsPick, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(pick->Msg(MSG_GPIsDraw, nullptr), nullptr);
    EXPECT_EQ(pick->Msg(MSG_GPIsExtents, nullptr), nullptr);
    EXPECT_FALSE(Hit(pick.Get()));
    EXPECT_EQ(MsgU32(pick->Msg(MSG_GPGetPickMode, nullptr)), 1u);
    GPOINT3D pt{0, 0, 0};
    // Creation fails with a null view, a null point, or an explicit null second corner.
    EXPECT_EQ(MakeGPick(nullptr, &pt), nullptr);
    EXPECT_EQ(MakeGPick(engine, nullptr), nullptr);
    EXPECT_EQ(MakeGPick(engine, &pt, nullptr), nullptr);
}

struct PrimCase {
    const char* name;
    std::function<void(IGeoProc*)> send;
    bool hit;
};

TEST_F(PickTest, PrimitivesAgainstTheNineByNineBox)
{
    // The pick is at pixel (100, 100): the box runs from 96 to 104 both ways.
    const PrimCase cases[] = {
        {"point 4 px right", [](IGeoProc* p) { GPOINT2D a = W(104, 100); p->Msg(MSG_GPPoint2, &a); }, true},
        {"point 5 px right", [](IGeoProc* p) { GPOINT2D a = W(105, 100); p->Msg(MSG_GPPoint2, &a); }, false},
        {"point on the corner", [](IGeoProc* p) { GPOINT2D a = W(96, 104); p->Msg(MSG_GPPoint2, &a); }, true},
        {"point 5 px up", [](IGeoProc* p) { GPOINT2D a = W(100, 95); p->Msg(MSG_GPPoint2, &a); }, false},
        {"3-D point inside", [](IGeoProc* p) { GPOINT3D a = W3(98, 103, 7); p->Msg(MSG_GPPoint3, &a); }, true},
        {"line through the box, no end inside",
         [](IGeoProc* p) { GLINE2D l{W(60, 80), W(140, 120)}; p->Msg(MSG_GPLine2, &l); }, true},
        {"line with both ends above the box",
         [](IGeoProc* p) { GLINE2D l{W(0, 10), W(300, 90)}; p->Msg(MSG_GPLine2, &l); }, false},
        {"line passing by the corner",
         [](IGeoProc* p) { GLINE2D l{W(90, 100), W(100, 90)}; p->Msg(MSG_GPLine2, &l); }, false},
        {"line cutting the corner",
         [](IGeoProc* p) { GLINE2D l{W(90, 104), W(104, 90)}; p->Msg(MSG_GPLine2, &l); }, true},
        {"vertical line through", [](IGeoProc* p) { GLINE2D l{W(101, 0), W(101, 299)}; p->Msg(MSG_GPLine2, &l); },
         true},
        {"line by coordinates",
         [](IGeoProc* p) {
             // From (0, 100) to (399, 102) the line is at about row 100.5 where it crosses column
             // 100, inside the box.
             GPOINT2D a = W(0, 100), b = W(399, 102);
             MSGS_GPLineXY2 l{a.x, a.y, b.x, b.y};
             p->Msg(MSG_GPLine2XY, &l);
         },
         true},
        {"3-D line through", [](IGeoProc* p) { p->GPLine3(W3(100, 0, 1), W3(100, 299, -1)); }, true},
        {"open list misses its closing side",
         [](IGeoProc* p) {
             // Three sides lie well off the box; only the closing side from (150, 100) back to
             // (80, 100) would cross the pick.
             GPOINT2D pts[] = {W(80, 100), W(80, 150), W(150, 150), W(150, 100)};
             MSGS_GPPointList2 m{4, pts};
             p->Msg(MSG_GPPolygon2, &m);
         },
         false},
        {"closed list hits on its closing side",
         [](IGeoProc* p) {
             // Repeating the first point makes the last segment that closing side, and it runs
             // through the pick.
             GPOINT2D pts[] = {W(80, 100), W(80, 150), W(150, 150), W(150, 100), W(80, 100)};
             MSGS_GPPointList2 m{5, pts};
             p->Msg(MSG_GPPolyline2, &m);
         },
         true},
        {"one-point list", [](IGeoProc* p) { GPOINT2D a = W(103, 97); MSGS_GPPointList2 m{1, &a}; p->Msg(MSG_GPPolyline2, &m); },
         true},
        {"rectangle outline",
         [](IGeoProc* p) {
             // The left side runs down pixel column 100 from row 50 to row 150, passing through
             // the pick.
             GPOINT2D tl = W(100, 50);
             MSGS_GPRect2 r{tl.x, tl.y, Units(100), Units(100)};
             p->Msg(MSG_GPRect2, &r);
         },
         true},
        {"circle through the box",
         [](IGeoProc* p) { GCIR2D c{W(150, 100), Units(50)}; p->Msg(MSG_GPCircle2, &c); }, true},
        {"circle around the box",
         [](IGeoProc* p) { GCIR2D c{W(100, 100), Units(50)}; p->Msg(MSG_GPCircle2, &c); }, false},
        {"arc on the near side",
         [](IGeoProc* p) { GARC2D a{W(150, 100), Units(50), 3.141592654 / 2, 3.141592654}; p->Msg(MSG_GPArc2, &a); },
         true},
        {"arc on the far side",
         [](IGeoProc* p) { GARC2D a{W(150, 100), Units(50), -3.141592654 / 2, 3.141592654}; p->Msg(MSG_GPArc2, &a); },
         false},
        {"ellipse through",
         [](IGeoProc* p) { GELIP2D e{W(160, 100), Units(60), 0.5, 0}; p->Msg(MSG_GPEllipse2, &e); }, true},
        {"box edge through",
         [](IGeoProc* p) {
             // A pushed level moves the box's corner to pixel (100, 200); its edge rises up column
             // 100 to row 50. Popping is needed because the pick shares the engine's stack with
             // every later case.
             ITMStack* tm = p->GPGetTMStack();
             tm->Msg(MSG_TMPush, nullptr);
             GPOINT2D o = W(100, 200);
             double shift[3] = {o.x, o.y, 0};
             tm->Msg(MSG_TMTranslate, shift);
             GPOINT3D c{Units(50), Units(150), 1};
             p->Msg(MSG_GPBox3, &c);
             tm->Msg(MSG_TMPop, nullptr);
         },
         true},
        {"image outline",
         [](IGeoProc* p) { MSGS_GPImage2 m{nullptr, W(0, 100), W(300, 200)}; p->Msg(MSG_GPImage2, &m); }, true},
        {"image around the box",
         [](IGeoProc* p) { MSGS_GPImage2 m{nullptr, W(0, 0), W(300, 200)}; p->Msg(MSG_GPImage2, &m); }, false},
        {"far line across", [](IGeoProc* p) { GLINE2D l{{-1e7, W(0, 100).y}, {1e7, W(0, 100).y}}; p->Msg(MSG_GPLine2, &l); },
         true},
        {"a long list crossing between its 64th and 65th points",
         [](IGeoProc* p) {
             // Only points 64 and 65, at (60, 60) and (140, 140), form a segment through (100,
             // 100); every other point lies on row 20, 76 pixels above the box.
             std::vector<GPOINT2D> pts;
             for (int i = 0; i < 63; ++i)
                 pts.push_back(W(i, 20));
             pts.push_back(W(60, 60));
             pts.push_back(W(140, 140));
             for (int i = 65; i < 100; ++i)
                 pts.push_back(W(200 + i, 20));
             MSGS_GPPointList2 m{uint32_t(pts.size()), pts.data()};
             p->Msg(MSG_GPPolyline2, &m);
         },
         true},
        {"a list moved onto the box by a pushed level",
         [](IGeoProc* p) {
             // The pushed level shifts the vertical list 100 pixels left, from column 200 onto
             // column 100.
             ITMStack* tm = p->GPGetTMStack();
             tm->Msg(MSG_TMPush, nullptr);
             double shift[3] = {Units(-100), 0, 0};
             tm->Msg(MSG_TMTranslate, shift);
             GPOINT2D pts[] = {W(200, 0), W(200, 299)};
             MSGS_GPPointList2 m{2, pts};
             p->Msg(MSG_GPPolyline2, &m);
             tm->Msg(MSG_TMPop, nullptr);
         },
         true},
        {"a translation of level 0 moves nothing",
         [](IGeoProc* p) {
             // Translating without a push leaves the list at column 200, so it misses; the
             // identity afterwards keeps the shared stack clean for later cases.
             ITMStack* tm = p->GPGetTMStack();
             double shift[3] = {Units(-100), 0, 0};
             tm->Msg(MSG_TMTranslate, shift);
             GPOINT2D pts[] = {W(200, 0), W(200, 299)};
             MSGS_GPPointList2 m{2, pts};
             p->Msg(MSG_GPPolyline2, &m);
             tm->Msg(MSG_TMIdentity, nullptr);
         },
         false},
    };
    // The engine converts whole lists for the pick; any other view is asked
    // point by point. Both give the same answers.
    ForwardingView other(engine);
    // Every case runs twice: once on a pick made over the engine, once on a pick made over the
    // forwarding view.
    for (const PrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pick = PointPick(100, 100);
        c.send(pick.Get());
        EXPECT_EQ(Hit(pick.Get()), c.hit);
        GPOINT3D pt = W3(100, 100);
        ObjRef<IGeoProc> viaOther(MakeGPick(&other, &pt));
        ASSERT_TRUE(viaOther);
        c.send(viaOther.Get());
        EXPECT_EQ(Hit(viaOther.Get()), c.hit) << "through a view that is not the engine";
    }
}

// Filled shapes by pick mode: a rectangle from pixel (50, 50) to (150, 150)
// and a circle of 40 pixels round (100, 100), picked in their middle and on
// their border.
TEST_F(PickTest, FilledShapesFollowThePickMode)
{
    // The filled rectangle covers pixels (50, 50) to (150, 150), so (53, 100) is 3 pixels inside
    // its left side.
    auto fillRect = [](IGeoProc* p) {
        GPOINT2D tl = W(50, 50);
        MSGS_GPRect2 r{tl.x, tl.y, Units(100), Units(100)};
        p->Msg(MSG_GPFillRect2, &r);
    };
    auto fillCircle = [](IGeoProc* p) {
        GCIR2D c{W(100, 100), Units(40)};
        p->Msg(MSG_GPFillCircle2, &c);
    };
    auto fillEllipse = [](IGeoProc* p) {
        // A pick 30 pixels below the centre misses even though 30 is less than the 40-pixel axis.
        GELIP2D e{W(100, 100), Units(40), 0.5, 0};
        p->Msg(MSG_GPFillEllipse2, &e);
    };
    auto fillPolygon = [](IGeoProc* p) {
        // A closed triangle. At row 130 its left side is at column 90, so the pick at (60, 130) is
        // 30 pixels outside it.
        GPOINT2D pts[] = {W(50, 50), W(150, 50), W(100, 150), W(50, 50)};
        MSGS_GPPointList2 m{4, pts};
        p->Msg(MSG_GPFillPolygon2, &m);
    };
    struct ModeCase {
        const char* name;
        std::function<void(IGeoProc*)> send;
        uint32_t mode;
        double px, py;
        bool hit;
    };
    // With the rectangle, mode 0 behaves like outlines; with the circle, mode 0 hits the middle as
    // areas do.
    const ModeCase cases[] = {
        {"rectangle middle, areas", fillRect, 1, 100, 100, true},
        {"rectangle border, areas", fillRect, 1, 53, 100, true},
        {"rectangle middle, outlines", fillRect, 2, 100, 100, false},
        {"rectangle border, outlines", fillRect, 2, 150, 100, true},
        {"rectangle middle, mode 0", fillRect, 0, 100, 100, false},
        {"rectangle border, mode 0", fillRect, 0, 100, 150, true},
        {"circle middle, areas", fillCircle, 1, 100, 100, true},
        {"circle middle, outlines", fillCircle, 2, 100, 100, false},
        {"circle border, outlines", fillCircle, 2, 140, 100, true},
        {"circle middle, mode 0", fillCircle, 0, 100, 100, true},
        {"circle outside", fillCircle, 1, 200, 100, false},
        {"ellipse middle, areas", fillEllipse, 1, 100, 100, true},
        {"ellipse middle, outlines", fillEllipse, 2, 100, 100, false},
        {"ellipse beyond its minor axis", fillEllipse, 1, 100, 130, false},
        {"triangle middle, mode 0", fillPolygon, 0, 100, 90, true},
        {"triangle middle, outlines", fillPolygon, 2, 100, 90, false},
        {"beside the triangle's slope", fillPolygon, 1, 60, 130, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh pick at its own pixel and mode, so no hit carries over.
        auto pick = PointPick(c.px, c.py, c.mode);
        c.send(pick.Get());
        EXPECT_EQ(Hit(pick.Get()), c.hit);
    }
}

// A filled circle of 1 pixel radius inside the box but off its centre: the
// area test misses, the horizontal diameter is found.
TEST_F(PickTest, ASmallFilledCircleIsHitByItsDiameter)
{
    auto pick = PointPick(100, 100);
    GCIR2D c{W(103, 97), Units(1)};
    pick->Msg(MSG_GPFillCircle2, &c);
    EXPECT_TRUE(Hit(pick.Get()));

    // A diameter from column 109 to 111 lies wholly beyond column 104.
    auto far = PointPick(100, 100);
    GCIR2D away{W(110, 97), Units(1)};
    far->Msg(MSG_GPFillCircle2, &away);
    EXPECT_FALSE(Hit(far.Get()));
}

TEST_F(PickTest, AThreePointFilledListNeverHitsNorClearsAHit)
{
    auto pick = PointPick(100, 100);
    // The first and last points are the same, and the segment from (0, 0) to (300, 300) passes
    // through (100, 100), yet the filled form must not hit.
    GPOINT2D pts[] = {W(0, 0), W(300, 300), W(0, 0)};
    MSGS_GPPointList2 m{3, pts};
    pick->Msg(MSG_GPFillPolygon2, &m);
    EXPECT_FALSE(Hit(pick.Get()));
    GPOINT2D a = W(100, 100);
    pick->Msg(MSG_GPPoint2, &a);
    ASSERT_TRUE(Hit(pick.Get()));
    // The degenerate list leaves an existing hit standing.
    pick->Msg(MSG_GPFillPolygon2, &m);
    EXPECT_TRUE(Hit(pick.Get()));
}

TEST_F(PickTest, TextIsHitOnlyAlongItsBaseLine)
{
    BaselineFontDouble font;
    GTEXTGEOM geom{};
    // The letters stand 20 pixels high above the base line, so (100, 95) is inside them but 15
    // pixels above the base line.
    geom.height = Units(20);
    geom.widthFactor = 1;
    struct TextCase {
        const char* name;
        double px, py;    // the pick; the base line runs right from (80, 110)
        bool hit;
    };
    const TextCase cases[] = {
        {"on the base line", 100, 110, true},
        {"inside the letters above it", 100, 95, false},
        {"just within 4 px above", 100, 106, true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The insertion point is set again for each case before both the 2-D and 3-D sends.
        geom.insertPt = W3(80, 110);
        auto pick = PointPick(c.px, c.py);
        font.ids.clear();
        MSGS_GPText2 t{&font, &geom, u"ab", 0};
        pick->Msg(MSG_GPText2, &t);
        EXPECT_EQ(Hit(pick.Get()), c.hit);
        // 2-D text must measure and ask for the base line with exactly these two messages; the 3-D
        // form uses the 3 variants.
        EXPECT_EQ(font.ids, (std::vector<uint32_t>{MSG_FontTextWidth, MSG_FontBaseline2}));

        auto pick3 = PointPick(c.px, c.py);
        font.ids.clear();
        MSGS_GPText3 t3{&font, &geom, u"ab"};
        pick3->Msg(MSG_GPText3, &t3);
        EXPECT_EQ(Hit(pick3.Get()), c.hit);
        EXPECT_EQ(font.ids, (std::vector<uint32_t>{MSG_FontTextWidth3, MSG_FontBaseline3}));
    }
}

TEST_F(PickTest, TheFirstEntityHitIsReported)
{
    // Three distinct objects serve only as entity identities, compared by address.
    SessionDouble a, b, whole;
    auto pick = PointPick(100, 100);
    GPOINT2D on = W(100, 100);
    // A composite naming itself before anything was hit changes nothing.
    pick->Msg(MSG_GPSetPickEnt, &whole);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), nullptr);

    // SetEntity names the entity now being drawn; a later hit records it as the picked one.
    pick->Msg(MSG_GPSetEntity, &a);
    EXPECT_EQ(pick->Msg(MSG_GPGetEntity, nullptr), &a);
    pick->Msg(MSG_GPPoint2, &on);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), &a);
    // B drawn after A without a reset: A stays.
    pick->Msg(MSG_GPSetEntity, &b);
    pick->Msg(MSG_GPPoint2, &on);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), &a);
    // After a hit the composite replaces its part.
    pick->Msg(MSG_GPSetPickEnt, &whole);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), &whole);
    // SetHitEnt replaces the reported entity directly.
    pick->Msg(MSG_GPSetHitEnt, &b);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), &b);

    // A reset clears the hit, the picked entity and the current entity.
    pick->Msg(MSG_GPResetPick, nullptr);
    EXPECT_FALSE(Hit(pick.Get()));
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), nullptr);
    EXPECT_EQ(pick->Msg(MSG_GPGetEntity, nullptr), nullptr);
    // A miss records nothing.
    pick->Msg(MSG_GPSetEntity, &b);
    GPOINT2D off = W(200, 200);
    pick->Msg(MSG_GPPoint2, &off);
    EXPECT_EQ(pick->Msg(MSG_GPGetPickEnt, nullptr), nullptr);
}

TEST_F(PickTest, BoxesWhollyBeyondOneEdgeAreCulled)
{
    auto pick = PointPick(100, 100);
    struct CullCase {
        const char* name;
        GEXT3REC box;
        bool outside;
    };
    // The third field marks whether the box is valid; with 0 the far box is not culled. The last
    // box's corner (99, 101) lies inside the pick box.
    const CullCase cases[] = {
        {"far box not yet valid", {W3(300, 250), W3(350, 200), 0}, false},
        {"far box right and below", {W3(300, 250), W3(350, 200), 1}, true},
        {"box over the pick", {W3(50, 150), W3(150, 50), 1}, false},
        {"box left of the pick but spanning its rows", {W3(0, 200), W3(50, 0), 1}, true},
        {"box above the pick, spanning its columns", {W3(50, 90), W3(150, 0), 1}, true},
        {"box reaching into the pick from below left", {W3(0, 250), W3(99, 101), 1}, false},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Msg takes a non-const pointer, hence the cast of the case's const box.
        EXPECT_EQ(pick->Msg(MSG_GPIsBoxOutside, const_cast<GEXT3REC*>(&c.box)) != nullptr, c.outside);
    }
}

TEST_F(PickTest, AWindowPickSpansItsCornersInEitherOrder)
{
    struct WinCase {
        const char* name;
        double x1, y1, x2, y2;
    };
    const WinCase windows[] = {
        {"top left first", 50, 50, 150, 120},
        {"bottom right first", 150, 120, 50, 50},
        {"top right first", 150, 50, 50, 120},
    };
    for (const WinCase& w : windows) {
        SCOPED_TRACE(w.name);
        GPOINT3D a = W3(w.x1, w.y1), b = W3(w.x2, w.y2);
        ObjRef<IGeoProc> pick(MakeGPick(engine, &a, &b));
        ASSERT_TRUE(pick);
        // (150, 120) is the window's corner pixel and counts as inside; one pixel further is
        // outside, so the window gets no 4-pixel margin.
        GPOINT2D inside = W(150, 120), outside = W(151, 120);
        pick->Msg(MSG_GPPoint2, &outside);
        EXPECT_FALSE(Hit(pick.Get()));
        // A line crossing the window without an end in it is hit.
        GLINE2D across{W(0, 60), W(399, 60)};
        pick->Msg(MSG_GPLine2, &across);
        EXPECT_TRUE(Hit(pick.Get()));
        // Clears the line's hit so the inside point is tested on its own.
        pick->Msg(MSG_GPResetPick, nullptr);
        pick->Msg(MSG_GPPoint2, &inside);
        EXPECT_TRUE(Hit(pick.Get()));
    }
}

TEST_F(PickTest, ModelTransformsLandOnTheViewsStack)
{
    auto pick = PointPick(100, 100);
    ITMStack* tm = pick->GPGetTMStack();
    // The pick hands out the engine's own stack, so a transform pushed here moves what the engine
    // converts.
    EXPECT_EQ(tm, engine->GPGetTMStack());
    ASSERT_NE(tm, nullptr);
    tm->Msg(MSG_TMPush, nullptr);
    double shift[3] = {Units(50), 0, 0};
    // 50 pixels right moves the point at (50, 100) onto the pick.
    tm->Msg(MSG_TMTranslate, shift);
    GPOINT2D left = W(50, 100);
    pick->Msg(MSG_GPPoint2, &left);
    tm->Msg(MSG_TMPop, nullptr);
    // The hit was recorded while the level was pushed and stays after the pop.
    EXPECT_TRUE(Hit(pick.Get()));
}

TEST_F(PickTest, KeepsTheSheetClearModeAndIgnoresDrawingState)
{
    auto pick = PointPick(100, 100);
    // Sheet and clear mode are stored and returned as set, and the setters answer null.
    EXPECT_EQ(pick->Msg(MSG_ViewSetSheet, MsgParm(3u)), nullptr);
    EXPECT_EQ(MsgU32(pick->Msg(MSG_ViewGetSheet, nullptr)), 3u);
    EXPECT_EQ(pick->Msg(MSG_ViewSetClearMode, MsgParm(1u)), nullptr);
    EXPECT_EQ(MsgU32(pick->Msg(MSG_ViewGetClearMode, nullptr)), 1u);
    const uint32_t ignored[] = {MSG_GPInGroup, MSG_GPBeginGroup, MSG_GPEndGroup, MSG_GPSetLineColor,
                                MSG_GPFillPoints, MSG_GPClearPoints};
    // Drawing-state ids are accepted and answer null.
    for (uint32_t id : ignored)
        EXPECT_EQ(pick->Msg(id, nullptr), nullptr) << id;
    const uint32_t noRecord[] = {MSG_GPPoint2, MSG_GPLine2, MSG_GPLine2XY, MSG_GPPolyline2, MSG_GPFillPolygon2,
                                 MSG_GPRect2, MSG_GPFillRect2, MSG_GPCircle2, MSG_GPFillCircle2, MSG_GPText2,
                                 MSG_GPPoint3, MSG_GPLine3, MSG_GPLine3Pts, MSG_GPPolyline3, MSG_GPArc3,
                                 MSG_GPText3, MSG_GPBox3, MSG_GPImage2};
    // Each primitive id is sent with a null parameter, and none of them may record a hit.
    for (uint32_t id : noRecord)
        pick->Msg(id, nullptr);
    EXPECT_FALSE(Hit(pick.Get()));
}

} // namespace
