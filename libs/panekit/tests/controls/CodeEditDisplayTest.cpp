// A code editor in a real window with the real monospaced font: keys typed
// through the window manager reach the focused editor, wrap and show in the
// window's picture. Setting KV_DISPLAY_HOLD_MS keeps the window up and its
// loop running that long, so that keys can be typed into it from outside
// and the screen looked at; the text it then holds is printed.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../window/WinFixture.h"

namespace {

// Pixels of the rectangle darker than mid grey: drawn text.
int DarkPixels(IImage* img, const RECT& r)
{
    constexpr uint32_t kMidGrey = 0x80;
    int n = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            n += ((PicturePx(img, x, y) >> 8) & 0xFF) < kMidGrey;
    return n;
}

std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace

class CodeEditDisplay : public WinFixture {
protected:
    static std::u16string Stored(IMLTextCtl* e)
    {
        ObjRef<IStr> s(MakeStr());
        e->MLTextStore(s.Get());
        s->StrSetLineEnds(STR_LE_LF);
        return s->StrText();
    }
};

TEST_F(CodeEditDisplay, TypedKeysWrapAndShowInTheFocusedEditor)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    ASSERT_NE(maker, nullptr);
    IMObject* made = maker->MakeMgrRunScript(m_win, u"CODEEDIT 1,PARENT,10,10,380,200,0\nEND\n");
    ASSERT_NE(made, nullptr);
    auto* edit = AsView<IMLTextCtl>(made);
    ObjRef<IStr> text(MakeStr(u"int main()\r\n{\r\n"));
    edit->MLTextLoad(text.Get());
    KvWinMgr()->Msg(MSG_WinMgrSetFocus, edit);
    Repaint();
    const RECT area = *edit->CtlGetChildArea();
    const RECT textArea{area.left + 70, area.top + 4, area.right - 4, area.bottom - 4};
    const int before = DarkPixels(WinImage(), textArea);
    EXPECT_GT(before, 0);

    for (char16_t c : std::u16string(u"    return 0; // a comment long enough to wrap at one of its spaces"))
        KvWinMgr()->WinMgrKey(c);
    KvWinMgr()->WinMgrKey(KEY_ENTER);
    KvWinMgr()->WinMgrKey(u'}');
    Repaint();
    EXPECT_EQ(Stored(edit),
              u"int main()\n{\n    return 0; // a comment long enough to wrap at one of its spaces\n}");
    EXPECT_GT(DarkPixels(WinImage(), textArea), before);

    Hold();
    if (std::getenv("KV_DISPLAY_HOLD_MS"))
        std::fprintf(stderr, "editor text after the hold: \"%s\"\n", Narrow(Stored(edit)).c_str());
}
