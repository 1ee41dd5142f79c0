// The stencil fill against a plain reading of the scanline rule: every row
// looks at every edge of every ring, finds the next non-horizontal edge by
// walking round the ring, divides in 64-bit integers and sorts its
// crossings. Random rings (self-crossing, with horizontal runs, repeated
// points, points far outside and open ends) must give the same bits.
#include <KvCoreFixture.h>
#include <panekit.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using StencilReferenceTest = KvCoreFixture;

// The rows of the reference mask over rect, one byte per pixel.
std::vector<uint8_t> Reference(const RECT& rect, const std::vector<tagPOINT>& pts, const std::vector<uint32_t>& counts)
{
    const int32_t w = rect.right - rect.left + 1;
    const int32_t h = rect.bottom - rect.top + 1;
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    // The rows reached by any point; with no points ymin stays above ymax and no row is filled.
    int32_t ymin = INT32_MAX, ymax = INT32_MIN;
    for (const tagPOINT& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    for (int32_t y = std::max(ymin, rect.top); y <= std::min(ymax, rect.bottom); ++y) {
        std::vector<int64_t> xs;
        size_t start = 0;
        for (uint32_t c : counts) {
            const tagPOINT* ring = pts.data() + start;
            start += c;
            // A ring of fewer than two points has no edge.
            if (c < 2)
                continue;
            // Only consecutive points make edges; no edge joins the last point back to the first,
            // so an open ring stays open.
            const uint32_t edges = c - 1;
            for (uint32_t i = 0; i < edges; ++i) {
                const tagPOINT a = ring[i], b = ring[i + 1];
                // Horizontal edges give no crossing, and an edge counts on both its end rows.
                if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
                    continue;
                // At an edge's end row, finds the next edge round the ring that is not horizontal;
                // if it runs on in the same direction the vertex is left to that edge, and if the
                // ring turns there both edges count, as at a triangle's top vertex.
                if (y == b.y) {
                    uint32_t j = (i + 1) % edges;
                    while (j != i && ring[j].y == ring[j + 1].y)
                        j = (j + 1) % edges;
                    if (j == i || (a.y >= b.y) == (ring[j].y >= ring[j + 1].y))
                        continue;
                }
                // Divides in 64 bits, truncating toward zero, so points at a billion do not
                // overflow; a (0, 0) to (10, 5) edge at y 3 gives 0 + 3 * 10 / 5 = 6.
                xs.push_back(int64_t(a.x) + (int64_t(y) - a.y) * (int64_t(b.x) - a.x) / (int64_t(b.y) - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are filled in inclusive pairs, clipped to rect; an odd last crossing is
        // dropped.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int64_t x = std::max<int64_t>(xs[k], rect.left); x <= std::min<int64_t>(xs[k + 1], rect.right); ++x)
                mask[size_t(y - rect.top) * size_t(w) + size_t(x - rect.left)] = 1;
    }
    return mask;
}

TEST_F(StencilReferenceTest, RandomRingsMatchThePlainScanlineRule)
{
    const RECT rects[] = {{0, 0, 63, 47}, {-20, 10, 40, 50}};
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        const RECT& rect = rects[round % 2];
        std::uniform_int_distribution<int32_t> coordX(rect.left - 15, rect.right + 15);
        std::uniform_int_distribution<int32_t> coordY(rect.top - 15, rect.bottom + 15);
        std::vector<tagPOINT> pts;
        std::vector<uint32_t> counts;
        const int rings = 1 + round % 3;
        for (int r = 0; r < rings; ++r) {
            // The first 30 rounds use at most 13 points a ring, the rest up to 301.
            const uint32_t n = 2 + rng() % (round < 30 ? 12 : 300);
            const size_t first = pts.size();
            for (uint32_t k = 0; k < n; ++k) {
                tagPOINT p{coordX(rng), coordY(rng)};
                if (k > 0 && rng() % 4 == 0)
                    p.y = pts.back().y;   // a horizontal edge
                if (k > 0 && rng() % 9 == 0)
                    p = pts.back();       // a repeated point
                if (rng() % 40 == 0)
                    p.x = (rng() % 2) ? 1'000'000'000 : -1'000'000'000;
                pts.push_back(p);
            }
            // About one ring in five gets no closing point.
            const bool closed = rng() % 5 != 0;
            if (closed)
                pts.push_back(pts[first]);
            counts.push_back(uint32_t(pts.size() - first));
        }
        ObjRef<IStencil> s(MakeStencilPolyPoly(&rect, pts.data(), counts.data(), uint32_t(counts.size())));
        ASSERT_TRUE(s);
        const std::vector<uint8_t> want = Reference(rect, pts, counts);
        const int32_t w = rect.right - rect.left + 1;
        // Every pixel of rect is compared, so a mismatch names its round and point.
        for (int32_t y = rect.top; y <= rect.bottom; ++y)
            for (int32_t x = rect.left; x <= rect.right; ++x)
                ASSERT_EQ(s->StencilTestPoint(x, y), want[size_t(y - rect.top) * size_t(w) + size_t(x - rect.left)] != 0)
                    << "round " << round << " at " << x << "," << y;
    }
}

}  // namespace
