// Dimensions as a user meets them in the program: a v8 drawing holding one
// linear dimension is opened from the command line, and its view, fitted to
// the drawing, shows the dimension line across it with a head at each end
// and an extension line running down from each end to the measured points.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <DrawGen.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramWindows.h"

namespace {

// Inked pixels in column x from row y down, without a gap.
int RunDown(const Shot& s, int x, int y)
{
    int n = 0;
    while (y + n < s.height && Inked(s.At(x, y + n)))
        ++n;
    return n;
}

// The longest run down from just below the row within `slack` columns of x.
int LongestRunDown(const Shot& s, int x, int row, int slack)
{
    int best = 0;
    for (int i = x - slack; i <= x + slack; ++i)
        if (i >= 0 && i < s.width)
            for (int j = row; j <= row + slack && j < s.height; ++j)
                best = std::max(best, RunDown(s, i, j));
    return best;
}

// The row below the menu bar holding the most inked pixels, with its first
// and last.
struct DimInkRow {
    int row = -1, count = 0, from = 0, to = -1;
};
DimInkRow DimMostInkedRow(const Shot& s)
{
    DimInkRow best;
    constexpr int kFrame = 3;
    for (int y = kBelowMenuBar; y < s.height - kFrame; ++y) {
        DimInkRow r{y, 0, -1, -1};
        for (int x = kFrame; x < s.width - kFrame; ++x)
            if (Inked(s.At(x, y))) {
                ++r.count;
                r.from = r.from < 0 ? x : r.from;
                r.to = x;
            }
        if (r.count > best.count)
            best = r;
    }
    return best;
}

// An inked pixel within r of the point.
bool DimInkedNear(const Shot& s, int x, int y, int r)
{
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if (i >= 0 && j >= 0 && i < s.width && j < s.height && Inked(s.At(i, j)))
                return true;
    return false;
}

// The view's picture once it shows its paper (a window not yet painted is
// black all over, which is no drawing) and a row of ink longer than a
// quarter of it, or the last picture taken when the patience ran out.
Shot WaitForDimensionShown(Display* d, Window w)
{
    return WaitForShot(d, w, [](const Shot& s) {
        return s.width > 0 && !Dark(s.At(s.width / 2, s.height / 2)) && DimMostInkedRow(s).count > s.width / 4;
    });
}

} // namespace

TEST(DimensionsEndToEnd, ALinearDimensionOpenedFromAFileShowsItsLinesDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string path = folder + "/dimension.kvdwg";
    {
        // A dimension of 10 between two points 4 below its line.
        using namespace kvdrawgen;
        DrawingGen g(49);
        DefaultFontTable(g, 49, 50);
        LDimFields f;
        f.realdist = 10;
        f.ldrlen0 = f.ldrlen1 = -4;
        g.Object(kLDim2Type, 100, LDim2Body(49, DimStyle{}, f, ""));
        ASSERT_TRUE(WriteBytes(path, g.File()));
    }

    RunningKorvane program;
    ASSERT_TRUE(program.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";
    const Shot shot = WaitForDimensionShown(d, view.id);
    ASSERT_GT(shot.width, 0);
    ASSERT_FALSE(Dark(shot.At(shot.width / 2, shot.height / 2))) << "the view never showed its paper";
    const DimInkRow ink = DimMostInkedRow(shot);
    ASSERT_GT(ink.count, shot.width / 4) << "no dimension line shown";
    // The extension lines run from the line's ends down to the measured
    // points, 4 of the 10 units the line spans.
    const int span = ink.to - ink.from;
    const int down = span * 4 / 10 / 2;
    EXPECT_GT(LongestRunDown(shot, ink.from, ink.row, 4), down) << "no extension line at the start";
    EXPECT_GT(LongestRunDown(shot, ink.to, ink.row, 4), down) << "no extension line at the far end";
    // The heads are wider than the line they end.
    EXPECT_TRUE(DimInkedNear(shot, ink.from + 8, ink.row - 2, 1)) << "no head at the start";
    EXPECT_TRUE(DimInkedNear(shot, ink.to - 8, ink.row - 2, 1)) << "no head at the far end";
}
