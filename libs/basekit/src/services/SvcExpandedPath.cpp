// SvcExpandedPath: a path spec expanded through the services object into a
// string of its own, so that a long folder or name is never cut at the old
// fixed path size.
#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/core/ObjRef.h"
#include "basekit/services/SvcExpandedPath.h"

std::u16string SvcExpandedPath(const char16_t* spec)
{
    IMObject* svc = pgp ? pgp[hServices] : nullptr;
    if (!svc || !spec)
        return {};
    ObjRef<IStr> out(static_cast<IStr*>(svc->Msg(MSG_SvcExpandPathStr, const_cast<char16_t*>(spec))));
    return out ? std::u16string(out->StrText(), out->StrLength()) : std::u16string();
}
