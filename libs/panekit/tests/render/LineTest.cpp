/*
 * Tests the renderer's line drawing through DrawFixture: aliased and anti-aliased lines, colour
 * alpha, the session's anti-aliasing switch, dotted patterns, clipping, huge coordinates,
 * cross-hairs, rectangle outlines, nested rings, frame styles, four-colour outlines and polylines.
 * SetUp gives each test a white image and a black line colour, and Written then reports every
 * pixel a call changed. ReferenceLine walks a whole line with no regard to image bounds and is the
 * oracle that randomized lines are checked against, after cutting to image and clip. SessionDouble
 * is put into the pgp[hSessionMgr] slot to switch anti-aliasing and count record requests, and
 * TearDown releases and empties that slot.
 */
#include "DrawFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Black over white at coverage a, blended with an opaque result.
uint32_t Covered(uint32_t a) { return kBlack | ((255 - a) * 0x010101u); }

// The line walk written out step by step over the whole line, with no
// regard to the image: what the renderer must produce wherever the line
// can be seen. Each pixel goes to dot(x, y, coverage).
template <typename Dot>
void ReferenceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool aa, Dot dot)
{
    // Only the spans and directions matter from here on; the walk always starts at (x1, y1) and
    // runs toward (x2, y2).
    const int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int64_t x = x1, y = y1;
    // Strict, so equal spans never reach the major/minor branches; the diagonal branch takes them.
    const bool xMajor = dy < dx;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // u and v alias x or y, so one loop steps the major and minor axis for both orientations, and
    // dot(x, y) always sees the current pixel.
    int64_t& u = xMajor ? x : y;
    int64_t& v = xMajor ? y : x;
    const int64_t us = xMajor ? sx : sy, vs = xMajor ? sy : sx;
    // A diagonal gives max(dx, 1) pixels without its end: (0,0)-(3,3) gives (0,0), (1,1), (2,2),
    // and a single point still gives its one pixel.
    if (dy == dx) {
        for (int64_t i = 0; i < std::max<int64_t>(dx, 1); ++i, x += sx, y += sy)
            dot(x, y, 255);
    } else if (minor == 0) {
        // A straight line also leaves out its end: (0,0)-(4,0) gives x = 0..3.
        for (int64_t i = 0; i < major; ++i, u += us)
            dot(x, y, 255);
    } else if (!aa) {
        // Bresenham over major + 1 pixels, both ends included. For (0,0)-(4,2): e starts at -1,
        // and y steps before x = 2 and x = 4, giving (0,0), (1,0), (2,1), (3,1), (4,2).
        int64_t e = (minor - major) >> 1;
        dot(x, y, 255);
        for (int64_t i = 0; i < major; ++i) {
            if (e >= 0) {
                v += vs;
                e -= major;
            }
            e += minor;
            u += us;
            dot(x, y, 255);
        }
    } else {
        // The slope in 16.16 fixed point; f is the fraction of a minor step covered so far,
        // starting at one half for y-major lines.
        const int64_t g = (minor << 16) / major;
        int64_t f = xMajor ? 0 : 0x7FFF;
        dot(x, y, 255);
        // Only the major - 1 inner pixels are split; both ends are drawn full after and before the
        // loop.
        for (int64_t i = 0; i + 1 < major; ++i) {
            f += g;
            // Crossing a whole pixel keeps only the fraction and moves the minor axis once.
            if (f > 0xFFFF) {
                f &= 0xFFFF;
                v += vs;
            }
            u += us;
            // The top eight fraction bits are the neighbour's share. For (0,0)-(4,1), g = 16384,
            // so x = 1, 2, 3 get shares 64, 128, 192 on y = 1 and 191, 127, 63 on y = 0.
            const uint32_t c = uint32_t(f >> 8);
            dot(x, y, 255 - c);
            if (xMajor)
                dot(x, y + vs, c);
            else
                dot(x + vs, y, c);
        }
        dot(x2, y2, 255);
    }
}

// A session manager whose record has anti-aliasing switched as asked.
class SessionDouble : public IMObject {
public:
    // The value is written straight into the record the renderer will be handed.
    explicit SessionDouble(int32_t antialiasing) { data.antialiasing = antialiasing; }
    void* Msg(uint32_t id, void*) override
    {
        // Only the record request is answered; asked counts how often the renderer makes it.
        if (id != MSG_SessGetData)
            return nullptr;
        ++asked;
        return &data;
    }
    SESSIONDATA data{};
    int asked = 0;
};

class LineTest : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        FillAll(kWhite);
        m_draw->DrawSetLineColor(kBlack);
    }

    void TearDown() override
    {
        // A test may leave its manager in the slot; releasing here keeps it from leaking into the
        // next test.
        if (pgp[hSessionMgr])
            pgp[hSessionMgr]->Release();
        pgp[hSessionMgr] = nullptr;
        DrawFixture::TearDown();
    }

    // This overload lets a test draw on an image and renderer of its own.
    void Line(IDraw* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        d->DrawLine(x1, y1, x2, y2);
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Line(m_draw.Get(), x1, y1, x2, y2); }

    // Meaningful only after a white fill: any non-white pixel counts as written.
    std::set<std::pair<int32_t, int32_t>> Written()
    {
        std::set<std::pair<int32_t, int32_t>> s;
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x)
                if (Px(x, y) != kWhite)
                    s.insert({x, y});
        return s;
    }

    // Resolves a palette index through the palette manager, so frame tests can compare with the
    // interface colours the renderer writes.
    static uint32_t ResolvedPixel(uint32_t value)
    {
        const uint32_t c = GPObj<IPaletteMgr>(hPaletteMgr)->PalResolve(value);
        return ValueOf(c);
    }
};

using Pixels = std::set<std::pair<int32_t, int32_t>>;

TEST_F(LineTest, AliasedLinesWriteTheirStepsAndLeaveOutStraightEnds)
{
    // The cases show aliased lines keep both ends when sloped but drop the end of straight and
    // diagonal lines, as ReferenceLine does.
    m_draw->DrawNoAntiAlias();
    struct Case {
        MSGS_DrawLine line;
        Pixels pixels;
    } cases[] = {
        {{0, 0, 4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{0, 0, 4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{5, 5, 5, 5}, {{5, 5}}},
        {{2, 4, 2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {{6, 0, 5, 3}, {{6, 0}, {6, 1}, {5, 2}, {5, 3}}},
    };
    for (const Case& c : cases) {
        FillAll(kWhite);
        m_draw->DrawLine(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        EXPECT_EQ(Written(), c.pixels) << c.line.x1 << "," << c.line.y1 << " " << c.line.x2 << "," << c.line.y2;
    }
}

TEST_F(LineTest, AntiAliasedLineSplitsCoverageAndKeepsBothEnds)
{
    // Coverage values follow the fixed-point walk traced in ReferenceLine; the end pixels are full
    // black.
    Line(0, 0, 4, 1);
    EXPECT_EQ(Px(0, 0), kBlack);
    EXPECT_EQ(Px(1, 0), Covered(191));
    EXPECT_EQ(Px(1, 1), Covered(64));
    EXPECT_EQ(Px(2, 0), Covered(127));
    EXPECT_EQ(Px(2, 1), Covered(128));
    EXPECT_EQ(Px(3, 0), Covered(63));
    EXPECT_EQ(Px(3, 1), Covered(192));
    EXPECT_EQ(Px(4, 1), kBlack);
    // The end pixel gets no neighbour share, so the pixel beside it stays white.
    EXPECT_EQ(Px(4, 0), kWhite);
}

TEST_F(LineTest, ColourAlphaDecidesWhetherAndHowTheLineIsDrawn)
{
    // Alpha 0 must leave the image untouched.
    m_draw->DrawSetLineColor(0x00000000);
    Line(0, 0, 6, 2);
    EXPECT_TRUE(Written().empty()) << "alpha 0 draws nothing";

    // A translucent colour is never anti-aliased: the Bresenham pixels,
    // each blended once.
    m_draw->DrawSetLineColor(0x80000000);
    Line(0, 0, 4, 2);
    // The expected channel of a black at alpha 0x80 blended once over white.
    const uint32_t half = kBlack | (Div255(255 * 127) * 0x010101u);
    EXPECT_EQ(Written(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(Px(2, 1), half);
}

TEST_F(LineTest, AntiAliasingNeedsSessionPermissionAndSolidLines)
{
    const Pixels aliased{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};

    // A session record with antialiasing 0 turns lines aliased.
    pgp[hSessionMgr] = new SessionDouble(0);
    Line(0, 0, 4, 2);
    EXPECT_EQ(Written(), aliased) << "the session switched it off";

    // Writing the record directly, without a new request, must change the next line.
    static_cast<SessionDouble*>(pgp[hSessionMgr])->data.antialiasing = 1;
    FillAll(kWhite);
    Line(0, 0, 4, 2);
    EXPECT_EQ(Px(1, 1), Covered(128)) << "the next line reads the switch again";

    FillAll(kWhite);
    m_draw->DrawNoAntiAlias();
    Line(0, 0, 4, 2);
    EXPECT_EQ(Written(), aliased);
    m_draw->DrawAllowAntiAlias();

    FillAll(kWhite);
    // Turning dashes on and off again must bring anti-aliasing back.
    m_draw->DrawSetDashed(true);
    m_draw->DrawSetDashed(false);
    Line(0, 0, 4, 2);
    EXPECT_NE(Written(), aliased) << "solid again: anti-aliased";
}

// The renderer reads the switch from the session's record, asking a session
// manager for the record's address only once; a change written into the
// record, or another manager in the slot, reaches the next line.
TEST_F(LineTest, ASettingChangeReachesARendererThatHasAlreadyDrawn)
{
    const Pixels aliased{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    auto* first = new SessionDouble(1);
    pgp[hSessionMgr] = first;
    Line(0, 0, 4, 2);
    EXPECT_NE(Written(), aliased);

    // The record's address is kept, so this write reaches the three lines below.
    first->data.antialiasing = 0;
    for (int i = 0; i < 3; ++i) {
        FillAll(kWhite);
        Line(0, 0, 4, 2);
        EXPECT_EQ(Written(), aliased) << "line " << i << " after the switch went off";
    }
    EXPECT_EQ(first->asked, 1) << "the record is asked for once, not per line";

    // The first manager stays alive while the second takes the slot, so the
    // two cannot share an address.
    auto* second = new SessionDouble(1);
    // A different manager in the slot must be asked for its own record.
    pgp[hSessionMgr] = second;
    FillAll(kWhite);
    Line(0, 0, 4, 2);
    EXPECT_NE(Written(), aliased) << "the new manager's record is read";
    EXPECT_EQ(second->asked, 1);
    first->Release();

    // With the slot empty, anti-aliasing falls back to on.
    pgp[hSessionMgr]->Release();
    pgp[hSessionMgr] = nullptr;
    FillAll(kWhite);
    Line(0, 0, 4, 2);
    EXPECT_NE(Written(), aliased) << "without a session manager: on";
}

TEST_F(LineTest, DotsCountOnlyPixelsInsideTheImage)
{
    // The dash counter advances only on pixels inside the image and carries from one line to the
    // next.
    m_draw->DrawSetDashed(true);
    Line(-20, 1, 20, 1);   // the first visible pixel is x = 0
    EXPECT_EQ(Written(), (Pixels{{5, 1}}));
    FillAll(kWhite);
    Line(0, 2, 6, 2);      // the count runs on: x = 6, 7 above were two of five
    EXPECT_EQ(Written(), (Pixels{{3, 2}}));
}

// Every line, wherever its ends lie, gives exactly the pixels of the whole
// walk that fall inside the image and the clip: the skipped steps change
// nothing. A clip of rectangles only (a control's, pushed over the image's)
// lets the walk keep to their intersection instead of testing each pixel.
TEST_F(LineTest, LinesLeavingTheImageMatchTheFullWalk)
{
    constexpr int32_t w = 40, h = 30;
    const RECT whole{0, 0, w - 1, h - 1};
    // The second clip lies inside the image; the third hangs off its left and bottom.
    const RECT clips[] = {whole, {7, 5, 31, 22}, {-10, 3, 19, 99}};
    for (const RECT& clip : clips) {
        ObjRef<IImage> img(MakeImage(w, h));
        ObjRef<IDraw> d(MakeDraw(img.Get()));
        d->DrawSetLineColor(kBlack);
        // The first pass uses no pushed clip, only the image bounds.
        if (&clip != &clips[0]) {
            d->DrawClipPush();
            d->DrawClipRect(clip);
        }
        IMGBITS* b = img->ImgGetBits();
        std::mt19937 rng(7);
        // Coordinates fall in [20 - span, 20 + span]; the last 20 lines use a span of 100000 to
        // reach far outside the image.
        auto coord = [&](int32_t span) { return int32_t(rng() % (2 * span + 1)) - span + 20; };
        for (bool aa : {false, true}) {
            d->Msg(aa ? MSG_DrawAllowAntiAlias : MSG_DrawNoAntiAlias, nullptr);
            for (int i = 0; i < 520; ++i) {
                const int32_t span = i < 500 ? 90 : 100000;
                const int32_t x1 = coord(span), y1 = coord(span), x2 = coord(span), y2 = coord(span);
                std::fill(b->pixels, b->pixels + w * h, kWhite);
                Line(d.Get(), x1, y1, x2, y2);
                std::vector<uint32_t> want(size_t(w * h), kWhite);
                // The reference writes Covered(a) only inside image and clip; rows are stored
                // bottom row first, hence h - 1 - y.
                ReferenceLine(x1, y1, x2, y2, aa, [&](int64_t x, int64_t y, uint32_t a) {
                    if (x >= std::max<int64_t>(0, clip.left) && x <= std::min<int64_t>(w - 1, clip.right) &&
                        y >= std::max<int64_t>(0, clip.top) && y <= std::min<int64_t>(h - 1, clip.bottom))
                        want[size_t((h - 1 - y) * w + x)] = Covered(a);
                });
                // ASSERT stops at the first wrong line and prints its ends.
                ASSERT_TRUE(std::equal(want.begin(), want.end(), b->pixels))
                    << (aa ? "aa " : "") << x1 << "," << y1 << " " << x2 << "," << y2 << " clip " << clip.left;
            }
        }
    }
}

TEST_F(LineTest, HugeCoordinatesNeitherOverflowNorHang)
{
    // A line over the whole int32 range must fill its row without overflow in the span.
    Line(INT32_MIN, 3, INT32_MAX, 3);
    for (int32_t x = 0; x < int32_t(kW); ++x)
        EXPECT_EQ(Px(x, 3), kBlack) << x;
    FillAll(kWhite);
    Line(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    Pixels diagonal;
    for (int32_t i = 0; i < int32_t(kH); ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(Written(), diagonal);
    // Steep and shallow lines across the whole range, both ways.
    for (bool aa : {false, true}) {
        m_draw->Msg(aa ? MSG_DrawAllowAntiAlias : MSG_DrawNoAntiAlias, nullptr);
        // These carry no expectations: they must only return.
        Line(INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX);
        Line(INT32_MAX, INT32_MIN, INT32_MIN + 7, INT32_MAX);
        Line(-5, INT32_MIN, 3, INT32_MAX);
        Line(INT32_MIN, 2, INT32_MAX, 4);
    }
    m_draw->DrawNoAntiAlias();
    FillAll(kWhite);
    // A line lying wholly right of the image must not wrap into it.
    Line(INT32_MAX, 0, INT32_MAX - 2, 3);
    EXPECT_TRUE(Written().empty());
}

TEST_F(LineTest, ClipRectangleLimitsEveryLinePixel)
{
    // The clip's edges are inclusive: x 2..5, y 1..4.
    RECT clip{2, 1, 5, 4};
    m_draw->DrawClipRect(clip);
    Line(0, 2, 8, 2);
    Line(3, 0, 3, 6);
    EXPECT_EQ(Written(), (Pixels{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {3, 1}, {3, 3}, {3, 4}}));
}

TEST_F(LineTest, CrossHairSpansTheImage)
{
    m_draw->DrawCrossHair(3, 2);
    Pixels want;
    for (int32_t x = 0; x < int32_t(kW); ++x)
        want.insert({x, 2});
    for (int32_t y = 0; y < int32_t(kH); ++y)
        want.insert({3, y});
    EXPECT_EQ(Written(), want);
}

TEST_F(LineTest, RectangleOutlineWalksEachPixelOnce)
{
    struct Case {
        RECT r;
        Pixels pixels;
    } cases[] = {
        {{2, 2, 2, 2}, {}},
        {{0, 0, 2, 1}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {{4, 1, 4, 3}, {{4, 1}, {4, 2}, {4, 3}}},
        {{-3, -3, 9, 9}, {}},
        {{INT32_MIN, 1, INT32_MAX, 2}, {}},
    };
    for (auto& c : cases) {
        FillAll(kWhite);
        m_draw->DrawRect(c.r);
        Pixels want = c.pixels;
        // The huge rectangle's top and bottom edges cross the whole image at rows 1 and 2.
        if (c.r.left == INT32_MIN)
            for (int32_t x = 0; x < int32_t(kW); ++x)
                want.insert({x, 1}), want.insert({x, 2});
        EXPECT_EQ(Written(), want) << c.r.left << "," << c.r.top;
    }

    // The dotted pattern runs on around the corners: right, down, left, up.
    FillAll(kWhite);
    // Dots counted clockwise from the top-left corner land on (5,0) and (2,3).
    m_draw->DrawSetDashed(true);
    RECT r{0, 0, 5, 3};
    m_draw->DrawRect(r);
    EXPECT_EQ(Written(), (Pixels{{5, 0}, {2, 3}}));
}

TEST_F(LineTest, NestedOutlinesGrowInward)
{
    ObjRef<IImage> img(MakeImage(10, 10));
    ObjRef<IDraw> d(MakeDraw(img.Get()));
    d->DrawSetLineColor(kBlack);
    IMGBITS* b = img->ImgGetBits();
    std::fill(b->pixels, b->pixels + 100, kWhite);
    RECT r{0, 0, 9, 9};
    d->DrawRects(r, 3);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // Distance to the nearest image edge; three rings cover distances 0, 1 and 2.
            const int32_t edge = std::min({x, y, 9 - x, 9 - y});
            EXPECT_EQ(b->pixels[(9 - y) * 10 + x], edge <= 2 ? kBlack : kWhite) << x << "," << y;
        }

    // Rings around the image are passed over and shrinking rings end the
    // walk, so a huge count covers every pixel once and stops.
    FillAll(kWhite);
    RECT around{-2, -1, 9, 8};
    m_draw->DrawRects(around, INT32_MAX);
    EXPECT_EQ(Written().size(), size_t(kW * kH));
    // The rings of the largest rectangle reach the image only near their
    // middle: (0, 0) lies on ring 2^31 - 1, one past the count.
    FillAll(kWhite);
    RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    m_draw->DrawRects(huge, INT32_MAX);
    EXPECT_EQ(Written().size(), size_t(kW * kH - 1));
    EXPECT_EQ(Px(0, 0), kWhite);
    FillAll(kWhite);
    // A count of zero draws nothing.
    m_draw->DrawRects(r, 0);
    EXPECT_TRUE(Written().empty());
}

TEST_F(LineTest, FrameStylesPaintTheirRingsInInterfaceColours)
{
    const uint32_t c28 = ResolvedPixel(28), c29 = ResolvedPixel(29), c30 = ResolvedPixel(30),
                   c31 = ResolvedPixel(31);
    // Distinct colours are needed, or swapped rings would pass unnoticed.
    ASSERT_EQ((std::set<uint32_t>{c28, c29, c30, c31}).size(), 4u);
    struct Case {
        int32_t style;
        uint32_t outerLT, outerRB, innerLT, innerRB;   // 0: no inner ring
    } cases[] = {
        {2, c28, c31, c31, c28}, {3, c30, c28, c28, c30}, {4, c29, c31, c28, c30}, {5, c30, c28, c31, c29},
        {6, c28, c31, 0, 0},     {7, c31, c28, 0, 0},     {8, c30, c30, c29, c29}, {9, c31, c31, c31, c31},
        {0, c31, c31, 0, 0},     {12, c31, c31, 0, 0},
    };
    const uint32_t background = 0xFF123456;
    for (const Case& c : cases) {
        FillAll(background);
        // Reversed corners are put in order to (1,0)-(6,4) before drawing.
        RECT r{6, 4, 1, 0};   // put in order first
        m_draw->DrawFrame(c.style, r);
        const char* at = "style";
        EXPECT_EQ(Px(1, 2), c.outerLT) << at << c.style;
        EXPECT_EQ(Px(3, 0), c.outerLT) << at << c.style;
        EXPECT_EQ(Px(1, 0), c.outerLT) << at << c.style;
        EXPECT_EQ(Px(6, 0), c.outerRB) << at << c.style;
        EXPECT_EQ(Px(6, 2), c.outerRB) << at << c.style;
        EXPECT_EQ(Px(1, 4), c.outerRB) << at << c.style;
        EXPECT_EQ(Px(2, 2), c.innerLT ? c.innerLT : background) << at << c.style;
        EXPECT_EQ(Px(3, 1), c.innerLT ? c.innerLT : background) << at << c.style;
        EXPECT_EQ(Px(5, 1), c.innerRB ? c.innerRB : background) << at << c.style;
        EXPECT_EQ(Px(3, 3), c.innerRB ? c.innerRB : background) << at << c.style;
        EXPECT_EQ(Px(3, 2), background) << at << c.style;
        // Frames draw in their own colours without changing the line colour.
        EXPECT_EQ(m_draw->DrawGetLineColor(), kBlack);
    }

    // Each ring pixel once, in the order up the left, along the top, down
    // the right and back along the bottom.
    FillAll(kWhite);
    m_draw->DrawSetDashed(true);
    RECT r{0, 0, 5, 3};
    m_draw->DrawFrame(0, r);
    EXPECT_EQ(Written(), (Pixels{{3, 0}, {4, 3}}));
}

TEST_F(LineTest, FourColourOutlineLetsLaterSidesWinTheCorners)
{
    const uint32_t left = 0xFF0000FF, top = 0xFF00FF00, right = 0xFFFF0000, bottom = 0xFF808080;
    // Reversed corners become (1,1)-(4,3); sides go left, top, right, bottom, so each corner takes
    // the later side's colour.
    RECT r{4, 3, 1, 1};
    m_draw->DrawRect4Colors(r, ValueOf(left), ValueOf(top), ValueOf(right), ValueOf(bottom));
    EXPECT_EQ(Px(1, 1), top);
    EXPECT_EQ(Px(4, 1), right);
    EXPECT_EQ(Px(4, 3), bottom);
    EXPECT_EQ(Px(1, 3), bottom);
    EXPECT_EQ(Px(1, 2), left);
    EXPECT_EQ(Px(2, 1), top);
    EXPECT_EQ(Px(4, 2), right);
    EXPECT_EQ(Px(2, 3), bottom);
    EXPECT_EQ(Px(2, 2), kWhite);
    // The ring of a four-by-three rectangle has 2 * 4 + 2 * 1 = 10 pixels.
    EXPECT_EQ(Written().size(), 10u);
}

TEST_F(LineTest, PolylinesDrawConsecutiveSegments)
{
    m_draw->DrawNoAntiAlias();
    const tagPOINT pts[] = {{0, 0}, {4, 2}, {4, 5}, {7, 5}, {1, 1}, {1, 3}};
    m_draw->DrawPolyline(pts, 2);
    const Pixels one = Written();
    FillAll(kWhite);
    Line(0, 0, 4, 2);
    EXPECT_EQ(Written(), one) << "two points are one line";

    FillAll(kWhite);
    m_draw->DrawPolyline(pts, 1);
    EXPECT_TRUE(Written().empty());

    // Polylines of 2, 1 and 3 points, then a count of 0 that ends the walk.
    const int32_t counts[] = {2, 1, 3, 0, 2};
    // Points are taken in order: 0-1, then 2 alone (nothing drawn), then 3-4-5; the zero count
    // stops there, so the final 2 is never used.
    m_draw->DrawPolyPolyline(pts, counts, 5);
    const Pixels drawn = Written();
    FillAll(kWhite);
    Line(0, 0, 4, 2);
    Line(7, 5, 1, 1);
    Line(1, 1, 1, 3);
    EXPECT_EQ(Written(), drawn);
}

}  // namespace
