#pragma once
// The thumbnail strip: lays its items out in cells of a fixed size at every
// paint, draws each cell through its own drawing engine, and scrolls by
// whole rows through a scroll bar docked on its right edge.

#include "drawkit/controls/IGThumbnails.h"
#include "drawkit/geoproc/IGeoProc.h"

class CGThumbnails : public IGThumbnails {
public:
    CGThumbnails(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CGThumbnails() override;

    void* Msg(MSGDISPATCH) override;

    static constexpr int32_t kDefaultCell = 64;
    static constexpr int32_t kDefaultGap = 10;
    static constexpr int32_t kBarWidth = 20;

private:
    void* OnSetCellSize(MSGP);
    void* OnSetGap(MSGP);
    void* OnAddItem(MSGP);
    void* OnClear();
    void* OnChanged(MSGP);
    void* OnThumbDraw();
    void* OnThumbMouse(MSGP);
    void* OnThumbTooltip(MSGP);
    void* OnScrollNotify();

    uint32_t ItemCount();
    IMObject* ItemAt(uint32_t index);
    // Works out columns, rows and the first row shown; moves the scroll bar.
    void Layout();
    // The content rectangle: the control's inset by one pixel.
    RECT Content() const;
    // Walks the cells shown from the first item, as painting places them,
    // calling visit(index, cell) until it answers false.
    template <class Visit>
    void WalkCells(Visit visit);
    void PaintCell(IDraw* draw, IMObject* item, const RECT& cell);
    // The view that shows the item whole: its own sample size, or the box
    // of the entity. False when the item gives nothing to look at.
    bool ItemView(IMObject* item, GVIEW* view);
    IMObject* ItemAtPoint(int32_t x, int32_t y);

    IArray* m_items = nullptr;
    IMObject* m_selected = nullptr;
    int32_t m_cellW = kDefaultCell;
    int32_t m_cellH = kDefaultCell;
    int32_t m_gap = kDefaultGap;
    int32_t m_columns = 1;
    int32_t m_rows = 0;
    int32_t m_count = 0;
    int32_t m_firstItem = 0;
    int32_t m_firstRow = 0;
    int32_t m_visibleRows = 0;
    uint8_t m_entityItems = 0;
    uint8_t m_showSel = 1;
    uint8_t m_closingThumbs = 0;
    IGeoProc* m_engine = nullptr;
    IScrollBarCtl* m_bar = nullptr;   // a child: the tree owns it
};
