/*
 * Checks the square coverage masks that GetPenAA returns for a pen radius: their size of 2r+1, the
 * byte values at the centre, edges and corners, mirror symmetry, and how the radius is bounded. It
 * also checks reference counts, which show that some radii share one cached pen while radius 0, 12
 * and negative radii get a new pen on each call.
 */
#include <KvCoreFixture.h>
#include <panekit.h>

#include <cmath>

namespace {

using PenAATest = KvCoreFixture;

TEST_F(PenAATest, RadiusOneHasFullEdgesAndPartialCorners)
{
    ObjRef<IPenAA> pen(GetPenAA(1));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->PenSize(), 3);
    EXPECT_EQ(pen->PenRadius(), 1);
    const uint8_t* b = pen->PenBits();
    // The corner coverage is (2 − √2)·255 ≈ 149.37, truncated to 149. The centre and the four edge
    // neighbours are full.
    const uint8_t corner = uint8_t(std::trunc((2 - std::sqrt(2.0)) * 255));
    EXPECT_EQ(corner, 149);
    const uint8_t want[9] = {corner, 255, corner, 255, 255, 255, corner, 255, corner};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(b[i], want[i]) << i;
}

TEST_F(PenAATest, EveryPenIsSymmetricAboutItsCentre)
{
    // Radius 0 is included and gives a single full byte. 14 lies above the shared range that the
    // cache test shows.
    for (int32_t r : {0, 1, 2, 3, 4, 6, 11, 14}) {
        ObjRef<IPenAA> pen(GetPenAA(r));
        ASSERT_TRUE(pen);
        const int32_t n = pen->PenSize();
        ASSERT_EQ(n, 2 * r + 1);
        const uint8_t* b = pen->PenBits();
        EXPECT_EQ(b[r * n + r], 255) << r;
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i) {
                // The mask must read the same when flipped left to right and when flipped top to
                // bottom.
                EXPECT_EQ(b[j * n + i], b[j * n + (n - 1 - i)]) << r;
                EXPECT_EQ(b[j * n + i], b[(n - 1 - j) * n + i]) << r;
            }
    }
}

TEST_F(PenAATest, WidePensHaveNoPartialRim)
{
    ObjRef<IPenAA> pen(GetPenAA(5));
    const int32_t n = pen->PenSize();
    // From radius 5 on, every byte is either fully off or fully on.
    for (int32_t k = 0; k < n * n; ++k)
        EXPECT_TRUE(pen->PenBits()[k] == 0 || pen->PenBits()[k] == 255) << k;
}

TEST_F(PenAATest, CachedRadiiShareOnePen)
{
    for (int32_t r : {1, 3, 10, 11}) {
        IPenAA* a = GetPenAA(r);
        // base includes this call's reference. The two Release calls end at base − 1, the
        // reference the cache keeps.
        const int base = a->RefCount();
        IPenAA* b = GetPenAA(r);
        EXPECT_EQ(a, b) << r;
        EXPECT_EQ(b->RefCount(), base + 1);
        a->Release();
        b->Release();
        EXPECT_EQ(b->RefCount(), base - 1) << "the cache keeps its own reference";
    }
}

TEST_F(PenAATest, RadiiOutsideTheCacheGetNewPens)
{
    // Each of these calls builds a separate pen whose only reference belongs to the caller, so
    // Release frees it.
    for (int32_t r : {0, 12, -3}) {
        IPenAA* a = GetPenAA(r);
        IPenAA* b = GetPenAA(r);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a, b) << r;
        EXPECT_EQ(a->RefCount(), 1);
        a->Release();
        EXPECT_EQ(b->RefCount(), 1);
        b->Release();
    }
}

TEST_F(PenAATest, NegativeAndHugeRadiiAreBounded)
{
    // A radius of −100 becomes one full pixel, and INT32_MAX is limited to kPenMaxRadius.
    ObjRef<IPenAA> neg(GetPenAA(-100));
    ASSERT_TRUE(neg);
    EXPECT_EQ(neg->PenSize(), 1);
    EXPECT_EQ(neg->PenBits()[0], 255);
    ObjRef<IPenAA> huge(GetPenAA(INT32_MAX));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->PenRadius(), kPenMaxRadius);
}

}  // namespace
