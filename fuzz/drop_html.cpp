// The readers of dropped HTML over arbitrary text, and the data object a
// dropped item makes of arbitrary UTF-8: every answer is a piece of the
// text it was given, the source address never names a browser page or runs
// past its line, and an item offers exactly one slot.
//
// Input: the bytes of the "HTML Format" block, one character each.
#include <panekit.h>
#include "FuzzCore.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The answer, which must lie inside the text, or an empty view for 0.
std::u16string_view Answer(IStr* s, std::u16string_view text, bool* found)
{
    *found = s != nullptr;
    if (!s)
        return {};
    std::u16string_view a(s->StrText(), s->StrLength());
    FuzzCheck(text.find(a) != std::u16string_view::npos);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    std::u16string units;
    for (size_t i = 0; i < size; ++i)
        units += char16_t(data[i]);
    const std::u16string_view text(units);
    const uint32_t n = uint32_t(units.size());

    bool found = false;
    IStr* url = DropHtmlSourceURL(units.data(), n);
    const std::u16string_view u = Answer(url, text, &found);
    FuzzCheck(u.find(u"chrome:") == std::u16string_view::npos && u.find(u'\n') == std::u16string_view::npos);
    FuzzCheck(!found || text.find(u"SourceURL:") != std::u16string_view::npos);
    IStr* src = DropHtmlImgSrc(units.data(), n);
    FuzzCheck(Answer(src, text, &found).find(u'"') == std::u16string_view::npos);
    IStr* alt = DropHtmlImgAlt(units.data(), n);
    Answer(alt, text, &found);
    for (IStr* s : {url, src, alt})
        if (s)
            s->Release();

    for (bool file : {false, true}) {
        IDropData* item = MakeDropDataItem(file, reinterpret_cast<const char*>(data), uint32_t(size));
        FuzzCheck(item != nullptr);
        const uint32_t kind = DropKindOf(item);
        FuzzCheck(file ? kind == CLIP_FILENAMEW : (kind == CLIP_URLW || kind == CLIP_UNICODETEXT));
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        FuzzCheck(item->DropDataGet(kind, &bytes, &length) && length >= 2 && length % 2 == 0);
        FuzzCheck(bytes[length - 1] == 0 && bytes[length - 2] == 0);
        item->Release();
    }
    return 0;
}
