// The fill clipper: chains joined by nearest free ends (also when given
// backwards), rings left alone, the fill and outline sent to the output,
// the box of the visible vertices, and the vertex block growing by whole
// steps instead of writing past its end.
#include <KvCoreFixture.h>
#include <drawkit.h>

#include <basekit/core/ObjRef.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>


namespace {

// An output engine that records what the clipper sends it.
class OutputDouble : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetLineColor: return MsgParm(lineColor);
        case MSG_GPClearPoints: events.push_back("clear"); break;
        case MSG_GPAddPoint3:
            if (parm) {
                auto* p = static_cast<GPOINT3D*>(parm);
                points.push_back(*p);
                events.push_back("point");
            } else {
                events.push_back("end");
            }
            break;
        case MSG_GPFillPoints: events.push_back("fill"); break;
        case MSG_GPLine3Pts: lines.push_back(*static_cast<GLINE3D*>(parm)); break;
        }
        return nullptr;
    }
    uint32_t lineColor = 0xFF000000;
    std::vector<std::string> events;
    std::vector<GPOINT3D> points;
    std::vector<GLINE3D> lines;
};

// Stands in slot 1 for the system object and notes the size of every block
// that is grown; everything goes on to the real object.
class SystemSpy : public ISystem {
public:
    explicit SystemSpy(ISystem* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysRealloc)
            grown.push_back(static_cast<MSGS_SysRealloc*>(parm)->size);
        if (id == MSG_SysRealloc && refuse)
            return nullptr;
        return m_real->Msg(id, parm);
    }
    std::vector<size_t> grown;
    bool refuse = false;

private:
    ISystem* m_real;
};

class FillClipTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        clip.Reset(MakeGFClip3(&out));
        ASSERT_TRUE(clip);
    }
    void TearDown() override
    {
        clip.Reset();
        KvCoreFixture::TearDown();
    }
    // The fill's points split into rings at the ring ends.
    std::vector<std::vector<GPOINT3D>> FilledRings()
    {
        out.events.clear();
        out.points.clear();
        clip->Fill();
        std::vector<std::vector<GPOINT3D>> rings(1);
        size_t at = 0;
        for (const std::string& e : out.events) {
            if (e == "point")
                rings.back().push_back(out.points[at++]);
            else if (e == "end")
                rings.emplace_back();
        }
        rings.pop_back();
        return rings;
    }

    OutputDouble out;
    ObjRef<IGFClip3> clip;
};

TEST_F(FillClipTest, TwoChainsJoinAtTheirNearestEndsIntoOneRingOfFiveVertices)
{
    GPOINT2D a[] = {{0, 0}, {10, 0}};
    GPOINT2D b[] = {{10, 0.001}, {10, 10}, {0, 0.001}};
    clip->AddChain2(a, 2);
    clip->AddChain2(b, 3);
    clip->Relink();
    clip->Fill();
    std::vector<std::string> events = {"clear", "point", "point", "point", "point", "point", "point", "end", "fill"};
    EXPECT_EQ(out.events, events);
    // The ring starts at A's end: B's end was joined to A's start first.
    const GPOINT2D want[] = {{10, 0}, {10, 0.001}, {10, 10}, {0, 0.001}, {0, 0}, {10, 0}};
    ASSERT_EQ(out.points.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(out.points[k].x, want[k].x) << k;
        EXPECT_EQ(out.points[k].y, want[k].y) << k;
    }
}

TEST_F(FillClipTest, AChainGivenBackwardsIsTurnedRoundBeforeTheJoin)
{
    // B starts where A starts: B runs the wrong way round the square.
    GPOINT2D a[] = {{0, 0}, {10, 0}, {10, 10}};
    GPOINT2D b[] = {{0, 0.5}, {0, 10}, {10, 10.5}};
    clip->AddChain2(a, 3);
    clip->AddChain2(b, 3);
    clip->Relink();
    auto rings = FilledRings();
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(rings[0].size(), 7u);
    // Walking the ring goes round the square: no edge jumps across it.
    for (size_t k = 0; k + 1 < rings[0].size(); ++k) {
        const GPOINT3D& p = rings[0][k];
        const GPOINT3D& q = rings[0][k + 1];
        EXPECT_LE(std::min(std::fabs(p.x - q.x), std::fabs(p.y - q.y)), 0.5) << k;
    }
}

TEST_F(FillClipTest, RingsAreLeftAloneByRelinking)
{
    GPOINT2D r[] = {{0, 0}, {5, 0}, {5, 5}, {0, 1}};
    GPOINT2D c[] = {{20, 20}, {30, 20}, {30, 30}};
    clip->AddRing2(r, 4);
    clip->AddChain2(c, 3);
    clip->Relink();
    auto rings = FilledRings();
    ASSERT_EQ(rings.size(), 2u);
    ASSERT_EQ(rings[0].size(), 5u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rings[0][k].x, r[k].x);
        EXPECT_EQ(rings[0][k].y, r[k].y);
    }
    // The lone chain closes on itself.
    EXPECT_EQ(rings[1].size(), 4u);
}

TEST_F(FillClipTest, RepeatedVerticesGiveOnePointToTheFillButEveryEdgeToTheOutline)
{
    GPOINT2D r[] = {{0, 0}, {5, 0}, {5, 0}, {5, 5}};
    clip->AddRing2(r, 4);
    clip->Fill();
    // (5,0) twice gives one point; then the ring's first point again.
    EXPECT_EQ(out.points.size(), 4u);
    clip->Outline();
    EXPECT_EQ(out.lines.size(), 4u);
}

TEST_F(FillClipTest, NothingIsOutlinedWhileTheOutputsLineColourIsZero)
{
    GPOINT2D r[] = {{0, 0}, {5, 0}, {5, 5}};
    clip->AddRing2(r, 3);
    out.lineColor = 0;
    clip->Outline();
    EXPECT_TRUE(out.lines.empty());
}

TEST_F(FillClipTest, FeedingAnEmptyClipperAnswersZeroAndWritesNothing)
{
    double box[4] = {7, 7, 7, 7};
    EXPECT_FALSE(clip->FeedPoints(box));
    EXPECT_EQ(box[0], 7);
    EXPECT_EQ(box[3], 7);
    EXPECT_TRUE(out.points.empty());
}

TEST_F(FillClipTest, FeedingSendsEveryRingVertexAndWritesTheirBox)
{
    GPOINT3D r[] = {{1, 2, 0}, {4, -3, 0}, {-2, 6, 1}};
    clip->AddRing3(r, 3);
    double box[4];
    EXPECT_TRUE(clip->FeedPoints(box));
    EXPECT_EQ(out.points.size(), 3u);
    EXPECT_EQ(box[0], -2);
    EXPECT_EQ(box[1], 6);
    EXPECT_EQ(box[2], 4);
    EXPECT_EQ(box[3], -3);
    EXPECT_EQ(out.events, (std::vector<std::string>{"point", "point", "point"}));
}

TEST_F(FillClipTest, TheBlockGrowsInWholeStepsOf1024Vertices)
{
    struct {
        uint32_t before, added, capacity;   // capacity 0: not grown
    } cases[] = {
        {8092, 1, 9116},
        {0, 10000, 10140},
        {100, 7992, 0},
        {8092, 1024, 9116},
        {8092, 1025, 10140},
    };
    SystemSpy spy(System());
    pgp[hSystem] = &spy;
    for (auto& c : cases) {
        ObjRef<IGFClip3> fresh(MakeGFClip3(&out));
        std::vector<GPOINT2D> pts(std::max(c.before, c.added), GPOINT2D{1, 1});
        spy.grown.clear();
        if (c.before)
            fresh->AddRing2(pts.data(), c.before);
        fresh->AddRing2(pts.data(), c.added);
        if (c.capacity == 0) {
            EXPECT_TRUE(spy.grown.empty()) << c.before << "+" << c.added;
        } else {
            ASSERT_EQ(spy.grown.size(), 1u) << c.before << "+" << c.added;
            EXPECT_EQ(spy.grown[0], c.capacity * sizeof(GFCLIPVERTEX)) << c.before << "+" << c.added;
        }
    }
    pgp[hSystem] = System();
}

TEST_F(FillClipTest, APieceThatDoesNotFitWhenTheBlockCannotGrowIsDropped)
{
    SystemSpy spy(System());
    pgp[hSystem] = &spy;
    std::vector<GPOINT2D> pts(9000, GPOINT2D{1, 1});
    GPOINT2D tri[] = {{0, 0}, {4, 0}, {4, 4}};
    clip->AddRing2(tri, 3);
    spy.refuse = true;
    clip->AddRing2(pts.data(), 9000);
    spy.refuse = false;
    pgp[hSystem] = System();
    auto rings = FilledRings();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].size(), 4u);
}

TEST_F(FillClipTest, ResetEmptiesTheClipperAndKeepsTheBlock)
{
    std::vector<GPOINT2D> pts(9000, GPOINT2D{1, 1});
    clip->AddRing2(pts.data(), 9000);
    clip->Reset();
    clip->Fill();
    EXPECT_TRUE(out.events.empty());
    // The grown block stays: adding as much again asks for no more room.
    SystemSpy spy(System());
    pgp[hSystem] = &spy;
    clip->AddRing2(pts.data(), 9000);
    pgp[hSystem] = System();
    EXPECT_TRUE(spy.grown.empty());
}

} // namespace
