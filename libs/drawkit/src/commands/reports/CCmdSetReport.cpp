#include "commands/reports/CCmdSetReport.h"

#include "basekit/attributes/ISelSet.h"
#include "commands/reports/ReportFile.h"

namespace {

constexpr char16_t kPickRequest[] = u"$REQPICKSS";

}  // namespace

CCmdSetReport::CCmdSetReport() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

void CCmdSetReport::Begin()
{
    CmdMgrRunCmd(kPickRequest);
}

void* CCmdSetReport::Msg(MSGDISPATCH)
{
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

void* CCmdSetReport::OnSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    ObjRef<ISelSet> held(set);   // the request's only reference
    report::ReportOnSet(set, this, [this] { WriteReport(); });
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
