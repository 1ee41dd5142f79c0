// The hollow, solid and brush kinds as the drawing engine and the sample
// controls use them: what each asks of the renderer, the captions, and the
// brush's pixels on the real renderer.
#include <gtest/gtest.h>

#include "../tables/TablesFixture.h"
#include "FillEngineDouble.h"
#include "fills/CKvwFStyle2.h"

namespace {

// A drawing engine with a renderer: world x and y map to device x and -y.
class PatternEngine : public IGeoProc {
public:
    // Every id is logged in got before it is answered. MSG_GPGetDraw yields the renderer in draw,
    // MSG_GPWorldToDev2 goes through FlatWorldToDev2, and any other id answers nullptr.
    void* Msg(uint32_t id, void* parm) override
    {
        got.push_back(id);
        if (id == MSG_GPGetDraw)
            return draw;
        if (id == MSG_GPWorldToDev2)
            return FlatWorldToDev2(parm);
        return nullptr;
    }
    // Counts how often id arrived since got was last cleared. The sample test clears it per case
    // and expects exactly one line-weight message.
    int Count(uint32_t id) const { return static_cast<int>(std::count(got.begin(), got.end(), id)); }
    IMObject* draw = nullptr;
    std::vector<uint32_t> got;
};

// The calls a renderer gets, in order, with what they carried.
class PatternDraw : public KvwRecorder {
public:
    PatternDraw()
    {
        // Answers into *r and returns true for the four ids handled here; any other id returns
        // false.
        hook = [this](uint32_t id, void* parm, void** r) {
            switch (id) {
            // The previous colour is answered before the new one is stored. A fill that saves and
            // restores the colour therefore logs two "color" entries, as the brush case's white
            // then 7 shows.
            case MSG_DrawSetFillColor:
                *r = MsgParm(color);
                color = MsgU32(parm);
                calls.push_back("color " + std::to_string(color));
                return true;
            case MSG_DrawGetFillColor: *r = MsgParm(color); return true;
            // With y negated, the world box {2,-3},{9,-6} logs as "fill 2,3,9,6".
            case MSG_DrawFillRect: {
                auto* rc = static_cast<RECT*>(parm);
                calls.push_back("fill " + Rect(*rc));
                return true;
            }
            case MSG_DrawPatternRect: {
                auto* m = static_cast<MSGS_DrawPatternRect*>(parm);
                // Only the first two entries of rows are logged.
                calls.push_back("pattern " + Rect(*m->rect) + " " + std::to_string(m->rows[0]) + "/" +
                    std::to_string(m->rows[1]));
                return true;
            }
            }
            return false;
        };
    }
    static std::string Rect(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom);
    }
    // Starts at 7, which differs from every colour the tests set, so a restore to the prior colour
    // shows up as "color 7".
    uint32_t color = 7;
    std::vector<std::string> calls;
};

class PatternFillTest : public TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        engine.draw = &draw;
        // The sample logs show these as decimals: 0xFF0000FF is 4278190335 and 0xFFFFFFFF is
        // 4294967295.
        fillColor = 0xFF0000FF;
        backColor = 0xFFFFFFFF;
    }
    IMObject* Style(uint32_t kind, const char16_t* name)
    {
        MSGS_FStyleAdd m{kind, name, 0};
        return static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m));
    }
    uint32_t Fill(IMObject* style)
    {
        // Negative y values make the device rectangle come out with top 3 and bottom 6.
        GPOINT2D box[2] = {{2, -3}, {9, -6}};
        MSGS_FStyleFill m{&engine, box};
        return MsgU32(style->Msg(MSG_FStyleFill, &m));
    }
    PatternEngine engine;
    PatternDraw draw;
};

TEST_F(PatternFillTest, EachKindPaintsTheBoxItsOwnWay)
{
    struct Case {
        uint32_t kind;
        uint32_t answer;
        std::vector<std::string> calls;
    } const cases[] = {
        {FSTYLE_HOLLOW, 0, {}},
        {FSTYLE_SOLID, 1, {"fill 2,3,9,6"}},
        {FSTYLE_BRUSH, 1,
            {"color 4294967295", "fill 2,3,9,6", "color 7", "pattern 2,3,9,6 170/85"}},
    };
    // Resetting calls and color per case keeps each log separate and makes the brush's restore
    // read "color 7".
    for (const Case& c : cases) {
        draw.calls.clear();
        draw.color = 7;
        IMObject* style = Style(c.kind, u"S");
        EXPECT_EQ(Fill(style), c.answer) << c.kind;
        EXPECT_EQ(draw.calls, c.calls) << c.kind;
    }
}

TEST_F(PatternFillTest, PaintWithoutARectangleAnswersOneAndPaintsNothing)
{
    for (uint32_t kind : {FSTYLE_SOLID, FSTYLE_BRUSH}) {
        draw.calls.clear();
        // A nullptr rectangle: the paint still answers 1 but sends the renderer nothing.
        MSGS_FStylePaint m{&engine, nullptr};
        EXPECT_EQ(MsgU32(Style(kind, u"S")->Msg(MSG_FStylePaint, &m)), 1u);
        EXPECT_TRUE(draw.calls.empty());
    }
}

TEST_F(PatternFillTest, OnlyTheHollowKindPaintsWithoutTheFillColour)
{
    struct Case {
        uint32_t kind;
        uint32_t uses;
    } const cases[] = {{FSTYLE_HOLLOW, 0}, {FSTYLE_SOLID, 1}, {FSTYLE_BRUSH, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(AskU32(Style(c.kind, u"S"), MSG_FStyleUsesColor), c.uses);
}

TEST_F(PatternFillTest, SamplesDrawInTheDocumentsFillColour)
{
    struct Case {
        uint32_t kind;
        std::vector<std::string> calls;
    } const cases[] = {
        {FSTYLE_HOLLOW, {}},
        {FSTYLE_SOLID, {"color 4278190335", "fill 0,0,15,7"}},
        {FSTYLE_BRUSH, {"color 4278190335", "color 4294967295", "fill 0,0,15,7", "color 4278190335",
                           "pattern 0,0,15,7 170/85"}},
    };
    for (const Case& c : cases) {
        draw.calls.clear();
        engine.got.clear();
        // Device coordinates left, top, right, bottom. The logged fills carry them unchanged.
        int32_t rect[4] = {0, 0, 15, 7};
        MSGS_GCtlSampleDraw m{&engine, rect};
        Style(c.kind, u"S")->Msg(MSG_GCtlSampleDraw, &m);
        EXPECT_EQ(draw.calls, c.calls) << c.kind;
        // Exactly one line weight is set for every kind, hollow included, even though hollow draws
        // nothing.
        EXPECT_EQ(engine.Count(MSG_GPSetLineWeight), 1) << c.kind;
    }
}

TEST_F(PatternFillTest, SampleCaptionsNameTheBrushKind)
{
    // A brush caption is the resource text, " : ", then the style name. The solid and hollow kinds
    // use the name alone.
    std::u16string brush = std::u16string(RscText(FSTYLETEXT_BRUSH)) + u" : Dots";
    struct Case {
        uint32_t kind;
        const char16_t* name;
        std::u16string caption;
    } const cases[] = {
        {FSTYLE_BRUSH, u"Dots", brush},
        {FSTYLE_SOLID, u"Solid", u"Solid"},
        {FSTYLE_HOLLOW, u"Empty", u"Empty"},
    };
    for (const Case& c : cases) {
        IMObject* style = Style(c.kind, c.name);
        EXPECT_EQ(std::u16string(static_cast<char16_t*>(style->Msg(MSG_GCtlSampleName, nullptr))), c.caption);
        // No kind answers a sample width here.
        EXPECT_EQ(style->Msg(MSG_GCtlSampleWidth, nullptr), nullptr);
    }
    // A caption longer than any fixed buffer grows.
    std::u16string longName(3000, u'x');
    IMObject* style = Style(FSTYLE_BRUSH, longName.c_str());
    // Expected length is the resource text plus 3 for " : " plus the 3000 characters of the name.
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(style->Msg(MSG_GCtlSampleName, nullptr))).size(),
        std::u16string(RscText(FSTYLETEXT_BRUSH)).size() + 3 + longName.size());
}

// The real renderer: a checkerboard of fill and background colours, each
// pixel decided by its device position, so a view panned by one pixel shows
// the same pixels.
TEST_F(PatternFillTest, TheBrushPaintsACheckerboardFixedToDevicePixels)
{
    // The renderer resolves colours itself without a palette manager.
    pgp[hPaletteMgr] = nullptr;
    ObjRef<IBkImage> img(MakeMemDrawImage(16, 16, nullptr));
    ASSERT_TRUE(img);
    ObjRef<IDraw> real(MakeDraw(img.Get()));
    ASSERT_TRUE(real);
    engine.draw = real.Get();
    // Pixels not set by the mask must come out as white 0xFFFFFFFF. Set pixels must not.
    real->DrawSetFillColor(0xFF0000FF);
    IMObject* brush = Style(FSTYLE_BRUSH, u"Dots");
    // The rectangle's left edge moves by one pixel while the expected mask below still uses
    // absolute x. A pattern tied to the rectangle would therefore fail at pan 1.
    for (int32_t pan : {0, 1}) {
        int32_t rect[4] = {pan, 0, 15, 15};
        MSGS_FStylePaint m{&engine, rect};
        brush->Msg(MSG_FStylePaint, &m);
        const IMGBITS* bits = img->ImgGetBits();
        ASSERT_NE(bits, nullptr);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = pan; x < 16; ++x) {
                // Rows are stored bottom-up, so device row y sits at row height-1-y.
                uint32_t px = bits->pixels[(bits->height - 1 - uint32_t(y)) * bits->width + uint32_t(x)];
                // Bit x%8 from the high end of 0xAA, shifted right by one on odd rows. For
                // example, (0,0) is set, (1,0) is clear and (0,1) is clear.
                bool set = (0xAA >> (y % 2)) & (0x80 >> (x % 8));
                EXPECT_EQ(px == 0xFFFFFFFFu, !set) << pan << " " << x << "," << y;
            }
    }
}

} // namespace
