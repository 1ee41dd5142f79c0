// Templates building styled controls in a real window on the headless
// display: the window paints its style background, the group box its frame,
// the label its text and the image control its picture.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <string>
#include <unistd.h>

#include "../window/WinFixture.h"

namespace {

// Swaps byte 0 with byte 2 and keeps bytes 1 and 3, so 0xFF112233 becomes 0xFF332211; this turns a
// style colour into the form PicturePx returns.
uint32_t PixelOf(uint32_t value)
{
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

// Each byte becomes one char16_t, which is right for the ASCII path built here.
std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace

class TemplateWindow : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        // The process id keeps parallel runs from sharing one picture file.
        picturePath = "/tmp/kvstyle-" + std::to_string(getpid()) + ".png";
        ObjRef<IImage> pic(MakeImage(4, 4));
        ASSERT_TRUE(pic);
        IMGBITS* b = pic->ImgGetBits();
        // Every pixel from pixels up to end gets the picture colour.
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p = kPicture;
        ASSERT_TRUE(pic->ImgSaveFileA(picturePath.c_str()));
    }
    void TearDown() override
    {
        unlink(picturePath.c_str());
        WinFixture::TearDown();
    }

    static constexpr uint32_t kPicture = 0xFF20C040u;
    std::string picturePath;
};

TEST_F(TemplateWindow, LabelsAGroupBoxAndAnImagePaintInTheWindow)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(style, nullptr);
    // The box holds the two labels inside its braces; the image control comes after the box, with
    // the picture file's path.
    const std::u16string text = u"GROUPBOX 100,PARENT,10,10,200,120,0,\"Group\"\n"
                                u"{\n"
                                u"LABEL2 101,PARENT,20,40,150,24,0,\"Hello\",NONE\n"
                                u"LABEL 102,PARENT,20,80,150,24,0,\"Plain\",FRAME\n"
                                u"}\n"
                                u"IMAGE 103,PARENT,250,20,40,40,0,\"" + Wide(picturePath) + u"\",NONE\n"
                                u"END\n";
    // The first object made is the group box, id 100.
    IMObject* first = maker->MakeMgrRunScript(m_win, text.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Msg(MSG_DbId, nullptr), MsgParm(100));

    m_win->Msg(MSG_WinLayout, nullptr);
    IImage* img = WinImage();
    ASSERT_NE(img, nullptr);
    // What the background must look like: the window part's gradient, stored
    // as it is whatever the window held before.
    ObjRef<IImage> expected(MakeImage(img));
    ObjRef<IDraw> ref(MakeDraw(expected.Get()));
    const RECT* winRect = m_win->CtlGetRect();
    // Blending off lets the gradient replace the copied pixels outright.
    ref->DrawSetBlending(false);
    ref->DrawGradient(0, style->UIStyleGetColor(UIE_WINDOW, 0, 3), style->UIStyleGetColor(UIE_WINDOW, 0, 4), *winRect);
    // The real window now paints its frame over the same gradient.
    m_win->Msg(MSG_WinPaintFrame, nullptr);

    // Pixels near the corners, away from every control, must match the reference.
    EXPECT_EQ(PicturePx(img, winRect->right - 5, winRect->bottom - 5),
              PicturePx(expected.Get(), winRect->right - 5, winRect->bottom - 5));
    EXPECT_EQ(PicturePx(img, winRect->right - 5, 5), PicturePx(expected.Get(), winRect->right - 5, 5));

    auto* box = static_cast<IControl*>(first);
    const RECT b = *box->CtlGetRect();
    EXPECT_EQ(b.left, winRect->left + 10);
    EXPECT_EQ(b.right, winRect->left + 210);
    // The frame colour is expected in the middle of the box's left edge and in the middle of its
    // bottom edge.
    const uint32_t frame = PixelOf(style->UIStyleGetColor(UIE_BUTTON, kUIStateBody, 2));
    EXPECT_EQ(PicturePx(img, b.left, (b.top + b.bottom) / 2), frame);
    EXPECT_EQ(PicturePx(img, (b.left + b.right) / 2, b.bottom), frame);

    // The label's text changed pixels of the background inside it.
    IDbObject* label = AsView<IDbObject>(first)->DbFirstSL();
    // The label is the box's first child, the one with the text "Hello".
    ASSERT_NE(label, nullptr);
    const RECT l = *static_cast<RECT*>(label->Msg(MSG_CtlGetRect, nullptr));
    int changed = 0;
    for (int32_t y = l.top; y <= l.bottom; ++y)
        for (int32_t x = l.left; x <= l.right; ++x)
            changed += PicturePx(img, x, y) != PicturePx(expected.Get(), x, y);
    EXPECT_GT(changed, 0);

    // The image follows the box in the main list, because it comes after the braces.
    IDbObject* picture = AsView<IDbObject>(first)->DbNextMain();
    ASSERT_NE(picture, nullptr);
    const RECT p = *static_cast<RECT*>(picture->Msg(MSG_CtlGetRect, nullptr));
    // The 4 x 4 picture is drawn at its own size: pixels 0 to 3 in are the picture, while 10 in is
    // still background.
    EXPECT_EQ(PicturePx(img, p.left, p.top), kPicture);
    EXPECT_EQ(PicturePx(img, p.left + 3, p.top + 3), kPicture);
    EXPECT_EQ(PicturePx(img, p.left + 10, p.top + 10), PicturePx(expected.Get(), p.left + 10, p.top + 10));
}

TEST_F(TemplateWindow, AWindowTemplateMakesAWindowHoldingItsControls)
{
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    // With a null parent the script makes a window, and the braces put the label inside it.
    IMObject* made = maker->MakeMgrRunScript(nullptr, u"WINDOW 1,40,40,300,200,no\n{\nLABEL2 7,PARENT,5,5,100,20,0,"
                                                      u"\"In a window\",NONE\n}\nEND");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Msg(MSG_DbOType, nullptr), MsgParm(DBOTYPE_WINDOW));
    IDbObject* child = AsView<IDbObject>(made)->DbFirstSL();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->DbId(), 7u);
    // Closed so the window does not outlive the test.
    AsView<IWindow>(made)->WinClose();
}

TEST_F(TemplateWindow, SelectingASetRepaintsEveryWindowInIt)
{
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    m_win->Msg(MSG_WinLayout, nullptr);
    // Default is selected first so the baseline pixel is known.
    style->UIStyleSelect(u"Default");
    IImage* img = WinImage();
    ASSERT_NE(img, nullptr);
    const RECT r = *m_win->CtlGetRect();
    const uint32_t dark = PicturePx(img, r.left + 5, r.top + 5);
    // No repaint call is made: the selection itself repaints m_win, and the same image is read
    // again.
    style->UIStyleSelect(u"Light Blue");
    const uint32_t light = PicturePx(img, r.left + 5, r.top + 5);
    EXPECT_NE(light, dark);
    // Light Blue's window part starts from a pale blue-white.
    EXPECT_GT((light >> 16) & 0xFF, 0xC0u);
    // Bits 16 to 23 and bits 0 to 7 must both be above 0xC0.
    EXPECT_GT(light & 0xFF, 0xC0u);
    style->UIStyleSelect(u"Default");
    // Selecting Default again gives back the exact first pixel.
    EXPECT_EQ(PicturePx(img, r.left + 5, r.top + 5), dark);
}
