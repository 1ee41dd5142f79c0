/*
 * Tests the keyword recogniser, which is fed one character at a time. A word is matched by
 * resetting, stepping each character, then stepping a zero that ends the word and answers its
 * kind. The fixture makes a recogniser before each test and releases it after. Kind wraps that
 * reset-step-end sequence and checks that each character step answers 0. The tests cover the table
 * loaded by FKwAddCpp, duplicate additions, the 16-bit limit on kinds, the dead state after a
 * failed step or a finished word, growth of node storage, and refused null keywords.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <string>

#include "KvCoreFixture.h"

namespace {

class FastKeyword : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        // The argument is the grow step; 0 is passed here, while the growth test passes 8 to force
        // many grows.
        m_kw = MakeFastKeyword(0);
        ASSERT_NE(m_kw, nullptr);
    }
    void TearDown() override
    {
        if (m_kw)
            m_kw->Release();
        KvCoreFixture::TearDown();
    }

    // Feeds a whole word and its end; the answer of the end step.
    uint32_t Kind(const std::u16string& word)
    {
        m_kw->FKwReset();
        for (char16_t c : word)
            EXPECT_EQ(m_kw->FKwStep(c), 0u);
        // Stepping 0 ends the word, and only then is its kind answered; a prefix like "retur" or a
        // longer word like "returns" answers 0.
        return m_kw->FKwStep(0);
    }

    IFastKeyword* m_kw = nullptr;
};

TEST_F(FastKeyword, BuiltInTableAnswersKindsOfWholeWordsOnly)
{
    m_kw->FKwAddCpp();
    struct Case {
        const char16_t* word;
        uint32_t kind;
    };
    // Matching is exact and case-sensitive, so "Return" answers 0. "do" and "double" are separate
    // keywords. "\xFFFF" and "zzz" are characters outside the table.
    const Case cases[] = {
        {u"return", 100}, {u"returns", 0}, {u"retur", 0}, {u"Return", 0},
        {u"do", 100}, {u"double", 100}, {u"#if", 2}, {u"#ifdef", 2}, {u"#include", 1},
        {u"#import", 4000}, {u"MSGFWDBASE", 3000}, {u"MSGFWD", 3000}, {u"MSGP", 1000},
        {u"IM_RTN_TRUE", 2000}, {u"@sychronized", 4000}, {u"id", 4000}, {u"if", 100},
        {u"i", 0}, {u"", 0}, {u"wchar_t", 100}, {u"reinterpret_cast", 100},
        {u"\xFFFF", 0}, {u"zzz", 0},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE takes a narrow string, so each UTF-16 unit is copied into a char; this only
        // labels a failing case.
        SCOPED_TRACE(std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word)));
        EXPECT_EQ(Kind(c.word), c.kind);
    }
}

TEST_F(FastKeyword, AddingAKeywordTwiceKeepsTheFirstKind)
{
    EXPECT_TRUE(m_kw->FKwAdd(u"while", 100));
    // The second addition answers false and leaves kind 100 in place.
    EXPECT_FALSE(m_kw->FKwAdd(u"while", 7));
    EXPECT_EQ(Kind(u"while"), 100u);
    // Only the low 16 bits of a kind are kept.
    EXPECT_TRUE(m_kw->FKwAdd(u"wide", 0x12345));
    // Only the low 16 bits survive: 0x12345 & 0xFFFF = 0x2345.
    EXPECT_EQ(Kind(u"wide"), 0x2345u);
    EXPECT_EQ(Kind(u"whil"), 0u);
}

TEST_F(FastKeyword, StepsAfterAFailureAnswerZeroUntilReset)
{
    m_kw->FKwAdd(u"ab", 5);
    m_kw->FKwReset();
    // 'x' starts no keyword, so the match fails and the later 'a', 'b' and end steps answer 0 even
    // though "ab" is a keyword; only FKwReset clears this state.
    EXPECT_EQ(m_kw->FKwStep(u'x'), 0u);
    EXPECT_EQ(m_kw->FKwStep(u'a'), 0u);
    EXPECT_EQ(m_kw->FKwStep(u'b'), 0u);
    EXPECT_EQ(m_kw->FKwStep(0), 0u);
    // A finished word also stays finished.
    EXPECT_EQ(Kind(u"ab"), 5u);
    // Once the end step has answered 5, a further end step answers 0.
    EXPECT_EQ(m_kw->FKwStep(0), 0u);
    m_kw->FKwReset();
    EXPECT_EQ(m_kw->FKwStep(0), 0u);   // an empty word is no keyword
}

TEST_F(FastKeyword, EmptyRecogniserKnowsNoWord)
{
    EXPECT_EQ(Kind(u"if"), 0u);
    EXPECT_EQ(Kind(u""), 0u);
}

TEST_F(FastKeyword, ManyKeywordsBeyondTheGrowStep)
{
    // A small grow step forces the node storage to grow between additions.
    IFastKeyword* kw = MakeFastKeyword(8);
    ASSERT_NE(kw, nullptr);
    std::u16string words[300];
    for (int i = 0; i < 300; ++i) {
        std::u16string w = u"k";
        // Each word is "k" followed by the base-26 digits of i*7919+13, least significant first.
        // For i = 1, v = 7932 gives 7932 % 26 = 2 ('c'), 305 % 26 = 19 ('t') and 11 ('l'), so the
        // word is "kctl". Distinct v give distinct words, and v is never 0.
        for (int v = i * 7919 + 13; v; v /= 26)
            w += static_cast<char16_t>(u'a' + v % 26);
        words[i] = w;
        EXPECT_TRUE(kw->FKwAdd(w.c_str(), static_cast<uint32_t>(i + 1)));
    }
    for (int i = 0; i < 300; ++i) {
        kw->FKwReset();
        for (char16_t c : words[i])
            kw->FKwStep(c);
        // Kinds 1 to 300 are nonzero and fit in 16 bits, so each word must answer exactly its own
        // i + 1.
        EXPECT_EQ(kw->FKwStep(0), static_cast<uint32_t>(i + 1));
    }
    kw->Release();
}

TEST_F(FastKeyword, NullKeywordIsRefused)
{
    EXPECT_FALSE(m_kw->FKwAdd(nullptr, 1));
    EXPECT_EQ(m_kw->Msg(MSG_FKwAdd, nullptr), nullptr);
    // An unknown message id also answers null.
    EXPECT_EQ(m_kw->Msg(0x56FF, nullptr), nullptr);
}

} // namespace
