// The scan-line walker's rows of bits against its spans: both walks of the
// same rings must cover the same pixels under either rule, over windows of
// every width around a word, offset from the origin and taller than a band,
// for rings crossing themselves, with horizontal runs, repeated points,
// points far outside and open ends.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/ScanWalker.h"

namespace {

struct WalkerRings {
    std::vector<tagPOINT> pts;
    std::vector<int32_t> counts;
    bool open = false;   // some ring of two or more points ends elsewhere than it starts
};

WalkerRings RandomWalkerRings(std::mt19937& rng, const ScanWindow& w, int round)
{
    const int32_t width = w.right - w.left + 1;
    const int32_t height = w.bottom - w.top + 1;
    std::uniform_int_distribution<int32_t> coordX(w.left - 15, w.right + 15);
    std::uniform_int_distribution<int32_t> coordY(w.top - 15, w.bottom + 15);
    // Some rounds keep a ring to a few rows, so that bands between rings
    // hold no edge.
    std::uniform_int_distribution<int32_t> nearY(0, std::min(height - 1, 6));
    WalkerRings r;
    const int rings = 1 + round % 3;
    for (int k = 0; k < rings; ++k) {
        const uint32_t n = 2 + rng() % (round % 2 ? 12 : 200);
        const bool flat = round % 5 == 4;
        const int32_t base = w.top + int32_t(rng() % uint32_t(height));
        const size_t first = r.pts.size();
        for (uint32_t i = 0; i < n; ++i) {
            tagPOINT p{coordX(rng), flat ? base + nearY(rng) : coordY(rng)};
            if (i > 0 && rng() % 4 == 0)
                p.y = r.pts.back().y;   // a horizontal edge
            if (i > 0 && rng() % 9 == 0)
                p = r.pts.back();       // a repeated point
            if (rng() % 40 == 0)
                p.x = (rng() % 2) ? 1'000'000'000 : -1'000'000'000;
            if (rng() % 60 == 0)
                p.x = w.left + width + int32_t(rng() % 5);   // just right of the window
            r.pts.push_back(p);
        }
        if (rng() % 5 != 0)
            r.pts.push_back(r.pts[first]);
        const size_t count = r.pts.size() - first;
        r.open = r.open || (count >= 2 && (r.pts[first].x != r.pts.back().x || r.pts[first].y != r.pts.back().y));
        r.counts.push_back(int32_t(count));
    }
    return r;
}

// The window's pixels covered by the spans of Walk and by the rows of
// WalkBits (asked for bits whatever the crossings); bits outside the window
// or rows told twice fail.
template <class Rule>
void ExpectBitsLikeSpans(const WalkerRings& r, const ScanWindow& w, const char* rule, int round)
{
    const int32_t width = w.right - w.left + 1;
    const int32_t height = w.bottom - w.top + 1;
    const auto at = [&](int32_t y, int32_t x) { return size_t(y - w.top) * size_t(width) + size_t(x - w.left); };
    std::vector<uint8_t> spans(size_t(width) * size_t(height), 0);
    std::vector<uint8_t> bits(spans.size(), 0);
    ScanWalker walker;
    walker.Walk<Rule>(r.pts.data(), r.counts.data(), int32_t(r.counts.size()), w, [&](int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x <= x1; ++x)
            spans[at(y, x)] = 1;
    });
    std::vector<uint8_t> told(size_t(height), 0);
    bool inside = true;
    const bool walked = walker.WalkBits<Rule>(
        r.pts.data(), r.counts.data(), int32_t(r.counts.size()), w,
        [&](int32_t y, const uint64_t* row, int32_t from, int32_t count) {
            inside = inside && y >= w.top && y <= w.bottom && from >= w.left && count >= 1 &&
                     int64_t(from) + count - 1 <= w.right && told[size_t(y - w.top)]++ == 0;
            if (!inside)
                return;
            for (int32_t j = 0; j < count; ++j)
                if ((row[j / 64] >> (j % 64)) & 1)
                    bits[at(y, from + j)] = 1;
        },
        0);
    const bool oddRowsPossible = r.open && !Rule::kOddPairsWithRight;
    ASSERT_EQ(walked, !oddRowsPossible) << rule << " round " << round;
    if (!walked)
        return;
    ASSERT_TRUE(inside) << rule << " round " << round;
    for (int32_t y = w.top; y <= w.bottom; ++y)
        for (int32_t x = w.left; x <= w.right; ++x)
            ASSERT_EQ(bits[at(y, x)], spans[at(y, x)]) << rule << " round " << round << " at " << x << "," << y;
}

TEST(ScanWalkerTest, RowsOfBitsCoverWhatSpansCover)
{
    const ScanWindow windows[] = {
        {0, 0, 63, 47},       // one word
        {-20, 10, 44, 209},   // a word and a column, taller than a band
        {5, -3, 132, 20},     // two words
        {0, 0, 0, 9},         // one column
        {-100, 0, 199, 3},    // several words, few rows
        {7, 7, 68, 150},      // one column short of a word
    };
    std::mt19937 rng(77);
    for (int round = 0; round < 240; ++round) {
        const ScanWindow& w = windows[round % std::size(windows)];
        const WalkerRings r = RandomWalkerRings(rng, w, round);
        ExpectBitsLikeSpans<PolygonFillRule>(r, w, "fill", round);
        ExpectBitsLikeSpans<StencilRule>(r, w, "stencil", round);
    }
}

TEST(ScanWalkerTest, SparseRowsAreLeftToTheSortedWalk)
{
    // A square crosses each row twice: too few for rows of bits unless asked.
    const ScanWindow w{0, 0, 999, 99};
    const tagPOINT square[] = {{10, 10}, {900, 10}, {900, 90}, {10, 90}, {10, 10}};
    const int32_t counts[] = {5};
    ScanWalker walker;
    int32_t rows = 0;   // rows with pixels
    const auto row = [&rows](int32_t, const uint64_t* bits, int32_t, int32_t count) {
        for (int32_t k = 0; k * 64 < count; ++k)
            if (bits[k] != 0) {
                ++rows;
                return;
            }
    };
    EXPECT_FALSE(walker.WalkBits<PolygonFillRule>(square, counts, 1, w, row));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(walker.WalkBits<PolygonFillRule>(square, counts, 1, w, row, 0));
    EXPECT_EQ(rows, 81);
}

TEST(ScanWalkerTest, BitRunsReadEveryStretchAcrossWords)
{
    std::mt19937 rng(5);
    for (const int32_t count : {1, 2, 63, 64, 65, 127, 128, 129, 300}) {
        for (const uint32_t density : {0u, 1u, 2u, 5u, 8u}) {
            std::vector<uint8_t> want(static_cast<size_t>(count), 0);
            std::vector<uint64_t> words((size_t(count) + 63) / 64, 0);
            for (int32_t j = 0; j < count; ++j) {
                // 0: none set, 8: all set, between: stretches of random length.
                const bool on = density == 8 || (density > 0 && rng() % 8 < density);
                want[size_t(j)] = on ? 1 : 0;
                if (on)
                    words[size_t(j / 64)] |= uint64_t(1) << (j % 64);
            }
            std::vector<uint8_t> got(size_t(count), 0);
            int32_t end = -2;   // the last column of the stretch before
            ScanWalker::BitRuns(words.data(), count, [&](int32_t a, int32_t b) {
                ASSERT_GT(a, end + 1) << "stretches touch or overlap";
                ASSERT_LE(a, b);
                ASSERT_LT(b, count);
                for (int32_t j = a; j <= b; ++j)
                    got[size_t(j)] = 1;
                end = b;
            });
            EXPECT_EQ(got, want) << "count " << count << " density " << density;
        }
    }
}

}  // namespace
