// The line clipper: segments clipped in place, the copy that leaves the
// caller's points alone, points on faces and corners, and boxes beyond a face.
#include <drawkit.h>
#include <gtest/gtest.h>

#include <basekit/core/ObjRef.h>

#include <cmath>

namespace {

// Every case gets a fresh box from here, so it starts from the same corners (0, 0, 0) and (10, 10,
// 10) whatever an earlier call did to the one it was given.
GEXT3REC Box10() { return GEXT3REC{{0, 0, 0}, {10, 10, 10}, 1}; }

// One segment to clip; ca and cb are read only when inside is true, so the cases that miss leave
// them empty.
struct SegmentCase {
    const char* name;
    GPOINT3D a, b;
    bool inside;
    GPOINT3D ca, cb;   // the clipped segment when inside
};

// A single clipper made by MakeGLClip3 serves every case of a test; ObjRef holds the reference for
// the fixture's lifetime.
class LineClipTest : public ::testing::Test {
protected:
    ObjRef<IGLClip3> clip{MakeGLClip3()};
};

TEST_F(LineClipTest, SegmentsAreClippedToTheBoxInPlace)
{
    // Worked case: "from above z to the middle" runs z from 20 down to 5 and leaves the box
    // through the face z = 10, so the first point moves to (5, 5, 10) and the second, already
    // inside, stays.
    const SegmentCase cases[] = {
        {"crossing along x", {-5, 5, 5}, {15, 5, 5}, true, {0, 5, 5}, {10, 5, 5}},
        {"both beyond x low", {-5, -5, 5}, {-1, 20, 5}, false, {}, {}},
        {"lying on the face x = 10", {10, 2, 2}, {10, 8, 8}, true, {10, 2, 2}, {10, 8, 8}},
        {"from above z to the middle", {5, 5, 20}, {5, 5, 5}, true, {5, 5, 10}, {5, 5, 5}},
        {"inside whole", {1, 2, 3}, {4, 5, 6}, true, {1, 2, 3}, {4, 5, 6}},
        {"diagonal through a corner region", {-10, -10, 5}, {20, 20, 5}, true, {0, 0, 5}, {10, 10, 5}},
        {"passing by a corner outside", {-1, 23, 5}, {23, -1, 5}, false, {}, {}},
        {"second point outside only", {5, 5, 5}, {5, 25, 5}, true, {5, 5, 5}, {5, 10, 5}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        GEXT3REC box = Box10();
        GPOINT3D seg[2] = {c.a, c.b};
        // ASSERT rather than EXPECT, so a wrong verdict stops this case before checking
        // coordinates that would mean nothing.
        ASSERT_EQ(clip->ClipSegment(&box, seg), c.inside);
        if (!c.inside)
            continue;
        // The clipped ends come from interpolation, so they are compared within a few ULPs rather
        // than exactly.
        EXPECT_DOUBLE_EQ(seg[0].x, c.ca.x);
        EXPECT_DOUBLE_EQ(seg[0].y, c.ca.y);
        EXPECT_DOUBLE_EQ(seg[0].z, c.ca.z);
        EXPECT_DOUBLE_EQ(seg[1].x, c.cb.x);
        EXPECT_DOUBLE_EQ(seg[1].y, c.cb.y);
        EXPECT_DOUBLE_EQ(seg[1].z, c.cb.z);
    }
}

TEST_F(LineClipTest, TheTestFormLeavesTheCallersPointsAlone)
{
    GEXT3REC box = Box10();
    GPOINT3D seg[2] = {{-5, 5, 5}, {15, 5, 5}};
    // Same verdict as ClipSegment on the same segment, but the two points must come back
    // unchanged.
    EXPECT_TRUE(clip->TestSegment(&box, seg));
    EXPECT_EQ(seg[0].x, -5);
    EXPECT_EQ(seg[1].x, 15);
    GPOINT3D away[2] = {{-5, -5, 5}, {-1, 20, 5}};
    EXPECT_FALSE(clip->TestSegment(&box, away));
}

TEST_F(LineClipTest, PointsOnFacesAndCornersAreInsideAndNaNIsNot)
{
    struct {
        GPOINT3D p;
        bool in;
    } cases[] = {
        {{0, 0, 0}, true}, {{10, 10, 10}, true}, {{5, 5, 5}, true}, {{10.000001, 5, 5}, false},
        {{5, -0.1, 5}, false}, {{5, 5, 11}, false}, {{std::nan(""), 5, 5}, false}, {{5, 5, std::nan("")}, false},
    };
    // Faces count as inside, 10.000001 is just beyond x = 10, and a NaN coordinate fails every
    // comparison, so it is never inside.
    for (auto& c : cases) {
        GEXT3REC box = Box10();
        EXPECT_EQ(clip->PointInBox(&box, &c.p), c.in) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST_F(LineClipTest, ABoxIsOutsideOnlyWhenBothCornersShareAFace)
{
    struct {
        GEXT3 other;
        bool outside;
    } cases[] = {
        {{{11, 0, 0}, {12, 1, 1}}, true},
        {{{9, 0, 0}, {12, 1, 1}}, false},
        {{{0, 0, -3}, {1, 1, -1}}, true},
        {{{-5, -5, -5}, {15, 15, 15}}, false},
        {{{2, 11, 2}, {3, 11, 2}}, true},
    };
    // {9..12} on x straddles the face x = 10, and {-5..15} encloses the box, so neither is
    // outside; {2, 11, 2} to {3, 11, 2} has both corners past y = 10, so it is.
    for (auto& c : cases) {
        GEXT3REC box = Box10();
        EXPECT_EQ(clip->BoxOutside(&box, &c.other), c.outside) << c.other.lo.x << " " << c.other.hi.x;
    }
}

TEST_F(LineClipTest, OtherIdsAnswerZero)
{
    GEXT3REC box = Box10();
    // Ids the clipper does not handle return null, even with a valid box as parameter.
    EXPECT_EQ(clip->Msg(MSG_GPIsDraw, nullptr), nullptr);
    EXPECT_EQ(clip->Msg(MSG_GPFClipAddRing2, &box), nullptr);
}

} // namespace
