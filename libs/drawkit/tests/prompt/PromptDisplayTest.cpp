// The prompt box on the X server: it opens beside the point it is given,
// draws its text in black on its face, and a progress message fills its bar.
// With KV_DISPLAY_HOLD_MS set the box stays up that long to be looked at.

#include "PromptFixture.h"

namespace {

// The bar's colour value 0xFFFF0000 is blue to the renderer, which reads
// colour values with red in the low byte; pixels hold red high.
constexpr uint32_t kBarPixel = 0xFF0000FFu;

class PromptDisplay : public PromptFixture {
protected:
    IImage* BoxImage() { return static_cast<IImage*>(BoxWindow()->Msg(MSG_DrawGetImage, nullptr)); }
    int CountPixels(uint32_t colour, const RECT& r)
    {
        IImage* img = BoxImage();
        int n = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                n += PicturePx(img, x, y) == colour;
        return n;
    }
};

TEST_F(PromptDisplay, PromptDisplayShowsTextAndAFullProgressBar)
{
    const MSGS_CmdMgrPromptAt at{m_win, 40, 30};
    Send(MSG_CmdMgrPromptAt, &at);
    Send(MSG_CmdMgrPrompt, u"Command: ");
    Send(MSG_CmdMgrEcho, u"LINE");
    ASSERT_NE(BoxWindow(), nullptr);
    Settle();
    ASSERT_NE(BoxImage(), nullptr);
    const RECT text{1, 1, CCmdRcvr::kWidth - 2, CCmdRcvr::kHeight - 2};
    EXPECT_GT(CountPixels(0xFF000000u, text), 20) << "the text is drawn";
    const uint32_t face = PicturePx(BoxImage(), CCmdRcvr::kWidth - 4, 2);
    EXPECT_NE(face, 0xFF000000u);
    Hold();

    const MSGS_CmdMgrShowProgress progress{7};
    Send(MSG_CmdMgrShowProgress, &progress);
    Settle();
    // The bar runs from 4 inside the left edge to 4 inside the right one.
    const RECT bar{1 + 4, 1 + 4, CCmdRcvr::kWidth - 2 - 4, CCmdRcvr::kHeight - 2 - 4};
    const int area = (bar.right - bar.left + 1) * (bar.bottom - bar.top + 1);
    EXPECT_GE(CountPixels(kBarPixel, bar), area - (bar.bottom - bar.top + 1));
    EXPECT_EQ(CountPixels(0xFF000000u, text), 0) << "no text over the bar";
    Hold();

    // A total of 0 draws no bar.
    const MSGS_CmdMgrShowProgress none{0};
    Send(MSG_CmdMgrShowProgress, &none);
    Settle();
    EXPECT_EQ(CountPixels(kBarPixel, bar), 0);
}

} // namespace
