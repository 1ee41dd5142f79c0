#include "app/AppPaths.h"

#include <basekit.h>

#include "basekit/services/Services.h"

std::u16string ExpandedPath(const char16_t* spec)
{
    std::u16string out(kSvcMaxPath, u'\0');
    MSGS_SvcExpandPath m{out.data(), spec};
    if (IMObject* svc = pgp[hServices])
        svc->Msg(MSG_SvcExpandPath, &m);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}
