// What a drop on a drawing becomes, from arbitrary data objects: the plan
// takes its fields only from what the data holds, a mail message makes
// nothing, a title comes only with an address, and an image object only
// with an image; the bookmark import of the HTML text never reads past it,
// keeps at most its limit of links, says when it left some out, and takes
// every title and link name from the text itself.
//
// Input: byte 0 says which texts the data object holds (bit 0 the address,
// 1 the file name, 2 the plain text, 3 the mail message, 4 the HTML text,
// 5 the source address, 6 the image source, 7 the image's alternative
// text), byte 1 bit 0 the bookmark place, bit 1 an image; the rest are
// UTF-16 units, little-endian, the texts in that order split at 0xFFFF.
#include "FuzzCore.h"

#include <optional>
#include <string>
#include <vector>

#include "document/KvwDropPlan.h"

namespace {

constexpr char16_t kSplit = 0xFFFF;

bool Inside(const std::u16string& part, const std::u16string& whole)
{
    return whole.find(part) != std::u16string::npos;
}

bool From(const std::optional<std::u16string>& got, const std::vector<const std::optional<std::u16string>*>& sources)
{
    if (!got)
        return true;
    for (const auto* s : sources)
        if (*s && (got->empty() || Inside(*got, **s)))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t present = data[0];
    const uint8_t flags = data[1];
    std::vector<std::u16string> texts(1);
    for (size_t i = 2; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == kSplit)
            texts.emplace_back();
        else
            texts.back().push_back(unit);
    }
    size_t next = 0;
    auto take = [&](int bit) -> std::optional<std::u16string> {
        if (!(present & (1u << bit)))
            return std::nullopt;
        return next < texts.size() ? texts[next++] : std::u16string();
    };
    KvwDropData drop;
    drop.url = take(0);
    drop.fileName = take(1);
    drop.text = take(2);
    drop.mail = take(3);
    drop.html = take(4);
    drop.sourceUrl = take(5);
    drop.imageSource = take(6);
    drop.imageAlt = take(7);
    drop.bookmarkPlace = (flags & 1) != 0;
    drop.image = (flags & 2) != 0;

    const KvwDropPlan plan = PlanDrop(drop);
    if (drop.bookmarkPlace && drop.html) {
        FuzzCheck(plan.make == KvwDropMake::kBookmarks);
    } else if (drop.mail) {
        FuzzCheck(plan.make == KvwDropMake::kNothing);
        FuzzCheck(!plan.url && !plan.title && !plan.fileName && !plan.withImage);
    } else {
        FuzzCheck(plan.make != KvwDropMake::kNothing && plan.make != KvwDropMake::kBookmarks);
    }
    FuzzCheck(!plan.title || plan.url);
    FuzzCheck(!plan.withImage || drop.image);
    FuzzCheck(plan.make != KvwDropMake::kImage || drop.image);
    FuzzCheck(From(plan.url, {&drop.url, &drop.fileName, &drop.text}));
    FuzzCheck(From(plan.title, {&drop.url, &drop.fileName, &drop.text, &drop.imageAlt}));
    FuzzCheck(From(plan.fileName, {&drop.fileName}));

    if (drop.html) {
        const KvwBookmarkFolder folder = ReadBookmarks(*drop.html);
        FuzzCheck(folder.links.size() <= kKvwMaxBookmarks);
        FuzzCheck(!folder.cut || folder.links.size() == kKvwMaxBookmarks);
        FuzzCheck(folder.title.empty() || Inside(folder.title, *drop.html));
        for (const KvwBookmark& b : folder.links)
            FuzzCheck(b.name.empty() || Inside(b.name, *drop.html));
    }
    return 0;
}
