/*
 * Implements a data grid control whose cells sit in one row-major vector of rows times columns,
 * each cell owning a text object. Row-0 cells also carry the column widths and places, and
 * column-0 cells the row heights, tree levels and row flags. Msg sends each message to a handler;
 * structural changes only set m_layoutDirty, and Layout later runs LayoutStructure (tree
 * visibility, scroll units, places, group marks), then PlaceBars and PlaceVisible (bars, scroll
 * offsets, rows on screen). Drawing and hit testing read the places that layout leaves in the
 * cells. At most one cell is edited at a time, through a CTextEditTool that OpenCell starts and
 * EndEdit ends, telling the owner in m_notify when the text changed.
 */
#include "controls/CDataGrid2.h"

#include <algorithm>
#include <array>
#include <limits>

#include "basekit/rsc/IRscMgr.h"
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "controls/CTextEditTool.h"
#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/render/IDraw.h"
#include "panekit/style/IUIStyleMgr.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr int32_t kDefaultTextHeight = 18;  // the session's text height unless set
constexpr int32_t kRowPad = 4;              // a row is the text height plus 4
// LayoutStructure keeps one visibility entry per tree level, so 256 entries cover the 0-255 levels
// that OnSetRowLevel lets a row take.
constexpr uint32_t kLevels = 256;
// The state passed to each of the style manager's paint calls in OnGridDraw.
constexpr uint32_t kStyleState = 4;
// Given to each shown bar through ScrollSetAux in PlaceBars.
constexpr double kPageUnits = 4.0;
constexpr int32_t kBorderSlack = 2;         // a border is hit within 2 pixels
constexpr int32_t kBorderInset = 2;         // the frame sits 2 pixels left of a bar
// Cell drawing.
constexpr int32_t kTextLeft = 4;
// Text moves right 18 pixels per tree level: a level-2 cell starts its text at left + 4 + 36 =
// left + 40. OnGridMouse repeats this sum to find a swatch.
constexpr int32_t kLevelIndent = 18;
// The text baseline sits 6 pixels above the cell's bottom, and the expander image 12 pixels above
// that baseline.
constexpr int32_t kBaselineUp = 6;
constexpr int32_t kExpanderRaise = 12;
constexpr int32_t kExpanderWidth = 18;
// A swatch or edit button is a box 24 pixels wide, inset 3 pixels from the cell's top and bottom;
// the text after it starts 28 pixels further right.
constexpr int32_t kSwatchInset = 3;
constexpr int32_t kSwatchWidth = 24;
constexpr int32_t kSwatchAdvance = 28;
constexpr int32_t kSwatchIconLeft = 4;
constexpr int32_t kIconSize = 16;
constexpr uint32_t kShadedBack = 0xFFE8E8E8u;
constexpr uint32_t kPlainBack = 118;        // palette colours
constexpr uint32_t kAltBack = 49;
constexpr uint32_t kAlt2Back = 335;
constexpr uint32_t kTextColor = 0xFF000000u;
constexpr uint32_t kLineColor = 0xFF000000u;
constexpr uint32_t kEditButtonColor = 0xFFFFC0A8u;
constexpr uint32_t kSwatchOutline = 0xFF343434u;
constexpr int32_t kSwatchBoxKind = 6;
constexpr int32_t kSwatchBoxVariant = 2;
constexpr int32_t kRestoreMargin = 2;       // the renderer's margin restore reaches this far out
constexpr uint32_t kCollapsedImage = 28;    // "nestp.png"
constexpr uint32_t kExpandedImage = 29;     // "nestm.png"
constexpr uint32_t kEditIconImage = 42;     // "rbedit.ico"
constexpr uint32_t kSizingCursor = 2;
constexpr uint32_t kHexWidth = 0;           // "0x" and as many digits as the value needs

// Sums of heights and widths can pass the 32-bit range on very large grids;
// they are taken in 64 bits and held at the edge.
int32_t Sat32(int64_t v)
{
    // Example: a sum of 3,000,000,000 comes back as 2,147,483,647 instead of wrapping to a
    // negative place.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Rounds up, in 64 bits so a + b - 1 cannot overflow: CeilDiv(40, 22) = (40 + 21) / 22 = 2.
// Callers pass b > 0 (m_rowHeight is checked, ScrollUnit is at least 1).
int32_t CeilDiv(int32_t a, int32_t b)
{
    return int32_t((int64_t(a) + b - 1) / b);
}

// Sets the flag when on is true and clears it otherwise; other bits are kept.
void MarkFlag(GRIDCELL& c, uint32_t flag, bool on)
{
    c.flags = on ? (c.flags | flag) : (c.flags & ~flag);
}

// The number a cell text reads as, by one of the services' parsers; 0 when
// it does not read.
template <typename Value, typename Record>
Value ParseWith(uint32_t parser, const char16_t* text)
{
    // The parser is handed a copy of the pointer, since it advances its cursor; a failed parse
    // returns a default-made Value, so the caller cannot tell 0 from unreadable text.
    Value value{};
    const char16_t* cursor = text;
    return SvcParse<Record>(parser, &cursor, &value) ? value : Value{};
}

} // namespace

IDataGridCtl* MakeDataGrid(IControl* parent, uint32_t id, const CTRLLOC* loc)
{
    // A null parent or location makes no grid.
    if (!parent || !loc)
        return nullptr;
    return new CDataGrid2(parent, id, *loc);
}

// Reads an id and a location from template text; the caller's cursor moves past them only when
// both the parent and the parse succeed, and is left in place otherwise.
IMObject* MakeDataGrid(const char16_t** cursor, IMObject** parentTop)
{
    auto* parent = dynamic_cast<IControl*>(TopParent(parentTop));
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    if (!parent || !TplIdLoc(&c, &id, &loc))
        return nullptr;
    *cursor = c;
    return MakeDataGrid(parent, id, &loc);
}

CDataGrid2::CDataGrid2(IMObject* parent, uint32_t id, const CTRLLOC& loc) : IDataGridCtl(parent, id)
{
    // The row height is the style's text height plus kRowPad: with the default 18 a row is 22
    // pixels high.
    m_loc = loc;
    int32_t textHeight = kDefaultTextHeight;
    if (IMObject* style = pgp[hUIStyleMgr])
        textHeight = MsgI32(style->Msg(MSG_UIStyleTextHeight, nullptr));
    m_rowHeight = textHeight + kRowPad;
    const CTRLLOC barLoc{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, kBarThickness};
    // Both bars start with the same location and hidden; PlaceBars later sizes and shows them. The
    // grid is their notify target, so their moves arrive as MSG_ScrollNotify.
    m_vBar = MakeScrollBar(this, 0, &barLoc);
    m_hBar = MakeScrollBar(this, 0, &barLoc);
    for (IScrollBarCtl* bar : {m_vBar, m_hBar}) {
        if (!bar)
            continue;
        bar->CtlSetNotify(this);
        bar->CtlShow(false);
    }
}

CDataGrid2::~CDataGrid2()
{
    // Set before the focus is cleared: OnGridKillFocus returns at once while m_closing is set, so
    // nothing reached from here ends the edit or redraws a grid being torn down.
    m_closing = 1;
    if (pgp[hFocusCtl] == this) {
        if (IWinMgr* mgr = KvWinMgr())
            mgr->Msg(MSG_WinMgrSetFocus, nullptr);
    }
    // The editor is released directly rather than through EndEdit, so the owner gets no change
    // notice during destruction.
    if (m_editor)
        m_editor->Release();
    m_editor = nullptr;
    FreeAll();
}

void* CDataGrid2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_DATAGRID);
    case MSG_CtlResize: return OnGridResize(MPPTR);
    case MSG_CtlMouse: return OnGridMouse(MPPTR);
    case MSG_CtlKey: return OnGridKey(MPPTR);
    case MSG_CtlDraw: return OnGridDraw();
    // Showing or hiding only re-places bars and rows on the next Layout; the structure is not
    // rebuilt.
    case MSG_CtlShow: m_placeDirty = true; return MSGFWDBASE(CControl, MSGID);
    case MSG_CtlKillFocus: return OnGridKillFocus();
    case MSG_CtlAskClosing: return MRTNVAL(m_closing ? 1 : 0);
    // The editor reports text changes here; m_modified decides whether EndEdit, OnNotifyCurCell
    // and OnDlgEnd tell the owner.
    case MSG_CtlTextChanged: m_modified = true; return IM_RTN_NOTHING;
    case MSG_CtlEditDone: return OnEditDone();
    case MSG_DlgEnd: return OnDlgEnd();
    case MSG_ScrollNotify: return OnScrollNotify(MPPTR);
    case MSG_GridGetRowCount: return MRTNVAL(m_rows);
    case MSG_GridGetColCount: return MRTNVAL(m_cols);
    case MSG_GridSetMoveAcross: m_moveAcross = MsgBool(MPPTR); return IM_RTN_NOTHING;
    case MSG_GridInsertCols: return OnInsertCols(MPPTR);
    case MSG_GridDeleteCols: return OnDeleteCols(MPPTR);
    case MSG_GridSetColWidth: return OnSetColWidth(MPPTR);
    case MSG_GridSetFrozenHeader: m_frozenHeader = MsgBool(MPPTR); m_layoutDirty = true; return IM_RTN_NOTHING;
    case MSG_GridInsertRows: return OnInsertRows(MPPTR);
    case MSG_GridDeleteRows: return OnDeleteRows(MPPTR);
    case MSG_GridSetRowHeight: return OnSetRowHeight(MPPTR);
    case MSG_GridSetRowLevel: return OnSetRowLevel(MPPTR);
    case MSG_GridSetRowExpanded: return OnSetRowExpanded(MPPTR);
    case MSG_GridSetCellText: return OnSetCellText(MPPTR);
    case MSG_GridGetCellText: return OnGetCellText(MPPTR);
    case MSG_GridGetCellStr: return OnGetCellStr(MPPTR);
    case MSG_GridSetCellInt: return OnSetCellInt(MPPTR);
    case MSG_GridGetCellInt:
    case MSG_GridGetCellInt2: return OnGetCellInt(MPPTR);
    case MSG_GridSetCellUInt: return OnSetCellUInt(MPPTR);
    // The unsuffixed angle messages use the services' "2" formatter and parser and the "2"
    // messages use the plain ones, so each angle setter reads back through the getter of the same
    // name.
    case MSG_GridSetCellDouble: return OnSetCellNumber(MPPTR, MSG_SvcDblToW);
    case MSG_GridGetCellDouble: return OnGetCellNumber(MPPTR, MSG_SvcParseDbl);
    case MSG_GridGetCellFloat: return OnGetCellFloat(MPPTR);
    case MSG_GridSetCellAngle: return OnSetCellNumber(MPPTR, MSG_SvcAngleToW2);
    case MSG_GridSetCellAngle2: return OnSetCellNumber(MPPTR, MSG_SvcAngleToW);
    case MSG_GridGetCellAngle: return OnGetCellNumber(MPPTR, MSG_SvcParseAngle2);
    case MSG_GridGetCellAngle2: return OnGetCellNumber(MPPTR, MSG_SvcParseAngle);
    case MSG_GridSetCellHex: return OnSetCellHex(MPPTR);
    case MSG_GridSetReadOnly: return OnSetCellFlag(MPPTR, GCF_READONLY);
    case MSG_GridSetCellBit2: return OnSetCellFlag(MPPTR, GCF_BIT2);
    case MSG_GridSetShaded: return OnSetCellFlag(MPPTR, GCF_SHADED);
    case MSG_GridSetCellColor: return OnSetCellColor(MPPTR);
    case MSG_GridSetCellBit400: return OnSetCellFlag(MPPTR, GCF_ALTCOLOR);
    case MSG_GridSetCellBit800: return OnSetCellFlag(MPPTR, GCF_ALTCOLOR2);
    case MSG_GridSetCellBit10: return OnSetCellFlag(MPPTR, GCF_BIT10);
    case MSG_GridSetClickable: return OnSetCellFlag(MPPTR, GCF_CLICKABLE);
    case MSG_GridSetCurCell: return OnSetCurCell(MPPTR);
    case MSG_GridSetCellBit1000: return OnSetCellFlag(MPPTR, GCF_SWATCH);
    case MSG_GridSetCellBit2000: return OnSetCellFlag(MPPTR, GCF_EDITBUTTON);
    case MSG_GridSetRowLines: return OnSetRowLines(MPPTR);
    case MSG_GridNotifyCurCell: return OnNotifyCurCell();
    case MSG_GridReset: return OnReset();
    }
    // The grid's own class answers 0 for ids it does not know.
    if ((MSGID & MSGC_MASK) == MSGC_GRID)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(CControl, MSGID);
}

// ---- Cells ------------------------------------------------------------------------

GRIDCELL* CDataGrid2::Cell(uint32_t row, uint32_t col)
{
    // Both asserts act only in debug builds; callers check the range themselves.
    assert(row < m_rows && col < m_cols && "cell outside the grid");
    assert(ShapeHolds() && "grid cells out of step with rows and columns");
    // Row-major index: with 3 columns, cell (2, 1) is element 2 * 3 + 1 = 7.
    return &m_cells[size_t(row) * m_cols + col];
}

// Every cell message names its cell first. A row or column past the end
// names no cell: the message changes nothing and answers 0.
GRIDCELL* CDataGrid2::CellOf(const void* rec)
{
    // A null record names no cell either.
    auto* at = static_cast<const MSGS_GridCell*>(rec);
    if (!at || at->row >= m_rows || at->col >= m_cols)
        return nullptr;
    return Cell(at->row, at->col);
}

GRIDCELL CDataGrid2::NewCell() const
{
    // The new cell is zeroed, then given its own text object, which FreeCell later releases; right
    // and bottom are the inclusive last pixel, one less than width and height.
    GRIDCELL c{};
    c.text = MakeStr();
    c.right = kNewColWidth - 1;
    c.bottom = m_rowHeight - 1;
    c.width = kNewColWidth;
    c.height = m_rowHeight;
    // One scroll unit each until LayoutStructure finds the cell taller than a row or wider than a
    // scroll unit.
    c.hUnits = 1;
    c.vUnits = 1;
    return c;
}

void CDataGrid2::FreeCell(GRIDCELL& c)
{
    if (c.text)
        c.text->Release();
    c.text = nullptr;
}

void CDataGrid2::FreeAll()
{
    for (GRIDCELL& c : m_cells)
        FreeCell(c);
    m_cells.clear();
}

void CDataGrid2::SetCellString(GRIDCELL* c, const char16_t* text)
{
    // A cell without a text object is left alone; a null text empties the cell's string.
    if (!c || !c->text)
        return;
    if (text)
        c->text->StrSet(text);
    else
        c->text->StrClear();
}

bool CDataGrid2::RowShown(uint32_t row)
{
    // GCF_SHOWN is set by LayoutStructure, so the answer holds as of the last layout; the grid
    // needs at least one column.
    return (Cell(row, 0)->flags & GCF_SHOWN) != 0;
}

void CDataGrid2::Redraw()
{
    // The grid asks for its own redraw through the base control's MSG_CtlChanged.
    Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CDataGrid2::NotifyChanged(uint32_t row, uint32_t col)
{
    if (!m_notify)
        return;
    // The owner hears which cell changed; with no owner set nothing is sent.
    MSGS_GridNotify n{this, row, col};
    m_notify->Msg(MSG_GridCellChanged, &n);
}

// ---- Rows and columns -------------------------------------------------------------

// An open edit ends before the cells move or go: its editor works on a cell
// text that a delete would free.
void* CDataGrid2::OnInsertRows(MSGP)
{
    MPARMPTR(const MSGS_GridRange*, m);
    if (!m || m->count == 0)
        return IM_RTN_NOTHING;
    EndEdit();
    // An index past the end appends: with 5 rows, at = 9 and count = 2 gives at = 5 and 7 rows.
    const uint32_t at = std::min(m->at, m_rows);
    m_rows += m->count;
    m_layoutDirty = true;
    // Without columns only the count grows; OnInsertCols makes the cells of every row when the
    // first columns arrive, since it builds each row even from zero old columns.
    if (m_cols == 0)
        return IM_RTN_NOTHING;
    const size_t first = size_t(at) * m_cols;
    const size_t n = size_t(m->count) * m_cols;
    // The placeholders are then replaced one by one so that each new cell gets its own text
    // object.
    m_cells.insert(m_cells.begin() + ptrdiff_t(first), n, GRIDCELL{});
    for (size_t k = first; k < first + n; ++k)
        m_cells[k] = NewCell();
    assert(ShapeHolds() && "grid cells out of step with rows and columns");
    // Answers the index the rows went in at, after clamping.
    return MRTNVAL(at);
}

void* CDataGrid2::OnInsertCols(MSGP)
{
    MPARMPTR(const MSGS_GridRange*, m);
    if (!m || m->count == 0)
        return IM_RTN_NOTHING;
    EndEdit();
    const uint32_t at = std::min(m->at, m_cols);
    const uint32_t oldCols = m_cols;
    m_cols += m->count;
    m_layoutDirty = true;
    if (m_rows == 0)
        return IM_RTN_NOTHING;
    // Each row is rebuilt into a new vector: its cells before at, the new cells, then the rest.
    // With 2 columns [a, b] and one column inserted at 1, a row becomes [a, new, b].
    std::vector<GRIDCELL> wider;
    wider.reserve(size_t(m_rows) * m_cols);
    for (uint32_t r = 0; r < m_rows; ++r) {
        // Rows are read with the old column count, since m_cols already holds the new one.
        const GRIDCELL* row = m_cells.data() + size_t(r) * oldCols;
        wider.insert(wider.end(), row, row + at);
        for (uint32_t k = 0; k < m->count; ++k)
            wider.push_back(NewCell());
        wider.insert(wider.end(), row + at, row + oldCols);
    }
    m_cells.swap(wider);
    assert(ShapeHolds() && "grid cells out of step with rows and columns");
    return MRTNVAL(at);
}

void* CDataGrid2::OnDeleteRows(MSGP)
{
    MPARMPTR(const MSGS_GridRange*, m);
    if (!m || m->at >= m_rows)
        return IM_RTN_NOTHING;
    // The count is cut to the rows that exist: with 5 rows, at = 3 and count = 10 remove 2.
    const uint32_t n = std::min(m->count, m_rows - m->at);
    if (n == 0)
        return IM_RTN_NOTHING;
    EndEdit();
    const size_t first = size_t(m->at) * m_cols;
    const size_t count = size_t(n) * m_cols;
    // Each cell's text is released before its slot is erased.
    for (size_t k = first; k < first + count; ++k)
        FreeCell(m_cells[k]);
    m_cells.erase(m_cells.begin() + ptrdiff_t(first), m_cells.begin() + ptrdiff_t(first + count));
    m_rows -= n;
    m_layoutDirty = true;
    assert(ShapeHolds() && "grid cells out of step with rows and columns");
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnDeleteCols(MSGP)
{
    MPARMPTR(const MSGS_GridRange*, m);
    if (!m || m->at >= m_cols)
        return IM_RTN_NOTHING;
    const uint32_t n = std::min(m->count, m_cols - m->at);
    if (n == 0)
        return IM_RTN_NOTHING;
    EndEdit();
    // Rows are walked from the last, so erasing one row's slice does not shift the slices of rows
    // not yet visited; the index uses the old m_cols, which drops only after the loop. With 3
    // columns, deleting column 1 erases index 7 of row 2, then 4, then 1.
    for (uint32_t r = m_rows; r-- > 0;) {
        const size_t first = size_t(r) * m_cols + m->at;
        for (size_t k = first; k < first + n; ++k)
            FreeCell(m_cells[k]);
        m_cells.erase(m_cells.begin() + ptrdiff_t(first), m_cells.begin() + ptrdiff_t(first + n));
    }
    m_cols -= n;
    m_layoutDirty = true;
    assert(ShapeHolds() && "grid cells out of step with rows and columns");
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetColWidth(MSGP)
{
    MPARMPTR(const MSGS_GridColWidth*, m);
    // A column's width lives only in its row-0 cell, so a grid with no rows cannot take one.
    if (!m || m_rows == 0 || m->col >= m_cols)
        return IM_RTN_NOTHING;
    Cell(0, m->col)->width = m->width;
    m_layoutDirty = true;
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetRowHeight(MSGP)
{
    MPARMPTR(const MSGS_GridRowHeight*, m);
    // A row's height lives only in its column-0 cell.
    if (!m || m_cols == 0 || m->row >= m_rows)
        return IM_RTN_NOTHING;
    Cell(m->row, 0)->height = m->height;
    m_layoutDirty = true;
    return IM_RTN_NOTHING;
}

// The layout keeps one visibility entry per level, so levels stay in 0-255.
void* CDataGrid2::OnSetRowLevel(MSGP)
{
    MPARMPTR(const MSGS_GridRowLevel*, m);
    // Row 0 is refused, as are grids with no columns; the level is clamped, not rejected.
    if (!m || m->row == 0 || m_cols == 0 || m->row >= m_rows)
        return IM_RTN_NOTHING;
    Cell(m->row, 0)->level = std::clamp(m->level, 0, kMaxLevel);
    m_layoutDirty = true;
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetRowExpanded(MSGP)
{
    MPARMPTR(const MSGS_GridRowExpanded*, m);
    // As with levels, row 0 cannot be set; the flag takes effect at the next layout.
    if (!m || m->row == 0 || m_cols == 0 || m->row >= m_rows)
        return IM_RTN_NOTHING;
    MarkFlag(*Cell(m->row, 0), GCF_EXPANDED, m->on != 0);
    m_layoutDirty = true;
    return IM_RTN_NOTHING;
}

// ---- Values -----------------------------------------------------------------------

void* CDataGrid2::OnSetCellText(MSGP)
{
    MPARMPTR(const MSGS_GridCellText*, m);
    // A null record still reaches SetCellString, which ignores a null cell.
    SetCellString(CellOf(m), m ? m->text : nullptr);
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnGetCellText(MSGP)
{
    GRIDCELL* c = CellOf(MPPTR);
    const char16_t* t = c && c->text ? c->text->StrText() : nullptr;
    // Never null: a missing cell or text gives an empty string literal.
    return const_cast<char16_t*>(t ? t : u"");
}

void* CDataGrid2::OnGetCellStr(MSGP)
{
    GRIDCELL* c = CellOf(MPPTR);
    // The grid's own string object, owned by its cell: a row or column delete or a reset releases
    // it.
    return c ? c->text : nullptr;
}

template <class MakeRecord>
void CDataGrid2::SetCellFormatted(GRIDCELL* c, uint32_t formatter, MakeRecord record)
{
    // The buffer starts empty, so if there is no services object or the formatter writes nothing,
    // the cell is set to an empty string.
    char16_t buf[kSvcMaxNumText] = {};
    char16_t* cursor = buf;
    // The record points at the cursor, so the formatter writes from the start of buf.
    auto f = record(&cursor);
    if (IMObject* svc = KvServices())
        svc->Msg(formatter, &f);
    SetCellString(c, buf);
}

void* CDataGrid2::OnSetCellInt(MSGP)
{
    MPARMPTR(const MSGS_GridCellInt*, m);
    if (GRIDCELL* c = CellOf(m))
        SetCellFormatted(c, MSG_SvcIntToW, [m](char16_t** cursor) { return MSGS_SvcIntToW{cursor, m->value}; });
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetCellUInt(MSGP)
{
    MPARMPTR(const MSGS_GridCellUInt*, m);
    if (GRIDCELL* c = CellOf(m))
        SetCellFormatted(c, MSG_SvcUIntToW, [m](char16_t** cursor) { return MSGS_SvcUIntToW{cursor, m->value}; });
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetCellHex(MSGP)
{
    MPARMPTR(const MSGS_GridCellUInt*, m);
    if (GRIDCELL* c = CellOf(m))
        SetCellFormatted(c, MSG_SvcHexToW, [m](char16_t** cursor) { return MSGS_SvcHexToW{cursor, m->value, kHexWidth}; });
    return IM_RTN_NOTHING;
}

// A text that does not read as a number gives 0, and 0 is stored.
void* CDataGrid2::OnGetCellInt(MSGP)
{
    MPARMPTR(const MSGS_GridGetInt*, m);
    GRIDCELL* c = CellOf(m);
    if (!c)
        return IM_RTN_NOTHING;
    // The result is written through out when one is given and also returned.
    const int32_t v = ParseWith<int32_t, MSGS_SvcParseInt>(MSG_SvcParseInt, c->text->StrText());
    if (m->out)
        *m->out = v;
    return MRTNVAL(v);
}

// Doubles and angles (radians) go through one of the services' formatters.
void* CDataGrid2::OnSetCellNumber(MSGP, uint32_t formatter)
{
    MPARMPTR(const MSGS_GridCellDouble*, m);
    if (GRIDCELL* c = CellOf(m))
        SetCellFormatted(c, formatter, [m](char16_t** cursor) { return MSGS_SvcDblToW{cursor, m->value}; });
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnGetCellNumber(MSGP, uint32_t parser)
{
    MPARMPTR(const MSGS_GridGetDouble*, m);
    GRIDCELL* c = CellOf(m);
    if (!c || !m->out)
        return IM_RTN_NOTHING;
    *m->out = ParseWith<double, MSGS_SvcParseDbl>(parser, c->text->StrText());
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnGetCellFloat(MSGP)
{
    MPARMPTR(const MSGS_GridGetFloat*, m);
    GRIDCELL* c = CellOf(m);
    if (!c || !m->out)
        return IM_RTN_NOTHING;
    *m->out = float(ParseWith<double, MSGS_SvcParseDbl>(MSG_SvcParseDbl, c->text->StrText()));
    return IM_RTN_NOTHING;
}

// The flag setters do not redraw: owners send MSG_CtlChanged when filled.
void* CDataGrid2::OnSetCellFlag(MSGP, uint32_t flag)
{
    MPARMPTR(const MSGS_GridCellFlag*, m);
    if (GRIDCELL* c = CellOf(m))
        MarkFlag(*c, flag, m->on != 0);
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetCellColor(MSGP)
{
    MPARMPTR(const MSGS_GridCellUInt*, m);
    if (GRIDCELL* c = CellOf(m))
        c->color = m->value;
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetRowLines(MSGP)
{
    MPARMPTR(const MSGS_GridLines*, m);
    GRIDCELL* c = CellOf(m);
    if (!c)
        return IM_RTN_NOTHING;
    // DrawCell reads these flags from the row's column-0 cell, so only a record naming column 0
    // draws lines across the row.
    MarkFlag(*c, GCF_LINEABOVE, m->above != 0);
    MarkFlag(*c, GCF_LINEBELOW, m->below != 0);
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnSetCurCell(MSGP)
{
    MPARMPTR(const MSGS_GridCurCell*, m);
    if (!CellOf(m))
        return IM_RTN_NOTHING;
    // The hit cell is set as well, so later mouse and move handling starts from here.
    m_hitRow = m->row;
    m_hitCol = m->col;
    OpenCell(m->row, m->col);
    // OpenCell opens no editor on read-only or clickable cells, so select-all is only sent when an
    // edit started.
    if (m_editor && m->selectAll)
        m_editor->Msg(MSG_CtlEditSelectAll, nullptr);
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnNotifyCurCell()
{
    // Reports a pending change without ending the edit; m_modified stays set, so the edit's end
    // reports the cell again.
    if (m_editor && m_modified)
        NotifyChanged(uint32_t(m_editRow), uint32_t(m_editCol));
    return IM_RTN_NOTHING;
}

// Counts, offsets and the edit go; moveAcross and frozenHeader stay.
void* CDataGrid2::OnReset()
{
    EndEdit();
    FreeAll();
    m_rows = m_cols = 0;
    m_scrollX = m_scrollY = 0;
    m_hPos = m_vPos = 0;
    m_layoutDirty = true;
    m_redrawPending = false;
    m_modified = false;
    m_closing = 0;
    m_dragCol = -1;
    m_shownRows.clear();
    m_visible.clear();
    // An empty grid scrolls nowhere: its bars go until the next layout.
    m_hShown = m_vShown = false;
    for (IScrollBarCtl* bar : {m_hBar, m_vBar})
        if (bar)
            bar->CtlShow(false);
    return IM_RTN_NOTHING;
}

// ---- The edit session -------------------------------------------------------------

// The state is cleared before the owner hears of the change, so that an
// owner that refills or resets the grid from its handler finds no edit open.
void CDataGrid2::EndEdit()
{
    if (!m_editor)
        return;
    const int32_t row = m_editRow;
    const int32_t col = m_editCol;
    const bool report = m_modified;
    // The editor is held while the grid's state is cleared and is released by Reset before the
    // notice goes out.
    ObjRef<CTextEditTool> editor(m_editor);
    m_editor = nullptr;
    m_editRow = m_editCol = -1;
    m_modified = false;
    // The cell's editing flag is cleared only if the cell still exists under the old coordinates.
    if (row >= 0 && uint32_t(row) < m_rows && col >= 0 && uint32_t(col) < m_cols)
        Cell(uint32_t(row), uint32_t(col))->flags &= ~GCF_EDITING;
    editor.Reset();
    if (report)
        NotifyChanged(uint32_t(row), uint32_t(col));
}

void CDataGrid2::OpenCell(uint32_t row, uint32_t col)
{
    // m_redrawPending tells CellEvent whether a redraw follows; it is set on every path that
    // changed something.
    m_redrawPending = false;
    EndEdit();
    if (row >= m_rows || col >= m_cols)
        return;
    GRIDCELL* cell = Cell(row, col);
    // A clickable cell tells the owner instead of opening an editor.
    if (cell->flags & GCF_CLICKABLE) {
        m_redrawPending = true;
        NotifyChanged(row, col);
        return;
    }
    if (cell->flags & GCF_READONLY) {
        m_redrawPending = true;
        return;
    }
    // The grid takes the focus before the editor is made.
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrSetFocus, this);
    CTextEditTool* editor = CTextEditTool::Make(this, cell->text);
    if (!editor)
        return;
    // The focus change may have run handlers that changed the grid.
    if (row >= m_rows || col >= m_cols) {
        editor->Release();
        return;
    }
    cell = Cell(row, col);
    cell->flags |= GCF_EDITING;
    m_editor = editor;
    m_editRow = int32_t(row);
    m_editCol = int32_t(col);
    m_modified = false;
    // The editor covers the cell's current place on screen.
    RECT r{cell->left, cell->top, cell->right, cell->bottom};
    editor->Msg(MSG_CtlSetEditRect, &r);
    editor->Msg(MSG_CtlSetFocus, nullptr);
    m_redrawPending = true;
}

// Steps from the open cell to the next one that can be edited: read-only and
// clickable cells and hidden rows are passed over. A step past either end of
// the grid, or with moveAcross past either end of the row, leaves the edit
// where it is.
void CDataGrid2::MoveEdit(int32_t step)
{
    if (m_editRow < 0 || m_editCol < 0)
        return;
    // Worked in 64 bits so a step never wraps. Example without moveAcross: the edit at row 2, step
    // +1, row 3 read-only and row 4 hidden, opens row 5; with no editable row below, the edit
    // stays on row 2.
    int64_t r = m_editRow;
    int64_t c = m_editCol;
    for (;;) {
        if (m_moveAcross)
            c += step;
        else
            r += step;
        // The step stops at the grid's edge; it does not wrap to the next row or column.
        if (r < 0 || r >= int64_t(m_rows) || c < 0 || c >= int64_t(m_cols))
            return;
        const GRIDCELL* cell = Cell(uint32_t(r), uint32_t(c));
        if ((cell->flags & (GCF_READONLY | GCF_CLICKABLE)) || !RowShown(uint32_t(r)))
            continue;
        break;
    }
    m_hitRow = uint32_t(r);
    m_hitCol = uint32_t(c);
    OpenCell(uint32_t(r), uint32_t(c));
    Redraw();
}

void* CDataGrid2::OnEditDone()
{
    // The focus is cleared first; EndEdit does nothing when no edit is open, so it can run after
    // any kill focus the focus change brings.
    if (IWinMgr* mgr = KvWinMgr())
        mgr->Msg(MSG_WinMgrSetFocus, nullptr);
    EndEdit();
    Redraw();
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnGridKillFocus()
{
    if (m_closing)
        return IM_RTN_NOTHING;
    // Losing the focus ends any edit, keeping its change notice.
    m_focus = 0;
    EndEdit();
    Redraw();
    return IM_RTN_NOTHING;
}

void* CDataGrid2::OnDlgEnd()
{
    // From here a kill focus no longer ends the edit; a pending change is reported now while the
    // edit is still open.
    m_closing = 1;
    if (m_editor && m_modified)
        NotifyChanged(uint32_t(m_editRow), uint32_t(m_editCol));
    return IM_RTN_NOTHING;
}

// The editor may end the edit from inside its own handler (Enter): it is
// held for the call. No clip level is opened around it: each change makes
// the whole grid redraw from inside the call, and its border and scroll bars
// lie outside the cells' area.
void* CDataGrid2::PassKeyToEditor(uint32_t key)
{
    // Precondition: an edit is open. The editor's own boolean answer is returned as true or false.
    m_editor->AddRef();
    ObjRef<CTextEditTool> editor(m_editor);
    return MsgBool(editor->Msg(MSG_CtlKey, MsgParm(key))) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CDataGrid2::OnGridKey(MSGP)
{
    // Without an open edit the grid reports the key as not handled.
    if (!m_editor)
        return IM_RTN_FALSE;
    // Only the low 16 bits name the key.
    const uint32_t key = MsgU32(MPPTR) & 0xFFFF;
    switch (key) {
    // Up and Down step through MoveEdit, which moves along columns instead of rows when moveAcross
    // is set.
    case KEY_UP: MoveEdit(-1); return IM_RTN_TRUE;
    case KEY_DOWN: MoveEdit(1); return IM_RTN_TRUE;
    case KEY_TAB: {
        IWinMgr* mgr = KvWinMgr();
        // Tab steps forward and Shift+Tab back.
        MoveEdit(mgr && mgr->WinMgrIsShiftDown() ? -1 : 1);
        return IM_RTN_TRUE;
    }
    }
    return PassKeyToEditor(key);
}

// ---- Layout -----------------------------------------------------------------------

int32_t CDataGrid2::ScrollUnit() const
{
    // A control narrower than three pixels still scrolls a pixel per unit.
    return std::max(1, (m_rect.right - m_rect.left + 1) / 3);
}

// The drawing object is fetched from the parent on each resize.
void* CDataGrid2::OnGridResize(MSGP)
{
    MPARMPTR(RECT*, area);
    if (Parent())
        m_draw = static_cast<IMObject*>(Parent()->Msg(MSG_CtlGetDraw, nullptr));
    if (m_shown && area) {
        CControl::Msg(MSG_CtlLocate, area);
        if (m_cols > 0 && m_rows > 0) {
            int64_t sum = 0;
            for (uint32_t c = 0; c < m_cols; ++c)
                sum += Cell(0, c)->width;
            GRIDCELL* last = Cell(0, m_cols - 1);
            // The last column takes up the difference so the columns fill the width. With a width
            // of 500 and columns summing 450, it grows by 50; a shrink happens only when the last
            // column keeps at least kMinLastColWidth, otherwise widths stay as they were.
            const int64_t d = int64_t(m_rect.right - m_rect.left) - sum;
            if (d > 0 || last->width + d >= kMinLastColWidth)
                last->width = Sat32(last->width + d);
        }
    }
    m_layoutDirty = true;
    Layout();
    // Set once a resize has laid out the grid.
    m_laidOut = 1;
    return IM_RTN_NOTHING;
}

void CDataGrid2::Layout()
{
    // An empty grid keeps whatever layout state it last had.
    if (m_rows == 0 || m_cols == 0)
        return;
    if (m_layoutDirty)
        LayoutStructure();
    // LayoutStructure sets m_placeDirty, so a structural pass is always followed by placement.
    if (m_placeDirty) {
        PlaceBars();
        PlaceVisible();
    }
}

void CDataGrid2::LayoutStructure()
{
    // shownAt[level] says whether rows at that level are shown. Example: A (level 0, expanded), B
    // (1, collapsed), C (2), D (1): A sets shownAt[1] true, B sets shownAt[2] false, so C is
    // hidden and A, B and D are shown.
    std::array<bool, kLevels> shownAt;
    shownAt.fill(true);
    m_shownRows.clear();
    m_vUnits = 0;
    int64_t y = m_rect.top;
    int32_t unitsBefore = 0;
    for (uint32_t r = 0; r < m_rows; ++r) {
        GRIDCELL& c0 = *Cell(r, 0);
        // The last row compares with itself, so it never counts as having children.
        const GRIDCELL& next = r + 1 < m_rows ? *Cell(r + 1, 0) : c0;
        if (c0.level < next.level) {
            c0.flags |= GCF_HASCHILDREN;
            shownAt[size_t(next.level)] = (c0.flags & GCF_EXPANDED) != 0;
            // A child level whose parent's level is hidden is hidden too, so collapsing an
            // ancestor hides all rows nested deeper.
            if (next.level != 0 && !shownAt[size_t(next.level) - 1])
                shownAt[size_t(next.level)] = false;
        } else {
            c0.flags &= ~GCF_HASCHILDREN;
        }
        const int32_t top = Sat32(y);
        if (shownAt[size_t(c0.level)]) {
            // A row taller than the default counts as several scroll units: 50 pixels at a row
            // height of 22 gives 3.
            if (c0.height > m_rowHeight && m_rowHeight > 0)
                c0.vUnits = CeilDiv(c0.height, m_rowHeight);
            m_vUnits = Sat32(int64_t(m_vUnits) + c0.vUnits);
            c0.flags |= GCF_SHOWN;
            y += c0.height;
            // Each shown row records its unscrolled top and bottom and the scroll units above it;
            // ScrollToV searches these by unitsBefore, and PlaceVisible by their places.
            m_shownRows.push_back(ShownRow{r, top, Sat32(y), unitsBefore});
            // A frozen header row takes no scroll units, so the first row under it has unitsBefore
            // 0.
            if (!(m_frozenHeader && r == 0))
                unitsBefore = Sat32(int64_t(unitsBefore) + c0.vUnits);
        } else {
            c0.flags &= ~GCF_SHOWN;
        }
        // Rows off screen keep their unscrolled place; a hidden row has none.
        c0.top = top;
        c0.bottom = Sat32(y);
    }
    m_contentBottom = Sat32(y);

    const int32_t unit = ScrollUnit();
    m_hUnits = 0;
    int64_t x = m_rect.left;
    for (uint32_t c = 0; c < m_cols; ++c) {
        GRIDCELL& h = *Cell(0, c);
        // Columns wider than a scroll unit take several units: 250 pixels at 100 per unit gives 3.
        if (h.width > unit)
            h.hUnits = CeilDiv(h.width, unit);
        m_hUnits = Sat32(int64_t(m_hUnits) + h.hUnits);
        h.left = Sat32(x);
        x += h.width;
        h.right = Sat32(x);
    }
    m_contentRight = Sat32(x);
    // The bars' maximum positions are the unit totals less one, or less two with a frozen header.
    const int32_t less = m_frozenHeader ? 2 : 1;
    m_hUnits -= less;
    m_vUnits -= less;

    // Group marks, over the shown rows.
    GRIDCELL* prev = Cell(0, 0);
    // prev is the last shown row met; hidden rows are passed over so marks go between shown
    // neighbours.
    for (uint32_t r = 0; r < m_rows; ++r) {
        GRIDCELL* cur = Cell(r, 0);
        cur->flags &= ~GCF_GROUPEND;
        prev->flags &= ~GCF_OPENGROUP;
        if (!(cur->flags & GCF_SHOWN))
            continue;
        // A shown row shallower than the one before ends that group; for row 0, prev and cur are
        // the same cell, so row 0 gets GCF_GROUPEND, which DrawCell draws as a line along its
        // bottom.
        if (r == 0 || cur->level < prev->level)
            prev->flags |= GCF_GROUPEND;
        // An expanded row followed by a deeper shown row opens a group, which DrawCell draws as a
        // line along its top.
        if (cur->level > prev->level && (prev->flags & GCF_EXPANDED))
            prev->flags |= GCF_OPENGROUP;
        prev = cur;
    }
    m_layoutDirty = false;
    m_placeDirty = true;
}

void CDataGrid2::PlaceBars()
{
    // The bar areas start one pixel past the control's right and bottom edges.
    const RECT wide{m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1};
    m_hBarRect = m_vBarRect = wide;
    m_vBarRect.left = m_vBarRect.right - kBarThickness;
    m_hBarRect.top = m_hBarRect.bottom - kBarThickness;
    // A bar shows when content runs past that edge. If the horizontal bar shows, the vertical one
    // is judged against the bar's top, and then the horizontal one against the vertical bar's
    // left: content 10 pixels shorter than the control still gets a vertical bar when a horizontal
    // bar of greater thickness covers its foot.
    m_hShown = m_rect.right < m_contentRight;
    m_vShown = m_rect.bottom < m_contentBottom;
    if (m_hShown) {
        m_vShown = m_hBarRect.top < m_contentBottom;
        if (m_vShown)
            m_hShown = m_vBarRect.left < m_contentRight;
    }
    if (m_hShown && m_vShown) {
        // With both bars shown each is shortened by the other's thickness, so they do not overlap
        // in the corner.
        m_hBarRect.right -= kBarThickness;
        m_vBarRect.bottom -= kBarThickness;
    }
    struct Bar {
        IScrollBarCtl* bar;
        bool shown;
        RECT rect;
        int32_t units;
        int32_t pos;
        int32_t* scroll;
        int32_t* posField;
    };
    // The table holds pointers to the offsets and positions so a hidden bar can zero them.
    const Bar bars[] = {
        {m_hBar, m_hShown, m_hBarRect, m_hUnits, m_hPos, &m_scrollX, &m_hPos},
        {m_vBar, m_vShown, m_vBarRect, m_vUnits, m_vPos, &m_scrollY, &m_vPos},
    };
    for (const Bar& b : bars) {
        if (!b.bar)
            continue;
        b.bar->CtlShow(b.shown);
        if (!b.shown) {
            // Without its bar the content is not scrolled that way.
            *b.scroll = 0;
            *b.posField = 0;
            continue;
        }
        RECT r = b.rect;
        b.bar->CtlResize(&r);
        // The bar's range and position are given in scroll units, not pixels.
        b.bar->ScrollSetMax(double(b.units));
        b.bar->ScrollSetPos(double(b.pos));
        b.bar->ScrollSetAux(kPageUnits);
    }
}

// Moves the rows on screen by the scroll offsets and lists them in the
// order the hit test tries them: a frozen header first, then from the top.
void CDataGrid2::PlaceVisible()
{
    m_placeDirty = false;
    m_visible.clear();
    if (m_shownRows.empty())
        return;
    // With a frozen header, cells that scroll under the header row or the
    // first column (up to the top-left cell's right and bottom) are covered.
    const int32_t limY = m_shownRows.front().bottom - 1;
    const bool frozen = m_frozenHeader;
    // Column places, unscrolled: the row-0 cells keep them between layouts
    // only while they are not scrolled, so they are read once here.
    std::vector<int32_t> colX(size_t(m_cols) + 1);
    {
        int64_t x = m_rect.left;
        for (uint32_t c = 0; c < m_cols; ++c) {
            colX[c] = Sat32(x);
            x += Cell(0, c)->width;
        }
        colX[m_cols] = Sat32(x);
    }
    const int32_t limX = colX[std::min<uint32_t>(1, m_cols)] - 1;
    auto place = [&](const ShownRow& s) {
        // Row 0 under a frozen header does not scroll down, column 0 does not scroll across, and
        // the top-left cell moves neither way and keeps its covered mark.
        const bool down = !(frozen && s.row == 0);
        for (uint32_t c = 0; c < m_cols; ++c) {
            GRIDCELL& cell = *Cell(s.row, c);
            const bool across = !(frozen && c == 0);
            cell.left = colX[c];
            cell.right = colX[size_t(c) + 1];
            cell.top = s.top;
            cell.bottom = s.bottom;
            if (!across && !down)
                continue;
            cell.covered = 0;
            if (across) {
                cell.left = Sat32(int64_t(cell.left) - m_scrollX);
                cell.right = Sat32(int64_t(cell.right) - m_scrollX);
                // Example with a frozen header and column 0 ending at x = 100: a cell scrolled to
                // left = 80 is marked covered and DrawCell skips it.
                if (cell.left <= limX)
                    cell.covered = frozen ? 1 : 0;
            }
            if (down) {
                cell.top = Sat32(int64_t(cell.top) - m_scrollY);
                cell.bottom = Sat32(int64_t(cell.bottom) - m_scrollY);
                if (cell.top <= limY)
                    cell.covered = frozen ? 1 : 0;
            }
        }
        m_visible.push_back(s.row);
    };
    size_t from = 0;
    if (frozen && m_shownRows.front().row == 0) {
        place(m_shownRows.front());
        from = 1;
    }
    // The first shown row whose bottom, scrolled, lies below the top edge.
    auto first = std::partition_point(m_shownRows.begin() + ptrdiff_t(from), m_shownRows.end(), [&](const ShownRow& s) {
        return int64_t(s.bottom) - m_scrollY <= m_rect.top;
    });
    // Rows are placed until one starts below the control's bottom edge.
    for (auto it = first; it != m_shownRows.end() && int64_t(it->top) - m_scrollY <= m_rect.bottom; ++it)
        place(*it);
    // The open editor follows its cell to the cell's new place.
    if (m_editor && m_editRow >= 0 && m_editCol >= 0) {
        GRIDCELL* cell = Cell(uint32_t(m_editRow), uint32_t(m_editCol));
        RECT r{cell->left, cell->top, cell->right, cell->bottom};
        m_editor->Msg(MSG_CtlSetEditRect, &r);
    }
}

void CDataGrid2::ScrollToV(int32_t p)
{
    // A position outside 0 to m_vUnits is ignored and leaves the offset as it was.
    if (p < 0 || p > m_vUnits)
        return;
    m_vPos = p;
    m_scrollY = 0;
    size_t from = m_frozenHeader && !m_shownRows.empty() && m_shownRows.front().row == 0 ? 1 : 0;
    if (from >= m_shownRows.size())
        return;
    // The walk over the shown rows, by their running unit counts.
    auto after = std::upper_bound(m_shownRows.begin() + ptrdiff_t(from), m_shownRows.end(), p,
                                  [](int32_t v, const ShownRow& s) { return v < s.unitsBefore; });
    const ShownRow& base = m_shownRows[from];
    // When no row starts at or before p, the offset stays 0.
    if (after == m_shownRows.begin() + ptrdiff_t(from)) {
        m_placeDirty = true;
        return;
    }
    const ShownRow& s = *(after - 1);
    const GRIDCELL& c0 = *Cell(s.row, 0);
    const int32_t units = std::max(1, c0.vUnits);
    // The offset is the row's distance below the first scrolling row plus part of its height.
    // Example: rows 22 high with one unit each, base top 22 and p = 3: the row has top 88 and y =
    // 66. A 66-pixel row of 3 units with unitsBefore 2 and p = 3 adds 22.
    int64_t y = int64_t(s.top) - base.top;
    if (p < s.unitsBefore + units)
        y += int64_t(c0.height / units) * (p - s.unitsBefore);
    else
        y += c0.height;
    m_scrollY = Sat32(y);
    m_placeDirty = true;
}

void CDataGrid2::ScrollToH(int32_t p)
{
    m_hPos = p;
    m_scrollX = 0;
    int64_t x = 0;
    int64_t acc = 0;
    // Columns are walked from the first one that scrolls, summing their units. Example: a column
    // 100 wide (1 unit) then one 250 wide (3 units), p = 2: x = 100 + (250 / 3) * 1 = 183. A p
    // past all columns gives the total width.
    for (uint32_t c = m_frozenHeader ? 1 : 0; c < m_cols && m_rows > 0; ++c) {
        const GRIDCELL& h = *Cell(0, c);
        const int32_t units = std::max(1, h.hUnits);
        if (p < acc + units) {
            x += int64_t(h.width / units) * (p - acc);
            break;
        }
        x += h.width;
        acc += units;
    }
    m_scrollX = Sat32(x);
    m_placeDirty = true;
}

void* CDataGrid2::OnScrollNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    if (!n || !n->sender)
        return IM_RTN_NOTHING;
    double pos = 0;
    // The bar's position is read back and truncated to whole units, then sent to the axis of the
    // bar that notified.
    n->sender->Msg(MSG_ScrollGetPos, &pos);
    const int32_t p = Sat32(int64_t(pos));
    if (n->sender == m_vBar)
        ScrollToV(p);
    else if (n->sender == m_hBar)
        ScrollToH(p);
    Redraw();
    return IM_RTN_NOTHING;
}

RECT CDataGrid2::ClipRect() const
{
    RECT clip = m_rect;
    // The cells' area stops one pixel short of each shown bar.
    if (m_vShown)
        clip.right = m_vBarRect.left - 1;
    if (m_hShown)
        clip.bottom = m_hBarRect.top - 1;
    return clip;
}

// ---- Drawing ----------------------------------------------------------------------

void* CDataGrid2::OnGridDraw()
{
    if (!m_shown)
        return IM_RTN_NOTHING;
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    auto* style = GPObj<IUIStyleMgr>(hUIStyleMgr);
    if (!draw)
        return IM_RTN_NOTHING;
    // The layout runs first: placing the bars may paint them through the
    // style manager, which must not happen between the grid's own begin
    // paint and its border.
    if (m_rows > 0 && m_cols > 0) {
        // Painting is held off while layout runs, since placing the bars may paint them.
        Msg(MSG_CtlCanDraw, MsgParmBool(false));
        Layout();
        Msg(MSG_CtlCanDraw, MsgParmBool(true));
    }
    if (style) {
        // The style's begin paint puts the saved background back under the
        // control (and its margin when the style glows), so only the margin
        // is left to restore here: the control is not copied twice.
        style->UIStyleBeginPaint(this, UIE_GRID);
        RestoreMargin(draw);
        style->UIStylePaintBack(kStyleState);
    } else {
        draw->DrawRestoreRectMargin(m_rect);
    }
    int32_t lastBottom = m_rect.bottom;
    if (m_rows > 0 && m_cols > 0) {
        const RECT clip = ClipRect();
        m_childArea = clip;
        draw->DrawClipPush();
        draw->DrawClipRect(clip);
        // Cell text is drawn in the window manager's UI font.
        if (IWinMgr* mgr = KvWinMgr())
            mgr->Msg(MSG_WinMgrSetUIFont, draw);
        for (uint32_t r : m_visible) {
            for (uint32_t c = 0; c < m_cols; ++c) {
                GRIDCELL& cell = *Cell(r, c);
                // Rows that do not fit whole are left out.
                if (cell.bottom > clip.bottom || (cell.flags & GCF_EDITING))
                    continue;
                draw->DrawClipPush();
                // Each cell's clip reaches one pixel above its top so the line DrawCell draws at
                // top - 1 can show.
                draw->DrawClipRect(RECT{cell.left, cell.top - 1, cell.right, cell.bottom});
                DrawCell(draw, cell, r, c);
                draw->DrawClipPop();
            }
        }
        draw->DrawClipPop();
        // The frame closes under the last row.
        const ShownRow& last = m_shownRows.back();
        const bool lastMoves = !(m_frozenHeader && last.row == 0);
        // A frozen header row does not move down, so its bottom is taken unscrolled; on a short
        // grid the border ends at the last shown row instead of the control's bottom.
        lastBottom = lastMoves ? Sat32(int64_t(last.bottom) - m_scrollY) : last.bottom;
    }
    RECT border{m_rect.left, m_rect.top, m_rect.right, std::min(lastBottom, m_rect.bottom)};
    if (m_vShown)
        border.right = m_vBarRect.left - kBorderInset;
    if (m_hShown)
        border.bottom = std::min(border.bottom, m_hBarRect.top - kBorderInset);
    if (style) {
        style->UIStyleSetRect(&border);
        style->UIStylePaintBorder(kStyleState);
        style->UIStylePaintGlyph(kStyleState);
    }
    if (m_editor)
        m_editor->Msg(MSG_CtlDraw, nullptr);
    if (m_hBar && m_hShown)
        m_hBar->Msg(MSG_CtlChanged, MsgParmBool(false));
    if (m_vBar && m_vShown)
        m_vBar->Msg(MSG_CtlChanged, MsgParmBool(false));
    return IM_RTN_NOTHING;
}

void CDataGrid2::DrawCell(IDraw* draw, GRIDCELL& cell, uint32_t row, uint32_t col)
{
    // Covered cells and cells wholly outside the control are not drawn.
    if (cell.covered || cell.right < m_rect.left || cell.left > m_rect.right || cell.bottom < m_rect.top ||
        cell.top > m_rect.bottom)
        return;
    const GRIDCELL& rowCell = *Cell(row, 0);
    const RECT rect{cell.left, cell.top, cell.right, cell.bottom};
    // Background order: a stored colour beats GCF_ALTCOLOR2, which beats GCF_SHADED, which beats
    // GCF_ALTCOLOR, and the plain colour comes last.
    uint32_t back = (cell.flags & GCF_SHADED) ? kShadedBack : (cell.flags & GCF_ALTCOLOR) ? kAltBack : kPlainBack;
    if (cell.flags & GCF_ALTCOLOR2)
        back = kAlt2Back;
    if (cell.color)
        back = cell.color;
    draw->DrawSetFillColor(back);
    draw->DrawFillRect(rect);
    int32_t x = cell.left + kTextLeft + kLevelIndent * cell.level;
    const int32_t baseline = cell.bottom - kBaselineUp;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto image = [&](uint32_t id) { return rsc ? static_cast<IImage*>(rsc->RscPtr(id)) : nullptr; };
    // Only column 0 of a row with children gets the expander; its image follows that cell's
    // expanded flag.
    if (col == 0 && (rowCell.flags & GCF_HASCHILDREN)) {
        if (IImage* img = image((cell.flags & GCF_EXPANDED) ? kExpandedImage : kCollapsedImage))
            draw->DrawImage(img, x, baseline - kExpanderRaise);
        x += kExpanderWidth;
    }
    if (cell.flags & (GCF_SWATCH | GCF_EDITBUTTON)) {
        const RECT box{x, cell.top + kSwatchInset, x + kSwatchWidth, cell.bottom - kSwatchInset};
        uint32_t fill = kEditButtonColor;
        if (cell.flags & GCF_SWATCH) {
            fill = 0;
            // A swatch's fill is its text read as an unsigned number from the start; text that
            // does not scan leaves the fill at 0. An edit button uses a fixed fill.
            cell.text->StrRewind();
            cell.text->StrScanUInt(&fill);
        }
        draw->DrawStockRound(box, kSwatchOutline, fill, kSwatchBoxKind, kSwatchBoxVariant);
        if (IImage* icon = image(kEditIconImage))
            draw->DrawImage(icon, x + kSwatchIconLeft, cell.top + kSwatchInset + (cell.height - kIconSize) / 2);
        x += kSwatchAdvance;
    }
    // Remembered so OnGridMouse can tell a press left of the text (the expander area) from one on
    // the text.
    cell.textX = x;
    draw->DrawSetTextColor(kTextColor);
    draw->DrawText(x, baseline, cell.text->StrText());
    DrawCellFrame(draw, rect);
    draw->DrawSetLineColor(kLineColor);
    // Group and line flags are read from the row's column-0 cell and drawn across every cell of
    // the row.
    if (rowCell.flags & (GCF_GROUPEND | GCF_LINEBELOW))
        draw->DrawLine(cell.left, cell.bottom - 1, cell.right, cell.bottom - 1);
    if (rowCell.flags & (GCF_OPENGROUP | GCF_LINEABOVE))
        draw->DrawLine(cell.left, cell.top - 1, cell.right, cell.top - 1);
}

// The ring of saved background the margin restore adds around the control.
void CDataGrid2::RestoreMargin(IDraw* draw) const
{
    // Worked in 64 bits so a margin past the 32-bit edge is clamped.
    const int64_t l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    const int64_t m = kRestoreMargin;
    // The top and bottom strips span the corners; the side strips cover only the control's own
    // height, so no pixel is restored twice.
    const RECT strips[] = {
        {Sat32(l - m), Sat32(t - m), Sat32(r + m), Sat32(t - 1)},
        {Sat32(l - m), Sat32(b + 1), Sat32(r + m), Sat32(b + m)},
        {Sat32(l - m), Sat32(t), Sat32(l - 1), Sat32(b)},
        {Sat32(r + 1), Sat32(t), Sat32(r + m), Sat32(b)},
    };
    for (const RECT& s : strips)
        if (s.left <= s.right && s.top <= s.bottom)
            draw->DrawRestoreRect(s);
}

// ---- The mouse --------------------------------------------------------------------

bool CDataGrid2::HitTest(int32_t x, int32_t y)
{
    // Layout runs first so the hit test reads current places.
    Layout();
    m_onBorder = false;
    // Rows are tried in m_visible's order, so a frozen header wins over rows scrolled beneath it.
    for (uint32_t r : m_visible) {
        const GRIDCELL& c0 = *Cell(r, 0);
        // Strict comparisons: a pixel on a row's top or bottom edge belongs to no row.
        if (!(c0.top < y && y < c0.bottom))
            continue;
        for (uint32_t c = 0; c < m_cols; ++c) {
            const GRIDCELL& cell = *Cell(r, c);
            // The border zone, within kBorderSlack of a cell's right edge, is tested before the
            // interior, so near an edge the border wins. It offers no resize on the row being
            // edited or while a drag is under way.
            if (cell.right - kBorderSlack < x && x < cell.right + kBorderSlack) {
                m_onBorder = !(int32_t(r) == m_editRow || m_dragCol >= 0);
                m_hitRow = r;
                m_hitCol = c;
                return true;
            }
            if (cell.left < x && x < cell.right) {
                m_hitRow = r;
                m_hitCol = c;
                // A hit inside a cell, or no hit at all, ends any column drag.
                m_dragCol = -1;
                return true;
            }
        }
    }
    m_dragCol = -1;
    return false;
}

void CDataGrid2::ReportClick(const MOUSEPKT& p)
{
    if (!m_notify)
        return;
    // An open edit gets Enter before the owner hears of the click.
    if (m_editor)
        PassKeyToEditor(KEY_ENTER);
    // The record names the hit cell and the mouse point.
    MSGS_GridClick m{this, m_hitRow, m_hitCol, p.x, p.y};
    if (m_notify)
        m_notify->Msg(MSG_GridCellClick, &m);
}

void CDataGrid2::ColumnDrag(const MOUSEPKT& p, uint32_t col)
{
    switch (p.code) {
    case MC_LDOWN:
        EndEdit();
        // The press starts a drag on this column and anchors it at the pointer's x.
        m_dragCol = int32_t(col);
        m_dragX = p.x;
        m_redrawPending = true;
        break;
    case MC_LUP:
        EndEdit();
        m_dragCol = -1;
        m_redrawPending = true;
        break;
    case MC_LDRAG:
        EndEdit();
        if (m_dragCol >= 0 && uint32_t(m_dragCol) < m_cols && m_rows > 0) {
            GRIDCELL& h = *Cell(0, uint32_t(m_dragCol));
            // The width follows the pointer: 60 wide, x moving from 200 to 230, gives 90, and 230
            // becomes the anchor.
            h.width = Sat32(int64_t(h.width) + p.x - m_dragX);
            m_dragX = p.x;
            // A width below kMinColWidth is held there and the anchor moved to where the edge now
            // is, so the pointer must come back to the edge before the column grows.
            if (h.width < kMinColWidth) {
                h.width = kMinColWidth;
                m_dragX = h.left + kMinColWidth;
            }
            m_layoutDirty = true;
        }
        m_redrawPending = true;
        break;
    default: break;
    }
    if (m_redrawPending) {
        m_redrawPending = false;
        Redraw();
    }
    if (IWinMgr* mgr = KvWinMgr())
        mgr->WinMgrSetCursor(kSizingCursor);
}

void CDataGrid2::ToggleExpander()
{
    GRIDCELL& c0 = *Cell(m_hitRow, 0);
    // Only a row with children flips; the relayout and redraw happen either way.
    if (c0.flags & GCF_HASCHILDREN)
        c0.flags ^= GCF_EXPANDED;
    m_layoutDirty = true;
    Layout();
    Redraw();
    m_redrawPending = false;
}

void CDataGrid2::PassToBar(IScrollBarCtl* bar, const MOUSEPKT* p)
{
    bar->Msg(MSG_CtlMouse, const_cast<MOUSEPKT*>(p));
}

void CDataGrid2::CellEvent(const MOUSEPKT& p)
{
    const uint32_t row = m_hitRow;
    const uint32_t col = m_hitCol;
    GRIDCELL* cell = Cell(row, col);
    // A press in the cell that is already open places the caret there: the
    // edit goes on, with the text it began with kept for Esc.
    const bool open = m_editor && m_editRow == int32_t(row) && m_editCol == int32_t(col);
    if (p.code == MC_LDOWN && !open) {
        // A press on a closed cell: read-only and clickable tells the owner, read-only alone does
        // nothing, anything else goes to OpenCell, which itself tells the owner for clickable
        // cells.
        if ((cell->flags & GCF_READONLY) && (cell->flags & GCF_CLICKABLE))
            NotifyChanged(row, col);
        else if (!(cell->flags & GCF_READONLY))
            OpenCell(row, col);
    }
    // Whether the edit was open before or has just opened, the mouse event goes to the editor of
    // this cell with the I-beam cursor, held for the call.
    if (m_editor && m_editRow == int32_t(row) && m_editCol == int32_t(col)) {
        if (IWinMgr* mgr = KvWinMgr())
            mgr->WinMgrSetCursor(CSR_IBEAM);
        m_editor->AddRef();
        ObjRef<CTextEditTool> editor(m_editor);
        editor->Msg(MSG_CtlMouse, const_cast<MOUSEPKT*>(&p));
    }
    if (m_redrawPending) {
        m_redrawPending = false;
        Redraw();
    }
}

void* CDataGrid2::OnGridMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    IWinMgr* mgr = KvWinMgr();
    // Leaving the control closes popups; only when a redraw is pending is the editor told it lost
    // focus and any drag ended.
    if (p->code == MC_LEAVE) {
        if (mgr)
            mgr->Msg(MSG_WinMgrCancelPopups, nullptr);
        if (m_redrawPending) {
            if (m_editor)
                m_editor->Msg(MSG_CtlKillFocus, nullptr);
            m_dragCol = -1;
            Redraw();
            m_redrawPending = false;
        }
        return IM_RTN_NOTHING;
    }
    if (mgr) {
        mgr->WinMgrSetCursor(CSR_ARROW);
        if (p->code == MC_LDOWN)
            mgr->Msg(MSG_WinMgrSetFocus, this);
    }
    // A right press goes to the owner without hit testing, naming the cell hit last.
    if (p->code == MC_RDOWN) {
        ReportClick(*p);
        return IM_RTN_NOTHING;
    }
    if (p->code == MC_WHEEL) {
        double pos = 0;
        if (m_vBar)
            m_vBar->Msg(MSG_ScrollGetPos, &pos);
        // The wheel moves one unit from the bar's current position; ScrollToV ignores a position
        // out of range. The bar itself takes m_vPos when PlaceBars next runs.
        const int64_t p0 = int64_t(pos) + (p->wheel > 0 ? 1 : -1);
        ScrollToV(Sat32(p0));
        m_redrawPending = true;
        Redraw();
        m_redrawPending = false;
        return IM_RTN_NOTHING;
    }
    // An active drag takes all mouse events until the button is released.
    if (m_dragCol >= 0) {
        ColumnDrag(*p, uint32_t(m_dragCol));
        return IM_RTN_NOTHING;
    }
    // Bars take their own events before any cell is tested.
    if (m_hShown && m_hBar && SvcPtInRect(p->x, p->y, m_hBarRect)) {
        PassToBar(m_hBar, p);
        return IM_RTN_NOTHING;
    }
    if (m_vShown && m_vBar && SvcPtInRect(p->x, p->y, m_vBarRect)) {
        PassToBar(m_vBar, p);
        return IM_RTN_NOTHING;
    }
    if (m_rows == 0 || m_cols == 0 || !HitTest(p->x, p->y))
        return IM_RTN_NOTHING;
    const GRIDCELL& cell = *Cell(m_hitRow, m_hitCol);
    // The same start DrawCell computes before any expander width; a left press within the box's
    // width reports a click and opens no edit.
    const int32_t swatchLeft = cell.left + kTextLeft + kLevelIndent * cell.level;
    if (p->code == MC_LDOWN && (cell.flags & (GCF_SWATCH | GCF_EDITBUTTON)) && p->x >= swatchLeft &&
        p->x <= swatchLeft + kSwatchWidth) {
        ReportClick(*p);
        return IM_RTN_NOTHING;
    }
    if (m_onBorder) {
        ColumnDrag(*p, m_hitCol);
        return IM_RTN_NOTHING;
    }
    // A left press in column 0 left of where the text was last drawn toggles the row's expander.
    if (m_hitCol == 0 && p->code == MC_LDOWN && p->x < cell.textX) {
        ToggleExpander();
        return IM_RTN_NOTHING;
    }
    CellEvent(*p);
    return IM_RTN_NOTHING;
}
