/*
 * Tests the renderer's text messages against a reference FreeType face: choosing a font by face
 * and height, measuring, drawing at a point, by anchor, in a rectangle and wrapped. The DrawText
 * fixture wraps each message in a helper. Pen reads the font's pen after a draw, and the tests use
 * it to work back to where the text started. Every case except the first selects a font before
 * drawing, since without one nothing is drawn or measured.
 */
#include <algorithm>
#include <cmath>

#include <panekit/fonts/IFTFont.h>

#include "../fonts/FontFixture.h"

namespace {

class DrawText : public FontDrawFixture {
protected:
    void SetFont(const char16_t* face, int32_t height, int32_t angle = 0, uint8_t s1 = 0, uint8_t s2 = 0)
    {
        MSGS_DrawSetFont m{face, height, angle, s1, s2};
        // Selecting a font answers null whether or not the face gives a usable size, as the
        // height-1 case below shows.
        EXPECT_EQ(m_draw->Msg(MSG_DrawSetFont, &m), nullptr);
    }
    IMObject* Font() { return m_draw->DrawGetFont(); }
    int32_t LineHeight() { return m_draw->DrawGetLineHeight(); }
    MSGS_FontPoint Pen()
    {
        MSGS_FontPoint p{};
        Font()->Msg(MSG_FontGetPos, &p);
        return p;
    }
    SIZE Measure(const char16_t* text, int32_t* answer = nullptr)
    {
        // Starts at -1,-1 so that a measure which writes nothing stays visible.
        SIZE s{-1, -1};
        MSGS_DrawTextSize m{text, &s};
        // The answer is 1 once text was measured and 0 with no font.
        const int32_t r = MsgI32(m_draw->Msg(MSG_DrawTextSize, &m));
        if (answer)
            *answer = r;
        return s;
    }
};

TEST_F(DrawText, WithoutAFontNothingIsDrawnOrMeasured)
{
    EXPECT_EQ(Font(), nullptr);
    // With no font selected the line height still reads 16.
    EXPECT_EQ(LineHeight(), 16);
    int32_t answer = -1;
    Measure(u"abc", &answer);
    EXPECT_EQ(answer, 0);
    int32_t out[4] = {};
    MSGS_DrawTextPositions p{u"abc", 3, 0, out};
    EXPECT_EQ(m_draw->Msg(MSG_DrawTextPositions, &p), nullptr);
    m_draw->DrawText(10, 20, u"abc");
    m_draw->DrawTextAnchored(10, 20, 4, u"abc");
    RECT r{0, 0, 100, 100};
    m_draw->DrawTextInRect(r, u"abc");
    MSGS_DrawTextWrapHeight w{100, u"abc"};
    EXPECT_EQ(m_draw->Msg(MSG_DrawTextWrapHeight, &w), nullptr);
    EXPECT_FALSE(AnyInk());
}

TEST_F(DrawText, SelectingAFontSizesItFromTheHeight)
{
    struct Case {
        int32_t height;
        int32_t size;
        int32_t below;
    };
    const Case cases[] = {{18, 14, 4}, {10, 8, 2}, {25, 20, 5}, {16, 12, 4}};
    for (const Case& c : cases) {
        SetFont(u"DejaVuSans.ttf", c.height);
        ASSERT_NE(Font(), nullptr);
        // The cases fit ascent = trunc(0.8 × height) and descent = height minus that: height 16
        // gives 12.8, so 12, and descent 4.
        EXPECT_EQ(MsgI32(Font()->Msg(MSG_FontGetAscent, nullptr)), c.size) << c.height;
        EXPECT_EQ(MsgI32(Font()->Msg(MSG_FontGetDescent, nullptr)), c.below) << c.height;
        EXPECT_EQ(LineHeight(), c.height);
    }
    // Height 1: size 0, which the font refuses; it then draws nothing.
    SetFont(u"DejaVuSans.ttf", 1);
    EXPECT_EQ(MsgI32(Font()->Msg(MSG_FontGetAscent, nullptr)), 0);
    EXPECT_EQ(MsgI32(Font()->Msg(MSG_FontGetDescent, nullptr)), 1);
    m_draw->DrawText(10, 20, u"abc");
    EXPECT_FALSE(AnyInk());
}

TEST_F(DrawText, SameFaceKeepsTheFontObject)
{
    SetFont(u"DejaVuSans.ttf", 18);
    IMObject* first = Font();
    first->AddRef();   // so that a new font cannot take its address
    SetFont(u"dejavusans.TTF", 30);
    // Face names match without regard to case, and the kept object still takes the new line height
    // of 30.
    EXPECT_EQ(Font(), first);
    EXPECT_EQ(LineHeight(), 30);
    SetFont(u"DejaVuSansMono.ttf", 30);
    EXPECT_NE(Font(), first);
    first->Release();
    EXPECT_EQ(KvNarrow(static_cast<IStr*>(Font()->Msg(MSG_FontGetFaceName, nullptr))->StrText()),
              "DejaVuSansMono.ttf");
    // A null face is the session's default font.
    SetFont(nullptr, 20);
    EXPECT_EQ(KvNarrow(static_cast<IStr*>(Font()->Msg(MSG_FontGetFaceName, nullptr))->StrText()), "DejaVuSans.ttf");
}

TEST_F(DrawText, TextAtAPointAndItsMeasures)
{
    SetFont(u"DejaVuSans.ttf", 20);   // S 16, D 4
    FT_Face ref = RefFace("DejaVuSans.ttf", 16);
    MSGS_DrawText null{10, 20, nullptr};
    EXPECT_EQ(m_draw->Msg(MSG_DrawText, &null), nullptr);
    EXPECT_FALSE(AnyInk());
    m_draw->DrawText(10, 40, u"Hi");
    EXPECT_TRUE(AnyInk());
    // FreeType advances are in 26.6 fixed point, so the two are summed and shifted right by 6 to
    // get whole pixels.
    EXPECT_EQ(Pen().x, 10 + int32_t((RefAdvance(ref, u'H') + RefAdvance(ref, u'i')) >> 6));
    // The pen's y is stored as the ascent minus the point's y, so drawing at y 40 with ascent 16
    // leaves -24.
    EXPECT_EQ(Pen().y, 16 - 40);

    int32_t answer = 0;
    const SIZE s = Measure(u"Hi\nHi", &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(s.cx, int32_t((RefAdvance(ref, u'H') + RefAdvance(ref, u'i')) >> 6));
    // Two lines measure two ascents plus a single descent, 2 × 16 + 4 = 36, not two line heights.
    EXPECT_EQ(s.cy, 2 * 16 + 4);

    int32_t out[3] = {-1, -1, -1};
    // The out array gets one entry more than there are characters: the start x, then the pen after
    // each character. The call answers 20, the line height.
    EXPECT_EQ(m_draw->DrawTextPositions(u"Hi", 2, 5, out), 20);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 5 + int32_t(RefAdvance(ref, u'H') >> 6));
    EXPECT_EQ(out[2], s.cx + 5);
    FT_Done_Face(ref);
}

TEST_F(DrawText, AnchorsPlaceTheTextBox)
{
    SetFont(u"DejaVuSans.ttf", 20);
    const char16_t* text = u"Anchor";
    const SIZE s = Measure(text);
    const double w = s.cx;
    const double h = s.cy;
    const int32_t x = 150;
    const int32_t y = 80;
    // Each anchor's place and offset of the width and of the height; the pen
    // starts at trunc((place + offset) x size + point).
    const double terms[][4] = {
        {0, 0, 0, 0},      {-0.5, 0, 0, 0},    {-1, 0, 0, 0},       {0, 0, 0.5, 0},     {-0.5, 0, 0.5, 0},
        {-1, 0, 0.5, 0},   {0, 0, 1, 0},       {-0.5, 0, 1, 0},     {-1, 0, 1, 0},      {0, 0.2, 0.5, 0},
        {-1, -0.2, 0.5, 0}, {0, 0.2, 0, 0.2},  {0, 0, 0, 0.2},      {-0.5, 0, 0, 0.2},  {-1, 0, 0, 0.2},
        {-1, -0.2, 0, 0.2}, {0, 0.2, 1, -0.2}, {0, 0, 1, -0.2},     {-0.5, 0, 1, -0.2}, {-1, 0, 1, -0.2},
        {-1, -0.2, 1, -0.2},
    };
    // Worked example for the centre anchor 4: x = 150 - w/2 and y = 80 + h/2, each truncated when
    // compared.
    double expected[21][2];
    for (int i = 0; i < 21; ++i) {
        expected[i][0] = (terms[i][0] + terms[i][1]) * w + x;
        expected[i][1] = (terms[i][2] + terms[i][3]) * h + y;
    }
    // Two rows written out: the centre and the left fifth.
    EXPECT_EQ(int32_t(std::trunc(expected[4][0])), int32_t(std::trunc(x - w / 2)));
    EXPECT_EQ(int32_t(std::trunc(expected[4][1])), int32_t(std::trunc(y + h / 2)));
    EXPECT_EQ(int32_t(std::trunc(expected[10][0])), int32_t(std::trunc(x - 1.2 * w)));
    for (int32_t anchor = 0; anchor < 21; ++anchor) {
        MSGS_DrawTextAnchored a{x, y, anchor, text};
        EXPECT_EQ(m_draw->Msg(MSG_DrawTextAnchored, &a), nullptr);
        // After the text the pen is one width right of where it started.
        EXPECT_EQ(Pen().x - s.cx, int32_t(std::trunc(expected[anchor][0]))) << anchor;
        // The y offset is read back through the same ascent-minus-y relation as the pen's y above.
        EXPECT_EQ(16 - Pen().y, int32_t(std::trunc(expected[anchor][1]))) << anchor;
    }
    // Anchors outside the table place nothing.
    m_draw->DrawText(3, 30, u"x");
    const MSGS_FontPoint before = Pen();
    for (int32_t anchor : {-1, 21, 1000}) {
        m_draw->DrawTextAnchored(x, y, anchor, text);
        // An anchor outside 0 to 20 leaves the pen where the previous draw of "x" put it.
        EXPECT_EQ(Pen().x, before.x);
    }
}

TEST_F(DrawText, WrappedTextAndItsHeight)
{
    SetFont(u"DejaVuSans.ttf", 20);
    const char16_t* text = u"several words that wrap";
    // At width 1000 the whole text fits on one line, so the height is one line height.
    EXPECT_EQ(m_draw->DrawTextWrapHeight(1000, text), 20);
    // Each word on its own line when none fits beside another.
    int32_t wordWidth = Measure(u"several").cx;
    // One pixel wider than "several", the widest word, no two words fit side by side. Each of the
    // 4 words takes its own 20-pixel line.
    EXPECT_EQ(m_draw->DrawTextWrapHeight(wordWidth + 1, text), 4 * 20);
    // The renderer answers 0 also when the text did not fit.
    RECT small{0, 0, wordWidth, 30};
    MSGS_DrawTextInRect in{&small, text};
    EXPECT_EQ(m_draw->Msg(MSG_DrawTextInRect, &in), nullptr);
    // Ink is still drawn into the too-small rectangle.
    EXPECT_TRUE(AnyInk());
}

}  // namespace
