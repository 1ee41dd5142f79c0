#include "geoproc/CTMLevelStack.h"

#include <cassert>

CTMLevelStack::CTMLevelStack(ITMStack* inner) : m_inner(inner)
{
    assert(m_inner);
}

CTMLevelStack::~CTMLevelStack()
{
    m_inner->Release();
}

void* CTMLevelStack::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TMPush: return OnPush(MPPTR, MSGID);
    case MSG_TMPushMulF: return OnPush(MPPTR, MSGID);
    case MSG_TMPushMulD: return OnPush(MPPTR, MSGID);
    case MSG_TMPushMulAxes: return OnPush(MPPTR, MSGID);
    case MSG_TMPop: return OnPop(MPPTR);
    }
    return m_inner->Msg(MSGID, MPPTR);
}

// A push answers 1 when it made a level and 0 when the stack was full.
void* CTMLevelStack::OnPush(MSGP, uint32_t id)
{
    void* made = m_inner->Msg(id, MPPTR);
    if (MsgBool(made))
        ++m_level;
    return made;
}

// The stack never pops below level 0, and neither does the count.
void* CTMLevelStack::OnPop(MSGP)
{
    void* answer = m_inner->Msg(MSG_TMPop, MPPTR);
    if (m_level > 0)
        --m_level;
    return answer;
}
