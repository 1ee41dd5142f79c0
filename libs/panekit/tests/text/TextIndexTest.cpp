// The text layout writing into the real character index: every laid-out
// character of a mixed left-to-right and right-to-left line can be hit and
// the keys move over the real boxes.

#include "TextFixture.h"

#include <string>

#define HA u"\u05D0"
#define HB u"\u05D1"

namespace {

class TextIndexTest : public TextFixture {
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        m_real.Reset(MakeTxIndex(&m_spec));
        ASSERT_TRUE(m_real);
    }
    void TearDown() override
    {
        m_real.Reset();
        TextFixture::TearDown();
    }
    // Lays the text out on one line, indexes it into the double (which keeps
    // the count) and the real index.
    void LayOut(const std::u16string& text)
    {
        m_text->TextSetRect(RECT{10, 30, 1009, 2000});
        ASSERT_TRUE(m_text->TextLayout(m_draw.Draw(), text.c_str(), true));
        m_text->TextIndex(m_index.Index());
        m_text->TextIndex(m_real.Get());
    }

    TXSELSPEC m_spec{};
    ObjRef<ITxIndex> m_real;
};

TEST_F(TextIndexTest, EveryLaidOutCharacterIsHitOnItsReadingSide)
{
    LayOut(u"ab " HA HB u" 12");
    const TXIDXENTRY* e = m_real->TxIdxData();
    ASSERT_EQ(m_index.entries.size(), 8u);
    for (size_t k = 0; k < m_index.entries.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(e[k].index, m_index.entries[k].index);
        const bool rtl = e[k].flags & TXIDX_RTL;
        // A character starts on its left in a left-to-right run, on its
        // right in a right-to-left one.
        const int32_t x = rtl ? e[k].box.right - 1 : e[k].box.left + 1;
        m_real->TxIdxMouse(MC_LDOWN, x, e[k].box.top + 2);
        EXPECT_EQ(m_spec.start, e[k].index);
        EXPECT_EQ(m_spec.end, e[k].index);
    }
}

TEST_F(TextIndexTest, KeysMoveOverTheRealBoxes)
{
    LayOut(u"ab " HA HB u" 12");
    m_real->TxIdxMouse(MC_LDOWN, 0, 0);   // above the line: the start
    EXPECT_EQ(m_spec.end, 0);
    EXPECT_TRUE(m_real->TxIdxKey(KEY_RIGHT));
    EXPECT_EQ(m_spec.end, 1);
    EXPECT_TRUE(m_real->TxIdxKey(KEY_END));
    EXPECT_EQ(m_spec.end, 8);
    EXPECT_TRUE(m_real->TxIdxKey(KEY_HOME));
    EXPECT_EQ(m_spec.end, 0);
    EXPECT_TRUE(m_real->TxIdxKey(1));
    EXPECT_EQ(m_spec.start, 0);
    EXPECT_EQ(m_spec.end, 8);
}

}  // namespace
