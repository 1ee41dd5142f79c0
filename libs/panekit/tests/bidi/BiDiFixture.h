#pragma once
// The algorithm object with the class table of panekit's embedded pack: the
// core objects, the pack manager and the resource manager in their slots.
// Texts become the layout's character records and an identity visual order.

#include "../PackRscFixture.h"

#include <string>
#include <vector>

class BiDiFixture : public PackRscFixture {
protected:
    void SetUp() override
    {
        PackRscFixture::SetUp();
        m_bidi.Reset(MakeBiDi());
        ASSERT_TRUE(m_bidi);
    }
    void TearDown() override
    {
        m_bidi.Reset();
        m_chars.Reset();
        m_order.Reset();
        PackRscFixture::TearDown();
    }

    // Fills the character records and the identity order from the text.
    void Load(const std::u16string& text)
    {
        m_chars.Reset(MakeArray(sizeof(TEXTCHAR), 256, 0));
        m_order.Reset(MakeArray(sizeof(uint32_t), 256, 0));
        for (uint32_t i = 0; i < text.size(); ++i) {
            TEXTCHAR c{};
            c.key = GLYPHKEY{0, 1, 20, static_cast<uint16_t>(text[i])};
            c.index = i;
            m_chars->ArrayAppend(&c, 1);
            m_order->ArrayAppend(&i, 1);
        }
    }

    // Resolves the whole text as one paragraph.
    bool Resolve(uint32_t direction)
    {
        m_change = 7;
        m_reorder = 7;
        return m_bidi->BiDiResolve(m_chars.Get(), m_order.Get(), 0, m_order->ArrayCount(), direction, &m_change,
                                   &m_reorder);
    }
    void ReorderAll() { m_bidi->BiDiReorder(m_chars.Get(), m_order.Get(), 0, m_order->ArrayCount()); }

    TEXTCHAR& Char(uint32_t i) { return static_cast<TEXTCHAR*>(m_chars->ArrayData())[i]; }
    uint32_t OrderAt(uint32_t pos) { return static_cast<uint32_t*>(m_order->ArrayData())[pos]; }

    // The levels of the characters still in the order, by position.
    std::vector<int> Levels()
    {
        std::vector<int> out;
        for (uint32_t p = 0; p < m_order->ArrayCount(); ++p)
            out.push_back(Char(OrderAt(p)).level);
        return out;
    }
    // The characters as the order shows them.
    std::u16string Visual()
    {
        std::u16string out;
        for (uint32_t p = 0; p < m_order->ArrayCount(); ++p)
            out += static_cast<char16_t>(Char(OrderAt(p)).key.ch);
        return out;
    }

    ObjRef<IBiDi> m_bidi;
    ObjRef<IArray> m_chars;
    ObjRef<IArray> m_order;
    int32_t m_change = 0;
    uint8_t m_reorder = 0;
};
