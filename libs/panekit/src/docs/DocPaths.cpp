/*
 * Wraps the services object's path expansion, shortening and case-insensitive comparison, and
 * returns owned strings so callers never keep the services' fixed-size buffers.
 */
#include "docs/DocPaths.h"

#include <array>

#include <basekit.h>
#include "basekit/services/SvcExpandedPath.h"

namespace DocPaths {

bool Expand(const char16_t* spec, std::u16string& out)
{
    out = SvcExpandedPath(spec);
    return !out.empty();
}

std::u16string Shorten(const char16_t* path)
{
    IMObject* svc = pgp[hServices];
    if (!path || !svc)
        return path ? path : u"";
    std::array<char16_t, kSvcMaxPath> buf{};
    MSGS_SvcShortenPath m{path, nullptr, buf.data()};
    svc->Msg(MSG_SvcShortenPath, &m);
    // Forcing the last slot to zero terminates the answer even if the services filled the buffer;
    // an empty answer falls back to the path given.
    buf.back() = 0;
    return buf[0] ? std::u16string(buf.data()) : std::u16string(path);
}

bool SameNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return a == b;
    IMObject* svc = pgp[hServices];
    if (!svc)
        return false;
    MSGS_SvcWCmpI m{a, b};
    return MsgI32(svc->Msg(MSG_SvcWCmpI, &m)) == 0;
}

} // namespace DocPaths
