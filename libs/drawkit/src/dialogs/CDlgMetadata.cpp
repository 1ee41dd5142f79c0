/*
 * Lists the metadata fields an object reports in a read-only grid and turns a clicked row into a
 * source line. The constructor takes the field array once from the metadata manager. MSG_DlgInit
 * finds the grid and edit controls, sets up the columns, and appends one row per field, followed
 * by one child row per enumeration entry. A cell-changed notice reads the clicked row's key and
 * type texts back out of the grid, builds the line with SourceLine, shows it in the edit field and
 * copies it to the clipboard. MSG_DlgEnd detaches both notifications and releases the owner.
 */
#include "dialogs/CDlgMetadata.h"

#include <drawkit.h>

#include "dialogs/GridHeader.h"

#include <string>

#include "dialogs/EntDataNames.h"

namespace {

// Child ids that OnInit looks up in the dialog control: the grid is required, the edit field is
// optional.
constexpr uint32_t kGridId = 600;
constexpr uint32_t kEditId = 601;

// Titles and widths in the order of the column enum below; kColCount must equal the number of
// entries here.
constexpr GridColumn kColumns[] = {
    {u"Label", 120}, {u"DataType", 170}, {u"TypeNr", 50}, {u"Flags", 200}, {u"DisplayLabel", 200},
};
constexpr uint32_t kColCount = 5;
enum : uint32_t { kColKey, kColType, kColNumber, kColFlags, kColDisplay };

struct FlagName {
    uint32_t flag;
    const char16_t* name;
};
// Each name ends with a space, so several set flags join into one cell, e.g. read-only plus
// deleted attribute gives "MDF_RO MDF_DELATR ".
constexpr FlagName kFlagNames[] = {{MDF_READONLY, u"MDF_RO "}, {MDF_HIDDEN, u"MDF_ALIAS "}, {MDF_DELATR, u"MDF_DELATR "}};

// Widens the ASCII digits of std::to_string one char per char16_t, so -42 becomes u"-42".
std::u16string Decimal(int64_t v)
{
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

} // namespace

// Returns null when the resource manager, the layout text or the dialog control is missing; the
// owner is then not handed on to the caller.
IDialog* MakeDlgMetadata(IEntity* object)
{
    ObjRef<CDlgMetadata> owner(new CDlgMetadata(object));
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(CDlgMetadata::kLayout) : nullptr;
    if (!text || !MakeDlgCtl(owner.Get(), text, nullptr))
        return nullptr;
    return owner.Detach();
}

// Aliases are listed too: a developer sees every name a field answers to.
CDlgMetadata::CDlgMetadata(IMObject* object)
{
    // The field array is the message's result, and it is null without the global table or the
    // metadata manager; every later step treats null as no fields, and the destructor releases a
    // non-null one.
    MSGS_MDMObjGetFields q{object, 1, 0, 0, 1};
    m_fields = static_cast<IArray*>(MsgTo(pgp ? pgp[hMetadata] : nullptr, MSG_MDMObjGetFields, &q));
}

CDlgMetadata::~CDlgMetadata()
{
    if (m_fields)
        m_fields->Release();
}

void* CDlgMetadata::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// A null key or type name is written as empty, e.g. key "w" and type name "T" give
// hMetadata->MDMObjSetData(hOBJECT,L"w",&VARIABLE,T);.
std::u16string CDlgMetadata::SourceLine(const char16_t* key, const char16_t* typeName)
{
    std::u16string line = u"hMetadata->MDMObjSetData(hOBJECT,L\"";
    line += key ? key : u"";
    line += u"\",&VARIABLE,";
    line += typeName ? typeName : u"";
    line += u");";
    return line;
}

void* CDlgMetadata::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    m_edit = static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kEditId)));
    if (m_edit)
        m_edit->Msg(MSG_CtlSetNotify, this);
    // Without the grid nothing is filled; the edit field is checked again wherever it is used.
    if (!m_grid)
        return IM_RTN_NOTHING;
    StartDialogGrid(m_grid, m_dialog, this, kColumns, kColCount);
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Null entries are skipped, and an enumeration's entry rows follow directly after its own
        // row, one level deeper.
        const auto* f = static_cast<const MDMFIELD*>(m_fields->ArrayAt(i));
        if (!f)
            continue;
        AddField(*f);
        if (f->type == MDT_ENUM)
            AddEnumRows(*f);
    }
    return IM_RTN_NOTHING;
}

// Appends at the end and numbers the row ++m_rows, so the first row appended is 1 and m_rows is
// always the last row this dialog added; every cell is clickable but read-only.
uint32_t CDlgMetadata::AppendRow(int32_t level)
{
    m_grid->GridInsertRows(UINT32_MAX, 1);
    const uint32_t row = ++m_rows;
    for (uint32_t c = 0; c < kColCount; ++c) {
        m_grid->GridSetClickable(row, c, true);
        m_grid->GridSetReadOnly(row, c, true);
    }
    m_grid->GridSetRowLevel(row, level);
    m_grid->GridSetRowExpanded(row, true);
    return row;
}

// An attribute's deletion row is marked apart from the fields.
void CDlgMetadata::AddField(const MDMFIELD& f)
{
    const uint32_t row = AppendRow(f.depth);
    std::u16string flags;
    for (const FlagName& n : kFlagNames)
        if (f.flags & n.flag)
            flags += n.name;
    const std::u16string number = Decimal(f.type);
    const char16_t* texts[kColCount] = {f.key ? f.key : u"", EntDataName(f.type), number.c_str(), flags.c_str(),
                                        f.display};
    // Every cell of a deletion row gets Bit800 and every cell of other field rows Bit400, and the
    // number column also gets Bit10; enumeration entry rows set Bit400 only on their two filled
    // cells.
    const uint32_t mark = (f.flags & MDF_DELATR) ? MSG_GridSetCellBit800 : MSG_GridSetCellBit400;
    for (uint32_t c = 0; c < kColCount; ++c) {
        if (texts[c])
            m_grid->GridSetCellText(row, c, texts[c]);
        m_grid->GridSetCellFlag(mark, row, c, true);
    }
    m_grid->GridSetCellFlag(MSG_GridSetCellBit10, row, kColNumber, true);
}

// One row per text of the names list, up to the empty text that ends it,
// with the value the table gives it; a table that ends first (a negative
// word) ends the rows.
void CDlgMetadata::AddEnumRows(const MDMFIELD& f)
{
    const auto* values = static_cast<const int32_t*>(f.table);
    if (!f.texts || !values)
        return;
    size_t i = 0;
    // t steps past each text and its terminator. With texts "A\0B\0\0" and values {3, 7, -1}, the
    // loop makes rows A=3 and B=7; with values {3, -1}, it stops after A.
    for (const char16_t* t = f.texts; *t && values[i] >= 0; t += std::char_traits<char16_t>::length(t) + 1, ++i) {
        const uint32_t row = AppendRow(f.depth + 1);
        const std::u16string value = Decimal(values[i]);
        // The entry's text goes in the type column and its value in the number column, and the
        // other three cells are shaded.
        m_grid->GridSetCellText(row, kColType, t);
        m_grid->GridSetCellText(row, kColNumber, value.c_str());
        for (uint32_t c : {kColType, kColNumber})
            m_grid->GridSetCellFlag(MSG_GridSetCellBit400, row, c, true);
        for (uint32_t c : {kColKey, kColFlags, kColDisplay})
            m_grid->GridSetShaded(row, c, true);
    }
}

void* CDlgMetadata::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Rows outside 1..m_rows make no line.
    if (!n || !m_grid || n->row == 0 || n->row > m_rows)
        return IM_RTN_NOTHING;
    // The grid's texts may move while it is told more: both are copied.
    const char16_t* keyText = m_grid->GridGetCellText(n->row, kColKey);
    const std::u16string key = keyText ? keyText : u"";
    const char16_t* typeText = m_grid->GridGetCellText(n->row, kColType);
    const std::u16string typeName = typeText ? typeText : u"";
    std::u16string line = SourceLine(key.c_str(), typeName.c_str());
    if (m_edit) {
        m_edit->Msg(MSG_EditSetText, const_cast<char16_t*>(line.c_str()));
        m_edit->Msg(MSG_CtlDraw, nullptr);
    }
    // Only the clipboard copy ends with a newline, which StrSetLineEnds turns into CRLF; the edit
    // field shows the line without it.
    line += u"\n";
    ObjRef<IStr> clip(MakeStr(line.c_str()));
    clip->StrSetLineEnds(STR_LE_CRLF);
    MsgTo(pgp[hWinMgr], MSG_WinMgrCopyText, clip.Get());
    return IM_RTN_NOTHING;
}

void* CDlgMetadata::OnEnd()
{
    // The pending current cell is reported before the grid stops notifying, and both controls are
    // detached before Release, which is the last call.
    if (m_grid) {
        m_grid->GridNotifyCurCell();
        m_grid->CtlSetNotify(nullptr);
    }
    MsgTo(m_edit, MSG_CtlSetNotify, nullptr);
    Release();
    return IM_RTN_NOTHING;
}
