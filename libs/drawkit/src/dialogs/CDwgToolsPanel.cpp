/*
 * Links a document's drawing switches and the metadata fields of its current grid to a panel. The
 * constructor holds the current grid and fetches its fields. BindButtons loads the document's
 * switch states into the panel's words and binds buttons to them, and ApplyButton sends a word
 * back. BuildGrid lays out one row per field, and FillValues writes the texts. ApplyCell and
 * ApplyChoice write cell edits into the field data, and ShowChange then refills the grid and
 * redraws the document. The m_work string is shared by formatting and parsing, so a text returned
 * by Formatted is overwritten by the next use.
 */
#include "drawkit/dialogs/DwgToolsPanel.h"

#include <iterator>

#include <drawkit.h>

#include "dialogs/GridHeader.h"

namespace {

// The check boxes in the order of the panel's flag words, with the
// document's question and setter for each.
struct ToolFlag {
    uint32_t id;
    uint32_t get;
    uint32_t set;
};
// The order of this array, not the ids (703 comes before 705, then 704), sets which m_flags word
// each box is bound to.
constexpr ToolFlag kToolFlags[5] = {
    {702, MSG_DocGetGridOn, MSG_DocSetGridOn},       {703, MSG_DocGetSnapOn, MSG_DocSetSnapOn},
    {705, MSG_DocGetOrthoLock, MSG_DocSetOrthoLock}, {704, MSG_DocGetAttachOn, MSG_DocSetAttachOn},
    {706, MSG_DocGetDepthOn, MSG_DocSetDepthOn},
};
constexpr uint32_t kGroupIds[] = {700, 710};
constexpr int32_t kTagWidth = 100;
constexpr int32_t kValueWidth = 200;
constexpr uint32_t kChoicePopupId = 999;
enum : uint32_t {
    kTypeText = 3,
    kTypeFlag = 10,
    kTypeChoice = 19,
    kTypePath = 50,
    kTypePath2 = 51,
    kTypeColor = 60,
};
// A field with this bit gets grid cell bit 400 on its value cell.
constexpr uint32_t kFlagAltColor = 0x1;

IControl* ChildOf(IMObject* container, uint32_t id)
{
    return AsView<IControl>(static_cast<IMObject*>(MsgTo(container, MSG_DbFindChildId, MsgParm(id))));
}

} // namespace

CDwgToolsPanel::CDwgToolsPanel(IDocFile* doc) : m_doc(doc), m_work(MakeStr())
{
    // The panel takes its own reference before storing the grid.
    if (auto* grid = static_cast<IMObject*>(MsgTo(m_doc, MSG_GridGetCur))) {
        grid->AddRef();
        m_curGrid.Reset(grid);
    }
    // Fields are fetched only when both the metadata service and a current grid exist, so m_fields
    // may stay empty.
    if (auto* mdm = GPObj<IMetadata>(hMetadata); mdm && m_curGrid)
        m_fields.Reset(mdm->MDMObjGetFields(m_curGrid.Get(), true, false, false, false));
}

CDwgToolsPanel::~CDwgToolsPanel() = default;

void CDwgToolsPanel::BindButtons(IMObject* container, IMObject* owner, const uint32_t* color4)
{
    // The words are loaded from the document so that the buttons bound to them show its present
    // state.
    m_trackMode = int32_t(MsgU32(MsgTo(m_doc, MSG_DocGetTrackMode)));
    for (size_t i = 0; i < std::size(kToolFlags); ++i)
        m_flags[i] = MsgBool(MsgTo(m_doc, kToolFlags[i].get)) ? 1 : 0;
    if (color4)
        for (uint32_t id : kGroupIds)
            MsgTo(ChildOf(container, id), MSG_CtlSetColor4, MsgParm(*color4));
    auto wire = [&](uint32_t id, int32_t* word) {
        IControl* button = ChildOf(container, id);
        if (!button)
            return;
        button->Msg(MSG_BtnBindVar, word);
        if (color4)
            button->Msg(MSG_CtlSetColor4, MsgParm(*color4));
        button->Msg(MSG_CtlSetNotify, owner);
    };
    for (size_t i = 0; i < std::size(kToolFlags); ++i)
        wire(kToolFlags[i].id, &m_flags[i]);
    // Every track button binds to the same m_trackMode word, and ApplyButton sends that word
    // whichever of them was pressed.
    for (uint32_t id = kFirstTrackId; id <= kLastTrackId; ++id)
        wire(id, &m_trackMode);
}

const MDMFIELD* CDwgToolsPanel::FieldOfRow(uint32_t row) const
{
    // Grid rows are 1-based: row 1 is field 0. Row 0 and rows past the count give null.
    if (!m_fields || row == 0 || row > m_fields->ArrayCount())
        return nullptr;
    return static_cast<const MDMFIELD*>(m_fields->ArrayAt(row - 1));
}

// Strings show their bare text, which is what an edit stores back: the
// formatter's quoted form would gain a pair of quotes at every edit.
const char16_t* CDwgToolsPanel::Formatted(const MDMFIELD& f)
{
    m_work->StrClear();
    // Path fields store a pointer to a string rather than a typed value.
    if (f.data && (f.type == kTypePath || f.type == kTypePath2)) {
        IStr* s = *static_cast<IStr**>(f.data);
        return s ? s->StrText() : u"";
    }
    if (f.data)
        m_work->StrAppendTyped(f.type, f.data, f.texts, f.table);
    return m_work->StrText();
}

// Without a current grid the grid shows its title row alone.
void CDwgToolsPanel::BuildGrid(IMObject* container, IMObject* owner, bool colorBoxes)
{
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(ChildOf(container, kFieldGridId)));
    if (!m_grid)
        return;
    m_grid->CtlSetNotify(owner);
    const GridColumn columns[] = {{u"Tag", kTagWidth}, {u"Current Grid Settings", kValueWidth}};
    StartSheetGrid(m_grid, columns, 2);
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    for (uint32_t row = 1; row <= count; ++row) {
        // The row runs from 1 to count, so FieldOfRow cannot return null here.
        const MDMFIELD& f = *FieldOfRow(row);
        // The value -1 appends at the end, so grid row numbers stay aligned with field numbers.
        m_grid->GridInsertRows(uint32_t(-1), 1);
        m_grid->GridSetReadOnly(row, 0, true);
        m_grid->GridSetShaded(row, 0, true);
        switch (f.type) {
        case kTypeText: m_grid->GridSetReadOnly(row, 1, true); break;
        case kTypeFlag:
        case kTypeChoice: m_grid->GridSetClickable(row, 1, true); break;
        case kTypeColor:
            if (colorBoxes) {
                m_grid->GridSetCellFlag(MSG_GridSetCellBit1000, row, 1, true);
                m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, 1, true);
            }
            break;
        }
        // The field's depth sets the row's indent, and every row starts unfolded.
        m_grid->GridSetRowLevel(row, f.depth);
        m_grid->GridSetRowExpanded(row, true);
        if (f.flags & kFlagAltColor)
            m_grid->GridSetCellFlag(MSG_GridSetCellBit400, row, 1, true);
    }
    FillValues();
}

void CDwgToolsPanel::FillValues()
{
    if (!m_grid)
        return;
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    for (uint32_t row = 1; row <= count; ++row) {
        const MDMFIELD& f = *FieldOfRow(row);
        m_grid->GridSetCellText(row, 0, f.display ? f.display : f.key);
        m_grid->GridSetCellText(row, 1, Formatted(f));
    }
}

void CDwgToolsPanel::ShowChange()
{
    FillValues();
    MsgTo(m_grid, MSG_CtlChanged, MsgParmBool(true));
    MsgTo(m_doc, MSG_DocRedraw);
}

bool CDwgToolsPanel::ApplyButton(uint32_t id)
{
    for (size_t i = 0; i < std::size(kToolFlags); ++i) {
        // Returns true for any id this panel owns, after sending that button's bound word to the
        // document's setter.
        if (id != kToolFlags[i].id)
            continue;
        MsgTo(m_doc, kToolFlags[i].set, MsgParmBool(m_flags[i] != 0));
        // Only the grid shows in the views.
        if (id == kGridBoxId)
            MsgTo(m_doc, MSG_DocRedraw);
        return true;
    }
    // Any id outside the five boxes and the track range is left to the caller.
    if (id < kFirstTrackId || id > kLastTrackId)
        return false;
    MsgTo(m_doc, MSG_DocSetTrackMode, MsgParm(uint32_t(m_trackMode)));
    return true;
}

void CDwgToolsPanel::ParseInto(const MDMFIELD& f, const char16_t* text)
{
    m_work->StrSet(text ? text : u"");
    m_work->StrRewind();
    m_work->StrScanTyped(f.type, f.data, f.texts, f.table);
}

CDwgToolsPanel::Edit CDwgToolsPanel::ApplyCell(uint32_t row, IMObject* owner)
{
    const MDMFIELD* f = m_grid ? FieldOfRow(row) : nullptr;
    // Edit::None tells the caller that nothing was stored.
    if (!f || !f->data)
        return Edit::None;
    switch (f->type) {
    case kTypeFlag: {
        auto* flag = static_cast<uint8_t*>(f->data);
        *flag = *flag ? 0 : 1;
        m_grid->GridSetCellText(row, 1, Formatted(*f));
        return Edit::Written;
    }
    case kTypeChoice: {
        if (!f->texts)
            return Edit::None;
        auto* mgr = KvWinMgr();
        const auto* at = mgr ? static_cast<const MOUSEPKT*>(mgr->Msg(MSG_WinMgrGetMousePkt, nullptr)) : nullptr;
        // The row travels as the popup's user data so that the later selector notice can name it.
        // Without a mouse packet, the popup opens at 0,0.
        IControl* popup = MakePopupSelR(kChoicePopupId, owner, m_grid, at ? at->x : 0, at ? at->y : 0, f->texts,
                                        const_cast<MDMFIELD*>(f), reinterpret_cast<void*>(uintptr_t(row)));
        // The popup holds itself open; the choice arrives as a selector notice.
        ObjRef<IControl> hold(popup);
        if (popup)
            popup->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(Formatted(*f)));
        // Pending means the value is written later, by ApplyChoice.
        return Edit::Pending;
    }
    case kTypeText: return Edit::None;
    case kTypePath:
    case kTypePath2:
        if (IStr* s = *static_cast<IStr**>(f->data))
            s->StrSet(m_grid->GridGetCellText(row, 1));
        return Edit::Written;
    // Any other type is parsed from the cell's typed text straight into the field's data.
    default: ParseInto(*f, m_grid->GridGetCellText(row, 1)); return Edit::Written;
    }
}

bool CDwgToolsPanel::ApplyChoice(uint32_t row, int32_t choice)
{
    const MDMFIELD* f = FieldOfRow(row);
    if (choice <= 0 || !m_grid || !f || f->type != kTypeChoice || !f->data || !f->texts)
        return false;
    // Choices are 1-based: for example, choice 2 asks the services for string index 1 of the
    // field's list.
    MSGS_SvcNthStr nth{f->texts, uint32_t(choice - 1)};
    IMObject* svc = pgp[hServices];
    const auto* text = svc ? static_cast<const char16_t*>(svc->Msg(MSG_SvcNthStr, &nth)) : nullptr;
    if (!text)
        return false;
    m_grid->GridSetCellText(row, 1, text);
    // The text is re-read from the cell and parsed, so the field stores exactly what the cell
    // shows.
    ParseInto(*f, m_grid->GridGetCellText(row, 1));
    return true;
}
