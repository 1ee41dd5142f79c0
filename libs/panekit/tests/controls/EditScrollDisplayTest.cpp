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

std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += *s < 0x80 ? char(*s) : '?';
    return out;
}

} // namespace

class EditScrollDisplay : public WinFixture {};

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
    EXPECT_GT(ChangedPixels(before.Get(), WinImage(), *edit->CtlGetRect()), 0);
    EXPECT_GT(ChangedPixels(before.Get(), WinImage(), *bar->CtlGetRect()), 0);

    Hold();
    if (std::getenv("KV_DISPLAY_HOLD_MS"))
        std::fprintf(stderr, "field text after the hold: \"%s\"\n", Narrow(edit->EditGetText()).c_str());
}
