/*
 * Shows a list of items as a grid of fixed-size cells in a scrollable strip, each cell painted
 * through one shared drawing engine. Items are plain pointers kept in an array; Layout turns the
 * item count, cell size, gap and control size into columns, rows and a first row, and WalkCells
 * walks that grid for painting and hit testing alike. The scroll bar child reports back through
 * OnScrollNotify, which moves the first row and asks for a repaint. Mouse presses and item changes
 * go to m_notify, which the destructor clears so no notice leaves a strip being torn down.
 */
#include "controls/CGThumbnails.h"

#include <algorithm>

#include "controls/IdLocMaker.h"
#include "drawkit/entity/IEntity.h"

namespace {

// Every cell is drawn at screen resolution.
constexpr int32_t kCellDpi = 96;
// The selector of the colour a cell is cleared with.
constexpr uint32_t kClearColorSelector = 4;
// The line colours of every cell's frame and of the selection frames.
constexpr uint32_t kCellFrame = 0xFF000000u;
constexpr uint32_t kSelFrame = 0xFF0000FFu;
// The selection frames sit this many pixels outside the cell.
constexpr int32_t kSelFrameNear = 2;
// One frame at each distance from the cell, so the selection shows as a double line.
constexpr int32_t kSelFrameFar = 3;
// The style of the frame drawn around the whole control after the cells.
constexpr int32_t kBevelStyle = 1;
// An entity's box gets this much room around it.
constexpr double kEntityMargin = 1.05;
// The field of view, in radians, given to every cell's view.
constexpr double kViewAngle = 3.141592654 / 4;
// The item array: pointers, 16 reserved, growing by 4.
constexpr uint32_t kItemsReserved = 16;
constexpr uint32_t kItemsGrow = 4;
// A tooltip opens this far right of and below the mouse.
constexpr int32_t kTipDx = 12;
constexpr int32_t kTipDy = 23;
// Messages whose class bits equal this are handed to the CControl base.
constexpr uint32_t kControlClass = 0x4100;

// a / b rounded up, for b > 0 and a >= 0.
int32_t CeilDiv(int32_t a, int32_t b)
{
    // Example: CeilDiv(10, 4) gives (10 + 3) / 4 = 3 rows for ten items in four columns.
    return (a + b - 1) / b;
}

} // namespace

// Builds a strip from an explicit location; a missing parent or location gives no control.
IGThumbnails* MakeGThumbnails(IControl* parent, uint32_t id, const CTRLLOC* loc)
{
    if (!parent || !loc)
        return nullptr;
    return new CGThumbnails(parent, id, *loc);
}

// Builds a strip whose id and location are parsed from the text at the cursor.
IMObject* MakeGThumbnails(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc<CGThumbnails>(cursor, parentTop);
}

CGThumbnails::CGThumbnails(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IGThumbnails(parent, id)
{
    m_loc = loc;
    // Elements are pointer-sized, so each slot holds one item pointer.
    m_items = MakeArray(sizeof(void*), kItemsGrow, 0);
    if (m_items)
        m_items->ArrayReserve(int32_t(kItemsReserved));
    m_engine = MakeGDraw(this);
    // The bar is docked on the right edge, kBarWidth wide; its id follows the strip's, and its
    // notices come back here as MSG_ScrollNotify.
    const CTRLLOC barLoc{int32_t(CTRLLOC_RIGHT), 0, 0, 0, 0, kBarWidth};
    m_bar = MakeScrollBar(this, id + 1, &barLoc);
    if (m_bar)
        m_bar->CtlSetNotify(this);
}

CGThumbnails::~CGThumbnails()
{
    // Stops OnChanged from asking for a repaint while the strip is going away.
    m_closingThumbs = 1;
    // The editors' end notices have nobody to reach once the strip goes.
    m_notify = nullptr;
    if (m_engine)
        m_engine->Release();
    if (m_items)
        m_items->Release();
    // Closes the edit dialogs the items opened from here.
    MsgTo(pgp[hWinMgr], MSG_WinMgrCloseGroup, static_cast<IMObject*>(this));
}

void* CGThumbnails::Msg(MSGDISPATCH)
{
    // Database object messages go to the CDbObject base before any control message is looked at.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_GTHUMBNAILS);
    case MSG_GCtlSetCellSize: return OnSetCellSize(MPPTR);
    case MSG_GCtlSetGap: return OnSetGap(MPPTR);
    case MSG_GCtlAddItem: return OnAddItem(MPPTR);
    case MSG_GCtlSetSel: m_selected = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_GCtlGetSel: return m_selected;
    case MSG_GCtlEntityItems: m_entityItems = 1; return IM_RTN_NOTHING;
    case MSG_GCtlClear: return OnClear();
    case MSG_GCtlShowSel: m_showSel = 1; return IM_RTN_NOTHING;
    case MSG_GCtlChanged: return OnChanged(MPPTR);
    case MSG_CtlDraw: return OnThumbDraw();
    case MSG_CtlMouse: return OnThumbMouse(MPPTR);
    // Keys are swallowed so the base control does not act on them.
    case MSG_CtlKey: return IM_RTN_NOTHING;
    case MSG_CtlTooltip: return OnThumbTooltip(MPPTR);
    case MSG_ScrollNotify: return OnScrollNotify();
    }
    // Anything not handled above either goes to the control base or is reported as ignored.
    if ((MSGID & MSGC_MASK) == kControlClass)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

// Sizes below one pixel would leave no cell to step by.
void* CGThumbnails::OnSetCellSize(MSGP)
{
    MPARMPTR(const MSGS_GCtlSetCellSize*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_cellW = std::max(m->w, 1);
    m_cellH = std::max(m->h, 1);
    return IM_RTN_NOTHING;
}

void* CGThumbnails::OnSetGap(MSGP)
{
    MPARMINT(gap);
    // A negative gap is stored as zero.
    m_gap = std::max(gap, 0);
    return IM_RTN_NOTHING;
}

void* CGThumbnails::OnAddItem(MSGP)
{
    if (m_items) {
        void* item = MPPTR;
        // The address of the pointer is passed, so the pointer value itself is what the array
        // stores.
        m_items->ArrayAppend(&item, 1);
    }
    return IM_RTN_NOTHING;
}

void* CGThumbnails::OnClear()
{
    if (m_items)
        m_items->ArrayClear();
    return IM_RTN_NOTHING;
}

// Passes the item's change on to the notify target, then repaints the strip unless it is closing.
void* CGThumbnails::OnChanged(MSGP)
{
    MsgTo(m_notify, MSG_GCtlChanged, MPPTR);
    if (!m_closingThumbs)
        Msg(MSG_CtlChanged, IM_RTN_TRUE);
    return IM_RTN_NOTHING;
}

uint32_t CGThumbnails::ItemCount()
{
    return m_items ? m_items->ArrayCount() : 0;
}

IMObject* CGThumbnails::ItemAt(uint32_t index)
{
    // A missing array or an index the array does not answer for gives null.
    auto* slot = static_cast<void**>(m_items ? m_items->ArrayAt(index) : nullptr);
    return slot ? static_cast<IMObject*>(*slot) : nullptr;
}

RECT CGThumbnails::Content() const
{
    // The one-pixel border is left for the bevel frame drawn last in OnThumbDraw.
    return RECT{m_rect.left + 1, m_rect.top + 1, m_rect.right - 1, m_rect.bottom - 1};
}

// ---------------------------------------------------------------------------
// Layout and painting.

void CGThumbnails::Layout()
{
    const RECT c = Content();
    m_count = int32_t(ItemCount());
    // A control narrower than one cell still shows one column.
    m_columns = std::max((m_gap + c.right - c.left) / (m_cellW + m_gap), 1);
    m_rows = CeilDiv(m_count, m_columns);
    // Rows that fit in the control's full height; with height 160 this is (160 - 10) / 74 = 2.
    m_visibleRows = std::max((m_rect.bottom - m_rect.top - m_gap) / (m_cellH + m_gap), 0);
    // Only once after MSG_GCtlShowSel: when the selected item's row is outside the rows shown,
    // that row is centred. Example: row 7 with 4 visible rows sets the first row to 5.
    if (m_showSel) {
        for (int32_t i = 0; i < m_count; ++i) {
            if (ItemAt(uint32_t(i)) != m_selected || !m_selected)
                continue;
            const int32_t row = i / m_columns;
            if (row < m_firstRow || row > m_firstRow + m_visibleRows - 1)
                m_firstRow = row - m_visibleRows / 2;
            break;
        }
        m_showSel = 0;
    }
    // Keeps the first row within the rows there are, and at zero when there are none.
    m_firstRow = std::max(std::min(m_firstRow, m_rows - 1), 0);
    m_firstItem = m_columns * m_firstRow;
    // The bar's position, range and page size are in rows.
    if (m_bar) {
        m_bar->ScrollSetPos(double(m_firstRow));
        m_bar->ScrollSetMax(double(std::max(m_rows - 1, 0)));
        m_bar->ScrollSetAux(double(m_visibleRows));
    }
}

// The cells follow one another by the cell size and the gap, `columns` to a
// row, so that what is painted, what is hit and what the scroll bar counts
// are one grid.
template <class Visit>
void CGThumbnails::WalkCells(Visit visit)
{
    const RECT c = Content();
    // Cells start one gap in from the content's top left corner.
    int32_t x = c.left + m_gap;
    int32_t y = c.top + m_gap;
    int32_t column = 0;
    for (int32_t i = m_firstItem; i < m_count; ++i) {
        const RECT cell{x, y, x + m_cellW, y + m_cellH};
        if (!visit(uint32_t(i), cell))
            return;
        x += m_cellW + m_gap;
        if (++column == m_columns) {
            column = 0;
            x = c.left + m_gap;
            y += m_cellH + m_gap;
            // Stops once the next row would cross the content's bottom edge, so partly shown rows
            // are not walked; the first row is always walked.
            if (y + m_cellH > c.bottom)
                return;
        }
    }
}

void* CGThumbnails::OnThumbDraw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    // Nothing is painted before the control is shown and laid out, or without a drawing surface
    // and engine.
    if (!m_shown || !m_laidOut || !draw || !m_engine)
        return IM_RTN_NOTHING;
    // Layout runs at every paint, so changes to items, sizes or the selection show on the next
    // paint.
    Layout();
    if (m_count == 0)
        return IM_RTN_NOTHING;
    draw->DrawRestoreRect(m_rect);
    WalkCells([&](uint32_t index, const RECT& cell) {
        PaintCell(draw, ItemAt(index), cell);
        return true;
    });
    // The children, the scroll bar among them, are drawn over the cells and under the bevel frame.
    SendChildren(MSG_CtlDraw, nullptr);
    draw->DrawFrame(kBevelStyle, m_rect);
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

void CGThumbnails::PaintCell(IDraw* draw, IMObject* item, const RECT& cell)
{
    // The engine's device is set to the cell, so every item draws into its own rectangle at
    // kCellDpi.
    int32_t device[4] = {cell.left, cell.top, cell.right, cell.bottom};
    m_engine->GPSetDevice(draw, device, kCellDpi, kCellDpi);
    draw->DrawClipPush();
    draw->DrawClipRect(cell);
    if (item) {
        // The cell is cleared with the colour the item answers for kClearColorSelector.
        m_engine->Msg(MSG_GPClear, MsgTo(item, MSG_GCtlSampleColor, MsgParm(kClearColorSelector)));
        GVIEW view{};
        if (ItemView(item, &view)) {
            m_engine->GPSetView(&view);
            if (m_entityItems) {
                item->Msg(MSG_EntDraw, m_engine);
            } else {
                MSGS_GCtlSampleDraw m{m_engine, device};
                item->Msg(MSG_GCtlSampleDraw, &m);
            }
        }
    }
    // The cell frame is drawn inside the clip, before it is popped.
    draw->DrawSetLineColor(kCellFrame);
    draw->DrawRect(cell);
    draw->DrawClipPop();
    // The selection frames lie outside the cell, so they are drawn after the clip is popped.
    if (item && item == m_selected) {
        draw->DrawSetLineColor(kSelFrame);
        for (int32_t out : {kSelFrameNear, kSelFrameFar})
            draw->DrawRect(RECT{cell.left - out, cell.top - out, cell.right + out, cell.bottom + out});
    }
}

bool CGThumbnails::ItemView(IMObject* item, GVIEW* view)
{
    double cx = 0, cy = 0, w = 0, h = 0;
    if (m_entityItems) {
        ObjRef<IGeoProc> extents(MakeGExtents());
        if (!extents)
            return false;
        item->Msg(MSG_EntDraw, extents.Get());
        // The box is found by drawing the entity into an extents processor rather than into the
        // engine.
        auto* box = static_cast<const GEXT3REC*>(extents->Msg(MSG_GPGetExtents, nullptr));
        // An entity that draws nothing has no box to look at.
        if (!box || !box->valid)
            return false;
        cx = (box->lo.x + box->hi.x) / 2;
        cy = (box->lo.y + box->hi.y) / 2;
        // Example: a box from (0, 0) to (10, 4) gives centre (5, 2) and a view 10.5 by 4.2.
        w = (box->hi.x - box->lo.x) * kEntityMargin;
        h = (box->hi.y - box->lo.y) * kEntityMargin;
    } else {
        auto* pw = static_cast<const double*>(item->Msg(MSG_GCtlSampleWidth, nullptr));
        auto* ph = static_cast<const double*>(item->Msg(MSG_GCtlSampleHeight, nullptr));
        // Without a width the sample is taken as 1 wide, and without a height as square; the view
        // is centred on the sample's middle.
        w = pw ? *pw : 1.0;
        h = ph ? *ph : w;
        cx = w / 2;
        cy = h / 2;
    }
    view->center[0] = cx;
    view->center[1] = cy;
    view->width = w;
    view->height = h;
    // The view looks along negative z with y up; the other vector parts stay zero from the GVIEW{}
    // in PaintCell.
    view->fwdVector[2] = -1;
    view->upVector[1] = 1;
    view->fov = kViewAngle;
    return true;
}

// ---------------------------------------------------------------------------
// Mouse, tooltips and scrolling.

IMObject* CGThumbnails::ItemAtPoint(int32_t x, int32_t y)
{
    IMObject* svc = pgp[hServices];
    IMObject* hit = nullptr;
    if (!svc)
        return nullptr;
    // The same walk as painting, so the point hits the cell that is drawn there; the first cell
    // containing it ends the walk.
    WalkCells([&](uint32_t index, const RECT& cell) {
        MSGS_SvcPtInRect m{x, y, &cell};
        if (!MsgBool(svc->Msg(MSG_SvcPtInRect, &m)))
            return true;
        hit = ItemAt(index);
        return false;
    });
    return hit;
}

void* CGThumbnails::OnThumbMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    // The arrow cursor is set for every mouse message, before the packet is checked.
    MsgTo(pgp[hWinMgr], MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    if (!p)
        return IM_RTN_NOTHING;
    // A hold: the owner may close the dialog that holds the control.
    AddRef();
    ObjRef<IMObject> hold(this);
    IMObject* item = nullptr;
    switch (p->code) {
    case MC_LDOWN:
        if ((item = ItemAtPoint(p->x, p->y)) != nullptr)
            MsgTo(m_notify, MSG_GCtlItemPicked, item);
        break;
    case MC_RDOWN:
        if ((item = ItemAtPoint(p->x, p->y)) != nullptr) {
            MSGS_GCtlItemMenu menu{item, p};
            MsgTo(m_notify, MSG_GCtlItemMenu, &menu);
        }
        break;
    case MC_LDBLCLK:
        // Editing is started only when there is a notify target; the item is told the strip, which
        // the destructor uses to close its dialogs.
        if (m_notify && (item = ItemAtPoint(p->x, p->y)) != nullptr)
            item->Msg(MSG_GCtlSampleEdit, static_cast<IMObject*>(this));
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CGThumbnails::OnThumbTooltip(MSGP)
{
    MPARMPTR(const MSGS_CtlTooltip*, t);
    IMObject* item = t ? ItemAtPoint(t->x, t->y) : nullptr;
    auto* name = static_cast<const char16_t*>(MsgTo(item, MSG_GCtlSampleName));
    // No item under the point, or an item with no name, opens no tooltip and answers false.
    if (!name || !MakeTooltip(this, t->x + kTipDx, t->y + kTipDy, name))
        return IM_RTN_FALSE;
    return IM_RTN_TRUE;
}

void* CGThumbnails::OnScrollNotify()
{
    if (!m_bar)
        return IM_RTN_NOTHING;
    const double pos = m_bar->ScrollGetPos();
    const int32_t last = std::max(m_count - 1, 0);
    // The bar's position is cut down to a whole row and held between 0 and last.
    const int32_t row = pos <= 0 ? 0 : pos >= double(last) ? last : int32_t(pos);
    // An unchanged row asks for no repaint.
    if (row == m_firstRow)
        return IM_RTN_NOTHING;
    m_firstRow = row;
    m_firstItem = m_columns * m_firstRow;
    Msg(MSG_CtlChanged, IM_RTN_TRUE);
    return IM_RTN_NOTHING;
}
