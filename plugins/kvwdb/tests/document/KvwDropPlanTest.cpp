// What a drop on a drawing becomes: the plan chosen from the dropped
// formats, and the links read from a browser's bookmark folder.
#include <gtest/gtest.h>

#include <string>

#include "document/KvwDropPlan.h"

namespace {

// One row of the drop table: the dropped formats, the kind of object expected, and the expected
// address, title and file name. The last three are only checked when the kind is neither kNothing
// nor kBookmarks.
struct DropCase {
    const char* what;
    KvwDropData data;
    KvwDropMake make;
    std::optional<std::u16string> url;
    std::optional<std::u16string> title;
    std::optional<std::u16string> fileName;
};

// Builds a folder titled "Folder" followed by n complete links, each with an extra unquoted
// attribute after its quoted HREF. The address ends in a letter that cycles with i % 26, so n = 28
// gives a through z, then a and b again. Above 26 the addresses repeat, and the counts checked
// below require the repeats to be kept.
std::u16string Links(int n)
{
    std::u16string html = u"<DL><DT>Folder</DT>";
    for (int i = 0; i < n; ++i)
        html += u"<A HREF=\"http://x/" + std::u16string(1, char16_t(u'a' + i % 26)) + u"\" ADD=1>n</A>";
    return html;
}

} // namespace

TEST(KvwDropPlan, TheDroppedFormatsChooseTheObject)
{
    // As traced by these rows, the first line of a text wins over the address, and its second line
    // becomes the title. An empty first line falls back to the address with no title. An image's
    // alternative text replaces the title line. A file: address needs the picture flag to become
    // an image. A mail part gives nothing, and a bookmark place without HTML is plain text.
    const DropCase cases[] = {
        {"a file name that is an address", {.fileName = u"http://a.example/x.kvdwg"}, KvwDropMake::kLink,
         u"http://a.example/x.kvdwg", std::nullopt, std::nullopt},
        {"HTTP in capitals", {.fileName = u"HTTP://a.example/"}, KvwDropMake::kLink, u"HTTP://a.example/",
         std::nullopt, std::nullopt},
        {"a picture file", {.fileName = u"/d/p.png", .image = true}, KvwDropMake::kImage, std::nullopt,
         std::nullopt, u"/d/p.png"},
        {"another file", {.fileName = u"/d/notes.txt"}, KvwDropMake::kLink, std::nullopt, std::nullopt,
         u"/d/notes.txt"},
        {"an address and its title on two lines", {.url = u"http://a.example/\nThe page\nmore"},
         KvwDropMake::kLink, u"http://a.example/", u"The page", std::nullopt},
        {"an address with a text of two lines", {.url = u"http://a.example/", .text = u"http://b.example/\nB page"},
         KvwDropMake::kLink, u"http://b.example/", u"B page", std::nullopt},
        {"a text whose first line is empty", {.url = u"http://a.example/", .text = u"\nB page"}, KvwDropMake::kLink,
         u"http://a.example/", std::nullopt, std::nullopt},
        {"a file: address with a picture", {.url = u"file:///d/p.png", .image = true}, KvwDropMake::kImage,
         u"file:///d/p.png", std::nullopt, std::nullopt},
        {"a file: address alone", {.url = u"FILE:///d/x"}, KvwDropMake::kText, u"FILE:///d/x", std::nullopt,
         std::nullopt},
        {"plain text", {.text = u"hello"}, KvwDropMake::kText, std::nullopt, std::nullopt, std::nullopt},
        {"a mail message", {.url = u"http://a/", .mail = u"From: x"}, KvwDropMake::kNothing, std::nullopt,
         std::nullopt, std::nullopt},
        {"an image's alternative text", {.url = u"http://a/\nTitle", .imageSource = u"http://a/i.png",
                                         .imageAlt = u"Alt"},
         KvwDropMake::kLink, u"http://a/", u"Alt", std::nullopt},
        {"a bookmark folder", {.text = u"x", .html = u"<A HREF=\"u\">n</A>", .bookmarkPlace = true},
         KvwDropMake::kBookmarks, std::nullopt, std::nullopt, std::nullopt},
        {"a place without its HTML", {.text = u"x", .bookmarkPlace = true}, KvwDropMake::kText, std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const DropCase& c : cases) {
        // Labels any failure with the row's description, so one loop can report many cases.
        SCOPED_TRACE(c.what);
        const KvwDropPlan plan = PlanDrop(c.data);
        EXPECT_EQ(plan.make, c.make);
        // For these two kinds the plan's address, title and file name are not compared, so the
        // rows leave them empty.
        if (c.make == KvwDropMake::kNothing || c.make == KvwDropMake::kBookmarks)
            continue;
        EXPECT_EQ(plan.url, c.url);
        EXPECT_EQ(plan.title, c.title);
        EXPECT_EQ(plan.fileName, c.fileName);
    }
}

TEST(KvwDropPlan, ABookmarkFolderGivesItsTitleAndEveryCompleteLink)
{
    // The names are matched to the urls by index, so both vectors in a row must be the same
    // length.
    const struct {
        const char* what;
        std::u16string html;
        std::u16string title;
        std::vector<std::u16string> urls;
        std::vector<std::u16string> names;
    } cases[] = {
        {"three links",
         u"<DL><DT>Tools</DT><A HREF=\"http://a/\">A</A><A HREF=\"http://b/\" X=\"1\">B b</A><A HREF=\"c\">C</A>",
         u"Tools", {u"http://a/", u"http://b/", u"c"}, {u"A", u"B b", u"C"}},
        {"one link, no folder title", u"<A HREF=\"http://a/%20x\">A%20a</A>", u"", {u"http://a/%20x"}, {u"A%20a"}},
        {"escapes and doubled quotes", u"<A HREF=\"a\\\"b\"\"c\">n</A>", u"", {u"a\"b\"c"}, {u"n"}},
        {"an unclosed address ends the list", u"<A HREF=\"a\">1</A><A HREF=\"b>2</A>", u"", {u"a"}, {u"1"}},
        {"a link without its end", u"<A HREF=\"a\">1</A><A HREF=\"b\">2", u"", {u"a"}, {u"1"}},
        {"no links", u"<DL><DT>Empty</DT>", u"Empty", {}, {}},
        {"an address not quoted", u"<A HREF=a>1</A>", u"", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KvwBookmarkFolder f = ReadBookmarks(c.html);
        EXPECT_EQ(f.title, c.title);
        // Checked with ASSERT so that indexing both vectors below stays in range.
        ASSERT_EQ(f.links.size(), c.urls.size());
        for (size_t i = 0; i < f.links.size(); ++i) {
            EXPECT_EQ(f.links[i].url, c.urls[i]);
            EXPECT_EQ(f.links[i].name, c.names[i]);
        }
        // None of these short folders reaches the limit, so none is marked cut.
        EXPECT_FALSE(f.cut);
    }
}

TEST(KvwDropPlan, ABookmarkImportKeepsAtMostAThousandLinks)
{
    // Five links over the limit keep exactly the limit and set cut. Exactly the limit sets no cut,
    // so cut means links were dropped, not that the limit was reached.
    const KvwBookmarkFolder many = ReadBookmarks(Links(int(kKvwMaxBookmarks) + 5));
    EXPECT_EQ(many.links.size(), kKvwMaxBookmarks);
    EXPECT_TRUE(many.cut);
    const KvwBookmarkFolder exact = ReadBookmarks(Links(int(kKvwMaxBookmarks)));
    EXPECT_EQ(exact.links.size(), kKvwMaxBookmarks);
    EXPECT_FALSE(exact.cut);
}
