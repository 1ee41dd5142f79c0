#include <algorithm>
#include <vector>

#include <panekit/fonts/IFTFont.h>
#include <panekit/fonts/IIntFontMgr.h>

#include "FontFixture.h"

namespace {

// A DejaVuSans font object over a white image with a renderer.
class FTFont : public FontDrawFixture {
protected:
    void SetUp() override
    {
        FontDrawFixture::SetUp();
        m_font.Reset(static_cast<IMObject*>(Mgr()->Msg(MSG_IntFontGetFont, const_cast<char16_t*>(u"DejaVuSans.ttf"))));
        ASSERT_TRUE(m_font);
    }

    void TearDown() override
    {
        m_font.Reset();
        FontDrawFixture::TearDown();
    }

    bool SetSize(int32_t s, int32_t d, uint32_t angle = 0)
    {
        MSGS_FontSetSize m{s, d, angle, 0};
        return MsgBool(m_font->Msg(MSG_FontSetSize, &m));
    }
    void MoveTo(int32_t x, int32_t y)
    {
        MSGS_FontPoint p{x, y};
        m_font->Msg(MSG_FontMoveTo, &p);
    }
    MSGS_FontPoint Pos()
    {
        MSGS_FontPoint p{-1, -1};
        m_font->Msg(MSG_FontGetPos, &p);
        return p;
    }
    void Draw(const char16_t* text)
    {
        MSGS_FontDrawText m{m_draw.Get(), text};
        m_font->Msg(MSG_FontDrawText, &m);
    }
    SIZE TextSize(const char16_t* text, bool* ok = nullptr)
    {
        SIZE out{-1, -1};
        MSGS_FontTextSize m{text, &out};
        const bool answered = MsgBool(m_font->Msg(MSG_FontTextSize, &m));
        if (ok)
            *ok = answered;
        return out;
    }
    std::vector<int32_t> Positions(const std::u16string& text, int32_t x0 = 0)
    {
        std::vector<int32_t> out(text.size() + 1, -1);
        MSGS_FontCharPositions m{text.c_str(), uint32_t(text.size()), x0, out.data()};
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontCharPositions, &m)), m_s + m_d);
        return out;
    }

    ObjRef<IMObject> m_font;
    int32_t m_s = 0;
    int32_t m_d = 0;
};

TEST_F(FTFont, SizeAndPen)
{
    // Below 2 pixels, or a glyph too large to render: no valid size.
    for (int32_t size : {1, 0, -5, int32_t(kIntFaceMaxPixelSize) + 1, INT32_MAX}) {
        EXPECT_FALSE(SetSize(size, 3)) << size;
        bool ok = true;
        TextSize(u"abc", &ok);
        EXPECT_FALSE(ok);
        MoveTo(10, 30);
        Draw(u"abc");
        EXPECT_FALSE(AnyInk()) << size;   // nothing drawn
    }

    ASSERT_TRUE(SetSize(16, 4));
    EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontGetAscent, nullptr)), 16);
    EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontGetDescent, nullptr)), 4);
    MoveTo(10, 30);
    EXPECT_EQ(Pos().x, 10);
    EXPECT_EQ(Pos().y, 16 - 30);
}

TEST_F(FTFont, MeasuresAsTheEngine)
{
    for (int32_t size : {12, 24, 80}) {
        m_s = size;
        m_d = size / 4;
        ASSERT_TRUE(SetSize(m_s, m_d));
        FT_Face ref = RefFace("DejaVuSans.ttf", uint32_t(size));
        const std::u16string text = u"Wave To AV, fig. 10-20";
        FT_Pos sum = 0;
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        std::vector<int32_t> expected;
        for (char16_t c : text) {
            const FT_UInt index = FT_Get_Char_Index(ref, c);
            if (FT_HAS_KERNING(ref) && previous && index) {
                FT_Vector k{};
                FT_Get_Kerning(ref, previous, index, FT_KERNING_DEFAULT, &k);
                pen += k.x;
            }
            expected.push_back(int32_t(pen >> 6));
            pen += RefAdvance(ref, c);
            sum += RefAdvance(ref, c);
            previous = index;
        }
        expected.push_back(int32_t(pen >> 6));
        EXPECT_EQ(Positions(text), expected) << size;
        std::vector<int32_t> shifted = expected;
        for (int32_t& v : shifted)
            v += 7;
        EXPECT_EQ(Positions(text, 7), shifted) << size;

        const SIZE one = TextSize(text.c_str());
        EXPECT_EQ(one.cx, int32_t(sum >> 6));
        EXPECT_EQ(one.cy, size);
        const SIZE two = TextSize(u"Wave\r\nTo AV, fig. 10-20");
        EXPECT_EQ(two.cx, one.cx - int32_t((RefAdvance(ref, u'W') + RefAdvance(ref, u'a') + RefAdvance(ref, u'v') +
                                           RefAdvance(ref, u'e') + RefAdvance(ref, u' ')) >> 6));
        EXPECT_EQ(two.cy, 2 * size + m_d);

        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontCharWidth, MsgParm(u'W'))), int32_t(RefAdvance(ref, u'W') >> 6));
        EXPECT_EQ(Pos().x, int32_t(RefAdvance(ref, u'W') >> 6));
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontCharWidth, MsgParm(kFontMarkerChar))), 0);
        const std::u16string marked = u"ab\xF200" u"c";
        MSGS_FontRunWidth run{marked.c_str(), 4};
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontRunWidth, &run)),
                  int32_t((RefAdvance(ref, u'a') + RefAdvance(ref, u'b') + RefAdvance(ref, u'c')) >> 6));

        struct Rec { uint16_t c, ax, ay, pad; };
        Rec recs[] = {{u'M', 0, 0, 0}, {u'i', 0, 0, 0}};
        MSGS_FontGlyphAdvances adv{recs, sizeof(Rec), 2};
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontGlyphAdvances, &adv)), m_s + m_d);
        EXPECT_EQ(recs[0].ax, RefAdvance(ref, u'M') >> 6);
        EXPECT_EQ(recs[1].ax, RefAdvance(ref, u'i') >> 6);
        EXPECT_EQ(recs[1].ay, 0);
        FT_Done_Face(ref);
    }
}

TEST_F(FTFont, FitCharsStopsAtTheWidthAndLineFeed)
{
    ASSERT_TRUE(SetSize(20, 5));
    FT_Face ref = RefFace("DejaVuSans.ttf", 20);
    const FT_Pos a = RefAdvance(ref, u'a') >> 6;
    struct Case {
        std::u16string text;
        int32_t max;
        int32_t count;
        int32_t width;
    };
    const Case cases[] = {
        {u"aaaaaa", int32_t(3 * a), 3, int32_t(3 * a)},
        {u"aaaaaa", int32_t(3 * a - 1), 2, int32_t(2 * a)},
        {u"aa\naaa", 1000, 3, int32_t(2 * a)},
        {u"a\xF200" u"a", int32_t(2 * a), 3, int32_t(2 * a)},
        {u"aaa", -1, 3, int32_t(3 * a)},   // compared unsigned: no limit
    };
    for (const Case& c : cases) {
        int32_t n = -1;
        MSGS_FontFitChars m{c.text.c_str(), uint32_t(c.text.size()), c.max, &n};
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontFitChars, &m)), c.width) << c.max;
        EXPECT_EQ(n, c.count) << c.max;
    }
    FT_Done_Face(ref);
}

TEST_F(FTFont, DrawsOnTheBaseline)
{
    ASSERT_TRUE(SetSize(16, 4));
    FT_Face ref = RefFace("DejaVuSans.ttf", 16);
    ASSERT_EQ(FT_Load_Char(ref, 'H', FT_LOAD_RENDER), 0);
    const FT_GlyphSlot g = ref->glyph;
    MoveTo(10, 30);
    Draw(u"H");
    const RECT ink = Ink();
    EXPECT_EQ(ink.bottom, 29);   // the baseline row 30 is the first below the capital
    EXPECT_EQ(ink.top, 30 - g->bitmap_top);
    EXPECT_EQ(ink.left, 10 + g->bitmap_left);
    EXPECT_EQ(ink.right, 10 + g->bitmap_left + int32_t(g->bitmap.width) - 1);
    EXPECT_EQ(Pos().x, 10 + int32_t(g->advance.x >> 6));

    // A line feed starts the next line S + D lower at the line's start.
    Paper();
    MoveTo(10, 30);
    Draw(u"\nH");
    EXPECT_EQ(Ink().bottom, 29 + 20);
    EXPECT_EQ(Ink().left, 10 + g->bitmap_left);

    // One character at a point, in the text colour.
    Paper();
    m_draw->DrawSetTextColor(0xFF0000FF);
    MSGS_FontDrawCharAt at{m_draw.Get(), u'H', 100, 50};
    m_font->Msg(MSG_FontDrawCharAt, &at);
    EXPECT_EQ(Ink().bottom, 49);
    EXPECT_EQ(Ink().left, 100 + g->bitmap_left);
    bool solid = false;   // the stems are solid red
    for (int32_t x = Ink().left; x <= Ink().right; ++x)
        solid = solid || Px(x, 45) == 0xFFFF0000u;
    EXPECT_TRUE(solid);
    FT_Done_Face(ref);
}

TEST_F(FTFont, TurnedTextRunsUpward)
{
    ASSERT_TRUE(SetSize(16, 4, 900));
    MoveTo(100, 150);
    const MSGS_FontPoint start = Pos();
    Draw(u"HH");
    const RECT ink = Ink();
    // Upward: the ink rises above the start and stays near its column.
    EXPECT_LT(ink.top, 150 - 20);
    EXPECT_LE(ink.right, 101);
    EXPECT_GT(Pos().y, start.y + 10);
    EXPECT_EQ(Pos().x, start.x);
    // The line vector points to the right, S + D pixels per line.
    MoveTo(100, 150);
    Draw(u"\n");
    EXPECT_EQ(Pos().x, start.x + 20);
    EXPECT_EQ(Pos().y, start.y);
}

TEST_F(FTFont, WrapsAtBlanksAndHyphens)
{
    m_s = 16;
    m_d = 4;
    ASSERT_TRUE(SetSize(m_s, m_d));
    const int32_t step = m_s + m_d;
    // Widths from the font's own positions, checked against the engine above.
    auto widthTo = [&](const std::u16string& text, size_t n) { return Positions(text)[n]; };
    struct Case {
        std::u16string text;
        int32_t width;       // rectangle width
        int32_t lines;       // lines laid out
    };
    const std::u16string hy = u"ab cd-ef";
    const std::u16string dig = u"ab 10-20";
    const Case cases[] = {
        {hy, widthTo(hy, 8) + 1, 1},                 // all fits
        {hy, widthTo(hy, 7), 2},                     // "f" starts at the edge: break after the hyphen
        {hy, widthTo(hy, 5), 2},                     // the hyphen starts at the edge: break at the space
        {dig, widthTo(dig, 7), 2},                   // no break inside 10-20: at the space
        {u"one\ntwo\r\nthree\rfour", 1000, 4},       // hard breaks, CR LF as one
        {u"a\n\nb", 1000, 3},                        // an empty line counts
        {u"abcdef", widthTo(u"abcdef", 3), 2},       // no break: cut at the width
        {u"WWW", 1, 3},                              // narrower than one glyph: one per line
    };
    for (const Case& c : cases) {
        MSGS_FontWrapLayout m{m_draw.Get(), c.width, c.text.c_str()};
        EXPECT_EQ(MsgI32(m_font->Msg(MSG_FontWrapLayout, &m)), c.lines * step) << KvNarrow(c.text.c_str());
    }
    EXPECT_FALSE(AnyInk());   // layout draws nothing

    // Drawn: "ab cd-" on the first line, "ef" on the second.
    const RECT rect{20, 10, 20 + widthTo(hy, 7) - 1, 190};
    MSGS_FontDrawTextInRect d{m_draw.Get(), &rect, hy.c_str()};
    EXPECT_EQ(m_font->Msg(MSG_FontDrawTextInRect, &d), nullptr);
    const RECT ink = Ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LT(ink.right, 20 + widthTo(hy, 6));
    EXPECT_LT(ink.bottom, 10 + 2 * step);
    EXPECT_GE(ink.bottom, 10 + step);

    // A rectangle two lines high answers where the text stopped.
    const std::u16string lines = u"one\ntwo\nthree\nfour";
    const RECT low{0, 0, 300, 2 * step};
    MSGS_FontDrawTextInRect cut{m_draw.Get(), &low, lines.c_str()};
    auto* rest = static_cast<const char16_t*>(m_font->Msg(MSG_FontDrawTextInRect, &cut));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(KvNarrow(rest), "three\nfour");
}

TEST_F(FTFont, EditDrawingTabsSelectionAndCaret)
{
    m_s = 16;
    m_d = 4;
    ASSERT_TRUE(SetSize(m_s, m_d));
    FT_Face ref = RefFace("DejaVuSans.ttf", 16);
    const int32_t tab = int32_t(RefAdvance(ref, u'\t') >> 6) > 0 ? int32_t(RefAdvance(ref, u'\t') >> 6)
                                                                  : int32_t(RefAdvance(ref, u' ') >> 6);
    const int32_t a = int32_t(RefAdvance(ref, u'a') >> 6);
    const std::u16string text = u"a\tb\n";
    ObjRef<IArray> boxes(MakeArray(sizeof(FONTCHARBOX), 16, 4));
    tagPOINT pos{10, 40};
    MSGS_FontDrawEdit m{m_draw.Get(), text.c_str(), uint32_t(text.size()), &pos, text.c_str(), text.c_str() + 1,
                        boxes.Get()};
    m_font->Msg(MSG_FontDrawEdit, &m);
    ASSERT_EQ(boxes->ArrayCount(), 4u);
    auto* b = static_cast<FONTCHARBOX*>(boxes->ArrayData());
    EXPECT_EQ(b[0].x0, 10);
    EXPECT_EQ(b[0].x1, 10 + a - 1);
    EXPECT_EQ(b[0].y0, 40);
    EXPECT_EQ(b[0].y1, 40 + 16 - 1);
    // The tab reaches the next stop, four tab widths from the start.
    EXPECT_EQ(b[1].x0, 10 + a);
    EXPECT_EQ(b[1].x1, 10 + 4 * tab - 1);
    EXPECT_EQ(b[2].x0, 10 + 4 * tab);
    EXPECT_EQ(b[3].x1 - b[3].x0, 10000 + int32_t(RefAdvance(ref, u'\n') >> 6) - 1);
    // The selected "a" sits on the selection colour.
    EXPECT_EQ(Px(b[0].x0, b[0].y0), 0xFFBBD9FFu);
    EXPECT_EQ(Px(b[2].x0, b[2].y0), kPaper);
    EXPECT_EQ(m_draw->DrawGetFillColor(), 0xFF000000u);

    // A caret at the end of a text that ends with a line feed: at the start
    // of the next line.
    boxes->ArrayClear();
    tagPOINT again{10, 40};
    const char16_t* end = text.c_str() + text.size();
    MSGS_FontDrawEdit c{m_draw.Get(), text.c_str(), uint32_t(text.size()), &again, end, end, boxes.Get()};
    m_font->Msg(MSG_FontDrawEdit, &c);
    ASSERT_EQ(boxes->ArrayCount(), 5u);
    b = static_cast<FONTCHARBOX*>(boxes->ArrayData());
    EXPECT_EQ(b[4].x0, 10);
    EXPECT_EQ(b[4].y0, 40 + 16);
    EXPECT_EQ(again.x, b[3].x0 + int32_t(RefAdvance(ref, u'\n') >> 6));
    FT_Done_Face(ref);
}

}  // namespace
