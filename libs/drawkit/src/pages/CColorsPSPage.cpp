/*
 * Shows the document's colours, line weight, background fill style and current layer, line style,
 * fill style and font as rows of a two-column grid on a property page. Each row's behaviour comes
 * from its RowDef in kRowDefs. FillRow reads a value into the shared text buffer m_text and writes
 * it into the value column. A typed edit reaches Apply through MSG_GridCellChanged, and a click
 * opens a chooser whose answer comes back with a ticket and is then applied like a typed edit.
 */
#include "pages/CColorsPSPage.h"

#include <drawkit.h>

#include <new>
#include <string>

#include "dialogs/GridHeader.h"
#include "pages/PSPageOpen.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/pages/FieldGridPages.h"

namespace {

// Column 0 holds the read-only tag and column 1 the editable value.
constexpr uint32_t kValueCol = 1;
// Weights from here on are not line weights.
constexpr uint32_t kWeightLimit = 255;

enum class RowKind : uint8_t { Color, Weight, Name };

// One row of the grid: how its value is read, applied and chosen.
struct RowDef {
    const char16_t* tag;
    RowKind kind;
    int32_t selector;    // colour rows: the document's colour selector
    bool tellsCommand;   // colour rows: a chosen colour also reaches the running command
    bool redraws;        // applying it redraws the document's views
    uint32_t getCur;     // name rows: the current id
    uint32_t find;       // name rows: the table's look-up by name
    uint32_t setCur;     // name rows: makes the found id current
    uint32_t selectDlg;  // name rows: the table's selection dialog
};

// Entries run in grid row order from row 1: grid row r reads kRowDefs[r - 1], so row 7 is
// Background Color. Only Background Color and Background FStyle redraw the views.
constexpr RowDef kRowDefs[CColorsPSPage::kRows] = {
    {u"Line Color", RowKind::Color, COLORSEL_LINE, true, false, 0, 0, 0, 0},
    {u"Line Weight", RowKind::Weight, 0, false, false, 0, 0, 0, 0},
    {u"Text Color", RowKind::Color, COLORSEL_TEXT, true, false, 0, 0, 0, 0},
    {u"Fill Color", RowKind::Color, COLORSEL_FILL, true, false, 0, 0, 0, 0},
    {u"Gradient Color", RowKind::Color, 2, false, false, 0, 0, 0, 0},
    {u"Hilight Color", RowKind::Color, 6, true, false, 0, 0, 0, 0},
    {u"Background Color", RowKind::Color, COLORSEL_BACKGROUND, true, true, 0, 0, 0, 0},
    {u"Background FStyle", RowKind::Name, 0, false, true, MSG_EntGetBackFill, MSG_FStyleFindByName,
     MSG_EntSetBackFill, MSG_FStyleSelectDlg},
    {u"Current Layer", RowKind::Name, 0, false, false, MSG_LayerGetCurId, MSG_LayerFindByName, MSG_LayerSetCur,
     MSG_LayerSelectDlg},
    {u"Cur Line Style", RowKind::Name, 0, false, false, MSG_LStyleGetCurId, MSG_LStyleFindByName,
     MSG_LStyleSetCur, MSG_LStyleSelectDlg},
    {u"Cur Fill Style", RowKind::Name, 0, false, false, MSG_FStyleGetCurId, MSG_FStyleFindByName,
     MSG_FStyleSetCur, MSG_FStyleSelectDlg},
    {u"Current Font", RowKind::Name, 0, false, false, MSG_FontGetCurId, MSG_FontFindByName, MSG_FontSetCur,
     MSG_FontSelectDlg},
};

const RowDef* RowOf(uint32_t row)
{
    // Row 0 and rows past kRows give null, and callers that take row numbers from the grid test
    // for this before using the entry.
    return row >= 1 && row <= CColorsPSPage::kRows ? &kRowDefs[row - 1] : nullptr;
}

} // namespace

IPSPage* MakeColorsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CColorsPSPage(doc, sheet);
}

CColorsPSPage::CColorsPSPage(IDocFile* doc, IPSheetCtl* sheet) : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    // One text buffer is reused for reading, writing and scanning cell values, so each use clears
    // or sets it first.
    m_text.Reset(MakeStr());
    OpenPSPage(this, m_sheet, m_name, u"Properties", kFieldGridLayout);
}

// A chooser still open must not answer a page that is gone.
CColorsPSPage::~CColorsPSPage()
{
    DetachChooser();
}

void* CColorsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_LayerSelected:
    case MSG_LStyleSelected:
    case MSG_FStyleSelected:
    case MSG_FontSelected: return OnSelected(MPPTR);
    case MSG_DlgColorResult: return OnColorChosen(MPPTR);
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return OnDeactivate();
    }
    // Only the database-object class and class 0x4100 reach the base page; any other unhandled
    // message answers null.
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

void* CColorsPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    // The grid is built once, on the first activation, while drawing is set on every activation.
    if (m_firstActivation) {
        BuildGrid();
        m_firstActivation = 0;
        if (m_grid)
            m_grid->CtlSetNotify(this);
    }
    return IM_RTN_NOTHING;
}

void* CColorsPSPage::OnDeactivate()
{
    DetachChooser();
    return IM_RTN_NOTHING;
}

void CColorsPSPage::BuildGrid()
{
    // Without the child grid the page stays empty, and the handlers that need m_grid check it for
    // null.
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    static constexpr GridColumn kColumns[] = {{u"Tag", 120}, {u"Value", 300}};
    StartSheetGrid(m_grid, kColumns, 2);
    m_grid->GridInsertRows(0xFFFFFFFFu, kRows);
    for (uint32_t row = 1; row <= kRows; ++row) {
        m_grid->GridSetCellText(row, 0, RowOf(row)->tag);
        m_grid->GridSetReadOnly(row, 0, true);
        m_grid->GridSetShaded(row, 0, true);
        FillRow(row);
    }
}

void CColorsPSPage::FillRow(uint32_t row)
{
    const RowDef& def = *RowOf(row);
    // Text left from an earlier row must not leak into this row's value.
    m_text->StrClear();
    switch (def.kind) {
    case RowKind::Color:
        // "0x" and the lower-case digits without leading zeros.
        m_text->StrAppendHex(MsgU32(MsgTo(m_doc, MSG_EntGetColor, MsgParm(def.selector))), 0);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit1000, row, kValueCol, true);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, kValueCol, true);
        break;
    case RowKind::Weight: m_text->StrAppendUInt(MsgU32(MsgTo(m_doc, MSG_DrawGetLineWidth))); break;
    case RowKind::Name: {
        const uint32_t id = MsgU32(MsgTo(m_doc, def.getCur));
        MSGS_IndexSend ask{id, MSG_EntItemName, nullptr};
        // A current id of 0 is not looked up, so the cell is left empty.
        auto* name = id ? static_cast<IStr*>(MsgTo(m_doc, MSG_IndexSend, &ask)) : nullptr;
        if (name)
            m_text->StrSetStr(name);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, kValueCol, true);
        break;
    }
    }
    m_grid->GridSetCellText(row, kValueCol, m_text->StrText());
}

void* CColorsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (n && m_grid && n->grid == m_grid)
        Apply(n->row);
    return IM_RTN_NOTHING;
}

// The value is scanned as typed: a text without digits gives 0, and a name
// no entry has gives the table id 0, which the table judges.
void CColorsPSPage::Apply(uint32_t row)
{
    const RowDef* def = RowOf(row);
    // The cell text is read before the buffer is overwritten, and a null text is treated as empty.
    const char16_t* text = def ? m_grid->GridGetCellText(row, kValueCol) : nullptr;
    if (!def)
        return;
    m_text->StrSet(text ? text : u"");
    if (def->kind == RowKind::Name) {
        // A name no entry has still goes to setCur, with the id 0 that the look-up returns.
        const uint32_t id = MsgU32(MsgTo(m_doc, def->find, const_cast<char16_t*>(m_text->StrText())));
        MsgTo(m_doc, def->setCur, MsgParm(id));
    } else {
        uint32_t value = 0;
        m_text->StrRewind();
        m_text->StrScanUInt(&value);
        if (def->kind == RowKind::Weight) {
            // Weights of 255 and above are dropped without a message, and the cell keeps the typed
            // text; the return also skips the redraw step.
            if (value < kWeightLimit)
                MsgTo(m_doc, MSG_DrawSetLineWidth, MsgParm(value));
            return;
        }
        MSGS_EntSetColor set{value, def->selector};
        MsgTo(m_doc, MSG_EntSetColor, &set);
    }
    // Runs after both a colour and a name have been applied.
    if (def->redraws)
        MsgTo(m_doc, MSG_DocRedraw);
}

void* CColorsPSPage::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    const RowDef* def = c && m_grid && c->grid == m_grid ? RowOf(c->row) : nullptr;
    if (!def || def->kind == RowKind::Weight)
        return IM_RTN_NOTHING;
    // Only one chooser answers the page: an earlier one ends unanswered.
    DetachChooser();
    m_cell = CellRef{c->col, c->row};
    // Each chooser gets a fresh number as its ticket. Answered compares an answer's data with the
    // latest number, so an answer from an older chooser fails the test.
    void* ticket = reinterpret_cast<void*>(++m_ticket);
    if (def->kind == RowKind::Color) {
        const uint32_t color = MsgU32(MsgTo(m_doc, MSG_EntGetColor, MsgParm(def->selector)));
        m_open.Open(MakeDlgColorSelect(m_doc, this, color, ticket));
    } else {
        // The dialog is placed at the click position and starts on the current id.
        MSGS_SelectDlg ask{m_grid, c->x, c->y, MsgU32(MsgTo(m_doc, def->getCur)), this, ticket};
        m_open.Open(static_cast<IMObject*>(MsgTo(m_doc, def->selectDlg, &ask)));
    }
    // If no chooser opened, no answer is awaited, so the cell is cleared.
    if (!m_open.IsOpen())
        m_cell.reset();
    return IM_RTN_NOTHING;
}

void CColorsPSPage::DetachChooser()
{
    m_open.Drop();
    m_cell.reset();
}

// The open chooser's answer, once: answers of any other are not the page's.
std::optional<CColorsPSPage::CellRef> CColorsPSPage::Answered(void* data)
{
    // Answers with no cell pending, or with another ticket, are ignored.
    if (!m_cell || data != reinterpret_cast<void*>(m_ticket))
        return std::nullopt;
    // Clearing m_cell means a second answer from the same chooser finds nothing pending.
    m_open.Answered();
    return std::exchange(m_cell, std::nullopt);
}

// The answer is written into the cell and applied as a typed value would be.
void CColorsPSPage::ApplyAnswer(const CellRef& cell)
{
    m_grid->GridSetCellText(cell.row, kValueCol, m_text->StrText());
    MSGS_GridNotify n{m_grid, cell.row, cell.col};
    // Sending the change to the page itself runs Apply, so a chosen value follows the same rules
    // as a typed one.
    Msg(MSG_GridCellChanged, &n);
    m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
}

void* CColorsPSPage::OnSelected(MSGP)
{
    MPARMPTR(const MSGS_SelResult*, r);
    const std::optional<CellRef> cell = r ? Answered(r->data) : std::nullopt;
    // The ticket has already been used up by Answered, so an answer with id 0 ends the wait
    // without changing anything.
    if (!cell || r->id == 0 || !m_grid)
        return IM_RTN_NOTHING;
    m_text->StrSet(r->name ? r->name : u"");
    ApplyAnswer(*cell);
    return IM_RTN_NOTHING;
}

void* CColorsPSPage::OnColorChosen(MSGP)
{
    MPARMPTR(const MSGS_DlgColorResult*, r);
    const std::optional<CellRef> cell = r ? Answered(r->data) : std::nullopt;
    // An answer without a colour pointer is ignored after the wait has ended.
    if (!cell || !r->color || !m_grid)
        return IM_RTN_NOTHING;
    const uint32_t color = *r->color;
    m_text->StrClear();
    m_text->StrAppendHex(color, 0);
    ApplyAnswer(*cell);
    const RowDef* def = RowOf(cell->row);
    // The command hears of the colour only after the document has applied it, and only for rows
    // marked tellsCommand.
    if (def && def->tellsCommand) {
        MSGS_EntSetColor set{color, def->selector};
        MsgTo(pgp[hCurCmd], MSG_CmdSetColor, &set);
    }
    return IM_RTN_NOTHING;
}
