// The text editor in a window on a real X server, typed into by another X
// client (xdotool) as a user would: the keys reach the focused editor, the
// line numbers and the text show in the window's picture. With
// KV_TEXTEDIT_SHOTS naming a folder, a picture of the screen (import
// -window root) is left there after the typing, to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <string>

#include "../window/WinFixture.h"

namespace {

constexpr CTRLLOC kWholeWindow{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};

std::u16string StoredLf(ITextEdit* e)
{
    ObjRef<IStr> s(MakeStr());
    e->MLTextStore(s.Get());
    s->StrSetLineEnds(STR_LE_LF);
    return s->StrText();
}

} // namespace

class TextEditDisplay : public WinFixture {
protected:
    bool ClickAt(int32_t x, int32_t y)
    {
        return RunXClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_TEXTEDIT_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(TextEditDisplay, KeysTypedByAnotherClientShowInTheEditorDisplay)
{
    ITextEdit* e = MakeTextEdit(m_win, 1, &kWholeWindow);
    ASSERT_NE(e, nullptr);
    e->CtlSetFilePath(u"/tmp/typed.cpp");
    ObjRef<IStr> text(MakeStr(u"int main()\r\n{\r\n"));
    e->MLTextLoad(text.Get());
    Repaint();
    Settle();

    // A click below the text puts the caret at its end.
    RECT s{};
    e->Msg(MSG_CtlSRect, &s);
    ASSERT_TRUE(ClickAt(s.left + 120, s.top + 150)) << "xdotool is missing or failed: scripts/deps.sh installs it";
    Settle();
    ASSERT_TRUE(RunXClient({"xdotool", "type", "--delay", "20", "    return 0;"}));
    ASSERT_TRUE(RunXClient({"xdotool", "key", "Return", "braceright"}));
    EXPECT_TRUE(RunUntil([&] { return StoredLf(e) == u"int main()\n{\n    return 0;\n}"; }));
    EXPECT_EQ(StoredLf(e), u"int main()\n{\n    return 0;\n}");
    Repaint();
    Settle();
    Shot("textedit-typed.png");

    // The fourth row holds its number and the brace in the picture: dark
    // pixels on white right of the gutter.
    IImage* img = WinImage();
    const RECT* r = e->CtlGetRect();
    int dark = 0;
    for (int32_t y = r->top + 2 + 3 * 20; y < r->top + 2 + 4 * 20; ++y)
        for (int32_t x = r->left + 54; x < r->left + 54 + 20; ++x)
            dark += ((PicturePx(img, x, y) >> 8) & 0xFF) < 0x80;
    EXPECT_GT(dark, 0);
    Hold();
}
