#include "dialogs/CDlgStatus.h"

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IMLTextCtl.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kTextCtl = 500;
constexpr uint32_t kRingMask = CDlgStatus::kLines - 1;
constexpr char16_t kDefaultTitle[] = u"Status:";

} // namespace

IDialog* MakeDlgStatus(IMObject* asker, const char16_t* title)
{
    ObjRef<CDlgStatus> owner(new CDlgStatus(asker));
    IDlgCtl* dialog = BuildStdBox(owner.Get(), kLayoutStatus);
    if (!dialog)
        return nullptr;
    dialog->DlgSetTitle(title ? title : kDefaultTitle);
    return owner.Detach();
}

CDlgStatus::CDlgStatus(IMObject* asker) : m_asker(asker) {}

CDlgStatus::~CDlgStatus()
{
    // Another box may have opened above this one since: only this entry
    // goes, whichever box closes first.
    if (m_pushed) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrRemoveModal, this);
    }
    for (IStr*& s : m_slots) {
        if (s)
            s->Release();
        s = nullptr;
    }
}

void* CDlgStatus::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgAddStatusLine: return OnAddLine(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    case MSG_DlgSetTitle: return OnSetTitle(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDlgStatus::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_textCtl = DlgControl(m_dialog, kTextCtl);
    if (m_textCtl)
        m_text = static_cast<IStr*>(m_textCtl->Msg(MSG_MLTextGetText, nullptr));
    if (IMObject* mgr = pgp[hWinMgr]) {
        mgr->Msg(MSG_WinMgrPushModal, this);
        m_pushed = true;
    }
    return IM_RTN_NOTHING;
}

// Each line carries its own line end; the oldest of the sixteen comes first.
void* CDlgStatus::OnAddLine(MSGP)
{
    MPARMPTR(IStr*, line);
    IStr*& slot = m_slots[m_ring];
    if (slot)
        slot->Release();
    slot = line ? MakeStr(line) : nullptr;
    m_ring = (m_ring + 1) & kRingMask;
    if (!m_text)
        return IM_RTN_NOTHING;
    m_text->StrClear();
    for (uint32_t i = 0; i < kLines; ++i)
        if (IStr* s = m_slots[(m_ring + i) & kRingMask])
            m_text->StrAppendStr(s);
    if (m_textCtl) {
        m_textCtl->Msg(MSG_CtlDraw, nullptr);
        m_textCtl->Msg(MSG_CtlUpdate, nullptr);
    }
    return IM_RTN_NOTHING;
}

// The asker hears of the close after the owner is gone, so it is taken first.
void* CDlgStatus::OnEnd()
{
    IMObject* asker = m_asker;
    Release();
    if (asker)
        asker->Msg(MSG_DlgStatusClosed, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgStatus::OnKey(MSGP)
{
    // Esc and Enter end the box; any other key is taken and goes nowhere.
    const uint32_t k = MsgU32(MPPTR) & 0xFFFF;
    if ((k == KEY_ESC || k == KEY_ENTER) && m_dialog)
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_TRUE;
}

// A new title is shown; the box stays open.
void* CDlgStatus::OnSetTitle(MSGP)
{
    if (!m_dialog)
        return IM_RTN_NOTHING;
    m_dialog->Msg(MSG_DlgSetTitle, MPPTR);
    m_dialog->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_NOTHING;
}
