/*
 * Registers control makers by keyword name and by type id, and runs text templates that build
 * trees of controls with them. MakeCMakeMgr creates the manager, puts it in the global slot and
 * feeds it the built-in table through the add-keyword message. Any message id that is not one of
 * its own is taken as a type id. Run reads the template line by line, keeping a stack of parents
 * that braces push and pop, and hands the rest of each keyword line to that keyword's maker.
 */
#include "controls/CMakeMgr.h"

#include <string>
#include <vector>

#include "basekit/index/IIndex.h"
#include "basekit/strings/NoCase.h"
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/TplFields.h"

namespace {

// Type ids at or above this base are indexed at the id minus the base; a keyword with a lower type
// is reachable only by name.
constexpr uint32_t kTypeBase = CTLTYPE_WINDOW;
constexpr uint32_t kIndexSlots = 256;
constexpr uint32_t kIndexGrow = 256;

// The keyword maker among the overloads of a factory's name.
constexpr CtlMakerFn Maker(CtlMakerFn f) { return f; }

// The keywords of the controls that exist, in the order of the full table;
// each control's issue adds its line here as it lands.
struct Keyword {
    uint32_t type;
    const char16_t* name;
    CtlMakerFn maker;
};
// DIALOG and DIALOG2 share a type, and so do SLIDER and SLIDER2: each name keeps its own maker,
// while the shared type's index slot is set once per line, in table order.
const Keyword kKeywords[] = {
    {CTLTYPE_DIALOG, u"DIALOG2", Maker(MakeDlgCtl2)},
    {CTLTYPE_LABEL2, u"LABEL2", Maker(MakeLabelCtl2)},
    {CTLTYPE_RADIOBTN, u"RADIOBTN", Maker(MakeRadioButton)},
    {CTLTYPE_CHECKBOX, u"CHECKBOX", Maker(MakeCheckBox)},
    {CTLTYPE_PUSHBUTTON, u"PUSHBUTTON", Maker(MakePushButton)},
    {CTLTYPE_GROUPBOX, u"GROUPBOX", Maker(MakeGroupBox)},
    {CTLTYPE_IMAGE, u"IMAGE", Maker(MakeImageCtl)},
    {CTLTYPE_ICON, u"ICON", Maker(MakeIconCtl)},
    {CTLTYPE_WINDOW, u"WINDOW", Maker(MakeWindow)},
    {CTLTYPE_DIALOG, u"DIALOG", Maker(MakeDlgCtl)},
    {CTLTYPE_LABEL, u"LABEL", Maker(MakeLabelCtl)},
    {CTLTYPE_CONTAINER, u"CONTAINER", Maker(MakeContainer)},
    {CTLTYPE_CONTAINEREX, u"CONTAINEREX", Maker(MakeContainerEx)},
    {CTLTYPE_MENUBAR, u"MENUBAR", Maker(MakeMenuBar)},
    {CTLTYPE_BUTTON, u"BUTTON", Maker(MakeButtonCtl)},
    {CTLTYPE_EDIT, u"EDIT", Maker(MakeEditCtl)},
    {CTLTYPE_SCROLLBAR, u"SCROLLBAR", Maker(MakeScrollBar)},
    {CTLTYPE_SLIDER, u"SLIDER", Maker(MakeSlider)},
    {CTLTYPE_SLIDER, u"SLIDER2", Maker(MakeSlider2)},
    {CTLTYPE_COLORPICK, u"COLORPICK", Maker(MakeColorCtl)},
    {CTLTYPE_TREELIST2, u"TREELIST2", Maker(MakeTreeList2)},
    {CTLTYPE_LISTBOX, u"LISTBOX", Maker(MakeListCtl)},
    {CTLTYPE_COMBOBOX, u"COMBOBOX", Maker(MakeComboCtl)},
    {CTLTYPE_TREELIST, u"TREELIST", Maker(MakeTreeList)},
    {CTLTYPE_DIRPATH, u"DIRPATH", Maker(MakeDirPathCtl)},
    {CTLTYPE_DIRLIST, u"DIRLIST", Maker(MakeDirListCtl)},
    {CTLTYPE_DIVIDERBAR, u"DIVIDERBAR", Maker(MakeDividerBar)},
    {CTLTYPE_RTEDIT, u"RTEDIT", Maker(MakeRTEdit)},
    {CTLTYPE_CODEEDIT, u"CODEEDIT", Maker(MakeCodeEdit)},
    {CTLTYPE_MLTEXT, u"MLTEXT", Maker(MakeMLText)},
    {CTLTYPE_MLEDIT, u"MLEDIT", Maker(MakeMLEdit)},
    {CTLTYPE_DATAGRID, u"DATAGRID", Maker(MakeDataGrid)},
    {CTLTYPE_PROGBAR, u"PROGBAR", Maker(MakeProgBar)},
    {CTLTYPE_PSHEET, u"PSHEET", Maker(MakePropSheetCtl)},
};

// The next line of the text (up to CR, LF, CR LF or the end); the cursor
// moves past its end.
std::u16string NextLine(const char16_t*& p)
{
    const char16_t* start = p;
    while (*p && *p != u'\r' && *p != u'\n')
        ++p;
    std::u16string line(start, size_t(p - start));
    // CR LF counts as one line end. Example: for "AB\r\nC" the call answers "AB" and leaves p at
    // "C".
    if (*p == u'\r')
        p += p[1] == u'\n' ? 2 : 1;
    else if (*p == u'\n')
        ++p;
    return line;
}

} // namespace

IMObject* MakeCMakeMgr()
{
    auto* mgr = new CMakeMgr();
    pgp[hMakeMgr] = mgr;
    for (const Keyword& k : kKeywords)
        mgr->MakeMgrAddKeyword(k.type, k.name, k.maker);
    return mgr;
}

CMakeMgr::CMakeMgr()
{
    m_names = MakeNameTree();
    m_types = MakeIndex(kIndexSlots, kIndexGrow);
}

CMakeMgr::~CMakeMgr()
{
    if (m_names)
        m_names->Release();
    if (m_types)
        m_types->Release();
    // Only the manager that the slot still holds clears it.
    if (pgp[hMakeMgr] == this)
        pgp[hMakeMgr] = nullptr;
}

void* CMakeMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_MakeMgrRunScript: return OnRunScript(MPPTR);
    case MSG_MakeMgrAddKeyword: return OnAddKeyword(MPPTR);
    }
    // A message id at or above the base with a registered maker therefore makes a control.
    return OnTypeId(MSGID, MPPTR);
}

void* CMakeMgr::OnAddKeyword(MSGP)
{
    MPARMPTR(const MSGS_MakeMgrAddKeyword*, m);
    if (!m || !m->keyword || !*m->keyword || !m->maker || !m_names || !m_types)
        return IM_RTN_NOTHING;
    uint32_t type = m->typeId;
    // A type of 0 takes the next free id, counting up from CTLTYPE_FIRSTFREE; the sender is not
    // told which id was used.
    if (type == 0)
        type = m_nextFree++;
    m_names->NameSet(m->keyword, reinterpret_cast<void*>(m->maker));
    if (type >= kTypeBase)
        m_types->IndexSet(type - kTypeBase, reinterpret_cast<void*>(m->maker));
    return IM_RTN_NOTHING;
}

// A type id reaches its keyword's maker with the parameter as both of the
// maker's arguments.
void* CMakeMgr::OnTypeId(uint32_t id, void* parm)
{
    if (id < kTypeBase || !m_types)
        return IM_RTN_NOTHING;
    auto maker = reinterpret_cast<CtlMakerFn>(m_types->IndexGet(id - kTypeBase));
    if (!maker)
        return IM_RTN_NOTHING;
    return maker(static_cast<const char16_t**>(parm), static_cast<IMObject**>(parm));
}

void* CMakeMgr::OnRunScript(MSGP)
{
    MPARMPTR(const MSGS_MakeMgrRunScript*, m);
    if (!m)
        return IM_RTN_NULL;
    return Run(m->parent, m->text);
}

// Any failure answers null and leaves the controls made so far where they
// were made: their owner destroys them with itself.
IMObject* CMakeMgr::Run(IMObject* parent, const char16_t* text)
{
    // The answer is the first control made, and only when an END line is reached.
    if (!text || !*text || !m_names)
        return nullptr;
    std::vector<IMObject*> stack(kStackDepth, nullptr);
    size_t top = 0;
    stack[0] = parent;
    // This is what a following "{" pushes: the latest control made, or the given parent before
    // any.
    IMObject* last = parent;
    IMObject* first = nullptr;
    const char16_t* p = text;
    while (*p) {
        const std::u16string line = NextLine(p);
        if (line.empty() || (line.size() >= 2 && line[0] == u'/' && line[1] == u'/'))
            continue;
        // A brace line acts on its first character only. Example: at top 62 a "{" moves to 63, the
        // deepest slot, and a further "{" fails the template.
        if (line[0] == u'{') {
            if (top + 1 >= kStackDepth)
                return nullptr;
            stack[++top] = last;
            continue;
        }
        // A "}" with nothing pushed fails the template instead of popping the given parent.
        if (line[0] == u'}') {
            if (top == 0)
                return nullptr;
            --top;
            continue;
        }
        // A lone "/" before the keyword is passed over.
        const char16_t* cursor = line.c_str() + (line[0] == u'/' ? 1 : 0);
        std::u16string keyword;
        if (!TplWord(&cursor, &keyword))
            return nullptr;
        // END is matched regardless of case and ends the run even while braces are open; a
        // template without END answers null after its last line.
        if (kvtext::EqualNoCase(keyword, u"END"))
            return first;
        auto maker = reinterpret_cast<CtlMakerFn>(m_names->NameGet(keyword.c_str()));
        if (!maker)
            return nullptr;
        // The maker reads its fields from cursor and takes its parent from the current stack slot.
        IMObject* made = maker(&cursor, &stack[top]);
        if (!made)
            return nullptr;
        if (!first)
            first = made;
        last = made;
    }
    return nullptr;
}
