#include "sheets/CDlgSheetName.h"

#include "base/KvwCmdsText.h"

namespace {

constexpr uint32_t kNameEdit = 110;
// Enter in the name field.
constexpr uint32_t kNameCodeEnter = 1;

}  // namespace

CDlgSheetName::CDlgSheetName(IMObject* asker, uint32_t layout, std::span<const SheetNameButton> buttons)
    : m_asker(asker), m_name(MakeStr()), m_layout(layout), m_buttons(buttons)
{
}

CDlgSheetName::~CDlgSheetName()
{
    PromptBack();
    if (m_name)
        m_name->Release();
}

bool CDlgSheetName::Start()
{
    return MakeDlgCtl(this, KvwCmdsText(m_layout), nullptr) != nullptr;
}

void* CDlgSheetName::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_EditEnter: return OnEnter();
    // Tab only moves on to the buttons: taken as Enter it would make the
    // sheet before the user chose where it goes.
    case MSG_EditTab: return IM_RTN_TRUE;
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgAskSetup: return OnSetup(MPPTR);
    case MSG_DlgSetAsker: return OnSetAsker(MPPTR);
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgRedraw:
    case MSG_CtlReqDlgEnd:
    case MSG_CtlDraw: return ToDialog(MSGID);
    case MSG_CtlChanged: return ToDialog(MSG_CtlUpdate);
    }
    return IM_RTN_IGNORED;
}

void* CDlgSheetName::ToDialog(uint32_t id)
{
    MsgTo(m_dialog, id);
    return IM_RTN_NOTHING;
}

void CDlgSheetName::PromptBack()
{
    if (!m_promptOwed)
        return;
    m_promptOwed = 0;
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOn);
}

// The name field starts empty and takes the keys.
void* CDlgSheetName::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_edit = static_cast<IMObject*>(MsgTo(m_dialog, MSG_DbFindChildId, MsgParm(kNameEdit)));
    MsgTo(m_edit, MSG_CtlSetNotify, this);
    if (m_edit)
        MsgTo(pgp[hWinMgr], MSG_WinMgrSetFocus, m_edit);
    ToDialog(MSG_DlgRedraw);
    MsgTo(pgp[hCmdMgr], MSG_CmdMgrPromptOff);
    m_promptOwed = 1;
    return IM_RTN_NOTHING;
}

void* CDlgSheetName::OnEnter()
{
    m_code = kNameCodeEnter;
    return ToDialog(MSG_CtlReqDlgEnd);
}

// A button ends the dialog when it is let go; a button of no known id
// keeps the code it had.
void* CDlgSheetName::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n || n->down)
        return IM_RTN_NOTHING;
    for (const SheetNameButton& b : m_buttons)
        if (b.id == n->id)
            m_code = b.code;
    return ToDialog(MSG_CtlReqDlgEnd);
}

// What the report needs is read before the owner goes; the asker hears of
// the end before the prompt box comes back.
void* CDlgSheetName::OnEnd()
{
    if (m_ended)
        return IM_RTN_NOTHING;
    m_ended = 1;
    const auto* typed = static_cast<const char16_t*>(MsgTo(m_edit, MSG_EditGetText));
    if (m_name)
        m_name->StrSet(typed ? typed : u"");
    MsgTo(m_edit, MSG_CtlSetNotify, nullptr);
    if (IMObject* asker = m_asker) {
        m_asker = nullptr;
        MSGS_DlgAskResult r{m_code, m_name ? m_name->StrText() : u"", nullptr};
        asker->Msg(MSG_DlgAskResult, &r);
    }
    PromptBack();
    Release();
    return IM_RTN_NOTHING;
}

void* CDlgSheetName::OnSetup(MSGP)
{
    MPARMPTR(const MSGS_DlgAskSetup*, m);
    if (!m || !m_edit)
        return IM_RTN_NOTHING;
    m_edit->Msg(MSG_CtlShow, MsgParmBool(true));
    m_edit->Msg(MSG_EditSetText, const_cast<char16_t*>(m->text));
    return IM_RTN_NOTHING;
}

// An asker that lets go will hear nothing; the prompt box is the user's
// again at once.
void* CDlgSheetName::OnSetAsker(MSGP)
{
    IMObject* previous = m_asker;
    m_asker = static_cast<IMObject*>(MPPTR);
    if (!m_asker)
        PromptBack();
    return previous;
}
