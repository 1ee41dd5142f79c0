#include "system/CSystemM.h"

#include <cstdlib>

#include "basekit/core/MsgVocab.h"

ISystem* MakeSystemObject(int32_t instance)
{
    return new CSystemM(instance);
}

CSystemM::CSystemM(int32_t instance) : m_instance(instance)
{
    pgp[hSystem] = this;
}

CSystemM::~CSystemM()
{
    if (pgp[hSystem] == this)
        pgp[hSystem] = nullptr;
}

void* CSystemM::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SysAlloc: return OnAlloc(MPPTR);
    case MSG_SysRealloc: return OnRealloc(MPPTR);
    case MSG_SysFree: return OnFree(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CSystemM::OnAlloc(MSGP)
{
    return std::malloc(reinterpret_cast<size_t>(MPPTR));
}

void* CSystemM::OnRealloc(MSGP)
{
    MPARMPTR(MSGS_SysRealloc*, m);
    if (!m)
        return IM_RTN_NULL;
    // A request for 0 bytes keeps a block: the C library would free the old
    // one and answer null, which callers read as "failed, old block kept".
    return std::realloc(m->ptr, m->size ? m->size : 1);
}

void* CSystemM::OnFree(MSGP)
{
    std::free(MPPTR);
    return IM_RTN_NOTHING;
}
