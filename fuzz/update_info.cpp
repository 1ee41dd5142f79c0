// The information file's reader on arbitrary text: each byte widened to one
// UTF-16 unit. It never reads outside the text, every value it answers is a
// piece of the text, and the compare and the shown build stay in bounds.
//
// Input: the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/UpdateInfo.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text(data, data + size);
    const UpdateInfo info = ParseUpdateInfo(text);
    for (const std::u16string* value : {&info.curVersion, &info.newsDate, &info.newsUrl, &info.updateUrl}) {
        Check(value->empty() || text.find(*value) != std::u16string::npos);
        Check(value->find(u'\r') == std::u16string::npos && value->find(u'\n') == std::u16string::npos);
    }
    IsNewerBuild(info.curVersion);
    Check(ShownBuild(info.curVersion).size() <= 16);
    const std::u16string host = UrlHost(info.newsUrl);
    if (IsOfferedPage(info.newsUrl, host))
        Check(host.find(u'@') == std::u16string::npos);
    return 0;
}
