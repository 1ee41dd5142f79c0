/*
 * Base of the reports on a picked set: Begin runs $REQPICKSS, the set arrives in OnCmdSelSet, and
 * report::ReportOnSet walks it with WriteReport as its write step. Each member reaches the
 * subclass's TakeMember through MSG_SSEachMember.
 */
#include "commands/reports/CCmdSetReport.h"

#include "basekit/attributes/ISelSet.h"
#include "commands/reports/ReportFile.h"

namespace {

constexpr char16_t kPickRequest[] = u"$REQPICKSS";

}  // namespace

CCmdSetReport::CCmdSetReport() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CCmdSetReport::Begin()
{
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdSetReport::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdSetReport::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    ObjRef<ISelSet> held(set);   // the request's only reference
    report::ReportOnSet(set, this, [this] { WriteReport(); });
    // The command ends after the report, whether or not a set arrived.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdSetReport::OnEachMember(MSGP)
{
    MPARMPTR(IDbObject*, member);
    if (member)
        TakeMember(member);
    return IM_RTN_NOTHING;
}
