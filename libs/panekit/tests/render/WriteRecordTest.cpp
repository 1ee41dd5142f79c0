// The record of written pixels: with it on, putting the saved image back
// copies only what was drawn since the save, and the image must come back
// exactly as the whole copy would give it, for every kind of drawing a
// command cursor can make (lines across the image's edges, wide pens,
// anti-aliasing, translucent colours, dashes, masks, blits).
//
// To see that the short road is taken and misses nothing, pixels that a
// drawing left as they were are changed behind the renderer after it (in
// the image's own bits, which the record cannot see): a whole copy would
// put them back too, the record leaves them, while every pixel the drawing
// did change must be back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "DrawFixture.h"

namespace {

constexpr uint32_t kRecW = 97;
constexpr uint32_t kRecH = 61;
constexpr uint32_t kMarker = 0x12345678u;
constexpr int32_t kReach = 25;   // how far beyond the image's edges shapes may start

enum class Shape { Line, LineAliased, LineDashed, PolylineWide, CircleAA, FillCircleAA, FillRect, Translucent,
                   Polygon, CrossHair, Mask, Image };

struct ShapeCase {
    const char* name;
    Shape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const ShapeCase kShapeCases[] = {
    {"anti-aliased line", Shape::Line},
    {"aliased line", Shape::LineAliased},
    {"dashed line", Shape::LineDashed},
    {"wide anti-aliased polyline", Shape::PolylineWide},
    {"anti-aliased circle with a wide pen", Shape::CircleAA},
    {"anti-aliased filled circle", Shape::FillCircleAA},
    {"filled rectangle", Shape::FillRect},
    {"translucent rectangle", Shape::Translucent},
    {"filled polygon", Shape::Polygon},
    {"cross-hair", Shape::CrossHair},
    {"coverage mask", Shape::Mask},
    {"image blit", Shape::Image},
};

class WriteRecordTest : public DrawFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        Bind(kRecW, kRecH);
        m_sprite.Reset(MakeImage(13, 9));
        IMGBITS* s = m_sprite->ImgGetBits();
        for (uint32_t* p = s->pixels; p != s->end; ++p)
            *p = 0x80000000u | uint32_t(m_rng() & 0xFFFFFFu);
    }
    void TearDown() override
    {
        m_sprite.Reset();
        DrawFixture::TearDown();
    }

    int32_t Coord(uint32_t size) { return std::uniform_int_distribution<int32_t>(-kReach, int32_t(size) + kReach)(m_rng); }
    int32_t Small(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(m_rng); }
    tagPOINT Point() { return tagPOINT{Coord(kRecW), Coord(kRecH)}; }

    std::vector<uint32_t> Pixels()
    {
        IMGBITS* b = m_image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
    void Scramble()
    {
        IMGBITS* b = m_image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = m_rng() | 0xFF000000u;
    }

    void DrawOne(Shape shape)
    {
        m_draw->DrawSetLineColor(0xFF000000u | (m_rng() & 0xFFFFFFu));
        m_draw->DrawSetFillColor(0xFF000000u | (m_rng() & 0xFFFFFFu));
        m_draw->DrawSetTextColor(0xFF000000u | (m_rng() & 0xFFFFFFu));
        switch (shape) {
        case Shape::Line:
        case Shape::LineAliased:
        case Shape::LineDashed: {
            if (shape == Shape::LineAliased)
                m_draw->DrawNoAntiAlias();
            m_draw->Msg(MSG_DrawSetDashed, MsgParmBool(shape == Shape::LineDashed));
            const tagPOINT a = Point(), b = Point();
            MSGS_DrawLine l{a.x, a.y, b.x, b.y};
            m_draw->Msg(MSG_DrawLine, &l);
            m_draw->Msg(MSG_DrawSetDashed, MsgParmBool(false));
            m_draw->DrawAllowAntiAlias();
            return;
        }
        case Shape::PolylineWide: {
            tagPOINT pts[4] = {Point(), Point(), Point(), Point()};
            MSGS_DrawPolylineAA p{pts, 4, Small(0, 7)};
            m_draw->Msg(MSG_DrawPolylineAA, &p);
            return;
        }
        case Shape::CircleAA: {
            MSGS_DrawCircleAA c{Coord(kRecW), Coord(kRecH), Small(1, 40), Small(0, 6)};
            m_draw->Msg(MSG_DrawCircleAA, &c);
            return;
        }
        case Shape::FillCircleAA: {
            MSGS_DrawCircle c{Coord(kRecW), Coord(kRecH), Small(1, 30)};
            m_draw->Msg(MSG_DrawFillCircleAA, &c);
            return;
        }
        case Shape::FillRect:
        case Shape::Translucent: {
            if (shape == Shape::Translucent)
                m_draw->DrawSetFillColor(0x80000000u | (m_rng() & 0xFFFFFFu));
            const tagPOINT a = Point();
            RECT r{a.x, a.y, a.x + Small(0, 40), a.y + Small(0, 30)};
            m_draw->Msg(MSG_DrawFillRect, &r);
            return;
        }
        case Shape::Polygon: {
            tagPOINT pts[5] = {Point(), Point(), Point(), Point(), Point()};
            MSGS_DrawPolyline p{pts, 5};
            m_draw->Msg(MSG_DrawFillPolygon, &p);
            return;
        }
        case Shape::CrossHair: {
            tagPOINT p = Point();
            m_draw->Msg(MSG_DrawCrossHair, &p);
            return;
        }
        case Shape::Mask: {
            std::vector<uint8_t> cover(size_t(11) * 7);
            for (uint8_t& c : cover)
                c = uint8_t(m_rng());
            MSGS_DrawMask m{Coord(kRecW), Coord(kRecH), 7, 11, 11, cover.data()};
            m_draw->Msg(MSG_DrawMask, &m);
            return;
        }
        case Shape::Image: {
            MSGS_DrawImage m{m_sprite.Get(), Coord(kRecW), Coord(kRecH)};
            m_draw->Msg(MSG_DrawImage, &m);
            return;
        }
        }
    }

    std::mt19937 m_rng{56};
    ObjRef<IImage> m_sprite;
};

TEST_P(WriteRecordTest, PuttingBackTheRecordedPixelsGivesTheSavedImage)
{
    m_draw->DrawRecordWrites(true);
    for (int round = 0; round < 40; ++round) {
        Scramble();
        m_draw->DrawSaveBits();
        const std::vector<uint32_t> before = Pixels();
        // Several moves of a cursor: each draws, the next puts the image back.
        for (int move = 0; move < 4; ++move) {
            for (int k = Small(1, 3); k > 0; --k)
                DrawOne(GetParam().shape);
            m_draw->DrawRestoreBits();
            ASSERT_EQ(Pixels(), before) << GetParam().name << ", round " << round << ", move " << move;
        }
    }
}

TEST_P(WriteRecordTest, EveryChangedPixelComesBackAndNoOtherIsCopied)
{
    m_draw->DrawRecordWrites(true);
    size_t kept = 0;
    for (int round = 0; round < 40; ++round) {
        Scramble();
        m_draw->DrawSaveBits();
        const std::vector<uint32_t> before = Pixels();
        DrawOne(GetParam().shape);
        const std::vector<uint32_t> drawn = Pixels();
        IMGBITS* b = m_image->ImgGetBits();
        for (size_t i = 0; i < before.size(); ++i)
            if (drawn[i] == before[i])
                b->pixels[i] = kMarker;
        m_draw->DrawRestoreBits();
        const std::vector<uint32_t> after = Pixels();
        for (size_t i = 0; i < before.size(); ++i) {
            if (drawn[i] != before[i]) {
                ASSERT_EQ(after[i], before[i]) << GetParam().name << ": pixel " << i << " left changed, round " << round;
            } else {
                ASSERT_TRUE(after[i] == kMarker || after[i] == before[i]);
            }
            kept += after[i] == kMarker;
        }
    }
    // The drawings touch a part of the image only: many markers stay.
    EXPECT_GT(kept, size_t(40) * kRecW * kRecH / 20) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, WriteRecordTest, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// What the record cannot follow makes the next restore copy everything:
// markers set behind the renderer are all put back then.
class WriteRecordLossTest : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        Bind(kRecW, kRecH);
    }
    void MarkAll()
    {
        IMGBITS* b = m_image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kMarker;
    }
    bool AllBack(uint32_t pixel)
    {
        IMGBITS* b = m_image->ImgGetBits();
        for (const uint32_t* p = b->pixels; p != b->end; ++p)
            if (*p != pixel)
                return false;
        return true;
    }
    void DrawSomething()
    {
        MSGS_DrawLine l{0, 0, 20, 5};
        m_draw->Msg(MSG_DrawLine, &l);
    }
};

TEST_F(WriteRecordLossTest, ARecordStartedAfterTheSaveCopiesEverythingOnce)
{
    IMGBITS* b = m_image->ImgGetBits();
    std::fill(b->pixels, b->end, 0u);
    m_draw->DrawSaveBits();
    DrawSomething();          // not recorded
    m_draw->DrawRecordWrites(true);
    MarkAll();
    m_draw->DrawRestoreBits();
    EXPECT_TRUE(AllBack(0));
    // The record is whole from there on: only the drawn pixels come back.
    DrawSomething();
    b->pixels[size_t(kRecW) * (kRecH - 1) - 1] = kMarker;   // far from the line
    m_draw->DrawRestoreBits();
    EXPECT_EQ(b->pixels[size_t(kRecW) * (kRecH - 1) - 1], kMarker);
}

TEST_F(WriteRecordLossTest, AnAddressHandedOutOrASwapLosesTheRecord)
{
    struct Loss {
        const char* name;
        void (*act)(IDraw*);
    };
    const Loss losses[] = {
        {"pixel address", [](IDraw* d) { tagPOINT p{3, 3}; d->Msg(MSG_DrawPixelAddr, &p); }},
        {"image bits through the renderer", [](IDraw* d) { d->Msg(MSG_ImgGetBits, nullptr); }},
        {"reveal-saved swap", [](IDraw* d) { d->Msg(MSG_DrawSetRevealSaved, MsgParmBool(true)); d->Msg(MSG_DrawSetRevealSaved, MsgParmBool(false)); }},
        {"image cleared by the image", [](IDraw* d) { d->Msg(MSG_ImgClear, nullptr); }},
        {"record switched off and on", [](IDraw* d) { d->DrawRecordWrites(false); d->DrawRecordWrites(true); }},
    };
    for (const Loss& loss : losses) {
        m_draw->DrawRecordWrites(true);
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->end, 0xFF000000u);
        m_draw->DrawSaveBits();
        loss.act(m_draw.Get());
        DrawSomething();
        MarkAll();
        m_draw->DrawRestoreBits();
        EXPECT_TRUE(AllBack(0xFF000000u)) << loss.name;
        m_draw->DrawRecordWrites(false);
    }
}

TEST_F(WriteRecordLossTest, ARecordFollowsTheImageThroughAResize)
{
    // A renderer that owns its image is re-bound when the image grows.
    ObjRef<IDraw> copy(m_draw->DrawMakeCopy());
    ASSERT_TRUE(copy);
    copy->DrawRecordWrites(true);
    auto* image = static_cast<IBkImage*>(copy->DrawGetImage());
    ASSERT_TRUE(image);
    const RECT bigger{0, 0, int32_t(kRecW) + 40, int32_t(kRecH) + 30};
    image->ImgResize(&bigger);
    IMGBITS* b = copy->DrawGetBits();
    ASSERT_EQ(b->width, kRecW + 41);
    std::fill(b->pixels, b->end, 0xFF000000u);
    copy->DrawSaveBits();
    copy->DrawSetLineColor(0xFFFFFFFFu);
    MSGS_DrawLine l{0, int32_t(kRecH) + 20, int32_t(kRecW) + 35, int32_t(kRecH) + 25};
    copy->Msg(MSG_DrawLine, &l);
    copy->DrawRestoreBits();
    EXPECT_TRUE(std::all_of(b->pixels, b->end, [](uint32_t p) { return p == 0xFF000000u; }));
}

}  // namespace
