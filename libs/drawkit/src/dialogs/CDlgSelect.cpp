/*
 * Base of the choosers. Msg handles init, end and the child-done notice, and passes every other
 * message to OnOther. Init finds the list control by m_listId, becomes its notifier and calls
 * Fill. A choice goes through Answer, then RequestEnd. The end answers null if no choice came,
 * detaches the list and releases the owner.
 */
#include "dialogs/CDlgSelect.h"

#include <drawkit.h>

CDlgSelect::CDlgSelect(IDocFile* doc, IMObject* asker, uint32_t curId, void* data, uint32_t listId,
                       uint32_t resultMsg)
    : m_asker(asker), m_doc(doc), m_curId(curId), m_data(data), m_listId(listId), m_resultMsg(resultMsg)
{
}

void* CDlgSelect::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_CtlChildDlgDone: return OnChildDone();
    }
    return OnOther(MSGID, MPPTR);
}

void* CDlgSelect::OnOther(MSGDISPATCH)
{
    (void)MSGID;
    (void)MPPTR;
    return IM_RTN_IGNORED;
}

bool CDlgSelect::Build(uint32_t layout)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(layout) : nullptr;
    // A missing resource manager or layout text gives false without building anything.
    return text && MakeDlgCtl(this, text, nullptr);
}

IMObject* CDlgSelect::DocObj() const
{
    return m_doc;
}

void* CDlgSelect::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_list = static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(m_listId)));
    // Without the list control Fill is never called.
    if (!m_list)
        return IM_RTN_NOTHING;
    m_list->Msg(MSG_CtlSetNotify, this);
    Fill();
    return IM_RTN_NOTHING;
}

// A second choice reported before the posted end arrives answers nothing.
void CDlgSelect::Answer(const char16_t* name, uint32_t id)
{
    if (m_answered)
        return;
    // This is marked even without an asker, so an asker forgotten by OnChildDone is never told
    // later.
    m_answered = 1;
    if (m_asker)
        SendAnswer(name, id);
}

void CDlgSelect::SendAnswer(const char16_t* name, uint32_t id)
{
    MSGS_SelResult r{name, id, m_data};
    m_asker->Msg(m_resultMsg, &r);
}

void CDlgSelect::RequestEnd()
{
    // m_ending stops a request once the end has already arrived.
    if (m_dialog && !m_ending)
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
}

// The asker goes away or opens another chooser: nobody is left to answer.
void* CDlgSelect::OnChildDone()
{
    m_asker = nullptr;
    RequestEnd();
    return IM_RTN_NOTHING;
}

void* CDlgSelect::OnEnd()
{
    m_ending = 1;
    if (m_list) {
        // BeforeEnd runs only when the list was found, and while the list still notifies this
        // owner.
        BeforeEnd();
        m_list->Msg(MSG_CtlSetNotify, nullptr);
    }
    // After a choice this does nothing; otherwise the asker hears the null answer.
    Answer(nullptr, 0);
    Release();
    return IM_RTN_NOTHING;
}
