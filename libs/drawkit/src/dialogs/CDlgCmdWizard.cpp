/*
 * Runs the command wizard dialog. The constructor builds the popup lists from the source tables,
 * OnInit finds the dialog's children and fills a fifteen-row grid, and Msg routes grid, popup and
 * button notices to their handlers. Request and cursor choices and the right-click flag are kept
 * in m_states, while names and prompts stay in the grid until Source reads them. Generate turns
 * everything into text through CCmdWizardSource and hands it to the report writer; OnEnd detaches
 * from the grid and releases the object.
 */
#include "dialogs/CDlgCmdWizard.h"

#include <drawkit.h>

#include "dialogs/GridHeader.h"

#include "commands/reports/ReportFile.h"

namespace {

constexpr uint32_t kGridId = 600;
constexpr uint32_t kClassNameId = 601;
constexpr uint32_t kCommentId = 602;
constexpr uint32_t kGenerateId = 604;
constexpr uint32_t kPopupId = 999;

// One width per column, in the order of the kCol enumerators that index the grid's columns.
constexpr GridColumn kColumns[] = {
    {u"state", 50}, {u"Name", 100}, {u"Request", 120}, {u"Cursor", 120}, {u"Prompt", 200}, {u"Allow right click", 50},
};

const char16_t* YesNo(bool on)
{
    return on ? u"yes" : u"no";
}

} // namespace

IDialog* MakeDlgCmdWizard()
{
    // The reference is handed out by Detach only once the layout text was found and the controls
    // were built from it.
    ObjRef<CDlgCmdWizard> owner(new CDlgCmdWizard());
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(CDlgCmdWizard::kLayout) : nullptr;
    if (!text || !MakeDlgCtl(owner.Get(), text, nullptr))
        return nullptr;
    return owner.Detach();
}

IMObject* StartCmdWizard()
{
    MakeDlgCmdWizard();
    // Reports the command as done at once, whether or not the dialog opened; CMDSTART_DONE travels
    // as a pointer value, not as an object.
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
}

// The request entries carry the comment of what each request gives back.
CDlgCmdWizard::CDlgCmdWizard()
{
    // Each entry ends in a NUL and the list ends in a second one, so popup index order matches the
    // table rows; entry 5 reads $REQPICK1 - Receive single selected entity.
    for (uint32_t r = 0; r < CCmdWizardSource::kRequests; ++r) {
        m_requestList += CCmdWizardSource::RequestName(r);
        if (const char16_t* comment = CCmdWizardSource::RequestComment(r)) {
            m_requestList += u" - ";
            m_requestList += comment;
        }
        m_requestList += u'\0';
    }
    m_requestList += u'\0';
    for (uint32_t c = 0; c < CCmdWizardSource::kCursors; ++c) {
        m_cursorList += CCmdWizardSource::CursorName(c);
        m_cursorList += u'\0';
    }
    m_cursorList += u'\0';
}

void* CDlgCmdWizard::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_GridCellChanged: return OnCellChanged(MPPTR);
    case MSG_CtlSelectorNotify: return OnSelectorNotify(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    // Enter in an edit is consumed here instead of being answered as ignored.
    case MSG_EditEnter: return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

void* CDlgCmdWizard::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    auto child = [this](uint32_t id) { return static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(id))); };
    m_className = child(kClassNameId);
    m_comment = child(kCommentId);
    // The Generate button reports to the wizard; OnButton checks the id.
    MsgTo(child(kGenerateId), MSG_CtlSetNotify, this);
    m_grid = AsView<IDataGridCtl>(child(kGridId));
    if (!m_grid)
        return IM_RTN_NOTHING;
    StartDialogGrid(m_grid, m_dialog, this, kColumns, kColCount);
    for (uint32_t s = 0; s < CCmdWizardSource::kStates; ++s) {
        // State s lives in grid row s + 1; the handlers below subtract one and reject row 0.
        const uint32_t row = s + 1;
        m_grid->GridInsertRows(UINT32_MAX, 1);
        m_grid->GridSetCellInt(row, kColState, int32_t(s));
        m_grid->GridSetReadOnly(row, kColState, true);
        m_grid->GridSetShaded(row, kColState, true);
        m_grid->GridSetCellFlag(MSG_GridSetCellBit10, row, kColState, true);
        m_grid->GridSetCellText(row, kColRequest, CCmdWizardSource::RequestName(m_states[s].request));
        m_grid->GridSetCellText(row, kColCursor, CCmdWizardSource::CursorName(m_states[s].cursor));
        m_grid->GridSetCellText(row, kColRightClick, YesNo(m_states[s].rightClick));
        // Only the request, cursor and right-click cells react to a click; the name and prompt
        // cells are typed in.
        for (uint32_t c : {kColRequest, kColCursor, kColRightClick})
            m_grid->GridSetClickable(row, c, true);
    }
    return IM_RTN_NOTHING;
}

void* CDlgCmdWizard::OnEnd()
{
    if (m_grid) {
        // A value still being edited is reported before the grid stops notifying.
        m_grid->GridNotifyCurCell();
        m_grid->CtlSetNotify(nullptr);
    }
    m_grid = nullptr;
    Release();
    return IM_RTN_NOTHING;
}

void* CDlgCmdWizard::OnCellChanged(MSGP)
{
    MPARMPTR(const MSGS_GridNotify*, n);
    // Row 0 and rows past the fifteenth hold no state.
    if (!n || !m_grid || n->row == 0 || n->row > CCmdWizardSource::kStates)
        return IM_RTN_NOTHING;
    CCmdWizardSource::State& st = m_states[n->row - 1];
    switch (n->col) {
    case kColRequest: OpenPopup(kColRequest, n->row, m_requestList, CCmdWizardSource::RequestName(st.request)); break;
    case kColCursor: OpenPopup(kColCursor, n->row, m_cursorList, CCmdWizardSource::CursorName(st.cursor)); break;
    case kColRightClick:
        // The right-click cell toggles directly, with no popup.
        st.rightClick = !st.rightClick;
        m_grid->GridSetCellText(n->row, kColRightClick, YesNo(st.rightClick));
        m_grid->Msg(MSG_CtlDraw, nullptr);
        break;
    }
    return IM_RTN_NOTHING;
}

// The popup holds itself open; the wizard keeps no reference. The lists
// live as long as the wizard, which outlives its popups' choices.
void CDlgCmdWizard::OpenPopup(uint32_t col, uint32_t row, const std::u16string& list, const char16_t* current)
{
    // The popup opens at the mouse position, or at 0,0 when none is reported.
    const auto* at = static_cast<const MOUSEPKT*>(MsgTo(pgp[hWinMgr], MSG_WinMgrGetMousePkt, nullptr));
    ObjRef<IControl> popup(MakePopupSelR(kPopupId, this, m_grid, at ? at->x : 0, at ? at->y : 0, list.c_str(),
                                         reinterpret_cast<void*>(uintptr_t(col)),
                                         reinterpret_cast<void*>(uintptr_t(row))));
    if (popup && current)
        popup->Msg(MSG_CtlSelSetText, const_cast<char16_t*>(current));
}

void* CDlgCmdWizard::OnSelectorNotify(MSGP)
{
    MPARMPTR(const MSGS_CtlSelectorNotify*, n);
    // An index of 0 or less means no entry was chosen.
    if (!n || n->index <= 0 || !m_grid)
        return IM_RTN_NOTHING;
    const auto col = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(n->value1));
    const auto row = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(n->value2));
    if (row == 0 || row > CCmdWizardSource::kStates)
        return IM_RTN_NOTHING;
    // Popup indices start at 1, so index 1 picks table row 0, the empty choice.
    const auto choice = uint32_t(n->index - 1);
    CCmdWizardSource::State& st = m_states[row - 1];
    if (col == kColRequest && choice < CCmdWizardSource::kRequests) {
        st.request = choice;
        m_grid->GridSetCellText(row, kColRequest, CCmdWizardSource::RequestName(choice));
    } else if (col == kColCursor && choice < CCmdWizardSource::kCursors) {
        st.cursor = choice;
        m_grid->GridSetCellText(row, kColCursor, CCmdWizardSource::CursorName(choice));
    } else {
        // Other columns and choices past the table change nothing and skip the redraw.
        return IM_RTN_NOTHING;
    }
    m_grid->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

std::u16string CDlgCmdWizard::EditText(IMObject* edit) const
{
    const auto* t = edit ? static_cast<const char16_t*>(edit->Msg(MSG_EditGetText, nullptr)) : nullptr;
    return t ? t : u"";
}

std::u16string CDlgCmdWizard::CellText(uint32_t row, uint32_t col) const
{
    const char16_t* t = m_grid ? m_grid->GridGetCellText(row, col) : nullptr;
    return t ? t : u"";
}

// Names and prompts are read from the grid as they stand.
std::u16string CDlgCmdWizard::Source()
{
    // A copy, so grid names and prompts never reach m_states, while requests, cursors and right
    // clicks come from m_states.
    CCmdWizardSource::States states = m_states;
    for (uint32_t s = 0; s < CCmdWizardSource::kStates; ++s) {
        states[s].name = CellText(s + 1, kColName);
        states[s].prompt = CellText(s + 1, kColPrompt);
    }
    const std::u16string className = EditText(m_className);
    const std::u16string comment = EditText(m_comment);
    // CCmdWizardSource keeps references to these locals, so it is built and used within this one
    // expression.
    return CCmdWizardSource(className, comment, states).Text();
}

// The button acts on its press. A file that cannot be written is said in
// an alert and nothing is opened.
void* CDlgCmdWizard::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, b);
    // Only the press of the Generate button acts, so its release does not write the file a second
    // time.
    if (!b || b->id != kGenerateId || !b->down)
        return IM_RTN_NOTHING;
    const std::u16string text = Source();
    // If the string object cannot be made, nothing is written.
    ObjRef<IStr> out(MakeStr(text.c_str()));
    if (out)
        report::WriteAndShow(kFileName, out.Get());
    return IM_RTN_NOTHING;
}
