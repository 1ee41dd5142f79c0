#include <KvCoreFixture.h>
#include <panekit.h>

namespace {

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
    auto* b = static_cast<const RECT*>(m_clip->Msg(MSG_DrawClipGetBounds, nullptr));
    EXPECT_EQ(b->right, 9);
    EXPECT_EQ(b->bottom, 9);
}

TEST_F(ClipRgnTest, PushedExcludeIsDroppedByPop)
{
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    RECT r{2, 2, 4, 4};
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
    EXPECT_FALSE(Test(4, 5));
    EXPECT_FALSE(Test(9, 5));
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(4, 5));
    EXPECT_FALSE(Test(0, 0));
}

TEST_F(ClipRgnTest, PopWithOnlyTheBaseRemovesNothing)
{
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(9, 9));
    EXPECT_FALSE(Test(10, 10));
    // The level went below 0: an entry added now is dropped by the next pop.
    RECT r{0, 0, 0, 0};
    m_clip->Msg(MSG_DrawClipRect, &r);
    EXPECT_FALSE(Test(5, 5));
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(5, 5));
}

TEST_F(ClipRgnTest, IncludePolygonAdmitsItsInsideOnly)
{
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
    EXPECT_FALSE(Test(4, 4));
    EXPECT_TRUE(Test(1, 4));
}

TEST_F(ClipRgnTest, EntriesBeyondTheTableAreRefused)
{
    RECT r{0, 0, 9, 9};
    for (int i = 0; i < kClipMaxEntries + 50; ++i)
        m_clip->Msg(MSG_DrawClipRect, &r);
    RECT ex{0, 0, 0, 0};
    m_clip->Msg(MSG_DrawClipExcludeRect, &ex);   // refused: the table is full
    EXPECT_TRUE(Test(0, 0));
    m_clip->Msg(MSG_DrawClipPush, nullptr);
    m_clip->Msg(MSG_DrawClipPop, nullptr);
    EXPECT_TRUE(Test(5, 5));
}

}  // namespace
