#include "RoundFixture.h"

#include <climits>

namespace {

constexpr double kPiConst = 3.141592654;

class RoundAATest : public RoundFixture {
protected:
    struct Ring {
        bool inner;
        double rIn, rOut;
        bool plain;   // coverage not scaled by the colour's alpha
    };

    // The alpha a ring gives a pixel centre at distance d, or -1 where the
    // pixel is not written: the coverage is 127 on the edge and falls by 254
    // per pixel of distance to 0 half a pixel outside.
    static int Alpha(const Ring& g, double d, uint32_t a)
    {
        if (d >= g.rOut + 0.5 || (g.inner && d < g.rIn - 0.5))
            return -1;
        double cover;
        if (g.inner && d < g.rIn + 0.5)
            cover = 127 + 254 * (d - g.rIn);
        else if (d <= g.rOut - 0.5)
            return g.plain ? 255 : int(a);
        else
            cover = 127 + 254 * (g.rOut - d);
        return g.plain ? int(cover) : int(cover * a / 255);
    }

    // The image a ring should leave in copy mode: offset(x, y) gives the
    // pixel's offset from the centre, keep(x, y) says whether the angle
    // admits it.
    static Pixels Expect(const Ring& g, uint32_t colour,
                         const std::function<std::pair<int64_t, int64_t>(int64_t, int64_t)>& offset,
                         const std::function<bool(int64_t, int64_t)>& keep = nullptr)
    {
        Pixels out(size_t(kW) * kH, kBg);
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                const auto [dx, dy] = offset(x, y);
                const int alpha = Alpha(g, std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)), colour >> 24);
                if (alpha >= 0 && (!keep || keep(x, y)))
                    out[size_t(y) * kW + size_t(x)] = (colour & 0xFFFFFFu) | (uint32_t(alpha) << 24);
            }
        return out;
    }

    static std::function<std::pair<int64_t, int64_t>(int64_t, int64_t)> From(int64_t cx, int64_t cy)
    {
        return [=](int64_t x, int64_t y) { return std::pair{x - cx, y - cy}; };
    }

    // A rounded rectangle's pixel back on its corner circle: the straight
    // part stands on the circle's centre column and row.
    static std::function<std::pair<int64_t, int64_t>(int64_t, int64_t)> Stretched(int64_t l, int64_t t, int64_t r,
                                                                                  int64_t b, int64_t radius)
    {
        return [=](int64_t x, int64_t y) {
            auto back = [&](int64_t v, int64_t lo, int64_t hi) {
                const int64_t c = lo + radius;
                const int64_t extra = hi - lo - 2 * radius;
                return v <= c ? v - c : v <= c + extra ? 0 : v - extra - c;
            };
            return std::pair{back(x, l, r), back(y, t, b)};
        };
    }

    static Paint CircleAA(int32_t cx, int32_t cy, int32_t r, int32_t w)
    {
        return [=](IDraw* d) {
            d->DrawCircleAA(cx, cy, r, w);
        };
    }
    static Paint DiscAA(int32_t cx, int32_t cy, int32_t r)
    {
        return [=](IDraw* d) {
            d->DrawFillCircleAA(cx, cy, r);
        };
    }
    static Paint ArcAA(int32_t cx, int32_t cy, uint32_t r, int32_t w, double start, double end)
    {
        return [=](IDraw* d) { d->DrawArcAA(cx, cy, r, start, end, w); };
    }
    static Paint RoundRectAA(MSGS_DrawRoundRectAA m)
    {
        return [=](IDraw* d) { d->DrawRoundRectAA(m.l, m.t, m.r, m.b, m.radius, m.w); };
    }
    static Paint FillRoundRectAA(MSGS_DrawFillRoundRectAA m)
    {
        return [=](IDraw* d) { d->DrawFillRoundRectAA(m.l, m.t, m.r, m.b, m.radius, m.outline != 0, m.w); };
    }
};

TEST_F(RoundAATest, RingCoverageFollowsTheDistanceFromTheCentre)
{
    const struct { int32_t cx, cy, r, w; } cases[] = {
        {20, 20, 0, 0},  {20, 20, 1, 0}, {20, 20, 5, 0}, {20, 20, 6, 2}, {3, 4, 8, 1},
        {20, 20, 1, 3},    // the inner radius falls below zero: a disc, no hole
        {60, 45, 10, 0}, {32, 24, 30, 4}, {20, 20, 10, -2},
    };
    for (uint32_t line : {0xFF204060u, 0x80204060u})
        for (const auto& c : cases) {
            const double w = c.w == 0 ? 0.5 : c.w;
            const Ring g{true, c.r - w, c.r + w, false};
            EXPECT_EQ(Render(CircleAA(c.cx, c.cy, c.r, c.w), true, line), Expect(g, line, From(c.cx, c.cy)))
                << c.cx << "," << c.cy << " r " << c.r << " w " << c.w << " colour " << std::hex << line;
        }
    EXPECT_TRUE(Drawn(Render(CircleAA(20, 20, -1, 1))).empty());
}

TEST_F(RoundAATest, DiscIsDrawnHalfAPixelBeyondTheRadiusPlusOne)
{
    const struct { int32_t cx, cy, r; } cases[] = {{20, 20, 5}, {20, 20, 0}, {1, 1, 4}, {63, 47, 3}, {32, 24, 40}};
    for (uint32_t fill : {0xFF605040u, 0x40605040u})
        for (const auto& c : cases) {
            const Ring g{false, 0, c.r + 1.5, false};
            EXPECT_EQ(Render(DiscAA(c.cx, c.cy, c.r), true, kLine, fill), Expect(g, fill, From(c.cx, c.cy)))
                << c.cx << "," << c.cy << " r " << c.r;
        }
    // Radius 5: every pixel with d <= 6 at the full fill alpha, a partial
    // one up to d < 7 and nothing beyond.
    const Pixels p = Render(DiscAA(20, 20, 5), true);
    EXPECT_EQ(At(p, 26, 20), kFill);
    EXPECT_EQ(At(p, 20, 14), kFill);
    EXPECT_EQ(At(p, 27, 20), kBg);
    EXPECT_EQ(At(p, 24, 25) >> 24, uint32_t((127 + 254 * (6.5 - std::sqrt(41.0))) * 255 / 255));

    // The coverage reaches the image through the pixel writer's blending.
    const uint32_t fill = 0xC0605040;
    const Pixels blended = Render(DiscAA(20, 20, 5), false, kLine, fill);
    const Pixels stored = Render(DiscAA(20, 20, 5), true, kLine, fill);
    for (int64_t y = 0; y < kH; ++y)
        for (int64_t x = 0; x < kW; ++x)
            ASSERT_EQ(At(blended, x, y), At(stored, x, y) == kBg ? kBg : Over(At(stored, x, y), kBg)) << x << "," << y;
}

TEST_F(RoundAATest, ArcRingKeepsToItsAnglesAtFullStrength)
{
    // Angles on the screen, counter-clockwise from +x with y up.
    auto angle = [](int64_t x, int64_t y) {
        const double a = std::atan2(double(24 - y), double(x - 32));
        return a < 0 ? a + 2 * M_PI : a;
    };
    const struct { double start, end; double lo, hi; } cases[] = {
        {0.0, M_PI / 2, 0.0, M_PI / 2},
        {0.0, 3 * M_PI / 2, 0.0, 3 * M_PI / 2},       // wide
        {5.5, 0.5, 5.5, 0.5 + 2 * M_PI},              // ends before it starts: across 0
        {0.0, kPiConst, 0.0, M_PI},                   // exactly half a turn is not wide
        {1.0, 4.5, 1.0, 4.5},
    };
    const uint32_t line = 0x80204060;   // arcs ignore the colour's alpha
    const Ring g{true, 20 - 2.0, 20 + 2.0, true};
    const double kMargin = 0.12;   // about two pixels at this radius
    for (const auto& c : cases) {
        const Pixels got = Render(ArcAA(32, 24, 20, 2, c.start, c.end), true, line);
        auto inside = [&](int64_t x, int64_t y) {
            double a = angle(x, y);
            if (a < c.lo)
                a += 2 * M_PI;
            return a > c.lo + kMargin && a < c.hi - kMargin;
        };
        auto outside = [&](int64_t x, int64_t y) {
            double a = angle(x, y);
            if (a < c.lo)
                a += 2 * M_PI;
            return a < c.lo - kMargin + 2 * M_PI && a > c.hi + kMargin;
        };
        const Pixels all = Expect(g, line, From(32, 24));
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                if (inside(x, y)) {
                    ASSERT_EQ(At(got, x, y), At(all, x, y)) << c.start << ".." << c.end << " at " << x << "," << y;
                } else if (outside(x, y)) {
                    ASSERT_EQ(At(got, x, y), kBg) << c.start << ".." << c.end << " at " << x << "," << y;
                }
            }
    }
    // A huge radius is scanned only where it meets the image.
    const uint32_t far = uint32_t(INT32_MAX) + 33;
    const Ring huge{true, double(far) - 1, double(far) + 1, true};
    EXPECT_EQ(Render(ArcAA(INT32_MIN, 24, far, 1, -1.0, 1.0), true, line), Expect(huge, line, From(INT32_MIN, 24)));
    EXPECT_TRUE(Drawn(Render(ArcAA(32, 24, UINT32_MAX, 1, 0.0, 6.0))).empty());
}

TEST_F(RoundAATest, RoundRectRingIsItsCornerCircleStretched)
{
    const MSGS_DrawRoundRectAA cases[] = {
        {5, 5, 40, 30, 6, 0}, {5, 5, 40, 30, 6, 2}, {40, 30, 5, 5, 6, 1},
        {-10, -8, 30, 20, 9, 1},   // the corner circles start outside the image
        {10, 10, 20, 13, 5, 0},    // the radius shrinks to 1
        {10, 10, 60, 40, 12, 3},
        {INT32_MIN, 10, INT32_MAX, INT32_MAX, INT32_MAX, 1},
    };
    for (uint32_t line : {0xFF204060u, 0x90204060u})
        for (const auto& c : cases) {
            const int64_t l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
            const int64_t radius = std::min<int64_t>(c.radius, (std::min(r - l, b - t) - 1) / 2);
            const double w = c.w == 0 ? 0.5 : c.w;
            const Ring g{true, radius - w, radius + w, false};
            EXPECT_EQ(Render(RoundRectAA(c), true, line), Expect(g, line, Stretched(l, t, r, b, radius)))
                << c.l << "," << c.t << "," << c.r << "," << c.b << " r " << c.radius << " w " << c.w;
        }
}

TEST_F(RoundAATest, RoundRectRingWithoutRoomForARadiusIsThePlainOutline)
{
    const struct { MSGS_DrawRoundRectAA rect; RECT plain; } cases[] = {
        {{10, 10, 20, 11, 5, 0}, {10, 10, 20, 11}},   // one row apart: no room
        {{20, 11, 10, 10, 5, 2}, {10, 10, 20, 11}},   // put in order first
        {{4, 5, 30, 40, 0, 1}, {4, 5, 30, 40}},
    };
    for (const auto& c : cases) {
        RECT plain = c.plain;
        EXPECT_EQ(Render(RoundRectAA(c.rect)), Render([&](IDraw* d) { d->DrawRect(plain); }))
            << c.rect.l << "," << c.rect.t << "," << c.rect.r << "," << c.rect.b << " r " << c.rect.radius;
    }
}

TEST_F(RoundAATest, FilledRoundRectIsItsCornerDiscStretched)
{
    const MSGS_DrawFillRoundRectAA cases[] = {
        {5, 5, 40, 30, 6, 0, 0}, {40, 30, 5, 5, 6, 0, 0}, {-10, -8, 30, 20, 9, 0, 0}, {10, 10, 20, 13, 5, 0, 0},
        {2, 3, 60, 44, 40, 0, 0},
    };
    for (const auto& c : cases) {
        const int64_t l = std::min(c.l, c.r), r = std::max(c.l, c.r), t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        const int64_t radius = std::min<int64_t>(c.radius, (std::min(r - l, b - t) - 1) / 2);
        const Ring g{false, 0, double(radius), false};
        EXPECT_EQ(Render(FillRoundRectAA(c), true), Expect(g, kFill, Stretched(l, t, r, b, radius)))
            << c.l << "," << c.t << "," << c.r << "," << c.b << " r " << c.radius;
    }
    // With an outline: the disc one pixel inside, then the ring on the
    // rectangle as given, with the radius the inner one reached.
    const struct { MSGS_DrawFillRoundRectAA rect; int32_t radius; } outlined[] = {
        {{5, 5, 40, 30, 6, 1, 0}, 6}, {{5, 5, 40, 30, 6, 1, 2}, 6}, {{10, 10, 30, 17, 9, 1, 1}, 2},
    };
    for (const auto& c : outlined) {
        const auto& m = c.rect;
        const Pixels want = Render([&](IDraw* d) {
            FillRoundRectAA({m.l + 1, m.t + 1, m.r - 1, m.b - 1, m.radius, 0, 0})(d);
            RoundRectAA({m.l, m.t, m.r, m.b, c.radius, m.w})(d);
        });
        EXPECT_EQ(Render(FillRoundRectAA(m)), want) << m.l << "," << m.t << "," << m.r << "," << m.b;
    }
    // An outlined rectangle whose radius shrinks to nothing is only filled,
    // one pixel inside.
    RECT shrunk{11, 11, 13, 29};
    EXPECT_EQ(Render(FillRoundRectAA({10, 10, 14, 30, 5, 1, 1})), Render([&](IDraw* d) { d->DrawFillRect(shrunk); }));
}

TEST_F(RoundAATest, EveryRoundShapeKeepsToTheClip)
{
    const RECT clip{10, 8, 40, 30};
    const struct { const char* name; Paint paint; } shapes[] = {
        {"circle", [](IDraw* d) { d->DrawCircle(25, 20, 18); }},
        {"disc", [](IDraw* d) { d->DrawFillCircle(25, 20, 18); }},
        {"arc", [](IDraw* d) { d->DrawArc(25, 20, 18, 300, 2000); }},
        {"ellipse", [](IDraw* d) { d->DrawEllipse(25, 20, 25, 14); }},
        {"round rect", [](IDraw* d) { d->DrawRoundRect(2, 3, 50, 40, 9); }},
        {"filled round rect", [](IDraw* d) { d->DrawFillRoundRect(2, 3, 50, 40, 9); }},
        {"ring", CircleAA(25, 20, 18, 2)},
        {"disc aa", DiscAA(25, 20, 18)},
        {"arc aa", ArcAA(25, 20, 18, 2, 0.5, 4.0)},
        {"round rect aa", RoundRectAA({2, 3, 50, 40, 9, 1})},
        {"filled round rect aa", FillRoundRectAA({2, 3, 50, 40, 9, 1, 1})},
    };
    for (const auto& s : shapes) {
        const Pixels whole = Render(s.paint);
        const Pixels clipped = Render([&](IDraw* d) {
            d->DrawClipRect(clip);
            s.paint(d);
        });
        ASSERT_NE(Drawn(whole), Points{}) << s.name;
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x) {
                const bool in = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
                ASSERT_EQ(At(clipped, x, y), in ? At(whole, x, y) : kBg) << s.name << " at " << x << "," << y;
            }
    }
}

// The round shapes write their solid runs a row at a time and, through a
// plain writer, their rim pixels straight to the image; under every writer
// state each shape must leave what its pixels leave when written one by one
// through the pixel writer, in the same order (rows down, left to right).
TEST_F(RoundAATest, RoundShapesWriteWhatTheirPixelsWriteOneByOne)
{
    const tagPOINT triangle[] = {{2, 2}, {60, 10}, {20, 46}};
    const struct { const char* name; Paint state; } states[] = {
        {"plain", [](IDraw*) {}},
        {"dotted", [](IDraw* d) { d->DrawSetDashed(true); }},
        {"excluded rectangle", [](IDraw* d) { d->DrawClipExcludeRect(RECT{18, 14, 30, 26}); }},
        {"polygon clip", [&](IDraw* d) { d->DrawClipPolygon(triangle, 3); }},
        {"alpha multiply", [](IDraw* d) { d->DrawSetBlendMode(4); }},
        {"blend mode 1", [](IDraw* d) { d->DrawSetBlendMode(1); }},
        {"blend mode 2", [](IDraw* d) { d->DrawSetBlendMode(2); }},
        {"blend mode 3", [](IDraw* d) { d->DrawSetBlendMode(3); }},
        {"blend mode 6", [](IDraw* d) { d->DrawSetBlendMode(6); }},
        {"copying", [](IDraw* d) { d->DrawSetBlending(false); }},
    };
    const struct { const char* name; Paint paint; } shapes[] = {
        {"disc", DiscAA(25, 20, 9)},
        {"disc over the corner", DiscAA(2, 45, 7)},
        {"ring", CircleAA(25, 20, 12, 2)},
        {"round rect ring", RoundRectAA({3, 4, 50, 40, 8, 1})},
        {"filled round rect", FillRoundRectAA({3, 4, 50, 40, 8, 0, 1})},
    };
    // A translucent colour, and an opaque one whose solid pixels are
    // stored; over an opaque background and a translucent one, whose alpha
    // the blend modes treat apart.
    const uint32_t colours[] = {0xC0604020u, 0xFF604020u};
    const uint32_t backgrounds[] = {kBg, 0x70A0B0C0u};
    for (const uint32_t colour : colours)
        for (const auto& shape : shapes) {
            // The source each pixel takes, read back from a plain copying
            // writer over a background no source equals.
            const Pixels sources = Render(shape.paint, true, colour, colour, 0);
            ASSERT_NE(Drawn(sources, 0), Points{}) << shape.name;
            for (const uint32_t bg : backgrounds)
                for (const auto& state : states) {
                    const Pixels drawn = Render([&](IDraw* d) {
                        state.state(d);
                        shape.paint(d);
                    }, false, colour, colour, bg);
                    const Pixels oneByOne = Render([&](IDraw* d) {
                        state.state(d);
                        for (int32_t y = 0; y < kH; ++y)
                            for (int32_t x = 0; x < kW; ++x)
                                if (At(sources, x, y) != 0) {
                                    d->DrawSetLineColor(ValueOf(At(sources, x, y)));
                                    d->DrawPixel(x, y);
                                }
                    }, false, colour, colour, bg);
                    EXPECT_EQ(drawn, oneByOne) << shape.name << " in " << std::hex << colour << " over " << bg
                                               << " under " << state.name;
                }
        }
}

}  // namespace
