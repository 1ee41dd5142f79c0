// The readers that pick a source address, an image address and an image
// caption out of dropped HTML. They search the text as it stands, from its
// start; a piece whose end marker is missing is not found.

#include <string_view>

#include "basekit/strings/Blanks.h"
#include "panekit/clipboard/IClipboard.h"

using kvtext::SkipBlanks;

namespace {

using Text = std::u16string_view;

constexpr Text kSourceUrl = u"SourceURL:";
constexpr Text kChrome = u"chrome:";
constexpr Text kImgSrc = u"img src=\"";
constexpr Text kAlt = u"alt=\"";
constexpr Text kAltEnd = u"\">";
constexpr Text kDescSpan = u"class=\"desc\">";
constexpr Text kSpanEnd = u"</span>";

// The text after `start` (blanks skipped) up to `end`; false when either
// marker is missing.
bool Between(Text t, Text start, Text end, Text* out)
{
    size_t from = t.find(start);
    if (from == Text::npos)
        return false;
    from = SkipBlanks(t, from + start.size());
    const size_t to = t.find(end, from);
    if (to == Text::npos)
        return false;
    *out = t.substr(from, to - from);
    return true;
}

IStr* NewStr(Text t)
{
    return MakeStr(t.data(), uint32_t(t.size()));
}

Text View(const char16_t* html, uint32_t length)
{
    return html ? Text(html, length) : Text();
}

} // namespace

IStr* DropHtmlSourceURL(const char16_t* html, uint32_t length)
{
    const Text t = View(html, length);
    size_t from = t.find(kSourceUrl);
    if (from == Text::npos)
        return nullptr;
    from = SkipBlanks(t, from + kSourceUrl.size());
    const Text url = t.substr(from, t.find(u'\n', from) - from);
    // The browser's own pages are no source to name.
    if (url.find(kChrome) != Text::npos)
        return nullptr;
    return NewStr(url);
}

IStr* DropHtmlImgSrc(const char16_t* html, uint32_t length)
{
    Text src;
    return Between(View(html, length), kImgSrc, u"\"", &src) ? NewStr(src) : nullptr;
}

// The caption of a picture is its alt text, unless the page describes it
// in a span of class desc: a text there wins.
IStr* DropHtmlImgAlt(const char16_t* html, uint32_t length)
{
    const Text t = View(html, length);
    Text caption;
    const bool alt = Between(t, kAlt, kAltEnd, &caption);
    Text desc;
    if (Between(t, kDescSpan, kSpanEnd, &desc) && !desc.empty())
        return NewStr(desc);
    return alt ? NewStr(caption) : nullptr;
}
