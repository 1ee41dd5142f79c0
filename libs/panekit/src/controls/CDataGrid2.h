#pragma once
// The data grid: the cell model and its messages, the layout of rows and
// columns under levels and expansion, both scroll bars, drawing through the
// style manager, the mouse and keys, and the one cell open in the editor.
//
// The layout runs in two steps. The structure step (levels, shown rows,
// scroll units, unscrolled places, group marks, the bars) walks every row and
// runs only when counts, sizes, levels or expansion change. The placing step
// moves only the rows that the control shows by the scroll offsets, so a
// wheel step costs what the visible cells cost, whatever the row count. A
// cell's rectangle is its place in the window while its row is on screen.

#include <cstdint>
#include <vector>

#include "panekit/controls/IDataGrid.h"
#include "panekit/controls/IScrollBarCtl.h"
#include "panekit/window/IWinMgr.h"

class CTextEditTool;
class IDraw;

class CDataGrid2 : public IDataGridCtl {
public:
    CDataGrid2(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CDataGrid2() override;

    void* Msg(MSGDISPATCH) override;

    // The model.
    void* OnInsertRows(MSGP);
    void* OnInsertCols(MSGP);
    void* OnDeleteRows(MSGP);
    void* OnDeleteCols(MSGP);
    void* OnSetColWidth(MSGP);
    void* OnSetRowHeight(MSGP);
    void* OnSetRowLevel(MSGP);
    void* OnSetRowExpanded(MSGP);
    void* OnSetCellText(MSGP);
    void* OnGetCellText(MSGP);
    void* OnGetCellStr(MSGP);
    void* OnSetCellInt(MSGP);
    void* OnSetCellUInt(MSGP);
    void* OnSetCellHex(MSGP);
    void* OnGetCellInt(MSGP);
    void* OnSetCellNumber(MSGP, uint32_t formatter);
    void* OnGetCellNumber(MSGP, uint32_t parser);
    void* OnGetCellFloat(MSGP);
    void* OnSetCellFlag(MSGP, uint32_t flag);
    void* OnSetCellColor(MSGP);
    void* OnSetRowLines(MSGP);
    void* OnSetCurCell(MSGP);
    void* OnNotifyCurCell();
    void* OnReset();

    // Control messages.
    void* OnGridResize(MSGP);
    void* OnGridMouse(MSGP);
    void* OnGridKey(MSGP);
    void* OnGridDraw();
    void* OnGridKillFocus();
    void* OnEditDone();
    void* OnDlgEnd();
    void* OnScrollNotify(MSGP);

    // A cell's frame, as the grid draws it over the cell's fill and text.
    static void DrawCellFrame(IDraw* draw, const RECT& r);

    static constexpr int32_t kBarThickness = 20;
    static constexpr int32_t kMinColWidth = 16;
    static constexpr int32_t kMinLastColWidth = 60;
    static constexpr int32_t kNewColWidth = 80;
    static constexpr int32_t kMaxLevel = 255;

private:
    // A row the structure step found shown, with its unscrolled place and
    // the scroll units of the shown rows above it.
    struct ShownRow {
        uint32_t row;
        int32_t top;
        int32_t bottom;
        int32_t unitsBefore;
    };

    GRIDCELL* Cell(uint32_t row, uint32_t col);
    // The cells are stored row by row: exactly m_rows * m_cols of them.
    bool ShapeHolds() const { return m_cells.size() == size_t(m_rows) * m_cols; }
    // The cell a record names, or null when the row or column is out of range.
    GRIDCELL* CellOf(const void* rec);
    GRIDCELL NewCell() const;
    void FreeCell(GRIDCELL& c);
    void FreeAll();
    void SetCellString(GRIDCELL* c, const char16_t* text);
    // The cell's text written by one of the services' number formatters;
    // record(cursor) makes the formatter's record around the text cursor.
    template <class MakeRecord>
    void SetCellFormatted(GRIDCELL* c, uint32_t formatter, MakeRecord record);
    bool RowShown(uint32_t row);
    void Redraw();
    void NotifyChanged(uint32_t row, uint32_t col);

    // The layout.
    void Layout();
    void LayoutStructure();
    void PlaceBars();
    void PlaceVisible();
    void ScrollToV(int32_t p);
    void ScrollToH(int32_t p);
    int32_t ScrollUnit() const;
    RECT ClipRect() const;

    // Drawing.
    void DrawCell(IDraw* draw, GRIDCELL& cell, uint32_t row, uint32_t col);
    void RestoreMargin(IDraw* draw) const;

    // The mouse.
    bool HitTest(int32_t x, int32_t y);
    void ReportClick(const MOUSEPKT& p);
    void ColumnDrag(const MOUSEPKT& p, uint32_t col);
    void ToggleExpander();
    void CellEvent(const MOUSEPKT& p);
    void PassToBar(IScrollBarCtl* bar, const MOUSEPKT* p);

    // The edit session.
    void OpenCell(uint32_t row, uint32_t col);
    void EndEdit();
    void MoveEdit(int32_t step);
    void* PassKeyToEditor(uint32_t key);

    uint32_t m_rows = 0;
    uint32_t m_cols = 0;
    std::vector<GRIDCELL> m_cells;
    int32_t m_rowHeight = 0;
    IScrollBarCtl* m_vBar = nullptr;   // children: the tree destroys them
    IScrollBarCtl* m_hBar = nullptr;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    int32_t m_hUnits = 0;
    int32_t m_vUnits = 0;
    int32_t m_hPos = 0;
    int32_t m_vPos = 0;
    bool m_hShown = false;
    bool m_vShown = false;
    RECT m_hBarRect{};
    RECT m_vBarRect{};
    int32_t m_contentRight = 0;
    int32_t m_contentBottom = 0;
    CTextEditTool* m_editor = nullptr;
    int32_t m_editRow = -1;
    int32_t m_editCol = -1;
    uint32_t m_hitRow = 0;
    uint32_t m_hitCol = 0;
    int32_t m_dragCol = -1;            // the column whose width is dragged
    int32_t m_dragX = 0;
    bool m_onBorder = false;
    bool m_layoutDirty = true;         // the structure step must run
    bool m_placeDirty = true;          // the scroll offsets or the bars changed
    bool m_redrawPending = false;
    bool m_modified = false;
    bool m_moveAcross = false;
    bool m_frozenHeader = false;

    std::vector<ShownRow> m_shownRows;    // in order, row 0 first when shown
    std::vector<uint32_t> m_visible;   // rows on screen, in the order the hit test tries them
};
