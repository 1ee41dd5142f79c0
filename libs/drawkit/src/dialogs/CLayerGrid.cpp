#include "dialogs/CLayerGrid.h"

#include <algorithm>
#include <string>

#include "cmd/CmdSend.h"
#include "dialogs/GridHeader.h"

namespace {

constexpr uint32_t kTextInUse = 445;       // "Can't delete layer - in use"
constexpr uint32_t kTextPermanent = 446;   // "Can't delete permanent layer"
constexpr uint32_t kTextNoHide = 447;      // "Can't hide current layer"
constexpr uint32_t kTextNoLock = 448;      // "Can't lock current layer"
constexpr uint32_t kTextNoDelete = 449;    // "Can't delete current layer"

// The popup's commands, in the order the keyword list gives them.
constexpr char16_t kPopupKeywords[] = u"NEWLYR;\0DELLYR;\0NESTLYR;\0UNNESTLYR;\0";
enum : uint32_t { kKeyNew = 1, kKeyDelete = 2, kKeyNest = 3, kKeyUnnest = 4 };

constexpr uint32_t kGrowRows = 256;
constexpr uint32_t kAtEnd = 0xFFFFFFFF;
// The first two rows are the table's own layers: they never pass their
// state down and are never nested.
constexpr uint32_t kFixedRows = 2;

constexpr GridColumn kColumns[] = {
    {u"name", 279}, {u"current", 56}, {u"hidden", 50}, {u"locked", 50}, {u"print", 46}, {u"id", 46},
};
constexpr uint32_t kButtons[] = {CLayerGrid::kHideAllId, CLayerGrid::kShowAllId, CLayerGrid::kLockAllId,
                                 CLayerGrid::kUnlockAllId, CLayerGrid::kPurgeId};
// What the document is asked to tell the owner. Adds and index sends are
// heard so that layers added or deleted elsewhere never leave a row behind.
constexpr uint32_t kNotices[] = {MSG_LayerSetCur, MSG_LayerChanged, MSG_LayerAdd, MSG_IndexSend};

} // namespace

CLayerGrid::CLayerGrid(IMObject* owner, Host host)
    : m_owner(owner), m_host(host),
      m_rows(MakeArray(sizeof(LAYERREC*), kGrowRows, alignof(LAYERREC*))), m_scratch(MakeStr())
{
}

CLayerGrid::~CLayerGrid()
{
    Unsubscribe();
}

// ---- Rows ----------------------------------------------------------------------

uint32_t CLayerGrid::RowCount() const
{
    return m_rows ? m_rows->ArrayCount() : 0;
}

LAYERREC* CLayerGrid::RecAt(uint32_t row) const
{
    if (row == 0 || row > RowCount())
        return nullptr;
    return *static_cast<LAYERREC**>(m_rows->ArrayAt(row - 1));
}

// Compares addresses only: a record that has just gone is never read.
uint32_t CLayerGrid::RowOf(const LAYERREC* rec) const
{
    for (uint32_t r = 1; rec && r <= RowCount(); ++r)
        if (RecAt(r) == rec)
            return r;
    return 0;
}

LAYERREC* CLayerGrid::RecById(uint32_t id) const
{
    auto* layer = static_cast<IMObject*>(MsgTo(m_doc, MSG_IndexGet, MsgParm(id)));
    return layer && id ? static_cast<LAYERREC*>(layer->Msg(MSG_LayerGetRec, nullptr)) : nullptr;
}

int32_t CLayerGrid::Level(uint32_t row) const
{
    const LAYERREC* rec = RecAt(row);
    return rec ? rec->level : 0;
}

// Sub-layers are shown open: the user folds them in the grid.
void CLayerGrid::AppendRow(LAYERREC* rec)
{
    m_rows->ArrayAppend(&rec, 1);
    if (!m_grid)
        return;
    m_grid->GridInsertRows(kAtEnd, 1);
    m_grid->GridSetRowExpanded(RowCount(), true);
}

void CLayerGrid::DropRow(uint32_t row)
{
    m_rows->ArrayDelete(1, row - 1);
    if (m_grid)
        m_grid->GridDeleteRows(row, 1);
    if (m_currentRow == row)
        m_currentRow = 0;
    else if (m_currentRow > row)
        --m_currentRow;
    if (m_popupRow >= row && m_popupRow > 0)
        --m_popupRow;
}

void CLayerGrid::ClearRows()
{
    if (m_grid && RowCount())
        m_grid->GridDeleteRows(1, RowCount());
    m_rows->ArrayClear();
    m_currentRow = 0;
    m_popupRow = 0;
}

// The table's layers now, less those whose delete is under way. A record
// announced as going and no longer listed is done with.
std::vector<LAYERREC*> CLayerGrid::TableLayers()
{
    std::vector<LAYERREC*> listed;
    m_collect = &listed;
    MsgTo(m_doc, MSG_LayerEnum, m_owner);
    m_collect = nullptr;
    std::erase_if(m_going, [&](const LAYERREC* g) { return std::find(listed.begin(), listed.end(), g) == listed.end(); });
    std::erase_if(listed, [&](const LAYERREC* l) { return std::find(m_going.begin(), m_going.end(), l) != m_going.end(); });
    return listed;
}

bool CLayerGrid::RowsMatch(const std::vector<LAYERREC*>& layers) const
{
    if (layers.size() != RowCount())
        return false;
    for (uint32_t r = 1; r <= RowCount(); ++r)
        if (RecAt(r) != layers[r - 1])
            return false;
    return true;
}

// ---- Opening -------------------------------------------------------------------

bool CLayerGrid::Build(IMObject* container)
{
    m_container = container;
    MsgTo(m_doc, MSG_LayerMarkUsed, nullptr);
    auto* current = static_cast<IMObject*>(MsgTo(m_doc, MSG_LayerGetCur, nullptr));
    m_currentId = current ? MsgU32(current->Msg(MSG_DbId, nullptr)) : 0;
    for (uint32_t id : kButtons)
        if (auto* button = static_cast<IMObject*>(container->Msg(MSG_DbFindChildId, MsgParm(id))))
            button->Msg(MSG_CtlSetNotify, m_owner);
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(container->Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    if (!m_grid)
        return false;
    StartDialogGrid(m_grid, container, m_owner, kColumns, kColCount);
    ClearRows();
    MsgTo(m_doc, MSG_LayerEnum, m_owner);
    FillRows();
    return true;
}

// Used when the grid may have missed notices (a page shown again): the
// current layer too is asked afresh.
void CLayerGrid::Rebuild()
{
    if (!m_grid)
        return;
    auto* current = static_cast<IMObject*>(MsgTo(m_doc, MSG_LayerGetCur, nullptr));
    m_currentId = current ? MsgU32(current->Msg(MSG_DbId, nullptr)) : 0;
    m_going.clear();
    const std::vector<LAYERREC*> layers = TableLayers();
    ClearRows();
    for (LAYERREC* rec : layers)
        AppendRow(rec);
    FillRows();
}

void CLayerGrid::Subscribe()
{
    if (m_subscribed || !m_doc)
        return;
    for (uint32_t id : kNotices) {
        MSGS_SubAdd add{id, m_owner};
        MsgTo(m_doc, MSG_SubAdd, &add);
    }
    m_subscribed = 1;
}

void CLayerGrid::Unsubscribe()
{
    if (!m_subscribed)
        return;
    MsgTo(m_doc, MSG_SubRemove, m_owner);
    m_subscribed = 0;
}

void CLayerGrid::Suspend()
{
    if (m_suspended)
        return;
    StorePendingEdit();
    Unsubscribe();
    m_suspended = 1;
}

void CLayerGrid::Resume()
{
    Subscribe();
    if (m_suspended) {
        m_suspended = 0;
        Rebuild();
    }
}

void CLayerGrid::StorePendingEdit()
{
    if (m_grid)
        m_grid->GridNotifyCurCell();
}

void CLayerGrid::Detach()
{
    if (m_grid)
        m_grid->CtlSetNotify(nullptr);
    m_grid = nullptr;
}

// ---- Host differences ----------------------------------------------------------

void CLayerGrid::Touch()
{
    if (m_host == Host::Dialog)
        MsgTo(m_doc, MSG_DocSetModified, nullptr);
}

void CLayerGrid::RedrawGrid()
{
    if (m_host == Host::Dialog)
        MsgTo(m_container, MSG_CtlDraw, nullptr);
    else if (m_grid)
        m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
}

void CLayerGrid::RedrawAfterCurrent()
{
    if (m_host == Host::Dialog)
        MsgTo(m_container, MSG_CtlDraw, nullptr);
    else if (m_container)
        MsgTo(static_cast<IMObject*>(m_container->Msg(MSG_DbParent, nullptr)), MSG_CtlChanged, MsgParmBool(true));
}

// A copy: the alert box fills resource blocks, which may move the texts.
void CLayerGrid::Alert(uint32_t text)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* found = rsc ? rsc->RscText(text) : nullptr;
    const std::u16string copy(found ? found : u"");
    MSGS_CmdMgrAlert m{copy.c_str()};
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrAlert, &m);
}

void CLayerGrid::LayerChanged(uint32_t id)
{
    MsgTo(m_doc, MSG_LayerChanged, MsgParm(id));
}

void CLayerGrid::Redraw()
{
    MsgTo(m_doc, MSG_DocRedraw, nullptr);
}

// ---- Filling -------------------------------------------------------------------

void CLayerGrid::FillCell(uint32_t row, uint32_t col, bool on, const char16_t* text)
{
    m_grid->GridSetCellText(row, col, on ? text : nullptr);
}

void CLayerGrid::FillRows()
{
    if (!m_grid)
        return;
    m_currentRow = 0;
    for (uint32_t r = 1; r <= RowCount(); ++r) {
        const LAYERREC* rec = RecAt(r);
        m_grid->GridSetReadOnly(r, kColId, true);
        m_grid->GridSetShaded(r, kColId, true);
        m_scratch->StrClear();
        m_scratch->StrAppendInt64(int64_t(rec->id));   // ids are unsigned
        m_grid->GridSetCellText(r, kColId, m_scratch->StrText());
        for (uint32_t c : {kColCurrent, kColHidden, kColLocked, kColPrint})
            m_grid->GridSetClickable(r, c, true);
        if (rec->id == m_currentId)
            m_currentRow = r;
        FillCell(r, kColCurrent, rec->id == m_currentId, u"current");
        FillCell(r, kColHidden, rec->hidden != 0, u"hidden");
        FillCell(r, kColLocked, rec->locked != 0, u"locked");
        FillCell(r, kColPrint, rec->noPrint == 0, u"print");
        m_grid->GridSetCellText(r, kColName, rec->name ? rec->name->StrText() : u"");
        m_grid->GridSetRowLevel(r, rec->level);
    }
}

// The rows after this one with a deeper level are its sub-layers; the
// current layer among them keeps its own state.
void CLayerGrid::PassDown(uint32_t row, bool hidden, bool locked)
{
    if (row <= kFixedRows || row >= RowCount())
        return;
    const LAYERREC* from = RecAt(row);
    for (uint32_t r = row + 1; r <= RowCount() && Level(r) > from->level; ++r) {
        LAYERREC* to = RecAt(r);
        if (to->id == m_currentId)
            continue;
        if (hidden)
            to->hidden = from->hidden;
        if (locked)
            to->locked = from->locked;
    }
    FillRows();
}

// ---- Notices from the document -------------------------------------------------

void* CLayerGrid::OnSubNotify(MSGP)
{
    MPARMPTR(const MSGS_SubNotify*, n);
    if (!n || !m_grid || m_suspended)
        return IM_RTN_NOTHING;
    switch (n->msgId) {
    case MSG_LayerSetCur: OnCurrentNotice(MsgU32(n->parm)); break;
    case MSG_LayerChanged: OnChangedNotice(); break;
    case MSG_LayerAdd: m_going.clear(); break;
    case MSG_IndexSend: OnDeleteNotice(static_cast<const MSGS_IndexSend*>(n->parm)); break;
    }
    return IM_RTN_NOTHING;
}

// Whoever made the layer current, it is shown and unlocked, and so are its
// sub-layers.
void CLayerGrid::OnCurrentNotice(uint32_t id)
{
    Touch();
    LAYERREC* rec = RecById(id);
    m_workId = id;
    const uint32_t row = RowOf(rec);
    if (m_currentRow && m_currentRow <= RowCount())
        FillCell(m_currentRow, kColCurrent, false, nullptr);
    m_currentRow = row;
    m_currentId = id;
    if (row)
        FillCell(row, kColCurrent, true, u"current");
    if (rec) {
        rec->locked = 0;
        if (row)
            FillCell(row, kColLocked, false, nullptr);
        if (rec->hidden) {
            rec->hidden = 0;
            if (row)
                FillCell(row, kColHidden, false, nullptr);
            Redraw();
        }
    }
    PassDown(row, true, true);
    RedrawAfterCurrent();
}

// The table's membership may have changed elsewhere: the rows are then
// rebuilt from the table, else only refilled from their records.
void CLayerGrid::OnChangedNotice()
{
    if (m_busy)
        return;
    const std::vector<LAYERREC*> layers = TableLayers();
    if (!RowsMatch(layers)) {
        ClearRows();
        for (LAYERREC* rec : layers)
            AppendRow(rec);
    }
    FillRows();
    RedrawGrid();
}

// Heard before the layer goes: its row goes now, while the record can still
// be read. Only a permanent layer refuses a delete.
void CLayerGrid::OnDeleteNotice(const MSGS_IndexSend* send)
{
    if (!send || send->msg != MSG_LayerDelete)
        return;
    LAYERREC* rec = RecById(send->slot);
    if (!rec || rec->permanent)
        return;
    m_going.push_back(rec);
    if (const uint32_t row = RowOf(rec)) {
        DropRow(row);
        FillRows();
        RedrawGrid();
    }
}

void* CLayerGrid::OnEnumItem(MSGP)
{
    auto* rec = static_cast<LAYERREC*>(MPPTR);
    if (!rec)
        return IM_RTN_NOTHING;
    if (m_collect)
        m_collect->push_back(rec);
    else
        AppendRow(rec);
    return IM_RTN_NOTHING;
}

// ---- Cells ---------------------------------------------------------------------

void* CLayerGrid::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !m_grid || m_suspended)
        return IM_RTN_NOTHING;
    Touch();
    LAYERREC* rec = RecAt(n->row);
    if (!rec)
        return IM_RTN_NOTHING;
    m_workId = rec->id;
    switch (n->col) {
    case kColName: SetName(n->row); break;
    case kColCurrent:
        m_currentId = rec->id;
        MsgTo(m_doc, MSG_LayerSetCur, MsgParm(rec->id));
        break;
    case kColHidden:
        if (n->row == m_currentRow) {
            Alert(kTextNoHide);
            return IM_RTN_NOTHING;
        }
        ToggleHidden(n->row);
        break;
    case kColLocked:
        if (n->row == m_currentRow) {
            Alert(kTextNoLock);
            return IM_RTN_NOTHING;
        }
        ToggleLocked(n->row);
        break;
    case kColPrint: TogglePrint(n->row); break;
    default: return IM_RTN_NOTHING;
    }
    RedrawGrid();
    return IM_RTN_NOTHING;
}

void CLayerGrid::SetName(uint32_t row)
{
    LAYERREC* rec = RecAt(row);
    const std::u16string typed(m_grid->GridGetCellText(row, kColName));
    if (rec->name)
        rec->name->StrSet(typed.c_str());
    LayerChanged(rec->id);
}

void CLayerGrid::ToggleHidden(uint32_t row)
{
    LAYERREC* rec = RecAt(row);
    rec->hidden = rec->hidden ? 0 : 1;
    LayerChanged(rec->id);
    FillCell(row, kColHidden, rec->hidden != 0, u"hidden");
    PassDown(row, true, false);
    Redraw();
}

void CLayerGrid::ToggleLocked(uint32_t row)
{
    LAYERREC* rec = RecAt(row);
    rec->locked = rec->locked ? 0 : 1;
    LayerChanged(rec->id);
    FillCell(row, kColLocked, rec->locked != 0, u"locked");
    PassDown(row, false, true);
}

// The print switch itself stays with its layer; the pass that follows is
// the lock's, as after locking.
void CLayerGrid::TogglePrint(uint32_t row)
{
    LAYERREC* rec = RecAt(row);
    rec->noPrint = rec->noPrint ? 0 : 1;
    LayerChanged(rec->id);
    FillCell(row, kColPrint, rec->noPrint == 0, u"print");
    PassDown(row, false, true);
}

// The right button opens the document's layer menu; its command comes back
// as script text.
void* CLayerGrid::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    if (!c || !m_grid || m_suspended)
        return IM_RTN_NOTHING;
    m_popupRow = c->row;
    Touch();
    MSGS_WinMgrPopupMenu m{m_grid, m_owner, c->x, c->y, MsgU32(MsgTo(m_doc, MSG_DocGetMenuSet, nullptr)), kLayerMenu};
    // The popup holds itself open; the answer's reference is let go.
    if (auto* popup = static_cast<IMObject*>(MsgTo(pgp[hWinMgr], MSG_WinMgrPopupMenu, &m)))
        popup->Release();
    return IM_RTN_NOTHING;
}

// ---- The popup's commands ------------------------------------------------------

void* CLayerGrid::OnScriptRunText(MSGP)
{
    const auto* text = static_cast<const char16_t*>(MPPTR);
    const uint32_t key = text ? cmdeng::FindKeyword(kPopupKeywords, text) : 0;
    if (!key)
        return IM_RTN_NULL;
    if (!m_grid || m_suspended)
        return IM_RTN_TRUE;
    switch (key) {
    case kKeyNew: NewLayer(std::min(m_popupRow, RowCount())); break;
    case kKeyDelete: DeleteLayer(m_popupRow); break;
    case kKeyNest: Nest(m_popupRow, 1); break;
    case kKeyUnnest: Nest(m_popupRow, -1); break;
    }
    return IM_RTN_TRUE;
}

// The new layer comes after the row's layer, at the top level, made current
// and ready to be named. The table's own notices of the add are this grid's
// doing and are not followed.
void CLayerGrid::NewLayer(uint32_t row)
{
    Touch();
    MSGS_LayerAdd add{u"(new)", 0, row};
    ++m_busy;
    auto* layer = static_cast<IMObject*>(MsgTo(m_doc, MSG_LayerAdd, &add));
    --m_busy;
    auto* rec = layer ? static_cast<LAYERREC*>(layer->Msg(MSG_LayerGetRec, nullptr)) : nullptr;
    if (!rec)
        return;
    m_rows->ArrayInsert(&rec, 1, row);
    m_grid->GridInsertRows(row + 1, 1);
    m_grid->GridSetRowExpanded(row + 1, true);
    m_currentId = rec->id;
    MsgTo(m_doc, MSG_LayerSetCur, MsgParm(rec->id));
    FillRows();
    Redraw();
    RedrawGrid();
    MSGS_GridCurCell cur{row + 1, kColName, 1};
    m_grid->Msg(MSG_GridSetCurCell, &cur);
}

// The used marks are made afresh first: marks left from an earlier count
// would let a layer in use go.
void CLayerGrid::DeleteLayer(uint32_t row)
{
    LAYERREC* rec = RecAt(row);
    if (!rec)
        return;
    Touch();
    if (rec->id == m_currentId)
        return Alert(kTextNoDelete);
    if (rec->permanent)
        return Alert(kTextPermanent);
    MsgTo(m_doc, MSG_LayerMarkUsed, nullptr);
    if (rec->used)
        return Alert(kTextInUse);
    if (!Delete(rec))
        return;
    FillRows();
    Redraw();
    RedrawGrid();
}

bool CLayerGrid::Delete(LAYERREC* rec)
{
    MSGS_IndexSend send{rec->id, MSG_LayerDelete, nullptr};
    if (!MsgU32(MsgTo(m_doc, MSG_IndexSend, &send)))
        return false;
    // The notice of the delete may have taken the row already.
    if (const uint32_t row = RowOf(rec))
        DropRow(row);
    return true;
}

// A layer goes at most one level deeper than the row above it, and never
// above the top.
void CLayerGrid::Nest(uint32_t row, int32_t step)
{
    LAYERREC* rec = RecAt(row);
    if (row <= kFixedRows || !rec)
        return;
    Touch();
    if (step > 0 && rec->level > Level(row - 1))
        return;
    if (step < 0 && rec->level <= 0)
        return;
    rec->level += step;
    FillRows();
    Redraw();
    RedrawGrid();
}

// ---- Buttons -------------------------------------------------------------------

void* CLayerGrid::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || !n->down || !m_grid || m_suspended)
        return IM_RTN_NOTHING;
    if (m_host == Host::Dialog)
        Touch();
    else
        StorePendingEdit();
    switch (n->id) {
    case kHideAllId: SetAll(true, true); break;
    case kShowAllId: SetAll(true, false); break;
    case kLockAllId: SetAll(false, true); break;
    case kUnlockAllId: SetAll(false, false); break;
    case kPurgeId: Purge(); break;
    }
    // Which layer the page names when nothing was changed yet: the current.
    if (m_host == Host::Page)
        LayerChanged(m_workId ? m_workId : m_currentId);
    return IM_RTN_NOTHING;
}

// Hiding and locking leave the current layer as it is; showing and
// unlocking take it too.
void CLayerGrid::SetAll(bool hidden, bool value)
{
    const uint8_t v = value ? 1 : 0;
    ++m_busy;
    for (uint32_t r = 1; r <= RowCount(); ++r) {
        LAYERREC* rec = RecAt(r);
        if (value && rec->id == m_currentId)
            continue;
        uint8_t& field = hidden ? rec->hidden : rec->locked;
        if (field == v)
            continue;
        field = v;
        if (m_host == Host::Dialog)
            LayerChanged(rec->id);
    }
    --m_busy;
    FillRows();
    if (hidden)
        Redraw();
    RedrawGrid();
}

// The used marks are made afresh first, as for a single delete.
void CLayerGrid::Purge()
{
    MsgTo(m_doc, MSG_LayerMarkUsed, nullptr);
    std::vector<LAYERREC*> unused;
    for (uint32_t r = 1; r <= RowCount(); ++r) {
        LAYERREC* rec = RecAt(r);
        if (!rec->permanent && !rec->used && rec->id != m_currentId)
            unused.push_back(rec);
    }
    for (LAYERREC* rec : unused)
        Delete(rec);
    FillRows();
    Redraw();
    RedrawGrid();
}
