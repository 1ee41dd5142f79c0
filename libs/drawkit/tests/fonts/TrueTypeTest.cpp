// TrueType drawing fonts with layout-object doubles: the pixel size, angle
// and line-spacing word sent for a processor's scale, the measured width in
// world units, the narrowed box of rotated text, the device point the text
// is placed at, processors without a view scale, and the ids passed on.
#include <gtest/gtest.h>

#include <panekit.h>

#include <string>
#include <vector>

#include "FontsFixture.h"

namespace {

// The system's pi, as the fonts keep it: an angle of 2 pi is 3600 tenths.
constexpr double kTtPi = 3.141592654;

// A layout object that measures every text as 5 pixel sizes wide and one
// high, and records what it is told.
class TextDouble : public IFont2 {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        ids.push_back(id);
        switch (id) {
        case MSG_TextSetFont:
            if (parm)
                sizes.push_back(*static_cast<MSGS_TextSetFont*>(parm));
            return nullptr;
        case MSG_TextExtent: {
            auto* m = static_cast<MSGS_TextExtent*>(parm);
            if (!m)
                return nullptr;
            measuredOn.push_back(m->draw);
            const int32_t px = int32_t(sizes.empty() ? 0 : sizes.back().pixelSize);
            *m->extent = SIZE{5 * px, px};
            *m->line = SIZE{5 * px, px};
            return nullptr;
        }
        case MSG_TextMoveTo: moves.push_back(*static_cast<POINT*>(parm)); return nullptr;
        case MSG_TextDrawUnwrapped: {
            auto* m = static_cast<MSGS_TextDrawAt*>(parm);
            if (!m)
                return nullptr;
            drawnOn.push_back(m->draw);
            drawn.push_back(m->text);
            return nullptr;
        }
        case MSG_TextFaceName: return const_cast<char16_t*>(u"Face (stand-in)");
        }
        return reinterpret_cast<void*>(uintptr_t(0x77));
    }
    std::vector<uint32_t> ids;
    std::vector<MSGS_TextSetFont> sizes;
    std::vector<IDraw*> measuredOn;
    std::vector<POINT> moves;
    std::vector<IDraw*> drawnOn;
    std::vector<std::u16string> drawn;
};

// Both window-system managers: each hands out a new layout double and keeps
// a borrowed pointer to the last one. The fonts take slot 36 as the layout
// font manager's view.
class MakerDouble : public IFontMgr2 {
public:
    explicit MakerDouble(uint32_t makeId) : m_makeId(makeId) {}
    void* Msg(uint32_t id, void*) override
    {
        if (id != m_makeId)
            return nullptr;
        last = new TextDouble();
        return static_cast<IMObject*>(last);
    }
    TextDouble* last = nullptr;

private:
    uint32_t m_makeId;
};

class DrawStub : public IDraw {
public:
    void* Msg(uint32_t, void*) override { return nullptr; }
};

class TrueTypeTest : public FontsFixture {
protected:
    void MakeManagers() override
    {
        pgp[hIntFontMgr] = &intFonts;
        pgp[hFontMgr2] = &faces;
    }
    void DropManagers() override
    {
        pgp[hIntFontMgr] = nullptr;
        pgp[hFontMgr2] = nullptr;
    }
    void SetUp() override
    {
        FontsFixture::SetUp();
        font = Load(u"face.ttf");
        ASSERT_TRUE(font);
        text = faces.last;
        ASSERT_NE(text, nullptr);
        dflt = intFonts.last;
        ASSERT_NE(dflt, nullptr);
        proc.draw = &surface;
    }
    void TearDown() override
    {
        font.Reset();
        FontsFixture::TearDown();
    }

    MakerDouble intFonts{MSG_IntFontGetFont};
    MakerDouble faces{MSG_FontMgrMakeText};
    DrawStub surface;
    ObjRef<IGFont> font;
    TextDouble* text = nullptr;
    TextDouble* dflt = nullptr;
    RecordingProc proc;
};

TEST_F(TrueTypeTest, SizeAngleAndSpacingSentForTheViewScale)
{
    struct Case {
        double height, upp, angle, widthFactor;
        uint32_t pixels, tenths;
    } cases[] = {
        {10, 0.5, 0, 1.0, 28, 0},
        {10, 100, 0, 1.0, 2, 0},             // clamped up to 2 pixels
        {10, 0.5, kTtPi / 2, 1.0, 28, 900},
        {10, 0.5, 2 * kTtPi, 1.0, 28, 0},      // 3600 tenths is drawn at 0
        {10, 0.5, -0.5, 1.0, 28, 0},
        {10, 0.5, 0, 0.5, 28, 0},
        {10, 0.5, 0, 2.0, 28, 0},
        {1e300, 1e-300, 0, 1.0, 4096, 0},    // out of range: the largest size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        proc.unitsPerPixel = c.upp;
        GTEXTGEOM g = Geom(c.height, c.angle);
        g.widthFactor = c.widthFactor;
        const double w = font->FontTextWidth(&proc, &g, u"abc");
        ASSERT_FALSE(text->sizes.empty());
        const MSGS_TextSetFont s = text->sizes.back();
        EXPECT_EQ(s.pixelSize, c.pixels);
        EXPECT_EQ(s.angle, c.tenths);
        // The line-spacing word never carries the width factor.
        EXPECT_EQ(s.lineSpacing, 0);
        EXPECT_DOUBLE_EQ(w, 5.0 * c.pixels * c.upp);
        EXPECT_EQ(text->measuredOn.back(), &surface);
    }
}

TEST_F(TrueTypeTest, TextIsMovedToTheDeviceCornerOfItsBox)
{
    struct Case {
        double angle;
        uint32_t align;
        int32_t x, y;
    } cases[] = {
        {0, 0, 100, -100},
        // 14 px high, 70 wide: the middle centre is 35 and 7 in.
        {0, 4, 65, -93},
        // A rotated text is placed with the box narrowed by 0.3 of its height.
        {kTtPi / 2, 2, 100, -34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        proc.unitsPerPixel = 1.0;
        GTEXTGEOM g = Geom(10.0, c.angle, c.align, {100, 100, 0});
        font->FontDraw2(&proc, &g, u"abc");
        ASSERT_FALSE(text->moves.empty());
        EXPECT_EQ(text->moves.back().x, c.x);
        EXPECT_EQ(text->moves.back().y, c.y);
        ASSERT_FALSE(text->drawn.empty());
        EXPECT_EQ(text->drawn.back(), u"abc");
        EXPECT_EQ(text->drawnOn.back(), &surface);
    }
}

TEST_F(TrueTypeTest, ProcessorWithoutScaleMeasuresAtAHundredPixels)
{
    ObjRef<IGeoProc> extents(MakeGExtents());
    GTEXTGEOM g = Geom(10.0);
    const double w = font->FontTextWidth(extents.Get(), &g, u"abc");
    EXPECT_EQ(text->sizes.back().pixelSize, 100u);
    EXPECT_NE(text->measuredOn.back(), nullptr);
    EXPECT_DOUBLE_EQ(w, 500 * 10.0 * 1.4 / 100);
    // Nothing is drawn where there is no surface of the processor's own.
    font->FontDraw2(extents.Get(), &g, u"abc");
    EXPECT_TRUE(text->drawn.empty());
}

TEST_F(TrueTypeTest, IdsPassedOnAndThreeDimensionalTextRefused)
{
    EXPECT_EQ(font->Msg(MSG_FontGetTTFont, nullptr), static_cast<IMObject*>(text));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(font->Msg(MSG_TextFaceName, nullptr))),
              u"Face (stand-in)");
    EXPECT_EQ(font->Msg(MSG_GPFontText2, nullptr), reinterpret_cast<void*>(uintptr_t(0x77)));
    for (uint32_t id : {uint32_t(MSG_GPFontText2), uint32_t(MSG_GPFontTextExt2), uint32_t(MSG_TextDraw),
                        uint32_t(MSG_TextExtent), uint32_t(MSG_TextDrawUnwrapped)}) {
        dflt->ids.clear();
        font->Msg(id, nullptr);
        ASSERT_EQ(dflt->ids.size(), 1u);
        EXPECT_EQ(dflt->ids[0], id);
    }
    proc.unitsPerPixel = 1.0;
    GTEXTGEOM g = Geom(10.0);
    double w = -1;
    MSGS_FontMeasure m{&proc, &g, u"abc", &w};
    EXPECT_EQ(font->Msg(MSG_FontTextWidth3, &m), nullptr);
    EXPECT_EQ(w, -1);
    MSGS_FontDraw d{&proc, &g, u"abc"};
    font->Msg(MSG_FontDraw3, &d);
    EXPECT_TRUE(text->drawn.empty());
}

}  // namespace
