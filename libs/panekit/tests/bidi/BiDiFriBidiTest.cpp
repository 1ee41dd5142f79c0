// The algorithm against GNU FriBidi on texts where the two agree by design:
// no brackets, no isolates, no terminator before a number, no marks after an
// explicit code, and explicit codes only in paragraphs with right-to-left
// letters. Levels are compared after the line reset, order after reversal;
// FriBidi keeps the explicit codes in its order, so they are left out there.

#include "BiDiFixture.h"

#include <fribidi.h>

#include <string>
#include <vector>

namespace {

bool IsExplicitCode(char16_t ch) { return ch >= 0x202A && ch <= 0x202E; }

struct Resolved {
    std::vector<int> levels;   // by character number, explicit codes left out
    std::u16string visual;
};

Resolved FriBidi(const std::u16string& text, uint32_t direction)
{
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> str(text.begin(), text.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiLevel> levels(n);
    std::vector<FriBidiStrIndex> map(n);
    fribidi_get_bidi_types(str.data(), n, types.data());
    FriBidiParType dir = direction == 1 ? FRIBIDI_PAR_LTR : direction == 2 ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), nullptr, n, &dir, levels.data()), 0);
    for (FriBidiStrIndex i = 0; i < n; ++i)
        map[i] = i;
    EXPECT_NE(fribidi_reorder_line(0, types.data(), n, 0, dir, levels.data(), nullptr, map.data()), 0);
    Resolved r;
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        if (!IsExplicitCode(text[i]))
            r.levels.push_back(levels[i]);
        if (!IsExplicitCode(text[map[i]]))
            r.visual += text[map[i]];
    }
    return r;
}

class BiDiFriBidiTest : public BiDiFixture {
protected:
    Resolved Ours(const std::u16string& text, uint32_t direction)
    {
        Load(text);
        Resolve(direction);
        if (m_reorder)
            ReorderAll();
        Resolved r;
        for (uint32_t i = 0; i < text.size(); ++i)
            if (!IsExplicitCode(text[i]))
                r.levels.push_back(Char(i).level);
        r.visual = Visual();
        return r;
    }
};

TEST_F(BiDiFriBidiTest, AgreesWhereTheRulesAgree)
{
    struct Case {
        std::u16string text;
        std::vector<uint32_t> directions;
    } cases[] = {
        {u"plain Latin text, with commas.", {0, 1}},
        {u"\u05D0\u05D1 12", {0, 1, 2}},
        {u"car \u05D0\u05D1\u05D2 xyz", {0, 1, 2}},
        {u"\u0627\u0628 12 \u0661\u0662 \u0663,\u0664", {0, 1, 2}},
        {u"\u05D0 1,2 + 3.5% - 7:30", {0, 1, 2}},
        {u"abc \u05E9\u05DC\u05D5\u05DD 123 def", {0, 1, 2}},
        {u"he said \u201C\u05E9\u05DC\u05D5\u05DD\u201D twice", {0, 1, 2}},
        {u"\u05D0 \u202Aabc \u05D1\u202C d", {0, 1, 2}},
        {u"ab \u202B\u05D0  \u202C", {0, 1, 2}},
        {u"\u05D0 \u202Eabc\u202C def", {0, 1, 2}},
        {u"\u0627\u0661,\u0662 x", {0, 1, 2}},
        {u"\u05D0\tb c\t\u05D1", {0, 1, 2}},
        {u"\u0645\u0631\u062D\u0628\u0627 world 2024 \u05D0\u05D1 ", {0, 1, 2}},
        {u"1 2 3 \u05D0 4 5", {0, 1, 2}},
        {u"\u05D0\u05B0\u05B1 a\u0301b", {0, 1, 2}},
        {u"\u05D0+\u202B\u2029", {0, 1, 2}},
        {u"\u05D0 \u202Eab\u2029", {0, 1, 2}},
        {u"\u05D0\u202A1\u2029", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        for (uint32_t dir : c.directions) {
            SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << " direction " << dir);
            const Resolved ours = Ours(c.text, dir);
            const Resolved ref = FriBidi(c.text, dir);
            EXPECT_EQ(ours.levels, ref.levels);
            EXPECT_EQ(ours.visual, ref.visual);
        }
    }
}

} // namespace
