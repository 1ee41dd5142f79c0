/*
 * Checks the round shapes drawn without antialiasing (circles, discs, arcs, ellipses, round
 * rectangles and pies) by rendering each through the fixture and comparing either pixel sets or
 * whole images with values computed here. Circles and round-rectangle corners are measured against
 * the fixture's midpoint-circle points, ellipses against a midpoint walk built in the test itself,
 * and arcs and pies by each pixel's angle from the centre, with a tolerance band at the edges left
 * unchecked. Translucent colours are used wherever a pixel written twice would blend to a
 * different value than one written once. Huge and far-off shapes check that only the part meeting
 * the 64 x 48 image is drawn.
 */
#include "RoundFixture.h"

#include <climits>

namespace {

// Builders that wrap each draw message in a Paint, plus helpers that measure a pixel's angle in
// tenths of a degree; the message-based builders take the message id so one builder serves both
// the outline and the filled form.
class RoundPlainTest : public RoundFixture {
protected:
    // The id defaults to the outline message; Disc reuses this builder because the filled circle
    // takes the same MSGS_DrawCircle.
    static Paint Circle(int32_t cx, int32_t cy, int32_t r, uint32_t id = MSG_DrawCircle)
    {
        return [=](IDraw* d) {
            MSGS_DrawCircle m{cx, cy, r};
            d->Msg(id, &m);
        };
    }
    static Paint Disc(int32_t cx, int32_t cy, int32_t r) { return Circle(cx, cy, r, MSG_DrawFillCircle); }
    // Also serves MSG_DrawFillPie, which takes the same MSGS_DrawArc, with start and sweep in
    // tenths of a degree (3600 is a whole turn).
    static Paint Arc(int32_t cx, int32_t cy, int32_t r, int32_t start, int32_t sweep, uint32_t id = MSG_DrawArc)
    {
        return [=](IDraw* d) {
            MSGS_DrawArc m{cx, cy, r, start, sweep};
            d->Msg(id, &m);
        };
    }
    static Paint Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry)
    {
        return [=](IDraw* d) { d->DrawEllipse(cx, cy, rx, ry); };
    }
    static Paint RoundRect(MSGS_DrawRoundRect m, uint32_t id = MSG_DrawRoundRect)
    {
        // The lambda's copy of m is const, so the const_cast is needed to hand Msg a non-const
        // pointer.
        return [=](IDraw* d) { d->Msg(id, const_cast<MSGS_DrawRoundRect*>(&m)); };
    }

    static Points Filter(const Points& in, const std::function<bool(int64_t, int64_t)>& keep)
    {
        Points out;
        for (const auto& [x, y] : in)
            if (keep(x, y))
                out.insert({x, y});
        return out;
    }

    // The angle of a pixel seen from (cx, cy), in tenths of a degree,
    // counter-clockwise on the screen, 0 .. 3599.
    static double Tenths(int64_t cx, int64_t cy, int64_t x, int64_t y)
    {
        // The row difference is cy - y because rows count downward: a pixel straight above the
        // centre gives 900, one to its right gives 0.
        double a = std::atan2(double(cy - y), double(x - cx)) * 1800.0 / M_PI;
        return a < 0 ? a + 3600.0 : a;
    }
    // How far past start the angle a lies, going counter-clockwise.
    static double Past(double a, double start)
    {
        // fmod keeps the sign of a - start, so a negative remainder is lifted by a turn: a = 100,
        // start = 3300 gives -3200, then 400.
        const double d = std::fmod(a - start, 3600.0);
        return d < 0 ? d + 3600.0 : d;
    }
};

TEST_F(RoundPlainTest, CircleOfRadiusZeroOrOneWritesItsFewPoints)
{
    const Pixels zero = Render(Circle(10, 10, 0));
    EXPECT_EQ(Drawn(zero), (Points{{10, 10}}));
    EXPECT_EQ(At(zero, 10, 10), kLine);

    // Radius 1 writes each of its four points three times: a translucent
    // colour shows it.
    const uint32_t line = 0x80102030;
    const Pixels one = Render(Circle(10, 10, 1), false, line);
    EXPECT_EQ(Drawn(one), (Points{{10, 9}, {11, 10}, {10, 11}, {9, 10}}));
    // Three blends of the half-alpha line over the background; a single write would give
    // Over(line, kBg) instead and fail.
    const uint32_t thrice = Over(line, Over(line, Over(line, kBg)));
    for (const auto& [x, y] : Drawn(one))
        EXPECT_EQ(At(one, x, y), thrice) << x << "," << y;
}

TEST_F(RoundPlainTest, CircleFollowsTheMidpointRuleAndTheImageEdges)
{
    const struct { int32_t cx, cy, r; } cases[] = {
        {32, 24, 2}, {32, 24, 3}, {32, 24, 5}, {32, 24, 8}, {32, 24, 13}, {32, 24, 21},
        {3, 5, 10}, {-10, 20, 25}, {70, 30, 12}, {32, 60, 20}, {32, 24, 200}, {-500, -500, 10},
    };
    // CirclePoints clips the fixture's midpoint circle to the image, so centres off the image,
    // radius 200, and a circle wholly off screen at -500,-500 (an empty set) are all covered.
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(Render(Circle(c.cx, c.cy, c.r))), CirclePoints(c.cx, c.cy, c.r))
            << c.cx << "," << c.cy << " r " << c.r;
    EXPECT_TRUE(Drawn(Render(Circle(20, 20, -3))).empty()) << "a negative radius draws nothing";
}

TEST_F(RoundPlainTest, HugeCirclesDrawJustTheirVisiblePart)
{
    // CircleY(r, 0) is r, so centring r rows below row 24 puts the apex at (32, 24); for offsets
    // under about 46341 (the square root of r) CircleY stays r, so every expected pixel here lies
    // on row 24.
    const int64_t r = INT32_MAX - 100;
    // The top of the circle runs through row 24, nearly level.
    const int64_t cyLow = 24 + r;
    Points top;
    for (int64_t x = 0; x < kW; ++x) {
        const int64_t y = cyLow - CircleY(r, std::abs(x - 32));
        if (Inside(x, y))
            top.insert({x, y});
    }
    EXPECT_EQ(Drawn(Render(Circle(32, int32_t(cyLow), int32_t(r)))), top);

    // The right-hand side runs through column 10, nearly upright.
    const int64_t cxLeft = 10 - r;
    Points side;
    for (int64_t y = 0; y < kH; ++y)
        side.insert({cxLeft + CircleY(r, std::abs(y - 24)), y});
    EXPECT_EQ(Drawn(Render(Circle(int32_t(cxLeft), 24, int32_t(r)))), side);

    // A stretch of the circle a long way round from its top: the walk has
    // to jump there and pick up exactly where its steps would have been.
    const int64_t half = r / 2;
    // At half the radius the curve falls about 0.58 rows per column; the centre is placed so that
    // cy - CircleY(r, 32 - cx) = 24, putting (32, 24) on the circle.
    const int64_t across = CircleY(r, half);
    const int64_t cx = 32 - half, cy = 24 + across;
    Points slope;
    for (int64_t x = 0; x < kW; ++x) {
        const int64_t y = cy - CircleY(r, x - cx);
        if (Inside(x, y))
            slope.insert({x, y});
    }
    // Guards that enough of the stretch lands in the image for the comparison to mean something.
    ASSERT_GT(slope.size(), 30u);
    EXPECT_EQ(Drawn(Render(Circle(int32_t(cx), int32_t(cy), int32_t(r)))), slope);
    const Pixels slopeDisc = Render(Disc(int32_t(cx), int32_t(cy), int32_t(r)));
    for (int64_t x = 0; x < kW; ++x) {
        // Each column's fill is expected to start at the outline row of the next column out from
        // the centre, CircleY(r, x - cx + 1), the same rule as the disc's rows ending one before
        // the outline's right pixel.
        const int64_t from = cy - CircleY(r, x - cx + 1);
        for (int64_t y = 0; y < kH; ++y)
            ASSERT_EQ(At(slopeDisc, x, y), y >= from ? kFill : kBg) << x << "," << y;
    }

    // The image lies inside the circle: nothing to draw.
    EXPECT_TRUE(Drawn(Render(Circle(32, 24, INT32_MAX))).empty());

    // A disc that covers the image fills each pixel once.
    const uint32_t fill = 0x80405060;
    // The half-alpha fill makes any pixel written twice differ from Over(fill, kBg).
    const Pixels all = Render(Disc(32, 24, INT32_MAX), false, kLine, fill);
    for (int64_t y = 0; y < kH; ++y)
        for (int64_t x = 0; x < kW; ++x)
            ASSERT_EQ(At(all, x, y), Over(fill, kBg)) << x << "," << y;

    // A disc whose edge crosses the image: each column is filled from the
    // circle's row down.
    const Pixels edge = Render(Disc(32, int32_t(cyLow), int32_t(r)));
    // Only columns left of the centre are checked, where the distance to the axis is 32 - x.
    for (int64_t x = 0; x < 32; ++x) {
        const int64_t from = cyLow - CircleY(r, 32 - x);
        for (int64_t y = 0; y < kH; ++y)
            ASSERT_EQ(At(edge, x, y), y >= from ? kFill : kBg) << x << "," << y;
    }
}

TEST_F(RoundPlainTest, FilledDiscOfRadiusTwo)
{
    // The radius-2 outline has pixels at columns 8 and 12 on rows 9 to 11, and columns 9 to 11 on
    // rows 8 and 12; each disc row starts at the left outline pixel and stops one before the right
    // one, giving 8..11 and 9..10.
    const Pixels p = Render(Disc(10, 10, 2));
    Points want;
    for (int64_t x = 9; x <= 10; ++x)
        want.insert({{x, 8}, {x, 12}});
    for (int64_t y = 9; y <= 11; ++y)
        for (int64_t x = 8; x <= 11; ++x)
            want.insert({x, y});
    EXPECT_EQ(Drawn(p), want);
    EXPECT_EQ(Drawn(Render(Disc(10, 10, 0))), (Points{{10, 10}}));
}

TEST_F(RoundPlainTest, FilledDiscWritesEachPixelOnceAndMeetsItsOutline)
{
    const uint32_t fill = 0x80405060;
    for (int32_t r : {2, 3, 5, 9, 17, 23}) {
        // A half-alpha fill so that a pixel written twice shows as something other than Over(fill,
        // kBg).
        const Pixels disc = Render(Disc(32, 24, r), false, kLine, fill);
        const Points outline = CirclePoints(32, 24, r);
        for (int64_t y = 0; y < kH; ++y) {
            int64_t first = INT64_MAX, last = INT64_MIN, lo = INT64_MAX, hi = INT64_MIN;
            for (int64_t x = 0; x < kW; ++x) {
                const uint32_t px = At(disc, x, y);
                ASSERT_TRUE(px == kBg || px == Over(fill, kBg)) << "r " << r << " at " << x << "," << y;
                if (px != kBg) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
                if (outline.count({x, y})) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            // A row the outline misses must stay empty in the disc too.
            if (lo == INT64_MAX) {
                EXPECT_EQ(first, INT64_MAX) << "r " << r << " row " << y;
                continue;
            }
            // The disc reaches from the outline's left pixel up to, not
            // including, its right one, and has no gaps.
            EXPECT_EQ(first, lo) << "r " << r << " row " << y;
            EXPECT_EQ(last, hi - 1) << "r " << r << " row " << y;
            for (int64_t x = first; x <= last; ++x)
                EXPECT_NE(At(disc, x, y), kBg) << "r " << r << " at " << x << "," << y;
        }
    }
}

TEST_F(RoundPlainTest, ArcOfAWholeTurnOrAQuarter)
{
    const Points circle = CirclePoints(32, 24, 15);
    // A 3600 sweep draws the same points whatever the start, including a start one tenth short of
    // a turn.
    for (int32_t start : {0, 1234, 3599})
        EXPECT_EQ(Drawn(Render(Arc(32, 24, 15, start, 3600))), circle) << start;
    // From 0 a quarter sweep covers the upper-right quadrant on screen, both axis ends included
    // since x >= 32 and y <= 24.
    EXPECT_EQ(Drawn(Render(Arc(32, 24, 15, 0, 900))),
              Filter(circle, [](int64_t x, int64_t y) { return x >= 32 && y <= 24; }));
    EXPECT_EQ(Drawn(Render(Arc(7, 9, 0, 100, 900))), (Points{{7, 9}}));
}

TEST_F(RoundPlainTest, ArcKeepsToItsAngles)
{
    constexpr int32_t kR = 20;
    constexpr double kTol = 50.0;   // about one pixel at this radius
    const Points circle = CirclePoints(32, 24, kR);
    const struct { int32_t start, sweep; } cases[] = {
        {100, 300}, {400, 40}, {3300, 600}, {0, 3000}, {1750, 1000}, {2000, 3500}, {2650, 900}, {450, 450},
    };
    for (const auto& c : cases) {
        const Points arc = Drawn(Render(Arc(32, 24, kR, c.start, c.sweep)));
        for (const auto& p : arc) {
            EXPECT_TRUE(circle.count(p)) << c.start << "+" << c.sweep;
            // Measuring from start - kTol lets one Past comparison cover sweeps that wrap past
            // 3600: a drawn pixel may lie up to kTol beyond either end.
            EXPECT_LE(Past(Tenths(32, 24, p.first, p.second), c.start - kTol), c.sweep + 2 * kTol)
                << c.start << "+" << c.sweep << " wrote " << p.first << "," << p.second;
        }
        for (const auto& p : circle) {
            // Conversely each circle pixel at least kTol inside both ends must be drawn; the bands
            // of width kTol at the ends are left unchecked.
            if (Past(Tenths(32, 24, p.first, p.second), c.start + kTol) <= c.sweep - 2 * kTol) {
                EXPECT_TRUE(arc.count(p)) << c.start << "+" << c.sweep << " left out " << p.first << "," << p.second;
            }
        }
    }
}

TEST_F(RoundPlainTest, ArcAnglesOutsideOneTurnAreBroughtIn)
{
    const struct { int32_t start, sweep, sameStart, sameSweep; } cases[] = {
        {-300, 600, 3300, 600},    // a start below 0
        {300, -600, 3300, 600},    // a negative sweep runs back from its start
        {7500, 900, 300, 900},     // a start beyond a turn
        {100, 5000, 0, 3600},      // a sweep beyond a turn is a turn
        {0, INT32_MIN, 0, 3600},
    };
    // Whole images are compared, so colours and any overdraw must match too, not only the point
    // sets.
    for (const auto& c : cases)
        EXPECT_EQ(Render(Arc(32, 24, 18, c.start, c.sweep)), Render(Arc(32, 24, 18, c.sameStart, c.sameSweep)))
            << c.start << "+" << c.sweep;
}

TEST_F(RoundPlainTest, EllipseRunsAroundItsRadii)
{
    // The midpoint ellipse with each decision taken from the curve's own
    // equation F(x, y) = b x² + a y² - a b at the midpoint between the two
    // candidate pixels.
    auto expected = [](int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
        // a and b are the squared radii, so F is zero on the curve, negative inside and positive
        // outside.
        const double a = double(rx * rx), b = double(ry * ry);
        auto f = [&](double x, double y) { return b * x * x + a * y * y - a * b; };
        Points out;
        int64_t x = 0, y = ry;
        // Mirrors the current point into the four quadrants and keeps those in the image; points
        // on an axis collapse to one set entry.
        auto put = [&] {
            for (int64_t sx : {-1, 1})
                for (int64_t sy : {-1, 1})
                    if (Inside(cx + sx * x, cy + sy * y))
                        out.insert({cx + sx * x, cy + sy * y});
        };
        put();
        // The first region runs while the slope is under one; each step moves x right and drops y
        // when the midpoint below lies on or outside the curve.
        while (b * double(x + 1) < a * (double(y) - 0.5)) {
            if (f(double(x + 1), double(y) - 0.5) >= 0)
                --y;
            ++x;
            put();
        }
        // The second region steps y down to 0, moving x right when the midpoint between the
        // columns lies inside.
        while (y > 0) {
            if (f(double(x) + 0.5, double(y - 1)) < 0)
                ++x;
            --y;
            put();
        }
        return out;
    };
    // The last case puts the top of a 3000 x 2000 ellipse through row 24.
    const struct { int32_t cx, cy, rx, ry; } cases[] = {
        {32, 24, 10, 6}, {32, 24, 6, 10}, {32, 24, 15, 15}, {32, 24, 20, 3}, {32, 24, 3, 20}, {32, 24, 2, 2},
        {32, 24, 31, 23}, {5, 40, 30, 19}, {32, 24 + 2000, 3000, 2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(Render(Ellipse(c.cx, c.cy, c.rx, c.ry))), expected(c.cx, c.cy, c.rx, c.ry))
            << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry;
    Points column;
    for (int64_t y = 19; y <= 29; ++y)
        column.insert({32, y});
    // A zero horizontal radius gives the column cy - 5 .. cy + 5, and a zero vertical radius only
    // the centre.
    EXPECT_EQ(Drawn(Render(Ellipse(32, 24, 0, 5))), column);
    EXPECT_EQ(Drawn(Render(Ellipse(32, 24, 9, 0))), (Points{{32, 24}}));
    // 46340 squared still fits in a signed 32-bit integer and 46341 squared does not; the tests
    // accept the first and expect nothing from the second.
    EXPECT_TRUE(Drawn(Render(Ellipse(32, 24, 46341, 5))).empty()) << "beyond the radius limit";
    EXPECT_TRUE(Drawn(Render(Ellipse(32, 24, -4, 5))).empty());
    // The largest radii: centred, the image lies inside the curve; moved
    // down, its top runs through the image.
    EXPECT_TRUE(Drawn(Render(Ellipse(32, 24, 46340, 46340))).empty());
    EXPECT_FALSE(Drawn(Render(Ellipse(32, 24 + 46340, 46340, 46340))).empty());
}

TEST_F(RoundPlainTest, RoundRectCornersAreQuartersOfTheCircle)
{
    // The expected radius is the given one capped at the integer half of the smaller side: 8 on a
    // 10 x 4 rectangle becomes 2, 3 on 3 x 3 becomes 1.
    const struct { MSGS_DrawRoundRect rect; int64_t radius; } cases[] = {
        {{5, 5, 40, 30, 6}, 6},
        {{0, 0, 10, 4, 8}, 2},      // 4 - 2 x 2 = 0 still fits
        {{0, 0, 3, 3, 3}, 1},
        {{10, 8, 50, 40, 16}, 16},
        {{-5, -3, 30, 20, 7}, 7},   // partly outside the image
        {{5, 5, 30, 30, 12}, 12},
        {{20, 20, 60, 47, 1}, 1},
    };
    for (const auto& c : cases) {
        const auto& [l, t, r, b, unused] = c.rect;
        const int64_t R = c.radius;
        Points want;
        auto add = [&](int64_t x, int64_t y) {
            if (Inside(x, y))
                want.insert({x, y});
        };
        for (const auto& [dx, dy] : CircleOffsets(R)) {
            // Offsets with dx <= 0 go to the left corner centre l + R, the rest to the right one r
            // - R; rows likewise use t + R and b - R.
            const int64_t x = dx <= 0 ? l + R + dx : r - R + dx;
            const int64_t y = dy <= 0 ? t + R + dy : b - R + dy;
            add(x, y);
            // An offset on an axis is added at both corner centres, so each apex pixel appears at
            // both ends of its straight edge.
            if (dx == 0)
                add(r - R, y);
            if (dy == 0)
                add(x, b - R);
        }
        // For {5, 5, 40, 30, 6} the top and bottom edges run from column 12 to 34, joining the
        // left apex at 11 to the right one at 34.
        for (int64_t x = l + R + 1; x <= r - R; ++x) {
            add(x, t);
            add(x, b);
        }
        for (int64_t y = t + R + 1; y <= b - R; ++y) {
            add(l, y);
            add(r, y);
        }
        EXPECT_EQ(Drawn(Render(RoundRect(c.rect))), want) << l << "," << t << "," << r << "," << b << " r " << R;
    }
}

TEST_F(RoundPlainTest, RoundRectWithoutRoomForARadiusIsThePlainOutline)
{
    const struct { MSGS_DrawRoundRect rect; RECT plain; } cases[] = {
        {{2, 3, 9, 3, 2}, {2, 3, 9, 3}},      // no height
        {{9, 8, 2, 3, 0}, {9, 8, 2, 3}},      // no radius: the rectangle as given
        {{9, 8, 2, 3, 4}, {9, 8, 2, 3}},      // given out of order: no room
        {{2, 3, 20, 30, -5}, {2, 3, 20, 30}},
    };
    for (const auto& c : cases) {
        RECT plain = c.plain;
        EXPECT_EQ(Render(RoundRect(c.rect)), Render([&](IDraw* d) { d->DrawRect(plain); }))
            << c.rect.l << "," << c.rect.t << "," << c.rect.r << "," << c.rect.b << " r " << c.rect.radius;
    }
    // A single point reaches radius 0, and its plain outline writes nothing.
    EXPECT_TRUE(Drawn(Render(RoundRect({0, 0, 0, 0, 3}))).empty());
}

TEST_F(RoundPlainTest, HugeRoundRectDrawsItsVisibleSide)
{
    Points row;
    for (int64_t x = 0; x < kW; ++x)
        row.insert({x, 10});
    // The corner centres sit a billion pixels to either side, so only the straight top edge on row
    // 10 crosses the image.
    EXPECT_EQ(Drawn(Render(RoundRect({-2000000000, 10, 2000000000, 2000000000, 1000000000}))), row);
    Points filled;
    for (int64_t y = 10; y < kH; ++y)
        for (int64_t x = 0; x < kW; ++x)
            filled.insert({x, y});
    // With the extreme bounds the filled shape covers every row from its top at 10 down to the
    // image's bottom.
    EXPECT_EQ(Drawn(Render(RoundRect({INT32_MIN, 10, INT32_MAX, INT32_MAX, INT32_MAX}, MSG_DrawFillRoundRect))),
              filled);
}

TEST_F(RoundPlainTest, FilledRoundRectIsTheDiscSplitOpen)
{
    const uint32_t fill = 0x80405060;
    const MSGS_DrawRoundRect cases[] = {
        {5, 5, 40, 30, 6}, {40, 30, 5, 5, 6}, {0, 0, 10, 4, 8}, {10, 8, 50, 40, 16}, {-5, -3, 30, 20, 7},
        {3, 3, 4, 40, 9}, {20, 20, 21, 21, 1},
    };
    for (const auto& c : cases) {
        const int64_t l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        // Same cap as the outline test: the integer half of the smaller side, so the 1-wide and 1
        // x 1 cases reach R = 0 and fill their whole rectangle.
        const int64_t R = std::min<int64_t>(c.radius, std::min(r - l, b - t) / 2);
        // Centred at (R, R) so the disc's pixels fall at coordinates 0 .. 2R, all inside the image
        // for these radii.
        const Pixels disc = Render(Disc(int32_t(R), int32_t(R), int32_t(R)));
        // A column or row of the rectangle back on the disc: the straight
        // part stands on the disc's centre.
        auto back = [&](int64_t v, int64_t lo, int64_t hi) { return v < lo + R ? v - lo : v > hi - R ? v - (hi - R) + R : R; };
        // Half-alpha fill so that corners and straight part overlapping on a pixel would change
        // its value.
        const Pixels got = Render(RoundRect(c, MSG_DrawFillRoundRect), false, kLine, fill);
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                const bool in = x >= l && x <= r && y >= t && y <= b && At(disc, back(x, l, r), back(y, t, b)) != kBg;
                ASSERT_EQ(At(got, x, y), in ? Over(fill, kBg) : kBg)
                    << c.l << "," << c.t << "," << c.r << "," << c.b << " r " << c.radius << " at " << x << "," << y;
            }
    }
    // Without a radius it is a filled rectangle.
    RECT rect{4, 5, 20, 9};
    // The corners are given swapped; the expected fill uses the ordered rectangle.
    EXPECT_EQ(Render(RoundRect({20, 9, 4, 5, 0}, MSG_DrawFillRoundRect)),
              Render([&](IDraw* d) { d->DrawFillRect(rect); }));
}

TEST_F(RoundPlainTest, PieOfRadiusZeroIsItsCentreInTheFillColour)
{
    const Pixels p = Render(Arc(9, 7, 0, 0, 900, MSG_DrawFillPie));
    EXPECT_EQ(Drawn(p), (Points{{9, 7}}));
    EXPECT_EQ(At(p, 9, 7), kFill);
}

TEST_F(RoundPlainTest, PieFillsItsSectorAndOutlinesIt)
{
    constexpr int64_t kR = 18;
    constexpr double kMargin = 2.0;   // pixels: the chords and the integer points stray by less
    const struct { int32_t start, sweep; } cases[] = {
        {0, 900}, {3300, 600}, {450, 2700}, {100, 50}, {1800, 3600}, {-300, 600}, {300, -600},
    };
    for (const auto& c : cases) {
        // A negative sweep becomes the positive sweep ending at the given start, capped at a turn:
        // start 300, sweep -600 becomes start -300, sweep 600.
        const double start = c.sweep < 0 ? c.start + c.sweep : c.start;
        const double sweep = std::min(std::abs(c.sweep), 3600);
        // Seen from the centre: how far (in pixels) a point lies inside the
        // sector's straight sides, negative outside them.
        auto sides = [&](int64_t x, int64_t y) {
            // d times the sine of the angle to the nearer straight side is the distance to that
            // side's line, and past a right angle the clamp gives d itself; for start 0, sweep
            // 900, pixel (42, 14) lies 450 past the start, d is 14.1, so it is 10 pixels inside.
            const double d = std::hypot(double(x - 32), double(y - 24));
            const double past = Past(Tenths(32, 24, x, y), start);
            const double in = std::min(past, sweep - past);
            const double out = std::min(3600 - past, past - sweep);
            const double angle = (past <= sweep ? in : -out) * M_PI / 1800.0;
            return d * std::sin(std::clamp(angle, -M_PI / 2, M_PI / 2));
        };
        // Line colour 0 has alpha 0, so under blending the outline is expected to leave pixels
        // unchanged and the fill is checked alone.
        const Pixels bare = Render(Arc(32, 24, kR, c.start, c.sweep, MSG_DrawFillPie), false, 0);
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                const double d = std::hypot(double(x - 32), double(y - 24));
                const double side = sides(x, y);
                // Pixels within kMargin of the arc or a side fall into neither branch and are not
                // checked.
                if (d <= kR - kMargin && side >= kMargin) {
                    ASSERT_EQ(At(bare, x, y), kFill) << c.start << "+" << c.sweep << " at " << x << "," << y;
                } else if (d >= kR + kMargin || side <= -kMargin) {
                    ASSERT_EQ(At(bare, x, y), kBg) << c.start << "+" << c.sweep << " at " << x << "," << y;
                }
            }
        // The outline in the line colour changes only pixels along the edge.
        const Pixels outlined = Render(Arc(32, 24, kR, c.start, c.sweep, MSG_DrawFillPie));
        bool changed = false;
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                // Only pixels the outline altered are checked; each must lie within kMargin of the
                // arc or of a straight side.
                if (At(outlined, x, y) == At(bare, x, y))
                    continue;
                changed = true;
                const double d = std::hypot(double(x - 32), double(y - 24));
                EXPECT_TRUE(std::fabs(d - kR) <= kMargin || std::fabs(sides(x, y)) <= kMargin)
                    << c.start << "+" << c.sweep << " at " << x << "," << y;
            }
        EXPECT_TRUE(changed) << c.start << "+" << c.sweep;
    }
    // The backward sweep must produce the same image as the sector it covers read forwards.
    EXPECT_EQ(Render(Arc(32, 24, kR, 300, -600, MSG_DrawFillPie)), Render(Arc(32, 24, kR, 3300, 600, MSG_DrawFillPie)));

    // A pie far larger than the image: the quarter above and right of the
    // centre is filled, the rest left alone.
    const Pixels huge = Render(Arc(32, 24, INT32_MAX, 0, 900, MSG_DrawFillPie), false, 0);
    for (int64_t y = 0; y < kH; ++y)
        for (int64_t x = 0; x < kW; ++x)
            if (std::abs(x - 32) > 1 && std::abs(y - 24) > 1) {
                ASSERT_EQ(At(huge, x, y), x > 32 && y < 24 ? kFill : kBg) << x << "," << y;
            }
}

}  // namespace
