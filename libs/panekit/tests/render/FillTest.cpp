/*
 * Checks the renderer's area fills pixel by pixel: rectangles, 8 x 8 patterns, gradient kinds 0 to
 * 6, polygons under the even-odd rule, triangle batches, and the in-place preparation of point
 * rings. FillTest::Use rebinds the renderer to a blank image of a chosen size and sets the fill
 * colour to red, so Row and Painted can find written pixels by colour. Polygons are compared with
 * ReferenceSpans, a separate scan-line fill, and radial gradients with ReferenceRadial.
 * RingPrepTest adds a point array that DrawArrayPolylines rewrites together with its counts.
 */
#include "DrawFixture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Opaque black is the background Use clears to; kRed is opaque red in pixel form, so fill colours
// go through ValueOf first.
constexpr uint32_t kBlank = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;   // as a pixel

// The scan-line fill written out row by row and edge by edge, as plainly as
// it reads: the reference the renderer's fill is compared with.
std::vector<std::vector<int32_t>> ReferenceSpans(const std::vector<tagPOINT>& pts, const std::vector<int32_t>& counts,
                                                 int32_t w, int32_t h)
{
    // One list per image row, holding the filled columns in increasing order.
    std::vector<std::vector<int32_t>> rows(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        std::vector<int64_t> xs;
        size_t base = 0;
        for (int32_t count : counts) {
            // counts splits pts into consecutive rings. Only the edges between neighbouring points
            // are used, so a ring is closed only if its last point repeats its first.
            const tagPOINT* ring = pts.data() + base;
            base += size_t(count);
            const int32_t edges = count - 1;
            for (int32_t i = 0; i < edges; ++i) {
                const tagPOINT p = ring[i];
                const tagPOINT q = ring[i + 1];
                // Flat edges add no crossing, and edges wholly above, below or right of the image
                // can touch no pixel. Edges wholly to the left are kept, because their crossings
                // still start spans, which are clamped to column 0 below.
                if (p.y == q.y || (p.y < 0 && q.y < 0) || (p.y >= h && q.y >= h) || (p.x >= w && q.x >= w))
                    continue;
                // Finds the next sloped edge after i, wrapping round the ring; if edge i is the
                // only sloped one, it is dropped.
                int32_t j = (i + 1) % edges;
                while (j != i && ring[j].y == ring[j + 1].y)
                    j = (j + 1) % edges;
                if (j == i)
                    continue;
                // An edge counts when row y lies strictly between its end rows or on either of
                // them.
                bool counts = ((p.y < y) != (q.y < y)) || p.y == y || q.y == y;
                // Where edge i ends on row y, that end counts only when the next sloped edge turns
                // back; at a vertex the path runs through, only the next edge's start counts. In
                // Square(0, 0, 10, 10) at row 0, the left edge (0, 10) to (0, 0) rises and the
                // next sloped edge, the right side, falls, so column 0 counts, and the right
                // edge's start adds column 10.
                if (q.y == y)
                    counts = (q.y <= p.y) != (ring[j + 1].y <= ring[j].y);
                if (!counts)
                    continue;
                // With coordinates near the int32 limits, the product of row offset and x run can
                // pass 64 bits, so it is taken in 128 bits; the division truncates toward zero.
                const __int128 num = __int128(int64_t(y) - p.y) * (int64_t(q.x) - p.x);
                xs.push_back(int64_t(p.x) + int64_t(num / (int64_t(q.y) - p.y)));
            }
        }
        std::sort(xs.begin(), xs.end());
        // An odd count leaves the last crossing unpaired; it is paired with w, which runs its span
        // to the right edge after clamping.
        if (xs.size() % 2)
            xs.push_back(w);
        std::vector<bool> filled(static_cast<size_t>(w));
        for (size_t k = 0; k < xs.size(); k += 2) {
            int64_t xa = xs[k];
            // Spans include both crossing columns: crossings 0 and 10 fill 11 pixels.
            int64_t n = xs[k + 1] - xa + 1;
            // This clamps the span to columns 0..w-1. A span wholly left or wholly right of the
            // image ends with n at or below 0 and paints nothing.
            if (xa + n > w)
                n = w - xa;
            if (xa < 0) {
                n += xa;
                xa = 0;
            }
            // Spans that cover the same column are joined, not cancelled: the column is filled
            // once.
            for (int64_t x = xa; x < xa + n; ++x)
                filled[size_t(x)] = true;
        }
        for (int32_t x = 0; x < w; ++x)
            if (filled[size_t(x)])
                rows[size_t(y)].push_back(x);
    }
    return rows;
}

class FillTest : public DrawFixture {
protected:
    // Binds the renderer to a new blank image of the given size.
    void Use(uint32_t w, uint32_t h)
    {
        Bind(w, h);
        m_w = int32_t(w);
        m_h = int32_t(h);
        Clear(kBlank);
        // Every test that calls Use starts from a blank image with red as the fill colour.
        m_draw->DrawSetFillColor(ValueOf(kRed));
    }

    void Clear(uint32_t pixel)
    {
        for (int32_t y = 0; y < m_h; ++y)
            for (int32_t x = 0; x < m_w; ++x)
                Px(x, y) = pixel;
    }

    // The columns of row y that hold pixel.
    std::vector<int32_t> Row(int32_t y, uint32_t pixel = kRed)
    {
        std::vector<int32_t> xs;
        for (int32_t x = 0; x < m_w; ++x)
            if (Px(x, y) == pixel)
                xs.push_back(x);
        return xs;
    }

    // Runs from from to to, inclusive; the result is empty when to < from.
    static std::vector<int32_t> Cols(int32_t from, int32_t to)
    {
        std::vector<int32_t> xs;
        for (int32_t x = from; x <= to; ++x)
            xs.push_back(x);
        return xs;
    }

    int32_t Painted(uint32_t pixel = kRed)
    {
        int32_t n = 0;
        for (int32_t y = 0; y < m_h; ++y)
            n += int32_t(Row(y, pixel).size());
        return n;
    }

    // Takes copies so braced lists can be passed; the number of rings is counts.size().
    void FillPoly(std::vector<tagPOINT> pts, std::vector<int32_t> counts)
    {
        m_draw->DrawFillPolyPolygon(pts.data(), counts.data(), int32_t(counts.size()));
    }

    // Fills the rings and compares every row with the reference.
    void ExpectLikeReference(const std::vector<tagPOINT>& pts, const std::vector<int32_t>& counts, const char* what)
    {
        Clear(kBlank);
        FillPoly(pts, counts);
        const auto want = ReferenceSpans(pts, counts, m_w, m_h);
        for (int32_t y = 0; y < m_h; ++y)
            ASSERT_EQ(Row(y), want[size_t(y)]) << what << " row " << y;
    }

    void Triangles(std::vector<tagPOINT> pts)
    {
        // Every three points make one triangle; one or two points left over are not passed.
        m_draw->DrawFillTriangles(pts.data(), int32_t(pts.size() / 3));
    }

    void Gradient(int32_t kind, uint32_t c1, uint32_t c2, RECT r)
    {
        // The colours are given as pixels and converted to colour values here.
        m_draw->DrawGradient(kind, ValueOf(c1), ValueOf(c2), r);
    }

    IPaletteMgr* Palette() { return static_cast<IPaletteMgr*>(pgp[hPaletteMgr]); }

    int32_t m_w = 0;
    int32_t m_h = 0;
};

std::vector<tagPOINT> Square(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // The last of the five points repeats the first, so the ring is closed; corners are included,
    // so the square covers (r - l + 1) by (b - t + 1) pixels.
    return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
}

// A star of n points around (cx, cy) alternating between two radii; the
// closing point repeats the first.
std::vector<tagPOINT> Star(int32_t n, double cx, double cy, double r1, double r2)
{
    std::vector<tagPOINT> pts;
    for (int32_t i = 0; i <= n; ++i) {
        // Angle i % n puts the last point back at angle 0; even points take r1 and odd points r2,
        // so with n = 16 the last point, i = 16, lands on the first.
        const double a = 2 * 3.141592653589793 * (i % n) / n;
        const double r = (i % 2) ? r2 : r1;
        pts.push_back({int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))});
    }
    return pts;
}

// ---------------------------------------------------------------------------
// Rectangles and patterns

TEST_F(FillTest, FillRectCoversTheInclusiveRectangleInsideImageAndClip)
{
    Use(12, 10);
    // Rectangles are inclusive: {3, 3, 3, 3} is one pixel, and a rectangle with left past right or
    // top past bottom paints none.
    m_draw->DrawFillRect(RECT{3, 3, 3, 3});
    EXPECT_EQ(Painted(), 1);
    EXPECT_EQ(Px(3, 3), kRed);

    Clear(kBlank);
    m_draw->DrawFillRect(RECT{4, 3, 3, 3});
    m_draw->DrawFillRect(RECT{3, 4, 3, 3});
    EXPECT_EQ(Painted(), 0);

    // Past every side of the image: the whole image, nothing beyond.
    m_draw->DrawFillRect(RECT{INT32_MIN, -5, INT32_MAX, 50});
    EXPECT_EQ(Painted(), 12 * 10);

    Clear(kBlank);
    // With clip {2, 1, 5, 3}, only rows 1..3 and columns 2..5 of the full-image fill remain.
    RECT clip{2, 1, 5, 3};
    m_draw->DrawClipRect(clip);
    m_draw->DrawFillRect(RECT{0, 0, 11, 9});
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(Row(y), (y >= 1 && y <= 3) ? Cols(2, 5) : std::vector<int32_t>{}) << y;
}

TEST_F(FillTest, FillRectBlendsTranslucentColoursAndCountsDots)
{
    Use(12, 2);
    Clear(0xFF0000FF);
    m_draw->DrawSetFillColor(ValueOf(0x80FF0000));
    m_draw->DrawFillRect(RECT{0, 0, 0, 0});
    // Red at alpha 0x80 over opaque blue gives red = Div255(128 * 255) = 128 and blue = Div255(127
    // * 255) = 127, and the result stays opaque: 0xFF80007F.
    const uint32_t r = Div255(0x80 * 255);
    const uint32_t b = Div255(0x7F * 255);
    EXPECT_EQ(Px(0, 0), 0xFF000000u | (r << 16) | b);

    // Dotted: one pixel on, five off, running on along the rows.
    Clear(kBlank);
    m_draw->DrawSetFillColor(ValueOf(kRed));
    m_draw->DrawSetDashed(true);
    m_draw->DrawFillRect(RECT{0, 0, 11, 0});
    EXPECT_EQ(Row(0), (std::vector<int32_t>{5, 11}));
}

TEST_F(FillTest, PatternRectFollowsTheImageGrid)
{
    Use(20, 10);
    // 0xAA sets every other bit, and the highest bit is column 0 mod 8, so even columns are drawn
    // and odd ones keep the background.
    const uint8_t even[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    RECT r{0, 0, 19, 9};
    m_draw->DrawPatternRect(r, even);
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(Row(y), (std::vector<int32_t>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18})) << y;

    // The pattern's rows and columns are those of the image, not of the
    // rectangle: a rectangle starting at (3, 5) takes row 5 and column 3.
    Clear(kBlank);
    // Pattern row 5 is 0x10, its fourth bit from the top, so columns 3 and 11 (3 mod 8) are drawn;
    // row 6 is 0xFF and fills 3..15; row 7 is 0.
    const uint8_t rows[8] = {0, 0, 0, 0, 0, 0x10, 0xFF, 0};
    RECT part{3, 5, 15, 7};
    m_draw->DrawPatternRect(part, rows);
    EXPECT_EQ(Row(5), (std::vector<int32_t>{3, 11}));
    EXPECT_EQ(Row(6), Cols(3, 15));
    EXPECT_TRUE(Row(7).empty());

    Clear(kBlank);
    // Left is past right, so nothing is drawn.
    RECT outOfOrder{5, 5, 4, 9};
    m_draw->DrawPatternRect(outOfOrder, even);
    EXPECT_EQ(Painted(), 0);
}

// ---------------------------------------------------------------------------
// Gradients

TEST_F(FillTest, LinearGradientsStepByRowsAndColumns)
{
    Use(6, 6);
    // Kind 0 steps by rows: t is the row offset over four rows, so the greys are trunc(255 t) for
    // t = 0, .25, .5, .75, and the last row never reaches white.
    Gradient(0, 0xFF000000, 0xFFFFFFFF, RECT{0, 0, 3, 3});
    const uint32_t greys[] = {0, 63, 127, 191};
    for (int32_t y = 0; y < 4; ++y) {
        const uint32_t g = greys[y];
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(Px(x, y), 0xFF000000u | g << 16 | g << 8 | g) << x << "," << y;
        EXPECT_EQ(Px(4, y), kBlank);
    }

    Clear(kBlank);
    Gradient(1, 0xFF0000FF, 0xFF0000F0, RECT{1, 1, 4, 1});
    // Blue 255 -> 240: d = -15, so 255 + trunc(-15 t) for t = 0, .25, .5, .75.
    const uint32_t blues[] = {255, 252, 248, 244};
    for (int32_t x = 1; x <= 4; ++x)
        EXPECT_EQ(Px(x, 1), 0xFF000000u | blues[x - 1]) << x;
    EXPECT_EQ(Px(0, 1), kBlank);
}

TEST_F(FillTest, RadialGradientsMeasureIntegerDistances)
{
    Use(12, 12);
    const RECT r{0, 0, 8, 6};
    const uint32_t diagonal = IntDist(0, 0, 8, 6);   // 10
    // Channels truncate: t = 0.6 gives 153.
    const auto grey = [](double t) { return uint32_t(int32_t(255 * t)); };
    // Kind 2 measures from the top-left corner and kind 3 from the top-right, both against the
    // diagonal 10. Kind 4 measures from the centre (4, 3) against 5. Kind 5 uses the row distance
    // from the middle row against half the height, 3. Kind 6 uses the column distance from the
    // middle column against half the width, 4.
    const struct {
        int32_t kind;
        int32_t x, y;
        double t;
    } cases[] = {
        {2, 0, 0, 0.0},
        {2, 8, 6, 1.0},
        {2, 3, 4, 5.0 / diagonal},
        {3, 8, 0, 0.0},
        {3, 0, 0, 8.0 / diagonal},
        {4, 4, 3, 0.0},                              // the centre
        {4, 0, 0, 1.0},                              // distance 5 = D
        {4, 7, 3, 3.0 / (diagonal / 2)},
        {5, 2, 3, 0.0},                              // the middle row
        {5, 2, 0, 1.0},                              // D = 6 / 2
        {5, 2, 5, 2.0 / 3},
        {6, 4, 2, 0.0},                              // the middle column
        {6, 1, 2, 3.0 / 4},                          // D = 8 / 2
        {6, 8, 5, 1.0},
    };
    for (const auto& c : cases) {
        Clear(kBlank);
        Gradient(c.kind, 0xFF000000, 0xFFFFFFFF, r);
        const uint32_t g = grey(c.t);
        EXPECT_EQ(Px(c.x, c.y), 0xFF000000u | g << 16 | g << 8 | g) << c.kind << " at " << c.x << "," << c.y;
        // (9, 7) lies outside the rectangle and stays blank for every kind.
        EXPECT_EQ(Px(9, 7), kBlank) << c.kind;
    }
}

TEST_F(FillTest, GradientEdgeKindsAndRectangles)
{
    Use(6, 6);
    // Unknown kinds draw nothing.
    for (int32_t kind : {-1, 7, 100}) {
        Gradient(kind, 0xFFFFFFFF, 0xFFFFFFFF, RECT{0, 0, 5, 5});
        EXPECT_EQ(Painted(0xFFFFFFFF), 0) << kind;
    }
    // A one-pixel rectangle has no distance to measure: the first colour.
    for (int32_t kind = 2; kind <= 6; ++kind) {
        Gradient(kind, 0xFF102030, 0xFFFFFFFF, RECT{2, 2, 2, 2});
        EXPECT_EQ(Px(2, 2), 0xFF102030u) << kind;
    }
    // A rectangle far past the image keeps to the image and ends.
    Clear(kBlank);
    for (int32_t kind = 0; kind <= 6; ++kind) {
        Clear(kBlank);
        Gradient(kind, 0xFF000010, 0xFF0000FF, RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
        EXPECT_EQ(Painted(kBlank), 0) << kind;
    }
    // A translucent gradient colour blends through the writer.
    Clear(0xFF0000FF);
    Gradient(0, 0x80FF0000, 0x80FF0000, RECT{0, 0, 0, 0});
    // This is the same blend as a translucent FillRect: 0xFF80007F.
    EXPECT_EQ(Px(0, 0), 0xFF000000u | Div255(0x80 * 255) << 16 | Div255(0x7F * 255));
}

// With nothing but the image bounds clipping, gradients write their pixels
// straight; an exclusion anywhere sends every pixel through the writer. Both
// roads must leave the same pixels, opaque or blended, stored or copied.
TEST_F(FillTest, GradientsWriteTheSamePixelsStraightAndThroughTheWriter)
{
    Use(12, 9);
    // far lies outside the image, so excluding it removes no pixel; it only changes the route the
    // pixels take.
    const RECT far{1000, 1000, 1001, 1001};
    // r runs past the left and bottom of the image, so both routes also have to cut it.
    const RECT r{-2, 1, 10, 12};
    const struct Colours {
        uint32_t c1, c2;
    } colours[] = {{0xFF000010, 0xFFF0E0D0}, {0x80FF0000, 0x2000FF80}, {0xFF102030, 0x00FFFFFF}};
    for (int32_t kind = 0; kind <= 6; ++kind)
        for (const Colours& c : colours)
            for (int copy = 0; copy <= 1; ++copy) {
                std::vector<uint32_t> results[2];
                for (int viaWriter = 0; viaWriter <= 1; ++viaWriter) {
                    // A translucent background makes a blended pixel differ from a stored one.
                    Clear(0x80336699);
                    // Resets the clip to the image, so the straight run carries no exclusion left
                    // over from the run before.
                    m_draw->DrawClipReset(m_w, m_h);
                    if (viaWriter)
                        m_draw->DrawClipExcludeRect(far);
                    // copy = 1 turns blending off, so the computed colour is stored as it is.
                    m_draw->DrawSetBlending(!copy);
                    Gradient(kind, c.c1, c.c2, r);
                    for (int32_t y = 0; y < m_h; ++y)
                        for (int32_t x = 0; x < m_w; ++x)
                            results[viaWriter].push_back(Px(x, y));
                }
                // Blending is turned back on before the next combination.
                m_draw->DrawSetBlending(true);
                ASSERT_EQ(results[0], results[1]) << "kind " << kind << " colours " << c.c1 << " copy " << copy;
                // Some background pixel was painted over, so the gradient was not skipped.
                ASSERT_LT(Painted(0x80336699), m_w * m_h) << kind;
            }
}

// The radial kinds' colour at one pixel, worked out alone: per channel the
// first colour plus the difference times t, t = min(d, D) / D with d the
// pixel's IntDist from the kind's point.
uint32_t ReferenceRadial(int32_t kind, uint32_t c1, uint32_t c2, const RECT& r, int32_t x, int32_t y)
{
    // The 64-bit difference keeps the midpoint from overflowing for rectangles that span most of
    // the int32 range.
    const int32_t cx = int32_t(r.left + (int64_t(r.right) - r.left) / 2);
    const int32_t cy = int32_t(r.top + (int64_t(r.bottom) - r.top) / 2);
    // The default branch serves kind 6: the column distance from the centre column, measured
    // against half the width.
    const uint32_t diagonal = IntDist(r.left, r.top, r.right, r.bottom);
    uint32_t d = 0, full = diagonal;
    switch (kind) {
    case 2: d = IntDist(r.left, r.top, x, y); break;
    case 3: d = IntDist(r.right, r.top, x, y); break;
    case 4: d = IntDist(cx, cy, x, y), full = diagonal / 2; break;
    default: d = IntDist(cx, y, x, y), full = IntDist(r.left, r.top, r.right, r.top) / 2; break;
    }
    // A D of zero, as in a one-pixel or zero-width rectangle, gives t = 0 and so the first colour.
    const double t = full == 0 ? 0.0 : double(std::min(d, full)) / double(full);
    uint32_t px = 0;
    // Each of the four bytes, alpha included, moves from c1 toward c2 by trunc((to - from) t). For
    // kind 4 over {0, 0, 8, 6} at (7, 3): d = 3, D = 5, t = 0.6, and the low byte going from 0x10
    // to 0xD0 is 16 + trunc(192 * 0.6) = 131.
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t from = int32_t((c1 >> shift) & 0xFF);
        const int32_t to = int32_t((c2 >> shift) & 0xFF);
        px |= (uint32_t(from + int32_t((to - from) * t)) & 0xFFu) << shift;
    }
    return px;
}

// The radial kinds follow each pixel's distance along its row; every pixel
// must still be the one its own distance gives: rectangles inside the image,
// cut by it, far larger than it (more distances than pixels), and so far off
// that the squares of the distances no longer fit 32 bits.
TEST_F(FillTest, RadialGradientsGiveEachPixelItsOwnDistance)
{
    Use(37, 29);
    // {5, 5, 5, 40} has zero width, so kind 6 gives the first colour throughout. The -70000 square
    // puts distances near 99,000, whose squares pass 2^32.
    const RECT rects[] = {
        {0, 0, 36, 28}, {3, 5, 20, 9},          {-7, -11, 30, 40},          {5, 5, 5, 40},
        {2, 3, 2, 3},   {-3000, -200, 36, 28},  {-40000, -3, 20, 30},       {-70000, -70000, 70000, 70000},
    };
    const uint32_t c1 = 0xFF000010, c2 = 0xFFF0E0D0;
    for (int32_t kind : {2, 3, 4, 6})
        for (const RECT& r : rects) {
            Clear(kBlank);
            Gradient(kind, c1, c2, r);
            for (int32_t y = 0; y < m_h; ++y)
                for (int32_t x = 0; x < m_w; ++x) {
                    // Pixels outside r stay blank, and every pixel inside must equal its own
                    // reference.
                    const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                    ASSERT_EQ(Px(x, y), inside ? ReferenceRadial(kind, c1, c2, r, x, y) : kBlank)
                        << "kind " << kind << " over " << r.left << "," << r.top << " at " << x << "," << y;
                }
        }
}

// ---------------------------------------------------------------------------
// Polygons

TEST_F(FillTest, ClosedSquareIncludesBothCrossingColumns)
{
    Use(16, 16);
    // Both crossing columns are filled, so the 0..10 square covers 11 columns in each of rows
    // 0..10.
    FillPoly(Square(0, 0, 10, 10), {5});
    for (int32_t y = 0; y < 16; ++y)
        EXPECT_EQ(Row(y), y <= 10 ? Cols(0, 10) : std::vector<int32_t>{}) << y;

    // The one-ring form fills the same pixels.
    Clear(kBlank);
    std::vector<tagPOINT> sq = Square(0, 0, 10, 10);
    m_draw->DrawFillPolygon(sq.data(), 5);
    EXPECT_EQ(Painted(), 11 * 11);
}

TEST_F(FillTest, EvenOddRuleCancelsOverlaps)
{
    Use(24, 24);
    // Concentric rings: only the band between them.
    std::vector<tagPOINT> pts = Square(2, 2, 20, 20);
    const std::vector<tagPOINT> inner = Square(8, 8, 14, 14);
    pts.insert(pts.end(), inner.begin(), inner.end());
    // The crossings of both rings are sorted together. At row 11 they are 2, 8, 14 and 20, which
    // pair into 2..8 and 14..20 and keep the inner ring's own columns.
    FillPoly(pts, {5, 5});
    EXPECT_EQ(Row(5), Cols(2, 20));
    EXPECT_EQ(Row(11), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17, 18, 19, 20}));

    // A five-pointed star drawn in one stroke leaves its centre empty.
    Clear(kBlank);
    // The central pentagon is wound twice, so even-odd leaves it empty while the points stay
    // filled.
    const std::vector<tagPOINT> star = {{12, 1}, {19, 22}, {1, 9}, {23, 9}, {5, 22}, {12, 1}};
    FillPoly(star, {6});
    EXPECT_EQ(Px(12, 12), kBlank);
    EXPECT_EQ(Px(12, 4), kRed);
    EXPECT_EQ(Px(3, 9), kRed);
    ExpectLikeReference(star, {6}, "star");
}

TEST_F(FillTest, PolygonsMatchTheRowByRowRule)
{
    Use(40, 30);
    // The open ring has only its two given edges. The first is flat, so the second is its ring's
    // only sloped edge, and the reference drops it and expects no pixel. The huge cases need the
    // 128-bit product; the wholly-right ring lies past column 39.
    const struct {
        const char* what;
        std::vector<tagPOINT> pts;
        std::vector<int32_t> counts;
    } cases[] = {
        {"diamond", {{20, 0}, {35, 14}, {20, 28}, {5, 14}, {20, 0}}, {5}},
        {"vertex passed through", {{2, 2}, {10, 10}, {4, 20}, {30, 25}, {25, 5}, {2, 2}}, {6}},
        {"flat tops and bottoms", {{5, 5}, {15, 5}, {15, 10}, {25, 10}, {25, 3}, {35, 3}, {35, 25}, {5, 25}, {5, 5}},
         {9}},
        {"collinear", {{0, 0}, {5, 5}, {10, 10}, {0, 0}}, {4}},
        {"zero area spike", {{3, 3}, {30, 20}, {3, 3}}, {3}},
        {"bow tie", {{2, 2}, {30, 25}, {30, 2}, {2, 25}, {2, 2}}, {5}},
        {"open ring", {{5, 5}, {30, 5}, {20, 25}}, {3}},
        {"off the left and top", {{-50, -40}, {20, 10}, {-10, 29}, {-50, -40}}, {4}},
        {"past the right", {{30, 2}, {90, 10}, {30, 20}, {30, 2}}, {4}},
        {"past the bottom", {{5, 20}, {35, 20}, {20, 70}, {5, 20}}, {4}},
        {"wholly right", {{45, 2}, {60, 10}, {45, 20}, {45, 2}}, {4}},
        {"two rings crossing", {{2, 2}, {25, 2}, {25, 20}, {2, 20}, {2, 2}, {15, 10}, {38, 10}, {38, 28}, {15, 28},
                                {15, 10}},
         {5, 5}},
        {"star of 16", Star(16, 20, 15, 14, 6), {17}},
        {"star of 15 (self-crossing)", Star(15, 20, 15, 13, 4), {16}},
        {"huge", {{INT32_MIN, INT32_MIN}, {INT32_MAX, 3}, {INT32_MIN + 7, INT32_MAX}, {INT32_MIN, INT32_MIN}}, {4}},
        {"huge thin", {{-2000000000, 1}, {2000000000, 2}, {2000000000, 28}, {-2000000000, 27}, {-2000000000, 1}},
         {5}},
    };
    for (const auto& c : cases)
        ExpectLikeReference(c.pts, c.counts, c.what);
}

TEST_F(FillTest, DegenerateInputDrawsNothing)
{
    Use(16, 16);
    const tagPOINT pts[] = {{1, 1}, {10, 1}, {10, 10}, {1, 1}};
    const struct {
        const tagPOINT* pts;
        std::vector<int32_t> counts;
    } cases[] = {
        {pts, {0}}, {pts, {1}}, {pts, {2}},          // no ring: 0 to 2 points
        {pts, {}},                                    // no rings at all
        {nullptr, {4}},                               // no points
        {pts, {-1, 4}},                               // a negative count
    };
    for (const auto& c : cases) {
        m_draw->DrawFillPolyPolygon(c.pts, c.counts.data(), int32_t(c.counts.size()));
    }
    // A ring count with no counts array, and both fill messages with no parameter, also paint
    // nothing.
    m_draw->DrawFillPolyPolygon(pts, nullptr, 1);
    m_draw->Msg(MSG_DrawFillPolyPolygon, nullptr);
    m_draw->Msg(MSG_DrawFillPolygon, nullptr);
    EXPECT_EQ(Painted(), 0);
}

TEST_F(FillTest, RowsWithMoreCrossingsThanTheOldLimitFillCompletely)
{
    // A comb with 700 teeth gives rows of 1,400 crossings.
    Use(1500, 8);
    std::vector<tagPOINT> comb;
    for (int32_t i = 0; i < 700; ++i) {
        // Each tooth runs from row 7 to row 0 at column 2i and back at 2i + 1, so row 3 crosses
        // 1,400 times and fills 1,400 columns.
        comb.push_back({2 * i, 7});
        comb.push_back({2 * i, 0});
        comb.push_back({2 * i + 1, 0});
        comb.push_back({2 * i + 1, 7});
    }
    comb.push_back({1400, 7});
    comb.push_back({0, 7});
    ExpectLikeReference(comb, {int32_t(comb.size())}, "comb");
    EXPECT_EQ(Row(3).size(), 1400u);
}

TEST_F(FillTest, RingsPastThePointLimitAreRefused)
{
    Use(16, 16);
    // A square whose sides are walked in many small steps.
    std::vector<tagPOINT> ring;
    // Two walked sides of limit / 2 + 1 points each, plus the closing point, give more points than
    // the limit whatever its parity.
    const int32_t side = kDrawMaxFillPoints / 2 + 1;
    for (int32_t i = 0; i < side; ++i)
        ring.push_back({0, int32_t(int64_t(i) * 10 / side)});
    for (int32_t i = 0; i < side; ++i)
        ring.push_back({10, 10 - int32_t(int64_t(i) * 10 / side)});
    ring.push_back({0, 0});
    ASSERT_GT(int64_t(ring.size()), int64_t(kDrawMaxFillPoints));
    // The whole ring is refused, not cut short: nothing is painted.
    FillPoly(ring, {int32_t(ring.size())});
    EXPECT_EQ(Painted(), 0);
    // The same square in few points fills.
    FillPoly({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {5});
    EXPECT_EQ(Painted(), 11 * 11);
}

TEST_F(FillTest, OpaquePolygonSpansKeepToTheClip)
{
    Use(20, 20);
    const std::vector<tagPOINT> sq = Square(0, 0, 19, 19);
    RECT clip{4, 5, 12, 9};
    // An opaque square covering the image keeps to the inclusive clip, 4..12 by 5..9.
    m_draw->DrawClipRect(clip);
    FillPoly(sq, {5});
    for (int32_t y = 0; y < 20; ++y)
        EXPECT_EQ(Row(y), (y >= 5 && y <= 9) ? Cols(4, 12) : std::vector<int32_t>{}) << y;

    // An excluded rectangle and a polygon clip are kept too.
    m_draw->DrawClipPop();
    Clear(kBlank);
    m_draw->DrawClipPush();
    RECT hole{2, 2, 5, 5};
    m_draw->DrawClipExcludeRect(hole);
    const tagPOINT tri[] = {{0, 0}, {19, 0}, {0, 19}, {0, 0}};
    m_draw->DrawClipPolygon(tri, 4);
    FillPoly(sq, {5});
    // The hole and the triangle together decide which pixels are drawn, so each pixel is checked
    // against the renderer's own clip test.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool admitted = m_draw->DrawClipTestPoint(x, y);
            ASSERT_EQ(Px(x, y) == kRed, admitted) << x << "," << y;
        }
    // (3, 3) lies in the excluded hole; (1, 1) is inside the triangle and outside the hole.
    EXPECT_EQ(Px(3, 3), kBlank);
    EXPECT_EQ(Px(1, 1), kRed);
}

TEST_F(FillTest, PolygonColoursFollowThePalette)
{
    Use(8, 8);
    const std::vector<tagPOINT> sq = Square(1, 1, 6, 6);

    // While all-black is on, the red fill is drawn black.
    Palette()->PalSetAllBlack(true);
    m_draw->DrawSetFillColor(ValueOf(kRed));
    FillPoly(sq, {5});
    Palette()->PalSetAllBlack(false);
    EXPECT_EQ(Px(3, 3), 0xFF000000u);
    EXPECT_EQ(Px(0, 0), kBlank);

    Clear(0xFF00FF00);
    // White-black turns the white fill black.
    Palette()->PalSetWhiteBlack(true);
    m_draw->DrawSetFillColor(0xFFFFFFFF);
    FillPoly(sq, {5});
    Palette()->PalSetWhiteBlack(false);
    EXPECT_EQ(Px(3, 3), 0xFF000000u);

    // Dimmed: the colour has half its alpha and is blended, not stored.
    Clear(0xFF0000FF);
    // Dimming is taken when the colour is set. It is switched off before the fill, yet the fill is
    // drawn at alpha 0x7F over blue, giving red 127 and blue 128.
    Palette()->PalDimOn();
    m_draw->DrawSetFillColor(ValueOf(kRed));
    Palette()->PalDimOff();
    FillPoly(sq, {5});
    EXPECT_EQ(Px(3, 3), 0xFF000000u | Div255(0x7F * 255) << 16 | Div255(0x80 * 255));

    // A palette reference resolves to its entry (page 2 entry 4 is yellow).
    Clear(kBlank);
    m_draw->DrawSetFillColor(0x0204);
    FillPoly(sq, {5});
    EXPECT_EQ(Px(3, 3), ValueOf(Palette()->PalResolve(0x0204)));
}

TEST_F(FillTest, TranslucentPolygonsBlendOncePerPixel)
{
    Use(12, 12);
    Clear(0xFF0000FF);
    // No pixel is written twice: every pixel of rows 2..8, columns 2..8 holds the single-blend
    // value.
    m_draw->DrawSetFillColor(ValueOf(0x80FF0000));
    FillPoly(Square(2, 2, 8, 8), {5});
    const uint32_t once = 0xFF000000u | Div255(0x80 * 255) << 16 | Div255(0x7F * 255);
    for (int32_t y = 2; y <= 8; ++y)
        EXPECT_EQ(Row(y, once), Cols(2, 8)) << y;
    EXPECT_EQ(Px(1, 1), 0xFF0000FFu);
}

// ---------------------------------------------------------------------------
// Triangles

TEST_F(FillTest, TrianglesFillRowsBetweenLongAndShortEdges)
{
    Use(24, 24);
    // Rows 0..9 are expected to fill columns 0..y and rows 10..18 columns 0..18 - y, while rows 19
    // and 20 stay empty.
    Triangles({{0, 0}, {10, 10}, {0, 20}});
    for (int32_t y = 0; y < 24; ++y) {
        std::vector<int32_t> want;
        if (y <= 9)
            want = Cols(0, y);
        else if (y <= 18)
            want = Cols(0, 18 - y);
        EXPECT_EQ(Row(y), want) << y;
    }

    // The same triangle in any order of its points, and mirrored.
    const std::vector<std::vector<tagPOINT>> orders = {
        {{10, 10}, {0, 20}, {0, 0}}, {{0, 20}, {0, 0}, {10, 10}}};
    // Rows 5 and 15 are the same whichever point comes first.
    for (const auto& o : orders) {
        Clear(kBlank);
        Triangles(o);
        EXPECT_EQ(Row(5), Cols(0, 5));
        EXPECT_EQ(Row(15), Cols(0, 3));
    }
}

TEST_F(FillTest, TriangleBatchesAndEdgeCases)
{
    Use(24, 24);
    // Two triangles in one batch; a flat one (all on one row) adds nothing.
    Triangles({{2, 2}, {8, 2}, {2, 8}, {20, 10}, {20, 16}, {14, 16}, {3, 20}, {9, 20}, {15, 20}});
    EXPECT_EQ(Row(2), Cols(2, 6));
    EXPECT_EQ(Row(6), (std::vector<int32_t>{2}));
    EXPECT_TRUE(Row(7).empty());
    EXPECT_EQ(Row(10), (std::vector<int32_t>{19}));
    EXPECT_EQ(Row(14), Cols(15, 19));
    EXPECT_TRUE(Row(20).empty());

    // Far outside: the rows inside the image are filled, and the work ends.
    Clear(kBlank);
    Triangles({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {0, INT32_MAX}});
    EXPECT_EQ(Painted(), 24 * 24);

    Clear(kBlank);
    // A zero count and a null parameter paint nothing.
    MSGS_DrawFillTriangles none{0, nullptr};
    m_draw->Msg(MSG_DrawFillTriangles, &none);
    m_draw->Msg(MSG_DrawFillTriangles, nullptr);
    EXPECT_EQ(Painted(), 0);
}

TEST_F(FillTest, TriangleColumnsTruncateTowardZero)
{
    Use(8, 4);
    Clear(0xFF0000FF);
    m_draw->DrawSetFillColor(ValueOf(0x80FF0000));
    const uint32_t once = 0xFF000000u | Div255(0x80 * 255) << 16 | Div255(0x7F * 255);
    // twice blends the same colour again over once: red is 128 plus 127/255 of once's red, and
    // blue is 127/255 of once's blue.
    const uint32_t twice =
        0xFF000000u | Div255(0x80 * 255 + 0x7F * ((once >> 16) & 255)) << 16 | Div255(0x7F * (once & 255));
    // Left edge from (-2, -1) to (0, 3), slope 0.5; right edge slope 2.
    // Row 0: x = -1, 0, 1. Row 1: x = -0.5, 0.5, 1.5, 2.5, 3.5, so column
    // 0 is written twice (-0.5 and 0.5 both truncate to 0).
    Triangles({{-2, -1}, {0, 3}, {6, 3}});
    EXPECT_EQ(Px(0, 0), once);
    EXPECT_EQ(Px(1, 0), once);
    EXPECT_EQ(Px(2, 0), 0xFF0000FFu);
    EXPECT_EQ(Px(0, 1), twice);
    EXPECT_EQ(Px(1, 1), once);
    EXPECT_EQ(Px(3, 1), once);
    EXPECT_EQ(Px(4, 1), 0xFF0000FFu);
}

// ---------------------------------------------------------------------------
// Ring preparation

class RingPrepTest : public FillTest {
protected:
    void SetUp() override
    {
        FillTest::SetUp();
        // A point array for DrawArrayPolylines; each test loads it with Put.
        m_arr.Reset(MakeArray(sizeof(tagPOINT), 16, 4));
        ASSERT_TRUE(m_arr);
    }
    void TearDown() override
    {
        m_arr.Reset();
        FillTest::TearDown();
    }

    // Replaces the whole contents of the array with pts.
    void Put(const std::vector<tagPOINT>& pts)
    {
        m_arr->ArrayClear();
        m_arr->ArrayAppend(pts.data(), uint32_t(pts.size()));
    }

    std::vector<tagPOINT> Points()
    {
        std::vector<tagPOINT> pts(m_arr->ArrayCount());
        for (uint32_t i = 0; i < pts.size(); ++i)
            pts[i] = *static_cast<tagPOINT*>(m_arr->ArrayAt(i));
        return pts;
    }

    // DrawArrayPolylines rewrites the array and counts in place; arr, when given, is used instead
    // of the fixture's array.
    void Prepare(std::vector<int32_t>& counts, IMObject* arr = nullptr)
    {
        m_draw->DrawArrayPolylines(arr ? arr : m_arr.Get(), counts.data(), int32_t(counts.size()));
    }

    ObjRef<IArray> m_arr;
};

// Points as x, y, x, y ... for comparing.
std::vector<int32_t> Flat(const std::vector<tagPOINT>& pts)
{
    std::vector<int32_t> v;
    for (const tagPOINT& p : pts) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

TEST_F(RingPrepTest, RingsLoseRepeatsAndEndOnTheirFirstPoint)
{
    // Consecutive repeats are removed, and a ring not ending on its first point gets that point
    // appended, so {0,0},{5,0},{5,0},{5,5} becomes four points closing at (0, 0). A ring of one
    // repeated point shrinks to that point with count 1 and is not closed.
    const struct {
        std::vector<tagPOINT> in;
        std::vector<int32_t> counts;
        std::vector<tagPOINT> out;
        std::vector<int32_t> outCounts;
    } cases[] = {
        {{{0, 0}, {5, 0}, {5, 0}, {5, 5}}, {4}, {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, {4}},
        {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}, {4}, {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, {4}},
        {{{1, 1}, {1, 1}, {1, 1}}, {3}, {{1, 1}}, {1}},
        {{{0, 0}, {0, 0}, {3, 3}, {3, 3}, {0, 0}, {0, 0}}, {6}, {{0, 0}, {3, 3}, {0, 0}}, {3}},
        // Several rings, one of them empty, walked with one running index.
        {{{0, 0}, {2, 0}, {2, 2}, {7, 7}, {7, 7}, {9, 7}, {9, 9}},
         {3, 0, 4},
         {{0, 0}, {2, 0}, {2, 2}, {0, 0}, {7, 7}, {9, 7}, {9, 9}, {7, 7}},
         {4, 0, 4}},
        // Points past the counted rings stay as they are.
        {{{0, 0}, {1, 0}, {4, 4}, {4, 4}}, {2}, {{0, 0}, {1, 0}, {0, 0}, {4, 4}, {4, 4}}, {3}},
    };
    // In the several-rings case, the first ring gains a closing point, the empty ring stays 0, and
    // the third swaps a repeat for a closing point, so seven points become eight. In the last
    // case, the closing (0, 0) is inserted before the uncounted points.
    for (const auto& c : cases) {
        Put(c.in);
        std::vector<int32_t> counts = c.counts;
        Prepare(counts);
        EXPECT_EQ(Flat(Points()), Flat(c.out));
        EXPECT_EQ(counts, c.outCounts);
    }
}

TEST_F(RingPrepTest, UnfitInputChangesNothing)
{
    const std::vector<tagPOINT> pts = {{0, 0}, {5, 0}, {5, 0}, {5, 5}};
    Put(pts);
    // The counts ask for five points when only four exist, so the array and the counts are left as
    // they were.
    std::vector<int32_t> tooMany = {3, 2};
    Prepare(tooMany);
    EXPECT_EQ(Flat(Points()), Flat(pts));
    EXPECT_EQ(tooMany, (std::vector<int32_t>{3, 2}));

    {
        // An array made by MakeArray(16) is not taken as points: its 16 elements and the count
        // stay as they were.
        ObjRef<IArray> bytes(MakeArray(16));
        bytes->ArrayAppend("abcdefghijklmnop", 16);
        std::vector<int32_t> counts = {2};
        Prepare(counts, bytes.Get());
        EXPECT_EQ(counts, (std::vector<int32_t>{2}));
        EXPECT_EQ(bytes->ArrayCount(), 16u);
    }

    // A null parameter is ignored.
    m_draw->Msg(MSG_DrawArrayPolylines, nullptr);
    // It draws nothing.
    Use(8, 8);
    Put(pts);
    std::vector<int32_t> one = {4};
    Prepare(one);
    EXPECT_EQ(Painted(kBlank), 64);
}

}  // namespace
