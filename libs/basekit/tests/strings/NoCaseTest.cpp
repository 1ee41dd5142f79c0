// Names and keywords compared without regard to case, checked against a
// plain model that looks each unit up in the two alphabets.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "basekit/strings/NoCase.h"

namespace {

// The two alphabets line up index by index: A at 0 pairs with a at 0, and Z at 25 pairs with z at
// 25.
constexpr std::u16string_view kUpperAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u16string_view kLowerAlphabet = u"abcdefghijklmnopqrstuvwxyz";

// The model: a unit found in one alphabet becomes the unit at the same place
// in the other; every other unit stays.
char16_t ModelLower(char16_t c)
{
    // Only units found in the upper alphabet change. Every other unit, including non-ASCII
    // letters, is returned as it came.
    const size_t at = kUpperAlphabet.find(c);
    return at == std::u16string_view::npos ? c : kLowerAlphabet[at];
}

char16_t ModelUpper(char16_t c)
{
    // This mirrors ModelLower, mapping the lower alphabet onto the upper one.
    const size_t at = kLowerAlphabet.find(c);
    return at == std::u16string_view::npos ? c : kUpperAlphabet[at];
}

std::u16string ModelLowered(std::u16string_view s)
{
    std::u16string out;
    for (char16_t c : s)
        out += ModelLower(c);
    return out;
}

int ModelCompareLower(std::u16string_view a, std::u16string_view b)
{
    // Both texts are folded to lower case before an ordinary unit-by-unit compare, the order that
    // CompareNoCaseLower must match.
    const int c = ModelLowered(a).compare(ModelLowered(b));
    // Turns any sign from compare into -1, 0 or 1. For example, a compare result of 5 becomes 1,
    // matching the exact values the tests expect.
    return (c > 0) - (c < 0);
}

struct NoCasePair {
    const char16_t* why;
    std::u16string_view a;
    std::u16string_view b;
    // true when the two texts must match without regard to case.
    bool equal;
};

// Several ASCII pairs differ by 0x20, as a letter and its other case do, such as '[' and '{'. A
// fold that only flipped that bit would wrongly join them. The non-ASCII pairs must stay apart
// because only the two ASCII alphabets fold.
const NoCasePair kNoCasePairs[] = {
    {u"the same text", u"layer", u"layer", true},
    {u"letters in other cases", u"Layer0", u"lAYER0", true},
    {u"every letter", kUpperAlphabet, kLowerAlphabet, true},
    {u"both empty", u"", u"", true},
    {u"'[' is not '{'", u"[", u"{", false},
    {u"'\\' is not '|'", u"\\", u"|", false},
    {u"']' is not '}'", u"]", u"}", false},
    {u"'^' is not '~'", u"^", u"~", false},
    {u"'_' is not DEL", u"_", u"\x7F", false},
    {u"'@' is not '`'", u"@", u"`", false},
    {u"a digit is not a control unit", u"1", u"\x11", false},
    {u"e acute keeps its case", u"\u00E9", u"\u00C9", false},
    {u"the Kelvin sign is not K", u"\u212A", u"k", false},
    {u"the long s is not s", u"\u017F", u"S", false},
    {u"dotted capital I is not i", u"\u0130", u"i", false},
    {u"fullwidth letters keep their case", u"\uFF21", u"\uFF41", false},
    {u"a longer text", u"abc", u"ABCD", false},
    {u"a shorter text", u"ABCD", u"abc", false},
    {u"empty against a letter", u"", u"a", false},
    {u"a unit after a zero counts", std::u16string_view(u"a\0b", 3), std::u16string_view(u"A\0c", 3), false},
};

// Keeps only the low byte of each unit. It is used for failure messages and for texts whose units
// are all below 0x80, where nothing is lost.
std::string Narrow(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += static_cast<char>(c);
    return out;
}

} // namespace

// Compiles only if EqualNoCase can run at compile time.
static_assert(kvtext::EqualNoCase(u"MACRO", u"macro"), "usable where a constant is needed");

TEST(NoCase, EveryUnitFoldsAsTheAlphabetsSay)
{
    // All 65536 units are checked against the model, so no unit outside the alphabets may fold.
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        ASSERT_EQ(kvtext::FoldLower(c), ModelLower(c)) << u;
        ASSERT_EQ(kvtext::FoldUpper(c), ModelUpper(c)) << u;
    }
    for (int u = -128; u <= 127; ++u) {
        const auto c = static_cast<char>(u);
        // A negative char is read as its unsigned byte, so -55 is compared as 0xC9. The model
        // leaves it alone, so FoldLower and FoldUpper must too.
        const auto wide = static_cast<char16_t>(static_cast<unsigned char>(c));
        ASSERT_EQ(static_cast<unsigned char>(kvtext::FoldLower(c)), ModelLower(wide)) << u;
        ASSERT_EQ(static_cast<unsigned char>(kvtext::FoldUpper(c)), ModelUpper(wide)) << u;
    }
}

TEST(NoCase, PairsAreEqualOnlyWhenTheirLettersMatch)
{
    for (const NoCasePair& p : kNoCasePairs) {
        // Each pair is checked in both orders, through the functor, and through a compare that
        // reports 0, so all four must agree.
        EXPECT_EQ(kvtext::EqualNoCase(p.a, p.b), p.equal) << Narrow(p.why);
        EXPECT_EQ(kvtext::EqualNoCase(p.b, p.a), p.equal) << Narrow(p.why);
        EXPECT_EQ(kvtext::EqualNoCaseTo{}(p.a, p.b), p.equal) << Narrow(p.why);
        EXPECT_EQ(kvtext::CompareNoCaseLower(p.a, p.b) == 0, p.equal) << Narrow(p.why);
    }
}

TEST(NoCase, ByteTextsFoldTheSameLetters)
{
    for (const NoCasePair& p : kNoCasePairs) {
        // Narrow would drop the high byte of a wider unit, so only pairs made wholly of units
        // below 0x80 are checked as bytes.
        bool bytes = true;   // pairs whose units all fit a byte
        for (char16_t c : std::u16string(p.a) + std::u16string(p.b))
            bytes = bytes && c < 0x80;
        if (bytes) {
            EXPECT_EQ(kvtext::EqualNoCase(Narrow(p.a), Narrow(p.b)), p.equal) << Narrow(p.why);
        }
    }
    // Bytes above 0x7F are not letters whatever code page they came from.
    EXPECT_FALSE(kvtext::EqualNoCase(std::string_view("\xC9"), std::string_view("\xE9")));
}

TEST(NoCase, StartsAndEndsCompareOnlyTheirPart)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view part;
        bool starts;
        bool ends;
    };
    const Case cases[] = {
        {u"Drawing.PRIOR", u".prior", false, true},
        {u"HTTP://host", u"http://", true, false},
        {u"macros", u"MACRO", true, false},
        {u"MAC", u"MACRO", false, false},          // the text is shorter than the part
        {u"abc", u"", true, true},
        {u"", u"", true, true},
        {u"{x}", u"[X]", false, false},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", false, false},
        {u"same", u"SAME", true, true},
    };
    for (const Case& c : cases) {
        // The same cases run on UTF-16 and on narrowed bytes; the accented case then becomes
        // Latin-1 bytes, which the byte forms must not fold either.
        EXPECT_EQ(kvtext::StartsWithNoCase(c.text, c.part), c.starts) << Narrow(c.text) << " / " << Narrow(c.part);
        EXPECT_EQ(kvtext::EndsWithNoCase(c.text, c.part), c.ends) << Narrow(c.text) << " / " << Narrow(c.part);
        EXPECT_EQ(kvtext::StartsWithNoCase(Narrow(c.text), Narrow(c.part)), c.starts) << Narrow(c.text);
        EXPECT_EQ(kvtext::EndsWithNoCase(Narrow(c.text), Narrow(c.part)), c.ends) << Narrow(c.text);
    }
}

TEST(NoCase, OrderFoldsToLowerCaseSoUnderscoreComesBeforeLetters)
{
    struct Case {
        std::u16string_view a;
        std::u16string_view b;
        int order;
    };
    const Case cases[] = {
        {u"_", u"a", -1},
        {u"_", u"A", -1},   // folded to upper case it would come after "A"
        {u"Z", u"a", 1},
        {u"[", u"a", -1},
        {u"`", u"B", -1},
        {u"{", u"Z", 1},
        {u"abc", u"ABD", -1},
        {u"ab", u"ABC", -1},
        {u"ABC", u"ab", 1},
        {u"0381", u"0381", 0},
        {u"0381a", u"0381", 1},
        {u"\u00E9", u"z", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvtext::CompareNoCaseLower(c.a, c.b), c.order) << Narrow(c.a) << " / " << Narrow(c.b);
        // Swapping the arguments must negate the result, so the order is antisymmetric with values
        // of exactly -1, 0 and 1.
        EXPECT_EQ(kvtext::CompareNoCaseLower(c.b, c.a), -c.order) << Narrow(c.a) << " / " << Narrow(c.b);
    }
}

TEST(NoCase, RandomTextsAgreeWithTheModel)
{
    // Letters, the units next to them and around the fold's bit, and a few
    // non-ASCII units, so that near misses are common.
    constexpr std::u16string_view kUnits = u"aAzZbB@[`{_^~\x7F\u00E9\u00C9\u212A";
    std::mt19937 rng(20261216);
    auto text = [&] {
        // Lengths run from 0 to 3 and the units come from a short list, so equal pairs and near
        // misses both come up often.
        std::u16string s(rng() % 4, u' ');
        for (char16_t& c : s)
            c = kUnits[rng() % kUnits.size()];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::u16string a = text(), b = text();
        const bool equal = ModelLowered(a) == ModelLowered(b);
        ASSERT_EQ(kvtext::EqualNoCase(a, b), equal) << Narrow(a) << " / " << Narrow(b);
        ASSERT_EQ(kvtext::CompareNoCaseLower(a, b), ModelCompareLower(a, b)) << Narrow(a) << " / " << Narrow(b);
        if (equal) {
            // The hash is checked only on pairs the model calls equal, since unequal texts may
            // share a hash.
            ASSERT_EQ(kvtext::NoCaseHash{}(a), kvtext::NoCaseHash{}(b)) << Narrow(a) << " / " << Narrow(b);
        }
    }
}

TEST(NoCase, HashAgreesWithEqualOnEveryEqualPair)
{
    for (const NoCasePair& p : kNoCasePairs) {
        if (p.equal) {
            EXPECT_EQ(kvtext::NoCaseHash{}(p.a), kvtext::NoCaseHash{}(p.b)) << Narrow(p.why);
        }
    }
}

TEST(NoCase, AMapKeyedWithoutCaseFindsAnySpellingAndKeepsTheFirst)
{
    // Both the hash and the equality ignore case, so spellings that differ only in ASCII case
    // share one entry.
    std::unordered_map<std::u16string, int, kvtext::NoCaseHash, kvtext::EqualNoCaseTo> names;
    EXPECT_TRUE(names.emplace(u"Layer_1", 1).second);
    // A second spelling of an existing key is rejected; the first key and its value stay.
    EXPECT_FALSE(names.emplace(u"LAYER_1", 2).second);
    EXPECT_TRUE(names.emplace(u"Layer\u00C9", 3).second);
    // U+00C9 and U+00E9 are separate keys because only ASCII letters fold, which is why three
    // entries remain.
    EXPECT_TRUE(names.emplace(u"Layer\u00E9", 4).second);

    // Looked up through a view: no folded copy of the name is made.
    auto valueOf = [&](std::u16string_view name) {
        // find takes the view directly; this needs heterogeneous lookup, since a view does not
        // convert implicitly to the key type.
        const auto it = names.find(name);
        // Every stored value is nonzero, so 0 can only mean not found.
        return it == names.end() ? 0 : it->second;
    };
    EXPECT_EQ(valueOf(u"layer_1"), 1);
    // The stored key keeps the spelling it was first inserted with, not the spelling used to look
    // it up.
    EXPECT_EQ(names.find(std::u16string_view(u"layer_1"))->first, u"Layer_1");
    EXPECT_EQ(valueOf(u"LAYER\u00C9"), 3);
    EXPECT_EQ(valueOf(u"layer\u00E9"), 4);
    // '{' and '?' are not '_' in any case, so these lookups miss.
    EXPECT_EQ(valueOf(u"Layer{1"), 0);
    EXPECT_EQ(valueOf(u"Layer?1"), 0);
    EXPECT_EQ(names.size(), 3u);
}
