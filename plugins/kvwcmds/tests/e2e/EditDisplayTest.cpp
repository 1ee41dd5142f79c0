// The CAD editing commands as a user meets them in the program: two
// crossing lines drawn with LINE, the horizontal one trimmed back to the
// vertical one from Modify > Trim > To Boundary, a linear dimension placed
// over what is left of it from Dimension > Linear, and the vertical line
// broken with Insert pressed once from Modify > Break, so that only the
// stretch between the two break points stays. The drawing is saved, the
// program left and started again on the saved file: its view shows the
// trimmed line and the dimension with its text and heads, and the file,
// read back by the drawing plug-in's own reader, holds the two cut lines
// and the dimension measuring the trimmed one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CommonSheetDouble.h"
#include "KvwDocFixture.h"
#include "ProgramWindows.h"
#include "entities/dimensions/CKvwLDim2.h"
#include "file/DrawingReader.h"

namespace edit_display {

// A drawing window's menus, in its pixels: the labels on the bar and the
// entries of the menus they open (Trim opens a menu of its own).
constexpr MenuSpot kModifyMenu{295, 14};
constexpr MenuSpot kTrim{311, 269};
constexpr MenuSpot kToBoundary{337, 303};
constexpr MenuSpot kBreak{311, 297};
constexpr MenuSpot kDimensionMenu{361, 14};
constexpr MenuSpot kLinear{392, 45};

// Where the user works, as fractions of the view window: the horizontal
// line and the vertical one crossing it at its middle; the dimension's
// line above the horizontal one; the vertical line picked low and broken
// between two points below the crossing.
constexpr double kLeft = 0.25, kRight = 0.75, kMiddleX = 0.50;
constexpr double kTop = 0.25, kBottom = 0.75, kMiddleY = 0.50;
constexpr double kDimLineY = 0.35;
constexpr double kBreakPick = 0.72, kBreakFrom = 0.58, kBreakTo = 0.66;
// How far off its clicked pixel a point may land on the drawing's snap.
constexpr int kSnapSlack = 14;

// A point of the view window at the fractions given.
struct At {
    int x, y;
};
At Place(const ShownWindow& v, double fx, double fy)
{
    return {int(v.width * fx), int(v.height * fy)};
}

// The mouse is brought over the point before the click: the object under
// the cursor is found as the mouse moves.
bool ClickPoint(const ShownWindow& v, At p)
{
    if (!MoveTo(v.id, p.x, p.y))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool ok = ClickAt(v.id, p.x, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ok;
}

bool DrawLineBetween(const ShownWindow& v, At a, At b)
{
    if (!TypeText("LINE") || !PressKey("Return"))
        return false;
    return ClickPoint(v, a) && ClickPoint(v, b) && PressKey("Return");
}

// Pixels of lines in the stretch of row y from x0 to x1.
int InkInRow(const Shot& s, int y, int x0, int x1)
{
    int n = 0;
    for (int x = std::max(x0, 0); x <= x1 && x < s.width; ++x)
        n += (y >= 0 && y < s.height && Inked(s.At(x, y))) ? 1 : 0;
    return n;
}

// Pixels of lines in the box from (x0, y0) to (x1, y1).
int InkInBox(const Shot& s, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += InkInRow(s, y, x0, x1);
    return n;
}

// The row, within `slack` of y, holding the most ink between x0 and x1.
int InkiestRow(const Shot& s, int y, int slack, int x0, int x1)
{
    int best = y, most = -1;
    for (int j = y - slack; j <= y + slack; ++j) {
        const int n = InkInRow(s, j, x0, x1);
        if (n > most)
            best = j, most = n;
    }
    return best;
}

// The column, within `slack` of x, holding the most ink between y0 and y1.
int InkiestColumn(const Shot& s, int x, int slack, int y0, int y1)
{
    int best = x, most = -1;
    for (int i = x - slack; i <= x + slack; ++i) {
        const int n = InkInBox(s, i, y0, i, y1);
        if (n > most)
            best = i, most = n;
    }
    return best;
}

// What the view shows of the work, wherever the view puts it (the drawing
// opened again is fitted to its window): the trimmed line is the row with
// the most ink, with nothing left of it where the cut part stood; the
// dimension's line is the inkiest row above it over the same stretch, with
// a head at each end wider than the line and its text over the middle.
struct Seen {
    bool trimmed = false, dimLine = false, heads = false, text = false;
};
Seen Look(const Shot& s)
{
    Seen seen;
    // The window's own frame is dark too: its outer pixels are left out.
    constexpr int kFrame = 3;
    const int right = s.width - 1 - kFrame;
    int row = -1, most = 0;
    for (int y = kBelowMenuBar; y < s.height - kFrame; ++y) {
        const int n = InkInRow(s, y, kFrame, right);
        if (n > most)
            row = y, most = n;
    }
    if (row < 0)
        return seen;
    int from = kFrame, to = right;
    while (from < right && !Inked(s.At(from, row)))
        ++from;
    while (to > from && !Inked(s.At(to, row)))
        --to;
    const int span = to - from;
    seen.trimmed = span > s.width / 5 && InkInRow(s, row, from, to) > span * 9 / 10 &&
                   InkInBox(s, kFrame, row - 2, from - 3, row + 2) == 0;
    int dim = -1, dimMost = 0;
    for (int y = kBelowMenuBar; y < row - 5; ++y) {
        const int n = InkInRow(s, y, from, to);
        if (n > dimMost)
            dim = y, dimMost = n;
    }
    if (dim < 0 || span <= 0)
        return seen;
    seen.dimLine = dimMost > span / 2;
    // A head is a wedge: a few pixels off the line, near each end, there
    // is ink both above and below it.
    const int reach = std::max(span / 12, 12);
    auto head = [&](int x0, int x1) {
        return InkInBox(s, x0, dim - 3, x1, dim - 1) > 0 && InkInBox(s, x0, dim + 1, x1, dim + 3) > 0;
    };
    seen.heads = head(from + 3, from + reach) && head(to - reach, to - 3);
    seen.text = InkInBox(s, from + span / 4, std::max(dim - 30, kBelowMenuBar), to - span / 4, dim - 3) > 10;
    return seen;
}

Shot WaitForSeen(Display* d, const ShownWindow& v, bool dimension)
{
    return WaitForShot(d, v.id, [&](const Shot& s) {
        const Seen seen = Look(s);
        return seen.trimmed && (!dimension || (seen.dimLine && seen.heads && seen.text));
    });
}

class EditEndToEnd : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        pgp[hMetadata] = MakeMetadata();
    }
    void TearDown() override
    {
        if (m_read)
            m_read->Release();
        pgp[hMetadata]->Release();
        pgp[hMetadata] = nullptr;
        KvwDocFixture::TearDown();
    }
    struct Line2 {
        GPOINT2D a, b;
        double Length() const { return std::hypot(b.x - a.x, b.y - a.y); }
    };
    // The lines and linear dimensions of the saved drawing, on whichever
    // sheet they stand.
    bool Read(const std::string& path, std::vector<Line2>* lines, std::vector<KVWLDIM2>* dims)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        if (bytes.empty())
            return false;
        m_read = new KvwCommonSheetFile();
        m_header.reset(new KvwHeaderDouble(m_read));
        m_read->DocSetIBlock(IBLOCK_HEADER, m_header.get());
        if (!ReadDrawingImage(m_read, bytes.data(), bytes.size()))
            return false;
        Collect(m_read->DocGetEntList(), lines, dims);
        return true;
    }

private:
    void Collect(IMObject* list, std::vector<Line2>* lines, std::vector<KVWLDIM2>* dims)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
             o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
                continue;
            if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr))) {
                Collect(o, lines, dims);
            } else if (MsgU32(o->Msg(MSG_DbOType, nullptr)) == 0x60002) {
                Line2 l{};
                MSGS_MDMObjData a{o, u"p1", &l.a, 40}, b{o, u"p2", &l.b, 40};
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &a);
                pgp[hMetadata]->Msg(MSG_MDMObjGetData, &b);
                lines->push_back(l);
            } else if (auto* dim = dynamic_cast<CKvwLDim2*>(o)) {
                dims->push_back(dim->Rec());
            }
        }
    }

    CKvwFile* m_read = nullptr;
    std::unique_ptr<KvwHeaderDouble> m_header;
};

TEST_F(EditEndToEnd, TrimDimensionAndBreakSavedAndOpenedAgainDisplay)
{
    const DisplayConnection display = OpenTestDisplay();
    Display* d = display.get();
    ASSERT_NE(d, nullptr) << "the test needs a display";
    const std::string folder = WorkFolder();
    ASSERT_FALSE(folder.empty()) << "HOME is not set";
    const std::string made = folder + "/edit-first.kvdwg";
    const std::string saved = folder + "/edit.kvdwg";
    unlink(saved.c_str());
    int width = 0, height = 0;   // the first view's size
    {
        RunningKorvane program;
        ShownWindow main{}, view{};
        ASSERT_TRUE(StartWithNewDrawing(d, program, made, &main, &view));
        width = view.width;
        height = view.height;
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        const At left = Place(view, kLeft, kMiddleY), right = Place(view, kRight, kMiddleY);
        const At top = Place(view, kMiddleX, kTop), bottom = Place(view, kMiddleX, kBottom);
        const At crossing = Place(view, kMiddleX, kMiddleY);
        ASSERT_TRUE(DrawLineBetween(view, left, right));
        ASSERT_TRUE(DrawLineBetween(view, top, bottom));
        // Where the lines stand on the screen once their points took the
        // snap: the picks and the dimension's points are clicked there.
        const Shot drawn = WaitForShot(d, view.id, [&](const Shot& s) {
            return InkInBox(s, bottom.x - kSnapSlack, bottom.y - 40, bottom.x + kSnapSlack, bottom.y - 20) > 10 &&
                   InkInBox(s, right.x - 40, right.y - kSnapSlack, right.x - 20, right.y + kSnapSlack) > 10;
        });
        const int row = InkiestRow(drawn, crossing.y, kSnapSlack, crossing.x + 20, right.x - 20);
        const int col = InkiestColumn(drawn, crossing.x, kSnapSlack, bottom.y - 60, bottom.y - 20);
        ASSERT_GT(InkInRow(drawn, row, crossing.x + 20, right.x - 20), (right.x - crossing.x) / 2) << "no line across";
        ASSERT_GT(InkInBox(drawn, col, bottom.y - 60, col, bottom.y - 20), 20) << "no line down";

        // Modify > Trim > To Boundary: the vertical line is the boundary,
        // the horizontal one is picked on its far, right part; Enter ends.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kTrim, kToBoundary}))
            << "Trim > To Boundary not reached";
        ASSERT_TRUE(ClickPoint(view, {col, Place(view, kMiddleX, 0.32).y}));
        ASSERT_TRUE(ClickPoint(view, {Place(view, 0.68, kMiddleY).x, row}));
        ASSERT_TRUE(PressKey("Return"));
        const Shot trimmed = WaitForSeen(d, view, false);
        EXPECT_TRUE(Look(trimmed).trimmed) << "the line is not shown cut back to the boundary";

        // Dimension > Linear: the two ends of what is left, then the line
        // placed above them; Enter ends the chain.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kDimensionMenu, kLinear})) << "Dimension > Linear not reached";
        ASSERT_TRUE(ClickPoint(view, {col, row}));
        ASSERT_TRUE(ClickPoint(view, {right.x, row}));
        ASSERT_TRUE(MoveTo(view.id, crossing.x + 40, Place(view, kMiddleX, kDimLineY).y + 10));
        ASSERT_TRUE(ClickPoint(view, Place(view, 0.625, kDimLineY)));
        ASSERT_TRUE(PressKey("Return"));

        // Modify > Break on the vertical line, picked low; Insert between
        // the two points keeps only the stretch between them.
        ASSERT_TRUE(ChooseFromMenus(d, program.pid, view, {kModifyMenu, kBreak})) << "Modify > Break not reached";
        ASSERT_TRUE(ClickPoint(view, {col, Place(view, kMiddleX, kBreakPick).y}));
        ASSERT_TRUE(ClickPoint(view, {col, Place(view, kMiddleX, kBreakFrom).y}));
        ASSERT_TRUE(MoveTo(view.id, col, Place(view, kMiddleX, kBreakTo).y - 10));
        ASSERT_TRUE(WaitForKeyboard(d, view.id));
        ASSERT_TRUE(PressKey("Insert"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(ClickPoint(view, {col, Place(view, kMiddleX, kBreakTo).y}));
        // Below the second point and above the first the line is gone.
        const int below = Place(view, kMiddleX, kBreakTo).y + kSnapSlack, above = Place(view, kMiddleX, kBreakFrom).y - kSnapSlack;
        const Shot broken = WaitForShot(d, view.id, [&](const Shot& s) {
            return InkInBox(s, col - 1, below, col + 1, bottom.y - 20) == 0 &&
                   InkInBox(s, col - 1, row + 10, col + 1, above) == 0;
        });
        EXPECT_EQ(InkInBox(broken, col - 1, below, col + 1, bottom.y - 20), 0)
            << "the vertical line still shows below the break";
        EXPECT_EQ(InkInBox(broken, col - 1, row + 10, col + 1, above), 0)
            << "the vertical line still shows above the break";
        EXPECT_GT(InkInBox(broken, col - 1, above + 2 * kSnapSlack, col + 1, below - 2 * kSnapSlack), 0)
            << "the stretch between the break points is not shown";

        // Saved under a name, and the program left from the File menu.
        ASSERT_TRUE(MoveTo(view.id, view.width / 2, view.height / 2));
        Window saveAs = 0;
        ASSERT_TRUE(SaveAsWithCtrlS(d, program.pid, {main.id, view.id}, view, saved, &saveAs));
        ASSERT_TRUE(ExitFromDrawingMenu(d, program.pid, {main.id, view.id, saveAs}, view));
        EXPECT_EQ(program.WaitExit(), 0);
    }

    // Opened again: the view shows the trim, the dimension's line, its
    // heads and its text.
    {
        RunningKorvane program;
        ASSERT_TRUE(program.Start({saved}));
        const ShownWindow view = WaitForDrawingWindow(d, program.pid, saved);
        ASSERT_NE(view.id, 0u) << "the saved drawing opened no view";
        const Shot shot = WaitForSeen(d, view, true);
        const Seen seen = Look(shot);
        EXPECT_TRUE(seen.trimmed) << "the trimmed line is not shown as cut";
        EXPECT_TRUE(seen.dimLine) << "no dimension line shown";
        EXPECT_TRUE(seen.heads) << "no head at one end of the dimension line";
        EXPECT_TRUE(seen.text) << "no dimension text over the line";
    }

    // The file holds the trimmed line, from the crossing to its right end,
    // the broken one's middle stretch, and the dimension measuring the
    // trimmed line.
    std::vector<Line2> lines;
    std::vector<KVWLDIM2> dims;
    ASSERT_TRUE(Read(saved, &lines, &dims));
    ASSERT_EQ(lines.size(), 2u) << "the cut lines are not the two the user left";
    ASSERT_EQ(dims.size(), 1u) << "the dimension was not saved";
    const Line2* across = lines[0].a.y == lines[0].b.y ? &lines[0] : &lines[1];
    const Line2* down = across == &lines[0] ? &lines[1] : &lines[0];
    EXPECT_DOUBLE_EQ(across->a.y, across->b.y);
    EXPECT_DOUBLE_EQ(down->a.x, down->b.x);
    // Trimmed at the boundary: one end lies on the vertical line.
    EXPECT_DOUBLE_EQ(std::min(across->a.x, across->b.x), down->a.x);
    // The stretch kept is the one between the break points, as long
    // against the trimmed line as it was on the screen.
    const double onScreen = (kBreakTo - kBreakFrom) * height / ((kRight - kMiddleX) * width);
    ASSERT_GT(across->Length(), 0.0);
    EXPECT_NEAR(down->Length() / across->Length(), onScreen, 0.3 * onScreen);
    EXPECT_NEAR(std::fabs(dims[0].realdist), across->Length(), 1e-9);
}

}  // namespace edit_display
