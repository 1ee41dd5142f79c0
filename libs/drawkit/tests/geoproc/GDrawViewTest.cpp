// The drawing engine's view: binding, fitting, conversions both ways,
// panning, zooming, the standard views, colours, the pen and the point
// buffer.
#include "GeoFixture.h"

#include <cmath>

namespace {

// Adds nothing to GeoFixture; each test starts unbound and calls Bind itself, so the device size
// and the fitted view are chosen per test.
class GDrawViewTest : public GeoFixture {};

// A document that answers its line-weight factor.
class DocDouble : public IMObject {
public:
    explicit DocDouble(uint32_t scale) : m_scale(scale) {}
    // Answers MSG_DocGetPixelScale with its factor packed by MsgParm and nullptr for every other
    // id, so the engine sees a document that knows only its line-weight factor.
    void* Msg(uint32_t id, void*) override { return id == MSG_DocGetPixelScale ? MsgParm(m_scale) : nullptr; }

private:
    uint32_t m_scale;
};

TEST_F(GDrawViewTest, TheDefaultViewMapsTheOriginToTheDeviceCentre)
{
    Bind();
    // With Bind's 400x300 device and the fitted 8x6 view, one unit is 50 pixels. So (1,0) lands at
    // 200+50 = 250, and (0,1) lands at 150-50 = 100 because device y grows downward. (4,3) lands
    // at (400,0), one column past the rectangle's last, 399.
    struct {
        double x, y;
        int32_t px, py;
    } cases[] = {
        {0, 0, 200, 150}, {4, 3, 400, 0}, {-4, -3, 0, 300}, {1, 0, 250, 150}, {0, 1, 200, 100},
    };
    for (auto& c : cases) {
        // Dev converts through GPWorldToDev2; the coordinates streamed after each check name the
        // failing case.
        auto d = Dev(c.x, c.y);
        EXPECT_EQ(d.first, c.px) << c.x << "," << c.y;
        EXPECT_EQ(d.second, c.py) << c.x << "," << c.y;
    }
}

TEST_F(GDrawViewTest, AViewIsFittedToTheDevicesAspect)
{
    // A requested view is widened or heightened to the device's aspect. For example, 8x8 on a
    // 400x200 device keeps its height 8 and widens to 16, and 10x1 on a square device grows its
    // height to 10.
    struct {
        double w, h;
        int32_t devW, devH;
        double fw, fh;
    } cases[] = {
        {10, 1, 100, 100, 10, 10},
        {1, 10, 100, 100, 10, 10},
        {8, 6, 400, 300, 8, 6},
        {8, 8, 400, 200, 16, 8},
    };
    for (auto& c : cases) {
        Bind(c.devW, c.devH);
        TopView(0, 0, c.w, c.h, false);
        double w = 0, h = 0;
        // MSG_GPGetViewSize writes the fitted size through the two pointers it is given.
        MSGS_GPViewSize m{&w, &h};
        engine->Msg(MSG_GPGetViewSize, &m);
        EXPECT_DOUBLE_EQ(w, c.fw) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(h, c.fh) << c.w << "x" << c.h;
        // The requested size stays in the record.
        GVIEW req{};
        engine->Msg(MSG_GPGetViewReqSize, &req);
        // The request is kept apart from the fitted size: 10x1 reads back as 10x1, although the
        // view shows 10x10.
        EXPECT_EQ(req.width, c.w);
        EXPECT_EQ(req.height, c.h);
    }
}

TEST_F(GDrawViewTest, APixelTakenToTheWorldAndBackIsTheSamePixel)
{
    Bind(640, 480);
    // The requested 77x33 is wider than the device's 4:3, so the fitted view is taller than asked
    // and a pixel is no whole number of units. Even so, the corner pixels (0,0) and (639,479) must
    // come back exactly.
    TopView(123.5, -40.25, 77, 33, false);
    const int32_t pixels[][2] = {{0, 0}, {639, 479}, {320, 240}, {17, 401}, {600, 3}};
    for (auto& p : pixels) {
        GPOINT3D w;
        engine->GPDevToWorld3(p, &w);
        int32_t back[2];
        engine->GPWorldToDev3(w, back);
        EXPECT_EQ(back[0], p[0]);
        EXPECT_EQ(back[1], p[1]);
    }
}

TEST_F(GDrawViewTest, FarWorldPointsAreClampedToThePixelRange)
{
    Bind();
    // A huge x lies far right, and a huge negative y lies far below because device y grows
    // downward, so both clamp to INT32_MAX; a NaN coordinate gives 0.
    auto far = Dev(1e300, -1e300);
    EXPECT_EQ(far.first, INT32_MAX);
    EXPECT_EQ(far.second, INT32_MAX);
    auto nan = Dev(std::nan(""), 0);
    EXPECT_EQ(nan.first, 0);
}

TEST_F(GDrawViewTest, ADeviceRectangleUnderOnePixelBindsAsOne)
{
    // Right 2 and bottom 1 lie before left and top 5, so these edges give no positive width or
    // height. The engine still reports a 1x1 device and a finite, positive unit per pixel.
    int32_t r[4] = {5, 5, 2, 1};
    engine->GPSetDevice(&draw, r, 96, 96);
    engine->GPSetView(nullptr);
    double u = engine->GPUnitsPerPixel();
    EXPECT_TRUE(std::isfinite(u));
    EXPECT_GT(u, 0.0);
    MSGS_GPViewInfo info{};
    engine->Msg(MSG_GPGetViewInfo, &info);
    EXPECT_EQ(info.devWidth, 1);
    EXPECT_EQ(info.devHeight, 1);
}

TEST_F(GDrawViewTest, TheStandardViewsGiveTheirSizesAndMargins)
{
    Bind(400, 300);
    GEXT3 box{{0, 0, 0}, {100, 50, 0}};
    // Kinds 1, 9 and 2 expect the box's 100x50 multiplied by 1.05 twice, giving 110.25x55.125,
    // with depth 52.5. Kind 13 expects it multiplied by 1.05 once, giving 105x52.5, plus two
    // pixels of that width (2*105/400 = 0.525) on each side length, with depth 0.
    struct {
        int32_t kind;
        double w, h, d, cz;
        uint8_t flat;
    } cases[] = {
        {1, 110.25, 55.125, 52.5, 0, 0},
        {13, 105 + 2 * 105.0 / 400, 52.5 + 2 * 105.0 / 400, 0, 0, 1},
        {9, 110.25, 55.125, 52.5, 0, 1},
        {2, 110.25, 55.125, 52.5, 0, 0},
    };
    for (auto& c : cases) {
        // Each kind starts from the same plain 8x6 top view, since the standard view writes its
        // result into the fixture's record.
        TopView(0, 0, 8, 6, false);
        MSGS_GPStdView m{c.kind, &box, 0};
        engine->Msg(MSG_GPStdView, &m);
        EXPECT_DOUBLE_EQ(view.width, c.w) << c.kind;
        EXPECT_DOUBLE_EQ(view.height, c.h) << c.kind;
        EXPECT_DOUBLE_EQ(view.depth, c.d) << c.kind;
        EXPECT_DOUBLE_EQ(view.center[2], c.cz) << c.kind;
        EXPECT_EQ(view.valid, 1) << c.kind;
        EXPECT_DOUBLE_EQ(view.fov, 0.785398163) << c.kind;
    }
}

TEST_F(GDrawViewTest, SideViewsLookAlongTheirAxisWithZUp)
{
    Bind(400, 400);
    GEXT3 box{{0, 0, 0}, {10, 10, 10}};
    struct {
        int32_t kind;
        GPOINT3D right;   // a point that shows right of the centre
    } cases[] = {{5, {10, 5, 5}}, {6, {0, 5, 5}}, {3, {5, 0, 5}}, {4, {5, 10, 5}}};
    for (auto& c : cases) {
        TopView(0, 0, 8, 8, false);
        MSGS_GPStdView m{c.kind, &box, 0};
        engine->Msg(MSG_GPStdView, &m);
        int32_t centre[2], up[2], right[2];
        // The box centre must land on the 400x400 device centre. A point above it in z must stay
        // in the same column on a smaller row. Each kind's right point must stay in the centre row
        // on a larger column.
        engine->GPWorldToDev3(GPOINT3D{5, 5, 5}, centre);
        engine->GPWorldToDev3(GPOINT3D{5, 5, 10}, up);
        engine->GPWorldToDev3(c.right, right);
        EXPECT_EQ(centre[0], 200) << c.kind;
        EXPECT_EQ(centre[1], 200) << c.kind;
        EXPECT_EQ(up[0], 200) << c.kind;
        EXPECT_LT(up[1], 200) << c.kind;
        EXPECT_GT(right[0], 200) << c.kind;
        EXPECT_EQ(right[1], 200) << c.kind;
    }
}

TEST_F(GDrawViewTest, AnAnchoredViewKeepsTheBoxsTopLeftAtTheDevicesTopLeft)
{
    Bind(400, 300);
    TopView(0, 0, 8, 6, false);
    GEXT3 box{{10, 20, 0}, {30, 60, 0}};
    // The anchored kind 12 sets the record to the box's own 20x40, with none of the margin kind 1
    // adds.
    MSGS_GPStdView m{12, &box, 0};
    engine->Msg(MSG_GPStdView, &m);
    EXPECT_EQ(view.width, 20);
    EXPECT_EQ(view.height, 40);
    // The box's top-left is (10,60): its low x and high y, since world y grows upward.
    auto tl = Dev(10, 60);
    EXPECT_EQ(tl.first, 0);
    EXPECT_EQ(tl.second, 0);
    // The fitted view is wider than asked; the box still fills its height.
    auto br = Dev(30, 20);
    // 40 units over 300 rows puts y = 20 on row 300, one past the last row.
    EXPECT_EQ(br.second, 300);
}

TEST_F(GDrawViewTest, AnUnknownKindZoomsTheCurrentViewOut)
{
    Bind();
    TopView(1, 2, 8, 6, false);
    // The depth goes straight into the caller's record after GPSetView. The expected 10.5 =
    // 10*1.05, like 8*1.05 = 8.4 and 6*1.05 = 6.3, shows that kind 20 scales the record as it
    // stands and keeps the centre at 1.
    view.depth = 10;
    GEXT3 box{{0, 0, 0}, {100, 50, 0}};
    MSGS_GPStdView m{20, &box, 0};
    engine->Msg(MSG_GPStdView, &m);
    EXPECT_DOUBLE_EQ(view.width, 8.4);
    EXPECT_DOUBLE_EQ(view.height, 6.3);
    EXPECT_DOUBLE_EQ(view.depth, 10.5);
    EXPECT_EQ(view.center[0], 1);
}

TEST_F(GDrawViewTest, AViewOfAPointKeepsItsSizeAndMovesItsCentre)
{
    Bind();
    TopView(0, 0, 8, 6, false);
    GEXT3 point{{5, 7, 0}, {5, 7, 0}};
    // A box of one point has no size to fit, so the view keeps 8x6 and only centres on (5,7),
    // which then maps to the device centre (200,150).
    engine->Msg(MSG_GPZoomBox, &point);
    EXPECT_EQ(view.width, 8);
    EXPECT_EQ(view.height, 6);
    auto c = Dev(5, 7);
    EXPECT_EQ(c.first, 200);
    EXPECT_EQ(c.second, 150);
    MSGS_GPStdView m{1, &point, 0};
    // Fitting a standard view to the same point must not leave a zero or infinite unit per pixel.
    engine->Msg(MSG_GPStdView, &m);
    EXPECT_TRUE(std::isfinite(engine->GPUnitsPerPixel()));
    EXPECT_GT(engine->GPUnitsPerPixel(), 0.0);
}

TEST_F(GDrawViewTest, ZoomingAboutTheCentrePixelKeepsTheCentre)
{
    Bind();
    TopView(3, 4, 8, 6, false);
    MOUSEPKT pkt{};
    pkt.x = 200;
    pkt.y = 150;
    // A factor of 2 doubles the view from 8x6 to 16x12, so values above 1 zoom out. About the
    // centre pixel, the centre stays at (3,4).
    MSGS_GPZoomAt m{2.0, &pkt};
    engine->Msg(MSG_GPZoomAt, &m);
    EXPECT_DOUBLE_EQ(view.width, 16);
    EXPECT_DOUBLE_EQ(view.height, 12);
    EXPECT_NEAR(view.center[0], 3, 1e-9);
    EXPECT_NEAR(view.center[1], 4, 1e-9);
    // About another pixel, the world point under it stays under it.
    pkt.x = 300;
    pkt.y = 60;
    GPOINT3D before;
    int32_t at[2] = {300, 60};
    // The world point under (300,60) is taken before the 0.5 zoom and must map back to the same
    // pixel after it.
    engine->GPDevToWorld3(at, &before);
    MSGS_GPZoomAt m2{0.5, &pkt};
    engine->Msg(MSG_GPZoomAt, &m2);
    int32_t after[2];
    engine->GPWorldToDev3(before, after);
    EXPECT_EQ(after[0], 300);
    EXPECT_EQ(after[1], 60);
}

TEST_F(GDrawViewTest, PanningMovesTheCentreAlongTheScreenAxes)
{
    Bind();
    TopView(0, 0, 8, 6, false);
    // 8 units over 400 pixels is 50 pixels a unit, so panning 50 pixels right moves the centre x
    // by 1. MSG_GPPanView instead moves the centre by a world vector, here 2 along y.
    MSGS_GPPanPixels m{50, 0};
    engine->Msg(MSG_GPPanPixels, &m);
    EXPECT_DOUBLE_EQ(view.center[0], 1.0);
    GPOINT3D v{0, 2, 0};
    engine->Msg(MSG_GPPanView, &v);
    EXPECT_DOUBLE_EQ(view.center[1], 2.0);
}

TEST_F(GDrawViewTest, ABoxIsOutsideOnlyWhenItLiesBeyondOneEdge)
{
    Bind();
    // The default view spans x -4..4 and y -3..3. A box counts as outside only when it lies wholly
    // past one edge, as 5..7 does past 4 or 3.1..9 past 3, while -10..10 straddles the view. The
    // same 5..7 box with the record's third field 0 instead of 1 is expected not to be outside.
    struct {
        GEXT3REC box;
        bool outside;
    } cases[] = {
        {{{-10, -1, 0}, {10, 1, 0}, 1}, false},
        {{{5, -1, 0}, {7, 1, 0}, 1}, true},
        {{{5, -1, 0}, {7, 1, 0}, 0}, false},
        {{{-1, 3.1, 0}, {1, 9, 0}, 1}, true},
        {{{-9, -1, 0}, {-4.1, 1, 0}, 1}, true},
    };
    for (auto& c : cases)
        EXPECT_EQ(MsgBool(engine->Msg(MSG_GPIsBoxOutside, &c.box)), c.outside) << c.box.lo.x;
}

TEST_F(GDrawViewTest, TheColourSettersFollowTheLockAndTheReferences)
{
    Bind();
    EXPECT_EQ(engine->GPSetTextColor(0xFF0000FF), 0u);
    // 0xFE takes the text colour: setting it as the fill makes the fill read 0xFF0000FF.
    EXPECT_EQ(engine->GPSetFillColor(0xFE), 0u);
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF0000FFu);
    engine->GPSetLineColor(0xFF112233);
    // 0xFD takes the fill colour.
    EXPECT_EQ(engine->GPSetLineColor(0xFD), 0xFF112233u);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF0000FFu);
    // 0xFF and the lock change nothing and answer 0.
    EXPECT_EQ(engine->GPSetLineColor(0xFF), 0u);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF0000FFu);
    // Locks are counted. After two locks, one unlock still refuses the change, and only the second
    // unlock lets 0xFF445566 through.
    engine->Msg(MSG_GPLockColors, nullptr);
    engine->Msg(MSG_GPLockColors, nullptr);
    EXPECT_EQ(engine->GPSetLineColor(0xFF445566), 0u);
    engine->Msg(MSG_GPUnlockColors, nullptr);
    EXPECT_EQ(engine->GPSetLineColor(0xFF445566), 0u);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF0000FFu);
    engine->Msg(MSG_GPUnlockColors, nullptr);
    engine->GPSetLineColor(0xFF445566);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF445566u);
    // The recording renderer holds the new line colour too, so an applied change reaches it.
    EXPECT_EQ(draw.line, 0xFF445566u);
}

TEST_F(GDrawViewTest, ThePenWidthIsMultipliedByTheDocumentsFactor)
{
    Bind();
    DocDouble doc(3);
    engine->Msg(MSG_GPSetDoc, &doc);
    // With the document's factor 3, weight 2 reaches the renderer once as width 6, while the
    // engine answers the 2 it was given.
    engine->GPSetLineWeight(2);
    auto widths = draw.Of(MSG_DrawSetLineWidth);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0].i[0], 6);
    EXPECT_EQ(MsgU32(engine->Msg(MSG_GPGetLineWeight, nullptr)), 2u);
    DocDouble zero(0);
    // After a document answering 0 is set, the weight read back is 6, the width last sent, not the
    // 2 that was set.
    engine->Msg(MSG_GPSetDoc, &zero);
    EXPECT_EQ(MsgU32(engine->Msg(MSG_GPGetLineWeight, nullptr)), 6u);
}

TEST_F(GDrawViewTest, AnEmptyRingBeforeAnyPointReachesTheRendererAsARingOfNoPoints)
{
    Bind();
    engine->GPSetFillColor(0xFF00FF00);
    engine->GPClearPoints();
    // A null point ends a ring; before any point, it ends an empty one.
    engine->GPAddPoint3(nullptr);
    engine->GPFillPoints();
    auto fills = draw.Of(MSG_DrawFillPolyPolygon);
    ASSERT_EQ(fills.size(), 1u);
    // The integers are the ring count followed by each ring's point count: one ring, of 0 points.
    EXPECT_EQ(fills[0].i, (std::vector<int64_t>{1, 0}));
}

TEST_F(GDrawViewTest, ThePointBufferCountsMoreThan1024Rings)
{
    Bind();
    engine->GPSetFillColor(0xFF00FF00);
    engine->GPClearPoints();
    // 3000 is past 1024, so the counts the renderer gets must cover every ring.
    const int rings = 3000;
    for (int r = 0; r < rings; ++r) {
        GPOINT3D p{double(r % 7), 0, 0};
        // Each ring is one point given twice, with its x cycling through 0 to 6.
        engine->GPAddPoint3(&p);
        engine->GPAddPoint3(&p);
        engine->GPAddPoint3(nullptr);
    }
    engine->GPFillPoints();
    // Rings of two points reach the renderer as polylines, not as MSG_DrawFillPolyPolygon. The
    // integers are 3000 followed by 3000 counts of 2, 3001 in all.
    auto lines = draw.Of(MSG_DrawArrayPolylines);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].i.size(), size_t(rings) + 1);
    EXPECT_EQ(lines[0].i[0], rings);
    EXPECT_EQ(lines[0].i[rings], 2);
}

TEST_F(GDrawViewTest, TheEngineAnswersOnlyItsOwnIds)
{
    Bind();
    EXPECT_EQ(engine->Msg(MSG_GPIsDraw, nullptr), IM_RTN_TRUE);
    // Ids of other processor kinds, and a bare id, get nullptr rather than a false answer.
    for (uint32_t id : {uint32_t(MSG_GPIsExtents), uint32_t(MSG_GPIsPick), uint32_t(MSG_GPGetExtents), 0x100u,
                        uint32_t(MSG_GPGetPickHit)})
        EXPECT_EQ(engine->Msg(id, nullptr), nullptr) << id;
    // The sheet number is kept and read back, and the dashed query answers true. The rectangle
    // query gives the bound rectangle, whose right edge Bind set to 400-1 = 399.
    engine->Msg(MSG_ViewSetSheet, MsgParm(7));
    EXPECT_EQ(MsgU32(engine->Msg(MSG_ViewGetSheet, nullptr)), 7u);
    EXPECT_EQ(engine->Msg(MSG_DrawIsDashed, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(static_cast<int32_t*>(engine->Msg(MSG_CtlGetRect, nullptr))[2], 399);
}

TEST_F(GDrawViewTest, TheWholeViewRectangleHasFiveCornersOnThePlane)
{
    Bind();
    TopView(10, 20, 8, 6, false);
    GPLANE3 z0{0, 0, 1, 0};
    // For the plane named z0, the 8x6 view centred on (10,20) gives corners from (6,17) to
    // (14,23). c[0] and c[2] are opposite corners, and c[4] repeats c[0] to close the ring.
    auto* c = static_cast<GPOINT3D*>(engine->Msg(MSG_GPWinPlane3, &z0));
    EXPECT_NEAR(c[0].x, 6, 1e-6);
    EXPECT_NEAR(c[0].y, 17, 1e-6);
    EXPECT_NEAR(c[2].x, 14, 1e-6);
    EXPECT_NEAR(c[2].y, 23, 1e-6);
    EXPECT_EQ(c[4].x, c[0].x);
    EXPECT_EQ(c[4].y, c[0].y);
}

} // namespace
