/*
 * Edits one object's metadata fields in a tag/value grid, writing each edit straight through the
 * field's data address, then telling the object (MSG_EntDataChanged) and the asker. Clicks on
 * colour or table-entry cells open a chooser, whose answer is matched back through a ticket and a
 * ChooserRec. Enumeration and deletion cells open a popup whose notice carries the field index and
 * the row. The editor subscribes to document-closed, erased, replaced and command-ended notices
 * from construction until destruction. A replacement or a deletion sets m_refresh so the rows are
 * rebuilt from the current object; OnEnd writes the pending cell, tells the asker and releases the
 * editor.
 */
#include "dialogs/CDlgEntEdit.h"

#include <drawkit.h>

#include "dialogs/GridHeader.h"

#include <string>

namespace {

// Tag column width; the value column gets what remains of the grid's width.
constexpr int32_t kTagWidth = 100;
constexpr uint32_t kPopupId = 999;
// Used only by the deletion popup, the one opened without a shown text.
constexpr uint32_t kPopupBackground = 0xFFFFFFFF;
constexpr uint32_t kPopupText = 0xFF0000FF;
// The deletion popup's entries; the second is shown as the current one.
constexpr char16_t kDeleteChoices[] = u"Delete Attribute\0Do NOT Delete Attribute\0";
// kDeleteChoice is the selector's 1-based index of the first entry, "Delete Attribute". kKeepIndex
// is the 0-based index MSG_SvcNthStr takes, naming the second entry.
constexpr uint32_t kDeleteChoice = 1;
constexpr uint32_t kKeepIndex = 1;
// Types whose value cells the grid shows as they stand.
constexpr uint32_t kFirstRecordType = 200;

// A field naming a table entry: the chooser the document opens for it and
// how the document finds an entry by name.
struct TableField {
    uint32_t type;
    uint32_t selectDlg;
    uint32_t findByName;
};
// Colour aside, only these four types get a chooser; ShowValue and OnCellChanged handle the same
// four as names.
constexpr TableField kTableFields[] = {
    {MDT_LAYER, MSG_LayerSelectDlg, MSG_LayerFindByName},
    {MDT_LSTYLE, MSG_LStyleSelectDlg, MSG_LStyleFindByName},
    {MDT_FSTYLE, MSG_FStyleSelectDlg, MSG_FStyleFindByName},
    {MDT_REF66, MSG_FontSelectDlg, MSG_FontFindByName},
};

// Returns null for any other type, and callers then do nothing.
const TableField* TableOf(uint32_t type)
{
    for (const TableField& t : kTableFields)
        if (t.type == type)
            return &t;
    return nullptr;
}

// Inline text is cut to the capacity the object states in the field's table
// word, terminator included; a field that states none is not written.
void CopyCapped(const MDMFIELD& f, const char16_t* text)
{
    // Here the table word holds a count, not a pointer. For example, capacity 4 with text "abcdef"
    // writes "abc" plus a terminator.
    const auto capacity = static_cast<size_t>(reinterpret_cast<uintptr_t>(f.table));
    if (!f.data || capacity == 0)
        return;
    auto* out = static_cast<char16_t*>(f.data);
    size_t n = 0;
    // Null text writes an empty string.
    for (; text && text[n] && n + 1 < capacity; ++n)
        out[n] = text[n];
    out[n] = 0;
}

} // namespace

// If the layout fails, the ObjRef destroys the new editor. Its constructor has already subscribed
// and marked the document modified; the destructor removes the subscriptions.
IDialog* CDlgEntEdit::Make(const char16_t* layout, IMObject* object, IMObject* asker, Options options)
{
    if (!layout || !object)
        return nullptr;
    ObjRef<CDlgEntEdit> owner(new CDlgEntEdit(object, asker, options));
    if (!MakeDlgCtl(owner.Get(), layout, nullptr))
        return nullptr;
    return owner.Detach();
}

namespace {

// Returns null without a resource manager or the text, and Make then returns null.
const char16_t* FrameworkText(uint32_t id)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? rsc->RscText(id) : nullptr;
}

IDialog* MakeEditor(uint32_t layout, IMObject* object, IMObject* asker, CDlgEntEdit::Options options)
{
    return CDlgEntEdit::Make(FrameworkText(layout), object, asker, options);
}

} // namespace

IDialog* MakeDlgEntEdit(IEntity* object, IMObject* asker)
{
    // Options are {quick, atrOnly}: the full field list here, the quick list next, then attributes
    // only.
    return MakeEditor(CDlgEntEdit::kLayoutFull, object, asker, {0, 0});
}

IDialog* MakeDlgEntQuickEdit(IEntity* object, IMObject* asker)
{
    return MakeEditor(CDlgEntEdit::kLayoutQuick, object, asker, {1, 0});
}

IDialog* MakeDlgAtrEdit(IEntity* object, IMObject* asker)
{
    return MakeEditor(CDlgEntEdit::kLayoutFull, object, asker, {0, 1});
}

IDialog* MakeDlgEntEditEx(const char16_t* layout, IEntity* object, IMObject* asker)
{
    return CDlgEntEdit::Make(layout, object, asker, {0, 0});
}

// Opening the editor counts as a change to the document, whatever the user
// does later.
CDlgEntEdit::CDlgEntEdit(IMObject* object, IMObject* asker, Options options)
    : m_asker(asker), m_work(MakeStr()), m_options(options)
{
    // The editor holds its own reference to the object for as long as it edits it.
    object->AddRef();
    m_object.Reset(object);
    // Needs m_object and m_options set first.
    CollectFields();
    // The document and id are kept so later notices can be matched: a closing document, or a
    // replacement with the same document and id.
    m_doc = static_cast<IMObject*>(object->Msg(MSG_EntGetDoc, nullptr));
    m_id = MsgU32(object->Msg(MSG_DbId, nullptr));
    MsgTo(m_doc, MSG_DocSetModified, nullptr);
    // All four subscriptions are removed by the single MSG_SubRemove in the destructor.
    for (uint32_t notice : {MSG_NtfDocClosed, MSG_NtfEntErased, MSG_NtfEntReplaced, MSG_NtfCmdEnded}) {
        MSGS_SubAdd add{notice, this};
        MsgTo(pgp[hSubscribe], MSG_SubAdd, &add);
    }
}

CDlgEntEdit::~CDlgEntEdit()
{
    // The chooser must stop answering before this object goes.
    DetachChooser();
    MsgTo(pgp[hSubscribe], MSG_SubRemove, this);
}

void* CDlgEntEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd(MPPTR);
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_GridCellClick: return OnCellClick(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_LayerSelected:
    case MSG_LStyleSelected:
    case MSG_FStyleSelected:
    case MSG_FontSelected: return OnTableChosen(MPPTR);
    case MSG_DlgColorResult: return OnColorChosen(MPPTR);
    case MSG_NtfDocClosed: return OnDocClosed(MPPTR);
    case MSG_NtfEntErased: return OnErased(MPPTR);
    case MSG_NtfEntReplaced: return OnReplaced(MPPTR);
    case MSG_NtfCmdEnded: return OnCmdEnded();
    }
    return IM_RTN_IGNORED;
}

// Aliases are left out: each value is edited under one name.
void CDlgEntEdit::CollectFields()
{
    auto* mdm = GPObj<IMetadata>(hMetadata);
    m_fields.Reset(mdm ? mdm->MDMObjGetFields(m_object.Get(), true, m_options.quick != 0, m_options.atrOnly != 0,
                                              false)
                       : nullptr);
}

const MDMFIELD* CDlgEntEdit::Field(uint32_t index) const
{
    // Grid row r shows field r - 1; this bound makes stale rows and indices give null.
    if (!m_fields || index >= m_fields->ArrayCount())
        return nullptr;
    return static_cast<const MDMFIELD*>(m_fields->ArrayAt(index));
}

const char16_t* CDlgEntEdit::Typed(const MDMFIELD& f)
{
    // The text lives in m_work, which Typed and EntryName share, so a caller must use it before
    // calling either again.
    m_work->StrClear();
    if (f.data)
        m_work->StrAppendTyped(f.type, f.data, f.texts, f.table);
    return m_work->StrText();
}

// The name of the table entry with that id, empty when none has it.
const char16_t* CDlgEntEdit::EntryName(uint32_t id)
{
    m_work->StrClear();
    MSGS_IndexSend ask{id, MSG_EntItemName, nullptr};
    if (auto* name = static_cast<IStr*>(MsgTo(m_doc, MSG_IndexSend, &ask)))
        m_work->StrSetStr(name);
    return m_work->StrText();
}

// ---- Filling -----------------------------------------------------------------

void* CDlgEntEdit::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    const auto* name = static_cast<const char16_t*>(MsgTo(m_doc, MSG_DocGetName, nullptr));
    if (const char16_t* title = FrameworkText(kTitleText)) {
        // A document without a name gives an empty file part.
        const std::u16string file = name ? name : u"";
        // The buffer is sized to the title, plus the name, plus a terminator.
        std::u16string text(std::char_traits<char16_t>::length(title) + file.size() + 1, u'\0');
        SvcStFormat(text.data(), u"s", title, file.c_str());
        m_dialog->Msg(MSG_DlgSetTitle, text.data());
    }
    // Without the grid no rows are built and the asker is not told of the init.
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    if (!m_grid)
        return IM_RTN_NOTHING;
    // The value column takes what the tag column leaves of the grid.
    const RECT* r = m_grid->CtlGetRect();
    // For example, a grid 400 wide gives a value column of 300. A missing rect gives 100.
    const GridColumn columns[] = {{u"Tag", kTagWidth}, {u"Value", r ? r->right - r->left - kTagWidth : kTagWidth}};
    StartDialogGrid(m_grid, m_dialog, this, columns, 2);
    uint32_t unnamed = 0;
    const uint32_t count = m_fields ? m_fields->ArrayCount() : 0;
    // Field i goes in row i + 1, the mapping that Field(row - 1) undoes in every handler.
    for (uint32_t i = 0; i < count; ++i)
        if (const MDMFIELD* f = Field(i))
            FillRow(i + 1, *f, &unnamed);
    // The asker hears after the rows are filled, and again on each rebuild, since OnCmdEnded
    // resends MSG_DlgInit.
    MsgTo(m_asker, MSG_DlgInit, m_dialog);
    return IM_RTN_NOTHING;
}

// Unnamed list elements are numbered from 0; a named field restarts the
// count.
void CDlgEntEdit::FillRow(uint32_t row, const MDMFIELD& f, uint32_t* unnamed)
{
    // Appended at the end, so rows follow field order; a rebuild resets the grid first.
    m_grid->GridInsertRows(UINT32_MAX, 1);
    if (!f.key) {
        m_work->StrClear();
        // For example, fields keyed A, none, none, B, none get the tags A, 0, 1, B, 0.
        m_work->StrAppendInt(int32_t((*unnamed)++));
        m_grid->GridSetCellText(row, 0, m_work->StrText());
    } else {
        *unnamed = 0;
        m_grid->GridSetCellText(row, 0, f.display ? f.display : f.key);
    }
    m_grid->GridSetReadOnly(row, 0, true);
    m_grid->GridSetShaded(row, 0, true);
    ShowValue(row, f);
    m_grid->GridSetRowLevel(row, f.depth);
    m_grid->GridSetRowExpanded(row, true);
    // A record type's value cell is read-only even where ShowValue made it clickable.
    if (f.type >= kFirstRecordType)
        m_grid->GridSetReadOnly(row, 1, true);
    if (f.flags & MDF_READONLY) {
        m_grid->GridSetReadOnly(row, 1, true);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit400, row, 1, true);
    }
    // A deletable attribute's tag cell is clickable; a change on the row opens the deletion popup
    // in OnCellChanged.
    if (f.flags & MDF_DELATR) {
        m_grid->GridSetCellFlag(MSG_GridSetCellBit800, row, 0, true);
        m_grid->GridSetClickable(row, 0, true);
    }
}

void CDlgEntEdit::ShowValue(uint32_t row, const MDMFIELD& f)
{
    switch (f.type) {
    // Shown formatted but never edited; ApplyText refuses these two types too.
    case MDT_ID:
    case MDT_TEXT:
        m_grid->GridSetCellText(row, 1, Typed(f));
        m_grid->GridSetReadOnly(row, 1, true);
        break;
    case MDT_BOOL:
    case MDT_ENUM:
    case MDT_FLAG:
        m_grid->GridSetCellText(row, 1, Typed(f));
        m_grid->GridSetClickable(row, 1, true);
        break;
    case MDT_STR: {
        // The data is the address of an IStr pointer, and a null pointer shows an empty cell.
        IStr* s = f.data ? *static_cast<IStr**>(f.data) : nullptr;
        m_grid->GridSetCellText(row, 1, s ? s->StrText() : u"");
        break;
    }
    case MDT_COLOR:
        m_grid->GridSetCellText(row, 1, Typed(f));
        m_grid->GridSetCellFlag(MSG_GridSetCellBit1000, row, 1, true);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, 1, true);
        break;
    case MDT_LAYER:
    case MDT_LSTYLE:
    case MDT_FSTYLE:
    case MDT_REF66:
        // The data holds an entry id, shown by the name the document gives it.
        m_grid->GridSetCellText(row, 1, f.data ? EntryName(*static_cast<const uint32_t*>(f.data)) : u"");
        m_grid->GridSetCellFlag(MSG_GridSetCellBit2000, row, 1, true);
        break;
    case MDT_PTS2:
    // Point lists show an empty cell, and OnCellChanged ignores them.
    case MDT_PTS3: m_grid->GridSetCellText(row, 1, u""); break;
    default: m_grid->GridSetCellText(row, 1, Typed(f)); break;
    }
}

// ---- Applying edits -----------------------------------------------------------

void* CDlgEntEdit::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Row 0, and rows past the field list, give null.
    const MDMFIELD* f = n && m_grid && n->row > 0 ? Field(n->row - 1) : nullptr;
    if (!f || (f->flags & MDF_READONLY))
        return IM_RTN_NOTHING;
    // On a deletable attribute, any change opens the popup before type-specific handling.
    if (f->flags & MDF_DELATR) {
        OpenPopup(n->row, *f, kDeleteChoices, nullptr);
        return IM_RTN_NOTHING;
    }
    m_work->StrClear();
    switch (f->type) {
    case MDT_BOOL:
        if (auto* b = static_cast<uint8_t*>(f->data))
            *b = *b == 0 ? 1 : 0;
        m_grid->GridSetCellText(n->row, 1, Typed(*f));
        RedrawGrid();
        break;
    case MDT_FLAG:
        if (auto* word = static_cast<uint32_t*>(f->data))
            *word ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f->table));
        m_grid->GridSetCellText(n->row, 1, Typed(*f));
        RedrawGrid();
        break;
    // The value changes when the popup reports a choice.
    case MDT_ENUM: OpenPopup(n->row, *f, f->texts, Typed(*f)); break;
    case MDT_STR:
    case MDT_STR2:
        if (auto* slot = static_cast<IStr**>(f->data)) {
            // A missing string is created before the cell text is set into it.
            if (!*slot)
                *slot = MakeStr();
            if (*slot)
                (*slot)->StrSet(m_grid->GridGetCellText(n->row, 1));
        }
        break;
    case MDT_TEXT2: CopyCapped(*f, m_grid->GridGetCellText(n->row, 1)); break;
    case MDT_LAYER:
    case MDT_LSTYLE:
    case MDT_FSTYLE:
    case MDT_REF66: ApplyTableName(n->row, *f); break;
    case MDT_PTS2:
    case MDT_PTS3: break;
    default: ApplyText(n->row, *f); break;
    }
    // Every type reaching here reports an edit, passing the field's data address.
    Changed(f->data);
    return IM_RTN_NOTHING;
}

// What does not parse for its type is left to the parser.
void CDlgEntEdit::ApplyText(uint32_t row, const MDMFIELD& f)
{
    // Record types, ID and TEXT are not parsed. Rewinding makes the scan start at the cell text's
    // beginning.
    if (!f.data || f.type >= kFirstRecordType || f.type == MDT_ID || f.type == MDT_TEXT)
        return;
    m_work->StrSet(m_grid->GridGetCellText(row, 1));
    m_work->StrRewind();
    m_work->StrScanTyped(f.type, f.data, f.texts, f.table);
}

// A name the document does not know puts the current entry's name back.
void CDlgEntEdit::ApplyTableName(uint32_t row, const MDMFIELD& f)
{
    const TableField* table = TableOf(f.type);
    auto* value = static_cast<uint32_t*>(f.data);
    if (!table || !value)
        return;
    const std::u16string typed = m_grid->GridGetCellText(row, 1);
    // The typed text is copied into a string, whose buffer the message takes as a void*. An id of
    // 0 means the document knows no entry by that name.
    const uint32_t id = MsgU32(MsgTo(m_doc, table->findByName, const_cast<char16_t*>(typed.c_str())));
    if (id != 0) {
        *value = id;
        return;
    }
    // For example, a mistyped layer name brings back the name of the layer id already stored.
    m_grid->GridSetCellText(row, 1, EntryName(*value));
    RedrawGrid();
}

// The popup holds itself open until a choice or a dismissal; the editor
// keeps no reference.
void CDlgEntEdit::OpenPopup(uint32_t row, const MDMFIELD& f, const char16_t* list, const char16_t* shown)
{
    if (!list)
        return;
    // The popup opens at the current mouse position, or at (0, 0) when the window manager gives
    // none.
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt, nullptr));
    // The index of f in the field list, taken from its address relative to field 0. It and the row
    // come back in OnSelectorNotify.
    const uint32_t index = static_cast<uint32_t>(&f - Field(0));
    ObjRef<IControl> popup(MakePopupSelR(kPopupId, this, m_grid, at ? at->x : 0, at ? at->y : 0, list,
                                         reinterpret_cast<void*>(uintptr_t(index)),
                                         reinterpret_cast<void*>(uintptr_t(row))));
    if (!popup)
        return;
    // The shown text is copied: the work string may change before the
    // popup draws.
    std::u16string text;
    if (shown) {
        text = shown;
    } else {
        // Only the deletion popup gets these colours and shows the keep entry as current.
        MSGS_CtlSelSetColors colors{kPopupBackground, kPopupText};
        popup->Msg(MSG_CtlSelSetColors, &colors);
        MSGS_SvcNthStr nth{list, kKeepIndex};
        const auto* keep = static_cast<const char16_t*>(MsgTo(pgp[hServices], MSG_SvcNthStr, &nth));
        text = keep ? keep : u"";
    }
    popup->Msg(MSG_CtlSelSetText, text.data());
    // Only the enumeration popup receives MSG_CtlUpdate.
    if (shown)
        popup->Msg(MSG_CtlUpdate, nullptr);
}

void CDlgEntEdit::Changed(void* field)
{
    // The object gets the field's address, or null for enumeration choices, and the asker redraws.
    m_object->Msg(MSG_EntDataChanged, field);
    MsgTo(m_asker, MSG_DlgEditRedraw, nullptr);
}

void CDlgEntEdit::RedrawGrid()
{
    if (m_grid)
        m_grid->Msg(MSG_CtlDraw, nullptr);
}

void* CDlgEntEdit::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    // The selector index is 1-based, so 0 or less changes nothing.
    if (!n || n->index <= 0 || !m_grid)
        return IM_RTN_NOTHING;
    const auto index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(n->value1));
    const auto row = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(n->value2));
    const MDMFIELD* f = Field(index);
    // A popup about a row the grid no longer shows changes nothing.
    if (!f || row != index + 1)
        return IM_RTN_NOTHING;
    if (f->flags & MDF_DELATR) {
        if (uint32_t(n->index) != kDeleteChoice)
            return IM_RTN_NOTHING;
        // The attribute's last reference takes it off its owner's list; the
        // rows are rebuilt at once.
        if (auto* atr = const_cast<IMObject*>(reinterpret_cast<const IMObject*>(f->texts)))
            atr->Release();
        // Calling the command-end handler directly rebuilds the rows now rather than when the
        // command ends.
        m_refresh = 1;
        Msg(MSG_NtfCmdEnded, nullptr);
        return IM_RTN_NOTHING;
    }
    if (f->type != MDT_ENUM || !f->texts)
        return IM_RTN_NOTHING;
    // The 1-based choice becomes a 0-based entry. For example, choice 3 takes entry index 2.
    MSGS_SvcNthStr nth{f->texts, uint32_t(n->index - 1)};
    if (const auto* text = static_cast<const char16_t*>(MsgTo(pgp[hServices], MSG_SvcNthStr, &nth)))
        m_grid->GridSetCellText(row, 1, text);
    // The chosen entry goes through the same parser as typed text.
    ApplyText(row, *f);
    Changed(nullptr);
    RedrawGrid();
    return IM_RTN_NOTHING;
}

// ---- Choosers -----------------------------------------------------------------

void* CDlgEntEdit::OnCellClick(MSGP)
{
    MPARMPTR(const MSGS_GridClick*, c);
    const MDMFIELD* f = c && c->row > 0 ? Field(c->row - 1) : nullptr;
    // Read-only and data-less fields open nothing.
    if (!f || !f->data || (f->flags & MDF_READONLY))
        return IM_RTN_NOTHING;
    const TableField* table = TableOf(f->type);
    if (f->type != MDT_COLOR && !table)
        return IM_RTN_NOTHING;
    // Any earlier chooser is detached first, so only one answer is awaited.
    DetachChooser();
    m_rec = std::make_unique<ChooserRec>(ChooserRec{c->row - 1, c->col, c->row});
    // Pre-increment, so the first ticket is 1 and each later one is new.
    void* ticket = reinterpret_cast<void*>(++m_ticket);
    // Colours and table ids are both read as a 32-bit value.
    const uint32_t current = *static_cast<const uint32_t*>(f->data);
    if (f->type == MDT_COLOR) {
        // The colour chooser does not read the document: any document will do.
        m_chooser.Open(MakeDlgColorSelect(dynamic_cast<IDocFile*>(m_doc), this, current, ticket));
    } else {
        MSGS_SelectDlg ask{c->grid, c->x, c->y, current, this, ticket};
        m_chooser.Open(static_cast<IMObject*>(MsgTo(m_doc, table->selectDlg, &ask)));
    }
    // When no chooser opened, the record is dropped so no answer can match.
    if (!m_chooser.IsOpen())
        m_rec.reset();
    return IM_RTN_NOTHING;
}

void CDlgEntEdit::DetachChooser()
{
    m_chooser.Drop();
    m_rec.reset();
}

const CDlgEntEdit::ChooserRec* CDlgEntEdit::Answered(void* data) const
{
    // An answer from a detached chooser carries an older ticket, so it gets null and is ignored.
    return m_rec && data == reinterpret_cast<void*>(m_ticket) ? m_rec.get() : nullptr;
}

void* CDlgEntEdit::OnTableChosen(MSGP)
{
    MPARMPTR(const MSGS_SelResult*, r);
    const ChooserRec* rec = r ? Answered(r->data) : nullptr;
    if (!rec)
        return IM_RTN_NOTHING;
    m_chooser.Answered();
    const MDMFIELD* f = Field(rec->field);
    // An id of 0 writes nothing, but the record is still dropped.
    if (r->id != 0 && f && f->data && m_grid) {
        *static_cast<uint32_t*>(f->data) = r->id;
        Changed(f->data);
        m_grid->GridSetCellText(rec->row, 1, r->name ? r->name : u"");
        RedrawGrid();
    }
    m_rec.reset();
    return IM_RTN_NOTHING;
}

void* CDlgEntEdit::OnColorChosen(MSGP)
{
    MPARMPTR(const MSGS_DlgColorResult*, r);
    const ChooserRec* rec = r ? Answered(r->data) : nullptr;
    if (!rec)
        return IM_RTN_NOTHING;
    m_chooser.Answered();
    const MDMFIELD* f = Field(rec->field);
    if (r->color && f && f->data && m_grid) {
        *static_cast<uint32_t*>(f->data) = *r->color;
        Changed(f->data);
        ObjRef<IStr> text(MakeStr());
        text->StrAppendTyped(f->type, f->data, f->texts, f->table);
        m_grid->GridSetCellText(rec->row, 1, text->StrText());
        RedrawGrid();
    }
    m_rec.reset();
    return IM_RTN_NOTHING;
}

// ---- Notices and the end ----------------------------------------------------------

void CDlgEntEdit::EndDialog()
{
    // The end goes through the dialog window, which calls back into OnEnd.
    if (m_dialog)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
}

void* CDlgEntEdit::OnDocClosed(MSGP)
{
    // Only the editor's own document ends it.
    if (MPPTR && MPPTR == m_doc)
        EndDialog();
    return IM_RTN_NOTHING;
}

void* CDlgEntEdit::OnErased(MSGP)
{
    if (MPPTR && MPPTR == m_object.Get())
        EndDialog();
    return IM_RTN_NOTHING;
}

void* CDlgEntEdit::OnReplaced(MSGP)
{
    MPARMPTR(const MSGS_NtfEntReplaced*, r);
    // Only a replacement with the same id in the same document counts.
    if (!r || r->document != m_doc || r->id != m_id || !m_doc)
        return IM_RTN_NOTHING;
    // Set before the lookup. If no copy is found the dialog ends instead.
    m_refresh = 1;
    auto* copy = static_cast<IMObject*>(m_doc->Msg(MSG_IndexGet, MsgParm(m_id)));
    if (!copy) {
        EndDialog();
        return IM_RTN_NOTHING;
    }
    // An open chooser's field lies in the object it was opened on.
    DetachChooser();
    copy->AddRef();
    // The swap drops the editor's reference to the replaced object.
    m_object.Reset(copy);
    return IM_RTN_NOTHING;
}

void* CDlgEntEdit::OnCmdEnded()
{
    // Nothing is rebuilt unless a replacement or deletion asked for it.
    if (!m_refresh || !m_dialog)
        return IM_RTN_NOTHING;
    m_refresh = 0;
    // The grid is looked up again; without it the rows stay as they are, and the flag is already
    // cleared.
    m_grid = AsView<IDataGridCtl>(static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kGridId))));
    if (!m_grid)
        return IM_RTN_NOTHING;
    // The record of an open chooser names a row of the old list.
    DetachChooser();
    // The grid is emptied so FillRow appends from row 1. Fields are then collected from the
    // current object, possibly the replacement, and OnInit reruns.
    m_grid->GridReset();
    CollectFields();
    Msg(MSG_DlgInit, m_dialog);
    RedrawGrid();
    return IM_RTN_NOTHING;
}

// The dialog's end, whoever asked for it: the cell being typed is written
// first.
void* CDlgEntEdit::OnEnd(MSGP)
{
    if (m_grid) {
        m_grid->GridNotifyCurCell();
        // Afterwards the grid no longer notifies this object.
        m_grid->CtlSetNotify(nullptr);
    }
    m_grid = nullptr;
    // The asker gets the end with the same parameter.
    MsgTo(m_asker, MSG_DlgEnd, MPPTR);
    // Drops the reference Make handed out; the destructor unsubscribes and detaches any chooser.
    Release();
    return IM_RTN_NOTHING;
}
