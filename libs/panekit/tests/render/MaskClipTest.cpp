// Coverage masks under the clip region and the writer's modes: every pixel
// ends as the pixel writer would leave it, whatever shortcut the mask takes.
#include <random>
#include <vector>

#include "DrawFixture.h"

namespace {

class MaskClipTest : public DrawFixture {
protected:
    // The pixel writer's blend of source s over d in mode 1.
    static uint32_t Blend1(uint32_t s, uint32_t d)
    {
        const uint32_t a = s >> 24;
        const uint32_t dA = d >> 24;
        uint32_t out = (dA + Div255((255 - dA) * a)) << 24;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Div255(a * ((s >> shift) & 0xFF) + (255 - a) * ((d >> shift) & 0xFF)) << shift;
        return out;
    }
};

TEST_F(MaskClipTest, MatchesThePixelWriter)
{
    enum Setup { kNone, kClipRect, kExcludeRect, kCopy };
    const RECT box{2, 1, 5, 3};
    const uint32_t rgb = 0x00336699;
    // Six by four coverage bytes, with 0, 255 and partial values.
    const uint8_t cov[] = {0, 255, 128, 1, 254, 0, 64, 0, 255, 200, 3, 90,
                           255, 255, 0, 0, 17, 255, 9, 100, 0, 255, 77, 0};
    for (Setup setup : {kNone, kClipRect, kExcludeRect, kCopy}) {
        m_draw->DrawClipPop();
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x)
                Px(x, y) = (uint32_t(40 * x + 30 * y) << 24) | 0x00A0B0C0u;
        m_draw->DrawClipPush();
        if (setup == kClipRect)
            m_draw->DrawClipRect(box);
        if (setup == kExcludeRect)
            m_draw->DrawClipExcludeRect(box);
        m_draw->DrawSetBlending(setup != kCopy);
        m_draw->DrawSetTextColor(ValueOf(0xFF000000u | rgb));
        m_draw->DrawMask(MSGS_DrawMask{1, 1, 4, 6, 6, cov});
        m_draw->DrawSetBlending(true);
        for (int32_t y = 0; y < int32_t(kH); ++y) {
            for (int32_t x = 0; x < int32_t(kW); ++x) {
                const uint32_t before = (uint32_t(40 * x + 30 * y) << 24) | 0x00A0B0C0u;
                const bool inMask = x >= 1 && x < 7 && y >= 1 && y < 5;
                const bool inBox = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
                const bool admitted = setup == kClipRect ? inBox : setup == kExcludeRect ? !inBox : true;
                uint32_t expected = before;
                if (inMask && admitted) {
                    const uint32_t s = (uint32_t(cov[(y - 1) * 6 + (x - 1)]) << 24) | rgb;
                    expected = (setup == kCopy || (s >> 24) == 255) ? s : Blend1(s, before);
                }
                EXPECT_EQ(Px(x, y), expected) << "setup " << setup << " at " << x << "," << y;
            }
        }
    }
}

// Random coverage over random pixels, at every width from one pixel to a few
// runs of four and with the mask hanging off the left, top and right edges:
// the unclipped road through whole runs and ragged ends writes what the pixel
// writer does when a cut-out corner, which no mask reaches, keeps the mask on the
// per-pixel road.
TEST_F(MaskClipTest, RandomCoverageMatchesThePixelWriter)
{
    constexpr uint32_t kWide = 24;
    constexpr uint32_t kTall = 10;
    Bind(kWide, kTall);
    std::mt19937 rng(11);
    const RECT corner{int32_t(kWide) - 1, int32_t(kTall) - 1, int32_t(kWide) - 1, int32_t(kTall) - 1};
    for (int32_t columns = 1; columns <= 19; ++columns) {
        for (int32_t x : {-3, 0, 2, int32_t(kWide) - columns + 2}) {
            const int32_t rows = 7;
            const int32_t pitch = columns + 3;
            const int32_t y = x < 0 ? -2 : 1;
            std::vector<uint8_t> cov(size_t(pitch * rows));
            for (uint8_t& c : cov) {
                // Zero and full coverage come in runs as in glyphs.
                const uint32_t pick = rng() % 4;
                c = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(rng());
            }
            std::vector<uint32_t> before(kWide * kTall);
            for (uint32_t& px : before)
                px = uint32_t(rng());
            const uint32_t text = 0xFF000000u | uint32_t(rng());
            std::vector<uint32_t> written[2];
            for (int road = 0; road < 2; ++road) {
                for (uint32_t i = 0; i < kWide * kTall; ++i)
                    Px(int32_t(i % kWide), int32_t(i / kWide)) = before[i];
                m_draw->DrawClipPush();
                if (road == 1)
                    m_draw->DrawClipExcludeRect(corner);
                m_draw->DrawSetTextColor(ValueOf(text));
                m_draw->DrawMask(MSGS_DrawMask{x, y, rows, columns, pitch, cov.data()});
                m_draw->DrawClipPop();
                for (uint32_t i = 0; i < kWide * kTall; ++i)
                    written[road].push_back(Px(int32_t(i % kWide), int32_t(i / kWide)));
            }
            EXPECT_EQ(written[0], written[1]) << columns << " columns at x " << x;
            // And the writer's road itself is the mode 1 blend.
            for (uint32_t i = 0; i + 1 < kWide * kTall; ++i) {
                const int32_t c = int32_t(i % kWide) - x;
                const int32_t r = int32_t(i / kWide) - y;
                const bool inMask = c >= 0 && c < columns && r >= 0 && r < rows;
                const uint32_t s = inMask ? (uint32_t(cov[size_t(r * pitch + c)]) << 24) | (text & 0xFFFFFFu) : 0;
                const uint32_t expected = !inMask || (s >> 24) == 0 ? before[i] : (s >> 24) == 255 ? s : Blend1(s, before[i]);
                ASSERT_EQ(written[1][i], expected) << columns << " columns at x " << x << ", pixel " << i;
            }
        }
    }
}

}  // namespace
