// Clipboard text between this program and another X client (xclip) on a
// real display. The program answers the other client's requests from its
// event loop, so the loop runs while the other client works.

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "../window/WinFixture.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "hostkit/Display.h"
#include "panekit/clipboard/IClipboard.h"

extern char** environ;

namespace {

// Generous: on a loaded machine a sanitized client can take seconds to start.
constexpr auto kClientTimeout = std::chrono::seconds(30);

struct ClientRun {
    bool started = false;
    bool finished = false;
    int status = -1;
    std::string out;
};

} // namespace

class ClipboardDisplay : public WinFixture {
protected:
    // Lets the host handle what waits for it (another client's requests
    // among them), then hands on the messages it made.
    void Serve()
    {
        hk::DisplayIdle();
        Pump();
    }

    // Runs xclip with the arguments, feeding it `in`, while the program's
    // loop keeps running; its output comes back.
    ClientRun RunClient(std::vector<std::string> args, const std::string& in)
    {
        ClientRun run;
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return run;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&fa, toChild[1]);
        posix_spawn_file_actions_addclose(&fa, fromChild[0]);
        // A client left in the background must not hold the test runner's
        // output open.
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), "xclip");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        run.started = posix_spawnp(&pid, "xclip", &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        close(toChild[0]);
        close(fromChild[1]);
        if (run.started && !in.empty())
            run.started = write(toChild[1], in.data(), in.size()) == ssize_t(in.size());
        close(toChild[1]);
        fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
        const auto end = std::chrono::steady_clock::now() + kClientTimeout;
        while (pid > 0 && std::chrono::steady_clock::now() < end) {
            Serve();
            char buf[4096];
            for (ssize_t n; (n = read(fromChild[0], buf, sizeof buf)) > 0;)
                run.out.append(buf, size_t(n));
            if (waitpid(pid, &run.status, WNOHANG) == pid) {
                run.finished = true;
                break;
            }
            pollfd p{fromChild[0], POLLIN, 0};
            poll(&p, 1, 10);
        }
        if (!run.finished && pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
        }
        char buf[4096];
        for (ssize_t n; (n = read(fromChild[0], buf, sizeof buf)) > 0;)
            run.out.append(buf, size_t(n));
        close(fromChild[0]);
        return run;
    }

    // Runs the loop a little so that the host's notices arrive.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            Serve();
            usleep(10000);
        }
    }

    std::u16string Paste()
    {
        ObjRef<IStr> s(static_cast<IStr*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteText, nullptr)));
        return s ? std::u16string(s->StrText(), s->StrLength()) : u"<none>";
    }
};

TEST_F(ClipboardDisplay, TextCopiedHereIsReadByAnotherClient)
{
    const std::u16string text = u"Korvane \u2713 Gr\u00FC\u00DFe\nsecond line";
    ObjRef<IStr> s(MakeStr(text.c_str()));
    pgp[hWinMgr]->Msg(MSG_WinMgrCopyText, s.Get());
    // The claim on the clipboard is only buffered until the loop next talks
    // to the display; without this the client could ask before it is sent
    // and find no owner.
    Serve();
    const ClientRun run = RunClient({"-selection", "clipboard", "-o"}, "");
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Korvane \xE2\x9C\x93 Gr\xC3\xBC\xC3\x9F" "e\nsecond line");
}

TEST_F(ClipboardDisplay, TextCopiedByAnotherClientIsPastedHereAndEmptiesTheStore)
{
    ObjRef<IImage> img(MakeImage(2, 2));
    pgp[hWinMgr]->Msg(MSG_WinMgrCopyImage, img.Get());
    ASSERT_TRUE(MsgBool(pgp[hWinMgr]->Msg(MSG_WinMgrClipHasFormat, MsgParm(CLIP_PNG))));

    const std::string text = "from xclip \xE2\x9C\x93 caf\xC3\xA9";
    // The client takes the clipboard, goes on in the background and ends
    // after serving one request for data (-loops 1; the list of its types
    // that the format query asks for does not count).
    const ClientRun run = RunClient({"-selection", "clipboard", "-i", "-loops", "1"}, text);
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    Settle();
    EXPECT_FALSE(MsgBool(pgp[hWinMgr]->Msg(MSG_WinMgrClipHasFormat, MsgParm(CLIP_PNG))));
    EXPECT_EQ(Paste(), u"from xclip \u2713 caf\u00E9");
}

// An address list offered by another program pastes as its first address;
// plain text, whatever it reads, is no address.
TEST_F(ClipboardDisplay, AnAddressListPastesAsItsFirstAddressAndPlainTextAsNone)
{
    auto pasteUrl = [] {
        ObjRef<IStr> s(static_cast<IStr*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteURL, nullptr)));
        return s ? std::u16string(s->StrText(), s->StrLength()) : u"<none>";
    };
    ClientRun run = RunClient({"-selection", "clipboard", "-i", "-t", "text/uri-list", "-loops", "2"},
                              "# a list\r\nhttps://example.org/a\r\nhttps://example.org/b\r\n");
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    Settle();
    EXPECT_EQ(pasteUrl(), u"https://example.org/a");

    run = RunClient({"-selection", "clipboard", "-i", "-loops", "3"}, "https://example.org/plain");
    ASSERT_TRUE(run.started);
    Settle();
    EXPECT_EQ(pasteUrl(), u"<none>");
    EXPECT_EQ(Paste(), u"https://example.org/plain");
}

namespace {

// Pixels that do not compress: a PNG of the larger sizes is far beyond what
// one request carries, so it crosses in increments.
ObjRef<IImage> NoisyImage(uint32_t w, uint32_t h, bool withAlpha)
{
    ObjRef<IImage> img(MakeImage(w, h));
    IMGBITS* bits = img->ImgGetBits();
    uint32_t seed = 12345u + w * 7u + h;
    for (uint32_t* p = bits->pixels; p < bits->end; ++p) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t alpha = withAlpha ? (seed >> 24) | 0x01u : 0xFFu;
        *p = (alpha << 24) | (seed >> 8 & 0xFFFFFFu);
    }
    bits->alpha = withAlpha ? 1 : 0;
    return img;
}

std::vector<uint32_t> PixelsOf(IImage* img)
{
    if (!img)
        return {};
    const IMGBITS* b = img->ImgGetBits();
    return std::vector<uint32_t>(b->pixels, b->end);
}

std::string BytesOfSaved(uint32_t size, void* block)
{
    std::string s(static_cast<const char*>(block), size);
    SysFree(block);
    return s;
}

struct ImageCase {
    uint32_t w, h;
};
constexpr ImageCase kImageCases[] = {{3, 2}, {40, 30}, {420, 310}};

} // namespace

TEST_F(ClipboardDisplay, ImageCopiedHereIsReadByAnotherClientAsPngWithItsPixels)
{
    for (const ImageCase& c : kImageCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ObjRef<IImage> img = NoisyImage(c.w, c.h, true);
        pgp[hWinMgr]->Msg(MSG_WinMgrCopyImage, img.Get());
        const ClientRun run = RunClient({"-selection", "clipboard", "-o", "-t", "image/png"}, "");
        ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 0);
        ObjRef<IImage> back(LoadPngMem(run.out.data(), uint32_t(run.out.size())));
        ASSERT_TRUE(back) << run.out.size() << " bytes";
        EXPECT_EQ(back->ImgGetBits()->width, c.w);
        EXPECT_EQ(back->ImgGetBits()->height, c.h);
        EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get()));
    }
}

TEST_F(ClipboardDisplay, PngCopiedByAnotherClientIsPastedHereWithItsPixels)
{
    for (const ImageCase& c : kImageCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ObjRef<IImage> img = NoisyImage(c.w, c.h, true);
        void* block = nullptr;
        const uint32_t size = SavePngMem(img.Get(), &block);
        const std::string png = BytesOfSaved(size, block);
        ASSERT_FALSE(png.empty());
        const ClientRun run = RunClient({"-selection", "clipboard", "-i", "-t", "image/png", "-loops", "1"}, png);
        ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
        Settle();
        ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
        ASSERT_TRUE(pasted);
        EXPECT_EQ(PixelsOf(pasted.Get()), PixelsOf(img.Get()));
    }
}

TEST_F(ClipboardDisplay, BmpCopiedByAnotherClientIsPastedWhenNoPngIsOffered)
{
    ObjRef<IImage> img = NoisyImage(37, 21, false);
    void* block = nullptr;
    const uint32_t size = SaveBmpMem(img.Get(), &block, false);
    const std::string bmp = BytesOfSaved(size, block);
    ASSERT_FALSE(bmp.empty());
    const ClientRun run = RunClient({"-selection", "clipboard", "-i", "-t", "image/bmp", "-loops", "2"}, bmp);
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    Settle();
    ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(PixelsOf(pasted.Get()), PixelsOf(img.Get()));
}

TEST_F(ClipboardDisplay, ImageCopiedHereIsOfferedAsPngAndPastedBackHere)
{
    ObjRef<IImage> img = NoisyImage(64, 48, true);
    pgp[hWinMgr]->Msg(MSG_WinMgrCopyImage, img.Get());
    Settle();   // our own change notice must not empty the copy
    const ClientRun run = RunClient({"-selection", "clipboard", "-o", "-t", "TARGETS"}, "");
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    EXPECT_NE(run.out.find("image/png"), std::string::npos) << run.out;
    ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
    ASSERT_TRUE(pasted);
    EXPECT_EQ(PixelsOf(pasted.Get()), PixelsOf(img.Get()));
}

TEST_F(ClipboardDisplay, LargeTextCrossesBothWaysInIncrements)
{
    std::u16string text;
    std::string utf8;
    for (int i = 0; text.size() < 200000; ++i) {
        text += u"line " + std::u16string(1, char16_t(u'0' + i % 10)) + u" \u00E9\u2713\n";
        utf8 += "line " + std::string(1, char('0' + i % 10)) + " \xC3\xA9\xE2\x9C\x93\n";
    }
    ObjRef<IStr> s(MakeStr(text.data(), uint32_t(text.size())));
    pgp[hWinMgr]->Msg(MSG_WinMgrCopyText, s.Get());
    const ClientRun out = RunClient({"-selection", "clipboard", "-o"}, "");
    ASSERT_TRUE(out.started) << "xclip is missing: scripts/deps.sh installs it";
    EXPECT_EQ(out.out, utf8);

    const ClientRun in = RunClient({"-selection", "clipboard", "-i", "-loops", "1"}, utf8 + "end");
    ASSERT_TRUE(in.started);
    Settle();
    EXPECT_EQ(Paste(), text + u"end");
}

TEST_F(ClipboardDisplay, DamagedImagesFromAnotherClientPasteAsNothing)
{
    const struct {
        const char* type;
        std::string bytes;
    } cases[] = {
        {"image/png", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, 'x')},
        {"image/bmp", "BM" + std::string(60, '\xFF')},
        {"image/png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.bytes.size()) + " bytes");
        const ClientRun run = RunClient({"-selection", "clipboard", "-i", "-t", c.type, "-loops", "2"}, c.bytes);
        ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
        Settle();
        ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
        EXPECT_FALSE(pasted);
    }
}

// An owner that takes the clipboard and never answers: every read gives up
// after its reply timeout and answers nothing.
#include <X11/Xlib.h>

TEST_F(ClipboardDisplay, AnOwnerThatNeverAnswersGivesNothingToPaste)
{
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, XInternAtom(x, "CLIPBOARD", False), w, CurrentTime);
    XSync(x, False);
    Settle();
    ObjRef<IImage> pasted(static_cast<IImage*>(pgp[hWinMgr]->Msg(MSG_WinMgrPasteImage, nullptr)));
    EXPECT_FALSE(pasted);
    EXPECT_EQ(Paste(), u"<none>");
    XDestroyWindow(x, w);
    XCloseDisplay(x);
}
