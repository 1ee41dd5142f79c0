// The drawing engine's cursors and selection handles: which handle lies
// under a device point, the 9 x 9 point box, the handle box's colours and
// squares, and the cursors' renderer calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GeoFixture.h"

namespace {

// The default view of a 400 x 300 device: 50 pixels a unit, the origin at
// pixel (200, 150), y up.
GPOINT2D W(double px, double py) { return GPOINT2D{(px - 200.0) / 50.0, (150.0 - py) / 50.0}; }
GPOINT3D W3(double px, double py) { return GPOINT3D{(px - 200.0) / 50.0, (150.0 - py) / 50.0, 0.0}; }

class HandleTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind();
    }
};

TEST_F(HandleTest, TheHandleUnderADevicePoint)
{
    // The box spans pixels x 100-300 and y 100 (top) to 200 (bottom); its
    // middle is (200, 150).
    double rect[4] = {-2, -1, 2, 1};
    struct HitCase {
        const char* name;
        int32_t x, y;
        uintptr_t code;
    };
    const HitCase cases[] = {
        {"centre", 200, 150, 0x100},
        {"five pixels right of the left edge", 105, 150, 0x68},
        {"on the left edge's pixel", 100, 150, 0},
        {"middle right", 295, 150, 0x62},
        {"on the right edge's pixel", 300, 150, 0},
        {"top left", 101, 100, 0x89},
        {"top middle", 204, 107, 0x51},
        {"top right", 299, 107, 0x83},
        {"top band between handles", 150, 100, 0},
        {"top band right of the middle", 250, 103, 0},
        {"above the box", 200, 99, 0},
        {"bottom left", 107, 192, 0x8C},
        {"bottom middle", 196, 199, 0x54},
        {"bottom right", 293, 195, 0x86},
        {"on the bottom edge's pixel", 200, 200, 0},
        {"middle band between handles", 150, 150, 0},
        {"just below the middle band", 200, 154, 0},
        {"top of the middle band", 200, 146, 0x100},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MSGS_GPHitHandle m{rect, c.x, c.y};
        EXPECT_EQ(reinterpret_cast<uintptr_t>(engine->Msg(MSG_GPHitHandle, &m)), c.code);
    }
}

TEST_F(HandleTest, ThePointBoxIsNineByNinePixels)
{
    GPOINT2D pt = W(100, 100);
    struct NearCase {
        int32_t x, y;
        bool in;
    };
    const NearCase cases[] = {
        {96, 100, true}, {95, 100, false}, {104, 104, true}, {100, 105, false}, {100, 96, true}, {105, 96, false},
    };
    for (const NearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MSGS_GPPointNear m{&pt, c.x, c.y};
        EXPECT_EQ(engine->Msg(MSG_GPPointInBox, &m) != nullptr, c.in);
        EXPECT_EQ(engine->Msg(MSG_GPAwayFromPoint, &m) != nullptr, !c.in);
    }
}

TEST_F(HandleTest, TheHandleBoxSetsItsColoursUnlessAskedToKeepThem)
{
    double rect[4] = {-2, -1, 2, 1};
    engine->GPSetLineColor(0xFF112233);
    engine->GPSetFillColor(0xFF445566);
    MSGS_GPDrawHandles keep{rect, 1};
    engine->Msg(MSG_GPDrawHandles, &keep);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF112233u);
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF445566u);
    MSGS_GPDrawHandles own{rect, 0};
    engine->Msg(MSG_GPDrawHandles, &own);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFFEE0000u);
    EXPECT_EQ(engine->GPGetFillColor(), 0xAFEE673Bu);
}

// Nine 8-pixel squares inside the box, their outer edges on its outline, in
// the order corners, side middles, centre; each filled before it is outlined.
TEST_F(HandleTest, NineHandlesInsideTheBox)
{
    double rect[4] = {-2, -1, 2, 1};
    MSGS_GPDrawHandles own{rect, 0};
    draw.calls.clear();
    engine->Msg(MSG_GPDrawHandles, &own);
    const std::vector<std::vector<int64_t>> squares = {
        {100, 192, 108, 200}, {292, 100, 300, 108}, {100, 100, 108, 108}, {292, 192, 300, 200}, {100, 146, 108, 154},
        {292, 146, 300, 154}, {196, 192, 204, 200}, {196, 100, 204, 108}, {196, 146, 204, 154},
    };
    std::vector<std::vector<int64_t>> got;
    for (const DrawCall& c : draw.Of(MSG_DrawFillPolygon)) {
        ASSERT_GE(c.i.size(), 6u);
        got.push_back({c.i[0], c.i[1], c.i[4], c.i[5]});
    }
    EXPECT_EQ(got, squares);
    // The box outline comes first, then each square's fill before its outline.
    std::vector<uint32_t> shapes = draw.Shapes();
    ASSERT_GE(shapes.size(), 6u);
    EXPECT_EQ(shapes[4], uint32_t(MSG_DrawFillPolygon));
    EXPECT_EQ(shapes[5], uint32_t(MSG_DrawLine));
}

TEST_F(HandleTest, CursorsDrawOnTheRenderer)
{
    struct CsrCase {
        const char* name;
        GPOINT3D pt;
        std::vector<std::vector<int64_t>> lines;
    };
    const CsrCase cases[] = {
        {"inside the device", W3(100, 120), {{0, 120, 399, 120}, {100, 0, 100, 299}}},
        {"on the top row: no horizontal line", W3(100, 0), {{100, 0, 100, 299}}},
        {"on the left column: no vertical line", W3(0, 50), {{0, 50, 399, 50}}},
    };
    for (const CsrCase& c : cases) {
        SCOPED_TRACE(c.name);
        draw.calls.clear();
        GPOINT3D pt = c.pt;
        engine->Msg(MSG_GPXHCsr3, &pt);
        std::vector<std::vector<int64_t>> got;
        for (const DrawCall& l : draw.Of(MSG_DrawLine))
            got.push_back(l.i);
        EXPECT_EQ(got, c.lines);
    }

    draw.calls.clear();
    GPOINT3D pt = W3(50, 60);
    engine->GPSetLineWeight(3);
    engine->Msg(MSG_GPPickCsr, &pt);
    EXPECT_EQ(MsgU32(engine->Msg(MSG_GPGetLineWeight, nullptr)), 0u);
    ASSERT_EQ(draw.Of(MSG_DrawRect).size(), 1u);
    EXPECT_EQ(draw.Of(MSG_DrawRect)[0].i, (std::vector<int64_t>{46, 56, 54, 64}));

    draw.calls.clear();
    GPOINT3D a = W3(10, 20), b = W3(300, 250);
    MSGS_GPLineCsr lc{&a, &b};
    engine->Msg(MSG_GPLineCsr, &lc);
    ASSERT_EQ(draw.Of(MSG_DrawLine).size(), 1u);
    EXPECT_EQ(draw.Of(MSG_DrawLine)[0].i, (std::vector<int64_t>{10, 20, 300, 250}));
}

// The world cross-hair goes through the line primitive: one line level with
// the point and one plumb through it, each reaching past the device.
TEST_F(HandleTest, TheWorldCrossHairRunsThroughThePoint)
{
    draw.calls.clear();
    GPOINT3D pt = W3(120, 80);
    engine->GPSetLineWeight(2);
    engine->Msg(MSG_GPXHCsr2, &pt);
    EXPECT_EQ(MsgU32(engine->Msg(MSG_GPGetLineWeight, nullptr)), 0u);
    bool level = false, plumb = false;
    for (const DrawCall& l : draw.Of(MSG_DrawLine)) {
        if (l.i[1] == 80 && l.i[3] == 80 && std::min(l.i[0], l.i[2]) <= 0 && std::max(l.i[0], l.i[2]) >= 399)
            level = true;
        else if (l.i[0] == 120 && l.i[2] == 120 && std::min(l.i[1], l.i[3]) <= 0 && std::max(l.i[1], l.i[3]) >= 299)
            plumb = true;
        else
            ADD_FAILURE() << "stray line " << l.i[0] << "," << l.i[1] << " " << l.i[2] << "," << l.i[3];
    }
    EXPECT_TRUE(level);
    EXPECT_TRUE(plumb);
}

// Without the view under the cursor there is no window to draw.
TEST_F(HandleTest, AWindowCursorNeedsTheViewUnderTheCursor)
{
    GPOINT3D a = W3(50, 50), b = W3(150, 120);
    draw.calls.clear();
    MSGS_GPWinCsr none{&a, &b, nullptr};
    EXPECT_EQ(engine->Msg(MSG_GPWinCsr, &none), nullptr);
    EXPECT_TRUE(draw.Shapes().empty());
    MSGS_GPWinCsr over{&a, &b, engine};
    engine->Msg(MSG_GPWinCsr, &over);
    EXPECT_FALSE(draw.Shapes().empty());
}

} // namespace
