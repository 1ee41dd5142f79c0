// The command line as a user meets it in the program: keys typed while a
// dialog is open stay out of it, and a message written into it (where a
// print went) shows it even at rest.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProgramWindows.h"

// Named: the display tests share one translation unit.
namespace cmdline_e2e {

// The print dialog's Print button, from the dialog window's bottom right
// corner.
constexpr int kPrintButtonFromRight = 110, kPrintButtonFromBottom = 28;

// A window of the process that none of `known` is, once one shows.
ShownWindow WaitForNewWindow(Display* d, pid_t pid, const std::vector<Window>& known, bool (*kind)(const ShownWindow&))
{
    return WaitForWindow(d, pid, [&](const ShownWindow& w) {
        return std::find(known.begin(), known.end(), w.id) == known.end() && kind(w);
    });
}

// The dialog a key opens over the drawing, once it shows; 0 when none does.
ShownWindow DialogOpenedBy(Display* d, pid_t pid, const ShownWindow& main, const ShownWindow& view,
                           const std::string& key)
{
    if (!PressKey(key))
        return {0, "", 0, 0, 0, 0};
    return WaitForNewWindow(d, pid, {main.id, view.id}, IsDialogWindow);
}

bool IsPromptBox(const ShownWindow& w)
{
    return w.width == kPromptWidth && w.height == kPromptHeight;
}

// Clicks at the given fractions of the view window.
bool ClickAtPoint(const ShownWindow& view, const double (&p)[2])
{
    return ClickAt(view.id, int(view.width * p[0]), int(view.height * p[1]));
}

TEST(CommandLineInProgram, KeysTypedIntoTheSaveDialogNeverReachTheCommandLineDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    RunningKorvane program;
    ShownWindow main{}, view{};
    ASSERT_TRUE(StartReadyToType(d, program, folder + "/keys.kvdwg", &main, &view));

    // Ctrl+S opens the Save As dialog; what is typed there and the Esc that
    // closes it are the dialog's.
    const ShownWindow saveAs = DialogOpenedBy(d, program.pid, main, view, "ctrl+s");
    ASSERT_NE(saveAs.id, 0u) << "Ctrl+S showed no file dialog";
    ASSERT_TRUE(WaitForKeyboard(d, saveAs.id));
    ASSERT_TRUE(TypeText("abc"));
    ASSERT_TRUE(PressKey("Escape"));
    const auto until = Clock::now() + kPatienceE2E;
    const auto open = [&] {
        for (const ShownWindow& w : ProgramWindows(d, program.pid))
            if (w.id == saveAs.id)
                return true;
        return false;
    };
    while (open() && Clock::now() < until)
        std::this_thread::sleep_for(kPollE2E);
    ASSERT_FALSE(open()) << "Esc did not close the dialog";

    // LINE typed next runs the line command: two lines meeting at a corner.
    ASSERT_TRUE(WaitForKeyboard(d, view.id));
    ASSERT_TRUE(TypeText("LINE") && PressKey("Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& p : kPoints)
        ASSERT_TRUE(ClickAtPoint(view, p));
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(MoveTo(view.id, view.width - 20, view.height - 20));
    const InkCorner corner = FindCorner(WaitForCornerShown(d, view.id, kBelowMenuBar), kBelowMenuBar);
    EXPECT_TRUE(corner.Meets(kCorner)) << "LINE typed after the dialog drew no line: the dialog's keys went ahead of it";
    // No alert came up ("Unknown command: abcLINE").
    for (const ShownWindow& w : ProgramWindows(d, program.pid))
        EXPECT_TRUE(w.id == main.id || w.id == view.id || IsPromptBox(w) || w.popup)
            << "a window of " << w.width << "x" << w.height << " is open";
}

TEST(CommandLineInProgram, APrintInAFreshAccountSaysWhereItsFileWentDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    // A new account: no documents folder yet, and no printer.
    const std::string documents = std::string(std::getenv("HOME")) + "/Documents";
    std::filesystem::remove_all(documents);
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    RunningKorvane program;
    ShownWindow main{}, view{};
    ASSERT_TRUE(StartReadyToType(d, program, folder + "/printed.kvdwg", &main, &view));

    const ShownWindow dialog = DialogOpenedBy(d, program.pid, main, view, "ctrl+p");
    ASSERT_NE(dialog.id, 0u) << "Ctrl+P showed no print dialog";
    ASSERT_TRUE(ClickAt(dialog.id, dialog.width - kPrintButtonFromRight, dialog.height - kPrintButtonFromBottom));

    // The file is in the folder made for it, for the user alone.
    const std::string pdf = documents + "/printed.pdf";
    const auto until = Clock::now() + kPatienceE2E;
    struct stat st {};
    while (stat(pdf.c_str(), &st) != 0 && Clock::now() < until)
        std::this_thread::sleep_for(kPollE2E);
    ASSERT_EQ(stat(pdf.c_str(), &st), 0) << "nothing was printed to " << pdf;
    struct stat made {};
    ASSERT_EQ(stat(documents.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    // The command line, hidden at rest, shows the message that names it.
    EXPECT_TRUE(PromptBoxShownAbove(d, program.pid, view.id)) << "the command line did not show where the file went";
}

}  // namespace cmdline_e2e
