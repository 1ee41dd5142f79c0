/*
 * Asks the user a question in a standard box and reports the outcome to the asker with
 * MSG_DlgAskResult, carrying the caller's data pointer back. MakeDlgAsk makes the owner, copies
 * title and question into owned strings and builds the box. OnInit fills the controls, hides the
 * answer field and routes edit and button notices to the owner. The asker may later show the field
 * or the optional buttons through MSG_DlgAskSetup. Enter, a released button or closing ends the
 * box, and m_sent keeps a second report from going out. The command manager's prompt stays off
 * while the owner lives.
 */
#include "dialogs/CDlgAsk.h"

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ILabelCtl.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kQuestionLabel = 100;
constexpr uint32_t kAnswerEdit = 110;

} // namespace

IDialog* MakeDlgAsk(IMObject* asker, void* data, const char16_t* title, const char16_t* question)
{
    ObjRef<CDlgAsk> owner(new CDlgAsk(asker, data));
    owner->SetTexts(title, question);
    // On failure the owner is not detached, so the ObjRef drops it and the destructor restores the
    // prompt.
    if (!BuildStdBox(owner.Get(), kLayoutAsk))
        return nullptr;
    return owner.Detach();
}

// The prompt box goes off while the box is open and comes back at the end
// only when it was on: the command manager's answer decides.
CDlgAsk::CDlgAsk(IMObject* asker, void* data) : m_asker(asker), m_data(data)
{
    if (IMObject* cmds = pgp[hCmdMgr]) {
        // The prompt's state is read before it is switched off, so the destructor turns it back on
        // only when it had been on.
        m_promptWasOn = MsgBool(cmds->Msg(MSG_CmdMgrIsPromptOn, nullptr)) ? 1 : 0;
        cmds->Msg(MSG_CmdMgrPromptOff, nullptr);
    }
    m_title = MakeStr();
    m_question = MakeStr();
    m_answer = MakeStr();
}

CDlgAsk::~CDlgAsk()
{
    if (m_promptWasOn) {
        if (IMObject* cmds = pgp[hCmdMgr])
            cmds->Msg(MSG_CmdMgrPromptOn, nullptr);
    }
    // Any of the three strings may be null when MakeStr failed, so each one is checked.
    for (IStr* s : {m_title, m_question, m_answer})
        if (s)
            s->Release();
}

void CDlgAsk::SetTexts(const char16_t* title, const char16_t* question)
{
    // Null texts become empty strings.
    if (m_title)
        m_title->StrSet(title ? title : u"");
    if (m_question)
        m_question->StrSet(question ? question : u"");
}

void* CDlgAsk::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgAskSetup: return OnSetup(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_EditEnter: return OnEnter();
    case MSG_CtlDraw:
    case MSG_CtlReqDlgEnd:
    // These are passed on to the dialog under the same id, but without their parameter.
    case MSG_DlgRedraw: return ToDialog(MSGID);
    // A control's change notice reaches the dialog as an update request.
    case MSG_CtlChanged: return ToDialog(MSG_CtlUpdate);
    }
    return IM_RTN_IGNORED;
}

void* CDlgAsk::ToDialog(uint32_t id)
{
    if (m_dialog)
        m_dialog->Msg(id, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgAsk::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(m_title ? m_title->StrText() : u""));
    if (IMObject* label = DlgControl(m_dialog, kQuestionLabel))
        label->Msg(MSG_LabelSetText, const_cast<char16_t*>(m_question ? m_question->StrText() : u""));
    // The answer field stays hidden until the asker asks for it.
    m_edit = DlgControl(m_dialog, kAnswerEdit);
    if (m_edit) {
        m_edit->Msg(MSG_CtlSetNotify, this);
        m_edit->Msg(MSG_CtlShow, MsgParmBool(false));
    }
    m_button120 = DlgControl(m_dialog, kButton120);
    m_button130 = DlgControl(m_dialog, kButton130);
    for (IMObject* b : {m_button120, m_button130})
        if (b)
            b->Msg(MSG_CtlSetNotify, this);
    return IM_RTN_NOTHING;
}

void* CDlgAsk::OnSetup(MSGP)
{
    MPARMPTR(const MSGS_DlgAskSetup*, m);
    if (!m)
        return IM_RTN_NOTHING;
    switch (m->item) {
    case DLGASKITEM_EDIT:
        if (!m_edit)
            break;
        // A non-null text shows the field, fills it and gives it focus. A null text hides it
        // again.
        m_edit->Msg(MSG_CtlShow, MsgParmBool(m->text != nullptr));
        if (m->text) {
            m_edit->Msg(MSG_EditSetText, const_cast<char16_t*>(m->text));
            if (IMObject* mgr = pgp[hWinMgr])
                mgr->Msg(MSG_WinMgrSetFocus, m_edit);
        }
        break;
    case DLGASKITEM_BUTTON120: SetupOptionalButton(m_button120, m->text); break;
    case DLGASKITEM_BUTTON130: SetupOptionalButton(m_button130, m->text); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CDlgAsk::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // A report is not sent here. When the helper sees one of the two buttons released and sets
    // m_code, the box is asked to end, and OnEnd reports.
    if (BoxButtonReleased(n, DLGASK_BUTTON120, DLGASK_BUTTON130, &m_code))
        ToDialog(MSG_CtlReqDlgEnd);
    return IM_RTN_NOTHING;
}

void CDlgAsk::TakeAnswer()
{
    // With no answer field the answer becomes empty.
    const char16_t* typed = m_edit ? static_cast<const char16_t*>(m_edit->Msg(MSG_EditGetText, nullptr)) : nullptr;
    if (m_answer)
        m_answer->StrSet(typed ? typed : u"");
}

void CDlgAsk::Report(uint32_t code, const char16_t* answer)
{
    if (!m_asker)
        return;
    MSGS_DlgAskResult r{code, answer, m_data};
    m_asker->Msg(MSG_DlgAskResult, &r);
}

void* CDlgAsk::OnEnter()
{
    // Enter reports at once with DLGASK_ENTER and the typed answer. It sets m_sent before asking
    // for the end, so OnEnd stays silent.
    m_code = DLGASK_ENTER;
    TakeAnswer();
    if (!m_sent)
        Report(m_code, m_answer ? m_answer->StrText() : u"");
    m_sent = 1;
    return ToDialog(MSG_CtlReqDlgEnd);
}

// The report goes out once: after Enter has reported, the end says nothing
// more, whether the answer was empty or not.
void* CDlgAsk::OnEnd()
{
    TakeAnswer();
    // With a non-empty answer, the report carries m_code, which is still DLGASK_CLOSED unless a
    // button or Enter changed it.
    if (m_answer && m_answer->StrLength() > 0) {
        if (!m_sent)
            Report(m_code, m_answer->StrText());
        m_sent = 1;
        Release();
        return IM_RTN_NOTHING;
    }
    // With an empty answer, notices from the dialog are cut off. The report is sent with a null
    // answer from copies taken first, after the owner has been released.
    if (m_dialog)
        m_dialog->Msg(MSG_CtlSetNotify, nullptr);
    // What the report needs is taken before the owner goes.
    IMObject* asker = m_asker;
    const MSGS_DlgAskResult r{m_code, nullptr, m_data};
    const bool sent = m_sent != 0;
    Release();
    if (!sent && asker)
        asker->Msg(MSG_DlgAskResult, const_cast<MSGS_DlgAskResult*>(&r));
    return IM_RTN_NOTHING;
}
