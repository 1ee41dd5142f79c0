// The rich-text edit: the code editor on its owner's string, without gutter,
// numbers and automatic scrolling. The control is 200 by 120 pixels; lines
// of the 10-pixel test font start at x 4 and lie 16 pixels apart from y 8.

#include "CodeEditFixture.h"

namespace {

constexpr int32_t kX0 = 4;
constexpr int32_t kY0 = 8;
constexpr int32_t kPitch = 16;

class RTEditTest : public CodeEditFixture {
protected:
    IMLTextCtl* Make(IStr* text)
    {
        const CTRLLOC loc = CtlAt(0, 0, 200, 120);
        IMLTextCtl* e = MakeRTEdit(top, 9, &loc, text);
        EXPECT_NE(e, nullptr);
        e->CtlSetNotify(&notices);
        LayOut(400, 300);
        Draw(e);
        return e;
    }
    static std::u16string Of(IStr* s) { return s->StrText(); }

    NoticeCounter notices;
};

TEST_F(RTEditTest, TheOwnersStringTakesLineFeedsAtOnceAndHoldsTheEdits)
{
    ObjRef<IStr> owned(MakeStr(u"ab\r\ncd"));
    IMLTextCtl* e = Make(owned.Get());
    EXPECT_EQ(Of(owned.Get()), u"ab\ncd");
    EXPECT_EQ(e->MLTextGetText(), owned.Get());
    EXPECT_EQ(fonts.asked, (std::vector<std::u16string>{u"(default)"}));
    EXPECT_EQ(fonts.font.size, 16);
    EXPECT_EQ(fonts.font.runs, (std::vector<std::u16string>{u"ab\n", u"cd"}));
    EXPECT_TRUE(codeDraw.anchored.empty());   // no line numbers
    Key(e, u'!');   // the caret starts at the end
    EXPECT_EQ(Of(owned.Get()), u"ab\ncd!");
    EXPECT_EQ(notices.changed, 1);
    ObjRef<IStr> other(MakeStr(u"x\ry"));
    e->MLTextSetText(other.Get());
    EXPECT_EQ(Of(other.Get()), u"x\ny");
    Key(e, KEY_BACK);
    EXPECT_EQ(Of(other.Get()), u"x\n");
    EXPECT_EQ(Of(owned.Get()), u"ab\ncd!");
    e->Release();
}

TEST_F(RTEditTest, WithoutAStringNothingIsDrawnAndKeysAndClicksAreIgnored)
{
    IMLTextCtl* e = Make(nullptr);
    EXPECT_TRUE(fonts.font.runs.empty());
    Key(e, u'a');
    Mouse(e, MC_LDOWN, kX0, kY0);
    EXPECT_EQ(e->MLTextGetText(), nullptr);
    EXPECT_EQ(notices.changed, 0);
    e->Release();
}

TEST_F(RTEditTest, ClicksAndDragsSelectWithoutScrollingAndDoubleClicksSelectAll)
{
    ObjRef<IStr> owned(MakeStr(u"abc\ndef"));
    IMLTextCtl* e = Make(owned.Get());
    Mouse(e, MC_LDOWN, kX0 + 12, kY0 + 2);
    Mouse(e, MC_LDRAG, kX0 + 12, 200);   // below the control: no timer
    EXPECT_TRUE(timers.added.empty());
    EXPECT_EQ(winMgr.capture, nullptr);
    Key(e, 3);
    EXPECT_EQ(winMgr.clip, u"bc\ndef");
    Mouse(e, MC_LDBLCLK, kX0 + 12, kY0 + 2);
    Key(e, 3);
    EXPECT_EQ(winMgr.clip, u"abc\ndef");
    // No double-click mark: the release that follows selects from the anchor 0.
    Mouse(e, MC_LUP, kX0 + 12, kY0 + kPitch + 2);
    Key(e, 3);
    EXPECT_EQ(winMgr.clip, u"abc\nd");
    e->Release();
}

TEST_F(RTEditTest, LoadStoreAndTicksAreNotAnswered)
{
    ObjRef<IStr> owned(MakeStr(u"ab"));
    IMLTextCtl* e = Make(owned.Get());
    ObjRef<IStr> other(MakeStr(u"zz"));
    EXPECT_FALSE(e->MLTextLoad(other.Get()));
    EXPECT_FALSE(e->MLTextStore(other.Get()));
    EXPECT_EQ(Of(other.Get()), u"zz");
    EXPECT_EQ(e->Msg(MSG_TimeTick, MsgParm(10)), nullptr);
    EXPECT_TRUE(e->MLTextIsMLText());
    e->Release();
}

TEST_F(RTEditTest, TheWheelScrollsThreeLines)
{
    std::u16string text;
    for (int k = 0; k < 20; ++k)
        text += std::u16string(1, char16_t(u'a' + k)) + u"\n";
    ObjRef<IStr> owned(MakeStr(text.c_str()));
    IMLTextCtl* e = Make(owned.Get());
    Mouse(e, MC_WHEEL, kX0, kY0, -120);
    Draw(e);
    EXPECT_EQ(fonts.font.runs.front(), u"d\n");
    e->Release();
}

}  // namespace
