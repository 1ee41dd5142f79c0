/*
 * Tests the transform stack, driven only through Msg and message ids. The stack holds
 * kTMStackLevels 4×4 double matrices in row-vector form, with the translation in row 3. At level
 * 0, transforms act as identity even after the top is changed, though that top is still the base
 * that later levels build on. Pushes copy the top to a new level and are refused on the last
 * level, and pops stop at level 0. Post operations apply after the current top and Pre operations
 * before it; the affine pushes multiply a 3×4 column-form matrix into a copy of the top.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class TMStackTest : public ::testing::Test {
protected:
    void SetUp() override { m_stack = MakeTMStack(); }
    void TearDown() override { m_stack->Release(); }

    // Every call goes through Msg; Send only supplies a null parameter by default.
    void* Send(uint32_t id, void* parm = nullptr) { return m_stack->Msg(id, parm); }
    // MSG_TMTop answers a pointer to the top matrix, which is copied out here.
    TMATD Top() { return *static_cast<TMATD*>(Send(MSG_TMTop)); }
    GPOINT3D Xform(GPOINT3D p)
    {
        // The point is transformed in place through the parameter.
        Send(MSG_TMXformP3, &p);
        return p;
    }

    ITMStack* m_stack = nullptr;
};

void ExpectPt(const GPOINT3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST_F(TMStackTest, LevelZeroIsTakenAsIdentity)
{
    TMATD m = Top();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1.0 : 0.0);
    double d[3] = {5, 6, 7};
    Send(MSG_TMTranslate, d);
    EXPECT_EQ(Top().m[3][0], 5);   // the top did change
    // Yet at level 0 transforms act as identity: the translation by 5, 6, 7 leaves the point where
    // it was.
    ExpectPt(Xform({1, 1, 1}), 1, 1, 1);
    GPOINT2D p2{1, 1};
    Send(MSG_TMXformP2, &p2);
    EXPECT_EQ(p2.x, 1);
    double v[2] = {1, 0};
    Send(MSG_TMScale, d);
    Send(MSG_TMXformDV2, v);
    // The direction vector keeps length 1 despite the scale by 5, 6, 7.
    EXPECT_EQ(v[0], 1);
}

TEST_F(TMStackTest, PushCopiesAndPopReturns)
{
    double d[3] = {1, 2, 3};
    // A push answers IM_RTN_TRUE when a level was free.
    EXPECT_EQ(Send(MSG_TMPush), IM_RTN_TRUE);
    Send(MSG_TMTranslate, d);
    ExpectPt(Xform({0, 0, 0}), 1, 2, 3);
    EXPECT_EQ(Send(MSG_TMPush), IM_RTN_TRUE);
    Send(MSG_TMTranslate, d);   // the copy keeps the outer translation
    ExpectPt(Xform({0, 0, 0}), 2, 4, 6);
    Send(MSG_TMPop);
    ExpectPt(Xform({0, 0, 0}), 1, 2, 3);
    Send(MSG_TMPop);
    Send(MSG_TMPop);   // stays at level 0
    EXPECT_EQ(Send(MSG_TMPush), IM_RTN_TRUE);
    // Back at level 0, a new push copies the untranslated base, so the origin stays where it is.
    ExpectPt(Xform({0, 0, 0}), 0, 0, 0);
}

TEST_F(TMStackTest, EveryPushIsRefusedAtTheTopLevel)
{
    // Pushes for levels 1 to kTMStackLevels-1 fill the stack and leave it on its last level.
    for (int i = 1; i < kTMStackLevels; ++i)
        ASSERT_EQ(Send(MSG_TMPush), IM_RTN_TRUE) << i;
    double d[3] = {1, 0, 0};
    Send(MSG_TMTranslate, d);
    // The same translation by 5, 6, 7 in column form, as float and as double, for the affine
    // pushes.
    float f[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7};
    double dv[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7};
    TMATD axes;
    TMIdentity(&axes);
    // Every kind of push is refused here with IM_RTN_FALSE and adds no level, so a single pop
    // returns to level 0.
    EXPECT_EQ(Send(MSG_TMPush), IM_RTN_FALSE);
    EXPECT_EQ(Send(MSG_TMPushMulF, f), IM_RTN_FALSE);
    EXPECT_EQ(Send(MSG_TMPushMulD, dv), IM_RTN_FALSE);
    EXPECT_EQ(Send(MSG_TMPushMulAxes, &axes), IM_RTN_FALSE);
    ExpectPt(Xform({0, 0, 0}), 1, 0, 0);   // the top level is untouched
    Send(MSG_TMPop);
    ExpectPt(Xform({0, 0, 0}), 0, 0, 0);
}

TEST_F(TMStackTest, PostAndPreOrder)
{
    Send(MSG_TMPush);
    double t[3] = {10, 0, 0};
    double s[3] = {2, 2, 2};
    Send(MSG_TMTranslate, t);
    Send(MSG_TMScale, s);   // post: applied after the translation
    // (1,0,0) is moved to (11,0,0) and then scaled to (22,0,0).
    ExpectPt(Xform({1, 0, 0}), 22, 0, 0);
    Send(MSG_TMIdentity);
    Send(MSG_TMTranslate, t);
    Send(MSG_TMPreScale, s);   // pre: applied before it
    // (1,0,0) is scaled to (2,0,0) first and then moved to (12,0,0).
    ExpectPt(Xform({1, 0, 0}), 12, 0, 0);
    Send(MSG_TMIdentity);
    Send(MSG_TMScale, s);
    Send(MSG_TMPreTranslate, t);
    // The translation now comes first: (11,0,0), scaled to (22,0,0).
    ExpectPt(Xform({1, 0, 0}), 22, 0, 0);

    struct Case {
        uint32_t post, pre;
        GPOINT3D in, out;
    } turns[] = {
        {MSG_TMRotZ, MSG_TMPreRotZ, {1, 0, 0}, {0, 1, 0}},
        {MSG_TMRotX, MSG_TMPreRotX, {0, 1, 0}, {0, 0, 1}},
        {MSG_TMRotY, MSG_TMPreRotY, {0, 0, 1}, {1, 0, 0}},
    };
    // Quarter turns in radians: about z, x goes to y; about x, y goes to z; about y, z goes to x.
    double quarter = M_PI / 2;
    for (const Case& c : turns) {
        Send(MSG_TMIdentity);
        Send(c.post, &quarter);
        ExpectPt(Xform(c.in), c.out.x, c.out.y, c.out.z);
        Send(MSG_TMIdentity);
        Send(MSG_TMTranslate, t);
        Send(c.pre, &quarter);   // turned first, then moved
        ExpectPt(Xform(c.in), c.out.x + 10, c.out.y, c.out.z);
    }
}

TEST_F(TMStackTest, MatricesInAndOut)
{
    Send(MSG_TMPush);
    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, 0.5);
    TMTran(&m, 1, 2, 3);
    Send(MSG_TMSet, &m);
    TMATD got{};
    Send(MSG_TMGet, &got);
    // MSG_TMSet and MSG_TMGet copy the matrix in and out unchanged, byte for byte.
    EXPECT_EQ(0, std::memcmp(&got, &m, sizeof m));

    TMATD s;
    TMIdentity(&s);
    TMScale(&s, 3, 3, 3);
    Send(MSG_TMMult, &s);
    TMATD want;
    // MSG_TMMult must match MatMul3(&m, &s), and MSG_TMPreMult below must match MatMul3(&s, &m).
    MatMul3(&m, &s, &want);
    got = Top();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(got.m[r][c], want.m[r][c]);
    Send(MSG_TMSet, &m);
    Send(MSG_TMPreMult, &s);
    MatMul3(&s, &m, &want);
    got = Top();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(got.m[r][c], want.m[r][c]);

    GPOINT2D p2{1, 0};
    // A 2D point is transformed like the 3D point with z = 0, compared on x and y.
    Send(MSG_TMXformP2, &p2);
    GPOINT3D p3{1, 0, 0};
    TFormP3(&want, &p3);
    EXPECT_DOUBLE_EQ(p2.x, p3.x);
    EXPECT_DOUBLE_EQ(p2.y, p3.y);
    double v[2] = {1, 0};
    // A direction vector skips the translation: (1,0) turned by 0.5 and scaled by 3 gives (3 cos
    // 0.5, 3 sin 0.5).
    Send(MSG_TMXformDV2, v);
    EXPECT_NEAR(v[0], 3 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(v[1], 3 * std::sin(0.5), 1e-12);
}

TEST_F(TMStackTest, AffinePushesTransposeTheColumnForm)
{
    double dv[12] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7};
    // With an identity rotation, the fourth column is taken as the translation, so the origin goes
    // to (5,6,7).
    EXPECT_EQ(Send(MSG_TMPushMulD, dv), IM_RTN_TRUE);
    ExpectPt(Xform({0, 0, 0}), 5, 6, 7);
    Send(MSG_TMPop);

    // A turn about z in column form (x' = -y, y' = x) with an offset.
    float f[12] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3};
    double outer[3] = {100, 0, 0};
    Send(MSG_TMTranslate, outer);   // the level-0 top the product starts from
    EXPECT_EQ(Send(MSG_TMPushMulF, f), IM_RTN_TRUE);
    // f takes (1,0,0) to (1,3,3), and the outer translation then adds 100 to x.
    ExpectPt(Xform({1, 0, 0}), 101, 3, 3);   // placed, then the outer transform
    Send(MSG_TMPop);

    TMATD axes;
    TMIdentity(&axes);
    TMRotXY(&axes, M_PI / 2);
    TMTran(&axes, 1, 1, 1);
    axes.m[0][3] = 9;   // the projective column is ignored
    axes.m[2][3] = 9;
    EXPECT_EQ(Send(MSG_TMPushMulAxes, &axes), IM_RTN_TRUE);
    // The quarter turn takes (1,0,0) to (0,1,0), the move by (1,1,1) gives (1,2,1), and the
    // level-0 translation then gives (101,2,1).
    ExpectPt(Xform({1, 0, 0}), 101, 2, 1);
}

TEST_F(TMStackTest, UnknownAndNullParameters)
{
    // Ids the stack does not handle answer null.
    EXPECT_EQ(Send(0), nullptr);
    EXPECT_EQ(Send(1), nullptr);
    EXPECT_EQ(Send(0x3218), nullptr);
    EXPECT_EQ(Send(MSG_TMMult, nullptr), nullptr);
    // A null matrix refuses the push with IM_RTN_FALSE rather than null.
    EXPECT_EQ(Send(MSG_TMPushMulD, nullptr), IM_RTN_FALSE);
    Send(MSG_TMPush);
    // With a level pushed, null parameters to a transform or an operation still answer null.
    EXPECT_EQ(Send(MSG_TMXformP3, nullptr), nullptr);
    EXPECT_EQ(Send(MSG_TMTranslate, nullptr), nullptr);
}

} // namespace
