/*
 * Runs a property-sheet page that lists the drawing's sheets in a data grid and edits them. Row 0
 * holds the column titles, and each grid row r from 1 on stands for m_sheets[r - 1], an entry that
 * keeps one reference to its sheet; every insertion and removal changes both together. The first
 * activation finds the buttons and the grid and asks the document to enumerate its sheets, each of
 * which comes back as MSG_DocEnumSheetsItem; FillGrid then writes every cell from the sheets'
 * state. Cell edits, buttons, popup commands (arriving as script text) and the delete dialog's
 * answer all arrive through Msg.
 */
#include "pages/CKvwSheetsPSPage.h"

#include <new>
#include <string>

#include <drawkit.h>

#include "pages/KvwPageBuild.h"

namespace {

constexpr uint32_t kLayoutSheetsPage = 910;
constexpr uint32_t kGridId = 801;
constexpr uint32_t kSheetsPopupMenu = 119;
// The order matters: m_buttons follows it, so m_buttons[5] and m_buttons[6] are the pages and
// layers buttons that OnButton redraws.
constexpr uint32_t kButtonIds[7] = {810, 811, 812, 813, 816, 817, 818};
enum : uint32_t {
    kBtnHideAll = 810,
    kBtnShowAll = 811,
    kBtnLockAll = 812,
    kBtnUnlockAll = 813,
    kBtnAddSheet = 816,
    kBtnPages = 817,
    kBtnLayers = 818,
};
enum : uint32_t {
    kColName = 0,
    kColCurrent = 1,
    kColHidden = 2,
    kColLocked = 3,
    kColOverlay = 4,
    kColPrint = 5,
    kColId = 6,
    kColCount = 7,
};
constexpr int32_t kColWidths[kColCount] = {232, 57, 50, 50, 54, 40, 46};
constexpr const char16_t* kColTitles[kColCount] = {u"name", u"current", u"hidden", u"locked",
                                                   u"overlay", u"print", u"id"};
// The query and the setter of each clickable state column from "hidden" on.
struct StateColumn {
    uint32_t get;
    uint32_t set;
};
// Ordered like the columns hidden, locked, overlay and print, so column col uses kStates[col -
// kColHidden].
constexpr StateColumn kStates[] = {
    {MSG_EntSheetHidden, MSG_EntSetSheetHidden},
    {MSG_EntSheetLocked, MSG_EntSetSheetLocked},
    {MSG_EntSheetFlag4, MSG_EntSetSheetFlag4},
    {MSG_EntSheetPrint, MSG_EntSetSheetPrint},
};
constexpr uint32_t kRscCantDeleteProtected = 518;
constexpr uint32_t kRscCantHideCurrent = 519;
constexpr uint32_t kRscCantLockCurrent = 520;
constexpr uint32_t kRscCantDeleteLocked = 521;
// The popup's commands.
constexpr char16_t kCommands[] = u"NEWSHEET;\0DELSHEET;\0";
enum : uint32_t { kCmdNewSheet = 1, kCmdDelSheet = 2 };

// A null object counts as false, so callers may pass a missing sheet.
bool SheetAsk(IMObject* o, uint32_t id)
{
    return o && MsgBool(o->Msg(id, nullptr));
}

const char16_t* SheetName(IMObject* sheet)
{
    const auto* name = static_cast<const char16_t*>(sheet->Msg(MSG_EntSheetName, nullptr));
    // A sheet without a name shows as an empty string, and it compares as one in NameInUse.
    return name ? name : u"";
}

} // namespace

IPSPage* MakeKvwSheetsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    // No page is made without a sheet control; the nothrow new gives null when allocation fails.
    return new (std::nothrow) CKvwSheetsPSPage(doc, sheet);
}

CKvwSheetsPSPage::CKvwSheetsPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    m_scratch.Reset(MakeStr());
    m_gridColor = MsgU32(m_sheet->Msg(MSG_CtlGetColor4, nullptr));
    // m_pagesMode is kept as 0 or 1 because both mode buttons are bound to it in WireUp.
    m_pagesMode = MsgBool(MsgTo(m_doc, MSG_DocGetHideOtherSheets)) ? 1 : 0;
    KvwBuildPage(this, m_sheet, &m_name, u"Sheets", kLayoutSheetsPage);
}

CKvwSheetsPSPage::~CKvwSheetsPSPage() = default;

void* CKvwSheetsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_DlgAskResult: return OnAskResult(MPPTR);
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return OnDeactivate();
    case MSG_ScriptRunText: return OnScriptText(MPPTR);
    case MSG_DocEnumSheetsItem: return OnEnumItem(MPPTR);
    case MSG_DocSetCurSheet: return OnSetCurSheet(MPPTR);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    // Messages not handled above go to the CControl base only for the two classes tested here;
    // every other message answers null.
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_NULL;
}

// ---------------------------------------------------------------------------
// Rows and sheets.

IMObject* CKvwSheetsPSPage::SheetOfRow(uint32_t row)
{
    // Row 0 is the title row and gives null, as does any row past the list; row 1 is m_sheets[0].
    return row >= 1 && row <= m_sheets.size() ? m_sheets[row - 1].Get() : nullptr;
}

uint32_t CKvwSheetsPSPage::SheetId(IMObject* sheet)
{
    return sheet ? MsgU32(sheet->Msg(MSG_EntGetId, nullptr)) : 0;
}

// A sheet a command deleted is erased or out of the tree; the page's own
// reference only keeps its memory.
bool CKvwSheetsPSPage::InDocument(IMObject* sheet)
{
    return sheet && !SheetAsk(sheet, MSG_DbIsErased) && sheet->Msg(MSG_DbParent, nullptr);
}

void CKvwSheetsPSPage::RemoveRow(uint32_t row)
{
    if (row < 1 || row > m_sheets.size())
        return;
    // The list entry goes first, then the same grid row; because of the title row, list index row
    // - 1 and grid row row refer to the same sheet.
    m_sheets.erase(m_sheets.begin() + (row - 1));
    if (m_grid)
        m_grid->GridDeleteRows(row, 1);
}

void CKvwSheetsPSPage::DropVanished()
{
    // Walks from the last row down so that removing a row never shifts a row not yet checked; with
    // three rows and row 2 gone, row 3 has already been seen.
    for (uint32_t row = uint32_t(m_sheets.size()); row >= 1; --row) {
        if (!InDocument(m_sheets[row - 1].Get()))
            RemoveRow(row);
    }
}

void CKvwSheetsPSPage::RedrawDoc()
{
    MsgTo(m_doc, MSG_DocRedraw);
}

void CKvwSheetsPSPage::RedrawGrid()
{
    MsgTo(m_grid, MSG_CtlChanged, MsgParmBool(true));
}

void CKvwSheetsPSPage::Alert(uint32_t textId)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // No alert is shown when the resource manager or the text is missing.
    MSGS_CmdMgrAlert m{rsc ? rsc->RscText(textId) : nullptr};
    if (m.text)
        MsgTo(pgp[hCmdMgr], MSG_CmdMgrAlert, &m);
}

// ---------------------------------------------------------------------------
// Wiring up and filling.

void* CKvwSheetsPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    // Once m_firstActivation is cleared, later activations keep the grid, the buttons and the
    // sheet list as they are.
    if (m_firstActivation) {
        m_firstActivation = 0;
        WireUp();
    }
    MsgTo(m_doc, MSG_DocSetModified);
    return IM_RTN_NOTHING;
}

void CKvwSheetsPSPage::WireUp()
{
    m_curId = SheetId(static_cast<IMObject*>(MsgTo(m_doc, MSG_DocGetCurSheetObj)));
    // A button that is not found is skipped and gets no notify target.
    for (size_t i = 0; i < std::size(kButtonIds); ++i) {
        m_buttons[i] = AsView<IControl>(static_cast<IMObject*>(DbFindChildId(kButtonIds[i])));
        if (!m_buttons[i])
            continue;
        m_buttons[i]->CtlSetNotify(this);
        if (kButtonIds[i] == kBtnPages || kButtonIds[i] == kBtnLayers)
            m_buttons[i]->Msg(MSG_BtnBindVar, &m_pagesMode);
    }
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(DbFindChildId(kGridId)));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    m_grid->Msg(MSG_CtlSetColor4, MsgParm(m_gridColor));
    m_grid->GridInsertCols(0, kColCount);
    // The columns and the title row are inserted before any of their cells are set.
    m_grid->GridInsertRows(0, 1);
    for (uint32_t col = 0; col < kColCount; ++col) {
        m_grid->GridSetColWidth(col, kColWidths[col]);
        m_grid->GridSetCellText(0, col, kColTitles[col]);
        m_grid->GridSetReadOnly(0, col, true);
        m_grid->GridSetShaded(0, col, true);
    }
    // The list is rebuilt from the document: each enumerated sheet arrives in OnEnumItem and adds
    // its row, so FillGrid sees the rows and the list in step.
    m_sheets.clear();
    MsgTo(m_doc, MSG_DocEnumSheets, static_cast<IMObject*>(this));
    FillGrid();
}

void* CKvwSheetsPSPage::OnEnumItem(MSGP)
{
    MPARMPTR(IMObject*, sheet);
    if (!sheet)
        return IM_RTN_NOTHING;
    // The added reference is the one the new m_sheets entry keeps until its row is removed.
    sheet->AddRef();
    m_sheets.emplace_back(sheet);
    if (m_grid)
        m_grid->GridInsertRows(uint32_t(-1), 1);
    return IM_RTN_NOTHING;
}

void CKvwSheetsPSPage::FillGrid()
{
    if (!m_grid)
        return;
    // Sheets that have left the document lose their rows before any cell is written.
    DropVanished();
    m_curRow = 0;
    m_curId = SheetId(static_cast<IMObject*>(MsgTo(m_doc, MSG_DocGetCurSheetObj)));
    for (uint32_t row = 1; row <= m_sheets.size(); ++row) {
        IMObject* sheet = m_sheets[row - 1].Get();
        const uint32_t id = SheetId(sheet);
        m_scratch->StrClear();
        m_scratch->StrAppendInt(int32_t(id));
        m_grid->GridSetCellText(row, kColId, m_scratch->StrText());
        m_grid->GridSetReadOnly(row, kColId, true);
        m_grid->GridSetShaded(row, kColId, true);
        // The common sheet's name cell is made read-only and carries the cell bit set here.
        const bool common = SheetAsk(sheet, MSG_EntSheetFlag7);
        m_grid->GridSetReadOnly(row, kColName, common);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit400, row, kColName, common);
        // An id of 0 never marks a row as current; m_curRow stays 0 when no row matches.
        const bool current = id != 0 && id == m_curId;
        if (current)
            m_curRow = row;
        m_grid->GridSetClickable(row, kColCurrent, true);
        m_grid->GridSetCellText(row, kColCurrent, current ? kColTitles[kColCurrent] : u"");
        // k runs from 0 to 3 over columns 2 to 5; a cell shows its column title when the state is
        // on, so a locked sheet shows "locked" in column 3.
        for (uint32_t k = 0; k < std::size(kStates); ++k) {
            const uint32_t col = kColHidden + k;
            m_grid->GridSetClickable(row, col, true);
            m_grid->GridSetCellText(row, col, SheetAsk(sheet, kStates[k].get) ? kColTitles[col] : u"");
        }
        m_grid->GridSetCellText(row, kColName, SheetName(sheet));
    }
}

// ---------------------------------------------------------------------------
// Editing a row.

bool CKvwSheetsPSPage::NameInUse(uint32_t row, const char16_t* name)
{
    IMObject* svc = pgp[hServices];
    for (uint32_t r = 1; r <= m_sheets.size(); ++r) {
        // A row is not compared with itself; without the services object nothing is compared and
        // no name counts as in use.
        if (r == row || !svc)
            continue;
        MSGS_SvcWCmpI cmp{SheetName(m_sheets[r - 1].Get()), name};
        if (MsgI32(svc->Msg(MSG_SvcWCmpI, &cmp)) == 0)
            return true;
    }
    return false;
}

void* CKvwSheetsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    IMObject* sheet = n && m_grid ? SheetOfRow(n->row) : nullptr;
    if (!sheet)
        return IM_RTN_NOTHING;
    m_editRow = n->row;
    m_editCol = n->col;
    // hold keeps the sheet alive while the edit is handled.
    ObjRef<IMObject> hold((sheet->AddRef(), sheet));
    const bool onCurrent = n->row == m_curRow && m_curRow != 0;
    switch (n->col) {
    case kColName: {
        const std::u16string typed(m_grid->GridGetCellText(n->row, kColName) ? m_grid->GridGetCellText(n->row, kColName)
                                                                               : u"");
        // On a clash, FillGrid writes the sheet's stored name back over the typed one.
        if (NameInUse(n->row, typed.c_str())) {
            MakeDlgAlert(u"Sheet name already in use", typed.c_str(), nullptr);
            FillGrid();
            RedrawDoc();
        } else {
            sheet->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(typed.c_str()));
        }
        break;
    }
    // Clicking the current column of the current sheet clears the current sheet; on any other row,
    // that sheet becomes current. Both go through OnSetCurSheet.
    case kColCurrent: Msg(MSG_DocSetCurSheet, onCurrent ? nullptr : sheet); break;
    case kColHidden:
        // The current sheet cannot be hidden; the same rule holds for locking below.
        if (onCurrent)
            Alert(kRscCantHideCurrent);
        else
            Flip(n->row, n->col);
        break;
    case kColLocked:
        if (onCurrent)
            Alert(kRscCantLockCurrent);
        else
            Flip(n->row, n->col);
        break;
    case kColOverlay:
    case kColPrint: Flip(n->row, n->col); break;
    }
    RedrawGrid();
    return IM_RTN_NOTHING;
}

void CKvwSheetsPSPage::Flip(uint32_t row, uint32_t col)
{
    IMObject* sheet = SheetOfRow(row);
    // Only columns 2 to 5 reach here, which keeps the index within kStates.
    const StateColumn& s = kStates[col - kColHidden];
    // The new state is the opposite of what the sheet reports, not of the cell's text.
    const bool on = !SheetAsk(sheet, s.get);
    sheet->Msg(s.set, MsgParmBool(on));
    m_grid->GridSetCellText(row, col, on ? kColTitles[col] : u"");
    if (col == kColHidden)
        RedrawDoc();
}

void* CKvwSheetsPSPage::OnSetCurSheet(MSGP)
{
    // The document changes first; FillGrid then moves the current mark to the new row.
    MsgTo(m_doc, MSG_DocSetCurSheet, MPPTR);
    RedrawDoc();
    FillGrid();
    RedrawGrid();
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Buttons and the popup.

void CKvwSheetsPSPage::ForEachSheet(uint32_t setId, bool on, bool skipCurrent)
{
    for (const auto& s : m_sheets) {
        // skipCurrent leaves the current sheet alone (hide all, lock all); when there is no
        // current sheet, m_curId is 0 and every sheet is set.
        if (skipCurrent && SheetId(s.Get()) == m_curId && m_curId != 0)
            continue;
        s->Msg(setId, MsgParmBool(on));
    }
}

void* CKvwSheetsPSPage::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // Only the press reaches the actions; a release is ignored.
    if (!n || !n->down)
        return IM_RTN_NOTHING;
    if (m_grid)
        m_grid->GridNotifyCurCell();
    DropVanished();
    switch (n->id) {
    case kBtnHideAll: ForEachSheet(MSG_EntSetSheetHidden, true, true); FillGrid(); RedrawDoc(); break;
    case kBtnShowAll: ForEachSheet(MSG_EntSetSheetHidden, false, false); FillGrid(); RedrawDoc(); break;
    case kBtnLockAll: ForEachSheet(MSG_EntSetSheetLocked, true, true); FillGrid(); break;
    case kBtnUnlockAll: ForEachSheet(MSG_EntSetSheetLocked, false, false); FillGrid(); break;
    // Passing the list size appends the new sheet after the last row.
    case kBtnAddSheet: AddSheetAfter(uint32_t(m_sheets.size())); break;
    case kBtnPages:
    case kBtnLayers:
        // The document's hide-other-sheets setting follows m_pagesMode, the variable both mode
        // buttons are bound to; then both buttons are redrawn.
        MsgTo(m_doc, MSG_DocSetHideOtherSheets, MsgParmBool(m_pagesMode != 0));
        for (IControl* b : {m_buttons[5], m_buttons[6]})
            MsgTo(b, MSG_CtlDraw);
        break;
    // An unknown button returns before the grid redraw.
    default: return IM_RTN_NOTHING;
    }
    RedrawGrid();
    return IM_RTN_NOTHING;
}

void* CKvwSheetsPSPage::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    if (!c)
        return IM_RTN_NOTHING;
    // The clicked row is kept for the popup's command, which arrives later as script text in
    // OnScriptText.
    m_clickedRow = c->row;
    MSGS_WinMgrPopupMenu m{m_grid, this, c->x, c->y, MsgU32(MsgTo(m_doc, MSG_DocGetMenuSet)), kSheetsPopupMenu};
    // The popup holds itself open; the answer's reference is let go.
    if (auto* popup = static_cast<IMObject*>(MsgTo(pgp[hWinMgr], MSG_WinMgrPopupMenu, &m)))
        popup->Release();
    return IM_RTN_NOTHING;
}

void* CKvwSheetsPSPage::OnScriptText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    IMObject* svc = pgp[hServices];
    if (!text || !svc)
        return MRTNVAL(0);
    MSGS_SvcFindStr find{kCommands, text};
    switch (MsgU32(svc->Msg(MSG_SvcFindStr, &find))) {
    // 1 is returned when a command was run, 0 otherwise.
    case kCmdNewSheet: AddSheetAfter(m_clickedRow); return MRTNVAL(1);
    case kCmdDelSheet: DeleteRow(m_clickedRow); return MRTNVAL(1);
    }
    return MRTNVAL(0);
}

// ---------------------------------------------------------------------------
// Adding and deleting.

void CKvwSheetsPSPage::AddSheetAfter(uint32_t row)
{
    // A row past the end is clamped, so the new sheet goes last.
    if (row > m_sheets.size())
        row = uint32_t(m_sheets.size());
    MSGS_DocNewSheet make{u"(new)", 0};
    auto* sheet = static_cast<IMObject*>(MsgTo(m_doc, MSG_DocNewSheet, &make));
    if (!sheet)
        return;
    // Row 0 places the sheet at the top of the list without MSG_DbInsAfter; row 2 puts it after
    // m_sheets[1], at index 2 and grid row 3.
    if (row != 0)
        sheet->Msg(MSG_DbInsAfter, m_sheets[row - 1].Get());
    sheet->AddRef();
    m_sheets.emplace(m_sheets.begin() + row, sheet);
    if (m_grid)
        m_grid->GridInsertRows(row + 1, 1);
    // The new sheet becomes current; FillGrid then marks its row, and the cursor is put on its
    // name cell.
    MsgTo(m_doc, MSG_DocSetCurSheet, sheet);
    m_curId = SheetId(sheet);
    FillGrid();
    RedrawDoc();
    RedrawGrid();
    if (m_grid)
        m_grid->GridSetCurCell(row + 1, kColName, true);
}

void CKvwSheetsPSPage::DeleteRow(uint32_t row)
{
    IMObject* sheet = SheetOfRow(row);
    if (!sheet)
        return;
    ObjRef<IMObject> hold((sheet->AddRef(), sheet));
    // The current sheet stops being current before the checks below, whether or not the deletion
    // then goes ahead.
    if (SheetId(sheet) != 0 && SheetId(sheet) == m_curId) {
        MsgTo(m_doc, MSG_DocSetCurSheet, nullptr);
        m_curId = 0;
    }
    // Three kinds of sheet are refused, each with its own message: flag 6, locked, and flag 7, the
    // common sheet.
    if (SheetAsk(sheet, MSG_EntSheetFlag6)) {
        Alert(kRscCantDeleteProtected);
        return;
    }
    if (SheetAsk(sheet, MSG_EntSheetLocked)) {
        Alert(kRscCantDeleteLocked);
        return;
    }
    if (SheetAsk(sheet, MSG_EntSheetFlag7)) {
        MakeDlgAlert(u"Cannot Delete This Sheet", u"The COMMON sheet can never be deleted", nullptr);
        return;
    }
    std::u16string question(u"Is it OK to delete this sheet:\n\n");
    question += SheetName(sheet);
    question += u"\n\nAND ALL OF ITS CONTENTS?";
    // The deletion waits for the dialog's answer, which returns to this page as MSG_DlgAskResult.
    IDialog* ask = MakeDlgAsk(this, nullptr, u"CAUTION!", question.c_str());
    if (!ask)
        return;   // without the box no answer comes: nothing is pending
    ask->DlgAskSetup(DLGASKITEM_BUTTON120, u"Delete");
    ask->DlgAskSetup(DLGASKITEM_BUTTON130, u"No");
    // The hold reference moves into m_pending; a second delete before an answer replaces the
    // pending sheet.
    m_pending.Reset(hold.Detach());
}

void* CKvwSheetsPSPage::OnAskResult(MSGP)
{
    MPARMPTR(const MSGS_DlgAskResult*, m);
    // The pending sheet is taken out for any answer, so any button but Delete releases it with
    // nothing deleted.
    ObjRef<IMObject> pending(m_pending.Detach());
    if (!m || !pending || m->code != DLGASK_BUTTON120)
        return IM_RTN_NOTHING;
    // A sheet that left the document meanwhile is not deleted twice.
    for (uint32_t row = 1; row <= m_sheets.size(); ++row) {
        if (m_sheets[row - 1].Get() != pending.Get())
            continue;
        RemoveRow(row);
        if (InDocument(pending.Get()))
            pending->Release();   // the document's reference: the sheet and its contents go
        FillGrid();
        RedrawDoc();
        RedrawGrid();
        break;
    }
    return IM_RTN_NOTHING;
}

void* CKvwSheetsPSPage::OnDeactivate()
{
    // The page takes itself off the document with MSG_SubRemove before the grid's current cell is
    // notified.
    MsgTo(m_doc, MSG_SubRemove, static_cast<IMObject*>(this));
    if (m_grid)
        m_grid->GridNotifyCurCell();
    return IM_RTN_NOTHING;
}
