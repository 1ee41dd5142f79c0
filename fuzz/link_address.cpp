// The addresses an external link asks and shows, over arbitrary text: an
// icon address is only ever a web one on the link's own host, never with a
// user name or password; a shown web address has none either; and a link
// made from the text as its address (and as a file path) keeps its label
// free of them too.
//
// Input: the text, one character per byte; a byte 0x01 splits it into the
// address and a label.
#include <drawkit.h>
#include "FuzzCore.h"

#include <string>
#include <string_view>

#include "basekit/strings/NoCase.h"
#include "document/CKvwFile.h"
#include "entities/xlink/CKvwXLink.h"
#include "entities/xlink/KvwLinkAddress.h"
#include "tables/CKvwHdr.h"

namespace {

// The host part of a web address: from past "://" to the next separator.
std::u16string_view HostPart(std::u16string_view s)
{
    const size_t from = s.find(u"://");
    if (from == std::u16string_view::npos)
        return {};
    const size_t start = from + 3;
    const size_t end = s.find_first_of(u"/?#\\", start);
    return s.substr(start, (end == std::u16string_view::npos ? s.size() : end) - start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    std::u16string url, label;
    bool inLabel = false;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && !inLabel) {
            inLabel = true;
            continue;
        }
        if (data[i] == 0)
            continue;
        (inLabel ? label : url).push_back(static_cast<char16_t>(data[i]));
    }
    const std::u16string icon = KvwLinkIconAddress(url.c_str());
    if (!icon.empty()) {
        FuzzCheck(KvwIsWebAddress(icon.c_str()));
        FuzzCheck(kvtext::EndsWithNoCase(icon, u"/favicon.ico"));
        FuzzCheck(HostPart(icon).find(u'@') == std::u16string_view::npos);
        FuzzCheck(!HostPart(icon).empty());
        FuzzCheck(kvtext::StartsWithNoCase(url, icon.substr(0, icon.find(u"://") + 3)));
    }
    const std::u16string shown = KvwShownAddress(url.c_str());
    if (KvwIsWebAddress(url.c_str()))
        FuzzCheck(HostPart(shown).find(u'@') == std::u16string_view::npos);
    else
        FuzzCheck(shown == url);

    auto* doc = new CKvwFile();
    MakeKvwHdr(doc);
    IStr* u = MakeStr(url.c_str());
    IStr* l = label.empty() ? nullptr : MakeStr(label.c_str());
    GPOINT2D at{0, 0};
    if (IMObject* made = MakeXLinkFromUrl(doc, &at, l, u, u, nullptr, nullptr, nullptr)) {
        auto* link = CKvwXLink::From(made);
        FuzzCheck(link && link->Text());
        if (!l && KvwIsWebAddress(url.c_str()))
            FuzzCheck(HostPart(link->Text()->StrText()).find(u'@') == std::u16string_view::npos);
        FuzzCheck(link->Size().cx >= 0 && link->Size().cy >= 0);
    }
    if (l)
        l->Release();
    if (u)
        u->Release();
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
    return 0;
}
