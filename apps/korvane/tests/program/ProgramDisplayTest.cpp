// The program as a user meets it: started, it maps its main window and
// paints it; asked by the window system to close that window, it ends with
// exit code 0 and leaves its session settings behind. Its menus, clicked
// with the real pointer, and their accelerators run their commands; Esc
// closes a file dialog.

#include <gtest/gtest.h>
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kStep = std::chrono::milliseconds(50);
constexpr int kMainWidth = 1060;
constexpr int kMainHeight = 844;
// Rows at the top left to the menu bar, whose labels are not grey; the
// bar is one strip of the interface font's height, well inside this.
constexpr int kMenuBarRows = 48;

// True when the window is the named window of the process; a null name
// takes any window of the process that is mapped.
bool IsProgramWindow(Display* d, Window w, const char* name, pid_t pid)
{
    if (name) {
        char* got = nullptr;
        bool same = false;
        if (XFetchName(d, w, &got) && got) {
            same = std::strcmp(got, name) == 0;
            XFree(got);
        }
        if (!same)
            return false;
    } else {
        XWindowAttributes attrs{};
        if (!XGetWindowAttributes(d, w, &attrs) || attrs.map_state != IsViewable)
            return false;
    }
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    bool ours = false;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data && n == 1)
        ours = pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data)
        XFree(data);
    return ours;
}

Window FindWindow(Display* d, Window root, const char* name, pid_t pid)
{
    Window parent, rootOut, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; ++i)
        found = IsProgramWindow(d, children[i], name, pid) ? children[i] : FindWindow(d, children[i], name, pid);
    if (children)
        XFree(children);
    return found;
}

struct Program {
    pid_t pid = -1;
    ~Program()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status once the program ended within the patience, else -1.
    int WaitExit()
    {
        const auto until = Clock::now() + kPatience;
        while (Clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(kStep);
        }
        return -1;
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Asks a window to close as the window system does.
// The installed start-up script opens an empty drawing instead of the
// program's own main window. These tests are about that window, so they give
// the program the user's own copy of the script without that line.
bool UseScriptWithoutDefaultDrawing()
{
    const char* source = std::getenv("KV_SOURCE_DIR");
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!source || !data)
        return false;
    std::istringstream installed(ReadFile(std::string(source) + "/apps/korvane/share/korvane.ini"));
    const std::string folder = std::string(data) + "/korvane";
    mkdir(folder.c_str(), 0700);
    const std::string script = folder + "/korvane.ini";
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    bool ended = false;
    for (std::string line; std::getline(installed, line);) {
        if (line.rfind("DFLTDOC", 0) == 0)
            continue;
        out << line << '\n';
        ended = ended || line == "END";
    }
    out.close();
    chmod(script.c_str(), 0600);
    return ended && out.good();
}

void AskToClose(Display* d, Window w)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

} // namespace

TEST(ProgramDisplay, MapsAPaintedMainWindowAndEndsWithZeroWhenItIsClosed)
{
    Display* d = XOpenDisplay(nullptr);
    // The program's windows come and go while the test lists and reads them:
    // a read of a window gone since the listing fails, which the callers take
    // as "not this window"; Xlib's own handler would end the test at once and
    // leave the program running.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_NE(d, nullptr) << "the test needs a display";
    // The program draws on this display, whatever driver the headless tests use.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(UseScriptWithoutDefaultDrawing());
    Program program;
    char path[] = KV_KORVANE_PATH;
    char* argv[] = {path, nullptr};
    ASSERT_EQ(posix_spawn(&program.pid, path, nullptr, nullptr, argv, environ), 0);

    // The window appears, mapped, at its size.
    Window w = 0;
    XWindowAttributes attrs{};
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        w = FindWindow(d, DefaultRootWindow(d), "korvane", program.pid);
        if (w && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable)
            break;
        std::this_thread::sleep_for(kStep);
    }
    ASSERT_NE(w, 0u) << "no main window appeared";
    ASSERT_EQ(attrs.map_state, IsViewable);
    EXPECT_EQ(attrs.width, kMainWidth);
    EXPECT_EQ(attrs.height, kMainHeight);

    // The window shows the program's image. The screen is painted white
    // under it and the window is told to repaint: what comes back is the
    // program's own image, below the menu bar the style's window background:
    // a grey gradient running darker towards the bottom row, nowhere white.
    auto ownImage = [&]() {
        XImage* img = XGetImage(d, w, 0, 0, unsigned(attrs.width), unsigned(attrs.height), AllPlanes, ZPixmap);
        if (!img)
            return false;
        bool grey = true;
        for (int y = kMenuBarRows; y < attrs.height && grey; y += 7) {
            for (int x = 0; x < attrs.width && grey; x += 7) {
                const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
                const unsigned long r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
                grey = r == g && g == b && p != 0xFFFFFF;
            }
        }
        const unsigned long top = XGetPixel(img, 0, kMenuBarRows) & 0xFF;
        const unsigned long bottom = XGetPixel(img, 0, attrs.height - 1) & 0xFF;
        XDestroyImage(img);
        return grey && top > bottom;
    };
    XSetWindowBackground(d, w, WhitePixel(d, DefaultScreen(d)));
    XClearArea(d, w, 0, 0, 0, 0, True);
    XSync(d, False);
    bool painted = false;
    while (!painted && Clock::now() < until) {
        painted = ownImage();
        if (!painted)
            std::this_thread::sleep_for(kStep);
    }
    EXPECT_TRUE(painted) << "the window did not paint itself again when the screen asked it to";

    // The window system asks the window to close.
    AskToClose(d, w);
    EXPECT_EQ(program.WaitExit(), 0);
    XCloseDisplay(d);

    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string ini = ReadFile(std::string(config) + "/korvane/session.ini");
    EXPECT_EQ(ini.rfind("RBTYPE=1\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("\nEND\n"), std::string::npos) << ini;
}

TEST(ProgramDisplay, AFailingStartupScriptSaysWhyInABoxAndEndsWithOneAndNoMainWindow)
{
    Display* d = XOpenDisplay(nullptr);
    // The program's windows come and go while the test lists and reads them:
    // a read of a window gone since the listing fails, which the callers take
    // as "not this window"; Xlib's own handler would end the test at once and
    // leave the program running.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_NE(d, nullptr) << "the test needs a display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    // The user's own script, which the first-start copy leaves alone.
    const std::string folder = std::string(data) + "/korvane";
    mkdir(folder.c_str(), 0700);
    const std::string script = folder + "/korvane.ini";
    const struct Case {
        const char* name;
        const char* text;
        mode_t mode;
    } cases[] = {
        {"a line with no keyword", "// broken on purpose\nLOADNOTHING \"x\"\nEND\n", 0600},
        {"no END", "// nothing but a note\n", 0600},
        {"writable by the group", "END\n", 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(script, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        chmod(script.c_str(), c.mode);

        Program program;
        char path[] = KV_KORVANE_PATH;
        char* argv[] = {path, nullptr};
        ASSERT_EQ(posix_spawn(&program.pid, path, nullptr, nullptr, argv, environ), 0);
        const pid_t pid = program.pid;
        // The box that says why appears; no main window does.
        Window box = 0;
        const auto until = Clock::now() + kPatience;
        while (!box && Clock::now() < until) {
            // The box draws its own title; its window has no name.
            box = FindWindow(d, DefaultRootWindow(d), nullptr, pid);
            if (!box)
                std::this_thread::sleep_for(kStep);
        }
        ASSERT_NE(box, 0u) << "no box said why the program did not start";
        EXPECT_EQ(FindWindow(d, DefaultRootWindow(d), "korvane", pid), 0u);
        AskToClose(d, box);
        EXPECT_EQ(program.WaitExit(), 1);
        EXPECT_EQ(ReadFile(script), c.text);
    }
    unlink(script.c_str());
    XCloseDisplay(d);
}

namespace {

// The mapped top-level windows of the process other than the given one.
std::vector<Window> OtherWindows(Display* d, pid_t pid, Window main)
{
    std::vector<Window> found;
    Window parent, rootOut, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &rootOut, &parent, &children, &n))
        return found;
    for (unsigned i = 0; i < n; ++i)
        if (children[i] != main && IsProgramWindow(d, children[i], nullptr, pid))
            found.push_back(children[i]);
    if (children)
        XFree(children);
    return found;
}

// Runs xdotool with the arguments and waits for it.
bool Xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the main window's menus and their entries are, in window pixels:
// the bar's labels, then the entries of the File and Help menus.
struct MenuPoint {
    int x, y;
};
constexpr MenuPoint kFileMenu{21, 14};
constexpr MenuPoint kHelpMenu{59, 14};
constexpr MenuPoint kFileOpen{57, 46};
constexpr MenuPoint kFileNew{57, 73};
constexpr MenuPoint kFileExit{57, 130};
constexpr MenuPoint kHelpAbout{80, 46};

// The buttons that end the boxes, from their bottom right corner: a file
// dialog's Cancel, and the about box's Ok in the middle of its bottom row.
MenuPoint FileDialogCancel(int width, int height)
{
    return {width - 60, height - 21};
}
MenuPoint AboutOk(int width, int height)
{
    return {width / 2, height - 29};
}

bool ClickIn(Window w, MenuPoint p)
{
    return Xdotool({"mousemove", "--window", std::to_string(w), std::to_string(p.x), std::to_string(p.y), "click",
                    "1"});
}

// Waits until exactly one window of the process besides the main one is
// mapped, and it is not the one left out, and answers it.
Window WaitForOneOther(Display* d, pid_t pid, Window main, Window leftOut = 0)
{
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        const std::vector<Window> others = OtherWindows(d, pid, main);
        if (others.size() == 1 && others[0] != leftOut)
            return others[0];
        std::this_thread::sleep_for(kStep);
    }
    return 0;
}

bool WaitForNoOther(Display* d, pid_t pid, Window main)
{
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        if (OtherWindows(d, pid, main).empty())
            return true;
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

Window StartAndFindMain(Display* d, Program* program)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    char path[] = KV_KORVANE_PATH;
    char* argv[] = {path, nullptr};
    if (posix_spawn(&program->pid, path, nullptr, nullptr, argv, environ) != 0)
        return 0;
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        const Window w = FindWindow(d, DefaultRootWindow(d), "korvane", program->pid);
        XWindowAttributes attrs{};
        if (w && XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable)
            return w;
        std::this_thread::sleep_for(kStep);
    }
    return 0;
}

} // namespace

TEST(ProgramDisplay, EveryMenuEntryRunsItsCommandAndExitEndsWithZeroDisplay)
{
    Display* d = XOpenDisplay(nullptr);
    // The program's windows come and go while the test lists and reads them:
    // a read of a window gone since the listing fails, which the callers take
    // as "not this window"; Xlib's own handler would end the test at once and
    // leave the program running.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_NE(d, nullptr) << "the test needs a display";
    ASSERT_TRUE(UseScriptWithoutDefaultDrawing());
    Program program;
    const Window main = StartAndFindMain(d, &program);
    ASSERT_NE(main, 0u) << "no main window appeared";
    ASSERT_TRUE(OtherWindows(d, program.pid, main).empty());

    // Each entry that opens a window: the file dialogs and the about box,
    // each a window of its own that its own button ends.
    const struct Entry {
        const char* name;
        MenuPoint menu;
        MenuPoint entry;
        MenuPoint (*button)(int width, int height);
    } entries[] = {
        {"File > Open", kFileMenu, kFileOpen, FileDialogCancel},
        {"File > New", kFileMenu, kFileNew, FileDialogCancel},
        {"Help > About", kHelpMenu, kHelpAbout, AboutOk},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(ClickIn(main, e.menu)) << "xdotool is missing or failed";
        // The open menu is a window of its own; the entry's window comes
        // in its place.
        const Window menu = WaitForOneOther(d, program.pid, main);
        ASSERT_NE(menu, 0u) << "the menu did not open";
        ASSERT_TRUE(ClickIn(main, e.entry));
        // A window that comes and goes while the menu closes is not the
        // entry's: the same single window is asked for twice, a moment apart.
        Window shown = 0;
        for (int tries = 0; tries < 10 && !shown; ++tries) {
            const Window first = WaitForOneOther(d, program.pid, main, menu);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (first && WaitForOneOther(d, program.pid, main, menu) == first)
                shown = first;
        }
        ASSERT_NE(shown, 0u) << "the entry opened no window";
        XWindowAttributes box{};
        ASSERT_TRUE(XGetWindowAttributes(d, shown, &box));
        ASSERT_TRUE(ClickIn(shown, e.button(box.width, box.height)));
        EXPECT_TRUE(WaitForNoOther(d, program.pid, main));
    }

    // The accelerator of File > Open, typed over the main window.
    ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(main), "500", "400"}));
    ASSERT_TRUE(Xdotool({"key", "ctrl+o"}));
    const Window opened = WaitForOneOther(d, program.pid, main);
    ASSERT_NE(opened, 0u) << "Ctrl+O opened no file dialog";
    // Esc closes the dialog, which has no focused control: the key is the
    // dialog's, not the command line's behind it.
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitForNoOther(d, program.pid, main)) << "Esc left the file dialog open";

    ASSERT_TRUE(ClickIn(main, kFileMenu));
    ASSERT_NE(WaitForOneOther(d, program.pid, main), 0u) << "the File menu did not open";
    ASSERT_TRUE(ClickIn(main, kFileExit));
    EXPECT_EQ(program.WaitExit(), 0);
    XCloseDisplay(d);
}
