// Intersections of point paths held in arrays.
#include <KvCoreFixture.h>

#include <initializer_list>
#include <memory>

namespace {

struct Releaser {
    void operator()(IMObject* o) const { o->Release(); }
};
using ArrPtr = std::unique_ptr<IArray, Releaser>;

ArrPtr Path(std::initializer_list<GPOINT2D> pts)
{
    ArrPtr a(MakeArray(sizeof(GPOINT2D), 0, 8));
    for (const GPOINT2D& p : pts)
        a->ArrayAppend(&p, 1);
    return a;
}

void ExpectPathPt(const GPOINT2D& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-8);
    EXPECT_NEAR(p.y, y, 1e-8);
}

using GeomPath = KvCoreFixture;

TEST_F(GeomPath, AgainstALine)
{
    ArrPtr zig = Path({{0, 0}, {2, 2}, {4, 0}});
    GLINE2D l{{-1, 1}, {5, 1}};
    GPOINT2D out[3];
    ASSERT_EQ(IntPath2Line(zig.get(), &l, out), 2);
    ExpectPathPt(out[0], 1, 1);
    ExpectPathPt(out[1], 3, 1);
    GLINE2D miss{{-1, 3}, {5, 3}};
    EXPECT_EQ(IntPath2Line(zig.get(), &miss, out), 0);

    ArrPtr one = Path({{0, 0}});
    EXPECT_EQ(IntPath2Line(one.get(), &l, out), 0);
    EXPECT_EQ(IntPath2Line(nullptr, &l, out), 0);
}

TEST_F(GeomPath, AgainstAnotherPath)
{
    ArrPtr zig = Path({{0, 0}, {2, 2}, {4, 0}});
    ArrPtr flat = Path({{-1, 1}, {1.5, 1}, {5, 1}});
    GPOINT2D out[3];
    // Each segment of the first path counts once, with the first point of
    // the second path that it meets.
    ASSERT_EQ(IntPath2Path(zig.get(), flat.get(), out), 2);
    ExpectPathPt(out[0], 1, 1);
    ExpectPathPt(out[1], 3, 1);
    ArrPtr comb = Path({{0.5, -1}, {0.5, 5}, {1.5, 5}, {1.5, -1}});   // crosses the first segment twice
    ASSERT_EQ(IntPath2Path(zig.get(), comb.get(), out), 1);
    ExpectPathPt(out[0], 0.5, 0.5);
}

TEST_F(GeomPath, AgainstCirclesAndArcs)
{
    ArrPtr across = Path({{-10, 0}, {10, 0}, {10, 3}});
    GCIR2D c{{0, 0}, 5};
    GPOINT2D out[3];
    // The first segment crosses twice but counts once.
    ASSERT_EQ(IntPath2Cir(across.get(), &c, out, true), 1);
    ExpectPathPt(out[0], -5, 0);
    ArrPtr two = Path({{-10, 0}, {0, 0}, {10, 0}});
    ASSERT_EQ(IntPath2Cir(two.get(), &c, out, true), 2);
    ExpectPathPt(out[0], -5, 0);
    ExpectPathPt(out[1], 5, 0);
    // Without the segment test every segment's line meets the circle.
    ASSERT_EQ(IntPath2Cir(across.get(), &c, out, false), 1);

    GARC2D right{{0, 0}, 5, -1, 2};
    ASSERT_EQ(IntPath2Arc(across.get(), &right, out), 1);
    ExpectPathPt(out[0], 5, 0);
    GARC2D left{{0, 0}, 5, 2, 2};
    ASSERT_EQ(IntPath2Arc(two.get(), &left, out), 1);
    ExpectPathPt(out[0], -5, 0);
}

TEST_F(GeomPath, ArraysOfOtherElementsMeetNothing)
{
    ArrPtr bytes(MakeArray(uint32_t{0}));
    for (int i = 0; i < 64; ++i)
        bytes->ArrayWrite8(1);
    GLINE2D l{{-1, 1}, {5, 1}};
    GPOINT2D out[8];
    EXPECT_EQ(IntPath2Line(bytes.get(), &l, out), 0);
    // Points padded to 32 bytes apart are not a point path either.
    ArrPtr padded(MakeArray(sizeof(GPOINT2D), 0, 32));
    GPOINT2D p[2] = {{0, 0}, {2, 2}};
    padded->ArrayAppend(&p[0], 1);
    padded->ArrayAppend(&p[1], 1);
    EXPECT_EQ(IntPath2Line(padded.get(), &l, out), 0);
}

} // namespace
