// The shared nearest candidate: the state before any search, strict
// comparison, NaN distances, flat candidates, the 8-pixel test with and
// without a processor's scale, and groups that span several callers' resets.
#include <gtest/gtest.h>

#include <basekit/core/ObjRef.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "GeoFixture.h"

#include <drawkit/geoproc/NearestTest.h>

namespace {

using NearestFixture = GeoFixture;

// Checks the shared state as a process that has run no search finds it, and
// ends the process with the verdict. A quick exit: the fixture is not torn
// down there, so a leak check at a normal exit would report what it holds.
void ExitWithUntouchedNearestVerdict()
{
    GPOINT3D ref{0, 0, 0}, cand{1, 1, 1};
    const GPOINT3D* best = NearestTest3(&ref, &cand);
    const bool kept = best->x == 0.0 && best->y == 0.0 && best->z == 0.0;
    std::_Exit(kept && DoesNearestPick(nullptr) ? 0 : 1);
}

// The shared state is only untouched in a process that has run no other
// search, so the check runs in a child started afresh for this case alone
// (the "threadsafe" style runs the program again rather than forking it).
TEST_F(NearestFixture, BeforeAnyResetEveryPickSucceedsAndNoCandidateIsKept)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithUntouchedNearestVerdict(), ::testing::ExitedWithCode(0), "");
}

TEST_F(NearestFixture, TheStrictlyNearestCandidateIsKept)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        GPOINT3D cands[3];
        GPOINT3D best;
    };
    const Case cases[] = {
        {"nearest of three", {{5, 0, 0}, {0, 2, 0}, {3, 3, 3}}, {0, 2, 0}},
        {"first of two at equal distance", {{3, 4, 0}, {0, 0, 5}, {0, 6, 0}}, {3, 4, 0}},
        {"a NaN never wins", {{nan, 0, 0}, {9, 0, 0}, {nan, nan, nan}}, {9, 0, 0}},
    };
    const GPOINT3D ref{0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNearestTest3();
        GPOINT3D* best = nullptr;
        for (const GPOINT3D& p : c.cands)
            best = NearestTest3(&ref, &p);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->x, c.best.x);
        EXPECT_EQ(best->y, c.best.y);
        EXPECT_EQ(best->z, c.best.z);
    }
}

TEST_F(NearestFixture, AResetKeepsNothingAndPicksNothing)
{
    ResetNearestTest3();
    GPOINT2D ref{0, 0};
    GPOINT3D* best = NearestTest2(&ref, &ref);
    EXPECT_TRUE(DoesNearestPick(nullptr));
    ResetNearestTest3();
    EXPECT_EQ(best->x, 0.0);
    EXPECT_FALSE(DoesNearestPick(nullptr));
    EXPECT_FALSE(DoesNearestPick(engine));
}

TEST_F(NearestFixture, AFlatCandidateHasZeroDepth)
{
    ResetNearestTest3();
    GPOINT3D ref3{0, 0, 0}, deep{4, 0, 7};
    NearestTest3(&ref3, &deep);
    GPOINT2D ref{0, 0}, flat{1, 1};
    GPOINT3D* best = NearestTest2(&ref, &flat);
    EXPECT_EQ(best->x, 1.0);
    EXPECT_EQ(best->y, 1.0);
    EXPECT_EQ(best->z, 0.0);
}

// The default view shows 50 pixels a unit, so 8 pixels are 0.16 units; a
// processor that does not tell its scale is taken at 0.01 units a pixel.
TEST_F(NearestFixture, TheBestMustLieWithinEightPixels)
{
    Bind();
    ObjRef<IGeoProc> ext(MakeGExtents());
    ASSERT_TRUE(ext);
    struct Case {
        double dist;
        bool engineHit, extentsHit;
    };
    const Case cases[] = {{0.16, true, false}, {0.161, false, false}, {0.08, true, true}, {0.0801, true, false}};
    const GPOINT2D ref{0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        ResetNearestTest3();
        GPOINT2D cand{c.dist, 0};
        NearestTest2(&ref, &cand);
        EXPECT_EQ(DoesNearestPick(engine), c.engineHit);
        EXPECT_EQ(DoesNearestPick(ext.Get()), c.extentsHit);
    }
}

TEST_F(NearestFixture, AGroupSpansTheResetsInsideIt)
{
    const GPOINT2D ref{0, 0};
    GPOINT2D a{3, 0}, b{5, 0}, c{1, 0};
    StartGroupNearestTest3();
    NearestTest2(&ref, &a);
    ResetNearestTest3();
    GPOINT3D* best = NearestTest2(&ref, &b);
    EXPECT_EQ(best->x, 3.0);
    StartGroupNearestTest3();
    EXPECT_EQ(best->x, 3.0);
    EndGroupNearestTest3();
    ResetNearestTest3();
    best = NearestTest2(&ref, &b);
    EXPECT_EQ(best->x, 5.0);
    // A new group starts a new search.
    StartGroupNearestTest3();
    best = NearestTest2(&ref, &c);
    EXPECT_EQ(best->x, 1.0);
    EndGroupNearestTest3();
}

} // namespace
