/*
 * Tests a clip region answering point queries after reset, pushes, pops, included and excluded
 * rectangles, polygons and poly-polygons. The fixed cases check a few points by hand. The last
 * test gives the same random operations to the region and to ClipModel, a plain list of entries
 * read one by one. It then asserts that the two agree on every point near the image and at the
 * int32 extremes. Each case resets the region first, and that reset sets the image size every
 * entry is held against.
 */
#include <KvCoreFixture.h>
#include <panekit.h>

#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test starts from a region reset to a 10 by 10 image, so points 0..9 on each axis are
// drawable until entries narrow them.
class ClipRgnTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_clip.Reset(MakeClipRgn());
        ASSERT_TRUE(m_clip);
        MSGS_DrawClipReset r{10, 10};
        m_clip->Msg(MSG_DrawClipReset, &r);
    }
    void TearDown() override
    {
        m_clip.Reset();
        KvCoreFixture::TearDown();
    }

    // Point query through the message interface; true when the region lets the point be drawn.
    bool Test(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return MsgBool(m_clip->Msg(MSG_DrawClipTestPoint, &p));
    }

    ObjRef<IMObject> m_clip;
};

TEST_F(ClipRgnTest, ResetAdmitsTheImageOnly)
{
    const struct { int32_t x, y; bool in; } cases[] = {
        {0, 0, true}, {9, 9, true}, {10, 0, false}, {0, 10, false}, {-1, 5, false}, {5, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test(c.x, c.y), c.in) << c.x << "," << c.y;
    // The bounds are inclusive: a 10-wide image ends at column 9, not 10.
    auto* b = static_cast<const RECT*>(m_clip->Msg(MSG_DrawClipGetBounds, nullptr));
    EXPECT_EQ(b->right, 9);
    EXPECT_EQ(b->bottom, 9);
}

TEST_F(ClipRgnTest, PushedExcludeIsDroppedByPop)
{
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    RECT r{2, 2, 4, 4};
    // Rectangles are inclusive on all sides, so (4, 2) on the right edge is kept out while (5, 3)
    // just past it is drawable.
    m_clip->Msg(MSG_DrawClipExcludeRect, &r);
    EXPECT_FALSE(Test(3, 3));
    EXPECT_FALSE(Test(4, 2));
    EXPECT_TRUE(Test(5, 3));
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(3, 3));
}

TEST_F(ClipRgnTest, NestedIncludesNarrowEachOther)
{
    RECT outer{1, 1, 8, 8};
    RECT inner{5, 0, 9, 9};
    m_clip->Msg(MSG_DrawClipRect, &outer);
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    m_clip->Msg(MSG_DrawClipRect, &inner);
    EXPECT_TRUE(Test(5, 5));
    // Both includes hold at once: x 4 fails the inner's left edge 5, and x 9 fails the outer's
    // right edge 8, though the inner reaches 9.
    EXPECT_FALSE(Test(4, 5));
    EXPECT_FALSE(Test(9, 5));
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    // The pop drops only the inner entry; the outer one, added before the push, still keeps (0, 0)
    // out.
    EXPECT_TRUE(Test(4, 5));
    EXPECT_FALSE(Test(0, 0));
}

TEST_F(ClipRgnTest, PopWithOnlyTheBaseRemovesNothing)
{
    // Each pop lowers the level even with nothing to drop, here from 0 to -2, while the base image
    // entry stays.
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(9, 9));
    EXPECT_FALSE(Test(10, 10));
    // The level went below 0: an entry added now is dropped by the next pop.
    RECT r{0, 0, 0, 0};
    m_clip->Msg(MSG_DrawClipRect, &r);
    EXPECT_FALSE(Test(5, 5));
    // This pop drops the entry added at level -2, leaving the base alone again.
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(5, 5));
}

TEST_F(ClipRgnTest, IncludePolygonAdmitsItsInsideOnly)
{
    // The first point is repeated to close the triangle; (8, 8) lies past its long side from (9,
    // 0) to (0, 9).
    const tagPOINT tri[] = {{0, 0}, {9, 0}, {0, 9}, {0, 0}};
    MSGS_DrawClipPolygon m{tri, 4};
    m_clip->Msg(MSG_DrawClipPolygon, &m);
    EXPECT_TRUE(Test(1, 1));
    EXPECT_FALSE(Test(8, 8));
}

TEST_F(ClipRgnTest, ExcludedPolygonsKeepOutTheirOwnPixelsOnly)
{
    // The stencil's rectangle is the whole image: the shape alone decides.
    const tagPOINT sq[] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    MSGS_DrawClipPolygon m{sq, 5};
    m_clip->Msg(MSG_DrawClipExcludePolygon, &m);
    const struct { int32_t x, y; bool in; } cases[] = {
        {3, 3, false}, {2, 2, false}, {4, 4, false}, {5, 3, true}, {1, 1, true}, {8, 8, true}, {10, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Test(c.x, c.y), c.in) << c.x << "," << c.y;

    // Two rings excluded together leave the hole between them drawable.
    const tagPOINT pts[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0},
                            {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
    const uint32_t counts[] = {5, 5};
    MSGS_DrawClipPolyPolygon pp{pts, counts, 2};
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    m_clip->Msg(MSG_DrawClipExcludePolyPolygon, &pp);
    EXPECT_TRUE(Test(5, 5));
    // (1, 5) lies in the band between the rings and (6, 5) on the inner ring's edge, so both are
    // kept out, while (5, 5) inside the hole is not.
    EXPECT_FALSE(Test(1, 5));
    EXPECT_FALSE(Test(6, 5));
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(1, 5));
}

TEST_F(ClipRgnTest, PolyPolygonIncludeLeavesTheHoleOut)
{
    const tagPOINT pts[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0},
                            {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}};
    const uint32_t counts[] = {5, 5};
    MSGS_DrawClipPolyPolygon m{pts, counts, 2};
    m_clip->Msg(MSG_DrawClipPolyPolygon, &m);
    // (4, 4) is inside the hole, so the include leaves it out; (1, 4) lies in the band between the
    // rings.
    EXPECT_FALSE(Test(4, 4));
    EXPECT_TRUE(Test(1, 4));
}

TEST_F(ClipRgnTest, EntriesBeyondTheTableAreRefused)
{
    RECT r{0, 0, 9, 9};
    // Fills the entry table past its capacity; the surplus includes, all covering the whole image,
    // change no answer.
    for (int i = 0; i < kClipMaxEntries + 50; ++i)
        m_clip->Msg(MSG_DrawClipRect, &r);
    RECT ex{0, 0, 0, 0};
    m_clip->Msg(MSG_DrawClipExcludeRect, &ex);   // refused: the table is full
    EXPECT_TRUE(Test(0, 0));
    // This push and pop drop nothing: every entry was added at level 0, below the pushed level 1.
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(5, 5));
}

// A plain reading of the clip rule to hold the region's answers against:
// every entry admits the inside of its rectangle (or stencil), an excluded
// one the outside, and a point may be drawn when every entry admits it.
class ClipModel {
public:
    // The base entry is the image rectangle at level 0; Pop never removes it, so every point
    // outside the image stays refused.
    explicit ClipModel(RECT base) : m_base(base) { m_entries.push_back(Entry{base, {}, false, 0}); }

    void Push() { ++m_level; }
    // Drops every entry added at or above the current level, then lowers the level, which may go
    // below 0 as the region's does. E.g. after Push (level 1) and two Rect calls, Pop removes both
    // and returns to level 0.
    void Pop()
    {
        while (m_entries.size() > 1 && m_entries.back().level >= m_level)
            m_entries.pop_back();
        --m_level;
    }
    void Rect(RECT r, bool exclude) { Add(Entry{r, {}, exclude, m_level}); }
    void Polygon(const std::vector<tagPOINT>& pts, bool exclude)
    {
        // The stencil is built over the base rectangle, and Admits reads it instead of the entry's
        // rectangle.
        ObjRef<IStencil> s(MakeStencilPoly(&m_base, pts.data(), uint32_t(pts.size())));
        Add(Entry{m_base, std::move(s), exclude, m_level});
    }
    bool Admits(int32_t x, int32_t y)
    {
        for (Entry& e : m_entries) {
            const bool inside = e.stencil ? e.stencil->StencilTestPoint(x, y)
                                          : x >= e.rect.left && x <= e.rect.right && y >= e.rect.top &&
                                                y <= e.rect.bottom;
            // An entry refuses a point that is inside an excluded entry or outside an included
            // one. E.g. an exclude of {2,2,4,4} refuses (3, 3) because inside and exclude are both
            // true.
            if (inside == e.exclude)
                return false;
        }
        return true;
    }

private:
    struct Entry {
        RECT rect;
        ObjRef<IStencil> stencil;
        bool exclude;
        int32_t level;
    };
    void Add(Entry e)
    {
        // The cap counts the base entry too; entries past it are dropped without notice, as the
        // region refuses them in EntriesBeyondTheTableAreRefused.
        if (m_entries.size() < size_t(kClipMaxEntries))
            m_entries.push_back(std::move(e));
    }

    RECT m_base;
    std::vector<Entry> m_entries;
    int32_t m_level = 0;
};

// Random clip lists on small images, every point of the image and a margin
// around it (and the far ends of the coordinates) asked after every change:
// rectangles inside, across and beyond the image, empty ones and ones
// reaching the ends of int32, pushes and pops, polygons among them, and
// lists long enough that the region stops banding them.
TEST_F(ClipRgnTest, AnswersEveryPointAsTheEntriesReadOneByOneDo)
{
    // Points are asked up to three pixels outside each edge, to catch entries reaching past the
    // image.
    constexpr int32_t kMargin = 3;
    const struct {
        uint32_t seed;
        int entries;           // rectangle and polygon entries added in all
        int polygonPercent;    // the share of them that are polygons
    } cases[] = {
        {1, 4, 0}, {2, 16, 0}, {3, 30, 0}, {4, 12, 25}, {5, 80, 0}, {6, 150, 5}, {7, 40, 10}, {8, 3, 60},
    };
    for (const auto& c : cases) {
        std::mt19937 gen(c.seed);
        // All random choices come from one generator seeded per case, so a failing seed replays
        // the same steps.
        auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(gen); };
        const int32_t w = pick(1, 24);
        const int32_t h = pick(1, 18);
        MSGS_DrawClipReset reset{w, h};
        // The fixture's region is reused: each case resets it to a new size and builds a fresh
        // model of the same size.
        m_clip->Msg(MSG_DrawClipReset, &reset);
        ClipModel model(RECT{0, 0, w - 1, h - 1});
        auto coordinate = [&](int32_t extent) {
            const int roll = pick(0, 19);
            // One roll in twenty gives INT32_MIN and one gives INT32_MAX, so rectangles can reach
            // the ends of int32; the rest fall within the margin.
            return roll == 0 ? INT32_MIN : roll == 1 ? INT32_MAX : pick(-kMargin, extent + kMargin);
        };
        for (int step = 0; step < c.entries; ++step) {
            const int op = pick(0, 99);
            const bool exclude = pick(0, 1) == 1;
            std::string what;
            // With op in 0..99, 8 in 100 steps push, 6 pop, polygonPercent are polygons and the
            // rest are rectangles; case {8, 3, 60} thus makes 60 in 100 steps polygons.
            if (op < 8) {
                m_clip->Msg(MSG_DrawClipPush, nullptr);
                model.Push();
                what = "push";
            } else if (op < 14) {
                m_clip->Msg(MSG_DrawClipPop, nullptr);
                model.Pop();
                what = "pop";
            } else if (op < 14 + c.polygonPercent) {
                std::vector<tagPOINT> pts;
                for (int k = pick(3, 6); k > 0; --k)
                    pts.push_back(tagPOINT{pick(-kMargin, w + kMargin), pick(-kMargin, h + kMargin)});
                // The first point is appended again so each polygon is closed, as in the fixed
                // polygon tests.
                pts.push_back(pts.front());
                MSGS_DrawClipPolygon m{pts.data(), int32_t(pts.size())};
                m_clip->Msg(exclude ? MSG_DrawClipExcludePolygon : MSG_DrawClipPolygon, &m);
                model.Polygon(pts, exclude);
                what = "polygon";
            } else {
                // Includes mostly large, so that some points stay drawable.
                RECT r{coordinate(w), coordinate(h), coordinate(w), coordinate(h)};
                // Three in four includes are replaced by a rectangle from near the top-left corner
                // to near the bottom-right, which covers most of the image.
                if (!exclude && pick(0, 3) != 0)
                    r = RECT{pick(-kMargin, 2), pick(-kMargin, 2), pick(w - 3, w + kMargin), pick(h - 3, h + kMargin)};
                m_clip->Msg(exclude ? MSG_DrawClipExcludeRect : MSG_DrawClipRect, &r);
                model.Rect(r, exclude);
                what = "rect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom);
            }
            // The whole grid is checked after each step, not only at the end, so a failure names
            // the first step whose effect differs.
            for (int32_t y = -kMargin; y < h + kMargin; ++y)
                for (int32_t x = -kMargin; x < w + kMargin; ++x)
                    ASSERT_EQ(Test(x, y), model.Admits(x, y))
                        << "seed " << c.seed << " step " << step << " (" << what << ") at " << x << "," << y;
            // These points lie far outside any image here, so the base entry refuses them on both
            // sides even when a rectangle reaches the same int32 end.
            for (const tagPOINT p : {tagPOINT{INT32_MIN, 0}, tagPOINT{0, INT32_MIN}, tagPOINT{INT32_MAX, 0},
                                     tagPOINT{0, INT32_MAX}, tagPOINT{INT32_MAX, INT32_MAX}})
                ASSERT_EQ(Test(p.x, p.y), model.Admits(p.x, p.y)) << "seed " << c.seed << " step " << step;
        }
    }
}

}  // namespace
