/*
 * Tests the bidirectional algorithm object through BiDiFixture. Each table case loads a text as
 * character records with an identity order, resolves it as one paragraph in a given direction (0
 * automatic, 1 left to right, 2 right to left), checks the odd answer and the reorder and change
 * outputs, then checks levels by position and the visual order after BiDiReorder. Separate tests
 * cover the paragraph separator, embedding overflow, removal of explicit codes from the order
 * array, flags and classes from the pack's class table, rejected calls, and a run without the
 * resource manager.
 */
#include "BiDiFixture.h"

#include <algorithm>
#include <string>
#include <vector>

// Hebrew alef, bet, gimel; Arabic alef, beh; Arabic-Indic one, two; explicit codes.
#define HA u"\u05D0"
#define HB u"\u05D1"
#define HG u"\u05D2"
#define AA u"\u0627"
#define AB u"\u0628"
#define AN1 u"\u0661"
#define AN2 u"\u0662"
#define LRE u"\u202A"
#define RLE u"\u202B"
#define PDF u"\u202C"
#define LRO u"\u202D"
#define RLO u"\u202E"

namespace {

// One resolve case; change is minus the number of explicit codes taken out of the order, so RLE,
// alef, PDF gives -2 and one position left.
struct Case {
    const char* what;
    std::u16string text;
    uint32_t direction;
    bool odd;                  // the answer: paragraph level odd
    uint8_t reorder;           // reorder out
    int32_t change;            // change out
    std::vector<int> levels;   // of the positions left, before reordering
    std::u16string visual;     // after reordering (the text when reorder is 0)
};

// Adds nothing to the fixture; the fixture provides the loaded class table and the helper calls.
class BiDiTest : public BiDiFixture {};

TEST_F(BiDiTest, LevelsAndDisplayOrder)
{
    // Explicit codes stay in the order and count as no change when the paragraph has no
    // right-to-left letters; a PDF with nothing open is still removed (change -1).
    const Case cases[] = {
        {"Latin only", u"abc de", 0, false, 0, 0, {0, 0, 0, 0, 0, 0}, u"abc de"},
        {"Latin only, right to left", u"abc", 2, true, 0, 0, {1, 1, 1}, u"abc"},
        {"explicit codes without right-to-left letters stay", u"a" RLE u"b" RLO u"c" PDF, 0, false, 0, 0,
         {0, 0, 0, 0, 0, 0}, u"a" RLE u"b" RLO u"c" PDF},
        {"Hebrew then digits, left to right", HA HB u"12", 1, false, 1, 0, {1, 1, 2, 2}, u"12" HB HA},
        {"Hebrew then digits, automatic", HA HB u"12", 0, true, 1, 0, {1, 1, 2, 2}, u"12" HB HA},
        {"embedding removed", RLE HA PDF, 1, false, 1, -2, {1}, HA},
        {"PDF at the start changes nothing", PDF HA u"a", 1, false, 1, -1, {1, 0}, HA u"a"},
        {"Hebrew inside Latin", u"car " HA HB HG u" xyz", 0, false, 1, 0, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
         u"car " HG HB HA u" xyz"},
        {"Latin inside a right-to-left paragraph", u"abc " HA, 2, true, 1, 0, {2, 2, 2, 1, 1}, HA u" abc"},
        {"trailing spaces of an embedding take the paragraph level", u"ab " RLE HA u"  " PDF, 0, false, 1, -2,
         {0, 0, 0, 1, 1, 1}, u"ab " HA u"  "},
        {"Arabic letters make European digits Arabic numbers", AA AB u" 12", 0, true, 1, 0, {1, 1, 1, 2, 2},
         u"12 " AB AA},
        {"common separator between Arabic numbers", AA AN1 u"," AN2, 0, true, 1, 0, {1, 2, 2, 2},
         AN1 u"," AN2 AA},
        {"common separator between European numbers", HA u" 1,2", 0, true, 1, 0, {1, 1, 2, 2, 2}, u"1,2 " HA},
        {"terminator after a number joins it", HA u" 1%", 0, true, 1, 0, {1, 1, 2, 2}, u"1% " HA},
        {"terminator before a number stays neutral", HA u" $1", 0, true, 1, 0, {1, 1, 1, 2}, u"1$ " HA},
        {"mark takes the class of its letter", HA u"\u05B0a", 1, false, 1, 0, {1, 1, 0}, u"\u05B0" HA u"a"},
        {"right-to-left override", HA u" " RLO u"abc" PDF, 1, false, 1, -2, {1, 1, 1, 1, 1}, u"cba " HA},
        {"left-to-right override in a right-to-left paragraph", HA LRO HB HG PDF, 0, true, 1, -2, {1, 2, 2},
         HB HG HA},
        {"segment separator takes the paragraph level", HA u"\tb", 0, true, 1, 0, {1, 1, 2}, u"b\t" HA},
        {"embedding of left to right text", HA u" " LRE u"ab " HB PDF u" c", 0, true, 1, -2,
         {1, 1, 2, 2, 2, 3, 2, 2}, u"ab " HB u" c " HA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        // Resolve returns whether the paragraph level came out odd, which for direction 0 depends
        // on the first strong letter.
        EXPECT_EQ(Resolve(c.direction), c.odd);
        EXPECT_EQ(m_reorder, c.reorder);
        // The fixture presets change and reorder to 7, so a case expecting 0 shows the outputs
        // were written.
        EXPECT_EQ(m_change, c.change);
        // For example, RLE alef PDF has 3 characters and a change of -2, leaving 1 order entry.
        EXPECT_EQ(m_order->ArrayCount(), c.text.size() + c.change) << "the array shrinks by the codes taken out";
        EXPECT_EQ(Levels(), c.levels);
        // Reversal runs only when the resolve asked for it; otherwise the identity order must
        // already be the text.
        if (m_reorder)
            ReorderAll();
        EXPECT_EQ(Visual(), c.visual);
    }
}

// Each case has a paragraph separator that resolves at the paragraph level even with codes still
// open before it.
TEST_F(BiDiTest, TheParagraphEndClosesEmbeddingsAndOverrides)
{
    // The separator keeps the paragraph level and is resolved as a
    // separator, and the text before it resolves against that level.
    const Case cases[] = {
        {"an embedding left open", HA u"+" RLE u"\u2029", 1, false, 1, -1, {1, 0, 0}, HA u"+\u2029"},
        {"an override left open", HA u" " RLO u"ab\u2029", 1, false, 1, -1, {1, 1, 1, 1, 0}, u"ba " HA u"\u2029"},
        {"an embedding left open in a right-to-left paragraph", HA LRE u"1\u2029", 0, true, 1, -1, {1, 2, 1},
         u"\u2029" u"1" HA},
        {"nested embeddings left open", HA RLE RLE u"a\u2029", 1, false, 1, -2, {1, 4, 0}, u"a" HA u"\u2029"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        EXPECT_EQ(Resolve(c.direction), c.odd);
        EXPECT_EQ(m_reorder, c.reorder);
        EXPECT_EQ(m_change, c.change);
        EXPECT_EQ(Levels(), c.levels);
        if (m_reorder)
            ReorderAll();
        EXPECT_EQ(Visual(), c.visual);
    }
}

TEST_F(BiDiTest, CharactersReclassifiedSinceTheTableVersionKeepTheirOlderClass)
{
    struct ClassCase {
        const char* what;
        std::u16string text;
        uint32_t direction;
        bool odd;
        std::vector<int> levels;
        uint32_t lastFlags;
    } const cases[] = {
        {"U+17B4 is a letter, so the paragraph runs left to right", u"\u17B4" HA, 0, false, {0, 1}, 0},
        {"U+070F is a boundary neutral, not an Arabic letter", u"\u070F" u"a", 0, false, {0, 0}, 0},
        {"U+06DE is a mark and takes the class of its letter", HA u"\u06DE", 1, false, {1, 1}, 0},
        {"U+302E is a mark and takes the class of its letter", HA u"\u302E", 1, false, {1, 1}, 0},
        {"U+180E is white space", u"a\u180E", 0, false, {0, 0}, TCF_WHITE},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        EXPECT_EQ(Resolve(c.direction), c.odd);
        EXPECT_EQ(Levels(), c.levels);
        EXPECT_EQ(Char(uint32_t(c.text.size() - 1)).flags, c.lastFlags);
    }
}

// Paragraph level 0; RLEs give 1, 3, … 61, so alef is 1, "a" and "b" are L at 61 and become 62,
// and "c" at 59 becomes 60. 33 RLEs plus 3 PDFs make the change -36.
TEST_F(BiDiTest, DeepEmbeddingsOverflowAndMatchTheirPdfsFirst)
{
    // 33 embeddings: the 31st reaches level 61, the last two only overflow and
    // take the next two PDFs; the third PDF closes the 31st.
    std::u16string text = HA;
    text.append(33, u'\u202B');
    text += u"a" PDF PDF u"b" PDF u"c";
    Load(text);
    EXPECT_FALSE(Resolve(1));
    EXPECT_EQ(m_change, -36);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 62, 62, 60}));
}

// From paragraph level 1: LRE gives 2, RLE gives 3 where "b" rises to 4, the first PDF returns to
// 2 for "c", the second to 1 where "d" as L rises to 2.
TEST_F(BiDiTest, EmbeddingsOfMixedKinds)
{
    // LRE from an odd level goes to the next even one, RLE from an even level
    // to the next odd one; a PDF closes only its own.
    Load(HA LRE u"a" RLE u"b" PDF u"c" PDF u"d");
    EXPECT_TRUE(Resolve(0));
    EXPECT_EQ(m_change, -4);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 4, 2, 2}));
}

// Seven characters, but only the first five (through the separator) are resolved.
TEST_F(BiDiTest, RemovalMovesLaterParagraphsDown)
{
    Load(HA RLE HB PDF u"\u2029xy");
    const uint32_t n = m_order->ArrayCount();
    int32_t change = 0;
    uint8_t reorder = 0;
    // Direction 0 with a range ending at the separator; the characters after it belong to a later
    // paragraph.
    m_bidi->BiDiResolve(m_chars.Get(), m_order.Get(), 0, 5, 0, &change, &reorder);
    EXPECT_EQ(change, -2);
    EXPECT_EQ(m_order->ArrayCount(), n - 2);
    // Positions 0..2 are the paragraph; the next paragraph follows at once.
    EXPECT_EQ((std::vector<uint32_t>{OrderAt(0), OrderAt(1), OrderAt(2), OrderAt(3), OrderAt(4)}),
              (std::vector<uint32_t>{0, 2, 4, 5, 6}));
    EXPECT_EQ(Char(4).flags, uint32_t(TCF_PARASEP));
    EXPECT_EQ(Char(5).cls, BIDI_NONE) << "the next paragraph is left alone";
}

// Each character follows a one-character prefix, so case i is checked at record i + 1.
TEST_F(BiDiTest, FlagsFromTheTable)
{
    struct FlagCase {
        char16_t ch;
        uint32_t flags;
    } cases[] = {
        {u'a', 0},
        {u' ', TCF_WHITE},
        {u'\u2003', TCF_WHITE},
        {u'\u200B', TCF_INVISIBLE},
        {u'\u200E', TCF_INVISIBLE},
        {u'\u202F', TCF_INVISIBLE},
        {u'\u2029', TCF_PARASEP},
        {u'\n', TCF_PARASEP},
        {u'\t', 0},
    };
    // A left-to-right prefix and a right-to-left prefix show that the flags come from the table
    // and not from the paragraph direction.
    for (const char16_t* prefix : {u"x", u"\u05D0"}) {
        std::u16string text = prefix;
        for (const FlagCase& c : cases)
            text += c.ch;
        Load(text);
        Resolve(0);
        for (uint32_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(Char(i + 1).flags, cases[i].flags) << int(cases[i].ch) << " after " << int(prefix[0]);
    }
}

// The table is indexed directly by the UTF-16 code unit, so its byte size must match before any
// lookup.
TEST_F(BiDiTest, ClassTableFromThePack)
{
    auto* table = static_cast<IArray*>(GPObj<IRscMgr>(hRscMgr)->RscPtr(kBiDiClassRsc));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->ArrayByteSize(), kBiDiClassBytes);
    const auto* cls = static_cast<const uint8_t*>(table->ArrayData());
    struct ClassCase {
        char16_t ch;
        uint8_t cls;
    } cases[] = {
        {u'A', BIDI_L},       {u'\u05D0', BIDI_R},   {u'\u0627', BIDI_AL},  {u'1', BIDI_EN},
        {u'+', BIDI_ES},      {u'$', BIDI_ET},       {u'\u0660', BIDI_AN},  {u',', BIDI_CS},
        {u'\u2029', BIDI_B},  {u'\t', BIDI_S},       {u' ', BIDI_WS},       {u'!', BIDI_ON},
        {u'\u200B', BIDI_BN}, {u'\u0300', BIDI_NSM}, {u'\u202D', BIDI_LRO}, {u'\u202E', BIDI_RLO},
        {u'\u202A', BIDI_LRE}, {u'\u202B', BIDI_RLE}, {u'\u202C', BIDI_PDF}, {u'\u4E00', BIDI_L},
        {u'\uE000', BIDI_L},  // private use
        {char16_t(0xD800), BIDI_NONE}, {char16_t(0xDFFF), BIDI_NONE},   // surrogates
        {u'\u0378', BIDI_NONE},   // unassigned
        {u'\u2066', BIDI_NONE},   // assigned only after the table's version
        {u'\u9FBC', BIDI_NONE},
        {u'\uFDD0', BIDI_NONE},   // noncharacters
        {u'\uFFFF', BIDI_NONE},
        {u'\u05FF', BIDI_R},      // unassigned in right-to-left blocks: their default
        {u'\u08A0', BIDI_R},
        {u'\uFB4F', BIDI_R},
        {u'\u07B2', BIDI_AL},
        {u'\uFE75', BIDI_AL},
        {u'\u06DE', BIDI_NSM},   // the class of the table's version, not today's
        {u'\u070F', BIDI_BN},
        {u'\u0CF1', BIDI_ON},
        {u'\u1734', BIDI_NSM},
        {u'\u17B5', BIDI_L},
        {u'\u180E', BIDI_WS},
        {u'\u1886', BIDI_L},
        {u'\u1A1B', BIDI_L},
        {u'\u302F', BIDI_NSM},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(cls[c.ch], c.cls) << std::hex << int(c.ch);
}

// On each rejected call the outputs are set to 0 (preset to 5 to show this), the levels stay as
// they were, and BiDiReorder leaves the order alone.
TEST_F(BiDiTest, DamagedCallsChangeNothing)
{
    Load(HA u"b");
    const std::vector<int> before = Levels();
    struct Bad {
        const char* what;
        uint32_t first;
        uint32_t count;
    } bad[] = {
        {"past the end", 1, 2},
        {"first beyond", 3, 0},
        {"wrapping", 0xFFFFFFFFu, 2},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        int32_t change = 5;
        uint8_t reorder = 5;
        EXPECT_FALSE(m_bidi->BiDiResolve(m_chars.Get(), m_order.Get(), b.first, b.count, 2, &change, &reorder));
        EXPECT_EQ(change, 0);
        EXPECT_EQ(reorder, 0);
        EXPECT_EQ(Levels(), before);
        m_bidi->BiDiReorder(m_chars.Get(), m_order.Get(), b.first, b.count);
        EXPECT_EQ(Visual(), HA u"b");
    }
    // An order entry naming no character.
    const uint32_t stray = 9;
    m_order->ArrayAppend(&stray, 1);
    EXPECT_FALSE(Resolve(2));
    EXPECT_EQ(m_reorder, 0);
    // Arrays of the wrong kind, or none.
    ObjRef<IArray> bytes(MakeArray(16));
    // Null out pointers are passed here; the call must still return false.
    EXPECT_FALSE(m_bidi->BiDiResolve(bytes.Get(), m_order.Get(), 0, 0, 2, nullptr, nullptr));
    EXPECT_FALSE(m_bidi->BiDiResolve(nullptr, nullptr, 0, 0, 2, nullptr, nullptr));
    // A message with no parameter block, or an id past the last one, gets a null reply.
    EXPECT_EQ(m_bidi->Msg(MSG_BiDiResolve, nullptr), nullptr);
    EXPECT_EQ(m_bidi->Msg(MSG_BiDiReorder + 1, nullptr), nullptr);
}

// Once the resource manager is released, every character loads with class NONE; with direction 2
// all take level 1 and nothing rises above it, so reorder stays 0.
TEST_F(BiDiTest, WithoutTheClassTableEveryCharacterHasNoClass)
{
    pgp[hRscMgr]->Release();
    pgp[hRscMgr] = nullptr;
    Load(HA u"a ");
    EXPECT_TRUE(Resolve(2));
    EXPECT_EQ(m_reorder, 0);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 1}));
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Char(i).cls, BIDI_NONE);
}

} // namespace
