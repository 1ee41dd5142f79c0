/*
 * Shows the document's grids in a grid control, one row per grid, with parallel tables of ids and
 * held grid objects indexed by row. Rows are built on first activation and rebuilt after every
 * change the page makes: a rename, a delete, an add or an editor's redraw notice. Each rebuild
 * enumerates the document's grids again through OnEnumItem. Pop-up lists report back to OnChoice,
 * told apart by their ids. Changes of the current grid arrive as subscription notices and move the
 * mark, and a static flag keeps the page's own re-sent change from looping.
 */
#include "pages/CGridsPSPage.h"

#include <drawkit.h>

#include <new>
#include <utility>

#include "basekit/protocol/DlgMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "dialogs/GridHeader.h"
#include "pages/PSPageOpen.h"

namespace {

enum : uint32_t { kColKind = 0, kColName, kColCurrent, kColId, kCols };
constexpr GridColumn kColumns[kCols] = {{u"type", 100}, {u"grid name", 280}, {u"current", 70}, {u"id", 90}};
constexpr const char16_t* kCurrentMark = u"current";
constexpr const char16_t* kNewGridName = u"(new grid name)";

constexpr char16_t kRowList[] = u"Delete Grid\0Continue\0Edit Grid\0";
// List entries count from 1: Delete Grid is 1, Continue 2 and Edit Grid 3, so Continue does
// nothing.
constexpr int32_t kRowDelete = 1;
constexpr int32_t kRowEdit = 3;
// The kinds are offered in another order than their numbers, with "Cancel"
// among them.
constexpr char16_t kAddList[] = u"Rectangular\0Circular\0Cancel\0Angular\0Hexagonal\0";
constexpr uint32_t kNoKind = 0xFFFFFFFFu;
// Maps a list index to a grid kind: index 1 Rectangular gives 0, 2 Circular 1, 3 Cancel none, 4
// Angular 2 and 5 Hexagonal 3, while index 0 gives none.
constexpr uint32_t kKindOfChoice[] = {kNoKind, 0, 1, kNoKind, 2, 3};

// An editor tells its asker of every change, and of its end.
constexpr CRelay::Route kEditorRoutes[] = {{MSG_DlgEditRedraw, MSG_DlgEditRedraw, CRelay::Take::kPass},
                                           {MSG_DlgEnd, 0, CRelay::Take::kEnd}};

// Names the kinds 0 to 3 for the kind column; any other number shows as Unknown.
const char16_t* KindText(uint32_t kind)
{
    switch (kind) {
    case 0: return u"Rectangular";
    case 1: return u"Circular";
    case 2: return u"Angled";
    case 3: return u"Hexagonal";
    }
    return u"Unknown";
}

// Raises a flag for the time of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

bool CGridsPSPage::s_inCurNotice = false;

IPSPage* MakeGridsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CGridsPSPage(doc, sheet);
}

CGridsPSPage::CGridsPSPage(IDocFile* doc, IPSheetCtl* sheet) : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    // The relay routes editors' redraw notices back to this page as MSG_DlgEditRedraw, which
    // OnEditRedraw handles.
    m_editAsker.Reset(CRelay::ToAsker(this, kEditorRoutes));
    OpenPSPage(this, m_sheet, m_name, u"Grids", kLayout);
}

// The subscription ends with the page, and editors still open tell it
// nothing more (the relay is detached as the page lets go of it).
CGridsPSPage::~CGridsPSPage()
{
    if (m_subscribed)
        MsgTo(m_doc, MSG_SubRemove, static_cast<IMObject*>(this));
}

void* CGridsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_SubNotify: return OnSubNotify(MPPTR);
    case MSG_GridEnumItem: return OnEnumItem(MPPTR);
    case MSG_CtlSelectorNotify: return OnChoice(MPPTR);
    case MSG_DlgEditRedraw: return OnEditRedraw();
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return IM_RTN_NOTHING;
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

void* CGridsPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    if (!m_firstActivation)
        return IM_RTN_NOTHING;
    // The add button reports its presses to OnButton.
    MsgTo(static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(kAddId))), MSG_CtlSetNotify, this);
    BuildRows();
    m_firstActivation = 0;
    MSGS_SubAdd sub{MSG_GridSetCur, this};
    MsgTo(m_doc, MSG_SubAdd, &sub);
    // Recorded only when there is a document, so the destructor unsubscribes only what was
    // subscribed.
    m_subscribed = m_doc ? 1 : 0;
    return IM_RTN_NOTHING;
}

void CGridsPSPage::BuildRows()
{
    m_curId = MsgU32(MsgTo(m_doc, MSG_GridGetCurId));
    if (!m_grid)
        m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    // The tables are reset even when the control is missing, so IsGridRow then refuses every row.
    // The empty header entry keeps both tables aligned by row.
    m_rowIds.assign(1, 0);
    m_rowGrids.clear();
    m_rowGrids.emplace_back();
    m_markedRow = -1;
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    m_grid->GridReset();
    StartSheetGrid(m_grid, kColumns, kCols);
    MsgTo(m_doc, MSG_GridEnum, static_cast<IMObject*>(this));
}

void* CGridsPSPage::OnEnumItem(MSGP)
{
    auto* grid = static_cast<IMObject*>(MPPTR);
    if (!grid || !m_grid)
        return IM_RTN_NOTHING;
    // Appended after the rows so far: with the header and two grids listed, the next grid goes to
    // row 3.
    const uint32_t row = uint32_t(m_rowIds.size());
    const uint32_t id = MsgU32(grid->Msg(MSG_DbId, nullptr));
    m_grid->GridInsertRows(row, 1);
    m_grid->GridSetCellUInt(row, kColId, id);
    m_grid->GridSetReadOnly(row, kColId, true);
    m_grid->GridSetShaded(row, kColId, true);
    auto* name = static_cast<IStr*>(grid->Msg(MSG_EntItemName, nullptr));
    m_grid->GridSetCellText(row, kColName, name ? name->StrText() : u"");
    m_grid->GridSetClickable(row, kColCurrent, true);
    m_grid->GridSetCellText(row, kColKind, KindText(MsgU32(grid->Msg(MSG_GridGetKind, nullptr))));
    m_grid->GridSetReadOnly(row, kColKind, true);
    m_grid->GridSetShaded(row, kColKind, true);
    m_rowIds.push_back(id);
    // A reference is taken for the row's entry in m_rowGrids.
    grid->AddRef();
    m_rowGrids.emplace_back(grid);
    if (id == m_curId) {
        Mark(row, true);
        m_markedRow = int32_t(row);
    }
    return IM_RTN_NOTHING;
}

void CGridsPSPage::Mark(uint32_t row, bool on)
{
    m_grid->GridSetCellText(row, kColCurrent, on ? kCurrentMark : u"");
    m_grid->GridSetCellFlag(MSG_GridSetCellBit800, row, kColCurrent, on);
}

void CGridsPSPage::Rebuild()
{
    BuildRows();
    if (m_grid)
        m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
}

void* CGridsPSPage::OnEditRedraw()
{
    Rebuild();
    return IM_RTN_NOTHING;
}

void* CGridsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !m_grid || n->grid != m_grid || !IsGridRow(n->row))
        return IM_RTN_NOTHING;
    if (n->col == kColName) {
        const char16_t* text = m_grid->GridGetCellText(n->row, kColName);
        // The rename goes to the row's held grid object, and the rebuild shows the name the grid
        // reports back.
        MsgTo(m_rowGrids[n->row].Get(), MSG_GridSetName, const_cast<char16_t*>(text ? text : u""));
        Rebuild();
    } else if (n->col == kColCurrent) {
        // Only the document is told here; the mark moves when its subscription notice reaches
        // OnSubNotify.
        MsgTo(m_doc, MSG_GridSetCur, MsgParm(m_rowIds[n->row]));
    }
    return IM_RTN_NOTHING;
}

// A change of the current grid, made here or elsewhere, moves the mark; a
// mark left from an earlier notice goes as well, so that one row is marked.
void* CGridsPSPage::OnSubNotify(MSGP)
{
    MPARMPTR(const MSGS_SubNotify*, n);
    if (!n || n->msgId != MSG_GridSetCur || s_inCurNotice || !m_grid)
        return IM_RTN_NOTHING;
    const uint32_t id = MsgU32(n->parm);
    // The search starts at row 1, past the header: with ids [0, 7, 9], a notice for grid 9 finds
    // row 2, and an id that is not listed is ignored.
    uint32_t row = 1;
    while (row < m_rowIds.size() && m_rowIds[row] != id)
        ++row;
    if (row >= m_rowIds.size())
        return IM_RTN_NOTHING;
    // Held until return, so a notice that the re-sent change brings back finds the flag set and is
    // dropped.
    FlagScope guard(s_inCurNotice);
    if (m_markedRow > 0 && uint32_t(m_markedRow) < m_rowIds.size())
        Mark(uint32_t(m_markedRow), false);
    m_markedRow = int32_t(row);
    Mark(row, true);
    m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
    MsgTo(m_doc, MSG_GridSetCur, MsgParm(id));
    return IM_RTN_NOTHING;
}

void* CGridsPSPage::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    if (!c || !m_grid || c->grid != m_grid || !IsGridRow(c->row))
        return IM_RTN_NOTHING;
    ObjRef<IControl> list(MakePopupSelR(kRowListId, this, m_grid, c->x, c->y, kRowList, nullptr, MsgParm(c->row)));
    // The list opens on Continue, the entry that does nothing.
    if (list)
        list->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(u"Continue"));
    return IM_RTN_NOTHING;
}

void* CGridsPSPage::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Only a press of the add button opens the list; the release is ignored.
    if (!n || n->id != kAddId || !n->down)
        return IM_RTN_NOTHING;
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt));
    // Without the grid control, the list is owned by the page itself.
    auto* owner = m_grid ? static_cast<IControl*>(m_grid) : static_cast<IControl*>(this);
    ObjRef<IControl> list(
        MakePopupSelR(kAddListId, this, owner, at ? at->x : 0, at ? at->y : 0, kAddList, nullptr, nullptr));
    if (list)
        list->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(u"Cancel"));
    return IM_RTN_NOTHING;
}

void* CGridsPSPage::OnChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    if (n->id == kRowListId) {
        const uint32_t row = MsgU32(n->value2);
        if (!IsGridRow(row))
            return IM_RTN_NOTHING;
        // Held: the delete may take the grid out of the table.
        IMObject* grid = m_rowGrids[row].Get();
        if (n->index == kRowDelete) {
            MsgTo(grid, MSG_GridDelete);
            // The rebuild drops the deleted grid's row and the reference that row held.
            Rebuild();
        } else if (n->index == kRowEdit) {
            OpenEditor(grid);
        }
    } else if (n->id == kAddListId) {
        // An index outside the table counts as no kind, like Cancel.
        const uint32_t kind = n->index >= 0 && size_t(n->index) < std::size(kKindOfChoice) ? kKindOfChoice[n->index]
                                                                                          : kNoKind;
        if (kind == kNoKind)
            return IM_RTN_NOTHING;
        MSGS_GridAdd add{kind, kNewGridName, 0, 0xFFFFFFFFu};
        auto* grid = static_cast<IMObject*>(MsgTo(m_doc, MSG_GridAdd, &add));
        // Held across the rebuild, which drops the references the rows held, so the editor can
        // open on the new grid.
        ObjRef<IMObject> made;
        if (grid) {
            grid->AddRef();
            made.Reset(grid);
        }
        Rebuild();
        if (made)
            OpenEditor(made.Get());
    }
    return IM_RTN_NOTHING;
}

// The editor tells the relay of its changes, which it passes on to the page
// as long as the page lives.
void CGridsPSPage::OpenEditor(IMObject* grid)
{
    auto* entity = dynamic_cast<IEntity*>(grid);
    if (!entity || !m_editAsker)
        return;
    // Held before the editor can first speak to it; an editor that was not
    // made never ends, and gives its hold back here.
    m_editAsker->Join();
    // The relay is the editor's asker, so the editor's notices reach this page through the relay.
    if (!MakeDlgEntEdit(entity, m_editAsker.Get()))
        m_editAsker->Release();
}
