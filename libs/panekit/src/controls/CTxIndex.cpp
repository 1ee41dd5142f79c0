/*
 * Keeps the boxes that layout reports, one entry per drawn character in drawing order, and turns
 * mouse and key input into the caller's TXSELSPEC. Mouse points go through Hit, which walks the
 * entries row by row; key moves go through MoveTo or Extend, which clamp to [0, Count()]. Up and
 * down keep a goal column in m_goalX across consecutive vertical keys, and m_moving with the two
 * shift flags lets repeated Shift+Left/Right carry on from the selection's moving end. OnClear
 * must come before a new layout's OnAddChar calls, since entries are only ever appended.
 */
#include "controls/CTxIndex.h"

#include <algorithm>

#include "panekit/window/IWinMgr.h"

namespace {

// The growth step of the entry array; kEntryRoom is the room reserved up front and is only a hint,
// so a refused reservation is ignored.
constexpr uint32_t kEntryGrow = 1024;
constexpr int32_t kEntryRoom = 1024;
// Key messages carry the key code in the low 16 bits; higher bits are dropped before the switch.
constexpr uint32_t kKeyMask = 0xFFFF;
constexpr uint32_t kKeySelectAll = 1;   // Ctrl+A
// A separator of a left-to-right run: flags & kDirAndSep == TXIDX_PARASEP.
constexpr uint16_t kDirAndSep = TXIDX_RTL | TXIDX_PARASEP;

// False when there is no window manager, so key moves then never extend the selection.
bool ShiftDown()
{
    IWinMgr* wm = KvWinMgr();
    return wm && wm->WinMgrIsShiftDown();
}

}  // namespace

CTxIndex::CTxIndex(TXSELSPEC* spec)
    : m_entries(MakeArray(sizeof(TXIDXENTRY), kEntryGrow, 1)), m_spec(spec)
{
    // The caller's selection starts as an empty caret at 0, whatever it held before.
    SetSpec(0, 0, 0);
    if (m_entries)
        m_entries->ArrayReserve(kEntryRoom);
}

CTxIndex::~CTxIndex()
{
    if (m_entries)
        m_entries->Release();
}

ITxIndex* MakeTxIndex(TXSELSPEC* spec)
{
    // Without a selection to write into there is nothing to drive; a failed allocation or entry
    // array also gives null.
    if (!spec)
        return nullptr;
    ObjRef<CTxIndex> index(new (std::nothrow) CTxIndex(spec));
    if (!index || !index->Valid())
        return nullptr;
    return index.Detach();
}

void* CTxIndex::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TxIdxClear: return OnClear(MPPTR);
    case MSG_TxIdxAddChar: return OnAddChar(MPPTR);
    case MSG_TxIdxMouse: return OnMouse(MPPTR);
    case MSG_TxIdxKey: return OnKey(MPPTR);
    case MSG_TxIdxData: return m_entries->ArrayData();
    }
    return IM_RTN_IGNORED;
}

void* CTxIndex::OnClear(MSGP)
{
    m_entries->ArrayClear();
    // Room is only a hint: a refused reservation leaves the appends to grow it.
    m_entries->ArrayReserve(int32_t(std::min<uint32_t>(MsgU32(MPPTR), INT32_MAX)));
    return IM_RTN_NOTHING;
}

void* CTxIndex::OnAddChar(MSGP)
{
    MPARMPTR(const MSGS_TxIdxAddChar*, m);
    // Count() returns int32_t, so appends stop at INT32_MAX entries; a null message or box is
    // dropped.
    if (!m || !m->box || Count() == INT32_MAX)
        return IM_RTN_NOTHING;
    const TXIDXENTRY e{*m->box, m->index, m->ch, m->flags};
    m_entries->ArrayAppend(&e, 1);
    return IM_RTN_NOTHING;
}

void* CTxIndex::OnMouse(MSGP)
{
    MPARMPTR(const MSGS_TxIdxMouse*, m);
    if (!m)
        return IM_RTN_NOTHING;
    switch (m->code) {
    case MC_LDOWN: {
        const int32_t i = Hit(m->x, m->y);
        // A press sets a caret and forgets the vertical goal column and any Shift run, so the next
        // key starts afresh.
        SetSpec(i, i, i);
        m_goalValid = m_prevShift = m_shift = false;
        break;
    }
    case MC_LUP:
    case MC_LDRAG: {
        const int32_t i = Hit(m->x, m->y);
        // A drag or release keeps the press point as anchor and orders start and end around it:
        // anchor 5 and hit 2 give start 2, end 5.
        const int32_t anchor = m_spec->anchor;
        if (i < anchor)
            SetSpec(i, anchor, anchor);
        else
            SetSpec(anchor, i, anchor);
        break;
    }
    }
    return IM_RTN_NOTHING;
}

void* CTxIndex::OnKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR) & kKeyMask;
    const bool vertical = key == KEY_UP || key == KEY_DOWN;
    // m_prevShift tells the Left/Right cases whether the previous key extended with Shift; only
    // those cases set m_shift again, so any other key ends the run.
    m_prevShift = m_shift;
    m_shift = false;
    // Only up and down keep the goal column, so a run of them holds one x while passing shorter
    // rows.
    if (!vertical)
        m_goalValid = false;
    const TXSELSPEC s = *m_spec;
    switch (key) {
    case kKeySelectAll: SetSpec(0, Count(), 0); break;
    case KEY_UP:
    case KEY_DOWN: MoveTo(VerticalMove(key == KEY_DOWN)); break;
    case KEY_LEFT:
        if (s.end == 0)
            break;
        // A Shift run continues from m_moving; a first Shift+Left grows from the start, and Extend
        // clamps a start of 0 minus one back to 0.
        if (ShiftDown()) {
            m_shift = true;
            Extend((m_prevShift ? m_moving : s.start) - 1);
        } else {
            // Without Shift the caret goes one left of the end and any selection collapses.
            SetSpec(s.end - 1, s.end - 1, s.end - 1);
        }
        break;
    case KEY_RIGHT:
        if (s.end >= Count())
            break;
        if (ShiftDown()) {
            m_shift = true;
            Extend((m_prevShift ? m_moving : s.end) + 1);
        } else {
            SetSpec(s.end + 1, s.end + 1, s.end + 1);
        }
        break;
    case KEY_HOME: MoveTo(LineStart(s.start)); break;
    case KEY_END: MoveTo(LineEnd(s.end)); break;
    case KEY_PGUP: MoveTo(0); break;
    case KEY_PGDN: MoveTo(Count() - 1); break;
    // Unhandled keys answer false so the caller can use them.
    default: return IM_RTN_FALSE;
    }
    return IM_RTN_TRUE;
}

void CTxIndex::MoveTo(int32_t t)
{
    if (ShiftDown()) {
        m_shift = true;
        Extend(t);
        return;
    }
    // A caret never leaves the indexed characters, not even on an empty index.
    t = std::clamp(t, 0, Count());
    SetSpec(t, t, t);
}

void CTxIndex::Extend(int32_t t)
{
    // m_moving remembers the moving end for the next Shift move; the anchor stays fixed while
    // extending.
    m_moving = std::clamp(t, 0, Count());
    const int32_t anchor = m_spec->anchor;
    if (m_moving < anchor)
        SetSpec(m_moving, anchor, anchor);
    else
        SetSpec(anchor, m_moving, anchor);
}

// Rows wholly above the point are skipped by their bottom, and the first entry whose top lies
// below the point gives the start of that row. Example: rows 0–10 and 20–30 with y 15: every
// first-row entry is passed, and the first second-row entry's index is returned.
int32_t CTxIndex::Hit(int32_t x, int32_t y)
{
    const int32_t n = Count();
    if (n == 0)
        return 0;
    for (int32_t k = 0; k < n; ++k) {
        const TXIDXENTRY& e = Entry(k);
        if (y < e.box.top)
            return k == 0 ? 0 : e.index;
        if (y > e.box.bottom)
            continue;
        // A left-to-right paragraph separator reached on the point's row means the point lies past
        // the row's characters, so the caret goes before the separator.
        if ((e.flags & kDirAndSep) == TXIDX_PARASEP)
            return e.index;
        if (x < e.box.left)
            return HitLeftOf(k);
        if (x > e.box.right)
            continue;
        return HitInside(k, x);
    }
    // Below or right of everything: after the last character, or at it when it runs right to left.
    const TXIDXENTRY& last = Entry(n - 1);
    return (last.flags & TXIDX_RTL) ? last.index : last.index + 1;
}

int32_t CTxIndex::HitLeftOf(int32_t k)
{
    // A left-to-right character's left edge is the caret before it.
    const TXIDXENTRY& e = Entry(k);
    if (!(e.flags & TXIDX_RTL))
        return e.index;
    // Left of a right-to-left character is after it in reading order.
    if (k == 0)
        return e.index + 1;
    // Middle entries give the next entry's index unless this one is a separator; the last entry
    // gives one before its own index, never below 0.
    if (k < Count() - 1)
        return (e.flags & TXIDX_PARASEP) ? e.index : Entry(k + 1).index;
    return e.index == 0 ? 0 : e.index - 1;
}

int32_t CTxIndex::HitInside(int32_t k, int32_t x)
{
    const TXIDXENTRY& e = Entry(k);
    // The box's middle splits it: box 10–20 has mid 15, so a left-to-right x of 15 is before the
    // character and 16 after it, where after is the next entry's index, or index + 1 for the last
    // entry.
    const int32_t mid = e.box.left + (e.box.right - e.box.left) / 2;
    if (!(e.flags & TXIDX_RTL)) {
        if (x <= mid)
            return e.index;
        return k < Count() - 1 ? Entry(k + 1).index : e.index + 1;
    }
    // Right to left the halves swap: the right half is before the character, the left half gives
    // the previous entry's index.
    if (x >= mid)
        return e.index;
    return k > 0 ? Entry(k - 1).index : e.index;
}

int32_t CTxIndex::RowEntry(int32_t i)
{
    const int32_t n = Count();
    // Takes entry i as character i's; the caret after the last character (i == n) uses the last
    // entry's row. A negative i, or any i on an empty index, gives -1.
    const int32_t k = i < n ? i : i - 1;
    return k < 0 || k >= n ? -1 : k;
}

int32_t CTxIndex::LineStart(int32_t i)
{
    const int32_t k = RowEntry(i);
    if (k < 0)
        return 0;
    const int32_t top = Entry(k).box.top;
    // Scans back while the tops match and returns the row's first index; the scan stops at entry
    // 1, so reaching it without a change gives 0.
    for (int32_t j = k - 1; j >= 1; --j) {
        if (Entry(j).box.top != top)
            return Entry(j + 1).index;
    }
    return 0;
}

int32_t CTxIndex::LineEnd(int32_t i)
{
    const int32_t n = Count();
    const int32_t k = RowEntry(i);
    if (k < 0)
        return 0;
    const int32_t top = Entry(k).box.top;
    // Scans forward and returns the index of the row's last entry; a row that runs to the last
    // entry gives n.
    for (int32_t j = k + 1; j < n; ++j) {
        if (Entry(j).box.top != top)
            return Entry(j - 1).index;
    }
    return n;
}

int32_t CTxIndex::VerticalMove(bool down)
{
    const int32_t n = Count();
    if (n == 0)
        return 0;
    const int32_t end = m_spec->end;
    int32_t k = 0;
    // Finds the entry drawn for the selection end by a linear search on index.
    while (k < n && Entry(k).index != end)
        ++k;
    // An end that no entry holds stays where it is, except the end of the text, which uses the
    // last entry's box.
    if (k == n) {
        if (end != n)
            return end;
        k = n - 1;
    }
    const RECT& box = Entry(k).box;
    const int32_t h = box.bottom - box.top;
    const int32_t cy = box.top + h / 2;
    // The goal x comes from the first vertical key's box and is kept until a non-vertical key or a
    // press clears m_goalValid.
    if (!m_goalValid)
        m_goalX = box.left + (box.right - box.left) / 2;
    m_goalValid = true;
    // The target lies one box height from the box's centre: top 20 and bottom 30 give h 10 and cy
    // 25, so the hit is at y 35 going down or 15 going up.
    return Hit(m_goalX, down ? cy + h : cy - h);
}
