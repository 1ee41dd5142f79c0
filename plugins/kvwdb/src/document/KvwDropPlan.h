#pragma once
// What a drop on a drawing becomes, decided from the formats the dropped
// data holds: an external link, an image object, a paragraph text, a folder
// of links from a browser's bookmark folder, or nothing for a mail message.
// The plan says which maker and which fields; the document carries it out.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The formats read from the data object, by what they hold.
struct KvwDropData {
    std::optional<std::u16string> url{};        // slot 1, else slot 2
    std::optional<std::u16string> fileName{};   // slot 3, else slot 4
    std::optional<std::u16string> text{};       // slot 5, else slot 6
    std::optional<std::u16string> mail{};       // slot 9
    std::optional<std::u16string> html{};       // slot 11
    bool bookmarkPlace = false;               // slot 12 is there
    bool image = false;                       // an image came with the data or from the file
    std::optional<std::u16string> sourceUrl{};
    std::optional<std::u16string> imageSource{};
    std::optional<std::u16string> imageAlt{};
};

enum class KvwDropMake {
    kNothing,     // a mail message
    kBookmarks,   // the bookmark import of the HTML text
    kLink,        // an external link
    kImage,       // an image object
    kText,        // a paragraph text
};

struct KvwDropPlan {
    KvwDropMake make = KvwDropMake::kNothing;
    std::optional<std::u16string> title{};
    std::optional<std::u16string> fileName{};
    std::optional<std::u16string> url{};
    bool withImage = false;
};

// The file name that starts with "http" is taken as the address before
// the plan is made, as every drop does.
KvwDropPlan PlanDrop(const KvwDropData& data);

// One link of a bookmark folder, as written in its HTML: the address and
// the name, both still with their web escapes.
struct KvwBookmark {
    std::u16string url;
    std::u16string name;
};

struct KvwBookmarkFolder {
    std::u16string title;
    std::vector<KvwBookmark> links;
    bool cut = false;   // more links than a folder takes were left out
};

// The most links one import makes.
constexpr size_t kKvwMaxBookmarks = 1000;

// Reads the folder title after "<DL><DT>" (up to "</DT>") and each link
// "<A HREF="address">name</A>"; a link that is not complete ends the list.
KvwBookmarkFolder ReadBookmarks(std::u16string_view html);
