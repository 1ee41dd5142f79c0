/*
 * Keeps what both tree lists share and answers the tree messages that do not depend on painting.
 * Each add reruns RunLayout, which numbers the items, decides which are shown, counts them and
 * marks those with children. The scroll bar is a child built in the constructor that reports back
 * here. OnScrollNotify turns the bar's position into m_top, the first shown item drawn. UpdateBar
 * pushes the range and position to the bar, or sets m_barPending so that MeasureRows, called while
 * drawing, retries it.
 */
#include "controls/CTreeListBase.h"

#include <algorithm>

#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"

namespace {

// The child area is the control rectangle inset by this on every side.
constexpr int32_t kChildInset = 2;
// The rows stop this far above the control's bottom.
constexpr int32_t kTreeBaseBottomMargin = 4;

} // namespace

CTreeListBase::CTreeListBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const CTRLLOC& barLoc)
    : ITreeCtl(parent, id)
{
    m_loc = loc;
    m_color4 = kBackColor;
    // The bar gets the next id and reports to this list; it stays hidden until a draw finds that
    // the rows overflow.
    m_bar = MakeScrollBar(this, id + 1, &barLoc);
    if (m_bar) {
        m_bar->CtlSetNotify(this);
        m_bar->CtlShow(false);
    }
}

CTreeListBase::~CTreeListBase()
{
    // The notify target hears of the removal before the held tooltip texts are released.
    if (m_notify)
        m_notify->Msg(MSG_TreeGone, MsgParm(m_id));
    for (Item& item : m_items)
        if (item.tooltip)
            item.tooltip->Release();
    m_items.clear();
}

void* CTreeListBase::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_TREELIST);
    case MSG_CtlLocate: return OnListLocate(MPPTR);
    case MSG_ScrollNotify: return OnScrollNotify();
    case MSG_TreeClear: return OnClear();
    case MSG_TreeAddItem: return OnAddItem(MPPTR);
    case MSG_TreeGetCurSel: return OnGetCurSel();
    case MSG_TreeFindText: return OnFindText(MPPTR);
    case MSG_TreeGetItemText: return OnGetItemText(MPPTR);
    case MSG_TreeGetItemData: return OnGetItemData(MPPTR);
    }
    // Unhandled tree-class messages answer ignored rather than reaching ITreeCtl.
    if ((MSGID & MSGC_MASK) == MSGC_TREE)
        return IM_RTN_IGNORED;
    return MSGFWDBASE(ITreeCtl, MSGID);
}

void* CTreeListBase::OnListLocate(MSGP)
{
    // The base locate runs first so that m_rect is current; a rectangle of 10,10,110,210 gives a
    // child area of 12,12,108,208.
    MSGFWDBASE(ITreeCtl, MSG_CtlLocate);
    m_childArea = RECT{m_rect.left + kChildInset, m_rect.top + kChildInset, m_rect.right - kChildInset,
                       m_rect.bottom - kChildInset};
    return IM_RTN_NOTHING;
}

void* CTreeListBase::OnScrollNotify()
{
    if (!m_bar)
        return IM_RTN_NOTHING;
    const double pos = m_bar->ScrollGetPos();
    const int32_t last = std::max(m_shownCount - 1, 0);
    // The position is clamped to the shown items and truncated: with 10 shown, 12.7 gives 9 and
    // 3.6 gives 3.
    const int32_t top = pos <= 0 ? 0 : pos >= double(last) ? last : int32_t(pos);
    if (top != m_top) {
        m_top = top;
        Redraw();
    }
    return IM_RTN_NOTHING;
}

void* CTreeListBase::OnClear()
{
    for (Item& item : m_items)
        if (item.tooltip)
            item.tooltip->Release();
    m_items.clear();
    m_sel = -1;
    m_top = 0;
    m_shownCount = 0;
    m_hot = -1;
    OnItemsCleared();
    // With every count reset, the bar gets its minimum range, or the update waits as pending.
    UpdateBar();
    return IM_RTN_NOTHING;
}

void* CTreeListBase::OnAddItem(MSGP)
{
    MPARMPTR(const MSGS_TreeItem*, add);
    if (!add)
        return IM_RTN_NOTHING;
    Item item;
    item.text = add->text ? add->text : u"";
    item.data = add->data;
    item.image = add->image;
    item.level = add->level;
    item.expanded = add->expanded ? 1 : 0;
    m_items.push_back(std::move(item));
    OnItemAdded(m_items.back());
    // The next measure sets the bar range for the new count; the layout gives the new item its
    // index and shown state.
    m_barPending = true;
    RunLayout();
    return IM_RTN_NOTHING;
}

void* CTreeListBase::OnGetCurSel()
{
    // Answers -1 when m_sel lies past the end, for example after a delete.
    return MRTNVAL(m_sel >= 0 && uint32_t(m_sel) < Count() ? m_sel : -1);
}

void* CTreeListBase::OnFindText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    IMObject* svc = pgp[hServices];
    if (text && svc) {
        // The first item whose text the services object compares as 0 wins; otherwise NoMatch
        // answers 0 in CTreeList and -1 in CTreeList2.
        for (uint32_t i = 0; i < Count(); ++i) {
            MSGS_SvcWCmpI cmp{m_items[i].text.c_str(), text};
            if (MsgI32(svc->Msg(MSG_SvcWCmpI, &cmp)) == 0)
                return MRTNVAL(int32_t(i));
        }
    }
    return MRTNVAL(NoMatch());
}

void* CTreeListBase::OnGetItemText(MSGP)
{
    const uint32_t index = MsgU32(MPPTR);
    // The pointer is into the item's own string, so it stays valid until the text changes or the
    // item is removed.
    return Valid(index) ? const_cast<char16_t*>(m_items[index].text.c_str()) : nullptr;
}

void* CTreeListBase::OnGetItemData(MSGP)
{
    const uint32_t index = MsgU32(MPPTR);
    return Valid(index) ? reinterpret_cast<void*>(m_items[index].data) : nullptr;
}

// Levels compare as unsigned numbers: an item at or above the level of the
// collapsed item that started the hidden run ends it.
void CTreeListBase::RunLayout()
{
    // Take levels 0 (collapsed), 1, 2, 0: item 0 is shown and starts hiding at level 0; items 1
    // and 2 are hidden; item 3 ends the run. The shown count is 2.
    m_shownCount = 0;
    uint32_t hideLevel = 0;
    bool showing = true;
    const uint32_t n = Count();
    for (uint32_t i = 0; i < n; ++i) {
        Item& item = m_items[i];
        item.index = i;
        if (!showing && item.level <= hideLevel)
            showing = true;
        item.shown = showing ? 1 : 0;
        if (showing) {
            ++m_shownCount;
            if (!item.expanded) {
                hideLevel = item.level;
                showing = false;
            }
        }
        // The check looks at the next item's level whether or not that item is shown.
        item.hasChildren = (i + 1 < n && m_items[i + 1].level > item.level) ? 1 : 0;
    }
}

void CTreeListBase::UpdateBar()
{
    if (!m_bar || !m_laidOut || !m_shown) {
        m_barPending = true;
        return;
    }
    // 3 shown items give a range of 4; 12 give 11.
    m_bar->ScrollSetMax(double(std::max(m_shownCount - 1, kMinBarRange)));
    m_bar->ScrollSetPos(double(std::max(m_top, 0)));
    m_barPending = false;
}

int32_t CTreeListBase::ItemAtY(int32_t y) const
{
    if (m_itemHeight <= 0 || y < m_rect.top)
        return -1;
    // With the top at 100, rows 20 high, y at 145 and m_top 3, the row is 5: the sixth shown item.
    // Hidden items are not counted.
    const int64_t row = int64_t(y - m_rect.top) / m_itemHeight + m_top;
    int64_t seen = 0;
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        if (seen == row)
            return int32_t(item.index);
        ++seen;
    }
    return -1;
}

void CTreeListBase::MeasureRows(IDraw* draw)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetUIFont, draw);
    m_itemHeight = draw->DrawGetLineHeight() + kRowPad;
    if (m_barPending)
        UpdateBar();
    // A rectangle 200 tall, less 4, holds 196 / 20 = 9 rows, so 10 shown items need the bar.
    m_barNeeded = m_itemHeight > 0 && (m_rect.bottom - m_rect.top - kTreeBaseBottomMargin) / m_itemHeight < m_shownCount;
}

void CTreeListBase::SetCapture(IMObject* holder)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetCapture, holder);
}

void CTreeListBase::NotifySelChanged(uint32_t index)
{
    if (!m_notify)
        return;
    // The notification carries the list's id, the list and the chosen index.
    MSGS_CtlNotify n{m_id, this, index};
    m_notify->Msg(MSG_TreeSelChanged, &n);
}
