/*
 * Lists the document's fonts in a grid and lets the user make one current or add one from the font
 * manager's files. The first activation fills the grid by asking the document to enumerate its
 * fonts. OnEnumItem appends a row for each font reported and records its id in m_rowIds, so row
 * numbers index that table. A change in a name cell pops up a menu whose choice comes back to
 * OnMenuChoice with the row. A combo pick goes to OnComboChoice, which adds the font and refills
 * the grid.
 */
#include "pages/CFontsPSPage.h"

#include <drawkit.h>

#include "pages/PSPageOpen.h"

#include <new>
#include <string>

#include "dialogs/GridHeader.h"
#include "panekit/typeface/IFontMgr2.h"

namespace {

// Entries are numbered from 1 in this order, so 1 selects and 2 and 3 fall through to a redraw.
constexpr char16_t kFontMenu[] = u"Select Current Font\0No Change\0Delete Font\0";
constexpr int32_t kChoiceSelect = 1;

} // namespace

IPSPage* MakeFontsPSPage(IDocFile* doc, IPSheetCtl* sheet)
{
    if (!sheet)
        return nullptr;
    return new (std::nothrow) CFontsPSPage(doc, sheet);
}

CFontsPSPage::CFontsPSPage(IDocFile* doc, IPSheetCtl* sheet) : IPSPage(sheet, 1), m_doc(doc), m_sheet(sheet)
{
    OpenPSPage(this, m_sheet, m_name, u"Fonts", kLayout);
}

void* CFontsPSPage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSPAGE);
    case MSG_PSPageGetTitle: return &m_name;
    case MSG_PSPageActivate: return OnActivate(MPPTR);
    case MSG_PSPageDeactivate: return IM_RTN_NOTHING;
    case MSG_FontEnumItem: return OnEnumItem(MPPTR);
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnMenuChoice(MPPTR);
    case MSG_TreeSelChanged: return OnComboChoice(MPPTR);
    case MSG_TreeDropDown: return OnDropDown(MPPTR);
    case MSG_FontMgrListItem: return OnListItem(MPPTR);
    }
    const uint32_t cls = MSGID & MSGC_MASK;
    if (cls == MSGC_DBOBJ || cls == 0x4100)
        return MSGFWDBASE(IPSPage, MSGID);
    return IM_RTN_NULL;
}

void* CFontsPSPage::OnActivate(MSGP)
{
    Msg(MSG_CtlSetDraw, MPPTR);
    if (m_firstActivation) {
        FillGrid();
        m_firstActivation = 0;
        SetUpCombo();
    }
    return IM_RTN_NOTHING;
}

void CFontsPSPage::FillGrid()
{
    // Read before the rows come back, so that OnEnumItem can highlight the current font's row.
    m_curId = MsgU32(MsgTo(m_doc, MSG_FontGetCurId));
    if (!m_grid)
        m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(this);
    m_grid->GridReset();
    static constexpr GridColumn kColumns[] = {{u"Font Id", 80}, {u"Font Face Name", 440}};
    StartSheetGrid(m_grid, kColumns, 2);
    // Slot 0 stands for the header row, so the first font lands in row 1.
    m_rowIds.assign(1, 0);
    m_curRow = -1;
    MsgTo(m_doc, MSG_FontEnum, static_cast<IMObject*>(this));
}

void* CFontsPSPage::OnEnumItem(MSGP)
{
    auto* font = static_cast<IMObject*>(MPPTR);
    if (!font || !m_grid)
        return IM_RTN_NOTHING;
    // Rows are appended in enumeration order: with two fonts already listed, m_rowIds holds three
    // entries and the next font goes to row 3.
    const uint32_t row = uint32_t(m_rowIds.size());
    const uint32_t id = MsgU32(font->Msg(MSG_DbId, nullptr));
    m_grid->GridInsertRows(row, 1);
    m_grid->GridSetCellUInt(row, 0, id);
    m_grid->GridSetReadOnly(row, 0, true);
    m_grid->GridSetShaded(row, 0, true);
    auto* name = static_cast<IStr*>(font->Msg(MSG_EntItemName, nullptr));
    m_grid->GridSetCellText(row, 1, name ? name->StrText() : u"");
    m_grid->GridSetClickable(row, 1, true);
    m_rowIds.push_back(id);
    if (id == m_curId) {
        Highlight(row, true);
        m_curRow = int32_t(row);
    }
    return IM_RTN_NOTHING;
}

void CFontsPSPage::Highlight(uint32_t row, bool on)
{
    m_grid->GridSetCellFlag(MSG_GridSetCellBit800, row, 1, on);
}

// The combo rests on its prompt; its field takes no typing.
void CFontsPSPage::SetUpCombo()
{
    m_combo = AsView<IControl>(static_cast<IMObject*>(Msg(MSG_DbFindChildId, MsgParm(kComboId))));
    if (!m_combo)
        return;
    m_combo->CtlSetNotify(this);
    MSGS_TreeItem prompt{u"Add new font to document", 0, nullptr, 0, 1};
    m_combo->Msg(MSG_TreeAddItem, &prompt);
    m_combo->Msg(MSG_TreeSetCurSel, MsgParm(0u));
    m_combo->Msg(MSG_EditSetEditable, MsgParmBool(false));
}

void* CFontsPSPage::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    if (!n || !m_grid || n->grid != m_grid || n->row == 0 || n->row >= m_rowIds.size())
        return IM_RTN_NOTHING;
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt));
    // The clicked row rides along as the menu's second value, which OnMenuChoice checks against
    // the table again.
    ObjRef<IControl> menu(MakePopupSelR(kMenuId, this, m_grid, at ? at->x : 0, at ? at->y : 0, kFontMenu, m_grid,
                                        MsgParm(n->row)));
    return IM_RTN_NOTHING;
}

// "No Change" and "Delete Font" change nothing: no font is deleted here.
void* CFontsPSPage::OnMenuChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    if (!n || n->id != kMenuId || !m_grid || n->value1 != m_grid)
        return IM_RTN_NOTHING;
    const uint32_t row = MsgU32(n->value2);
    if (n->index == kChoiceSelect && row > 0 && row < m_rowIds.size()) {
        // The old highlight is cleared only when the last fill found a current font and a row is
        // recorded.
        if (m_curId != 0 && m_curRow > 0)
            Highlight(uint32_t(m_curRow), false);
        m_curRow = int32_t(row);
        Highlight(row, true);
        MsgTo(m_doc, MSG_FontSetCur, MsgParm(m_rowIds[row]));
    }
    // The grid is redrawn for every choice of this menu, whichever entry was taken.
    m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}

void* CFontsPSPage::OnComboChoice(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    // Item 0 is the prompt, and choosing it does nothing.
    if (!n || !m_combo || n->id != kComboId || n->value == 0)
        return IM_RTN_NOTHING;
    const auto* text = static_cast<const char16_t*>(m_combo->Msg(MSG_TreeGetItemText, MsgParm(n->value)));
    if (!text)
        return IM_RTN_NOTHING;
    // The list may be refilled under the text while the table works.
    const std::u16string name(text);
    // A name the table already knows adds nothing and leaves the grid as it was.
    if (MsgU32(MsgTo(m_doc, MSG_FontFindByName, const_cast<char16_t*>(name.c_str()))) == 0) {
        MSGS_FontAdd add{name.c_str(), 0, 0xFFFFFFFFu};
        MsgTo(m_doc, MSG_FontAdd, &add);
        // The refill rebuilds every row, so the new font appears with its id and the highlight
        // follows the current font.
        FillGrid();
        if (m_grid)
            m_grid->Msg(MSG_CtlChanged, MsgParmBool(true));
    }
    // Either way the combo returns to its prompt, ready for the next choice.
    m_combo->Msg(MSG_TreeSetCurSel, MsgParm(0u));
    m_combo->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

// The font manager offers its files once, when the list first opens.
void* CFontsPSPage::OnDropDown(MSGP)
{
    if (!m_firstDropDown)
        return IM_RTN_NOTHING;
    m_firstDropDown = 0;
    m_dropList = static_cast<IMObject*>(MPPTR);
    MsgTo(pgp[hFontMgr2], MSG_FontMgrFillList, static_cast<IMObject*>(this));
    return IM_RTN_NOTHING;
}

// Each offered font file becomes an entry after the prompt.
void* CFontsPSPage::OnListItem(MSGP)
{
    const auto* file = static_cast<const char16_t*>(MPPTR);
    // Empty names are skipped.
    if (!file || !*file || !m_combo)
        return IM_RTN_NOTHING;
    MSGS_TreeItem item{file, 0, nullptr, 0, 1};
    m_combo->Msg(MSG_TreeAddItem, &item);
    return IM_RTN_NOTHING;
}
