#include "controls/CTxBfr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kCellGrow = 65536;      // cells added when the array grows
constexpr uint32_t kOffsetGrow = 65536;
constexpr uint32_t kCellAlign = 4;
constexpr uint32_t kMinCellSize = 2;       // a cell starts with its character
// Records are found by 32-bit offsets and the log's room is asked for in one
// signed 32-bit step, so it never grows past this.
constexpr uint64_t kMaxUndoBytes = INT32_MAX;

}  // namespace

CTxBfr::CTxBfr(uint32_t cellSize)
    : m_cellSize(cellSize),
      // Cells whose size is not a multiple of the alignment are packed, so
      // that n cells are always n × cellSize bytes for the undo records.
      m_cells(MakeArray(cellSize, kCellGrow, cellSize % kCellAlign == 0 ? kCellAlign : 1)),
      m_undoData(MakeArray(1, std::min<uint64_t>(uint64_t(cellSize) * kCellGrow, UINT32_MAX / 2), 1)),
      m_undoOffsets(MakeArray(sizeof(uint32_t), kOffsetGrow, sizeof(uint32_t)))
{
}

CTxBfr::~CTxBfr()
{
    if (m_cells)
        m_cells->Release();
    if (m_undoData)
        m_undoData->Release();
    if (m_undoOffsets)
        m_undoOffsets->Release();
}

ITxBfr* MakeTxBfr(uint32_t cellSize)
{
    if (cellSize < kMinCellSize)
        return nullptr;
    ObjRef<CTxBfr> b(new (std::nothrow) CTxBfr(cellSize));
    if (!b || !b->Valid())
        return nullptr;
    return b.Detach();
}

void* CTxBfr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TxBfrIsTxBfr: return IM_RTN_TRUE;
    case MSG_TxBfrClear: return OnClear();
    case MSG_TxBfrGetLength: return MRTNVAL(Length());
    case MSG_TxBfrGrow: return OnGrow(MPPTR);
    case MSG_TxBfrAppend: return OnAppend(MPPTR);
    case MSG_TxBfrInsert: return OnInsert(MPPTR);
    case MSG_TxBfrDelete: return OnDelete(MPPTR);
    case MSG_TxBfrSaveCells: return OnSaveCells(MPPTR);
    case MSG_TxBfrInsertGap: return OnInsertGap(MPPTR);
    case MSG_TxBfrCommitGap: return OnCommitGap();
    case MSG_TxBfrUndo: return OnUndo();
    case MSG_TxBfrRedo: return OnRedo();
    case MSG_TxBfrRedoAll: return OnRedoAll();
    case MSG_TxBfrCharAt: return OnCharAt(MPPTR);
    case MSG_TxBfrNextChar: return OnNextChar(MPPTR);
    case MSG_TxBfrGetArray: return m_cells;
    case MSG_TxBfrGetSelStart: return MRTNVAL(m_sel.selStart);
    case MSG_TxBfrSetCaret: return OnSetCaret(MPPTR);
    case MSG_TxBfrExtendSel: return OnExtendSel(MPPTR);
    case MSG_TxBfrGetSel: return &m_sel;
    case MSG_TxBfrIsCaretAt: return OnIsCaretAt(MPPTR);
    case MSG_TxBfrIsSelected: return OnIsSelected(MPPTR);
    case MSG_TxBfrCollapseSel: return OnCollapseSel();
    }
    return IM_RTN_IGNORED;
}

void* CTxBfr::OnClear()
{
    m_cells->ArrayClear();
    m_undoData->ArrayClear();
    m_undoOffsets->ArrayClear();
    m_undoPos = -1;
    m_gapOpen = false;
    SetSel(0, 0, 0);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnGrow(MSGP)
{
    const uint32_t n = MsgU32(MPPTR);
    if (uint64_t(Length()) + n > INT32_MAX || !m_cells->ArrayAddCount(int32_t(n)))
        return IM_RTN_NULL;
    // Unset cells read as zeros, never as what a freed record left behind.
    std::memset(Cell(Length() - n), 0, uint64_t(n) * m_cellSize);
    SetSel(0, 0, 0);
    return m_cells->ArrayData();
}

void* CTxBfr::OnAppend(MSGP)
{
    MPARMPTR(const MSGS_TxBfrAppend*, m);
    if (!m || (!m->cells && m->n) || uint64_t(Length()) + m->n > INT32_MAX)
        return IM_RTN_NOTHING;
    if (m->n)
        m_cells->ArrayAppend(m->cells, m->n);
    SetSel(0, 0, 0);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnInsert(MSGP)
{
    MPARMPTR(const MSGS_TxBfrInsert*, m);
    if (!m || !m->n || !m->cells || m->at > Length() || uint64_t(Length()) + m->n > INT32_MAX)
        return IM_RTN_NOTHING;
    DiscardRedo();
    // The record is taken first: the cells may lie in this buffer, which the
    // insertion moves.
    if (!Record(kStepInsert, m->at, m->n, static_cast<const uint8_t*>(m->cells)))
        return IM_RTN_NOTHING;
    m_cells->ArrayInsert(m->cells, m->n, m->at);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnDelete(MSGP)
{
    MPARMPTR(const MSGS_TxBfrRange*, m);
    if (!m || !m->n || !InRange(m->at, m->n))
        return IM_RTN_NOTHING;
    DiscardRedo();
    if (!Record(kStepDelete, m->at, m->n, Cell(m->at)))
        return IM_RTN_NOTHING;
    m_cells->ArrayDelete(m->n, m->at);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnSaveCells(MSGP)
{
    MPARMPTR(const MSGS_TxBfrRange*, m);
    if (!m || !m->n || !InRange(m->at, m->n))
        return IM_RTN_NOTHING;
    DiscardRedo();
    Record(kStepChange, m->at, m->n, Cell(m->at));
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnInsertGap(MSGP)
{
    MPARMPTR(const MSGS_TxBfrRange*, m);
    m_gapOpen = false;
    if (!m || !m->n || m->at > Length() || uint64_t(Length()) + m->n > INT32_MAX)
        return IM_RTN_NOTHING;
    DiscardRedo();
    if (!m_cells->ArrayInsertGap(m->n, m->at))
        return IM_RTN_NOTHING;
    std::memset(Cell(m->at), 0, uint64_t(m->n) * m_cellSize);
    m_gapAt = m->at;
    m_gapCount = m->n;
    m_gapOpen = true;
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnCommitGap()
{
    // A gap is committed once, and only while it is still inside the cells.
    if (!m_gapOpen || !InRange(m_gapAt, m_gapCount))
        return IM_RTN_NOTHING;
    m_gapOpen = false;
    DiscardRedo();
    Record(kStepInsert, m_gapAt, m_gapCount, Cell(m_gapAt));
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnUndo()
{
    if (m_undoPos < 0)
        return IM_RTN_NOTHING;
    ReplayStep(m_undoPos, true);
    m_undoPos -= 1;
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnRedo()
{
    if (int64_t(m_undoPos) >= int64_t(Steps()) - 1)
        return IM_RTN_NOTHING;
    m_undoPos += 1;
    ReplayStep(m_undoPos, false);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnRedoAll()
{
    // Every undone step is redone and the log ends on the last step, so that
    // the next undo takes that step back and the next record follows it.
    if (m_undoPos < 0)
        return IM_RTN_NOTHING;
    while (int64_t(m_undoPos) < int64_t(Steps()) - 1) {
        m_undoPos += 1;
        ReplayStep(m_undoPos, false);
    }
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnCharAt(MSGP)
{
    const uint32_t i = MsgU32(MPPTR);
    return i < Length() ? Cell(i) : IM_RTN_NULL;
}

void* CTxBfr::OnNextChar(MSGP)
{
    MPARMPTR(int32_t*, i);
    if (!i)
        return IM_RTN_NULL;
    const int32_t at = *i;
    if (at < INT32_MAX)
        *i = at + 1;
    return at >= 0 && uint32_t(at) < Length() ? Cell(uint32_t(at)) : IM_RTN_NULL;
}

void* CTxBfr::OnSetCaret(MSGP)
{
    MPARMINT(p);
    SetSel(p, p, p);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnExtendSel(MSGP)
{
    MPARMINT(p);
    if (p < m_sel.anchor)
        SetSel(m_sel.anchor, p, m_sel.anchor);
    else
        SetSel(m_sel.anchor, m_sel.anchor, p);
    return IM_RTN_NOTHING;
}

void* CTxBfr::OnIsCaretAt(MSGP)
{
    MPARMINT(p);
    return m_sel.selStart == p && m_sel.selEnd == p ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CTxBfr::OnIsSelected(MSGP)
{
    MPARMINT(p);
    return m_sel.selStart <= p && p < m_sel.selEnd ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CTxBfr::OnCollapseSel()
{
    if (m_sel.selStart == m_sel.selEnd)
        return IM_RTN_FALSE;
    m_sel.anchor = m_sel.selEnd = m_sel.selStart;
    return IM_RTN_TRUE;
}

void CTxBfr::DiscardRedo()
{
    const int64_t next = int64_t(m_undoPos) + 1;
    if (next >= int64_t(Steps()))
        return;
    uint32_t cut = 0;
    m_undoOffsets->ArrayGetInt(uint32_t(next), reinterpret_cast<int32_t*>(&cut));
    m_undoData->ArraySetCount(std::min(cut, m_undoData->ArrayCount()));
    m_undoOffsets->ArraySetCount(uint32_t(next));
}

bool CTxBfr::Record(StepKind kind, uint32_t pos, uint32_t n, const uint8_t* data)
{
    const uint64_t bytes = uint64_t(n) * m_cellSize;
    const uint64_t start = m_undoData->ArrayCount();
    if (start + sizeof(StepHead) + bytes > kMaxUndoBytes)
        return false;
    const StepHead head{kind, int32_t(pos), int32_t(n)};
    // Room for the whole record first: the cells may lie in the cell array,
    // never in this one, so growing it leaves them in place.
    if (!m_undoData->ArrayReserve(int32_t(sizeof(StepHead) + bytes)))
        return false;
    m_undoData->ArrayAppend(&head, sizeof(StepHead));
    m_undoData->ArrayAppend(data, uint32_t(bytes));
    const uint32_t offset = uint32_t(start);
    if (!m_undoOffsets->ArrayAppend(&offset, 1)) {
        m_undoData->ArraySetCount(uint32_t(start));
        return false;
    }
    m_undoPos += 1;
    return true;
}

CTxBfr::StepHead* CTxBfr::Step(int32_t i, uint8_t** data)
{
    if (i < 0 || uint32_t(i) >= Steps())
        return nullptr;
    uint32_t offset = 0;
    m_undoOffsets->ArrayGetInt(uint32_t(i), reinterpret_cast<int32_t*>(&offset));
    const uint64_t size = m_undoData->ArrayCount();
    if (uint64_t(offset) + sizeof(StepHead) > size)
        return nullptr;
    auto* base = static_cast<uint8_t*>(m_undoData->ArrayData()) + offset;
    auto* head = reinterpret_cast<StepHead*>(base);
    if (head->n < 0 || head->pos < 0 || offset + sizeof(StepHead) + uint64_t(head->n) * m_cellSize > size)
        return nullptr;
    *data = base + sizeof(StepHead);
    return head;
}

// Undoing an insertion takes its cells out again and undoing a deletion puts
// them back; redoing does the opposite. A change swaps the cells either way.
void CTxBfr::ReplayStep(int32_t i, bool undo)
{
    uint8_t* data = nullptr;
    StepHead* h = Step(i, &data);
    if (!h)
        return;
    if (h->kind == kStepChange) {
        ExchangeCells(*h, data);
        return;
    }
    if (h->kind != kStepInsert && h->kind != kStepDelete)
        return;
    const auto pos = uint32_t(h->pos);
    const auto n = uint32_t(h->n);
    const bool putBack = (h->kind == kStepDelete) == undo;
    if (putBack) {
        if (pos <= Length()) {
            m_cells->ArrayInsert(data, n, pos);
            OnSetCaret(MsgResult(int32_t(pos + n)));
        }
    } else if (InRange(pos, n)) {
        m_cells->ArrayDelete(n, pos);
        OnSetCaret(MsgResult(h->pos));
    }
}

void CTxBfr::ExchangeCells(const StepHead& h, uint8_t* data)
{
    if (!InRange(uint32_t(h.pos), uint32_t(h.n)))
        return;
    uint8_t* cells = Cell(uint32_t(h.pos));
    std::swap_ranges(cells, cells + uint64_t(h.n) * m_cellSize, data);
}
