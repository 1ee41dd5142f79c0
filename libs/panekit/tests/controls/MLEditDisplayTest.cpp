// A multi-line edit in a real window: a click gives it the focus, typed
// keys and Enter reach it through the window manager and show in the
// window's picture, and the bar appears once the lines no longer fit.
// Setting KV_DISPLAY_HOLD_MS keeps the window up and its loop running that
// long, so that keys can be typed into it from outside and the screen looked
// at; the text is then printed.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../window/WinFixture.h"

namespace {

std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += *s == u'\n' ? std::string("\\n") : std::string(1, *s < 0x80 ? char(*s) : '?');
    return out;
}

} // namespace

class MLEditDisplay : public WinFixture {};

TEST_F(MLEditDisplay, TypedLinesShowInTheEditAndTheBarComesWhenTheyNoLongerFit)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    ASSERT_NE(maker, nullptr);
    auto* edit = AsView<IMLTextCtl>(maker->MakeMgrRunScript(m_win, u"MLEDIT 1,PARENT,20,20,360,120,0\nEND\n"));
    ASSERT_NE(edit, nullptr);
    Repaint();
    ObjRef<IImage> before(MakeImage(WinImage()));

    // A press inside the empty edit gives it the keyboard.
    const RECT r = *edit->CtlGetRect();
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, r.left + 30, r.top + 10);
    Mouse(hk::HM_LBUTTONUP, 0, r.left + 30, r.top + 10);
    EXPECT_EQ(KvWinMgr()->Msg(MSG_WinMgrGetKeyTarget, nullptr), edit);
    std::u16string want;
    for (int line = 1; line <= 8; ++line) {
        const std::u16string text = u"line " + std::u16string(1, char16_t(u'0' + line));
        for (char16_t c : text)
            EXPECT_TRUE(KvWinMgr()->WinMgrKey(c));
        EXPECT_TRUE(KvWinMgr()->WinMgrKey(KEY_ENTER));
        want += text + u"\n";
    }
    EXPECT_EQ(std::u16string(edit->MLTextGetText()->StrText()), want);
    Repaint();
    EXPECT_GT(ChangedPixels(before.Get(), WinImage(), r), 0);
    // Eight lines and the caret's empty one do not fit 120 pixels: the bar
    // covers the right edge.
    IMObject* bar = static_cast<IMObject*>(edit->Msg(MSG_DbFindChildId, MsgParm(2)));
    EXPECT_EQ(edit->CtlFindXY(r.right - 8, r.top + 40), bar);

    Hold();
    if (std::getenv("KV_DISPLAY_HOLD_MS"))
        std::fprintf(stderr, "edit text after the hold: \"%s\"\n", Narrow(edit->MLTextGetText()->StrText()).c_str());
}
