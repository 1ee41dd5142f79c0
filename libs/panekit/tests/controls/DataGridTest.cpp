// The data grid and its in-place cell editor: the model's messages and their
// clamps, layout and hit tests on a small grid with levels and a frozen
// header, the scroll bars, column drags, and edit sessions driven by key and
// mouse packets with the notices the owner hears.

#include "EditFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlainBack = 118;   // a cell's background without flags
// The fill the open cell editor draws behind its text. EditorAt and several cases find the editor
// by this colour, so no fill of it means no editor is open.
constexpr uint32_t kEditorBack = 114;
constexpr uint32_t kShift = 0x10000;   // in the tables: the key is pressed with Shift
// Control characters as Key passes them: Ctrl+C copies the editor's selection into winMgr.clip,
// and Ctrl+V pastes from it.
constexpr uint32_t kCtrlC = 3, kCtrlV = 22;

// Records, besides texts and fills, the lines and stock boxes a grid draws.
class GridDraw : public PitchDraw {
public:
    // Each message is recorded and then still forwarded to PitchDraw, so the texts and fills it
    // keeps are collected alongside these lines and boxes.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawLine) {
            auto* m = static_cast<MSGS_DrawLine*>(parm);
            // A line is kept as a RECT holding its two end points, not as a box; the expander case
            // reads top as the line's first y.
            lines.push_back(RECT{m->x1, m->y1, m->x2, m->y2});
        } else if (id == MSG_DrawStockRound) {
            // Only the box's second colour is kept; the swatch case compares it with the colour
            // parsed from the cell text.
            boxes.push_back(static_cast<MSGS_DrawStockRound*>(parm)->color2);
        }
        return PitchDraw::Msg(id, parm);
    }
    std::vector<RECT> lines;
    std::vector<uint32_t> boxes;
};

// What the grid tells its owner.
class GridNotices : public IMObject {
public:
    // One entry per notice, in arrival order. x and y are filled only for clicks, and text only
    // for changes.
    struct Notice {
        uint32_t id;
        uint32_t row, col;
        int32_t x, y;
        std::u16string text;   // the cell's text when the notice came
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GridCellChanged) {
            auto* n = static_cast<MSGS_GridNotify*>(parm);
            // The text is read back from the grid while the notice is handled, so a case can check
            // that the cell already held the edited text when the owner heard of it.
            seen.push_back(Notice{id, n->row, n->col, 0, 0, n->grid->GridGetCellText(n->row, n->col)});
        } else if (id == MSG_GridCellClick) {
            auto* n = static_cast<MSGS_GridClick*>(parm);
            seen.push_back(Notice{id, n->row, n->col, n->x, n->y, u""});
        }
        return nullptr;
    }
    std::vector<Notice> seen;
};

// Both position pairs get the same point, and the two object pointers stay null because the grid
// is called directly.
MOUSEPKT Packet(int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
{
    return MOUSEPKT{code, x, y, wheel, nullptr, nullptr, 0, x, y};
}

// Builds single-digit names like "2.1", so it holds only for rows and columns below 10, which
// every case keeps to; EditorAt reads the row back from the first character.
std::u16string Name(uint32_t r, uint32_t c)
{
    return std::u16string(1, char16_t(u'0' + r)) + u"." + std::u16string(1, char16_t(u'0' + c));
}

} // namespace

// Each case gets a grid with id 9 on the top control, drawing through gdraw and reporting to
// notices. Fill adds cells, Place lays them out, Draw records one frame, and Key and Mouse drive
// the input.
class DataGrid : public ControlTreeFixture {
protected:
    void SetUp() override
    {
        ControlTreeFixture::SetUp();
        top->CtlSetDraw(&gdraw);
        const CTRLLOC loc = CtlAt(0, 0, 300, 200);
        grid = MakeDataGrid(top, 9, &loc);
        ASSERT_NE(grid, nullptr);
        grid->CtlSetNotify(&notices);
        // Every row keeps this default height, the style's text height plus 4 (a text height of 14
        // gives 18), and RowMid and the layout checks rely on it.
        rowHeight = MsgI32(pgp[hUIStyleMgr]->Msg(MSG_UIStyleTextHeight, nullptr)) + 4;
    }
    // rows x cols cells named "r.c", each column 80 wide.
    void Fill(uint32_t rows, uint32_t cols)
    {
        // Columns go in before rows: columns alone make no cells, and the row insert then makes
        // all of them.
        grid->GridInsertCols(0, cols);
        grid->GridInsertRows(0, rows);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c)
                grid->GridSetCellText(r, c, Name(r, c).c_str());
    }
    void Place(int32_t w = 300, int32_t h = 200)
    {
        // Positions mean nothing until this runs: the grid gets its new location, then the top
        // control is resized within a 999 square, which lays the grid out.
        const CTRLLOC loc = CtlAt(0, 0, float(w), float(h));
        grid->CtlSetLoc(&loc);
        RECT area{0, 0, 999, 999};
        top->CtlResize(&area);
    }
    // Draws and answers where each cell text was drawn.
    std::map<std::u16string, PitchDraw::Text> Draw()
    {
        // All three records are cleared so that only this frame's texts, fills, lines and boxes
        // are seen.
        gdraw.Clear();
        gdraw.lines.clear();
        gdraw.boxes.clear();
        grid->CtlDraw();
        std::map<std::u16string, PitchDraw::Text> out;
        // Keyed by text, so if a text were drawn twice the later draw would win; the names here
        // are unique.
        for (const auto& t : gdraw.texts)
            out[t.text] = t;
        return out;
    }
    // The matrix of texts, rows split by "|", cells by " ", an empty cell "-".
    std::u16string Texts()
    {
        // For example, a 2 by 2 grid with cell (1,0) empty gives "0.0 0.1|- 1.1".
        std::u16string s;
        for (uint32_t r = 0; r < grid->GridGetRowCount(); ++r) {
            if (r)
                s += u"|";
            for (uint32_t c = 0; c < grid->GridGetColCount(); ++c) {
                if (c)
                    s += u" ";
                const std::u16string t = grid->GridGetCellText(r, c);
                s += t.empty() ? u"-" : t;
            }
        }
        return s;
    }
    void Mouse(int32_t code, int32_t x, int32_t y, int32_t wheel = 0)
    {
        MOUSEPKT p = Packet(code, x, y, wheel);
        grid->Msg(MSG_CtlMouse, &p);
    }
    bool Key(uint32_t k)
    {
        // Shift is held only while this one key is handled, and the low 16 bits are the key
        // itself, so KEY_TAB | kShift acts as Shift+Tab.
        winMgr.shift = (k & kShift) != 0;
        const bool taken = grid->CtlKey(k & 0xFFFF);
        winMgr.shift = false;
        return taken;
    }
    void Type(const std::u16string& s)
    {
        for (char16_t ch : s)
            Key(ch);
    }
    // The cell under the open editor: its column by the editor's left edge,
    // its row by the texts drawn on the editor's baseline.
    std::pair<int32_t, int32_t> EditorAt()
    {
        // A frame is drawn first because the editor is located from what was drawn; the last fill
        // in the editor colour is taken to be the editor.
        const auto drawn = Draw();
        const auto fills = gdraw.FillsOf(kEditorBack);
        if (fills.empty())
            return {-1, -1};
        const RECT r = fills.back().rect;
        // A text whose baseline is 6 above the fill's bottom is in the editor's row. Its first
        // character gives the row, and the left offset over 80 gives the column: an editor at
        // gridLeft()+80 is column 1.
        for (const auto& [text, t] : drawn)
            if (t.y == r.bottom - 6)
                return {text[0] - u'0', (r.left - gridLeft()) / 80};
        // An editor was drawn but no text sits on its baseline.
        return {-2, -2};
    }
    int32_t gridLeft() { return grid->CtlGetRect()->left; }
    int32_t gridTop() { return grid->CtlGetRect()->top; }
    // Geometry assumes 80-wide columns and default-height rows from the grid's top-left:
    // ColRight(0) is gridLeft()+80, and RowMid(2) is two and a half rows down.
    int32_t ColRight(uint32_t c) { return gridLeft() + 80 * int32_t(c + 1); }
    int32_t RowMid(uint32_t r) { return gridTop() + rowHeight * int32_t(r) + rowHeight / 2; }
    int32_t ColMid(uint32_t c) { return gridLeft() + 80 * int32_t(c) + 40; }

    GridDraw gdraw;
    GridNotices notices;
    IDataGridCtl* grid = nullptr;
    int32_t rowHeight = 0;
};

TEST_F(DataGrid, InsertAndDeleteKeepEveryTextInItsRowAndColumn)
{
    enum Op { InsRows, InsCols, DelRows, DelCols };
    const struct Case {
        const char* name;
        uint32_t rows, cols;
        Op op;
        uint32_t at, count;
        uint32_t result;
        std::u16string want;
    } cases[] = {
        {"a row at 1 moves the old rows down", 3, 2, InsRows, 1, 1, 1, u"0.0 0.1|- -|1.0 1.1|2.0 2.1"},
        {"rows at -1 go to the end", 2, 2, InsRows, 0xFFFFFFFFu, 2, 2, u"0.0 0.1|1.0 1.1|- -|- -"},
        {"no rows inserted changes nothing", 2, 2, InsRows, 0, 0, 0, u"0.0 0.1|1.0 1.1"},
        {"a column at 1 keeps each text in its row", 3, 2, InsCols, 1, 1, 1, u"0.0 - 0.1|1.0 - 1.1|2.0 - 2.1"},
        {"columns past the end append", 1, 2, InsCols, 7, 1, 2, u"0.0 0.1 -"},
        {"columns 1 to 2 of four go", 2, 4, DelCols, 1, 2, 0, u"0.0 0.3|1.0 1.3"},
        {"a delete at the column count does nothing", 2, 2, DelCols, 2, 1, 0, u"0.0 0.1|1.0 1.1"},
        {"a count past the last row stops there", 4, 1, DelRows, 2, 9, 0, u"0.0|1.0"},
        {"a delete at the row count does nothing", 2, 1, DelRows, 2, 1, 0, u"0.0|1.0"},
    };
    // Each case resets the grid first, so no counts or texts carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridReset();
        Fill(c.rows, c.cols);
        // The message is sent raw so its answer can be checked. Inserts answer the clamped index
        // where the new items start (7 on a two-column grid gives 2), deletes answer 0.
        MSGS_GridRange m{c.at, c.count};
        const uint32_t msg[] = {MSG_GridInsertRows, MSG_GridInsertCols, MSG_GridDeleteRows, MSG_GridDeleteCols};
        EXPECT_EQ(MsgU32(grid->Msg(msg[c.op], &m)), c.result);
        EXPECT_EQ(Texts(), c.want);
    }
}

TEST_F(DataGrid, CountsDeclaredFirstMakeNoCellsUntilBothExist)
{
    // Columns alone make no cells, so GetCellStr stays null until a row exists.
    EXPECT_EQ(grid->GridInsertCols(0, 2), 0u);
    EXPECT_EQ(grid->GridGetColCount(), 2u);
    EXPECT_EQ(grid->GridGetCellStr(0, 0), nullptr);
    EXPECT_EQ(grid->GridInsertRows(0, 1), 0u);
    // The row insert makes the cells for the columns declared before it, both empty.
    ASSERT_NE(grid->GridGetCellStr(0, 1), nullptr);
    EXPECT_EQ(Texts(), u"- -");
    Place();
    Draw();
    // Two new cells one row high; the first 80 wide, the last takes the
    // rest of the control.
    const auto cells = gdraw.FillsOf(kPlainBack);
    // Each cell fills its background in the plain colour; the last cell is 300 - 80 = 220 wide
    // because it takes the rest of the control.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].rect.right - cells[0].rect.left, 80);
    EXPECT_EQ(cells[1].rect.right - cells[1].rect.left, 300 - 80);
    for (size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(cells[k].rect.bottom - cells[k].rect.top, rowHeight);
}

TEST_F(DataGrid, CellMessagesOutsideTheGridChangeNothingAndAnswerZero)
{
    Fill(2, 2);
    grid->GridSetCellText(1, 1, u"-7");
    Place();
    const auto before = Draw();
    const uint32_t R = 2, C = 2;   // one past the last row and column
    struct Probe {
        const char* name;
        uint32_t msg;
        std::vector<uint8_t> rec;
    };
    // Copies a record into bytes so that probes of different record types fit one table; each send
    // gets a fresh copy, so a handler writing into its record cannot affect the next pass.
    auto rec = [](auto m) {
        std::vector<uint8_t> b(sizeof m);
        std::memcpy(b.data(), &m, sizeof m);
        return b;
    };
    // Outputs start at 5, so any write by a refused get shows.
    int32_t intOut = 5;
    double dblOut = 5;
    // Every probe names a row or column one past the end, except the last two, which aim at row 0,
    // the header row, whose level and expansion stay fixed.
    const Probe probes[] = {
        {"set text", MSG_GridSetCellText, rec(MSGS_GridCellText{R, 0, u"x"})},
        {"set int", MSG_GridSetCellInt, rec(MSGS_GridCellInt{0, C, 3})},
        {"get int", MSG_GridGetCellInt, rec(MSGS_GridGetInt{R, 1, &intOut})},
        {"get double", MSG_GridGetCellDouble, rec(MSGS_GridGetDouble{1, C, &dblOut})},
        {"read-only", MSG_GridSetReadOnly, rec(MSGS_GridCellFlag{R, 0, 1})},
        {"colour", MSG_GridSetCellColor, rec(MSGS_GridCellUInt{0, C, 0xFF0000FFu})},
        {"column width", MSG_GridSetColWidth, rec(MSGS_GridColWidth{C, 5})},
        {"row height", MSG_GridSetRowHeight, rec(MSGS_GridRowHeight{R, 90})},
        {"row level", MSG_GridSetRowLevel, rec(MSGS_GridRowLevel{R, 1})},
        {"row expanded", MSG_GridSetRowExpanded, rec(MSGS_GridRowExpanded{R, 1})},
        {"current cell", MSG_GridSetCurCell, rec(MSGS_GridCurCell{R, 0, 1})},
        {"row lines", MSG_GridSetRowLines, rec(MSGS_GridLines{R, 0, 1, 1})},
        {"level of row 0", MSG_GridSetRowLevel, rec(MSGS_GridRowLevel{0, 2})},
        {"expansion of row 0", MSG_GridSetRowExpanded, rec(MSGS_GridRowExpanded{0, 1})},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> b = p.rec;
        EXPECT_EQ(grid->Msg(p.msg, b.data()), nullptr);
        // Every text must be drawn exactly where it was, and no editor may have opened, not even
        // from the current-cell probe.
        const auto after = Draw();
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [text, t] : before) {
            ASSERT_TRUE(after.count(text));
            EXPECT_EQ(after.at(text).x, t.x);
            EXPECT_EQ(after.at(text).y, t.y);
        }
        EXPECT_TRUE(gdraw.FillsOf(kEditorBack).empty());
        EXPECT_EQ(intOut, 5);
        EXPECT_EQ(dblOut, 5);
    }
    // An out-of-range read answers an empty text rather than null, while the string getter answers
    // null.
    EXPECT_EQ(std::u16string(grid->GridGetCellText(R, 0)), u"");
    EXPECT_EQ(grid->GridGetCellStr(0, C), nullptr);
    // No editor opened, so a plain key is refused and nothing is reported.
    EXPECT_FALSE(Key(u'a'));
    EXPECT_TRUE(notices.seen.empty());
}

TEST_F(DataGrid, NumbersAnglesAndHexReadBackFromTheText)
{
    Fill(1, 1);
    const double kSkip = std::nan("");   // the double reading is not checked
    const struct Case {
        const char* name;
        std::function<void()> set;
        std::u16string text;
        int32_t asInt;
        double asDouble;
    } cases[] = {
        {"negative text", [&] { grid->GridSetCellText(0, 0, u"-42"); }, u"-42", -42, -42.0},
        {"no digits", [&] { grid->GridSetCellText(0, 0, u"abc"); }, u"abc", 0, 0.0},
        {"hexadecimal after x", [&] { grid->GridSetCellText(0, 0, u"0x1F"); }, u"0x1F", 31, kSkip},
        {"signed setter", [&] { grid->GridSetCellInt(0, 0, -7); }, u"-7", -7, -7.0},
        {"unsigned setter", [&] { grid->GridSetCellUInt(0, 0, 4000000000u); }, u"4000000000", int32_t(4000000000u), 4e9},
        {"hex setter", [&] { grid->GridSetCellHex(0, 0, 255); }, u"0xff", 255, kSkip},
        {"double setter", [&] { grid->GridSetCellDouble(0, 0, 2.5); }, u"2.5", 2, 2.5},
        {"null text empties", [&] { grid->GridSetCellText(0, 0, nullptr); }, u"", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(std::u16string(grid->GridGetCellText(0, 0)), c.text);
        int32_t out = 99;
        // The int comes back both as the answer and through the pointer, which starts at 99 so an
        // unwritten one shows. 4000000000 stored unsigned reads as the int -294967296.
        EXPECT_EQ(grid->GridGetCellInt(0, 0, &out), c.asInt);
        EXPECT_EQ(out, c.asInt);
        if (std::isnan(c.asDouble))
            continue;
        EXPECT_DOUBLE_EQ(grid->GridGetCellDouble(0, 0), c.asDouble);
        float f = 99;
        MSGS_GridGetFloat fm{0, 0, &f};
        // The float is read through the raw message and must equal the double narrowed to float.
        grid->Msg(MSG_GridGetCellFloat, &fm);
        EXPECT_FLOAT_EQ(f, float(c.asDouble));
    }
    // Angles are written in degrees and read back in radians.
    grid->GridSetCellAngle(0, 0, M_PI / 2);
    // Tolerance allows for rounding in the degree text written for π/2.
    EXPECT_NEAR(grid->GridGetCellAngle(0, 0), M_PI / 2, 1e-6);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(0, 0)).substr(0, 2), u"90");
    grid->GridSetCellText(0, 0, u"zz");
    // Text with no number reads as an angle of 0.
    EXPECT_EQ(grid->GridGetCellAngle(0, 0), 0.0);
}

TEST_F(DataGrid, ResetEmptiesTheGridAndKeepsMoveAcross)
{
    grid->GridSetMoveAcross(true);
    Fill(3, 3);
    // Reset drops every row and column but must keep the move-across setting made before it.
    grid->GridReset();
    EXPECT_EQ(grid->GridGetRowCount(), 0u);
    EXPECT_EQ(grid->GridGetColCount(), 0u);
    Fill(3, 3);
    Place();
    grid->GridSetCurCell(1, 0, false);
    // Tab from (1,0) lands on (1,1) only if moving across survived the reset; otherwise Tab goes
    // down the column.
    Key(KEY_TAB);
    EXPECT_EQ(EditorAt(), std::make_pair(1, 1));
}

TEST_F(DataGrid, ACollapsedParentHidesItsDeeperRowsUntilItsExpanderIsClicked)
{
    Fill(7, 2);
    const int32_t levels[] = {0, 0, 1, 2, 1, 0, 300};
    for (uint32_t r = 0; r < 7; ++r)
        grid->GridSetRowLevel(r, levels[r]);
    grid->GridSetRowLevel(0, 3);   // the header row keeps level 0
    // Expanding row 5 is what lets row 6 show. Row 1 is left collapsed, which hides rows 2 to 4
    // and gives "0156".
    grid->GridSetRowExpanded(5, true);
    Place();
    auto shown = [&] {
        const auto d = Draw();
        std::u16string s;
        for (uint32_t r = 0; r < 7; ++r)
            if (d.count(Name(r, 1)))
                s += char16_t(u'0' + r);
        return s;
    };
    EXPECT_EQ(shown(), u"0156");
    // Row 6's level 300 is held at 255: its first text sits 255 steps in.
    const auto d = Draw();
    // Each level indents 18 pixels after a 4-pixel margin, so level 255 starts the text at left +
    // 4 + 4590.
    EXPECT_EQ(d.at(Name(6, 0)).x, gridLeft() + 4 + 18 * 255);
    EXPECT_EQ(d.at(Name(6, 1)).x, ColRight(0) + 4);
    EXPECT_EQ(d.at(Name(0, 0)).x, gridLeft() + 4);
    // Rows follow one another without gaps where rows are hidden.
    EXPECT_EQ(d.at(Name(5, 0)).y, gridTop() + 3 * rowHeight - 6);
    // Left of row 1's text: the expander.
    const int32_t textX = d.at(Name(1, 0)).x;
    // Row 1 is level 0 like row 0, but it has deeper rows after it, so its text moves one 18-pixel
    // step right to make room for the expander.
    EXPECT_EQ(textX, gridLeft() + 4 + 18);
    // A press 5 pixels left of the text hits the expander, so row 1's group opens and no editor
    // opens.
    Mouse(MC_LDOWN, textX - 5, RowMid(1));
    EXPECT_EQ(shown(), u"012456");
    EXPECT_TRUE(gdraw.FillsOf(kEditorBack).empty());
    // A group that opens draws its line along the parent's top.
    bool lineAbove = false;
    for (const RECT& l : gdraw.lines)
        lineAbove = lineAbove || l.top == gridTop() + rowHeight - 1;
    EXPECT_TRUE(lineAbove);
    // A second press on the same expander collapses the group again.
    Mouse(MC_LDOWN, textX - 5, RowMid(1));
    EXPECT_EQ(shown(), u"0156");
}

TEST_F(DataGrid, HitTestsFindCellsAndTheRightPressReportsTheLastOne)
{
    Fill(4, 3);
    Place();
    Draw();
    const struct Case {
        const char* name;
        int32_t x, y;
        uint32_t row, col;
    } cases[] = {
        {"inside a cell", ColMid(1), RowMid(2), 2, 1},
        {"the header row", ColMid(2), RowMid(0), 0, 2},
        {"on a column border", ColRight(0) + 1, RowMid(3), 3, 0},
        {"outside every cell keeps the last hit", 290, 190, 3, 0},
    };
    // Cases share state in order: the last case lands outside every cell and expects the hit left
    // by the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.seen.clear();
        // The move sets the hit cell. The right press one pixel away reports that cell with the
        // press's own coordinates, and a point just right of a border counts for the column on the
        // border's left.
        Mouse(MC_MOVE, c.x, c.y);
        Mouse(MC_RDOWN, c.x + 1, c.y + 1);
        ASSERT_EQ(notices.seen.size(), 1u);
        const auto& n = notices.seen[0];
        EXPECT_EQ(n.id, MSG_GridCellClick);
        EXPECT_EQ(n.row, c.row);
        EXPECT_EQ(n.col, c.col);
        EXPECT_EQ(n.x, c.x + 1);
        EXPECT_EQ(n.y, c.y + 1);
    }
}

TEST_F(DataGrid, ColumnDragsStopAtSixteenAndAResizeGivesTheLastColumnTheRest)
{
    Fill(2, 3);
    Place();
    Draw();
    const int32_t border = ColRight(1);
    // A press one pixel right of column 1's right border starts a drag there, seen in the cursor
    // the window manager was asked for.
    Mouse(MC_LDOWN, border + 1, RowMid(1));
    EXPECT_EQ(winMgr.lastCursor, 2u);
    // Dragging 30 pixels right widens column 1 by 30, so column 2's text moves by the same amount.
    Mouse(MC_LDRAG, border + 31, RowMid(1));
    auto d = Draw();
    EXPECT_EQ(d.at(Name(0, 2)).x, border + 30 + 4);
    // Dragging far past the left stops column 1 at 16 pixels wide.
    Mouse(MC_LDRAG, gridLeft() - 500, RowMid(1));
    d = Draw();
    EXPECT_EQ(d.at(Name(0, 2)).x, ColRight(0) + 16 + 4);
    Mouse(MC_LUP, gridLeft(), RowMid(1));

    const struct Case {
        const char* name;
        int32_t width;
        std::vector<int32_t> cols;
        int32_t last;
    } cases[] = {
        {"three of 80 in 400", 400, {80, 80, 80}, 240},
        {"a last column that would fall below 60 stays", 150, {100, 100}, 100},
        {"one that stays at 60 or more shrinks", 180, {100, 100}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridReset();
        Fill(1, uint32_t(c.cols.size()));
        for (size_t k = 0; k < c.cols.size(); ++k)
            grid->GridSetColWidth(uint32_t(k), c.cols[k]);
        Place(c.width, 100);
        Draw();
        const auto cells = gdraw.FillsOf(kPlainBack);
        ASSERT_EQ(cells.size(), c.cols.size());
        // The last column takes the rest of the control unless that leaves it under 60: 400 - 160
        // = 240 and 180 - 100 = 80 are taken, but 150 - 100 = 50 keeps it at 100.
        EXPECT_EQ(cells.back().rect.right - cells.back().rect.left, c.last);
    }
}

TEST_F(DataGrid, ScrollBarsShowOnlyWhereTheContentDoesNotFit)
{
    const struct Case {
        const char* name;
        int32_t w, h;
        uint32_t rows, cols;
        bool hBar, vBar;
    } cases[] = {
        {"everything fits", 300, 200, 3, 3, false, false},
        {"too tall", 300, 4 * rowHeight, 9, 3, false, true},
        {"too wide", 200, 200, 3, 3, true, false},
        {"too wide, and the bar makes it too tall", 200, 3 * rowHeight + 14, 3, 3, true, true},
    };
    // A vertical bar pulls the child area's right edge in, and a horizontal bar lifts its bottom.
    // In the last case the height fits three rows but not three rows plus the horizontal bar.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridReset();
        Fill(c.rows, c.cols);
        Place(c.w, c.h);
        Draw();
        const RECT rect = *grid->CtlGetRect();
        const RECT area = *grid->CtlGetChildArea();
        EXPECT_EQ(area.right != rect.right, c.vBar);
        EXPECT_EQ(area.bottom != rect.bottom, c.hBar);
    }
}

TEST_F(DataGrid, TheWheelScrollsRowsUnderAFrozenHeader)
{
    Fill(9, 3);
    grid->GridSetFrozenHeader(true);
    // Five rows of height show, so nine rows need scrolling.
    Place(300, 5 * rowHeight);
    auto d = Draw();
    ASSERT_TRUE(d.count(Name(1, 1)));
    const int32_t headerY = d.at(Name(0, 1)).y;
    // A wheel step of 120 scrolls one row down.
    Mouse(MC_WHEEL, ColMid(1), RowMid(1), 120);
    d = Draw();
    // The header stays; row 1 lies under it and is not drawn; row 2 takes
    // row 1's place; the first column stays while the rest scroll.
    EXPECT_EQ(d.at(Name(0, 1)).y, headerY);
    EXPECT_FALSE(d.count(Name(1, 1)));
    EXPECT_EQ(d.at(Name(2, 1)).y, headerY + rowHeight);
    EXPECT_EQ(d.at(Name(2, 0)).x, gridLeft() + 4);
    // A wheel step above the first unit is refused.
    Mouse(MC_WHEEL, ColMid(1), RowMid(1), -120);
    Draw();
    Mouse(MC_WHEEL, ColMid(1), RowMid(1), -120);
    d = Draw();
    EXPECT_EQ(d.at(Name(1, 1)).y, headerY + rowHeight);
}

TEST_F(DataGrid, TabUpAndDownPassOverReadOnlyClickableAndHiddenCells)
{
    Fill(6, 3);
    // The cells in column 1 that Tab must pass over: read-only at row 2, clickable at row 3, and
    // row 4 hidden.
    grid->GridSetReadOnly(2, 1, true);
    grid->GridSetClickable(3, 1, true);
    grid->GridSetRowLevel(4, 1);   // under row 3, which is collapsed: hidden
    grid->GridSetReadOnly(1, 2, true);
    Place();
    const struct Case {
        const char* name;
        bool across;
        uint32_t row, col;
        std::vector<uint32_t> keys;
        std::pair<int32_t, int32_t> at;
    } cases[] = {
        {"Tab skips read-only, clickable and hidden rows", false, 1, 1, {KEY_TAB}, {5, 1}},
        {"Shift+Tab goes back the same way", false, 5, 1, {KEY_TAB | kShift}, {1, 1}},
        {"Up from the first editable row stays", false, 1, 1, {KEY_UP, KEY_UP}, {0, 1}},
        {"Down in the last editable row stays", false, 5, 1, {KEY_DOWN}, {5, 1}},
        {"across: Tab moves along the row", true, 1, 0, {KEY_TAB}, {1, 1}},
        {"across: past the row's end stays", true, 1, 1, {KEY_TAB}, {1, 1}},
    };
    // Each case sets move-across and the current cell itself, so earlier cases leave nothing that
    // matters behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridSetMoveAcross(c.across);
        grid->GridSetCurCell(c.row, c.col, false);
        for (uint32_t k : c.keys)
            EXPECT_TRUE(Key(k));
        EXPECT_EQ(EditorAt(), c.at);
    }
}

TEST_F(DataGrid, AnEditReportsAChangeOnlyWhenItsTextChanged)
{
    Fill(4, 2);
    Place();
    const struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        std::u16string text;      // the cell's text after the edit
        size_t notices;
    } cases[] = {
        {"typing then Enter", {u'x', u'y', KEY_ENTER}, u"1.1xy", 1},
        {"Enter alone", {KEY_ENTER}, u"1.1", 0},
        {"Esc puts the text back and still reports", {u'x', KEY_ESC, KEY_ENTER}, u"1.1", 1},
        {"Backspace at the start changes nothing but reports", {KEY_HOME, KEY_BACK, KEY_ENTER}, u"1.1", 1},
        {"Tab ends the edit with its notice and opens the next", {KEY_HOME, u'z', KEY_TAB}, u"z1.1", 1},
        {"Delete at the caret", {KEY_HOME, KEY_DEL, KEY_ENTER}, u".1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridSetCellText(1, 1, u"1.1");
        notices.seen.clear();
        grid->GridSetCurCell(1, 1, false);
        // End puts the caret after the text, so typed keys append to it.
        Key(KEY_END);
        for (uint32_t k : c.keys)
            Key(k);
        EXPECT_EQ(std::u16string(grid->GridGetCellText(1, 1)), c.text);
        ASSERT_EQ(notices.seen.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(notices.seen[0].id, MSG_GridCellChanged);
            EXPECT_EQ(notices.seen[0].row, 1u);
            EXPECT_EQ(notices.seen[0].col, 1u);
            // The notice carries the text already stored, so for Tab the cell holds "z1.1" when
            // the owner hears, before the next cell opens.
            EXPECT_EQ(notices.seen[0].text, c.text);
        }
        // Losing focus closes the editor, so the next case opens a fresh one.
        grid->Msg(MSG_CtlKillFocus, nullptr);
    }
    // Keys that name no character go back unhandled and change nothing.
    grid->GridSetCurCell(2, 1, false);
    // F1 and the control code 2 name no character, so they come back untaken.
    EXPECT_FALSE(Key(KEY_F1));
    EXPECT_FALSE(Key(2));
    EXPECT_EQ(std::u16string(grid->GridGetCellText(2, 1)), u"2.1");
    // Without an open cell no key is taken.
    grid->Msg(MSG_CtlKillFocus, nullptr);
    EXPECT_FALSE(Key(u'q'));
}

TEST_F(DataGrid, TheEditorsMouseSelectionAndClipboard)
{
    Fill(2, 2);
    // Column 1 is widened to 200 so that all six characters fit inside the editor.
    grid->GridSetColWidth(1, 200);
    Place();
    const int32_t x0 = ColRight(0) + 4;   // the editor's first caret place
    // Caret place i is taken at x0 + 10·i, so at(3) lies between "c" and "d".
    auto at = [&](int32_t i) { return x0 + 10 * i; };
    const struct Case {
        const char* name;
        std::function<void()> act;
        std::u16string selected;   // what Ctrl+C then copies
        std::u16string text;       // "|" typed over the selection afterwards
    } cases[] = {
        {"a drag from the middle to the left selects before the press",
         [&] {
             Mouse(MC_LDOWN, at(3), RowMid(1));
             Mouse(MC_LDRAG, at(0) - 1, RowMid(1));
         },
         u"abc", u"|def"},
        {"dragging back to the press point removes the selection",
         [&] {
             Mouse(MC_LDOWN, at(3), RowMid(1));
             Mouse(MC_LDRAG, at(0), RowMid(1));
             Mouse(MC_LDRAG, at(3), RowMid(1));
         },
         u"", u"abc|def"},
        {"a double click selects all", [&] { Mouse(MC_LDBLCLK, at(2), RowMid(1)); }, u"abcdef", u"|"},
        {"Shift+Right at the end changes nothing",
         [&] {
             Key(KEY_END);
             Key(KEY_RIGHT | kShift);
         },
         u"", u"abcdef|"},
        {"Shift+Left selects back", [&] { Key(KEY_END); Key(KEY_LEFT | kShift); Key(KEY_LEFT | kShift); },
         u"ef", u"abcd|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->GridSetCellText(1, 1, u"abcdef");
        grid->GridSetCurCell(1, 1, false);
        Draw();   // the editor measures its caret places
        // The sentinel stays when Ctrl+C copies nothing, as with an empty selection.
        winMgr.clip = u"<none>";
        c.act();
        Key(kCtrlC);
        EXPECT_EQ(winMgr.clip, c.selected.empty() ? u"<none>" : c.selected);
        // The typed "|" replaces the selection if there is one, or goes in at the caret, so the
        // final text shows both.
        Key(u'|');
        EXPECT_EQ(std::u16string(grid->GridGetCellText(1, 1)), c.text);
        grid->Msg(MSG_CtlKillFocus, nullptr);
    }
    // A paste far longer than a fixed caret table is taken whole, and the
    // editor still measures and hit-tests it.
    const std::u16string longText(3000, u'w');
    // With hasClip set, Ctrl+V pastes the 3000-character text into the empty cell.
    winMgr.clip = longText;
    winMgr.hasClip = true;
    grid->GridSetCellText(1, 1, u"");
    grid->GridSetCurCell(1, 1, false);
    Key(kCtrlV);
    Draw();
    // A press at caret place 2 puts the caret after two w's, so the "|" typed next makes the text
    // start "ww|" and grow to 3001 characters.
    Mouse(MC_LDOWN, at(2), RowMid(1));
    Key(u'|');
    EXPECT_EQ(std::u16string(grid->GridGetCellText(1, 1)).size(), longText.size() + 1);
    EXPECT_EQ(std::u16string(grid->GridGetCellText(1, 1)).substr(0, 3), u"ww|");
    // Esc after a paste puts the empty text back and keeps the caret inside it.
    Key(KEY_ESC);
    Key(u'k');
    EXPECT_EQ(std::u16string(grid->GridGetCellText(1, 1)), u"k");
}

TEST_F(DataGrid, ReadOnlyAndClickableCellsOpenNoEditor)
{
    Fill(3, 3);
    grid->GridSetReadOnly(1, 1, true);
    grid->GridSetClickable(2, 2, true);
    grid->GridSetReadOnly(2, 1, true);
    grid->GridSetClickable(2, 1, true);
    // With this flag, cell (1,2) is the swatch pressed below and drawn as a stock box.
    grid->GridSetCellFlag(MSG_GridSetCellBit1000, 1, 2, true);
    Place();
    Draw();
    const struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::pair<uint32_t, uint32_t>> changed;
        std::vector<std::pair<uint32_t, uint32_t>> clicked;
    } cases[] = {
        {"selecting a read-only cell opens nothing", [&] { grid->GridSetCurCell(1, 1, true); }, {}, {}},
        {"selecting a clickable cell reports it", [&] { grid->GridSetCurCell(2, 2, true); }, {{2, 2}}, {}},
        {"pressing a read-only clickable cell reports it",
         [&] { Mouse(MC_LDOWN, ColMid(1), RowMid(2)); }, {{2, 1}}, {}},
        {"pressing a swatch reports a click", [&] { Mouse(MC_LDOWN, ColRight(1) + 10, RowMid(1)); }, {}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.seen.clear();
        c.act();
        std::vector<std::pair<uint32_t, uint32_t>> changed, clicked;
        // Notices are split into changes and clicks so that each kind is compared in its arrival
        // order.
        for (const auto& n : notices.seen)
            (n.id == MSG_GridCellChanged ? changed : clicked).emplace_back(n.row, n.col);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(clicked, c.clicked);
        // No case may leave an editor open.
        EXPECT_EQ(EditorAt(), std::make_pair(-1, -1));
    }
    // The swatch takes its colour from the text.
    grid->GridSetCellText(1, 2, u"0xFF00FF00");
    Draw();
    // Only the one flagged cell draws a box, and its colour is the value parsed from the text.
    ASSERT_EQ(gdraw.boxes.size(), 1u);
    EXPECT_EQ(gdraw.boxes[0], 0xFF00FF00u);
}

TEST_F(DataGrid, ADialogEndReportsAModifiedEditBeforeItReadsTheGrid)
{
    Fill(2, 2);
    Place();
    grid->GridSetCurCell(1, 0, true);
    Type(u"new");
    // Typing alone reports nothing; the edit stays open and unreported.
    EXPECT_TRUE(notices.seen.empty());
    // Asking for the current cell's notice reports the open edit with the typed text.
    grid->GridNotifyCurCell();
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].text, u"new");
    // Ending the dialog reports row 1's edit again before anything reads the grid.
    grid->Msg(MSG_DlgEnd, nullptr);
    ASSERT_EQ(notices.seen.size(), 2u);
    EXPECT_EQ(notices.seen[1].row, 1u);
    // After the dialog end the grid answers 1 when asked whether it may close.
    EXPECT_EQ(MsgU32(grid->Msg(MSG_CtlAskClosing, nullptr)), 1u);
}

TEST_F(DataGrid, DeletingTheRowUnderAnOpenEditEndsTheEditFirst)
{
    Fill(3, 2);
    Place();
    grid->GridSetCurCell(2, 1, false);
    Type(u"!");
    // Rows 1 and 2 go while row 2 is being edited; the edit ends first, so its notice carries
    // "!2.1" while that row still exists.
    grid->GridDeleteRows(1, 2);
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_EQ(notices.seen[0].text, u"!2.1");
    // No editor is left open afterwards, and only row 0 remains.
    EXPECT_FALSE(Key(u'a'));
    EXPECT_EQ(Texts(), u"0.0 0.1");
}

TEST_F(DataGrid, TheKeywordMakesAGridFromItsIdAndLocation)
{
    auto* maker = static_cast<IMakeMgr*>(MakeCMakeMgr());
    ASSERT_NE(maker, nullptr);
    // The script's first number is the id; a non-numeric id makes the script answer null.
    EXPECT_NE(maker->MakeMgrRunScript(top, u"DATAGRID 721,PARENT,130,36,320,260,0\nEND\n"), nullptr);
    EXPECT_EQ(maker->MakeMgrRunScript(top, u"DATAGRID x,PARENT,130,36,320,260,0\nEND\n"), nullptr);
    IDbObject* made = nullptr;
    // The grid is found by walking the top control's children for id 721.
    for (IDbObject* c = top->DbFirstSL(); c && c != top->DbSLEnd(); c = c->DbNextMain())
        if (c->DbId() == 721)
            made = c;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->DbOType(), DBOTYPE_DATAGRID);
    // The maker was created here by MakeCMakeMgr, so it is released at the end.
    maker->Release();
}
