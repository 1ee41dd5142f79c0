// Arrowheads drawn by the document: the construction points, what each of
// the ten styles sends the processor, and the pen put back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/KvwDocFixture.h"

namespace {

// One primitive the processor was sent, with its points (a circle: the
// centre and the radius as x of a second point).
struct ArrowCall {
    std::string what;
    std::vector<GPOINT2D> pts;
    uint32_t fill;
    uint32_t weight;
};

// Records each primitive with the fill colour and line weight in force when it arrived, so a test
// sees both the shapes and the pen the document set for them. The get and set messages read and
// write the two fields. Any other message is ignored and answered with null.
class ArrowEngine : public IGeoProc {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetFillColor: return MsgParm(fill);
        case MSG_GPSetFillColor: fill = MsgU32(parm); return nullptr;
        case MSG_GPGetLineWeight: return MsgParm(weight);
        case MSG_GPSetLineWeight: weight = MsgU32(parm); return nullptr;
        case MSG_GPLine2: {
            auto* l = static_cast<GLINE2D*>(parm);
            Add("line", {l->p1, l->p2});
            return nullptr;
        }
        case MSG_GPFillPolygon2:
        case MSG_GPPolygon2: {
            auto* p = static_cast<MSGS_GPPointList2*>(parm);
            Add(id == MSG_GPFillPolygon2 ? "fill polygon" : "polygon",
                std::vector<GPOINT2D>(p->points, p->points + p->count));
            return nullptr;
        }
        case MSG_GPCircle2:
        case MSG_GPFillCircle2: {
            auto* c = static_cast<GCIR2D*>(parm);
            // A circle is kept as two points, the centre and then the radius in x with y zero, so
            // ExpectPoints can compare circles and polygons the same way.
            Add(id == MSG_GPCircle2 ? "circle" : "fill circle", {c->center, {c->radius, 0}});
            return nullptr;
        }
        }
        return nullptr;
    }
    void Add(const char* what, std::vector<GPOINT2D> pts) { calls.push_back({what, std::move(pts), fill, weight}); }
    // These start values differ from the 0xFC fill and zero weight the document draws with. That
    // lets the tests tell that both were put back after drawing.
    uint32_t fill = 0x1234;
    uint32_t weight = 5;
    std::vector<ArrowCall> calls;
};

class ArrowHeadTest : public KvwDocFixture {
protected:
    // Draws a head 0.18 long and 0.08 wide, by default at the origin pointing along +x (direction
    // 0, in radians). The document must answer null.
    void Draw(int8_t style, GPOINT2D tip = {0, 0}, double direction = 0.0)
    {
        MSGS_ArrowStyle s{0.18f, 0.08f, style};
        MSGS_DocDrawArrowHead m{&engine, &s, &tip, direction};
        EXPECT_EQ(doc->Msg(MSG_DocDrawArrowHead, &m), nullptr);
    }
    ArrowEngine engine;
};

// f32 length and width: points within their precision.
constexpr double kNear = 1e-6;

// The size check is an ASSERT, so on a mismatch it returns from this helper only and the calling
// test goes on.
void ExpectPoints(const std::vector<GPOINT2D>& got, const std::vector<GPOINT2D>& want)
{
    // Without this check, comparing point by point would read past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kNear) << i;
        EXPECT_NEAR(got[i].y, want[i].y, kNear) << i;
    }
}

TEST_F(ArrowHeadTest, EachStyleSendsItsPrimitivesInTheLineColourAtWeightZero)
{
    // Points for a tip at the origin pointing along +x: b is 0.18 back along the line, p1 and p2
    // are half the width (0.04) to either side of b, and circles use half the width as their
    // radius.
    const GPOINT2D tip{0, 0};
    const GPOINT2D b{-0.18, 0};
    const GPOINT2D p1{-0.18, -0.04};
    const GPOINT2D p2{-0.18, 0.04};
    const GPOINT2D radius{0.04, 0};
    struct Step {
        const char* what;
        std::vector<GPOINT2D> pts;
    };
    struct Case {
        int8_t style;
        std::vector<Step> steps;
    } const cases[] = {
        {0, {{"fill polygon", {tip, p1, p2, tip}}, {"polygon", {tip, p1, p2, tip}}}},
        {1, {{"line", {tip, p1}}, {"line", {tip, p2}}, {"line", {p1, p2}}}},
        {2, {{"line", {tip, p1}}, {"line", {tip, p2}}}},
        {3, {{"line", {tip, p2}}}},
        {4, {{"line", {tip, p1}}}},
        {5, {{"fill polygon", {tip, b, p2, tip}}, {"polygon", {tip, b, p2, tip}}}},
        {6, {{"fill polygon", {tip, p1, b, tip}}, {"polygon", {tip, p1, b, tip}}}},
        // Half the width back along the line and to one side, and as far
        // ahead to the other.
        {7, {{"line", {{-0.04, -0.04}, {0.04, 0.04}}}}},
        {8, {{"circle", {tip, radius}}}},
        {9, {{"fill circle", {tip, radius}}, {"circle", {tip, radius}}}},
        {10, {}},
        {-1, {}},
    };
    // Every style, including 10 and -1, which draw nothing, must leave the pen as it found it.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        // Clearing keeps one style's primitives from counting toward the next style.
        engine.calls.clear();
        Draw(c.style);
        ASSERT_EQ(engine.calls.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(engine.calls[i].what, c.steps[i].what) << i;
            ExpectPoints(engine.calls[i].pts, c.steps[i].pts);
            // Each primitive, filled or outlined, is sent while the fill is 0xFC and the weight is
            // 0.
            EXPECT_EQ(engine.calls[i].fill, 0xFCu);
            EXPECT_EQ(engine.calls[i].weight, 0u);
        }
        EXPECT_EQ(engine.fill, 0x1234u);
        EXPECT_EQ(engine.weight, 5u);
    }
}

// The points turn about the tip. At pi/2, p1 = (-0.18, -0.04) turns to (0.04, -0.18), then moves
// by the tip (1, 2) to (1.04, 1.82).
TEST_F(ArrowHeadTest, TheHeadTurnsWithTheDirectionAndMovesWithTheTip)
{
    // Pointing up from (1, 2): the base lies below the tip.
    Draw(0, {1, 2}, 1.570796327);
    ASSERT_FALSE(engine.calls.empty());
    ExpectPoints(engine.calls[0].pts, {{1, 2}, {1.04, 1.82}, {0.96, 1.82}, {1, 2}});
}

// The document draws only when the message, the style and the tip are all given.
TEST_F(ArrowHeadTest, ARecordWithoutAStyleOrTipDrawsNothingAndChangesNothing)
{
    MSGS_ArrowStyle s{0.18f, 0.08f, 0};
    GPOINT2D tip{0, 0};
    MSGS_DocDrawArrowHead noStyle{&engine, nullptr, &tip, 0};
    MSGS_DocDrawArrowHead noTip{&engine, &s, nullptr, 0};
    for (MSGS_DocDrawArrowHead* m : {&noStyle, &noTip})
        doc->Msg(MSG_DocDrawArrowHead, m);
    // A null message parameter is also accepted and draws nothing.
    doc->Msg(MSG_DocDrawArrowHead, nullptr);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(engine.fill, 0x1234u);
    EXPECT_EQ(engine.weight, 5u);
}

} // namespace
