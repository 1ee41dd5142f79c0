// Diagrams as a user meets them in the program: a v8 drawing of two boxes
// side by side, joined by a straight link from the middle of the first's
// right edge to the middle of the second's left edge, is opened from the
// command line; its view, fitted to the drawing, shows both boxes and the
// link between them, which took its ends from the shapes it names.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramWindows.h"

namespace {

// The drawing's lines: dark in all three channels (the paper and the grid
// are light in at least one).
bool Ink(uint32_t p)
{
    constexpr uint32_t kMost = 0x50;
    return ((p >> 16) & 0xFF) < kMost && ((p >> 8) & 0xFF) < kMost && (p & 0xFF) < kMost;
}

bool InkAround(const Shot& s, int x, int y, int r)
{
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if (i >= 0 && j >= 0 && i < s.width && j < s.height && Ink(s.At(i, j)))
                return true;
    return false;
}

// The row below the menu bar with the most ink, with its first and last
// inked column.
struct InkRow {
    int row = -1, count = 0, from = 0, to = -1;
};
InkRow MostInkedRow(const Shot& s)
{
    InkRow best;
    for (int y = kBelowMenuBar; y < s.height - kCorner; ++y) {
        InkRow r{y, 0, -1, -1};
        for (int x = kCorner; x < s.width - kCorner; ++x)
            if (Ink(s.At(x, y))) {
                ++r.count;
                r.from = r.from < 0 ? x : r.from;
                r.to = x;
            }
        if (r.count > best.count)
            best = r;
    }
    return best;
}

// The share of the view's pixels that are not ink: a window not yet
// painted is dark all over.
double PaperShare(const Shot& s)
{
    if (s.pixels.empty())
        return 0;
    size_t paper = 0;
    for (uint32_t p : s.pixels)
        paper += Ink(p) ? 0 : 1;
    return double(paper) / double(s.pixels.size());
}

// The first and the last row below the menu bar that hold ink in column x.
std::pair<int, int> InkRows(const Shot& s, int x)
{
    int first = -1, last = -1;
    for (int y = kBelowMenuBar; y < s.height - kCorner; ++y)
        if (Ink(s.At(x, y))) {
            first = first < 0 ? y : first;
            last = y;
        }
    return {first, last};
}

} // namespace

TEST(DiagramsEndToEnd, TwoShapesAndTheirLinkOpenedFromAFileDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string path = folder + "/diagram.kvdwg";
    {
        using namespace kvdrawgen;
        DrawingGen g(49);
        DefaultFontTable(g, 49, 50);
        GShapeFields a;
        a.width = 2;
        a.height = 1;
        GShapeFields b = a;
        b.cx = 6;
        g.FilledObject(kGShapeType, 100, GShapeBody(49, a, ""), FillFields{});
        g.FilledObject(kGShapeType, 101, GShapeBody(49, b, ""), FillFields{});
        GSLinkFields link;
        link.type = 0;
        link.flags = 0;
        g.Object(kGSLinkType, 102, GSLinkBody(link));
        g.Open();
        // Stored with stale points: the link finds its ends on the shapes.
        g.Raw(LinkRefRecord(103, 1, 100, 3, 0, 0));
        g.Raw(LinkRefRecord(104, 2, 101, 2, 0, 0));
        g.Close();
        ASSERT_TRUE(WriteBytes(path, g.File()));
    }

    RunningKorvane program;
    ASSERT_TRUE(program.Start({path}));
    const ShownWindow view = WaitForDrawingWindow(d, program.pid, path);
    ASSERT_NE(view.id, 0u) << "the drawing opened no view";
    // Painted: ink across a quarter of a row, on paper.
    const Shot shot = WaitForShot(d, view.id, [](const Shot& s) {
        return PaperShare(s) > 0.5 && MostInkedRow(s).count > s.width / 4;
    });
    const InkRow ink = MostInkedRow(shot);
    ASSERT_GT(ink.count, shot.width / 4) << "no boxes shown";
    // The drawing spans 8 units across: the first box's left edge at 0 of
    // them, its right edge at 2, the second box from 6 to 8.
    const int left = ink.from, span = ink.to - ink.from;
    ASSERT_GT(span, 40);
    // (Off the grid's lines, which fall on whole units.)
    const int inFirst = left + span / 8 + span / 40;
    const auto [top, bottom] = InkRows(shot, inFirst);
    ASSERT_GT(bottom - top, 4) << "the first box has no top and bottom edge";
    const int middle = (top + bottom) / 2;
    const int between = left + span / 2;
    // The link crosses the gap at the boxes' middle height, and nothing else does.
    EXPECT_TRUE(InkAround(shot, between, middle, 2)) << "no link between the boxes";
    EXPECT_FALSE(InkAround(shot, between, top + 2, 1)) << "ink above the link in the gap";
    const auto [secondTop, secondBottom] = InkRows(shot, left + span * 7 / 8 + span / 40);
    EXPECT_NEAR(secondTop, top, 2) << "the second box is not beside the first";
    EXPECT_NEAR(secondBottom, bottom, 2);
}
