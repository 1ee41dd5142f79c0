// The plug-in's source folders are floors: a file includes headers of its
// own floor and of the floors below it, never of one above, so that each
// floor is read, built and tested with only what lies under it. Whatever a
// lower floor needs of a higher one it asks by message, or is handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first.
constexpr const char* kFloors[] = {
    "dcl",        // the decompressor: knows nothing of drawings
    "base",       // the drawing-object base and the stored records' common fields
    "fills",      // the fill styles, entries of the fill-style table
    "tables",     // the tables, which make and hold their entries
    "entities",   // the drawing objects: lines, points, sheets
    "views",      // a view window's view of a drawing
    "pages",      // the property pages of the drawing's tools and sheets
    "document",   // the drawing document
    "file",       // the drawing file's reader and writer, which fill a document
    "plugin",     // the plug-in object, which fills the library values, and a document's parts as built
};

fs::path SourceDir()
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    return src ? fs::path(src) : fs::path("../../../..");
}

// The floor's place, lowest 0; -1 for a folder that is no floor (a
// library's, or the system's).
int FloorOf(const std::string& folder)
{
    for (size_t i = 0; i < std::size(kFloors); ++i)
        if (folder == kFloors[i])
            return static_cast<int>(i);
    return -1;
}

// The quoted includes of a file that name a folder ("base/CommonFields.h"),
// in order; the directive may carry blanks after its '#'.
std::vector<std::string> FolderIncludes(const std::string& text)
{
    std::vector<std::string> found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] != '#')
            continue;
        p = line.find_first_not_of(" \t", p + 1);
        if (p == std::string::npos || line.compare(p, 7, "include") != 0)
            continue;
        p = line.find_first_not_of(" \t", p + 7);
        if (p == std::string::npos || line[p] != '"')
            continue;
        const size_t close = line.find('"', p + 1);
        const std::string header = line.substr(p + 1, close == std::string::npos ? 0 : close - p - 1);
        if (header.find('/') != std::string::npos)
            found.push_back(header);
    }
    return found;
}

// The includes of a file of the folder that reach a floor above it.
std::vector<std::string> UpwardIncludes(const std::string& folder, const std::string& text)
{
    std::vector<std::string> up;
    for (const std::string& header : FolderIncludes(text)) {
        const int to = FloorOf(header.substr(0, header.find('/')));
        if (to > FloorOf(folder))
            up.push_back(header);
    }
    return up;
}

struct SourceFile {
    std::string folder;
    std::string path;   // relative to src/
    std::string text;
};

std::vector<SourceFile> Sources()
{
    std::vector<SourceFile> files;
    const fs::path src = SourceDir() / "plugins" / "kvwdb" / "src";
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(src, ec)) {
        if (!e.is_regular_file())
            continue;
        const fs::path rel = fs::relative(e.path(), src);
        std::ifstream in(e.path(), std::ios::binary);
        files.push_back({rel.begin()->string(), rel.generic_string(),
                         std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

} // namespace

TEST(Floors, AFileReachesUpOnlyThroughAQuotedIncludeOfAHigherFloor)
{
    struct Case {
        const char* folder;
        const char* text;
        std::vector<std::string> up;
    };
    const Case cases[] = {
        {"base", "#include \"document/CKvwFile.h\"\n", {"document/CKvwFile.h"}},
        {"entities", "#include \"base/CKvwEntity.h\"\n#include \"plugin/KvwDbLib.h\"\n", {"plugin/KvwDbLib.h"}},
        {"tables", "#  include   \"document/CKvwFile.h\"\n", {"document/CKvwFile.h"}},
        {"document", "#include \"document/CKvwFile.h\"\n", {}},
        {"plugin", "#include \"file/DrawingReader.h\"\n#include \"views/CKvwView.h\"\n", {}},
        {"fills", "#include \"tables/CKvwTable.h\"\n#include \"base/CommonFields.h\"\n", {"tables/CKvwTable.h"}},
        {"base", "#include \"drawkit/dialogs/DrawingDlgs.h\"\n#include <document/x.h>\n", {}},
        {"base", "// #include \"document/CKvwFile.h\"\n", {}},
        {"base", "#include \"CommonFields.h\"\n", {}},
        {"dcl", "#include \"file/DrawingReader.h\"\n#include \"pages/KvwPageBuild.h\"", {"file/DrawingReader.h", "pages/KvwPageBuild.h"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpwardIncludes(c.folder, c.text), c.up) << c.folder << ": " << c.text;
}

TEST(Floors, EveryFolderIsAFloor)
{
    const std::vector<SourceFile> files = Sources();
    ASSERT_FALSE(files.empty()) << "no sources under " << SourceDir();
    std::set<std::string> folders;
    for (const SourceFile& f : files)
        folders.insert(f.folder);
    for (const std::string& folder : folders)
        EXPECT_GE(FloorOf(folder), 0) << folder << " has no place among the floors";
}

TEST(Floors, NoFileIncludesAHigherFloor)
{
    const std::vector<SourceFile> files = Sources();
    ASSERT_FALSE(files.empty()) << "no sources under " << SourceDir();
    for (const SourceFile& f : files)
        EXPECT_EQ(UpwardIncludes(f.folder, f.text), std::vector<std::string>{}) << f.path << " includes a floor above";
}
