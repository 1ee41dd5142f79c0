/*
 * Lists a table's entries in a one-column grid whose row 0 is a shaded, read-only header. Fill
 * sets up that header, zeroes the row count and asks the document to enumerate with the dialog as
 * callback. Each entry returns as the kind's item message, which OnOther hands to OnEntry; OnEntry
 * appends it through AddRow. A changed name cell answers with the id the table finds for that name
 * and asks the dialog to end.
 */
#include "dialogs/CDlgGridSelect.h"

#include <drawkit.h>

#include <string>

CDlgGridSelect::CDlgGridSelect(const GridSelectKind& kind, IDocFile* doc, IMObject* asker, uint32_t curId,
                               void* data)
    : CDlgSelect(doc, asker, curId, data, kGridId, kind.resultMsg), m_kind(kind)
{
}

IDataGridCtl* CDlgGridSelect::Grid() const
{
    return AsView<IDataGridCtl>(List());
}

void* CDlgGridSelect::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_GridCellChanged)
        return OnCellChanged(MPPTR);
    if (MSGID == m_kind.itemMsg) {
        OnEntry(MPPTR);
        return IM_RTN_NOTHING;
    }
    // Messages other than the grid's change and the kind's entry message are reported as ignored
    // here.
    return IM_RTN_IGNORED;
}

void CDlgGridSelect::Fill()
{
    IDataGridCtl* grid = Grid();
    grid->GridInsertCols(0, 1);
    grid->GridInsertRows(0, 1);
    grid->GridSetColWidth(0, kColumnWidth);
    grid->GridSetCellText(0, 0, m_kind.header);
    grid->GridSetReadOnly(0, 0, true);
    grid->GridSetShaded(0, 0, true);
    // The count restarts before the enumeration, so the first entry lands in row 1 under the
    // header.
    m_rows = 0;
    MsgTo(DocObj(), m_kind.enumMsg, this);
}

void CDlgGridSelect::OnEntry(void* entry)
{
    auto* obj = static_cast<IMObject*>(entry);
    if (!obj)
        return;
    auto* name = static_cast<IStr*>(obj->Msg(MSG_EntItemName, nullptr));
    const uint32_t id = MsgU32(obj->Msg(MSG_DbId, nullptr));
    // Table objects are not nested, so each row sits at level 0; it is marked when its id is the
    // caller's current one.
    AddRow(name ? name->StrText() : u"", id == CurId(), 0);
}

void CDlgGridSelect::AddRow(const char16_t* name, bool marked, int32_t level)
{
    IDataGridCtl* grid = Grid();
    // The row is appended at the end, so its index equals the new count: the third entry goes to
    // row 3.
    grid->GridInsertRows(UINT32_MAX, 1);
    const uint32_t row = ++m_rows;
    grid->GridSetCellFlag(MSG_GridSetCellBit800, row, 0, marked);
    grid->GridSetClickable(row, 0, true);
    grid->GridSetCellText(row, 0, name);
    grid->GridSetRowLevel(row, level);
}

// A value still being typed is reported, and so answered, before the end.
void CDlgGridSelect::BeforeEnd()
{
    Grid()->GridNotifyCurCell();
}

void* CDlgGridSelect::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Row 0 is the header and rows past the count hold no name. Once answered, later changes are
    // dropped, so there is one answer at most.
    if (!n || n->row == 0 || n->row > m_rows || Answered())
        return IM_RTN_NOTHING;
    // The grid may drop the text while the answer runs; the name is kept.
    const char16_t* text = Grid()->GridGetCellText(n->row, 0);
    const std::u16string name = text ? text : u"";
    Choose(name.c_str());
    RequestEnd();
    return IM_RTN_NOTHING;
}

// The table finds the first entry of that name; 0 when none is left.
void CDlgGridSelect::Choose(const char16_t* name)
{
    Answer(name, MsgU32(MsgTo(DocObj(), m_kind.findMsg, const_cast<char16_t*>(name))));
}
