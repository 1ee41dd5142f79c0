#include "plugins/CXPMgr.h"

#include <vector>

#include "basekit/arrays/IArray.h"
#include "basekit/log/ILogMgr.h"
#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"
#include "basekit/tree/IDbEnumObj.h"
#include "basekit/tree/IDbObject.h"
#include "strings/SvcCall.h"

namespace {

constexpr uint32_t kModuleGrow = 16;
constexpr uint32_t kTakenFirst = 1;
constexpr uint32_t kTakenSecond = 2;
constexpr char16_t kAboutText[] =
    u"Korvane object framework, version 0381\nCopyright Korvane developers 2024-2026";
constexpr char kBuildDate[] = "May 11 2017";

// The plug-in ids that hold the shared slots, one per slot, 0 where free.
// Free is 0 and never a valid id here (only ids of 16 and more are kept), so
// the id 16 cannot be mistaken for a free entry. The table belongs to the
// process: plug-ins keep the slot they were given for its whole life.
uint32_t g_slotIds[kXPSharedSlots];

// Every plug-in object of the "XP Plug-Ins" list, in list order.
std::vector<IMObject*> PluginObjects()
{
    std::vector<IMObject*> out;
    auto* list = GPObj<IDbObject>(hXPList);
    IDbEnumObj* e = list ? list->DbGetEnum() : nullptr;
    if (!e)
        return out;
    while (IDbObject* o = e->DbEnumNext())
        out.push_back(o);
    e->Release();
    return out;
}

} // namespace

IXPMgr* MakeXPMgr()
{
    auto* mgr = new CXPMgr();
    return mgr;
}

CXPMgr::CXPMgr() : m_modules(MakeArray(sizeof(void*), kModuleGrow, alignof(void*)))
{
    pgp[hCurCmd] = nullptr;
    pgp[hBaseCmd] = nullptr;
    for (uint32_t& id : g_slotIds)
        id = 0;
}

CXPMgr::~CXPMgr()
{
    for (IMObject* o : PluginObjects())
        o->Release();
    if (m_modules) {
        // Unloaded in load order, after every plug-in object is gone.
        const uint32_t n = m_modules->ArrayCount();
        for (uint32_t i = 0; i < n; ++i) {
            void* module = *static_cast<void**>(m_modules->ArrayAt(i));
            if (module && KvSystem())
                KvSystem()->SysFreeLibrary(module);
        }
        m_modules->Release();
    }
    if (pgp[hXPMgr] == this)
        pgp[hXPMgr] = nullptr;
}

void* CXPMgr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_XPLoad: return OnLoad(MPPTR);
    case MSG_XPSlot: return OnSlot(MPPTR);
    case MSG_XPFind: return OnFind(MPPTR);
    case MSG_XPPutFirst: m_first = MPPTR; return IM_RTN_NOTHING;
    case MSG_XPTakeFirst: return OnTake(kTakenFirst, &m_first);
    case MSG_XPPutSecond: m_second = MPPTR; return IM_RTN_NOTHING;
    case MSG_XPTakeSecond: return OnTake(kTakenSecond, &m_second);
    case MSG_XPBothTaken: return OnBothTaken();
    case MSG_XPAboutText: return const_cast<char16_t*>(kAboutText);
    case MSG_XPBuildDate: return OnBuildDate();
    case MSG_XPBroadcast: return OnBroadcast(MPPTR);
    case MSG_XPOffer: return OnOffer(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CXPMgr::OnLoad(MSGP)
{
    MPARMPTR(const MSGS_XPLoad*, m);
    if (!m || !m->path || !(m->flags & kXPLoadNow) || !m_modules)
        return IM_RTN_NULL;
    KvLogStr(u"Loading .xp file: ", m->path);
    // The path goes to the system object as given (a found file is not
    // expanded again), which loads only files that nobody but root or the
    // user can have written and runs the plug-in's own initialisers, which
    // register it.
    void* module = KvSystem()->SysLoadLibrary(m->path);
    // A plug-in that was not loaded says so: left as it is, the line above
    // would read as if it had been.
    if (!module) {
        KvLogStr(u"Refused .xp file (not loaded): ", m->path);
        return IM_RTN_NULL;
    }
    m_modules->ArrayAppend(&module, 1);
    return module;
}

void* CXPMgr::OnSlot(MSGP)
{
    const uint32_t xpid = MsgU32(MPPTR);
    if (xpid < kXPFixedSlots)
        return MRTNVAL(xpid);
    for (uint32_t i = 0; i < kXPSharedSlots; ++i) {
        if (g_slotIds[i] == xpid)
            return MRTNVAL(kXPFixedSlots + i);
        if (g_slotIds[i] == 0) {
            g_slotIds[i] = xpid;
            return MRTNVAL(kXPFixedSlots + i);
        }
    }
    return MRTNVAL(-1);
}

void* CXPMgr::OnFind(MSGP)
{
    auto* list = GPObj<IDbObject>(hXPList);
    return list ? list->DbFindChildId(MsgU32(MPPTR)) : IM_RTN_NULL;
}

void* CXPMgr::OnTake(uint32_t bit, void** value)
{
    m_taken |= bit;
    void* v = *value;
    *value = nullptr;
    return v;
}

void* CXPMgr::OnBothTaken()
{
    const bool both = (m_taken & (kTakenFirst | kTakenSecond)) == (kTakenFirst | kTakenSecond);
    m_taken = 0;
    return MRTNVAL(both);
}

void* CXPMgr::OnBuildDate()
{
    MSGS_SvcAToW m{m_buildDate, kBuildDate, 0};
    SvcCall(MSG_SvcAToW, &m);
    return m_buildDate;
}

void* CXPMgr::OnBroadcast(MSGP)
{
    const uint32_t msg = MsgU32(MPPTR);
    for (IMObject* o : PluginObjects())
        o->Msg(msg, nullptr);
    return IM_RTN_NOTHING;
}

void* CXPMgr::OnOffer(MSGP)
{
    MPARMPTR(const MSGS_XPOffer*, m);
    if (!m)
        return IM_RTN_FALSE;
    for (IMObject* o : PluginObjects()) {
        MSGS_XPOffer copy = *m;
        if (o->Msg(MSG_XPOffer, &copy))
            return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}
