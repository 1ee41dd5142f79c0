/*
 * Drives the fixture's text object through layout, drawing and measuring with real font faces, and
 * checks the results against the engine's own metrics and against the fixture's Width and Adv
 * helpers. Each test sets the rectangle, alignment, selection, font or direction on m_text, then
 * lays out or draws through the recording double m_draw, whose masks, fills and segments are
 * compared with pixel positions worked out from the rectangle. A layout can also index each
 * laid-out character into the counting double m_index, whose entries hold a logical index, a
 * display box and direction flags, and whose Lines helper regroups them into line strings. Loops
 * that count recorded calls per case clear m_draw first, because the recorder keeps everything
 * drawn since the last Clear.
 */
#include "TextFixture.h"

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Hebrew letters, strongly right to left, each a single UTF-16 unit, so a string's size equals its
// character count.
#define HA u"\u05D0"
#define HB u"\u05D1"
#define HG u"\u05D2"

namespace {

// Adds one helper to the shared fixture that sets the rectangle, lays out and indexes, so each
// case reads its lines and boxes from m_index.
class TextLayoutTest : public TextFixture {
protected:
    // Lays the text out in a rectangle and indexes it.
    void LayOut(const std::u16string& text, const RECT& rect, bool wrap)
    {
        // The rectangle is set before the layout because wrapping and alignment are worked out
        // against it.
        m_text->TextSetRect(rect);
        // An ASSERT in a void helper returns only from the helper; the calling test goes on and
        // its checks then read whatever m_index last held.
        ASSERT_TRUE(m_text->TextLayout(m_draw.Draw(), text.c_str(), wrap));
        // m_index counts clears and data calls: two layouts in one test give two of each, as the
        // mixed-direction test checks.
        m_text->TextIndex(m_index.Index());
    }
    // The right edge is inclusive: 1009 - 10 + 1 gives 1000 pixels of room, the same room formula
    // the alignment tests use.
    static constexpr RECT kWide{10, 30, 1009, 2000};
};

TEST_F(TextLayoutTest, DescentComesFromTheFace)
{
    // The engine gives the descender in 26.6 units as a negative value below the baseline;
    // shifting by 6 gives whole pixels and negating makes the descent positive.
    EXPECT_EQ(m_descent, -static_cast<int32_t>(m_ftFace->size->metrics.descender >> 6));
    EXPECT_GT(m_descent, 0);
    FACESIZEMETRICS metrics{};
    // The face is set to 40 pixels first, so the expected value on the next line is read at the
    // size the text object is asked for.
    FT_Set_Pixel_Sizes(m_ftFace, 0, 40);
    EXPECT_EQ(m_text->TextSetPixelSize(40, &metrics), -static_cast<int32_t>(m_ftFace->size->metrics.descender >> 6));
    EXPECT_EQ(metrics.yPpem, 40u);
}

TEST_F(TextLayoutTest, OriginFollowsThePen)
{
    // After drawing a line the pen stands at the next line's start; making
    // that the origin draws the next text one line lower.
    m_text->TextMoveTo(10, 50);
    m_text->TextDrawUnwrapped(m_draw.Draw(), u"H");
    m_text->TextSetFont(kSize, 0, 0);
    m_text->TextSetOrigin();
    m_text->TextLayout(m_draw.Draw(), u"H", false);
    m_text->TextDraw();
    ASSERT_EQ(m_draw.masks.size(), 2u);
    EXPECT_EQ(m_draw.masks[1].x, m_draw.masks[0].x);
    POINT p{};
    m_text->TextGetPos(&p);
    EXPECT_EQ(p.x, 10);
    // One unwrapped line (the size less twice the descent), then one line of
    // the size, below the first baseline.
    EXPECT_EQ(p.y, 50 + (int32_t(kSize) - 2 * m_descent) + int32_t(kSize));
}

TEST_F(TextLayoutTest, ParagraphsAndLines)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"carriage return before line feed is dropped", u"AB\r\nCD", {u"AB\n", u"CD"}},
        {"a lone carriage return separates paragraphs", u"A\rB", {u"A\r", u"B"}},
        {"a text ending in a line feed has no empty last line", u"ab\n", {u"ab\n"}},
        {"a second line feed is a line of its own", u"ab\n\ncd", {u"ab\n", u"\n", u"cd"}},
        {"paragraph separator", u"x\u2029y", {u"x\u2029", u"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut(c.text, kWide, true);
        EXPECT_EQ(m_index.Lines(), c.lines);
        // Height is kSize per line, so a trailing line feed adds no line: "ab\n" is one line,
        // kSize tall.
        EXPECT_EQ(m_text->TextHeight(), kSize * c.lines.size());
    }
    // The logical indexes skip the dropped carriage return.
    LayOut(u"AB\r\nCD", kWide, false);
    std::vector<int32_t> indexes;
    for (const TXIDXENTRY& e : m_index.entries)
        indexes.push_back(e.index);
    // The indexes are consecutive, so positions after the dropped carriage return are counted as
    // if it were absent: C, at position 4 in the source, indexes as 3.
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The line feed's entry carries the paragraph separator flag and nothing else.
    EXPECT_EQ(m_index.Entry(2)->flags, TXIDX_PARASEP);
    // The second line's boxes start exactly kSize below the first line's.
    EXPECT_EQ(m_index.Entry(3)->box.top - m_index.Entry(0)->box.top, int32_t(kSize));
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithEqualAdvances)
{
    // A monospaced face, so every advance is equal and the break point depends only on character
    // counts.
    Open(u"DejaVuSansMono.ttf");
    const int32_t a = Adv(u'a');
    ASSERT_EQ(Adv(u'b'), a);
    ASSERT_EQ(Adv(u' '), a);
    // A right edge of 6a - 1 gives 6a pixels of room: "aaa " takes 4a and the whole text 7a, so
    // the break follows the space, which stays on the first line.
    LayOut(u"aaa bbb", RECT{0, 0, 6 * a - 1, 1000}, true);
    EXPECT_EQ(m_index.Lines(), (std::vector<std::u16string>{u"aaa ", u"bbb"}));
}

TEST_F(TextLayoutTest, WrapsProportionalTextWhereItsAdvancesRunOut)
{
    const std::u16string text = u"The quick brown fox";
    // Width of the text through the end of "brown", the reference for the wrap widths below.
    const int32_t upToBrown = Width(u"The quick brown");
    struct Case {
        int32_t width;
        std::vector<std::u16string> lines;
    } cases[] = {
        // The n of brown leaves no room: the line ends after the space before it.
        {upToBrown, {u"The quick ", u"brown fox"}},
        // One pixel more takes the n but not the space after it.
        {upToBrown + 1, {u"The quick ", u"brown fox"}},
        {Width(u"The quick brown ") + 1, {u"The quick brown ", u"fox"}},
        {Width(text) + 1, {u"The quick brown fox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A right edge of 5 + width - 1 gives exactly width pixels from the left edge at 5.
        LayOut(text, RECT{5, 0, 5 + c.width - 1, 1000}, true);
        EXPECT_EQ(m_index.Lines(), c.lines);
    }
}

TEST_F(TextLayoutTest, LongWordsBreakWhereTheyStopFitting)
{
    const std::u16string word = u"abcdefghijklmnop";
    // One pixel more than the first five letters, so "abcde" fits and the f does not.
    const int32_t width = Width(u"abcde") + 1;
    LayOut(word, RECT{0, 0, width - 1, 1000}, true);
    const auto lines = m_index.Lines();
    // Only the first line is pinned; later breaks depend on the proportional advances, so the loop
    // checks fit and coverage instead.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"abcde");
    std::u16string joined;
    for (const auto& l : lines) {
        // Width(l) < width + 1 means no line is wider than the width pixels of room.
        EXPECT_LT(Width(l), width + 1) << "every line fits";
        joined += l;
    }
    EXPECT_EQ(joined, word) << "every character in exactly one line";
    // A rectangle narrower than the first character lays nothing out.
    LayOut(word, RECT{0, 0, 1, 1000}, true);
    EXPECT_TRUE(m_index.entries.empty());
    EXPECT_EQ(m_text->TextHeight(), 0u);
}

TEST_F(TextLayoutTest, AlignmentOfIndexedLines)
{
    const RECT r{10, 0, 409, 1000};
    // Right edge inclusive: 409 - 10 + 1 = 400 pixels.
    const int32_t room = r.right - r.left + 1;
    const std::u16string latin = u"abc  ";
    const std::u16string hebrew = HA HB HG;
    struct Case {
        const char* what;
        std::u16string text;
        uint32_t align;
        int32_t left;   // of the line's first box in display order
    } cases[] = {
        {"left", latin, TEXT_ALIGN_LEFT, r.left},
        {"right", latin, TEXT_ALIGN_RIGHT, r.left + room - Width(latin)},
        {"centred", latin, TEXT_ALIGN_CENTER, r.left + (room - Width(latin)) / 2},
        {"automatic, left to right", latin, TEXT_ALIGN_AUTO, r.left},
        {"automatic, right to left", hebrew, TEXT_ALIGN_AUTO, r.left + room - Width(hebrew)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_text->TextSetAlign(c.align);
        LayOut(c.text, r, true);
        // Every character, trailing spaces included, gets an entry, so the count equals the text's
        // size.
        ASSERT_EQ(m_index.entries.size(), c.text.size());
        // For the Hebrew text automatic alignment follows the text's direction and puts the line
        // against the right edge, while the Latin text starts at the left edge.
        EXPECT_EQ(m_index.entries[0].box.left, c.left);
    }
}

TEST_F(TextLayoutTest, CentredDrawingLeavesTrailingSpacesOut)
{
    const RECT r{10, 0, 409, 1000};
    const int32_t room = r.right - r.left + 1;
    m_text->TextSetAlign(TEXT_ALIGN_CENTER);
    // The selection covers only the first character, so exactly one band is drawn.
    m_text->TextSetSelection(false, 0, 1);
    LayOut(u"abc  ", r, true);
    m_text->TextDraw();
    const auto bands = m_draw.FillsOf(0xFFFF0000);
    ASSERT_EQ(bands.size(), 1u);
    // The drawn band is centred on "abc" without its two trailing spaces, while the index below
    // centres all of "abc  "; with integer halving the two left edges differ by about half the
    // spaces' width.
    EXPECT_EQ(bands[0].rect.left, r.left + (room - Width(u"abc")) / 2);
    EXPECT_EQ(m_index.entries[0].box.left, r.left + (room - Width(u"abc  ")) / 2);
}

TEST_F(TextLayoutTest, SelectionBandsBehindTheSelectedCharacters)
{
    const std::u16string text = u"Wavy lines";
    const RECT r{20, 40, 519, 1000};
    const int32_t room = r.right - r.left + 1;
    struct Case {
        uint32_t align;
        int32_t offset;
    } cases[] = {
        {TEXT_ALIGN_LEFT, 0},
        {TEXT_ALIGN_CENTER, (room - Width(text)) / 2},
        {TEXT_ALIGN_RIGHT, room - Width(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // Clearing for each case keeps the band and mask counts to this alignment alone.
        m_draw.Clear();
        m_text->TextSetAlign(c.align);
        // Characters 2 and 3, the v and y of "Wavy", are selected, one band each.
        m_text->TextSetSelection(false, 2, 4);
        m_text->TextSetRect(r);
        m_text->TextDrawAt(m_draw.Draw(), text.c_str());
        const auto bands = m_draw.FillsOf(0xFFFF0000);
        ASSERT_EQ(bands.size(), 2u);
        // The two descent terms cancel: the band's top is r.top - 1 and the band is kSize tall.
        const int32_t top = r.top - m_descent + m_descent - 1;
        for (int i = 0; i < 2; ++i) {
            // Each band starts where the characters before it end, shifted by the alignment's
            // offset.
            const int32_t x = r.left + c.offset + Width(text.substr(0, 2 + i));
            EXPECT_EQ(bands[i].rect.left, x);
            EXPECT_EQ(bands[i].rect.right, x + Adv(text[2 + i])) << "the band ends where the character does";
            EXPECT_EQ(bands[i].rect.top, top);
            EXPECT_EQ(bands[i].rect.bottom, top + int32_t(kSize));
        }
        // The line band in the background colour spans the rectangle.
        const auto back = m_draw.FillsOf(0xFFFFFFFF);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].rect.left, r.left);
        EXPECT_EQ(back[0].rect.right, r.right);
        // Selected glyphs are drawn in the selected text colour, the rest not.
        int selected = 0;
        for (const auto& m : m_draw.masks)
            selected += m.color == 0xFFFFFFFF;
        EXPECT_EQ(selected, 2);
        // "Wavy lines" has ten characters; its one space draws no mask, leaving nine.
        EXPECT_EQ(m_draw.masks.size(), text.size() - 1) << "the space draws no glyph";
    }
}

TEST_F(TextLayoutTest, SelectionIsKeptInRange)
{
    struct Case {
        int32_t start, end;
        int32_t bands;
    } cases[] = {
        {-5, 2, 2},   // a negative start is 0
        {1, 100, 2},  // an end beyond the text is limited to it
    };
    // The text is laid out once; each case changes only the selection and redraws that layout.
    m_text->TextSetRect(kWide);
    m_text->TextLayout(m_draw.Draw(), u"abc", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        m_draw.Clear();
        m_text->TextSetSelection(false, c.start, c.end);
        m_text->TextDraw();
        // Both limited ranges cover two characters: -5..2 becomes 0..2 and 1..100 becomes 1..3.
        EXPECT_EQ(int32_t(m_draw.FillsOf(0xFFFF0000).size()), c.bands);
    }
}

TEST_F(TextLayoutTest, CaretMarksStandAtTheCharacterEdges)
{
    const RECT r{0, 0, 999, 1000};
    // The descent terms cancel: with the rectangle's top at 0, the marks run from y -1 at the top
    // to kSize - 1 at the bottom.
    const int32_t yt = -m_descent + m_descent - 1;
    const int32_t yb = yt + int32_t(kSize);
    struct Case {
        const char* what;
        std::u16string text;
        int32_t caret;
        int32_t x;      // of the mark's upright
        int32_t tick;   // direction of its ticks
    } cases[] = {
        {"before the first character", u"abc", 0, 0, 4},
        // The first mark is the right edge of the character before the caret.
        {"between left-to-right characters", u"abc", 1, Width(u"a"), -4},
        {"after the last character", u"abc", 3, Width(u"abc"), -4},
        // Right-aligned by default: the line ends at the rectangle's right edge.
        {"before a right-to-left character", HA HB HG, 1, r.right + 1 - Width(HA), -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_draw.Clear();
        // The first argument switches the caret on; start equals end, so a position is marked
        // rather than a range.
        m_text->TextSetSelection(true, c.caret, c.caret);
        m_text->TextSetRect(r);
        m_text->TextDrawAt(m_draw.Draw(), c.text.c_str());
        // The upright comes first, then its ticks.
        ASSERT_GE(m_draw.segments.size(), 3u);
        const auto& up = m_draw.segments[0];
        EXPECT_EQ(up.color, 0xFF0000FF);
        EXPECT_EQ(up.line.x1, c.x);
        EXPECT_EQ(up.line.x2, c.x);
        // The upright is drawn from the bottom, yb, up to the top, yt.
        EXPECT_EQ(up.line.y1, yb);
        EXPECT_EQ(up.line.y2, yt);
        EXPECT_EQ(m_draw.segments[1].line.x2 - c.x, c.tick);
        // The character on the caret's other side marks the same spot.
        for (const auto& s : m_draw.segments)
            EXPECT_EQ(s.line.x1, c.x);
    }
    // Without the caret switched on, nothing is marked.
    m_draw.Clear();
    // The same collapsed range with the caret off draws no segments.
    m_text->TextSetSelection(false, 1, 1);
    m_text->TextDrawAt(m_draw.Draw(), u"abc");
    EXPECT_TRUE(m_draw.segments.empty());
}

TEST_F(TextLayoutTest, EndCaretAfterASeparatorPointsDown)
{
    const RECT r{0, 0, 999, 1000};
    // Caret 3 follows the line feed of "ab\n", the end of the text.
    m_text->TextSetSelection(true, 3, 3);
    m_text->TextSetRect(r);
    m_text->TextDrawAt(m_draw.Draw(), u"ab\n");
    ASSERT_EQ(m_draw.segments.size(), 3u);
    const int32_t y = -m_descent;
    const auto& s = m_draw.segments;
    // Upright at x 0, spanning y + 2 to y + 2 + kSize with y the negated descent; the two ticks
    // end at x 3 and -3, one on each side, rather than one tick of 4.
    EXPECT_EQ(s[0].line.x1, 0);
    EXPECT_EQ(s[0].line.y1, y + 2 + int32_t(kSize));
    EXPECT_EQ(s[0].line.y2, y + 2);
    EXPECT_EQ(s[1].line.x2, 3);
    EXPECT_EQ(s[2].line.x2, -3);
}

TEST_F(TextLayoutTest, MixedDirectionsIndexInDisplayOrder)
{
    LayOut(u"ab " HA HB u" 12", kWide, true);
    // Left to right paragraph: the Hebrew and the number after it (with the
    // space between) run right to left, the digits keep their order.
    EXPECT_EQ(m_index.Lines(), (std::vector<std::u16string>{u"ab 12 " HB HA}));
    // Entry 3, the first after "ab ", carries the right-to-left flag; entry 0 carries none.
    EXPECT_EQ(m_index.Entry(3)->flags, TXIDX_RTL);
    EXPECT_EQ(m_index.Entry(0)->flags, 0);
    // Inside the right-to-left run entry 3 stands to the right of entry 4.
    EXPECT_GT(m_index.Entry(3)->box.left, m_index.Entry(4)->box.left);
    // Explicit codes leave the display order but keep their logical index.
    LayOut(u"a\u202B" HA u"\u202Cb", kWide, true);
    EXPECT_EQ(m_index.Lines(), (std::vector<std::u16string>{u"a" HA u"b"}));
    // Entry 2, the b, keeps its logical index 4 because both codes are counted, unlike the dropped
    // carriage return in the paragraph test.
    EXPECT_EQ(m_index.entries[2].index, 4);
    EXPECT_EQ(m_index.clears, 2);
    EXPECT_EQ(m_index.dataCalls, 2);
}

TEST_F(TextLayoutTest, RightToLeftDirectionAlignsRight)
{
    // With a right-to-left paragraph the Latin run and the Hebrew letter change places on the
    // line.
    m_text->TextSetDirection(BIDI_DIR_RTL);
    LayOut(u"abc " HA, RECT{0, 0, 499, 100}, true);
    EXPECT_EQ(m_index.Lines(), (std::vector<std::u16string>{HA u" abc"}));
    // The line's last box ends at 500, one past the inclusive right edge of 499, so the line is
    // aligned right with no alignment set.
    EXPECT_EQ(m_index.entries.back().box.right, 500);
}

TEST_F(TextLayoutTest, EmptyTextLaysOutNothing)
{
    m_text->TextSetRect(kWide);
    // A first layout that succeeds, so the checks below show that the empty layout discards its
    // lines.
    ASSERT_TRUE(m_text->TextLayout(m_draw.Draw(), u"abc", true));
    EXPECT_FALSE(m_text->TextLayout(m_draw.Draw(), u"", true));
    EXPECT_EQ(m_text->TextMeasureAt(m_draw.Draw(), u""), 0u);
    EXPECT_EQ(m_text->TextHeight(), 0u);
    m_draw.Clear();
    m_text->TextDraw();
    EXPECT_TRUE(m_draw.masks.empty()) << "no lines of the earlier text are left";
    // Preset to 5 so that the zeros below show TextExtent wrote them.
    SIZE extent{5, 5}, line{5, 5};
    m_text->TextExtent(m_draw.Draw(), u"", &extent, &line);
    EXPECT_EQ(extent.cx, 0);
    EXPECT_EQ(extent.cy, 0);
    EXPECT_EQ(line.cx, 0);
    // A null text fails just as an empty one does.
    EXPECT_FALSE(m_text->TextLayout(m_draw.Draw(), nullptr, true));
}

TEST_F(TextLayoutTest, ExtentAndHeight)
{
    SIZE extent{}, line{};
    // Two lines: the extent takes the wider line's width and two line heights.
    m_text->TextExtent(m_draw.Draw(), u"ab\nwide line", &extent, &line);
    EXPECT_EQ(extent.cx, Width(u"wide line"));
    EXPECT_EQ(extent.cy, 2 * int32_t(kSize));
    EXPECT_EQ(line.cx, extent.cx);
    EXPECT_EQ(line.cy, int32_t(kSize));
    // Room for "wide " only, so "wide line" wraps into two lines and measures 2 * kSize.
    m_text->TextSetRect(RECT{0, 0, Width(u"wide ") - 1, 100});
    EXPECT_EQ(m_text->TextMeasureAt(m_draw.Draw(), u"wide line"), 2 * kSize);
}

TEST_F(TextLayoutTest, GlyphsLandOnTheBaseline)
{
    m_text->TextMoveTo(100, 200);
    POINT p{};
    m_text->TextGetPos(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    m_text->TextSetAlign(TEXT_ALIGN_LEFT);
    m_text->TextSetColors(MSGS_TextSetColors{0xFF112233, 0, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF});
    // An unwrapped layout keeps the baseline at the pen's y of 200.
    ASSERT_TRUE(m_text->TextLayout(m_draw.Draw(), u"Hx", false));
    m_text->TextDraw();
    ASSERT_EQ(m_draw.masks.size(), 2u);
    EXPECT_TRUE(m_draw.fills.empty()) << "background 0 draws no band";
    // The second glyph's pen is the first's plus the advance of H.
    const int32_t penX[2] = {100, 100 + Adv(u'H')};
    for (int i = 0; i < 2; ++i) {
        const char16_t ch = u"Hx"[i];
        // The engine's bitmap_left and bitmap_top place each mask relative to its pen position.
        FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, ch), FT_LOAD_RENDER);
        const FT_GlyphSlot g = m_ftFace->glyph;
        EXPECT_EQ(m_draw.masks[i].color, 0xFF112233u);
        EXPECT_EQ(m_draw.masks[i].x, penX[i] + g->bitmap_left);
        EXPECT_EQ(m_draw.masks[i].y, 200 - g->bitmap_top) << "the glyph's top stands bitmap_top above the baseline";
        EXPECT_EQ(m_draw.masks[i].rows, int32_t(g->bitmap.rows));
    }
}

TEST_F(TextLayoutTest, ADrawFromCachedBitmapsBlendsWhatTheFirstDrawRendered)
{
    // The first draw renders each glyph through the face, which caches it;
    // the second blends the cached bitmaps straight away. Both must put the
    // engine's coverage in the same places. 80 px is past the caching limit:
    // those glyphs are rendered on every draw.
    for (uint32_t size : {20u, 80u}) {
        m_text->TextSetFont(size, 0, 0);
        m_text->TextMoveTo(30, 40);
        m_text->TextSetAlign(TEXT_ALIGN_LEFT);
        ASSERT_TRUE(m_text->TextLayout(m_draw.Draw(), u"Qg\u00E9 q", false));
        m_draw.Clear();
        m_text->TextDraw();
        // Copied so the first draw's masks survive the Clear before the second draw.
        const auto first = m_draw.masks;
        m_draw.Clear();
        m_text->TextDraw();
        ASSERT_EQ(first.size(), 4u) << size << ": the space draws no glyph";
        ASSERT_EQ(m_draw.masks.size(), first.size()) << size;
        // The engine face is set to the same size, so its rendering is the reference for both
        // draws.
        FT_Set_Pixel_Sizes(m_ftFace, 0, size);
        const char16_t shown[] = {u'Q', u'g', u'\u00E9', u'q'};
        for (size_t i = 0; i < first.size(); ++i) {
            const auto& a = first[i];
            const auto& b = m_draw.masks[i];
            EXPECT_EQ(std::tie(a.x, a.y, a.rows, a.columns), std::tie(b.x, b.y, b.rows, b.columns)) << size << " " << i;
            EXPECT_EQ(a.coverage, b.coverage) << size << " " << i;
            FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, shown[i]), FT_LOAD_RENDER);
            const FT_Bitmap& g = m_ftFace->glyph->bitmap;
            ASSERT_EQ(b.rows, int32_t(g.rows)) << size << " " << i;
            ASSERT_EQ(b.columns, int32_t(g.width)) << size << " " << i;
            // Rows are compared one at a time because the mask's coverage is packed at width bytes
            // per row, while the engine's rows are pitch bytes apart.
            for (uint32_t y = 0; y < g.rows; ++y)
                EXPECT_EQ(std::memcmp(&b.coverage[y * g.width], g.buffer + int64_t(y) * g.pitch, g.width), 0)
                    << size << " " << i << " row " << y;
        }
    }
}

TEST_F(TextLayoutTest, UnwrappedLinesSitTheNominalSizeLessTwiceTheDescentApart)
{
    // The 3 given to TextSetFont adds to the step between unwrapped lines, as the expected
    // difference of kSize + 3 - 2 * descent shows.
    m_text->TextSetFont(kSize, 3, 0);
    m_text->TextMoveTo(0, 100);
    m_text->TextDrawUnwrapped(m_draw.Draw(), u"H\nH");
    ASSERT_EQ(m_draw.masks.size(), 2u);
    EXPECT_EQ(m_draw.masks[1].y - m_draw.masks[0].y, int32_t(kSize) + 3 - 2 * m_descent);
    // The glyphs are drawn the descent smaller than the nominal size.
    FT_Set_Pixel_Sizes(m_ftFace, 0, kSize - m_descent);
    FT_Load_Glyph(m_ftFace, FT_Get_Char_Index(m_ftFace, u'H'), FT_LOAD_RENDER);
    EXPECT_EQ(m_draw.masks[0].rows, int32_t(m_ftFace->glyph->bitmap.rows));
}

TEST_F(TextLayoutTest, LinesBelowTheRectangleAreNotDrawn)
{
    // Three lines of which only two start inside the rectangle.
    m_text->TextSetRect(RECT{0, 0, 999, int32_t(kSize) + 5});
    m_text->TextDrawAt(m_draw.Draw(), u"A\nB\nC");
    EXPECT_EQ(m_draw.masks.size(), 2u);
    // One background band for each drawn line.
    EXPECT_EQ(m_draw.FillsOf(0xFFFFFFFF).size(), 2u);
}

TEST_F(TextLayoutTest, TurnedTextMeasuresAlongItsAdvance)
{
    // The third argument, 900, turns the text a quarter turn, yet the extent stays along the
    // advance: cx is the width and cy one line.
    m_text->TextSetFont(kSize, 0, 900);
    SIZE extent{}, line{};
    m_text->TextExtent(m_draw.Draw(), u"abc", &extent, &line);
    EXPECT_EQ(extent.cx, Width(u"abc"));
    EXPECT_EQ(extent.cy, int32_t(kSize));
}

TEST_F(TextLayoutTest, FaceNameAndSubstitution)
{
    EXPECT_EQ(std::u16string(m_text->TextFaceName()), u"DejaVuSans.ttf");
    // The manager is asked for an absent face file; it still returns a text object whose name
    // reports the substitution.
    ObjRef<IFont2> other(static_cast<IFont2*>(m_mgr->FontMgrMakeText(u"missing.ttf", nullptr)));
    ASSERT_TRUE(other);
    EXPECT_EQ(std::u16string(other->TextFaceName()), u"arial.ttf - substituted for missing.ttf");
    // A message id just below MSG_TextSetFont is answered with null.
    EXPECT_EQ(m_text->Msg(MSG_TextSetFont - 1, nullptr), nullptr);
}

} // namespace
