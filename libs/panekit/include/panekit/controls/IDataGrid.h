#pragma once
// The data grid (message class 0x44): a table of text cells under one header
// row, with tree levels on the rows, per-cell flags and colours, and one cell
// at a time edited in place. Owners fill it, then hear MSG_GridCellChanged
// when the user has changed a cell and read the value with the getters.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IDataGridCtl;

constexpr uint32_t MSGC_GRID = 0x4400;

enum : uint32_t {
    MSG_GridGetRowCount = 17418,
    MSG_GridGetColCount = 17419,
    MSG_GridSetMoveAcross = 17420,     // bool: Tab, Up and Down move along the row
    MSG_GridInsertCols = 17428,        // MSGS_GridRange* -> first new column or 0
    MSG_GridDeleteCols = 17429,        // MSGS_GridRange*
    MSG_GridSetColWidth = 17430,       // MSGS_GridColWidth*
    MSG_GridSetFrozenHeader = 17431,   // bool
    MSG_GridInsertRows = 17438,        // MSGS_GridRange* -> first new row or 0
    MSG_GridDeleteRows = 17439,        // MSGS_GridRange*
    MSG_GridSetRowHeight = 17440,      // MSGS_GridRowHeight*
    MSG_GridSetRowLevel = 17441,       // MSGS_GridRowLevel*
    MSG_GridSetRowExpanded = 17442,    // MSGS_GridRowExpanded*: 1 shows the deeper rows
    MSG_GridSetCellText = 17448,       // MSGS_GridCellText*
    MSG_GridGetCellText = 17449,       // MSGS_GridCell* -> the text, never null
    MSG_GridGetCellStr = 17450,        // MSGS_GridCell* -> the cell's IStr*, no reference
    MSG_GridSetCellInt = 17468,        // MSGS_GridCellInt*
    MSG_GridGetCellInt = 17469,        // MSGS_GridGetInt* -> the value
    MSG_GridSetCellUInt = 17470,       // MSGS_GridCellUInt*
    MSG_GridGetCellInt2 = 17471,       // MSGS_GridGetInt* -> the value
    MSG_GridSetCellDouble = 17472,     // MSGS_GridCellDouble*
    MSG_GridGetCellDouble = 17473,     // MSGS_GridGetDouble*
    MSG_GridGetCellFloat = 17474,      // MSGS_GridGetFloat*
    MSG_GridSetCellAngle = 17475,      // MSGS_GridCellDouble* (radians)
    MSG_GridGetCellAngle = 17476,      // MSGS_GridGetDouble* (radians)
    MSG_GridSetCellAngle2 = 17477,     // MSGS_GridCellDouble* (radians)
    MSG_GridGetCellAngle2 = 17478,     // MSGS_GridGetDouble* (radians)
    MSG_GridSetCellHex = 17479,        // MSGS_GridCellUInt*
    MSG_GridSetReadOnly = 17488,       // MSGS_GridCellFlag*
    MSG_GridSetCellBit2 = 17489,       // MSGS_GridCellFlag*
    MSG_GridSetShaded = 17490,         // MSGS_GridCellFlag*
    MSG_GridSetCellColor = 17491,      // MSGS_GridCellUInt*: 0 = none
    MSG_GridSetCellBit400 = 17492,     // MSGS_GridCellFlag*
    MSG_GridSetCellBit800 = 17493,     // MSGS_GridCellFlag*
    MSG_GridSetCellBit10 = 17494,      // MSGS_GridCellFlag*
    MSG_GridSetClickable = 17495,      // MSGS_GridCellFlag*
    MSG_GridSetCurCell = 17496,        // MSGS_GridCurCell*
    MSG_GridSetCellBit1000 = 17497,    // MSGS_GridCellFlag*
    MSG_GridSetCellBit2000 = 17498,    // MSGS_GridCellFlag*
    MSG_GridSetRowLines = 17499,       // MSGS_GridLines*
    MSG_GridNotifyCurCell = 17508,
    MSG_GridReset = 17509,
    // To the notify target.
    MSG_GridCellChanged = 17608,       // MSGS_GridNotify*
    MSG_GridCellClick = 17609,         // MSGS_GridClick*
};

constexpr uint32_t DBOTYPE_DATAGRID = 0x3001C;

// Cell flags. Row settings are read on the row's column-0 cell.
enum : uint32_t {
    GCF_READONLY = 0x1,        // never opened; skipped by Tab, Up and Down
    GCF_BIT2 = 0x2,            // stored and read back only
    GCF_EXPANDED = 0x4,        // row: its deeper rows are shown
    GCF_SHADED = 0x8,          // grey background
    GCF_BIT10 = 0x10,          // stored and read back only
    GCF_HASCHILDREN = 0x20,    // row, by the layout: the next row is deeper
    GCF_SHOWN = 0x40,          // row, by the layout
    GCF_CLICKABLE = 0x80,      // a press reports a change instead of editing
    GCF_OPENGROUP = 0x100,     // row, by the layout: line along its top
    GCF_GROUPEND = 0x200,      // row, by the layout: line along its bottom
    GCF_ALTCOLOR = 0x400,
    GCF_ALTCOLOR2 = 0x800,
    GCF_SWATCH = 0x1000,       // a swatch in the colour the text names
    GCF_EDITBUTTON = 0x2000,   // a swatch in a fixed colour
    GCF_EDITING = 0x8000,      // open in the editor; the grid does not draw it
    GCF_LINEABOVE = 0x10000,   // row
    GCF_LINEBELOW = 0x20000,   // row
};

// One cell. Arrays of cells take sizeof(GRIDCELL) as their element size.
struct GRIDCELL {
    IStr* text;          // owned by the cell
    int32_t left, top, right, bottom;
    int32_t width;       // of the column on the row-0 cell
    int32_t height;      // of the row on the column-0 cell
    int32_t hUnits;      // scroll units of the column (row-0 cell)
    int32_t vUnits;      // scroll units of the row (column-0 cell)
    int32_t level;       // tree level of the row (column-0 cell), 0 to 255
    uint32_t flags;      // GCF_*
    uint32_t covered;    // lies under the frozen header: not drawn
    int32_t textX;       // where the text began at the last draw
    uint32_t color;      // own background, 0 = none
};

struct MSGS_GridCell {
    uint32_t row;
    uint32_t col;
};

struct MSGS_GridRange {
    uint32_t at;         // past the end (or -1): at the end
    uint32_t count;
};

struct MSGS_GridColWidth {
    uint32_t col;
    int32_t width;
};

struct MSGS_GridRowHeight {
    uint32_t row;
    int32_t height;
};

struct MSGS_GridRowLevel {
    uint32_t row;
    int32_t level;
};

struct MSGS_GridRowExpanded {
    uint32_t row;
    uint8_t on;
};

struct MSGS_GridCellText {
    uint32_t row;
    uint32_t col;
    const char16_t* text;   // null empties the cell
};

struct MSGS_GridCellInt {
    uint32_t row;
    uint32_t col;
    int32_t value;
};

struct MSGS_GridCellUInt {
    uint32_t row;
    uint32_t col;
    uint32_t value;
};

struct MSGS_GridCellDouble {
    uint32_t row;
    uint32_t col;
    double value;
};

struct MSGS_GridGetInt {
    uint32_t row;
    uint32_t col;
    int32_t* out;        // may be null
};

struct MSGS_GridGetDouble {
    uint32_t row;
    uint32_t col;
    double* out;         // may be null
};

struct MSGS_GridGetFloat {
    uint32_t row;
    uint32_t col;
    float* out;          // may be null
};

struct MSGS_GridCellFlag {
    uint32_t row;
    uint32_t col;
    uint8_t on;
};

struct MSGS_GridCurCell {
    uint32_t row;
    uint32_t col;
    uint8_t selectAll;
};

struct MSGS_GridLines {
    uint32_t row;
    uint32_t col;
    uint8_t above;
    uint8_t below;
};

struct MSGS_GridNotify {
    IDataGridCtl* grid;
    uint32_t row;
    uint32_t col;
};

struct MSGS_GridClick {
    IDataGridCtl* grid;
    uint32_t row;
    uint32_t col;
    int32_t x;           // the pointer in window pixels
    int32_t y;
};

class PANEKIT_API IDataGridCtl : public CControl {
public:
    IDataGridCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    uint32_t GridGetRowCount() { return MsgU32(Msg(MSG_GridGetRowCount, nullptr)); }
    uint32_t GridGetColCount() { return MsgU32(Msg(MSG_GridGetColCount, nullptr)); }
    void GridSetMoveAcross(bool on) { Msg(MSG_GridSetMoveAcross, MsgParmBool(on)); }
    void GridSetFrozenHeader(bool on) { Msg(MSG_GridSetFrozenHeader, MsgParmBool(on)); }
    uint32_t GridInsertCols(uint32_t at, uint32_t count) { return Range(MSG_GridInsertCols, at, count); }
    void GridDeleteCols(uint32_t at, uint32_t count) { Range(MSG_GridDeleteCols, at, count); }
    uint32_t GridInsertRows(uint32_t at, uint32_t count) { return Range(MSG_GridInsertRows, at, count); }
    void GridDeleteRows(uint32_t at, uint32_t count) { Range(MSG_GridDeleteRows, at, count); }
    void GridSetColWidth(uint32_t col, int32_t width)
    {
        MSGS_GridColWidth m{col, width};
        Msg(MSG_GridSetColWidth, &m);
    }
    void GridSetRowHeight(uint32_t row, int32_t height)
    {
        MSGS_GridRowHeight m{row, height};
        Msg(MSG_GridSetRowHeight, &m);
    }
    void GridSetRowLevel(uint32_t row, int32_t level)
    {
        MSGS_GridRowLevel m{row, level};
        Msg(MSG_GridSetRowLevel, &m);
    }
    void GridSetRowExpanded(uint32_t row, bool on)
    {
        MSGS_GridRowExpanded m{row, uint8_t(on ? 1 : 0)};
        Msg(MSG_GridSetRowExpanded, &m);
    }
    void GridSetCellText(uint32_t row, uint32_t col, const char16_t* text)
    {
        MSGS_GridCellText m{row, col, text};
        Msg(MSG_GridSetCellText, &m);
    }
    const char16_t* GridGetCellText(uint32_t row, uint32_t col)
    {
        MSGS_GridCell m{row, col};
        return static_cast<const char16_t*>(Msg(MSG_GridGetCellText, &m));
    }
    IStr* GridGetCellStr(uint32_t row, uint32_t col)
    {
        MSGS_GridCell m{row, col};
        return static_cast<IStr*>(Msg(MSG_GridGetCellStr, &m));
    }
    void GridSetCellInt(uint32_t row, uint32_t col, int32_t v)
    {
        MSGS_GridCellInt m{row, col, v};
        Msg(MSG_GridSetCellInt, &m);
    }
    void GridSetCellUInt(uint32_t row, uint32_t col, uint32_t v) { CellU32(MSG_GridSetCellUInt, row, col, v); }
    void GridSetCellHex(uint32_t row, uint32_t col, uint32_t v) { CellU32(MSG_GridSetCellHex, row, col, v); }
    void GridSetCellColor(uint32_t row, uint32_t col, uint32_t c) { CellU32(MSG_GridSetCellColor, row, col, c); }
    int32_t GridGetCellInt(uint32_t row, uint32_t col, int32_t* out = nullptr)
    {
        MSGS_GridGetInt m{row, col, out};
        return MsgI32(Msg(MSG_GridGetCellInt, &m));
    }
    void GridSetCellDouble(uint32_t row, uint32_t col, double v) { CellDbl(MSG_GridSetCellDouble, row, col, v); }
    void GridSetCellAngle(uint32_t row, uint32_t col, double radians)
    {
        CellDbl(MSG_GridSetCellAngle, row, col, radians);
    }
    double GridGetCellDouble(uint32_t row, uint32_t col) { return GetDbl(MSG_GridGetCellDouble, row, col); }
    double GridGetCellAngle(uint32_t row, uint32_t col) { return GetDbl(MSG_GridGetCellAngle, row, col); }
    void GridSetCellFlag(uint32_t msg, uint32_t row, uint32_t col, bool on)
    {
        MSGS_GridCellFlag m{row, col, uint8_t(on ? 1 : 0)};
        Msg(msg, &m);
    }
    void GridSetReadOnly(uint32_t row, uint32_t col, bool on) { GridSetCellFlag(MSG_GridSetReadOnly, row, col, on); }
    void GridSetClickable(uint32_t row, uint32_t col, bool on) { GridSetCellFlag(MSG_GridSetClickable, row, col, on); }
    void GridSetShaded(uint32_t row, uint32_t col, bool on) { GridSetCellFlag(MSG_GridSetShaded, row, col, on); }
    void GridSetRowLines(uint32_t row, bool above, bool below)
    {
        MSGS_GridLines m{row, 0, uint8_t(above ? 1 : 0), uint8_t(below ? 1 : 0)};
        Msg(MSG_GridSetRowLines, &m);
    }
    void GridSetCurCell(uint32_t row, uint32_t col, bool selectAll)
    {
        MSGS_GridCurCell m{row, col, uint8_t(selectAll ? 1 : 0)};
        Msg(MSG_GridSetCurCell, &m);
    }
    void GridNotifyCurCell() { Msg(MSG_GridNotifyCurCell, nullptr); }
    void GridReset() { Msg(MSG_GridReset, nullptr); }

private:
    uint32_t Range(uint32_t msg, uint32_t at, uint32_t count)
    {
        MSGS_GridRange m{at, count};
        return MsgU32(Msg(msg, &m));
    }
    void CellU32(uint32_t msg, uint32_t row, uint32_t col, uint32_t v)
    {
        MSGS_GridCellUInt m{row, col, v};
        Msg(msg, &m);
    }
    void CellDbl(uint32_t msg, uint32_t row, uint32_t col, double v)
    {
        MSGS_GridCellDouble m{row, col, v};
        Msg(msg, &m);
    }
    double GetDbl(uint32_t msg, uint32_t row, uint32_t col)
    {
        double v = 0;
        MSGS_GridGetDouble m{row, col, &v};
        Msg(msg, &m);
        return v;
    }
};

// Makes a grid as the last child of the parent (which owns it), with its two
// scroll bars; null without a parent or a location.
PANEKIT_API IDataGridCtl* MakeDataGrid(IControl* parent, uint32_t id, const CTRLLOC* loc);
