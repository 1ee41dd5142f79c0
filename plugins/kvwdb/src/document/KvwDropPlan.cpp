/*
 * Turns the formats read from a drop into a plan, and reads a browser's bookmark-folder HTML into
 * links. PlanDrop gives bookmark HTML first place. It then moves an http file name into the
 * address and takes a title from the address's second line or from the text. Finally it picks the
 * maker: a link for a non-file address, then an image, then a link for a file, else text.
 * ReadBookmarks scans the HTML forward once, reading each address with ReadQuoted.
 */
#include "document/KvwDropPlan.h"

#include "basekit/strings/NoCase.h"

namespace {

constexpr std::u16string_view kHttp = u"http";
constexpr std::u16string_view kFileScheme = u"file:";
constexpr std::u16string_view kFolderStart = u"<DL><DT>";
constexpr std::u16string_view kFolderEnd = u"</DT>";
constexpr std::u16string_view kLinkStart = u"<A HREF=";
constexpr std::u16string_view kLinkEnd = u"</A>";

// The first line of a text and what follows its line feed.
struct Lines {
    std::u16string first;
    std::optional<std::u16string> rest;
};

Lines SplitAtLineFeed(const std::u16string& text)
{
    const size_t lf = text.find(u'\n');
    // With no line feed, rest stays empty, which is how PlanDrop tells a one-line address.
    if (lf == std::u16string::npos)
        return {text, std::nullopt};
    std::u16string first = text.substr(0, lf);
    // A CR before the LF is dropped, so "a\r\nb" gives first "a" and rest "b".
    if (!first.empty() && first.back() == u'\r')
        first.pop_back();
    return {first, text.substr(lf + 1)};
}

// A double-quoted string with backslash escapes and doubled quotes; the
// position moves past it. False when it is not closed.
bool ReadQuoted(std::u16string_view text, size_t* at, std::u16string* out)
{
    size_t i = *at;
    if (i >= text.size() || text[i] != u'"')
        return false;
    ++i;
    out->clear();
    while (i < text.size()) {
        char16_t c = text[i++];
        // A backslash takes the next character as it is; a backslash at the very end is kept and
        // leaves the string unclosed.
        if (c == u'\\' && i < text.size()) {
            out->push_back(text[i++]);
        } else if (c == u'"') {
            // A doubled quote stands for one quote: "a""b" reads as a"b.
            if (i < text.size() && text[i] == u'"') {
                out->push_back(u'"');
                ++i;
            } else {
                *at = i;
                return true;
            }
        } else {
            out->push_back(c);
        }
    }
    return false;
}

} // namespace

KvwDropPlan PlanDrop(const KvwDropData& data)
{
    KvwDropPlan plan;
    if (data.bookmarkPlace && data.html) {
        plan.make = KvwDropMake::kBookmarks;
        return plan;
    }
    std::optional<std::u16string> url = data.url;
    std::optional<std::u16string> fileName = data.fileName;
    if (!url && fileName && kvtext::StartsWithNoCase(*fileName, kHttp)) {
        url = fileName;
        fileName.reset();
    }
    std::optional<std::u16string> title;
    if (url) {
        Lines own = SplitAtLineFeed(*url);
        if (own.rest) {
            url = own.first;
            title = SplitAtLineFeed(*own.rest).first;
        } else if (data.text && data.text->find(u'\n') != std::u16string::npos) {
            Lines text = SplitAtLineFeed(*data.text);
            if (!text.first.empty()) {
                url = text.first;
                title = text.rest;
            }
        }
    }
    // The image's alt text replaces a title only when one was already found.
    if (data.imageSource && data.imageAlt && title)
        title = data.imageAlt;
    // A mail message answers kNothing with no fields set.
    if (data.mail)
        return plan;
    plan.title = title;
    plan.fileName = fileName;
    plan.url = url;
    // A "file:" address falls through: with an image it becomes kImage, else a link to the file
    // name or a text.
    if (url && !kvtext::StartsWithNoCase(*url, kFileScheme)) {
        plan.make = KvwDropMake::kLink;
        plan.withImage = data.image;
    } else if (data.image) {
        plan.make = KvwDropMake::kImage;
        plan.withImage = true;
    } else if (fileName) {
        plan.make = KvwDropMake::kLink;
    } else {
        plan.make = KvwDropMake::kText;
    }
    return plan;
}

KvwBookmarkFolder ReadBookmarks(std::u16string_view html)
{
    KvwBookmarkFolder folder;
    size_t at = html.find(kFolderStart);
    // Without "<DL><DT>", the title runs from the start up to the first "</DT>". The tag searches
    // are case-sensitive.
    at = at == std::u16string_view::npos ? 0 : at + kFolderStart.size();
    const size_t titleEnd = html.find(kFolderEnd, at);
    if (titleEnd != std::u16string_view::npos)
        folder.title = html.substr(at, titleEnd - at);
    for (;;) {
        const size_t link = html.find(kLinkStart, at);
        if (link == std::u16string_view::npos)
            break;
        size_t i = link + kLinkStart.size();
        KvwBookmark b;
        if (!ReadQuoted(html, &i, &b.url))
            break;
        const size_t close = html.find(u'>', i);
        if (close == std::u16string_view::npos)
            break;
        const size_t nameEnd = html.find(kLinkEnd, close + 1);
        if (nameEnd == std::u16string_view::npos)
            break;
        b.name = html.substr(close + 1, nameEnd - close - 1);
        at = nameEnd + kLinkEnd.size();
        // The limit is checked after a complete link is parsed, so cut is set only when a link
        // past the thousandth is complete.
        if (folder.links.size() == kKvwMaxBookmarks) {
            folder.cut = true;
            break;
        }
        folder.links.push_back(std::move(b));
    }
    return folder;
}
