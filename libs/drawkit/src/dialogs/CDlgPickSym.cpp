/*
 * Shows a document's symbol definitions in a thumbnail strip and answers the asker with the
 * clicked symbol and its symname metadata text. s_open points at the picker from Start until its
 * end or destruction, so MakeDlgPickSym can close the previous picker first. The constructor
 * switches the prompt off and the destructor switches it back on. The destructor also sends a null
 * answer if none was given.
 */
#include "dialogs/CDlgPickSym.h"

#include <drawkit.h>

namespace {

constexpr uint32_t kThumbsId = 1610;
constexpr const char16_t* kSymNameKey = u"symname";

void PromptSwitch(uint32_t msg)
{
    MsgTo(pgp ? pgp[hCmdMgr] : nullptr, msg);
}

} // namespace

CDlgPickSym* CDlgPickSym::s_open = nullptr;

IDialog* MakeDlgPickSym(IDocFile* doc, IMObject* asker)
{
    // The earlier picker is asked to end before the new one takes s_open.
    if (CDlgPickSym* open = CDlgPickSym::Open())
        open->Msg(MSG_DlgClose, nullptr);
    ObjRef<CDlgPickSym> picker(new CDlgPickSym(doc, asker));
    // On failure Start has cleared m_asker, so the destructor's Answer tells nobody.
    if (!picker->Start())
        return nullptr;
    return picker.Detach();
}

CDlgPickSym* CDlgPickSym::Open()
{
    return s_open;
}

CDlgPickSym::CDlgPickSym(IDocFile* doc, IMObject* asker) : m_doc(doc), m_asker(asker)
{
    PromptSwitch(MSG_CmdMgrPromptOff);
}

CDlgPickSym::~CDlgPickSym()
{
    if (s_open == this)
        s_open = nullptr;
    Answer(nullptr, nullptr);
    PromptSwitch(MSG_CmdMgrPromptOn);
}

bool CDlgPickSym::Start()
{
    s_open = this;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(kLayout) : nullptr;
    if (text && MakeDlgCtl(this, text, nullptr))
        return true;
    m_asker = nullptr;
    return false;
}

void* CDlgPickSym::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgPickSymSetAsker: return OnSetAsker(MPPTR);
    case MSG_DlgClose: return OnClose();
    case MSG_GCtlItemPicked: return OnPicked(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// The symbols of the definitions list, one level only, in list order.
void* CDlgPickSym::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_thumbs = m_dialog ? static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(kThumbsId))) : nullptr;
    if (!m_thumbs)
        return IM_RTN_NOTHING;
    m_thumbs->Msg(MSG_CtlSetNotify, this);
    m_thumbs->Msg(MSG_GCtlEntityItems, nullptr);
    // Walks from DbFirstSL along DbNextMain until DbSLEnd; a null link also stops it.
    auto* list = static_cast<IDbObject*>(MsgTo(m_doc, MSG_DocGetSymDefList));
    if (!list)
        return IM_RTN_NOTHING;
    IDbObject* end = list->DbSLEnd();
    for (IDbObject* sym = list->DbFirstSL(); sym && sym != end; sym = sym->DbNextMain())
        m_thumbs->Msg(MSG_GCtlAddItem, sym);
    return IM_RTN_NOTHING;
}

void* CDlgPickSym::OnEnd()
{
    // m_ending keeps OnClose from asking a dialog that is already ending to end again.
    m_ending = 1;
    // s_open is cleared here as well as in the destructor, so a later MakeDlgPickSym does not send
    // MSG_DlgClose to a picker that has already ended but is not yet destroyed.
    if (s_open == this)
        s_open = nullptr;
    MsgTo(m_thumbs, MSG_CtlSetNotify, nullptr);
    Release();
    return IM_RTN_NOTHING;
}

void* CDlgPickSym::OnSetAsker(MSGP)
{
    // A new asker replaces the old one, and the old one is told nothing.
    m_asker = static_cast<IMObject*>(MPPTR);
    return IM_RTN_NOTHING;
}

void* CDlgPickSym::OnClose()
{
    if (m_dialog && !m_ending)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

// The end is posted: the strip that reported the click is not destroyed
// under its own call, and it reports nothing more meanwhile.
void* CDlgPickSym::OnPicked(MSGP)
{
    auto* symbol = static_cast<IMObject*>(MPPTR);
    if (!symbol || m_answered)
        return IM_RTN_NOTHING;
    if (m_asker) {
        IStr* name = nullptr;
        auto* mdm = GPObj<IMetadata>(hMetadata);
        // If the manager lacks the symname value, or there is no manager, the answer carries a
        // null name.
        if (mdm && !mdm->MDMObjGetData(symbol, kSymNameKey, &name, MDT_STR))
            name = nullptr;
        Answer(symbol, name ? name->StrText() : nullptr);
    }
    // This is set even without an asker, so later clicks and the destructor's Answer send nothing.
    m_answered = 1;
    MsgTo(m_thumbs, MSG_CtlSetNotify, nullptr);
    if (m_dialog)
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void CDlgPickSym::Answer(IMObject* symbol, const char16_t* name)
{
    // The asker is told at most once: both a click and the destructor come through here.
    if (m_answered || !m_asker)
        return;
    m_answered = 1;
    MSGS_DlgPickSymResult r{symbol, name};
    m_asker->Msg(MSG_DlgPickSymResult, &r);
}
