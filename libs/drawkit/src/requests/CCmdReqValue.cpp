#include "requests/CCmdReqValue.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

CCmdReqValue::CCmdReqValue(const Kind& kind) : m_kind(kind) {}

void* CCmdReqValue::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdText: return OnText(static_cast<const char16_t*>(MPPTR));
    case MSG_CmdMouse: return OnMouse(MPPTR);
    case MSG_CmdRestore: return RestoreParent();
    case MSG_CmdIsRepeatable:
    case MSG_CmdSpaceIsEnter: return IM_RTN_FALSE;
    case MSG_CmdDrawCsr:
    case MSG_CmdGetWorkEnt: return AskParent(MSGID, MPPTR);
    case MSG_CmdAllowRClick:
    case MSG_CmdIsRequest: return IM_RTN_TRUE;
    }
    return RequestMsg(MSGID, MPPTR);
}

void* CCmdReqValue::OnText(const char16_t* text)
{
    if (!text)
        return End(MSG_CmdBreak);
    if (MsgBool(SendSlot(hCmdMgr, MSG_CmdMgrRunImmediate, const_cast<char16_t*>(text))))
        return IM_RTN_NOTHING;
    const char16_t* scan = text;
    char16_t stop = 0;
    if (!m_kind.store) {
        int32_t value = 0;
        MSGS_CmdMgrScan m{&scan, m_kind.scanKind, &value, 1, &stop};
        if (MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrScan, &m)) == 0)
            return End(MSG_CmdBreak);
        return End(m_kind.resultMsg, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
    }
    double value = 0.0;
    MSGS_CmdMgrScan m{&scan, m_kind.scanKind, &value, 1, &stop};
    if (MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrScan, &m)) == 0)
        return End(MSG_CmdBreak);
    *m_kind.store = m_kind.toRadians ? value * kGeomPi / 180.0 : value;
    return End(m_kind.resultMsg, m_kind.store);
}

void* CCmdReqValue::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (pkt && pkt->code == MC_RDOWN)
        return End(MSG_CmdBreak);
    return IM_RTN_NOTHING;
}
