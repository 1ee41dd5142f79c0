// SCREENCAP on the display: the command takes a picture of the real screen,
// the capture popup cuts the part two clicks give, and an empty answer puts
// the part on the clipboard. What comes back from the clipboard, and from a
// file it is written to, holds the screen's own pixels of that part.
// Placing the part as an image object waits for the drawing's image type.

#include "CmdWinFixture.h"

#include <panekit/images/IBkImage.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// What another program reads from the clipboard in the type (xclip's
// output); empty when it cannot run or reads nothing. The program answers
// from a thread of its own, so nothing here needs to run its loop.
std::string ClipboardAsAnotherClientReadsIt(const char* type)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string args[] = {"xclip", "-selection", "clipboard", "-o", "-t", type};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(),
                    nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "xclip", &fa, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string bytes;
    char buf[4096];
    for (ssize_t n; started && (n = read(out[0], buf, sizeof buf)) > 0;)
        bytes.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (started)
        waitpid(pid, &status, 0);
    return bytes;
}

class ScreenCapDisplay : public CmdWinFixture {
protected:
    // One click as a pointer gives it, straight to the popup that holds
    // the mouse: a move to the point, a press and a release there.
    void ClickAt(IMObject* popup, int32_t x, int32_t y)
    {
        // The second press ends the popup; it lasts out the release here.
        popup->AddRef();
        ObjRef<IMObject> hold(popup);
        for (int32_t code : {MC_MOVE, MC_LDOWN, MC_LUP}) {
            MOUSEPKT p{};
            p.code = code;
            p.x = x;
            p.y = y;
            popup->Msg(MSG_CtlMouse, &p);
        }
    }
    // Whether img holds the pixels of screen from (x, y) on.
    static int Mismatches(IImage* img, IImage* screen, int32_t x, int32_t y)
    {
        const IMGBITS* b = img->ImgGetBits();
        int n = 0;
        for (int32_t row = 0; row < int32_t(b->height); ++row)
            for (int32_t col = 0; col < int32_t(b->width); ++col)
                n += (PicturePx(img, col, row) & 0xFFFFFF) != (PicturePx(screen, x + col, y + row) & 0xFFFFFF);
        return n;
    }
};

TEST_F(ScreenCapDisplay, ScreenCapDisplayPutsTheCutOfTheRealScreenOnTheClipboardAndInAFile)
{
    Repaint();
    Settle();
    // A part across the window's top-left corner: the window and the screen beside it.
    const int32_t x0 = kX - 20, y0 = kY - 10, x1 = kX + 43, y1 = kY + 22;
    // The screen as the command finds it (the popup draws its frame over
    // the screen afterwards).
    ObjRef<IBkImage> screen(MakeScreenCapture());
    ASSERT_TRUE(screen);
    Type(u"SCREENCAP");
    auto* popup = static_cast<IMObject*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetCapture, nullptr));
    ASSERT_NE(popup, nullptr) << "the capture popup holds the mouse";
    ClickAt(popup, x0, y0);
    ClickAt(popup, x1, y1);
    ASSERT_FALSE(AtRest()) << "the command asks where to place the part";
    Type(u"");
    EXPECT_TRUE(AtRest());

    ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->ImgGetBits()->width, uint32_t(x1 - x0 + 1));
    ASSERT_EQ(pasted->ImgGetBits()->height, uint32_t(y1 - y0 + 1));
    const SESSIONDATA* s = KvSession();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clipbdWidth, x1 - x0 + 1) << "the size is kept for the next capture";
    EXPECT_EQ(s->clipbdHeight, y1 - y0 + 1);

    EXPECT_NE(PicturePx(screen.Get(), x0, y0) & 0xFFFFFF, PicturePx(screen.Get(), x1, y1) & 0xFFFFFF)
        << "the part is not of one colour";
    EXPECT_EQ(Mismatches(pasted.Get(), screen.Get(), x0, y0), 0);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kvcap." + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(pasted->ImgSaveFileA(file.c_str()));
    ObjRef<IImage> back(LoadImgFile(file.u16string().c_str()));
    std::filesystem::remove(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(Mismatches(back.Get(), screen.Get(), x0, y0), 0);

    // Another program reads the same part from the clipboard.
    const std::string png = ClipboardAsAnotherClientReadsIt("image/png");
    ObjRef<IImage> other(LoadPngMem(png.data(), uint32_t(png.size())));
    ASSERT_TRUE(other) << "xclip is missing or read nothing: scripts/deps.sh installs it";
    ASSERT_EQ(other->ImgGetBits()->width, uint32_t(x1 - x0 + 1));
    EXPECT_EQ(Mismatches(other.Get(), screen.Get(), x0, y0), 0);
}

}  // namespace
