/*
 * Reads one typed number and ends the request with it, as an integer carried in the message or as
 * a double in the kind's store. The right button, or text that scans as no value, breaks the
 * request, and the parent keeps drawing the cursor meanwhile.
 */
#include "requests/CCmdReqValue.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

CCmdReqValue::CCmdReqValue(const Kind& kind) : m_kind(kind) {}

void* CCmdReqValue::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // Integers come back in the message itself, other values through the
    // kind's store.
    int32_t whole = 0;
    double value = 0.0;
    // The scan fills the double when the kind has a store, else the integer; kImmediate means an
    // immediate command ran, and the request keeps waiting.
    switch (ScanOneValue(text, m_kind.scanKind, m_kind.store ? static_cast<void*>(&value) : &whole)) {
    case Typed::kImmediate: return IM_RTN_NOTHING;
    case Typed::kNone: return End(MSG_CmdBreak);
    case Typed::kValue: break;
    }
    if (!m_kind.store)
        return End(m_kind.resultMsg, reinterpret_cast<void*>(static_cast<intptr_t>(whole)));
    *m_kind.store = m_kind.toRadians ? value * kGeomPi / 180.0 : value;
    return End(m_kind.resultMsg, m_kind.store);
}

void* CCmdReqValue::OnCmdMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    if (pkt && pkt->code == MC_RDOWN)
        return End(MSG_CmdBreak);
    return IM_RTN_NOTHING;
}

void* CCmdReqValue::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    return ParentDrawCsr(d);
}

void* CCmdReqValue::OnCmdAllowRClick(VOIDP)
{
    return IM_RTN_TRUE;
}
