#pragma once
// The program as a user meets it on the display: started and ended, its
// windows found, the mouse and keys driven through xdotool, and what a
// window shows read back as pixels.

#include <gtest/gtest.h>
// Xlib's macros (None, Status, ...) come after the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Clock = std::chrono::steady_clock;
constexpr auto kPatienceE2E = std::chrono::seconds(30);
constexpr auto kPollE2E = std::chrono::milliseconds(50);

// ---- the display and the folder a test works in ------------------------------

using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

// The connection to the display the program is shown on, closed on every way
// out of the test; null when there is none. The program's windows come and
// go while the test lists and reads them: a window gone between the listing
// and the read fails that read, which the callers already treat as "not this
// window". Xlib's own handler would end the test at once, leaving the
// program running, so errors are ignored. The program started next is told
// to draw on this display.
inline DisplayConnection OpenTestDisplay()
{
    DisplayConnection display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    return display;
}

// The folder the test's drawings go into, $HOME/work, made when missing;
// empty when HOME is not set.
inline std::string WorkFolder()
{
    const char* home = std::getenv("HOME");
    if (!home)
        return {};
    const std::string folder = std::string(home) + "/work";
    mkdir(folder.c_str(), 0700);
    return folder;
}

// ---- the program and its windows ------------------------------------------

struct RunningKorvane {
    pid_t pid = -1;
    ~RunningKorvane()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{KV_KORVANE_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    }
    // The exit status once the program ended within the patience, else -1.
    int WaitExit()
    {
        const auto until = Clock::now() + kPatienceE2E;
        while (Clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(kPollE2E);
        }
        return -1;
    }
};

inline pid_t WindowPid(Display* d, Window w)
{
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    pid_t pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
        pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

inline std::string WindowName(Display* d, Window w)
{
    char* got = nullptr;
    std::string name;
    if (XFetchName(d, w, &got) && got) {
        name = got;
        XFree(got);
    }
    return name;
}

struct ShownWindow {
    Window id;
    std::string name;
    int x, y, width, height;   // on the screen
    // A menu or a tooltip: the window manager is told to leave it alone. A
    // menu closing after its choice can still be listed while the dialog
    // the choice opens is on its way, and has a dialog's size.
    bool popup = false;
};

// The mapped top-level windows of the process, in stacking order.
inline std::vector<ShownWindow> ProgramWindows(Display* d, pid_t pid)
{
    std::vector<ShownWindow> found;
    Window parent, rootOut, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &rootOut, &parent, &children, &n))
        return found;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (WindowPid(d, children[i]) != pid || !XGetWindowAttributes(d, children[i], &a) ||
            a.map_state != IsViewable)
            continue;
        int sx = 0, sy = 0;
        Window child;
        XTranslateCoordinates(d, children[i], DefaultRootWindow(d), 0, 0, &sx, &sy, &child);
        found.push_back({children[i], WindowName(d, children[i]), sx, sy, a.width, a.height, a.override_redirect != 0});
    }
    if (children)
        XFree(children);
    return found;
}

// A dialog of the program's own: not a menu, and big enough to be more
// than a message box.
inline bool IsDialogWindow(const ShownWindow& w)
{
    return !w.popup && w.width > 200 && w.height > 200;
}

// Waits until a window of the process matches.
template <class Match>
ShownWindow WaitForWindow(Display* d, pid_t pid, Match match)
{
    const auto until = Clock::now() + kPatienceE2E;
    while (Clock::now() < until) {
        for (const ShownWindow& w : ProgramWindows(d, pid))
            if (match(w))
                return w;
        std::this_thread::sleep_for(kPollE2E);
    }
    return {0, "", 0, 0, 0, 0};
}

// Keys typed with no window named go where the server sends the keyboard:
// waits until that is the given window.
inline bool WaitForKeyboard(Display* d, Window w)
{
    const auto until = Clock::now() + kPatienceE2E;
    while (Clock::now() < until) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (focus == w)
            return true;
        std::this_thread::sleep_for(kPollE2E);
    }
    return false;
}

inline bool RunXdotool(std::vector<std::string> args)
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

inline bool ClickAt(Window w, int x, int y)
{
    return RunXdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y), "click", "1"});
}
inline bool MoveTo(Window w, int x, int y)
{
    return RunXdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y)});
}
inline bool TypeText(const std::string& text)
{
    return RunXdotool({"type", "--delay", "60", text});
}
inline bool PressKey(const std::string& key)
{
    return RunXdotool({"key", key});
}

// What the window shows: its pixels as 0xRRGGBB.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Shot Screenshot(Display* d, Window w)
{
    Shot s;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return s;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.width = a.width;
    s.height = a.height;
    s.pixels.resize(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            s.pixels[size_t(y) * size_t(a.width) + size_t(x)] = uint32_t(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// The window's picture once shown(picture) holds, or the last picture taken
// when the patience ran out.
template <class Shown>
Shot WaitForShot(Display* d, Window w, Shown shown)
{
    const auto until = Clock::now() + kPatienceE2E;
    Shot s = Screenshot(d, w);
    while (Clock::now() < until && !shown(s)) {
        std::this_thread::sleep_for(kPollE2E);
        s = Screenshot(d, w);
    }
    return s;
}

// ---- the drawing window ---------------------------------------------------

// Where the first window's menus are, in window pixels: it shows the
// start-up script's empty drawing, whose File menu begins with New.
constexpr int kMainFileX = 21, kMainFileY = 14;
constexpr int kMainNewX = 57, kMainNewY = 45;
// The first window's Draw menu and its Line entry.
constexpr int kMainDrawX = 245, kMainDrawY = 14;
constexpr int kMainLineX = 268, kMainLineY = 46;
// The command box: a small window of its own near the pointer.
constexpr int kPromptWidth = 360, kPromptHeight = 20;
// A drawing window's own File menu and its Exit entry.
constexpr int kDrawFileX = 15, kDrawFileY = 14;
constexpr int kDrawExitX = 36, kDrawExitY = 494;
// The file name field of the file dialogs, from their bottom left corner.
constexpr int kNameFieldX = 250, kNameFieldFromBottom = 53;
// A drawing's view window is larger than any box or menu the program shows.
constexpr int kViewWindowMin = 300;
// The three points, as fractions of the view window.
// Below the drawing window's menu bar; how far apart a corner's two lines
// may end on the screen.
constexpr int kBelowMenuBar = 40;
constexpr int kCorner = 3;
constexpr double kPoints[3][2] = {{0.30, 0.45}, {0.65, 0.45}, {0.65, 0.75}};

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes the file whole, replacing what stood there; false when it could not.
inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

inline bool IsViewWindow(const ShownWindow& w, Window main)
{
    return w.id != main && w.width >= kViewWindowMin && w.height >= kViewWindowMin;
}

// The first window once it shows: larger than any box or menu.
inline ShownWindow WaitForMainWindow(Display* d, pid_t pid)
{
    return WaitForWindow(d, pid, [](const ShownWindow& w) {
        return w.width >= kViewWindowMin && w.height >= kViewWindowMin;
    });
}

// The view window of the drawing at path, once shown: it takes the
// drawing's path as its name.
inline ShownWindow WaitForDrawingWindow(Display* d, pid_t pid, const std::string& path)
{
    return WaitForWindow(d, pid, [&](const ShownWindow& w) {
        return w.width >= kViewWindowMin && w.height >= kViewWindowMin && w.name == path;
    });
}

// Lines are drawn in the drawing's dark line colour over the lighter grid.
constexpr uint32_t kDarkest = 0x30;
inline bool Dark(uint32_t p)
{
    return ((p >> 16) & 0xFF) < kDarkest && ((p >> 8) & 0xFF) < kDarkest && (p & 0xFF) < kDarkest;
}

// A pixel of a drawn line in any of the drawing's colours: lines are drawn
// smoothed, so a line that runs a pixel off the straight shares its ink
// between two neighbours, and a dimension's parts come in their own dark
// colours; the paper's green and the grid stay far lighter in green.
constexpr uint32_t kInkGreen = 0x78;
inline bool Inked(uint32_t p)
{
    return ((p >> 8) & 0xFF) < kInkGreen;
}

// A dark pixel within r of the point.
inline bool InkNear(const Shot& s, int x, int y, int r)
{
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if (i >= 0 && j >= 0 && i < s.width && j < s.height && Dark(s.At(i, j)))
                return true;
    return false;
}

// Where the dark pixels of a view lie: the row holding the most of them and
// that row's first and last, the column holding the most and its first and
// last. Two lines drawn as a horizontal one and a vertical one running down
// from its right end show as a row and a column that meet at a corner.
struct InkCorner {
    int row = -1, rowCount = 0, rowFrom = 0, rowTo = -1;
    int col = -1, colCount = 0, colFrom = 0, colTo = -1;
    bool Meets(int slack) const
    {
        return row >= 0 && col >= 0 && std::abs(col - rowTo) <= slack && std::abs(row - colFrom) <= slack;
    }
};
inline InkCorner FindCorner(const Shot& s, int skipTop)
{
    InkCorner c;
    // The window's own frame is dark too: its outer pixels are left out.
    constexpr int kFrame = 3;
    std::vector<int> perCol(size_t(s.width), 0);
    for (int y = skipTop; y < s.height - kFrame; ++y) {
        int n = 0, from = -1, to = -1;
        for (int x = kFrame; x < s.width - kFrame; ++x) {
            if (!Dark(s.At(x, y)))
                continue;
            ++n;
            ++perCol[size_t(x)];
            from = from < 0 ? x : from;
            to = x;
        }
        if (n > c.rowCount)
            c = InkCorner{y, n, from, to, c.col, c.colCount, c.colFrom, c.colTo};
    }
    for (int x = kFrame; x < s.width - kFrame; ++x) {
        if (perCol[size_t(x)] <= c.colCount)
            continue;
        c.col = x;
        c.colCount = perCol[size_t(x)];
        c.colFrom = -1;
        for (int y = skipTop; y < s.height - kFrame; ++y) {
            if (Dark(s.At(x, y))) {
                c.colFrom = c.colFrom < 0 ? y : c.colFrom;
                c.colTo = y;
            }
        }
    }
    return c;
}

// The window's picture once it shows a horizontal line and a vertical one
// meeting at a corner, or the last picture taken when the patience ran out.
inline Shot WaitForCornerShown(Display* d, Window w, int skipTop)
{
    return WaitForShot(d, w, [skipTop](const Shot& s) {
        const InkCorner c = FindCorner(s, skipTop);
        return c.Meets(kCorner) && c.rowCount > s.width / 5 && c.colCount > s.height / 5;
    });
}

// The view's picture once it shows its paper at its centre, or the last
// picture taken when the patience ran out.
inline Shot WaitForPaperShown(Display* d, Window w)
{
    return WaitForShot(d, w, [](const Shot& s) { return s.width > 0 && !Dark(s.At(s.width / 2, s.height / 2)); });
}

// Whether the command box shows above the given window within the
// patience: a box stacked under it would follow the pointer unseen. The
// program's windows are listed bottom first.
inline bool PromptBoxShownAbove(Display* d, pid_t pid, Window under)
{
    const auto until = Clock::now() + kPatienceE2E;
    while (Clock::now() < until) {
        const std::vector<ShownWindow> shown = ProgramWindows(d, pid);
        const auto below = std::find_if(shown.begin(), shown.end(), [&](const ShownWindow& w) { return w.id == under; });
        const auto box = std::find_if(shown.begin(), shown.end(), [](const ShownWindow& w) {
            return w.width == kPromptWidth && w.height == kPromptHeight;
        });
        if (below != shown.end() && box != shown.end() && box > below)
            return true;
        std::this_thread::sleep_for(kPollE2E);
    }
    return false;
}

// ---- menus --------------------------------------------------------------

// A spot of a window, in its pixels: a label of its menu bar, or an entry of
// a menu shown from it.
struct MenuSpot {
    int x, y;
};

// The topmost window of the process other than the view that covers the
// spot; 0 when none does.
inline Window MenuOver(Display* d, pid_t pid, const ShownWindow& view, MenuSpot at)
{
    const int x = view.x + at.x, y = view.y + at.y;
    Window found = 0;
    for (const ShownWindow& w : ProgramWindows(d, pid))
        if (w.id != view.id && w.x <= x && x < w.x + w.width && w.y <= y && y < w.y + w.height)
            found = w.id;
    return found;
}

// Chooses a path through the view's menus as a user does: the bar label is
// clicked, then each entry once a menu covers it, other than the menu that
// held the entry before (a submenu may open over its parent). Then waits
// until that last menu has closed and the choice has had its moment to start
// a command, so that the next click or key reaches the view, not the menu.
inline bool ChooseFromMenus(Display* d, pid_t pid, const ShownWindow& view, std::initializer_list<MenuSpot> path)
{
    Window holder = 0;
    bool bar = true;
    for (MenuSpot at : path) {
        if (!bar) {
            const auto until = Clock::now() + kPatienceE2E;
            Window menu = MenuOver(d, pid, view, at);
            while ((menu == 0 || menu == holder) && Clock::now() < until) {
                std::this_thread::sleep_for(kPollE2E);
                menu = MenuOver(d, pid, view, at);
            }
            if (menu == 0 || menu == holder)
                return false;
            holder = menu;
        }
        if (!ClickAt(view.id, at.x, at.y))
            return false;
        bar = false;
    }
    const auto until = Clock::now() + kPatienceE2E;
    const auto shown = [&] {
        for (const ShownWindow& w : ProgramWindows(d, pid))
            if (w.id == holder)
                return true;
        return false;
    };
    while (holder != 0 && shown()) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kPollE2E);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}

// ---- the steps every drawing session starts and ends with ------------------

// File > New on the first window, the new drawing's path typed into the file
// dialog: the new drawing's view window in *view.
inline ::testing::AssertionResult NewDrawingFromFileMenu(Display* d, pid_t pid, const ShownWindow& main,
                                                         const std::string& path, ShownWindow* view)
{
    if (!ClickAt(main.id, kMainFileX, kMainFileY))
        return ::testing::AssertionFailure() << "xdotool is missing or failed";
    if (WaitForWindow(d, pid, [&](const ShownWindow& w) { return w.id != main.id; }).id == 0)
        return ::testing::AssertionFailure() << "the File menu did not open";
    if (!ClickAt(main.id, kMainNewX, kMainNewY))
        return ::testing::AssertionFailure() << "File > New could not be clicked";
    const ShownWindow create =
        WaitForWindow(d, pid, [&](const ShownWindow& w) { return IsDialogWindow(w) && w.id != main.id; });
    if (create.id == 0)
        return ::testing::AssertionFailure() << "File > New showed no file dialog";
    if (!ClickAt(create.id, kNameFieldX, create.height - kNameFieldFromBottom) || !TypeText(path) ||
        !PressKey("Return"))
        return ::testing::AssertionFailure() << "the new drawing's name could not be typed";
    *view = WaitForWindow(d, pid, [&](const ShownWindow& w) { return IsViewWindow(w, main.id) && w.id != create.id; });
    if (view->id == 0)
        return ::testing::AssertionFailure() << "File > New opened no view of the new drawing";
    return ::testing::AssertionSuccess();
}

// The program started with no drawing named, its first window found, and a
// new drawing made from File > New at path: the first window in *main, the
// new drawing's view window in *view.
inline ::testing::AssertionResult StartWithNewDrawing(Display* d, RunningKorvane& program, const std::string& path,
                                                      ShownWindow* main, ShownWindow* view)
{
    if (!program.Start({}))
        return ::testing::AssertionFailure() << "the program could not be started";
    *main = WaitForMainWindow(d, program.pid);
    if (main->id == 0)
        return ::testing::AssertionFailure() << "no main window appeared";
    return NewDrawingFromFileMenu(d, program.pid, *main, path, view);
}

// StartWithNewDrawing, then the pointer over the middle of the new view,
// which has the keyboard and shows its paper: ready for typed commands.
inline ::testing::AssertionResult StartReadyToType(Display* d, RunningKorvane& program, const std::string& path,
                                                   ShownWindow* main, ShownWindow* view)
{
    const ::testing::AssertionResult started = StartWithNewDrawing(d, program, path, main, view);
    if (!started)
        return started;
    if (!MoveTo(view->id, view->width / 2, view->height / 2))
        return ::testing::AssertionFailure() << "xdotool is missing or failed";
    if (!WaitForKeyboard(d, view->id))
        return ::testing::AssertionFailure() << "the new drawing's window does not have the keyboard";
    if (WaitForPaperShown(d, view->id).width <= 0)
        return ::testing::AssertionFailure() << "the new drawing's view shows nothing";
    return ::testing::AssertionSuccess();
}

// Ctrl+S over a drawing that has no file yet: the dialog asks for a name,
// the path typed replaces the one it offers; done once the file exists.
// `others` are the program's windows that are not the dialog (the first
// window, the view, a box that may still be closing); the dialog's own
// window comes back in *dialog.
inline ::testing::AssertionResult SaveAsWithCtrlS(Display* d, pid_t pid, const std::vector<Window>& others,
                                                  const ShownWindow& view, const std::string& path, Window* dialog)
{
    if (!WaitForKeyboard(d, view.id))
        return ::testing::AssertionFailure() << "the drawing's window lost the keyboard";
    if (!PressKey("ctrl+s"))
        return ::testing::AssertionFailure() << "xdotool is missing or failed";
    const ShownWindow saveAs = WaitForWindow(d, pid, [&](const ShownWindow& w) {
        return std::find(others.begin(), others.end(), w.id) == others.end() && IsDialogWindow(w);
    });
    if (saveAs.id == 0)
        return ::testing::AssertionFailure() << "Ctrl+S showed no file dialog";
    *dialog = saveAs.id;
    if (!ClickAt(saveAs.id, kNameFieldX, saveAs.height - kNameFieldFromBottom))
        return ::testing::AssertionFailure() << "the name field could not be clicked";
    // The server routes each key to the window that has the keyboard when
    // the key is sent: on a busy machine the dialog may not have it yet,
    // and Ctrl+A would select the drawing's objects instead of the name.
    if (!WaitForKeyboard(d, saveAs.id))
        return ::testing::AssertionFailure() << "the file dialog does not have the keyboard";
    if (!PressKey("ctrl+a") || !TypeText(path) || !PressKey("Return"))
        return ::testing::AssertionFailure() << "the name could not be typed";
    const auto until = Clock::now() + kPatienceE2E;
    struct stat st {};
    while (stat(path.c_str(), &st) != 0 && Clock::now() < until)
        std::this_thread::sleep_for(kPollE2E);
    if (stat(path.c_str(), &st) != 0)
        return ::testing::AssertionFailure() << "the drawing was not saved";
    return ::testing::AssertionSuccess();
}

// File > Exit from the drawing window's own menu, once the menu window
// covers its Exit entry; `others` are the windows that are not the menu.
inline ::testing::AssertionResult ExitFromDrawingMenu(Display* d, pid_t pid, const std::vector<Window>& others,
                                                      const ShownWindow& view)
{
    if (!ClickAt(view.id, kDrawFileX, kDrawFileY))
        return ::testing::AssertionFailure() << "xdotool is missing or failed";
    const int x = view.x + kDrawExitX, y = view.y + kDrawExitY;
    if (WaitForWindow(d, pid, [&](const ShownWindow& w) {
            return std::find(others.begin(), others.end(), w.id) == others.end() && w.x <= x && x < w.x + w.width &&
                   w.y <= y && y < w.y + w.height;
        }).id == 0)
        return ::testing::AssertionFailure() << "the drawing's File menu did not open";
    if (!ClickAt(view.id, kDrawExitX, kDrawExitY))
        return ::testing::AssertionFailure() << "File > Exit could not be clicked";
    return ::testing::AssertionSuccess();
}
