// The document a later start hands over, over arbitrary messages: a message
// is taken only when it is no longer than kHandOverMaxBytes and ends with a
// zero byte, and the document is then its last argument not starting with
// "-", an absolute path.
//
// Input: the message's bytes.
#include <panekit.h>

#include <string>
#include <string_view>

#include <hostkit/Utf.h>

#include "FuzzCore.h"
#include "panekit/window/HandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string document = u"unchanged";
    const bool ok = HandOverPickDocument(data, size, &document);
    const std::string_view msg(reinterpret_cast<const char*>(data), size);
    if (size == 0 || size > kHandOverMaxBytes || msg.back() != '\0') {
        FuzzCheck(!ok);
        return 0;
    }
    // The arguments, each ended by its zero byte.
    std::string_view last;
    for (size_t at = 0; at < size;) {
        const size_t end = msg.find('\0', at);
        const std::string_view arg = msg.substr(at, end - at);
        if (!arg.empty() && arg[0] != '-')
            last = arg;
        at = end + 1;
    }
    FuzzCheck(ok == (!last.empty() && last[0] == '/'));
    if (!ok) {
        FuzzCheck(document == u"unchanged");
        return 0;
    }
    FuzzCheck(document[0] == u'/' && document.find(u'\0') == std::u16string::npos);
    FuzzCheck(document == hk::Utf8ToUtf16(last));
    return 0;
}
