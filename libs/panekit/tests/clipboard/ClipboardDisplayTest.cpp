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
    // after serving one request (-loops 1).
    const ClientRun run = RunClient({"-selection", "clipboard", "-i", "-loops", "1"}, text);
    ASSERT_TRUE(run.started) << "xclip is missing: scripts/deps.sh installs it";
    Settle();
    EXPECT_FALSE(MsgBool(pgp[hWinMgr]->Msg(MSG_WinMgrClipHasFormat, MsgParm(CLIP_PNG))));
    EXPECT_EQ(Paste(), u"from xclip \u2713 caf\u00E9");
}
