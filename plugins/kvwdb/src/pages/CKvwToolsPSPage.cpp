/*
 * Hosts the drawing-tools panel on a property-sheet page and passes the sheet's messages to it:
 * button, cell and selector notices go to the panel, and when it writes a change the current grid
 * object hears MSG_EntDataChanged. The panel binds its buttons and builds its grid only on the
 * first activation. A click on a colour row opens a colour dialog with a cell record from the
 * system object; the answer that carries that record writes the colour into the cell and the
 * field. Deactivation, destruction and a new colour click close any open dialog and free its
 * record first.
 */
#include "pages/CKvwToolsPSPage.h"

#include <new>
#include <utility>

#include <drawkit.h>

#include "pages/KvwPageBuild.h"

namespace {

constexpr uint32_t kLayoutToolsPage = 901;
enum : uint32_t {
    kTypeColor = 60,
};

} // namespace

// Without a sheet no page is made; the constructor joins the page to the sheet.
IPSPage* MakeKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CKvwToolsPSPage(doc, sheet);
}

CKvwToolsPSPage::CKvwToolsPSPage(IDocFile* doc, IPSheetCtl* sheet)
    : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet), m_panel(doc)
{
    KvwBuildPage(this, m_sheet, &m_name, u"Drawing Tools", kLayoutToolsPage);
}

CKvwToolsPSPage::~CKvwToolsPSPage()
{
    // An open dialog still holds its cell record, which closing it here frees.
    CloseColorDialog();
}

void* CKvwToolsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return OnDeactivate();
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_DlgColorResult: return OnColorResult(MPPTR);
    }
    return MSGFWDBASE(CControl, MSGID);
}

// ---------------------------------------------------------------------------
// Building.

void* CKvwToolsPSPage::OnActivate(MSGP)
{
    // Every activation passes its parameter on as MSG_CtlSetDraw; the panel is bound and built
    // once, with the sheet's MSG_CtlGetColor4 value.
    Msg(MSG_CtlSetDraw, MPPTR);
    if (m_firstActivation) {
        m_firstActivation = 0;
        const uint32_t color4 = MsgU32(m_sheet->Msg(MSG_CtlGetColor4, nullptr));
        m_panel.BindButtons(this, this, &color4);
        m_panel.BuildGrid(this, this, true);
    }
    MsgTo(m_doc, MSG_DocSetModified);
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// The switches and the current grid's fields.

void* CKvwToolsPSPage::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (n)
        m_panel.ApplyButton(n->id);
    return IM_RTN_NOTHING;
}

// The grid recomputes what follows from its settings, whichever changed.
void* CKvwToolsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Only edits in the second column are applied, and the grid object hears of it only when the
    // panel reports the cell written.
    if (!n || n->col != 1)
        return IM_RTN_NOTHING;
    if (m_panel.ApplyCell(n->row, this) != CDwgToolsPanel::Edit::Written)
        return IM_RTN_NOTHING;
    MsgTo(m_panel.CurGrid(), MSG_EntDataChanged);
    m_panel.ShowChange();
    return IM_RTN_NOTHING;
}

void* CKvwToolsPSPage::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    // The selector's value2 is read back as a 32-bit number for the panel; the change is shown
    // even when the panel reports nothing applied.
    if (m_panel.ApplyChoice(uint32_t(reinterpret_cast<uintptr_t>(n->value2)), n->index))
        MsgTo(m_panel.CurGrid(), MSG_EntDataChanged);
    m_panel.ShowChange();
    return IM_RTN_NOTHING;
}

// ---------------------------------------------------------------------------
// Colours.

void* CKvwToolsPSPage::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    const MDMFIELD* f = c ? m_panel.FieldOfRow(c->row) : nullptr;
    // Only a colour-typed field with data behind it opens the dialog, and only while the system
    // object exists to allocate the record.
    if (!f || f->type != kTypeColor || !f->data || !KvSystem())
        return IM_RTN_NOTHING;
    // A dialog still open for another cell is closed first, which frees its record.
    CloseColorDialog();
    auto* cell = static_cast<KvwColorCell*>(KvSystem()->SysAlloc(sizeof(KvwColorCell)));
    if (!cell)
        return IM_RTN_NOTHING;
    *cell = KvwColorCell{c->col, c->row};
    // The dialog starts from the colour stored in the field's data and gets the record back with
    // its answer.
    m_colorDialog = MakeDlgColorSelect(m_doc, this, *static_cast<uint32_t*>(f->data), cell);
    // Without a dialog no answer comes to free the record.
    if (m_colorDialog)
        m_colorCell = cell;
    else
        KvSystem()->SysFree(cell);
    return IM_RTN_NOTHING;
}

void* CKvwToolsPSPage::OnColorResult(MSGP)
{
    MPARMPTR(const MSGS_DlgColorResult*, m);
    // Only the answer about the record this page gave out is taken.
    if (!m || !m_colorCell || m->data != m_colorCell)
        return IM_RTN_NOTHING;
    // The dialog has answered, so both members are cleared before the record is freed; a later
    // CloseColorDialog finds nothing to close.
    m_colorDialog = nullptr;
    KvwColorCell* cell = std::exchange(m_colorCell, nullptr);
    const MDMFIELD* f = cell ? m_panel.FieldOfRow(cell->row) : nullptr;
    IDataGridCtl* grid = m_panel.Grid();
    // No colour, or a row that is no longer a colour field, writes nothing, but the record is
    // still freed below.
    if (m->color && f && f->type == kTypeColor && f->data && grid) {
        const uint32_t color = *m->color;
        IStr* work = m_panel.Scratch();
        work->StrClear();
        work->StrAppendHex(color, 0);
        // The hex text is put in the cell and then sent through this page's own cell-changed
        // handling, so the panel applies it as if typed.
        grid->GridSetCellText(cell->row, 1, work->StrText());
        MSGS_GridNotify n{grid, cell->row, 1};
        Msg(MSG_GridCellChanged, &n);
        // A chosen colour is the user's own: the grid stops choosing one.
        *static_cast<uint32_t*>(f->data) = color;
        MsgTo(m_panel.CurGrid(), MSG_EntDataChanged, f->data);
    }
    // The record came from SysAlloc and goes back only through the system object.
    if (KvSystem())
        KvSystem()->SysFree(cell);
    m_panel.ShowChange();
    return IM_RTN_NOTHING;
}

void CKvwToolsPSPage::CloseColorDialog()
{
    if (!m_colorDialog)
        return;
    // Both members are cleared before the dialog is told it is done, so an answer arriving during
    // that call fails the record check and frees nothing twice.
    IDialog* dialog = std::exchange(m_colorDialog, nullptr);
    KvwColorCell* cell = std::exchange(m_colorCell, nullptr);
    dialog->Msg(MSG_CtlChildDlgDone, nullptr);
    if (cell && KvSystem())
        KvSystem()->SysFree(cell);
}

void* CKvwToolsPSPage::OnDeactivate()
{
    CloseColorDialog();
    return IM_RTN_NOTHING;
}
