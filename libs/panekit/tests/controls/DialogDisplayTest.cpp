// A dialog on a real X server, clicked by another X client (xdotool) as a
// user would: the real pointer toggles a check box and ends the dialog with
// an end-dialog push button. With KV_DIALOG_SHOTS naming a folder, pictures
// of the screen (import -window root) are left there before and after the
// check box click, to look at.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../window/WinFixture.h"

namespace {

class Owner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DlgInit) {
            auto* dlg = static_cast<IDbObject*>(static_cast<IMObject*>(parm));
            AsView<IButtonCtl>(dlg->DbFindChildId(3))->BtnBindVar(&checked);
        }
        if (id == MSG_DlgEnd)
            results.push_back(MsgU32(parm));
        return nullptr;
    }
    int32_t checked = 0;
    std::vector<uint32_t> results;
};

} // namespace

class DialogDisplay : public WinFixture {
protected:
    // Clicks the middle of the control with the real pointer.
    bool ClickOn(IMObject* control)
    {
        RECT s{};
        control->Msg(MSG_CtlSRect, &s);
        const int32_t x = (s.left + s.right) / 2, y = (s.top + s.bottom) / 2;
        return RunXClient({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_DIALOG_SHOTS"))
            RunXClient({"import", "-window", "root", std::string(dir) + "/" + name});
    }
};

TEST_F(DialogDisplay, TheRealPointerChecksABoxAndEndsTheDialogDisplay)
{
    const char16_t* layout = u"DIALOG2 500,320,180,\"Print Options\",NONE\n"
                             u"{\n"
                             u"LABEL2 10,PARENT,16,36,280,22,0,\"Pages are printed in this order.\",NONE\n"
                             u"CHECKBOX 3,PARENT,16,66,200,24,0,\"Reverse order\",NONE\n"
                             u"PUSHBUTTON 1,PARENT,120,-44,90,28,0,\"OK\",ENDDLG+DEFAULT\n"
                             u"PUSHBUTTON 2,PARENT,220,-44,90,28,0,\"Cancel\",ENDDLG\n"
                             u"}\n"
                             u"END\n";
    // The fixture's document window stays shown beside the dialog: with no
    // window manager on the server the two must not fight over the focus.
    Owner owner;
    const tagPOINT at{60, 60};
    IDlgCtl* dlg = MakeDlgCtl2(&owner, layout, &at, false);
    ASSERT_NE(dlg, nullptr);
    Settle();
    Shot("dialog-before.png");

    // The buttons painted their faces over the dialog's background.
    auto* img = static_cast<IImage*>(dlg->CtlWindow()->Msg(MSG_DrawGetImage, nullptr));
    ASSERT_NE(img, nullptr);
    IMGBITS* bits = img->ImgGetBits();
    IMObject* ok = dlg->DbFindChildId(1);
    const RECT r = *static_cast<RECT*>(ok->Msg(MSG_CtlGetRect, nullptr));
    auto px = [&](int32_t x, int32_t y) { return bits->pixels[(bits->height - 1 - uint32_t(y)) * bits->width + uint32_t(x)]; };
    int differing = 0;
    for (int32_t x = r.left; x <= r.right; ++x)
        differing += px(x, (r.top + r.bottom) / 2) != px(r.left - 3, (r.top + r.bottom) / 2);
    EXPECT_GT(differing, 0);

    ASSERT_TRUE(ClickOn(dlg->DbFindChildId(3))) << "xdotool is missing or failed: scripts/deps.sh installs it";
    EXPECT_TRUE(RunUntil([&] { return owner.checked == 1; }));
    Settle();
    Shot("dialog-checked.png");

    ASSERT_TRUE(ClickOn(ok));
    EXPECT_TRUE(RunUntil([&] { return !owner.results.empty(); }));
    EXPECT_EQ(owner.results, (std::vector<uint32_t>{1}));
    EXPECT_EQ(owner.checked, 1);
}
