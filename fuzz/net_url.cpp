// A URL object on arbitrary text: every part it answers is a piece of the
// text, the port is a number, and what a request line would carry of the
// host, path and query holds no blank, CR, LF or other control.
//
// Input: the URL's bytes, each widened to one UTF-16 unit.
#include <cstdint>
#include <string>

#include "FuzzCore.h"
#include "basekit/protocol/NetMsgs.h"
#include "http/CURLObj.h"
#include "http/HttpText.h"

namespace {

void CheckLineSafe(const std::string& s)
{
    for (unsigned char c : s)
        FuzzCheck(c > 0x20 && c != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text(data, data + size);
    if (text.find(u'\0') != std::u16string::npos)
        return 0;   // a text ends at its first zero
    CURLObj url(text.c_str());
    FuzzCheck(url.Text() == text);
    for (const auto* part : {&url.Scheme(), &url.User(), &url.Password(), &url.Host(), &url.Path(), &url.Query()})
        if (*part)
            FuzzCheck((*part)->empty() || text.find(**part) != std::u16string::npos);
    if (url.Path())
        FuzzCheck(!url.Path()->empty() && (*url.Path())[0] == u'/');
    url.Port();
    std::string out;
    if (url.Host() && httptext::HostPart(*url.Host(), &out))
        CheckLineSafe(out);
    if (url.Path() && httptext::RequestPart(*url.Path(), &out))
        CheckLineSafe(out);
    if (url.Query() && httptext::RequestPart(*url.Query(), &out))
        CheckLineSafe(out);
    for (uint32_t id = MSG_NetURLScheme; id <= MSG_NetURLText; ++id)
        url.Msg(id, nullptr);
    return 0;
}
