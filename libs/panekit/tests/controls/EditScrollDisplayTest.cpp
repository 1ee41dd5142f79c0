// An edit field and a scroll bar in a real window: keys typed through the
// window manager reach the focused field and show in the window's picture,
// and the bar's thumb follows its position. Setting KV_DISPLAY_HOLD_MS keeps
// the window up and its loop running that long, so that keys can be typed
// into it from outside and the screen looked at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../window/WinFixture.h"

namespace {

uint32_t Px(IImage* img, int32_t x, int32_t y)
{
    IMGBITS* b = img->ImgGetBits();
    return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
}

std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += *s < 0x80 ? char(*s) : '?';
    return out;
}

// How many pixels of the rectangle differ between two pictures.
int Changed(IImage* a, IImage* b, const RECT& r)
{
    int n = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            n += Px(a, x, y) != Px(b, x, y);
    return n;
}

} // namespace

class EditScrollDisplay : public WinFixture {
protected:
    IImage* WinImage() { return static_cast<IImage*>(m_win->Msg(MSG_DrawGetImage, nullptr)); }
    void Repaint()
    {
        m_win->Msg(MSG_WinLayout, nullptr);
        m_win->Msg(MSG_WinPaintFrame, nullptr);
        m_win->Msg(MSG_WinUpdate, nullptr);
    }
    // Runs the loop for the time KV_DISPLAY_HOLD_MS names, if any.
    void Hold()
    {
        const char* hold = std::getenv("KV_DISPLAY_HOLD_MS");
        if (!hold)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
        constexpr uint32_t kWaitMs = 10;
        while (std::chrono::steady_clock::now() < end) {
            hk::HostMsg m{};
            if (hk::DisplayWait(&m, kWaitMs) == 1)
                RunWinLib(&m);
        }
    }
};

TEST_F(EditScrollDisplay, TypedKeysShowInTheFocusedFieldAndTheThumbFollowsThePosition)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    ASSERT_NE(maker, nullptr);
    IMObject* first = maker->MakeMgrRunScript(m_win, u"EDIT 1,PARENT,20,20,300,26,0,\"Name: \"\n"
                                                     u"SCROLLBAR 2,PARENT,20,70,300,18,0\n"
                                                     u"END\n");
    ASSERT_NE(first, nullptr);
    auto* edit = AsView<IEditCtl>(first);
    auto* bar = AsView<IScrollBarCtl>(static_cast<IMObject*>(m_win->Msg(MSG_DbFindChildId, MsgParm(2))));
    ASSERT_NE(bar, nullptr);
    KvWinMgr()->Msg(MSG_WinMgrSetFocus, edit);
    Repaint();
    ObjRef<IImage> before(MakeImage(WinImage()));

    edit->CtlKey(KEY_END);
    for (char16_t c : std::u16string(u"Korvane"))
        EXPECT_TRUE(KvWinMgr()->WinMgrKey(c));
    EXPECT_EQ(std::u16string(edit->EditGetText()), u"Name: Korvane");
    bar->ScrollSetPos(80);
    Repaint();
    EXPECT_GT(Changed(before.Get(), WinImage(), *edit->CtlGetRect()), 0);
    EXPECT_GT(Changed(before.Get(), WinImage(), *bar->CtlGetRect()), 0);

    Hold();
    if (std::getenv("KV_DISPLAY_HOLD_MS"))
        std::fprintf(stderr, "field text after the hold: \"%s\"\n", Narrow(edit->EditGetText()).c_str());
}
