// The update notice as a user meets it: the installation's update address
// points at a web server on 127.0.0.1 that speaks HTTPS with a certificate
// of a test CA. When the system trusts that CA, the started program shows
// "Update Available"; when the server's certificate is not trusted, it
// shows nothing and fetches nothing.

#include <gtest/gtest.h>
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "NetPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kStep = std::chrono::milliseconds(100);

// The process's own windows carry its id; the drawing's window is named
// after its file, and the framework's dialogs draw their titles themselves.
bool IsOwnWindow(Display* d, Window w, pid_t pid)
{
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success &&
        data && n == 1)
        ours = pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data)
        XFree(data);
    return ours;
}

bool IsDrawingWindow(Display* d, Window w)
{
    char* name = nullptr;
    bool drawing = false;
    if (XFetchName(d, w, &name) && name) {
        drawing = std::strstr(name, ".kvdwg") != nullptr;
        XFree(name);
    }
    return drawing;
}

// A mapped window of the process beside its drawing window: the notice.
Window FindNotice(Display* d, Window root, pid_t pid)
{
    Window parent, rootOut, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes attrs{};
        if (IsOwnWindow(d, children[i], pid) && !IsDrawingWindow(d, children[i]) &&
            XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable)
            found = children[i];
        else
            found = FindNotice(d, children[i], pid);
    }
    if (children)
        XFree(children);
    return found;
}

// The program, ended when the test ends.
struct Started {
    pid_t pid = -1;
    ~Started()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The installation's update address, in the program's resource folder
// beside its start-up script, for the length of one test.
class UpdateAddress {
public:
    explicit UpdateAddress(const std::string& url)
    {
        const std::filesystem::path program(KV_KORVANE_PATH);
        for (const char* up : {"../share/korvane", "../../share/korvane"}) {
            const auto folder = program.parent_path() / up;
            if (std::filesystem::is_directory(folder)) {
                m_path = (folder / "infofile.url").string();
                break;
            }
        }
        if (!m_path.empty())
            std::ofstream(m_path) << url << "\n";
    }
    ~UpdateAddress()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    bool Written() const { return !m_path.empty() && std::filesystem::exists(m_path); }

private:
    std::string m_path;
};

// Starts the program against the peer's port and answers the notice window
// once it shows, or 0 when none showed within the wait. With `gaveUp`, the
// wait ends early a moment after gaveUp() first holds: once the program has
// given up on the server, no fetch is left to bring a notice.
constexpr auto kAfterGivingUp = std::chrono::seconds(2);
Window RunAgainst(Display* d, int port, Started& program, std::chrono::seconds wait,
                  const std::function<bool()>& gaveUp = nullptr)
{
    UpdateAddress address("https://localhost:" + std::to_string(port) + "/info.txt");
    EXPECT_TRUE(address.Written());
    char path[] = KV_KORVANE_PATH;
    char* argv[] = {path, nullptr};
    EXPECT_EQ(posix_spawn(&program.pid, path, nullptr, nullptr, argv, environ), 0);
    auto until = Clock::now() + wait;
    bool given = false;
    while (Clock::now() < until) {
        if (Window w = FindNotice(d, DefaultRootWindow(d), program.pid))
            return w;
        if (gaveUp && !given && gaveUp()) {
            given = true;
            until = std::min(until, Clock::now() + kAfterGivingUp);
        }
        std::this_thread::sleep_for(kStep);
    }
    return 0;
}

class UpdateNoticeDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr) << "the test needs a display";
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(peer.Start()) << "the loopback peer (python3 and openssl) did not start";
    }
    void TearDown() override
    {
        peer.Stop();
        if (d)
            XCloseDisplay(d);
    }
    Display* d = nullptr;
    NetPeer peer;
};

TEST_F(UpdateNoticeDisplay, ShowsTheNoticeFromATrustedServer)
{
    Started program;
    const Window w = RunAgainst(d, peer.ports.tls, program, kPatience);
    ASSERT_NE(w, 0u) << "no update notice appeared";
    // The notice as the user sees it, kept in the build folder beside the
    // program. The window shows before the program has painted it: on a busy
    // machine the first pictures are one flat colour, so it is looked at
    // again until it is painted or the wait is over.
    XWindowAttributes attrs{};
    ASSERT_TRUE(XGetWindowAttributes(d, w, &attrs));
    const auto shotPath = std::filesystem::path(KV_KORVANE_PATH).parent_path() / "update-notice.ppm";
    bool painted = false;
    const auto until = Clock::now() + kPatience;
    do {
        XImage* img = XGetImage(d, w, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        std::ofstream shot(shotPath, std::ios::binary);
        shot << "P6\n" << attrs.width << " " << attrs.height << "\n255\n";
        for (int y = 0; y < attrs.height; ++y)
            for (int x = 0; x < attrs.width; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
                shot.write(rgb, 3);
                painted = painted || p != XGetPixel(img, 0, 0);
            }
        XDestroyImage(img);
        if (!painted)
            std::this_thread::sleep_for(kStep);
    } while (!painted && Clock::now() < until);
    EXPECT_TRUE(painted) << "the notice is one flat colour";
}

TEST_F(UpdateNoticeDisplay, ShowsNothingWhenTheCertificateIsNotTrusted)
{
    Started program;
    // The server notes each connection it has closed: the program's, once
    // it refused the certificate. No notice comes before then, nor in a
    // moment after.
    const auto closed = std::filesystem::path(peer.Dir()) / ("closed-" + std::to_string(peer.ports.untrusted));
    EXPECT_EQ(RunAgainst(d, peer.ports.untrusted, program, kPatience, [&] { return std::filesystem::exists(closed); }),
              0u);
    EXPECT_TRUE(std::filesystem::exists(closed)) << "the program never reached the server";
}

} // namespace
