// The services object's path expansion and normalisation over arbitrary
// specs: answers stay inside the caller's kSvcMaxPath buffer and end there,
// use "/" only, normalising never lengthens a path and a normal path stays
// as it is, an expanded path is normal, and an absolute spec without macros
// expands to its normal form.
//
// Input: the path text as UTF-16LE units; a zero unit ends it.
#include <basekit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCore.h"

namespace {

std::u16string Normalized(IMObject* svc, const std::u16string& path)
{
    std::vector<char16_t> buf(path.begin(), path.end());
    buf.push_back(0);
    svc->Msg(MSG_SvcNormPath, buf.data());
    const size_t n = std::u16string_view(buf.data()).size();
    FuzzCheck(n <= path.size());
    return std::u16string(buf.data(), n);
}

bool HasBackslash(const std::u16string& s)
{
    return s.find(u'\\') != std::u16string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    IMObject* svc = pgp[hServices];
    std::u16string spec(size / 2, u'\0');
    std::memcpy(spec.data(), data, spec.size() * 2);
    spec.resize(std::u16string_view(spec.c_str()).size());

    const std::u16string norm = Normalized(svc, spec);
    FuzzCheck(!HasBackslash(norm));
    FuzzCheck(Normalized(svc, norm) == norm);

    // Exactly kSvcMaxPath units, so that a write past them is seen.
    std::vector<char16_t> out(kSvcMaxPath, u'\x7fff');
    MSGS_SvcExpandPath m{out.data(), spec.c_str()};
    svc->Msg(MSG_SvcExpandPath, &m);
    const auto end = std::find(out.begin(), out.end(), u'\0');
    FuzzCheck(end != out.end());
    const std::u16string expanded(out.begin(), end);
    FuzzCheck(!HasBackslash(expanded));
    FuzzCheck(Normalized(svc, expanded) == expanded);
    // An absolute path names itself; an answer too long for the buffer is
    // empty rather than cut.
    std::u16string slashed = spec;
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    if (slashed.size() >= 2 && slashed[0] == u'/' && slashed[1] != u'/') {
        const std::u16string whole = Normalized(svc, slashed);
        FuzzCheck(expanded == (whole.size() < kSvcMaxPath ? whole : std::u16string()));
    }
    return 0;
}
