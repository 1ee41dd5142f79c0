#include "document/KvwExtensions.h"

#include <basekit.h>

#include <iterator>

namespace {

// The drawing extensions in the order of the version table below.
constexpr char16_t kDrawingExts[] =
    u".kvw\0.kvt\0.ksc\0.kv7\0.kt7\0.kg7\0.ks7\0.kvdwg\0.kvtpl\0.kvlib\0.kvcat\0";
// Indexed by the 1-based place of the extension in the list; 0 is no match.
constexpr uint32_t kVersions[] = {24, 24, 24, 25, 25, 25, 25, 25, 49, 49, 49, 49};

void* AskServices(uint32_t id, void* parm)
{
    IMObject* svc = pgp[hServices];
    return svc ? svc->Msg(id, parm) : nullptr;
}

} // namespace

uint32_t KvwVersionOfExt(const char16_t* ext)
{
    uint32_t at = 0;
    if (ext && *ext) {
        MSGS_SvcFindStr m{kDrawingExts, ext};
        at = MsgU32(AskServices(MSG_SvcFindStr, &m));
    }
    return at < std::size(kVersions) ? kVersions[at] : kVersions[0];
}

uint32_t KvwVersionOfPath(const char16_t* path)
{
    if (!path)
        return kVersions[0];
    return KvwVersionOfExt(static_cast<const char16_t*>(AskServices(MSG_SvcFileExt, const_cast<char16_t*>(path))));
}
