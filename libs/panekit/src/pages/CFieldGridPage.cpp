/*
 * Runs the field-grid page. The constructor registers the page with its sheet, keeps the described
 * object, asks the metadata manager once for its field list and runs the layout script that
 * creates the grid. The first activation fills the grid, and with refillAlways every activation
 * does; grid row n shows field element n-1 below the header row. Cell edits arrive through
 * OnCellChanged and choice picks through OnSelectorNotify; both write into the field's data and
 * then send the object MSG_EntDataChanged. Formatting, tag numbering and parsing share m_scratch,
 * so each text it yields lasts only until its next use.
 */
#include "pages/CFieldGridPage.h"

#include <new>
#include <string>

#include "panekit/controls/IMakeMgr.h"
#include "panekit/menu/IPopupMenu.h"
#include "panekit/pages/FieldGridPages.h"
#include "panekit/window/IWinMgr.h"

// Makes a plain page with refillAlways false and expandRows true, so it is filled once and every
// row starts expanded; null when allocation fails.
IPSPage* MakeFieldGridPSPage(IDocFile* doc, IPSheetCtl* sheet, const char16_t* title, IMObject* object,
                             uint32_t layout)
{
    return new (std::nothrow) CFieldGridPage(doc, sheet, CFieldGridPage::Setup{title, object, layout, false, true});
}

CFieldGridPage::CFieldGridPage(IDocFile* doc, IPSheetCtl* sheet, const Setup& setup)
    : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet), m_title(setup.title ? setup.title : u""),
      m_layout(setup.layout), m_refillAlways(setup.refillAlways), m_expandRows(setup.expandRows)
{
    // A page fills what the sheet leaves beside its list.
    CTRLLOC fill{int32_t(CTRLLOC_ALL), 0, 0, 0, 0, 0};
    Msg(MSG_CtlSetLoc, &fill);
    m_name = MSGS_PSPageName{this, 0, m_title.c_str(), 0};
    // Without a sheet the page is still built but added to no sheet.
    if (m_sheet)
        m_sheet->PSAddPage(&m_name);
    m_scratch.Reset(MakeStr());
    // A null object leaves m_object empty, and the metadata manager is then asked for the fields
    // of a null object.
    if (setup.object) {
        setup.object->AddRef();
        m_object.Reset(setup.object);
    }
    // The fields are asked for once: their addresses stay valid while the
    // object lives, and the page holds the object.
    if (auto* mdm = GPObj<IMetadata>(hMetadata))
        m_fields.Reset(mdm->MDMObjGetFields(m_object.Get(), true, false, false, false));
    BuildControls();
}

CFieldGridPage::~CFieldGridPage() = default;

void* CFieldGridPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return OnGetTitle();
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return IM_RTN_NOTHING;
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    }
    return MSGFWDBASE(CControl, MSGID);
}

void CFieldGridPage::BuildControls()
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    auto* maker = GPObj<IMakeMgr>(hMakeMgr);
    // With no layout text or no make manager no controls are made, and FillGrid later finds no
    // grid and returns.
    const char16_t* layout = rsc ? rsc->RscText(m_layout) : nullptr;
    if (maker && layout)
        maker->MakeMgrRunScript(this, layout);
}

void* CFieldGridPage::OnGetTitle()
{
    return &m_name;
}

void* CFieldGridPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    // m_fillPending starts at 1, so the first activation always fills; later ones fill again only
    // with refillAlways.
    if (m_fillPending || m_refillAlways)
        FillGrid();
    m_fillPending = 0;
    return IM_RTN_NOTHING;
}

const MDMFIELD* CFieldGridPage::FieldOfRow(uint32_t row)
{
    // Row 0 is the header, so row n maps to element n-1: row 3 gives element 2. Row 0, rows past
    // the count and a missing list give null.
    if (!m_fields || row == 0 || row > m_fields->ArrayCount())
        return nullptr;
    return static_cast<const MDMFIELD*>(m_fields->ArrayAt(row - 1));
}

const char16_t* CFieldGridPage::Formatted(const MDMFIELD& f)
{
    // A field without data formats as empty.
    m_scratch->StrClear();
    if (f.data)
        m_scratch->StrAppendTyped(f.type, f.data, f.texts, f.table);
    return m_scratch->StrText();
}

void CFieldGridPage::TellObject(void* field)
{
    // The data address tells the object which value changed; without an object nothing is sent.
    if (m_object)
        m_object->Msg(MSG_EntDataChanged, field);
}

// ---- Filling ---------------------------------------------------------------------

void CFieldGridPage::FillGrid()
{
    // The grid comes from the layout script and is looked up by id again at each fill.
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(DbFindChildId(FGPAGE_GRID_ID)));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    // Only a refilling page empties the grid first; the columns and the header row are inserted on
    // every fill.
    if (m_refillAlways)
        m_grid->GridReset();
    m_grid->Msg(MSG_CtlSetColor4, MsgParm(kGridColor));
    MSGS_CtlSetColor color{kGridColor, 0};
    m_grid->Msg(MSG_CtlSetColor, &color);
    m_grid->GridInsertCols(0, 2);
    m_grid->GridInsertRows(0, 1);
    m_grid->GridSetColWidth(0, kTagWidth);
    m_grid->GridSetColWidth(1, kValueWidth);
    const char16_t* headings[] = {u"Tag", u"Value"};
    for (uint32_t col = 0; col < 2; ++col) {
        m_grid->GridSetCellText(0, col, headings[col]);
        m_grid->GridSetReadOnly(0, col, true);
        m_grid->GridSetShaded(0, col, true);
    }
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    uint32_t keyless = 0;
    // Counting from 1 makes the loop index the grid row it fills, so FieldOfRow(i) is element i-1
    // and is never null for i up to count.
    for (uint32_t i = 1; i <= count; ++i) {
        const MDMFIELD& f = *FieldOfRow(i);
        m_grid->GridInsertRows(uint32_t(-1), 1);
        SetRowTag(i, f, &keyless);
        ShowValue(i, f);
        m_grid->GridSetRowLevel(i, f.depth);
        // Rows first follow expandRows; a refilling page then also opens each row whose field
        // carries kFlagExpanded.
        m_grid->GridSetRowExpanded(i, m_expandRows);
        if (f.flags & kFlagAltColor)
            m_grid->GridSetCellFlag(MSG_GridSetCellBit400, i, 1, true);
        if (m_refillAlways && (f.flags & kFlagExpanded))
            m_grid->GridSetRowExpanded(i, true);
    }
}

// A field without a key is shown by number: the keyless fields after a keyed
// one count from 0.
void CFieldGridPage::SetRowTag(uint32_t row, const MDMFIELD& f, uint32_t* keyless)
{
    const char16_t* tag = f.display ? f.display : f.key;
    // Example: fields keyed A, keyless, keyless, keyed B, keyless get the tags A, 0, 1, B, 0. A
    // keyless field with a display name neither counts nor resets the number.
    if (f.key) {
        *keyless = 0;
    } else if (!f.display) {
        m_scratch->StrClear();
        m_scratch->StrAppendInt(int32_t((*keyless)++));
        tag = m_scratch->StrText();
    }
    m_grid->GridSetCellText(row, 0, tag);
    m_grid->GridSetReadOnly(row, 0, true);
    m_grid->GridSetShaded(row, 0, true);
}

void CFieldGridPage::ShowValue(uint32_t row, const MDMFIELD& f)
{
    switch (f.type) {
    case kTypeId:
    case kTypeText:
        m_grid->GridSetCellText(row, 1, Formatted(f));
        m_grid->GridSetReadOnly(row, 1, true);
        break;
    // A click on a clickable cell reaches OnCellChanged, which toggles the flag or opens the
    // choice popup.
    case kTypeFlag:
    case kTypeChoice:
        m_grid->GridSetCellText(row, 1, Formatted(f));
        m_grid->GridSetClickable(row, 1, true);
        break;
    // Path strings show their bare text, which is what an edit stores back:
    // the formatter's quoted form would gain a pair of quotes at every edit.
    case kTypePath:
    case kTypePath2: {
        // A path field's data holds an IStr pointer; null data or a null string shows empty.
        IStr* s = f.data ? *static_cast<IStr**>(f.data) : nullptr;
        m_grid->GridSetCellText(row, 1, s ? s->StrText() : u"");
        break;
    }
    case kTypePoints2:
    // Both point types lie above kTypeFirstReadOnly, so the check below also makes their cells
    // read-only.
    case kTypePoints3: m_grid->GridSetCellText(row, 1, u""); break;
    // The text of a process argument is the process's own: shown, never
    // written.
    case kTypeArgText:
        m_grid->GridSetCellText(row, 1, Formatted(f));
        m_grid->GridSetReadOnly(row, 1, true);
        break;
    default: m_grid->GridSetCellText(row, 1, Formatted(f)); break;
    }
    // Structured values and headings without a value take no edits.
    if (f.type >= kTypeFirstReadOnly || !f.data)
        m_grid->GridSetReadOnly(row, 1, true);
}

// ---- Applying edits --------------------------------------------------------------

void* CFieldGridPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // A notice for the header, for a row past the list or for a field without data changes
    // nothing.
    const MDMFIELD* f = n && m_grid ? FieldOfRow(n->row) : nullptr;
    if (!f || !f->data)
        return IM_RTN_NOTHING;
    m_scratch->StrClear();
    switch (f->type) {
    case kTypeFlag: {
        auto* flag = static_cast<uint8_t*>(f->data);
        *flag = *flag == 0 ? 1 : 0;
        m_grid->GridSetCellText(n->row, 1, Formatted(*f));
        m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
        break;
    }
    // The field changes when the popup reports a choice.
    case kTypeChoice: OpenChoice(n->row, *f); return IM_RTN_NOTHING;
    case kTypePoints2:
    case kTypePoints3:
    case kTypeArgText:
    case kTypeId:
    // These types are shown read-only and take no edit here.
    case kTypeText: return IM_RTN_NOTHING;
    default:
        // ApplyText is virtual, so a derived page can refuse the write; a false return skips the
        // object notice.
        if (!ApplyText(n->row, *f))
            return IM_RTN_NOTHING;
        break;
    }
    TellObject(f->data);
    return IM_RTN_NOTHING;
}

bool CFieldGridPage::ApplyText(uint32_t row, const MDMFIELD& f)
{
    // Types from kTypeFirstReadOnly up are refused even when one of their cells reports a change.
    if (f.type >= kTypeFirstReadOnly)
        return false;
    const char16_t* typed = m_grid->GridGetCellText(row, 1);
    if (f.type == kTypePath || f.type == kTypePath2) {
        IStr* s = *static_cast<IStr**>(f.data);
        if (!s)
            return false;
        // The typed text is stored as it stands, and ShowValue shows it back unchanged.
        s->StrSet(typed);
        return true;
    }
    // What the parser stores of a text that does not parse is the parser's:
    // the cell keeps the typed text until the next fill.
    m_scratch->StrSet(typed);
    // Rewinding starts the scan at the beginning of the text just set, before the parser writes
    // into f.data.
    m_scratch->StrRewind();
    m_scratch->StrScanTyped(f.type, f.data, f.texts, f.table);
    return true;
}

void CFieldGridPage::OpenChoice(uint32_t row, const MDMFIELD& f)
{
    // A choice without its texts opens no popup.
    if (!f.texts)
        return;
    auto* mgr = KvWinMgr();
    const auto* at = mgr ? static_cast<const MOUSEPKT*>(mgr->Msg(MSG_WinMgrGetMousePkt, nullptr)) : nullptr;
    // The popup opens at the current mouse position, or at 0,0 when the window manager or its
    // mouse packet is missing.
    const int32_t x = at ? at->x : 0;
    const int32_t y = at ? at->y : 0;
    // The row travels as the popup's value, so that OnSelectorNotify can find the field again.
    IControl* popup = MakePopupSelR(kFieldGridChoiceId, this, m_grid, x, y, f.texts, const_cast<MDMFIELD*>(&f),
                                    reinterpret_cast<void*>(uintptr_t(row)));
    // The popup holds itself open; the page keeps no reference.
    ObjRef<IControl> hold(popup);
    // The current value's text is handed to the popup as its selected text.
    if (popup)
        popup->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(Formatted(f)));
}

void* CFieldGridPage::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    // Picks are counted from 1; an index of 0 or less is no pick.
    if (!n || n->index <= 0 || !m_grid)
        return IM_RTN_NOTHING;
    // The field is looked up again by the row the popup hands back, so that
    // a notice about a row that is no choice changes nothing.
    const uint32_t row = uint32_t(reinterpret_cast<uintptr_t>(n->value2));
    const MDMFIELD* f = FieldOfRow(row);
    if (!f || f->type != kTypeChoice || !f->data || !f->texts)
        return IM_RTN_NOTHING;
    // Index n asks for string n-1: a pick of 2 fetches string 1, the second text.
    MSGS_SvcNthStr nth{f->texts, uint32_t(n->index - 1)};
    IMObject* svc = pgp[hServices];
    const auto* text = svc ? static_cast<const char16_t*>(svc->Msg(MSG_SvcNthStr, &nth)) : nullptr;
    if (!text)
        return IM_RTN_NOTHING;
    m_grid->GridSetCellText(row, 1, text);
    // The chosen text is shown and also parsed into the field, the same way ApplyText handles
    // typed text.
    m_scratch->StrSet(text);
    m_scratch->StrRewind();
    m_scratch->StrScanTyped(f->type, f->data, f->texts, f->table);
    m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
    TellObject(f->data);
    return IM_RTN_NOTHING;
}
