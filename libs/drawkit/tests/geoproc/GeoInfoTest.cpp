// Geometric queries: each geometry kind asked its codes from a table of
// questions with the answer expected, or none (out left as it was).
#include <gtest/gtest.h>

#include <KvCoreFixture.h>
#include <drawkit.h>

#include <basekit/core/ObjRef.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Filled into every out slot before each question, so a slot still at 99 proves the call did not
// write it.
constexpr double kUntouched = 99.0;
// The default tolerance, for answers that come out exact up to rounding.
constexpr double kTight = 1e-9;

// One question: its code, the in value (a point's coordinates or one
// double; none for a null in), and the answer: nothing, one double, a u32
// (EGI_SEGMENT) or the three doubles of a point or vector.
struct Q {
    // Shown by SCOPED_TRACE, so a failing check names its question.
    const char* name;
    EGETINFO code;
    // Passed as a pointer to its doubles, or as null when empty. A plane geometry reads two
    // coordinates and a space one reads three.
    std::vector<double> in;
    // When false, the call must return nullptr and leave all four out slots untouched.
    bool answered;
    // Compared element by element; for EGI_SEGMENT only the first value is used, as a u32.
    std::vector<double> out;
    // Looser tolerances cover answers built from angles, such as circle, arc and ellipse points.
    double tol = kTight;
};

using Ask = std::function<void*(EGETINFO, const void*, void*)>;

// Runs each question through ask with a four-double out buffer, one slot past a point's three, so
// a write beyond what the answer's kind allows shows up as a changed sentinel. An answered
// question must return IM_RTN_TRUE.
void Check(const std::vector<Q>& questions, const Ask& ask)
{
    for (const Q& q : questions) {
        SCOPED_TRACE(q.name);
        double buf[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        // An empty in becomes null, which is how the questions "without a point" reach the
        // geometry.
        void* r = ask(q.code, q.in.empty() ? nullptr : q.in.data(), buf);
        if (!q.answered) {
            EXPECT_EQ(r, nullptr);
            for (double v : buf)
                EXPECT_EQ(v, kUntouched) << "out written though not answered";
            continue;
        }
        ASSERT_EQ(r, IM_RTN_TRUE);
        if (q.code == EGI_SEGMENT) {
            uint32_t seg = 0;
            // The segment index comes back as a u32 in the buffer's first bytes, so it is copied
            // out rather than read as a double.
            std::memcpy(&seg, buf, sizeof seg);
            EXPECT_EQ(seg, uint32_t(q.out[0]));
            continue;
        }
        for (size_t k = 0; k < q.out.size(); ++k)
            EXPECT_NEAR(buf[k], q.out[k], q.tol) << "value " << k;
        // A point or vector is three doubles; a double result writes one.
        const size_t written = q.out.size() == 1 ? 1 : 3;
        for (size_t k = written; k < 4; ++k)
            EXPECT_EQ(buf[k], kUntouched) << "value " << k << " written";
    }
}

// Builds an array of plane points in the given order; each test holds the result in an ObjRef.
IArray* Points2(std::initializer_list<GPOINT2D> pts)
{
    IArray* a = MakeArray(sizeof(GPOINT2D), 4, alignof(GPOINT2D));
    for (const GPOINT2D& p : pts)
        a->ArrayAppend(&p, 1);
    return a;
}

// The space-point counterpart of Points2, used for the space node lists.
IArray* Points3(std::initializer_list<GPOINT3D> pts)
{
    IArray* a = MakeArray(sizeof(GPOINT3D), 4, alignof(GPOINT3D));
    for (const GPOINT3D& p : pts)
        a->ArrayAppend(&p, 1);
    return a;
}

// Node lists are arrays, which take their memory from the system object.
class GeoInfoTest : public KvCoreFixture {};

// A quarter turn in radians, used as an arc's sweep and start angle.
const double kQuarter = 1.570796327;
// Both coordinates of the point at 45 degrees on a unit circle.
const double kR = std::sqrt(0.5);

TEST_F(GeoInfoTest, ALineAnswersAlongItsInfiniteExtension)
{
    // Tangent and normal are not unit vectors: the tangent is end minus start, (10,0), and the
    // normal is that vector turned a quarter counterclockwise, (0,10). Parameters are projections
    // onto the line, so (4,9) gives 4/10 = 0.4, and the point at t 1.5 is (15,0), past the end.
    GLINE2D line{{0, 0}, {10, 0}};
    // EGI_END_PT picks by the half the query falls in: x 5 of 10 is exactly half and gives the end
    // (10,0), while 4.9 gives the start. EGI_DIST_END 3 counts back from the end to (7,0). Codes 4
    // and 33 and EGI_LINK_PT go unanswered.
    Check(
        {
            {"point at t, not limited to the segment", EGI_PT_AT_T, {1.5}, true, {15, 0, 0}},
            {"point at u", EGI_PT_AT_U, {0.25}, true, {2.5, 0, 0}},
            {"segment point at t", EGI_SEG_PT_AT_T, {0.25}, true, {2.5, 0, 0}},
            {"parameter", EGI_PARAM, {4, 9}, true, {0.4}},
            {"own parameter", EGI_PARAM_U, {4, 9}, true, {0.4}},
            {"segment parameter", EGI_SEG_PARAM, {-5, 1}, true, {-0.5}},
            {"tangent", EGI_TANGENT, {}, true, {10, 0, 0}},
            {"normal", EGI_NORMAL, {}, true, {0, 10, 0}},
            {"start", EGI_ORG_PT, {}, true, {0, 0, 0}},
            {"middle", EGI_MID_PT, {}, true, {5, 0, 0}},
            {"centre is the middle", EGI_CEN_PT, {}, true, {5, 0, 0}},
            {"segment middle", EGI_SEG_MID_PT, {}, true, {5, 0, 0}},
            {"half way counts as the far half", EGI_END_PT, {5, 3}, true, {10, 0, 0}},
            {"nearer the start", EGI_END_PT, {4.9, 3}, true, {0, 0, 0}},
            {"segment end", EGI_SEG_END_PT, {8, -1}, true, {10, 0, 0}},
            {"length", EGI_LENGTH, {}, true, {10}},
            {"nearest point beyond the end", EGI_NEAR_PT, {15, 2}, true, {15, 0, 0}},
            {"distance from the start", EGI_DIST_START, {3}, true, {3, 0, 0}},
            {"distance from the end", EGI_DIST_END, {3}, true, {7, 0, 0}},
            {"range", EGI_PARAM_MAX, {}, true, {1}},
            {"end point without a point", EGI_END_PT, {}, false, {}},
            {"link point", EGI_LINK_PT, {0}, false, {}},
            {"code 4", EGETINFO(4), {}, false, {}},
            {"code 33", EGETINFO(33), {}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGLine2(&line, c, in, out); });
}

TEST_F(GeoInfoTest, ASpaceLineAnswersTheCommonCodesOnly)
{
    // The direction (10,0,4) has squared length 116. The foot of (5,3,0) is at t = 5*10/116 =
    // 50/116, so it is t*(10,0,4) = (500/116, 0, 200/116). EGI_PARAM instead uses only the longest
    // axis, x, giving 2.5/10 = 0.25 whatever y and z are.
    GLINE3D line{{0, 0, 0}, {10, 0, 4}};
    // The normal turns the direction's x and y a quarter and keeps its z, giving (0,10,4). None of
    // the segment or distance codes are answered.
    Check(
        {
            {"far end", EGI_END_PT, {9, 0, 0}, true, {10, 0, 4}},
            {"near end", EGI_END_PT, {1, 0, 0}, true, {0, 0, 0}},
            {"point at t", EGI_PT_AT_T, {0.5}, true, {5, 0, 2}},
            {"parameter along the longest axis", EGI_PARAM, {2.5, 7, 7}, true, {0.25}},
            {"tangent", EGI_TANGENT, {}, true, {10, 0, 4}},
            {"normal keeps the direction's z", EGI_NORMAL, {}, true, {0, 10, 4}},
            {"middle", EGI_MID_PT, {}, true, {5, 0, 2}},
            {"length", EGI_LENGTH, {}, true, {std::sqrt(116.0)}},
            {"foot", EGI_NEAR_PT, {5, 3, 0}, true, {500.0 / 116, 0, 200.0 / 116}},
            {"range", EGI_PARAM_MAX, {}, true, {1}},
            {"no distance from the start", EGI_DIST_START, {3}, false, {}},
            {"no distance from the end", EGI_DIST_END, {3}, false, {}},
            {"no segment end", EGI_SEG_END_PT, {9, 0, 0}, false, {}},
            {"no segment middle", EGI_SEG_MID_PT, {}, false, {}},
            {"no segment point", EGI_SEG_PT_AT_T, {0.5}, false, {}},
            {"no segment parameter", EGI_SEG_PARAM, {1, 0, 0}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGLine3(&line, c, in, out); });
}

// The path (0,0), (10,0), (10,10): 20 long, two segments.
TEST_F(GeoInfoTest, ANodeListAnswersFromItsNearestCandidateSegment)
{
    // The query (10.5,5) falls nearest segment 1, (10,0)-(10,10), half way up. Its own parameter
    // is 1 + 0.5 = 1.5, by length it is (10 + 5)/20 = 0.75, the tangent is (0,10,0) and the normal
    // (-10,0,0). Being exactly half way, its segment end is the far node (10,10), as on a line.
    // For (9,4), the foot (10,4) on segment 1 is 1 away, nearer than (9,0) on segment 0 at 4.
    ObjRef<IArray> path(Points2({{0, 0}, {10, 0}, {10, 10}}));
    // Unlike a line's, EGI_PT_AT_T is bounded to the length: 0.75 is 15 along, (10,5), while 1.5
    // and -0.1 go unanswered. EGI_PT_AT_U counts nodes, so 0.3 gives (3,0). (15,15) projects to x
    // 15 past segment 0 and y 15 past segment 1, so no segment is a candidate. (11,-1) likewise
    // has no foot and gets the nearest node, (10,0).
    Check(
        {
            {"own parameter", EGI_PARAM_U, {10.5, 5}, true, {1.5}},
            {"segment", EGI_SEGMENT, {10.5, 5}, true, {1}},
            {"parameter by length", EGI_PARAM, {10.5, 5}, true, {0.75}},
            {"segment tangent", EGI_TANGENT, {10.5, 5}, true, {0, 10, 0}},
            {"segment normal", EGI_NORMAL, {10.5, 5}, true, {-10, 0, 0}},
            {"segment's nearer end", EGI_SEG_END_PT, {10.5, 5}, true, {10, 10, 0}},
            {"segment middle", EGI_SEG_MID_PT, {3, 1}, true, {5, 0, 0}},
            {"point at three quarters", EGI_PT_AT_T, {0.75}, true, {10, 5, 0}},
            {"point at the whole length", EGI_PT_AT_T, {1}, true, {10, 10, 0}},
            {"point at 0", EGI_PT_AT_T, {0}, true, {0, 0, 0}},
            {"point past the end", EGI_PT_AT_T, {1.5}, false, {}},
            {"point before the start", EGI_PT_AT_T, {-0.1}, false, {}},
            {"node 2", EGI_PT_AT_U, {2}, true, {10, 10, 0}},
            {"between nodes", EGI_PT_AT_U, {0.3}, true, {3, 0, 0}},
            {"past the last node", EGI_PT_AT_U, {2.5}, false, {}},
            {"range", EGI_PARAM_MAX, {}, true, {2}},
            {"start", EGI_ORG_PT, {}, true, {0, 0, 0}},
            {"length", EGI_LENGTH, {}, true, {20}},
            {"far half", EGI_END_PT, {10.5, 5}, true, {10, 10, 0}},
            {"near half", EGI_END_PT, {4, 1}, true, {0, 0, 0}},
            {"nearest foot", EGI_NEAR_PT, {9, 4}, true, {10, 4, 0}},
            {"no middle", EGI_MID_PT, {}, false, {}},
            {"no centre", EGI_CEN_PT, {}, false, {}},
            {"no segment point", EGI_SEG_PT_AT_T, {0.5}, false, {}},
            // Beyond the open end and outside every segment's band.
            {"no candidate: no own parameter", EGI_PARAM_U, {15, 15}, false, {}},
            {"no candidate: no segment", EGI_SEGMENT, {15, 15}, false, {}},
            {"no candidate: no parameter", EGI_PARAM, {15, 15}, false, {}},
            {"no candidate: no tangent", EGI_TANGENT, {15, 15}, false, {}},
            // Without a candidate, the ends and nodes still answer a point.
            {"no candidate: the nearer end", EGI_END_PT, {-1, -1}, true, {0, 0, 0}},
            {"no candidate: the other end", EGI_END_PT, {15, 15}, true, {10, 10, 0}},
            {"no foot: the nearest node", EGI_NEAR_PT, {11, -1}, true, {10, 0, 0}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoNList2(path.Get(), false, c, in, out); });
}

// (0,0,0), (6,0,8), (6,10,8): two segments of 10.
TEST_F(GeoInfoTest, ASpaceNodeListAsksItsSegmentsAsSpaceLines)
{
    // Each segment is 10 long, as 6*6 + 8*8 = 100. (6.5,5,8) falls half way along segment 1, so
    // its own parameter is 1.5 and by length it is (10 + 5)/20 = 0.75. That segment's direction
    // (0,10,0) gives the normal (-10,0,0), as a space line would. Space lines have no segment end,
    // so the list has none either. (3,0,4) lies on segment 0 and is its own foot.
    ObjRef<IArray> path(Points3({{0, 0, 0}, {6, 0, 8}, {6, 10, 8}}));
    Check(
        {
            {"own parameter", EGI_PARAM_U, {6.5, 5, 8}, true, {1.5}},
            {"parameter by length", EGI_PARAM, {6.5, 5, 8}, true, {0.75}},
            {"point at three quarters", EGI_PT_AT_T, {0.75}, true, {6, 5, 8}},
            {"segment normal", EGI_NORMAL, {6.5, 5, 8}, true, {-10, 0, 0}},
            {"a space line has no segment end", EGI_SEG_END_PT, {6.5, 5, 8}, false, {}},
            {"nearest foot", EGI_NEAR_PT, {3, 0, 4}, true, {3, 0, 4}},
            {"node 1", EGI_PT_AT_U, {1}, true, {6, 0, 8}},
            {"nearer end", EGI_END_PT, {6, 9, 8}, true, {6, 10, 8}},
            {"range", EGI_PARAM_MAX, {}, true, {2}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoNList3(path.Get(), true, c, in, out); });
}

TEST_F(GeoInfoTest, ANodeListOfTheWrongPointsOrNoneAnswersNothing)
{
    ObjRef<IArray> space(Points3({{0, 0, 0}, {6, 0, 8}}));
    ObjRef<IArray> plane(Points2({{0, 0}, {6, 0}}));
    ObjRef<IArray> empty(Points2({}));
    double out[3] = {kUntouched, kUntouched, kUntouched};
    // A space array asked as a plane list, a plane array asked as a space list, an empty array and
    // a null list all return nullptr and leave out alone.
    EXPECT_EQ(GetInfoNList2(space.Get(), false, EGI_ORG_PT, nullptr, out), nullptr);
    EXPECT_EQ(GetInfoNList3(plane.Get(), false, EGI_ORG_PT, nullptr, out), nullptr);
    EXPECT_EQ(GetInfoNList2(empty.Get(), false, EGI_ORG_PT, nullptr, out), nullptr);
    EXPECT_EQ(GetInfoNList2(nullptr, false, EGI_ORG_PT, nullptr, out), nullptr);
    EXPECT_EQ(out[0], kUntouched);
    // A single point has no segment but still a start and nearest node.
    ObjRef<IArray> one(Points2({{2, 3}}));
    GPOINT2D p{5, 5};
    // With one node there is no segment to project onto, so the nearest point is that node, with z
    // 0.
    EXPECT_EQ(GetInfoNList2(one.Get(), false, EGI_NEAR_PT, &p, out), IM_RTN_TRUE);
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(out[1], 3.0);
    EXPECT_EQ(out[2], 0.0);
}

TEST_F(GeoInfoTest, ACircleAnswersByTheDirectionFromItsCentre)
{
    // A full circle's parameters are angles from its start (2,0), as fractions of a turn: straight
    // up is 90/360 = 0.25, straight down 0.75, and u 0.5 is the half turn, (-2,0). Unlike a
    // line's, the tangent and normal are unit length, (-1,0) and (0,1) at the top.
    GCIR2D cir{{0, 0}, 2};
    // The end equals the start because the circle is closed. It answers no length and no segment,
    // and no parameter without a point.
    Check(
        {
            {"parameter straight up", EGI_PARAM, {0, 5}, true, {0.25}, 1e-9},
            {"own parameter", EGI_PARAM_U, {0, -5}, true, {0.75}, 1e-9},
            {"tangent", EGI_TANGENT, {0, 5}, true, {-1, 0, 0}},
            {"normal", EGI_NORMAL, {0, 5}, true, {0, 1, 0}},
            {"nearest point", EGI_NEAR_PT, {0, 5}, true, {0, 2, 0}, 1e-8},
            {"point at a quarter", EGI_PT_AT_T, {0.25}, true, {0, 2, 0}, 1e-8},
            {"point at u", EGI_PT_AT_U, {0.5}, true, {-2, 0, 0}, 1e-8},
            {"middle", EGI_MID_PT, {}, true, {-2, 0, 0}, 1e-8},
            {"start", EGI_ORG_PT, {}, true, {2, 0, 0}},
            {"end is the start", EGI_END_PT, {-5, 0}, true, {2, 0, 0}},
            {"centre", EGI_CEN_PT, {}, true, {0, 0, 0}},
            {"range", EGI_PARAM_MAX, {}, true, {1}},
            {"no length", EGI_LENGTH, {}, false, {}},
            {"no segment", EGI_SEGMENT, {0, 5}, false, {}},
            {"no parameter without a point", EGI_PARAM, {}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGCir2(&cir, c, in, out); });
}

// A quarter arc of radius 1 from angle 0.
TEST_F(GeoInfoTest, AnArcMeasuresPointsBeforeItsStartBackwards)
{
    // Points before the start are measured backwards. (1,-0.1) lies at atan2(-0.1, 1), about
    // -0.09967 radians, and over the quarter sweep of about 1.5708 that gives about -0.06345,
    // rather than a value just under a full turn. (1,1), at 45 degrees, gives 0.5, and t 2 turns
    // 180 degrees to (-1,0), past the arc's end.
    GARC2D arc{{0, 0}, 1, 0, kQuarter};
    // The clockwise arc runs from the quarter angle, (0,1), back to angle 0 by a negative sweep.
    GARC2D clockwise{{0, 0}, 1, kQuarter, -kQuarter};
    // Tangent and normal are answered only for points inside the counterclockwise arc: at (1,1)
    // they are the unit vectors (-kR,kR) and (kR,kR). (2,0), on the start's own direction, gets no
    // normal, and (1,-0.1), before the start, gets no tangent. EGI_NEAR_PT projects onto the whole
    // circle, so (0,-3) gives (0,-1), off the arc.
    Check(
        {
            {"just under a full turn", EGI_PARAM, {1, -0.1}, true, {-0.063451}, 1e-5},
            {"own parameter", EGI_PARAM_U, {1, -0.1}, true, {-0.063451}, 1e-5},
            {"half way", EGI_PARAM, {1, 1}, true, {0.5}, 1e-9},
            {"start", EGI_ORG_PT, {}, true, {1, 0, 0}},
            {"far end", EGI_END_PT, {0.1, 1}, true, {0, 1, 0}, 1e-8},
            {"before the start is the start", EGI_END_PT, {1, -0.1}, true, {1, 0, 0}},
            {"middle", EGI_MID_PT, {}, true, {kR, kR, 0}, 1e-8},
            {"point at t", EGI_PT_AT_T, {2}, true, {-1, 0, 0}, 1e-8},
            {"tangent inside", EGI_TANGENT, {1, 1}, true, {-kR, kR, 0}, 1e-9},
            {"normal inside", EGI_NORMAL, {1, 1}, true, {kR, kR, 0}, 1e-9},
            {"no tangent outside", EGI_TANGENT, {1, -0.1}, false, {}},
            {"no normal at the start", EGI_NORMAL, {2, 0}, false, {}},
            {"nearest point not limited to the arc", EGI_NEAR_PT, {0, -3}, true, {0, -1, 0}, 1e-8},
            {"centre", EGI_CEN_PT, {}, true, {0, 0, 0}},
            {"range", EGI_PARAM_MAX, {}, true, {1}},
            {"no length", EGI_LENGTH, {}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGArc2(&arc, c, in, out); });
    // The clockwise arc answers neither tangent nor normal at (1,1), which lies within its span,
    // but still answers its start.
    Check(
        {
            {"a clockwise arc has no tangent", EGI_TANGENT, {1, 1}, false, {}},
            {"nor normal", EGI_NORMAL, {1, 1}, false, {}},
            {"but a start", EGI_ORG_PT, {}, true, {0, 1, 0}, 1e-8},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGArc2(&clockwise, c, in, out); });
}

TEST_F(GeoInfoTest, EllipsesAnswerOnlyTheLowCodes)
{
    // The quarter point (1,3) lies 2 above the centre, which is 4*0.5, while the start (5,1) and
    // the middle (-3,1) lie 4 to either side. So the 0.5 scales the 4 for the other axis. The
    // closed ellipse's end is its start, and EGI_NEAR_PT, EGI_PARAM_MAX and EGI_PT_AT_U go
    // unanswered.
    GELIP2D e{{1, 1}, 4, 0.5, 0};
    Check(
        {
            {"centre", EGI_CEN_PT, {}, true, {1, 1, 0}},
            {"start", EGI_ORG_PT, {}, true, {5, 1, 0}, 1e-9},
            {"end is the start", EGI_END_PT, {-9, 1}, true, {5, 1, 0}, 1e-9},
            {"middle", EGI_MID_PT, {}, true, {-3, 1, 0}, 1e-8},
            {"point at a quarter", EGI_PT_AT_T, {0.25}, true, {1, 3, 0}, 1e-8},
            {"parameter straight up", EGI_PARAM, {1, 9}, true, {0.25}, 1e-9},
            {"no nearest point", EGI_NEAR_PT, {1, 9}, false, {}},
            {"no range", EGI_PARAM_MAX, {}, false, {}},
            {"no point at u", EGI_PT_AT_U, {0.5}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGElip2(&e, c, in, out); });
    // The arc sweeps from angle 0 through kGeomPi, the upper half. Its middle is the top, (0,2),
    // straight up is 0.5 of the sweep, and the end picked is (-4,0) for a point left of the centre
    // and (4,0) for one right of it.
    GELA2D upper{{0, 0}, 4, 0.5, 0, 0, kGeomPi};
    Check(
        {
            {"centre", EGI_CEN_PT, {}, true, {0, 0, 0}},
            {"start", EGI_ORG_PT, {}, true, {4, 0, 0}, 1e-9},
            {"far end", EGI_END_PT, {-3, 0.1}, true, {-4, 0, 0}, 1e-8},
            {"near end", EGI_END_PT, {3, 0.1}, true, {4, 0, 0}, 1e-9},
            {"middle", EGI_MID_PT, {}, true, {0, 2, 0}, 1e-8},
            {"parameter straight up", EGI_PARAM, {0, 9}, true, {0.5}, 1e-9},
            {"no length", EGI_LENGTH, {}, false, {}},
            {"no nearest point", EGI_NEAR_PT, {0, 9}, false, {}},
        },
        [&](EGETINFO c, const void* in, void* out) { return GetInfoGElA2(&upper, c, in, out); });
}

TEST_F(GeoInfoTest, SplinesSplinePolygonsAndTextsAnswerNoCode)
{
    double in[3] = {0.5, 0.5, 0.5};
    // Each asker passes a null geometry with the same in values; for every code, none may answer
    // or write to out.
    const std::vector<std::function<void*(EGETINFO, double*)>> askers = {
        [&](EGETINFO c, double* out) { return GetInfoSpline2(nullptr, c, in, out); },
        [&](EGETINFO c, double* out) { return GetInfoSpline3(nullptr, c, in, out); },
        [&](EGETINFO c, double* out) { return GetInfoSPoly2(nullptr, c, in, out); },
        [&](EGETINFO c, double* out) { return GetInfoSPoly3(nullptr, c, in, out); },
        [&](EGETINFO c, double* out) { return GetInfoGText2(nullptr, u"text", c, in, out); },
    };
    for (const auto& ask : askers) {
        // Codes 0 to 33 inclusive, 33 being the highest code the line test also asks.
        for (uint32_t code = 0; code <= 33; ++code) {
            double out[3] = {kUntouched, kUntouched, kUntouched};
            EXPECT_EQ(ask(EGETINFO(code), out), nullptr) << code;
            EXPECT_EQ(out[0], kUntouched);
        }
    }
}

} // namespace
