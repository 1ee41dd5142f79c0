#include "attributes/CAtrMgr.h"

#include "basekit/core/GPTable.h"

namespace {

constexpr size_t kFirstKinds = 16;
// Kinds are small numbers; a larger one is no attribute kind and would
// only make the table huge.
constexpr uint32_t kMaxKind = 0xFFFF;

} // namespace

IAtrMgr* MakeAtrMgr()
{
    auto* mgr = new CAtrMgr();
    pgp[hAtrMgr] = mgr;
    return mgr;
}

CAtrMgr::CAtrMgr() : m_makers(kFirstKinds, nullptr) {}

CAtrMgr::~CAtrMgr()
{
    if (pgp[hAtrMgr] == this)
        pgp[hAtrMgr] = nullptr;
}

void* CAtrMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_AtrMgrRegister: return OnRegister(MPPTR);
    case MSG_AtrMgrMake: return OnMake(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CAtrMgr::OnRegister(MSGP)
{
    MPARMPTR(const MSGS_AtrMgrRegister*, m);
    if (!m || !m->maker || m->type > kMaxKind)
        return IM_RTN_NOTHING;
    if (m->type >= m_makers.size())
        m_makers.resize(m->type + 1, nullptr);
    // Each kind is registered once: the first maker stays.
    if (!m_makers[m->type])
        m_makers[m->type] = m->maker;
    return IM_RTN_NOTHING;
}

void* CAtrMgr::OnMake(MSGP)
{
    MPARMPTR(const MSGS_AtrMgrMake*, m);
    if (!m || m->type >= m_makers.size() || !m_makers[m->type])
        return IM_RTN_NULL;
    return m_makers[m->type](m->arg);
}
