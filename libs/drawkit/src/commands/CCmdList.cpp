/*
 * LIST starts a pick request and waits for its selection set. When the set arrives, each member
 * appends its listing text to one string and is deselected; the string is then written to the
 * report file and shown, and the command releases itself. The string is made in the constructor;
 * without it the start function ends at once.
 */
#include "commands/CCmdList.h"

#include <new>

#include "basekit/attributes/ISelSet.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "commands/ReportFile.h"


namespace {
constexpr char16_t kPickRequest[] = u"$REQPICKSS";
}  // namespace

IMObject* StartCmdList()
{
    auto* cmd = new (std::nothrow) CCmdList();
    // Out of memory ends the start as done, with no command left running.
    if (!cmd)
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    // No string object means nothing to list into: the command is dropped before any request runs.
    if (!cmd->IsUsable()) {
        cmd->Release();
        return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(CMDSTART_DONE));
    }
    cmd->Begin();
    return cmd;
}

CCmdList::CCmdList() : CCmd(CMDTYPE_NORMAL), m_text(MakeStr())
{
    fRepeatable = 1;
}

CCmdList::~CCmdList()
{
    if (m_text)
        m_text->Release();
}

void CCmdList::Begin()
{
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdList::Msg(MSGDISPATCH)
{
    // Database-object messages are answered by CDbObject before any command message is looked at.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdSelSet: return OnSelSet(MPPTR);
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdList::OnSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    ObjRef<ISelSet> held(set);   // the request's only reference
    // The writer captures this and reads m_text, so it has to run before the Release below.
    report::ReportOnSet(set, this, [this] { report::WriteAndShow(kListReportFile, m_text); });
    // The command ends once its one set has been reported.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdList::OnEachMember(MSGP)
{
    MPARMPTR(IDbObject*, member);
    if (!member)
        return IM_RTN_NOTHING;
    member->Msg(MSG_EntListText, m_text);
    member->DbSetSelected(false);
    return IM_RTN_NOTHING;
}
