/*
 * Hosts property pages beside a page list: a tree list and a divider bar are docked at the left,
 * and the shown page is attached as a child sized to the sheet. Each page's record is stored as
 * its list item's data, so the list is the only table of pages, and indices and records are both
 * read back from it. A draw with a first show pending asks the dialog's owner, or the application,
 * which page opens. After that, the list's notices, the select and remove messages and the
 * divider's drags switch, drop or resize pages through OnSelectPage and the list's location.
 */
#include "controls/CPropSheetCtl.h"

#include <algorithm>
#include <string>

#include "controls/MakerFields.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/IDividerBar.h"
#include "panekit/window/IWindow.h"

namespace {

// The page list's id follows the sheet's, then the divider's.
constexpr uint32_t kListIdStep = 1;
constexpr uint32_t kDividerIdStep = 2;

CTRLLOC DockLeft(int32_t size)
{
    // The last field carries the size: the list's width, or kDividerWidth for the bar.
    return CTRLLOC{int32_t(CTRLLOC_LEFT), 0, 0, 0, 0, size};
}

IMObject* ParentOf(IMObject* o)
{
    return static_cast<IMObject*>(o->Msg(MSG_DbParent, nullptr));
}

uint32_t KindOf(IMObject* o)
{
    return MsgU32(o->Msg(MSG_DbOType, nullptr));
}

// The first descendant of the node of the given kind, depth first.
IMObject* FindDescendant(IDbObject* node, uint32_t kind)
{
    IDbObject* end = node->DbSLEnd();
    for (IDbObject* c = node->DbFirstSL(); c && c != end; c = c->DbNextMain()) {
        if (KindOf(c) == kind)
            return c;
        if (IMObject* found = FindDescendant(c, kind))
            return found;
    }
    return nullptr;
}

} // namespace

IPSheetCtl* MakePropSheetCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t listWidth,
                             uint32_t sideFlags)
{
    if (!parent || !loc)
        return nullptr;
    auto* sheet = new CPropSheetCtl(parent, id, *loc, int32_t(listWidth), sideFlags);
    // Nothing of the sheet is drawn until its first page is shown.
    sheet->Msg(MSG_CtlCanDraw, MsgParmBool(false));
    return sheet;
}

IMObject* MakePropSheetCtl(const char16_t** cursor, IMObject** parentTop)
{
    IMObject* parent = TopParent(parentTop);
    const char16_t* c = cursor ? *cursor : nullptr;
    uint32_t id = 0;
    CTRLLOC loc{};
    int32_t width = 0;
    std::u16string word;
    // The template form takes an id, a location, a list width and a word of side options, and any
    // missing field fails it; LEFT and TOP in the word set PSHEET_LEFT and PSHEET_TOP.
    if (!parent || !TplIdLoc(&c, &id, &loc) || !TplInt(&c, &width) || !TplWord(&c, &word))
        return nullptr;
    *cursor = c;
    uint32_t sides = 0;
    if (TplHasOption(word, u"LEFT"))
        sides |= PSHEET_LEFT;
    if (TplHasOption(word, u"TOP"))
        sides |= PSHEET_TOP;
    return MakePropSheetCtl(parent, id, &loc, uint32_t(width), sides);
}

CPropSheetCtl::CPropSheetCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t listWidth,
                             uint32_t sideFlags)
    : IPSheetCtl(parent, id), m_listWidth(listWidth), m_sideFlags(sideFlags)
{
    m_loc = loc;
    m_frameStyle = kFrameStyle;
    m_color4 = kBackColor;
    const CTRLLOC listLoc = DockLeft(listWidth);
    // The list takes the id after the sheet's and the divider the one after that. Both report to
    // the sheet, whose Msg handles the list's selection and click notices and the bar's drag.
    m_list = MakeTreeList2(this, id + kListIdStep, &listLoc);
    if (m_list) {
        m_list->Msg(MSG_CtlSetFrameStyle, MsgParm(uint32_t(kFrameStyle)));
        m_list->Msg(MSG_CtlSetColor4, MsgParm(kListBackColor));
        m_list->CtlSetNotify(this);
    }
    const CTRLLOC barLoc = DockLeft(kDividerWidth);
    m_divider = MakeDividerBar(this, id + kDividerIdStep, &barLoc);
    if (m_divider)
        m_divider->CtlSetNotify(this);
}

// The sheet holds one reference of every listed page: the current one is
// deactivated first, then each goes (an attached page leaves the tree as
// it goes); the list and the divider go with the control base.
CPropSheetCtl::~CPropSheetCtl()
{
    if (m_current)
        m_current->Msg(MSG_PSPageDeactivate, nullptr);
    m_current = nullptr;
    // The walk stops at the first index that gives no record; a record without a page is passed
    // over.
    for (int32_t i = 0; MSGS_PSPageName* record = RecordAt(i); ++i)
        if (record->page)
            record->page->Release();
}

void* CPropSheetCtl::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_PSHEET);
    case MSG_CtlDraw: return OnSheetDraw();
    case MSG_CtlDividerDrag: return OnDividerDrag(MPPTR);
    case MSG_TreeSelChanged: return OnListSelChanged(MPPTR);
    case MSG_TreeItemClick: return OnListItemClick(MPPTR);
    // These queries are answered by the list itself, so a caller can ask the sheet as if it were
    // the list.
    case MSG_TreeSetItemText:
    case MSG_TreeGetCurSel:
    case MSG_TreeFindText:
    case MSG_TreeGetItemText:
    case MSG_TreeGetItemData:
    case MSG_TreeFindData: return ToList(MSGID, MPPTR);
    case MSG_PSAddPage: return OnAddPage(MPPTR);
    case MSG_PSShowFirstPage: return OnShowFirstPage();
    case MSG_PSSelectPage: return OnSelectPage(MPPTR);
    case MSG_PSGetListWidth: return MRTNVAL(m_listWidth);
    case MSG_PSSetListWidth: return OnSetListWidth(MPPTR);
    case MSG_PSRemovePage: return OnRemovePage(MPPTR);
    case MSG_PSGetPage: return OnGetPage(MPPTR);
    case MSG_PSSetPageTooltip: return OnSetPageTooltip(MPPTR);
    }
    return MSGFWDBASE(IPSheetCtl, MSGID);
}

void* CPropSheetCtl::ToList(uint32_t id, void* parm)
{
    // Every list query answers null when the list could not be made.
    return m_list ? m_list->Msg(id, parm) : nullptr;
}

MSGS_PSPageName* CPropSheetCtl::RecordAt(int32_t index)
{
    if (index < 0)
        return nullptr;
    // The record is the data given to the item in OnAddPage. A negative index, such as a failed
    // find, gives null without asking the list.
    return static_cast<MSGS_PSPageName*>(ToList(MSG_TreeGetItemData, MsgParm(uint32_t(index))));
}

int32_t CPropSheetCtl::IndexOf(MSGS_PSPageName* record)
{
    // Null gives -1, the not-found value that callers test for.
    return record ? MsgI32(ToList(MSG_TreeFindData, record)) : -1;
}

// ---- Pages ----------------------------------------------------------------------------

void* CPropSheetCtl::OnAddPage(MSGP)
{
    MPARMPTR(MSGS_PSPageName*, record);
    if (!record || !m_list)
        return IM_RTN_NOTHING;
    // The list keeps only the record's address, which RecordAt and IndexOf read back, so the
    // record has to outlive its item.
    MSGS_TreeItem item{record->title, reinterpret_cast<uintptr_t>(record), nullptr,
                       record->subEntry ? 1u : 0u, 1};
    m_list->Msg(MSG_TreeAddItem, &item);
    return IM_RTN_NOTHING;
}

void CPropSheetCtl::FindDialog()
{
    m_dialogIsApp = false;
    m_dialog = nullptr;
    IMObject* window = Parent();
    // Climbs to the nearest window; an object that is its own parent ends the climb with none
    // found.
    while (window && KindOf(window) != DBOTYPE_WINDOW) {
        IMObject* up = ParentOf(window);
        window = up == window ? nullptr : up;
    }
    if (window)
        m_dialog = FindDescendant(AsView<IDbObject>(window), DBOTYPE_DIALOG);
    if (!m_dialog) {
        m_dialog = pgp[hApplication];
        m_dialogIsApp = true;
    }
}

// The dialog's owner answers which page opens first and hears which page
// is shown; without a dialog the application object does.
IMObject* CPropSheetCtl::Asker()
{
    if (!m_dialog || m_dialogIsApp)
        return m_dialog;
    return static_cast<IMObject*>(m_dialog->Msg(MSG_CtlGetNotify, nullptr));
}

void* CPropSheetCtl::OnShowFirstPage()
{
    FindDialog();
    m_currentIndex = 0;
    if (IMObject* asker = Asker()) {
        // A start name is tried first: it gives its list index, or 0 when the find answers
        // negative. A start record is asked for only when there is no name, and it also falls back
        // to 0 when it is not listed.
        if (auto* title = static_cast<const char16_t*>(asker->Msg(MSG_PSGetStartName, MsgParm(m_id)))) {
            m_currentIndex = std::max(MsgI32(ToList(MSG_TreeFindText, const_cast<char16_t*>(title))), 0);
        } else if (auto* record = static_cast<MSGS_PSPageName*>(asker->Msg(MSG_PSGetStartPage, MsgParm(m_id)))) {
            m_currentIndex = std::max(IndexOf(record), 0);
        }
    }
    // Every listed page is detached and m_current is cleared, so OnSelectPage starts from a bare
    // sheet and deactivates nothing.
    for (int32_t i = 0; MSGS_PSPageName* record = RecordAt(i); ++i)
        if (record->page)
            record->page->Msg(MSG_DbRemove, nullptr);
    m_current = nullptr;
    // If drawing is still marked held, it is allowed again once, before the first selection.
    if (m_drawingHeld) {
        m_drawingHeld = false;
        Msg(MSG_CtlCanDraw, MsgParmBool(true));
    }
    Msg(MSG_PSSelectPage, RecordAt(m_currentIndex));
    return IM_RTN_NOTHING;
}

void* CPropSheetCtl::OnSelectPage(MSGP)
{
    MPARMPTR(MSGS_PSPageName*, record);
    // The outgoing page is deactivated and detached even when the new record is null; in that case
    // the answer is false and nothing is attached.
    if (m_current) {
        m_current->Msg(MSG_PSPageDeactivate, nullptr);
        m_current->Msg(MSG_DbRemove, nullptr);
    }
    if (!record)
        return IM_RTN_FALSE;
    // Drawing is blocked while the page is swapped in and the layout is redone. It is allowed
    // again after the list shows the new selection.
    Msg(MSG_CtlCanDraw, MsgParmBool(false));
    m_current = record->page;
    if (!m_current) {
        m_currentIndex = 0;
    } else {
        // The page joins the sheet's children and gets the sheet's draw object on activation, and
        // then all children are resized to the sheet's rectangle.
        Msg(MSG_DbAppend, m_current);
        m_current->Msg(MSG_PSPageActivate, Msg(MSG_CtlGetDraw, nullptr));
        m_childArea = m_rect;
        RECT area = m_childArea;
        SendChildren(MSG_CtlResize, &area);
        auto* title = static_cast<MSGS_PSPageName*>(m_current->Msg(MSG_PSPageGetTitle, nullptr));
        const char16_t* text = title ? title->title : nullptr;
        // The list index is found from the page's title text, so equal titles can resolve to the
        // same item; a record without a page shows index 0.
        m_currentIndex = MsgI32(ToList(MSG_TreeFindText, const_cast<char16_t*>(text)));
    }
    ToList(MSG_TreeSetCurSel, MsgParm(uint32_t(m_currentIndex)));
    Msg(MSG_CtlCanDraw, MsgParmBool(true));
    if (IMObject* parent = Parent())
        parent->Msg(MSG_CtlChanged, MsgParmBool(true));
    // The asker hears the title, and the notify target the record, only when a page was attached.
    if (m_current) {
        if (IMObject* asker = Asker())
            asker->Msg(MSG_PSPageShown, const_cast<char16_t*>(record->title));
        if (m_notify)
            m_notify->Msg(MSG_PSPageChanged, record);
    }
    return IM_RTN_TRUE;
}

void* CPropSheetCtl::OnRemovePage(MSGP)
{
    MPARMPTR(MSGS_PSPageName*, record);
    const int32_t index = IndexOf(record);
    if (index < 0)
        return IM_RTN_NOTHING;
    IPSPage* page = record->page;
    if (page)
        page->Msg(MSG_PSRemovePage, record);
    MSGS_PSPageName* next = nullptr;
    // The neighbour is read before the item is deleted. Example: removing index 3 moves to the
    // record at 2, and removing index 0 moves to the one at 1, which then becomes index 0. When
    // another page is shown, its own record is selected again so that the list's selection follows
    // the shifted indices.
    if (page && page == m_current)
        next = RecordAt(index == 0 ? 1 : index - 1);
    else if (m_current)
        next = static_cast<MSGS_PSPageName*>(m_current->Msg(MSG_PSPageGetTitle, nullptr));
    ToList(MSG_TreeDeleteItem, MsgParm(uint32_t(index)));
    if (next) {
        Msg(MSG_PSSelectPage, next);
    } else {
        // With no record to move to, a removed current page is only deactivated, and the window is
        // told of the change.
        if (page && page == m_current)
            m_current->Msg(MSG_PSPageDeactivate, nullptr);
        m_current = nullptr;
        if (IMObject* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
            window->Msg(MSG_CtlChanged, MsgParmBool(true));
    }
    // The sheet's reference goes last, after any new selection has detached the page.
    if (page)
        page->Release();
    return IM_RTN_NOTHING;
}

void* CPropSheetCtl::OnGetPage(MSGP)
{
    MPARMPTR(int32_t*, cursor);
    // A caller walks the pages by setting *cursor to 0 and asking until the answer is null; the
    // cursor moves only when a record is found.
    if (!cursor)
        return nullptr;
    MSGS_PSPageName* record = RecordAt(*cursor);
    if (record)
        ++*cursor;
    return record;
}

// The list takes the text's reference; a page that is not listed gives it back.
void* CPropSheetCtl::OnSetPageTooltip(MSGP)
{
    MPARMPTR(const MSGS_PSSetPageTooltip*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const int32_t index = IndexOf(m->page);
    if (index < 0) {
        if (m->text)
            m->text->Release();
        return IM_RTN_NOTHING;
    }
    MSGS_TreeSetItemTooltip tip{uint32_t(index), m->text};
    ToList(MSG_TreeSetItemTooltip, &tip);
    return IM_RTN_NOTHING;
}

void* CPropSheetCtl::OnSetListWidth(MSGP)
{
    // The width is taken as given, without the drag's limits, and the window is rebuilt so the new
    // dock width is laid out.
    m_listWidth = MsgI32(MPPTR);
    const CTRLLOC loc = DockLeft(m_listWidth);
    if (m_list)
        m_list->CtlSetLoc(&loc);
    if (IMObject* window = static_cast<IMObject*>(Msg(MSG_CtlWindow, nullptr)))
        window->Msg(MSG_WinRebuild, nullptr);
    return IM_RTN_NOTHING;
}

// ---- Drawing and the divider ------------------------------------------------------------

void* CPropSheetCtl::OnSheetDraw()
{
    // Nothing draws until the sheet is shown, laid out and has a notify target. The first such
    // draw with a first show pending picks the opening page.
    if (!m_shown || !m_laidOut || !m_notify)
        return IM_RTN_NOTHING;
    if (m_firstShowPending) {
        m_firstShowPending = false;
        Msg(MSG_PSShowFirstPage, nullptr);
    }
    // The page is drawn after the list and the divider.
    for (IMObject* part : {static_cast<IMObject*>(m_list), static_cast<IMObject*>(m_divider),
                           static_cast<IMObject*>(m_current)})
        if (part)
            part->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

// The list keeps at least 20 pixels and at most half the sheet. A step
// that would pass a limit stops at it: the list is given the limit here,
// and the bar, refused, adds nothing to it.
void* CPropSheetCtl::OnDividerDrag(MSGP)
{
    MPARMPTR(const MSGS_CtlDividerDrag*, d);
    if (!d)
        return IM_RTN_FALSE;
    // The sum is taken in 64 bits so a large dx cannot wrap. Example: a list 100 wide in a
    // 300-wide sheet with dx 30 gives 130 and true. With dx 80 it gives 180, which is held at 150:
    // the list moves to 150 and the answer is false.
    const int64_t wanted = int64_t(m_listWidth) + d->dx;
    const int32_t half = (m_rect.right - m_rect.left) / 2;
    int64_t limit = wanted;
    if (wanted < kMinListWidth)
        limit = kMinListWidth;
    else if (wanted > half)
        limit = half;
    m_listWidth = int32_t(limit);
    // Within the limits m_listWidth follows the step, but the list is not relocated here.
    if (limit == wanted)
        return IM_RTN_TRUE;
    const CTRLLOC loc = DockLeft(m_listWidth);
    if (m_list)
        m_list->CtlSetLoc(&loc);
    return IM_RTN_FALSE;
}

// ---- The page list's notices --------------------------------------------------------------

void* CPropSheetCtl::OnListSelChanged(MSGP)
{
    MPARMPTR(const MSGS_CtlNotify*, n);
    // A selection with no record behind it reaches OnSelectPage as null, which detaches the
    // current page and answers false.
    if (n)
        Msg(MSG_PSSelectPage, RecordAt(int32_t(n->value)));
    return IM_RTN_NOTHING;
}

void* CPropSheetCtl::OnListItemClick(MSGP)
{
    MPARMPTR(const MSGS_TreeItemClick*, n);
    if (!n || !m_notify)
        return IM_RTN_NOTHING;
    // The record may be null when no item has that index; it is passed to the notify target as it
    // is.
    MSGS_PSPageClick click{RecordAt(int32_t(n->index)), n->code};
    m_notify->Msg(MSG_PSPageClick, &click);
    return IM_RTN_NOTHING;
}
