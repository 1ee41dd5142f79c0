/*
 * Implements the list box. Item names and values live in an INameTree, a sorted tree by default or
 * an insertion-order list after MSG_ListKeepOrder, and m_marks holds one mark per item at the same
 * indices. Msg routes each message to a handler. Item changes update the store and then UpdateBar.
 * A draw measures the row height, recounts the items, decides whether the bar is needed and hands
 * DrawRows to PaintListBody. Mouse presses map the pointer to an item with ItemAt, which uses the
 * row height from the last draw, so before the first draw every press misses. Scroll bar updates
 * wait in m_barPending until the bar exists and the list is laid out.
 */
#include "controls/CListCtl.h"

#include <algorithm>

#include "controls/ListPaint.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kBarSize = 20;
constexpr uint32_t kColumnBarId = 2;
// The smallest range the bar is given, so a short or empty list still gets a range of 4.
constexpr int32_t kMinBarRange = 4;
constexpr int32_t kRowPad = 4;
// The child area is inset this many pixels on each side of the control.
constexpr int32_t kChildInset = 2;
constexpr int32_t kFrameStyle = 5;
// Palette colours of the rows.
constexpr uint32_t kFillColor = 118;
constexpr uint32_t kTextColor = 119;
constexpr uint32_t kSelFillColor = 120;
constexpr uint32_t kSelTextColor = 121;
// Texts start this far into the row, or further for a marked item.
constexpr int32_t kListTextLeft = 4;
constexpr int32_t kMarkedTextLeft = 24;
constexpr int32_t kListBaseline = 4;
// One column draws rows until a row's bottom is this far below the list.
constexpr int32_t kOverhang = 12;
// Columns end this far above the list's bottom, or the far one with a bar.
constexpr int32_t kColumnFoot = 10;
constexpr int32_t kColumnFootBar = 30;
// A new column is started only when its left edge lies more than this many pixels inside the inner
// right edge.
constexpr int32_t kColumnStop = 2;
// The rows per column the bar counts with.
constexpr int32_t kBarRowsLess = 24;
constexpr int32_t kBarRowHeight = 20;
// Subtracted from the width and the height before counting how many items fit.
constexpr int32_t kFitMargin = 4;

} // namespace

IListCtl* MakeListCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc)
{
    // A null parent or location makes no list.
    if (!parent || !loc)
        return nullptr;
    auto* list = new CListCtl(parent, id, *loc);
    return list;
}

IMObject* MakeListCtl(const char16_t** cursor, IMObject** parentTop)
{
    // MakeFromIdLoc reads the id and location from the template, and the lambda builds the list
    // from them.
    return MakeFromIdLoc(cursor, parentTop, [&](IMObject* parent, uint32_t id, const CTRLLOC* loc) {
        return MakeListCtl(parent, id, loc);
    });
}

CListCtl::CListCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IListCtl(parent, id)
{
    m_loc = loc;
    m_color4 = kBackColor;
    // The sorted store is the default; MSG_ListKeepOrder replaces it with one that keeps insertion
    // order.
    m_names = MakeNameTree();
    // The first bar goes on the right with the id one above the list's own id, and MakeBar makes
    // it hidden.
    MakeBar(id + 1, CTRLLOC_RIGHT);
}

CListCtl::~CListCtl()
{
    if (m_names)
        m_names->Release();
}

void CListCtl::MakeBar(uint32_t id, uint32_t side)
{
    // In column mode this is called a second time, and the earlier bar is released before the
    // bottom bar replaces it.
    if (m_bar)
        m_bar->Release();
    // The side goes in the first field and the bar size in the last.
    const CTRLLOC barLoc{int32_t(side), 0, 0, 0, 0, kBarSize};
    m_bar = MakeScrollBar(this, id, &barLoc);
    if (m_bar) {
        // The list becomes the bar's notify target and handles its notices in OnScrollNotify.
        m_bar->CtlSetNotify(this);
        m_bar->CtlShow(false);
    }
}

void* CListCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_LIST);
    case MSG_CtlLocate: return OnListLocate(MPPTR);
    case MSG_CtlMouse: return OnListMouse(MPPTR);
    // The list takes no keys.
    case MSG_CtlKey: return IM_RTN_FALSE;
    case MSG_CtlDraw: return OnListDraw();
    case MSG_ScrollNotify: return OnScrollNotify();
    case MSG_ListAddItem: return OnAddItem(MPPTR);
    case MSG_ListGetCurSel: return OnGetCurSel();
    case MSG_ListGetItemData: return OnGetItemData(MPPTR);
    case MSG_ListGetItemText: return OnGetItemText(MPPTR);
    case MSG_ListFindData: return OnFindData(MPPTR);
    case MSG_ListFindText: return OnFindText(MPPTR);
    case MSG_ListClear: return OnClear();
    case MSG_ListSetCurSel: return OnSetCurSel(MPPTR);
    case MSG_ListSetColumnWidth: return OnSetColumnWidth(MPPTR);
    case MSG_ListSetItemMark: return OnSetItemMark(MPPTR);
    case MSG_ListKeepOrder: return OnKeepOrder();
    // Reorder mode can be turned on but never off.
    case MSG_ListSetReorder: m_reorder = true; return IM_RTN_NOTHING;
    case MSG_ListGetValueIndex: return OnGetValueIndex();
    }
    // List-class ids without a handler are answered with IM_RTN_IGNORED rather than passed to the
    // base.
    if ((MSGID & MSGC_MASK) == MSGC_LIST)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(IListCtl, MSGID);
}

uint32_t CListCtl::NameCount() const
{
    // With no store the list counts as empty.
    return m_names ? m_names->NameCount() : 0;
}

void* CListCtl::OnListLocate(MSGP)
{
    // The base sets m_rect first. The child area is then that rectangle inset 2 pixels on each
    // side, so a rectangle from 0 to 100 gives 2 to 98.
    MSGFWDBASE(IListCtl, MSG_CtlLocate);
    m_childArea = RECT{m_rect.left + kChildInset, m_rect.top + kChildInset, m_rect.right - kChildInset,
                       m_rect.bottom - kChildInset};
    return IM_RTN_NOTHING;
}

// ---- Items ----------------------------------------------------------------------

// The count is the number of items, so that no index equal to it is taken
// for an item. A new name gets its mark at its own place, wherever the
// sorted store puts it; a name already present keeps its mark.
void* CListCtl::OnAddItem(MSGP)
{
    MPARMPTR(const MSGS_ListAddItem*, add);
    if (!add || !add->text || !m_names)
        return IM_RTN_NOTHING;
    // Comparing the counts before and after tells whether the name was new. If the store reports
    // no index for the name, or an index beyond the marks, the new mark is appended at the end.
    // For example, with three marks and a new name sorted to index 1, kNoMark goes in at 1 and the
    // old marks 1 and 2 move to 2 and 3.
    const uint32_t before = NameCount();
    m_names->NameSet(add->text, MsgParm(add->data));
    m_count = NameCount();
    if (m_count > before) {
        const int32_t at = m_names->NameIndexOf(add->text);
        const size_t place = at >= 0 && size_t(at) <= m_marks.size() ? size_t(at) : m_marks.size();
        m_marks.insert(m_marks.begin() + ptrdiff_t(place), kNoMark);
    }
    UpdateBar();
    return IM_RTN_NOTHING;
}

void* CListCtl::OnGetCurSel()
{
    // A selection outside the items is reported as -1; with 5 items, a stored selection of 5 gives
    // -1.
    return MRTNVAL(m_sel >= 0 && uint32_t(m_sel) < m_count ? m_sel : -1);
}

void* CListCtl::OnGetItemData(MSGP)
{
    const uint32_t index = MsgU32(MPPTR);
    // An index past the last item gives nullptr.
    return m_names && index < NameCount() ? m_names->NameValueAt(index) : nullptr;
}

void* CListCtl::OnGetItemText(MSGP)
{
    const uint32_t index = MsgU32(MPPTR);
    return m_names && index < NameCount() ? const_cast<char16_t*>(m_names->NameAt(index)) : nullptr;
}

void* CListCtl::OnFindData(MSGP)
{
    // -1 when there is no store.
    return MRTNVAL(m_names ? m_names->NameIndexOfValue(MPPTR) : -1);
}

void* CListCtl::OnFindText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    return MRTNVAL(m_names && text ? m_names->NameIndexOf(text) : -1);
}

void* CListCtl::OnClear()
{
    if (m_names)
        m_names->NameClear();
    m_marks.clear();
    // With no items, UpdateBar gives the bar its minimum range: max(-1, 4) = 4.
    m_sel = -1;
    m_top = 0;
    m_count = 0;
    UpdateBar();
    return IM_RTN_NOTHING;
}

void* CListCtl::OnSetCurSel(MSGP)
{
    // The value is stored as given; OnGetCurSel reports any value outside the items as -1.
    m_sel = int32_t(MsgU32(MPPTR));
    UpdateBar();
    Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CListCtl::OnSetColumnWidth(MSGP)
{
    m_colWidth = MsgI32(MPPTR);
    // A nonzero width puts a new bar along the bottom with id kColumnBarId. A width of zero keeps
    // whichever bar exists.
    if (m_colWidth != 0)
        MakeBar(kColumnBarId, CTRLLOC_BOTTOM);
    if (m_count != 0)
        Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CListCtl::OnSetItemMark(MSGP)
{
    MPARMPTR(const MSGS_ListSetItemMark*, m);
    // The index must be below both the item count and the number of marks; otherwise the answer is
    // false.
    if (!m || m->index >= m_count || m->index >= m_marks.size())
        return IM_RTN_FALSE;
    m_marks[m->index] = m->mark;
    return IM_RTN_TRUE;
}

void* CListCtl::OnKeepOrder()
{
    // Switching to the insertion-order store drops every item and mark. m_sel and m_top keep their
    // values.
    INameTree* list = MakeNameList();
    if (!list)
        return IM_RTN_NOTHING;
    if (m_names)
        m_names->Release();
    m_names = list;
    m_marks.clear();
    m_count = 0;
    return IM_RTN_NOTHING;
}

void* CListCtl::OnGetValueIndex()
{
    // Passed on to the store as MSG_NameValueIndex; nullptr when there is no store.
    return m_names ? m_names->Msg(MSG_NameValueIndex, nullptr) : nullptr;
}

// ---- Geometry ---------------------------------------------------------------------

// The hit test counts the rows per column the drawing puts there: a column
// ends where the drawing starts the next one.
int32_t CListCtl::RowsPerColumn() const
{
    // The row height is 0 until the first draw, so there are no rows per column until then.
    if (m_itemHeight <= 0)
        return 0;
    // For a list 200 high with rows of 20: without a bar (200 - 10) / 20 = 9 rows, and with a bar
    // (200 - 30) / 20 = 8. The result is never below 1.
    const int32_t h = m_rect.bottom - m_rect.top - (m_barNeeded ? kColumnFootBar : kColumnFoot);
    return std::max(h / m_itemHeight, 1);
}

int64_t CListCtl::ItemAt(int32_t x, int32_t y) const
{
    // A point above the list, or any point before the first draw, hits no item.
    if (m_itemHeight <= 0 || y < m_rect.top)
        return -1;
    // With m_top 5, rows of 20 and y 45 below the top, the row is 5 + 2 = 7.
    const int64_t row = int64_t(m_top) + (y - m_rect.top) / m_itemHeight;
    if (m_colWidth == 0)
        return row;
    // In column mode, a negative width or a point left of the list hits nothing.
    if (m_colWidth < 0 || x < m_rect.left)
        return -1;
    // With columns 100 wide and x 250 into the list, the column is 2; at 9 rows per column, 18 is
    // added to the row.
    const int64_t col = (x - m_rect.left) / m_colWidth;
    return row + int64_t(RowsPerColumn()) * col;
}

void CListCtl::UpdateBar()
{
    // Until the bar exists and the list is laid out, the update waits for the next draw.
    if (!m_bar || !m_laidOut) {
        m_barPending = true;
        return;
    }
    double range = 0;
    double pos = 0;
    // One column: the range is the last item index, at least 4, and the position is the top row.
    if (m_colWidth == 0) {
        range = std::max(int32_t(m_count) - 1, kMinBarRange);
        pos = std::max(m_top, 0);
    } else {
        // In column mode the rows per column come from fixed 20-pixel rows. columns ends up as the
        // index of the last column. For a list 224 high, rows is 10; 30 items give 3, and because
        // the division is exact that drops to 2; the range is max(2, 4) = 4, and the position is
        // m_top / 10.
        const int32_t rows = std::max((m_rect.bottom - m_rect.top - kBarRowsLess) / kBarRowHeight, 1);
        int32_t columns = int32_t(m_count) / rows;
        if (m_count != 0 && int32_t(m_count) % rows == 0)
            --columns;
        range = std::max(columns, kMinBarRange);
        pos = m_top / rows;
    }
    m_bar->ScrollSetMax(range);
    m_bar->ScrollSetPos(pos);
    m_barPending = false;
}

void* CListCtl::OnScrollNotify()
{
    if (!m_bar)
        return IM_RTN_NOTHING;
    const double pos = m_bar->ScrollGetPos();
    // The bar position is clamped to between 0 and the last item index.
    const int32_t last = std::max(int32_t(m_count) - 1, 0);
    const int32_t p = pos <= 0 ? 0 : pos >= double(last) ? last : int32_t(pos);
    int32_t top = p;
    // In column mode the position counts columns, so it is multiplied by the rows per column from
    // the measured row height. For a list 224 high with rows of 20, there are 10 rows, and
    // position 2 makes item 20 the top.
    if (m_colWidth != 0) {
        const int32_t rows = m_itemHeight > 0 ? (m_rect.bottom - m_rect.top - kBarRowsLess) / m_itemHeight : 0;
        top = std::max(rows, 0) * p;
    }
    // The list is redrawn only when the top row changes.
    if (top != m_top) {
        m_top = top;
        Msg(MSG_CtlDraw, nullptr);
    }
    return IM_RTN_NOTHING;
}

// ---- Drawing -------------------------------------------------------------------------

void* CListCtl::OnListDraw()
{
    if (!m_shown || !m_laidOut)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!draw)
        return IM_RTN_NOTHING;
    // The window manager sets the UI font on the surface before the line height is read, so the
    // row height follows that font.
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    // Each row is the font's line height plus 4 pixels.
    m_itemHeight = draw->DrawGetLineHeight() + kRowPad;
    m_count = NameCount();
    m_barNeeded = false;
    if (m_barPending)
        UpdateBar();
    const int32_t w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    if (m_itemHeight > 0) {
        // For a list 204 by 204 with columns 100 wide and rows of 20: 2 columns times 10 rows = 20
        // items fit, so 25 items need the bar. With one column only the 10 rows count.
        const int64_t fit = m_colWidth > 0 ? int64_t((w - kFitMargin) / m_colWidth) * ((h - kFitMargin) / m_itemHeight)
                                           : (h - kFitMargin) / m_itemHeight;
        m_barNeeded = fit < int64_t(m_count);
    }
    // DrawRows is passed as the callback that paints the rows. m_top is passed by address.
    PaintListBody(this, draw, m_rect, kFillColor, kFrameStyle, m_bar, m_barNeeded, &m_top, [&] { DrawRows(draw); });
    return IM_RTN_NOTHING;
}

void CListCtl::DrawRows(IDraw* draw)
{
    // The count of painted rows is kept for KeepDraggedInView.
    m_drawnRows = 0;
    if (m_itemHeight <= 0 || !m_names || m_colWidth < 0)
        return;
    const bool columns = m_colWidth > 0;
    // The first row starts at the inner top-left corner. It is one column wide in column mode and
    // the full inner width otherwise.
    RECT row{m_inner.left, m_inner.top, columns ? m_inner.left + m_colWidth : m_inner.right,
             m_inner.top + m_itemHeight};
    const int32_t foot = m_rect.bottom - (m_barNeeded ? kColumnFootBar : kColumnFoot);
    for (uint32_t i = uint32_t(std::max(m_top, 0)); i < m_count; ++i) {
        const bool selected = int32_t(i) == m_sel;
        // Only the selected row gets its own fill; other rows show the list's background.
        if (selected) {
            draw->DrawSetFillColor(kSelFillColor);
            draw->DrawFillRect(row);
        }
        draw->DrawSetTextColor(selected ? kSelTextColor : kTextColor);
        ++m_drawnRows;
        const char16_t* text = m_names->NameAt(i);
        if (text && *text) {
            // An item without a mark, a mark of 0 and kNoMark all use the normal indent.
            const uint32_t mark = i < m_marks.size() ? m_marks[i] : kNoMark;
            const int32_t left = mark != 0 && mark != kNoMark ? kMarkedTextLeft : kListTextLeft;
            draw->DrawText(row.left + left, row.bottom - kListBaseline, text);
        }
        row.top += m_itemHeight;
        row.bottom += m_itemHeight;
        // With one column, drawing stops once the next row would end more than 12 pixels below the
        // list.
        if (!columns) {
            if (row.bottom > m_rect.bottom + kOverhang)
                break;
        } else if (row.bottom > foot) {
            row.left += m_colWidth;
            row.right += m_colWidth;
            row.top = m_inner.top;
            row.bottom = m_inner.top + m_itemHeight;
            if (row.left >= m_inner.right - kColumnStop)
                break;
        }
    }
}

// ---- Mouse ------------------------------------------------------------------------------

void* CListCtl::OnListMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (!pkt || !m_shown)
        return IM_RTN_NOTHING;
    // The pointer position is kept so that KeepDraggedInView can move the pointer along with a
    // scrolled item.
    m_lastX = pkt->x;
    m_lastY = pkt->y;
    switch (pkt->code) {
    case MC_LDOWN:
        // Capturing on the press lets drags and the release reach the list even outside it.
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetCapture, this);
        Press(*pkt);
        break;
    case MC_LDRAG: Press(*pkt); break;
    case MC_LUP:
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetCapture, nullptr);
        // m_armed starts true, so a press and release sends MSG_ListClick. A double-click clears
        // it and notifies, and the release that follows only re-arms it, so that release sends no
        // click.
        if (!m_armed)
            m_armed = true;
        else
            Notify(MSG_ListClick);
        break;
    case MC_LDBLCLK:
        m_armed = false;
        Notify(MSG_ListDblClick);
        break;
    case MC_WHEEL:
        // Wheel forward scrolls up one row, stopping at 0; wheel back scrolls down one row. The
        // bar follows at the next draw.
        m_top = pkt->wheel > 0 ? std::max(m_top - 1, 0) : m_top + 1;
        m_barPending = true;
        Msg(MSG_CtlDraw, nullptr);
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

// A press selects the item under the pointer; a drag in reorder mode moves
// the selected item there, its data and mark with it.
void CListCtl::Press(const MOUSEPKT& pkt)
{
    // Pressing the item already selected, or a point past the last item, changes nothing.
    const int64_t item = ItemAt(pkt.x, pkt.y);
    if (item < 0 || item >= int64_t(m_count) || item == m_sel)
        return;
    // In column mode the point must also lie inside the list and above the column foot.
    if (m_colWidth != 0) {
        const int32_t foot = m_rect.bottom - (m_barNeeded ? kColumnFootBar : kColumnFoot);
        if (pkt.x < m_rect.left || pkt.x > m_rect.right || pkt.y < m_rect.top || pkt.y > foot)
            return;
    }
    const uint32_t to = uint32_t(item);
    // A drag moves the item only in reorder mode, with a valid selection and a target inside the
    // marks.
    const bool moving = pkt.code == MC_LDRAG && m_reorder && m_sel >= 0 && uint32_t(m_sel) < m_count &&
                        uint32_t(m_sel) < m_marks.size() && to < m_marks.size();
    // The marks follow only when NameMove succeeds. Moving item 1 to 3 with marks a, b, c, d
    // removes b to leave a, c, d, then inserts it at 3: a, c, d, b.
    if (moving && m_names->NameMove(uint32_t(m_sel), to)) {
        const uint32_t mark = m_marks[size_t(m_sel)];
        m_marks.erase(m_marks.begin() + m_sel);
        m_marks.insert(m_marks.begin() + ptrdiff_t(to), mark);
        m_moved = true;
        m_sel = int32_t(to);
        KeepDraggedInView();
    }
    // The selection ends at the target whether or not anything moved.
    m_sel = int32_t(to);
    Msg(MSG_CtlDraw, nullptr);
    ShowArrow();
}

// Scrolls by one item when the dragged item reaches the first or the last
// drawn row, and moves the pointer with it so that it stays on the item.
void CListCtl::KeepDraggedInView()
{
    // m_drawnRows comes from the last draw. With top 10, 8 rows drawn and the item dragged to 17
    // (at least 10 + 8 - 1), the top becomes 11 and the pointer moves up one row. Downward
    // scrolling stops at the last item, upward scrolling at row 0.
    if (m_sel == m_top && m_top > 0) {
        --m_top;
        m_lastY += m_itemHeight;
    } else if (m_sel >= m_top + m_drawnRows - 1 && m_sel < int32_t(m_count) - 1) {
        ++m_top;
        m_lastY -= m_itemHeight;
    } else {
        return;
    }
    // The bar follows at the next draw.
    m_barPending = true;
    if (IMObject* mgr = pgp[hWinMgr]) {
        tagPOINT pt{m_lastX, m_lastY};
        MSGS_WinMgrMapPoint m{this, &pt};
        // The window manager maps the point from this control and moves the pointer there.
        mgr->Msg(MSG_WinMgrMoveMouseTo, &m);
    }
}

void CListCtl::Notify(uint32_t id)
{
    if (!m_notify)
        return;
    // The selection is sent as unsigned, so -1 arrives as 0xFFFFFFFF.
    MSGS_CtlNotify n{m_id, this, uint32_t(m_sel)};
    m_notify->Msg(id, &n);
}
