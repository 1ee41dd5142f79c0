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

// Dark pixels in column x from row y down, without a gap.
int RunDown(const Shot& s, int x, int y)
{
    int n = 0;
    while (y + n < s.height && Dark(s.At(x, y + n)))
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

// The view's picture once a row of ink longer than a quarter of it shows, or
// the last picture taken when the patience ran out.
Shot WaitForDimensionShown(Display* d, Window w)
{
    return WaitForShot(d, w, [](const Shot& s) { return FindCorner(s, kBelowMenuBar).rowCount > s.width / 4; });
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
        const std::vector<uint8_t> bytes = g.File();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    RunningKorvane program;
    ASSERT_TRUE(program.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";
    const Shot shot = WaitForDimensionShown(d, view.id);
    ASSERT_GT(shot.width, 0);
    const InkCorner ink = FindCorner(shot, kBelowMenuBar);
    ASSERT_GT(ink.rowCount, shot.width / 4) << "no dimension line shown";
    // The extension lines run from the line's ends down to the measured
    // points, 4 of the 10 units the line spans.
    const int span = ink.rowTo - ink.rowFrom;
    const int down = span * 4 / 10 / 2;
    EXPECT_GT(LongestRunDown(shot, ink.rowFrom, ink.row, 4), down) << "no extension line at the start";
    EXPECT_GT(LongestRunDown(shot, ink.rowTo, ink.row, 4), down) << "no extension line at the far end";
    // The heads are wider than the line they end.
    EXPECT_TRUE(InkNear(shot, ink.rowFrom + 8, ink.row - 2, 1)) << "no head at the start";
    EXPECT_TRUE(InkNear(shot, ink.rowTo - 8, ink.row - 2, 1)) << "no head at the far end";
}
