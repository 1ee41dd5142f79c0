// Every message id of every public header means one thing: a number with two
// names is either an alias (one name defined by the other) or a reuse listed
// below with why the two receivers never meet; no name is declared twice.
#include "IdScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;

// Numbers that two receivers use with meanings of their own. Each row names
// one id of each; the check fails when a row no longer matches two ids of
// one number, so the table stays true.
struct IdReuse {
    const char* first;
    const char* second;
    const char* why;
};

constexpr IdReuse kIdReuses[] = {
    // The line clipper and the fill clipper are the drawing engine's own
    // members: it talks to them through their own views and never hands them
    // to a drawing object, so they never get the processor meanings.
    {"MSG_GPImageRec2", "MSG_GPLClipSegment",
     "the line clipper is fed only by the drawing engine; images go to processors"},
    {"MSG_GPDrawHandles", "MSG_GPFClipAddRing2",
     "the fill clipper is fed only by the drawing engine; handles go to processors"},
    {"MSG_GPHitHandle", "MSG_GPFClipAddRing3",
     "the fill clipper is fed only by the drawing engine; handles go to processors"},
    {"MSG_GPAwayFromPoint", "MSG_GPFClipAddChain2",
     "the fill clipper is fed only by the drawing engine; handles go to processors"},
    {"MSG_GPDrawHandle", "MSG_GPFClipAddChain3",
     "the fill clipper is fed only by the drawing engine; handles go to processors"},
    {"MSG_GPPointInBox", "MSG_GPFClipReset",
     "the fill clipper is fed only by the drawing engine; handles go to processors"},
    {"MSG_GPGetViewSize", "MSG_GPFClipRelink",
     "the fill clipper is fed only by the drawing engine; processors answer the view size"},
    // A splitter page and the text editors it holds: the page asks an editor
    // to clone itself, an editor's caller asks the page for its sections.
    {"MSG_PSCloneSection", "MSG_PSNextSection",
     "a text editor and a splitter page: each id is sent to one kind only"},
    // The internal-font manager (slot 25), the layout-font manager (slot
    // 36), the internal manager's engine owner and the bidirectional object
    // are separate objects reached through their own slots or members.
    {"MSG_IntFontGetFont", "MSG_FontMgrGetFont",
     "the internal-font manager (slot 25) and the layout-font manager (slot 36)"},
    {"MSG_IntFontLoad", "MSG_BiDiResolve",
     "the internal-font manager (slot 25) and the bidirectional object only text layouts talk to"},
    {"MSG_IntFontFind", "MSG_BiDiReorder",
     "the internal-font manager (slot 25) and the bidirectional object only text layouts talk to"},
    {"MSG_IntFontGet", "MSG_FTMgrMakeFont",
     "the internal-font manager and the engine owner it keeps as a member and alone talks to"},
    // A UI font object (made by the internal-font manager) and a text layout
    // object (made by the layout-font manager) are different objects; no
    // code holds one where it expects the other.
    {"MSG_FontGetFaceName", "MSG_TextLayout", "a UI font and a text layout"},
    {"MSG_FontSetSize", "MSG_TextDraw", "a UI font and a text layout"},
    {"MSG_FontMoveTo", "MSG_TextHeight", "a UI font and a text layout"},
    {"MSG_FontGetPos", "MSG_TextIndex", "a UI font and a text layout"},
    {"MSG_FontGetAscent", "MSG_TextSetPixelSize", "a UI font and a text layout"},
    {"MSG_FontGetDescent", "MSG_TextFaceName", "a UI font and a text layout"},
    {"MSG_FontFitChars", "MSG_TextExtent", "a UI font and a text layout"},
    {"MSG_FontDrawEdit", "MSG_TextDrawUnwrapped", "a UI font and a text layout"},
};

fs::path SourceDir()
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    return src ? fs::path(src) : fs::path("../../../..");
}

// Every public header of the libraries and plug-ins, relative to the source.
std::vector<fs::path> PublicHeaders(const fs::path& root)
{
    std::vector<fs::path> headers;
    for (const char* top : {"libs", "plugins"}) {
        std::error_code ec;
        for (const auto& area : fs::directory_iterator(root / top, ec)) {
            const fs::path include = area.path() / "include";
            if (!fs::is_directory(include))
                continue;
            for (const auto& e : fs::recursive_directory_iterator(include))
                if (e.is_regular_file() && e.path().extension() == ".h")
                    headers.push_back(e.path());
        }
    }
    // In name order, so that a report names the same header first every run.
    std::sort(headers.begin(), headers.end());
    return headers;
}

struct ScannedIds {
    std::vector<IdDecl> decls;
    IdValues values;
};

const ScannedIds& PublicIds()
{
    static const ScannedIds scanned = [] {
        ScannedIds s;
        const fs::path root = SourceDir();
        for (const fs::path& h : PublicHeaders(root)) {
            std::ifstream in(h, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto found = ScanIdDecls(text, fs::relative(h, root).string());
            s.decls.insert(s.decls.end(), found.begin(), found.end());
        }
        s.values = ResolveIds(s.decls);
        return s;
    }();
    return scanned;
}

// The representative of a name once aliases and listed reuses are joined.
struct NameSets {
    std::map<std::string, std::string> parent;
    std::string Find(const std::string& n)
    {
        auto it = parent.find(n);
        if (it == parent.end() || it->second == n)
            return n;
        return it->second = Find(it->second);
    }
    void Join(const std::string& a, const std::string& b) { parent[Find(a)] = Find(b); }
};

bool IsMessageId(const std::string& name) { return name.rfind("MSG_", 0) == 0; }

} // namespace

TEST(ProtocolIdScan, ReadsEveryFormAnIdIsWrittenIn)
{
    const std::string text =
        "enum : uint32_t {\n"
        "    MSG_A = 0x10,        // MSG_Commented = 99,\n"
        "    MSG_B = 17u,\n"
        "    MSG_C = MSG_A,\n"
        "    /* MSG_Blocked = 5, */ MSG_D = MSGC_X + 2,\n"
        "    MSG_E = MSG_B - 1\n"
        "};\n"
        "constexpr uint32_t MSGC_X = 0x100;\n"
        "constexpr uint32_t MSG_F = 0x20;\n"
        "inline bool IsA(uint32_t id) { return id == MSG_A; }\n"
        "const char* s = \"MSG_Quoted = 1,\";\n";
    const auto decls = ScanIdDecls(text, "t.h");
    ASSERT_EQ(decls.size(), 7u);
    EXPECT_EQ(decls[3].name, "MSG_D");
    EXPECT_EQ(decls[3].line, 5u);
    const IdValues v = ResolveIds(decls);
    EXPECT_TRUE(v.errors.empty());
    const std::pair<const char*, uint64_t> expected[] = {
        {"MSG_A", 16}, {"MSG_B", 17}, {"MSG_C", 16}, {"MSG_D", 0x102}, {"MSG_E", 16}, {"MSG_F", 32},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value.at(name), value) << name;
    EXPECT_EQ(v.aliasOf.size(), 1u);
    EXPECT_EQ(v.aliasOf.at("MSG_C"), "MSG_A");
}

TEST(ProtocolIdScan, ReportsWhatItCannotWorkOut)
{
    const char* const cases[] = {
        "enum { MSG_A = kSomething, };",  // not an id
        "enum { MSG_A = MSG_Missing, };", // never declared
        "enum { MSG_A = MSG_B, MSG_B = MSG_A, };",
        "enum { MSG_A = 0x, };",
        "enum { MSG_A = 1 +, };",
    };
    for (const char* text : cases)
        EXPECT_FALSE(ResolveIds(ScanIdDecls(text, "t.h")).errors.empty()) << text;
}

TEST(ProtocolIds, EveryIdOfThePublicHeadersHasAValue)
{
    const ScannedIds& ids = PublicIds();
    for (const std::string& e : ids.values.errors)
        ADD_FAILURE() << e;
    // The scan found the headers: the protocol folder's own ids are among them.
    ASSERT_TRUE(ids.values.value.count("MSG_CmdText")) << "no headers under " << SourceDir();
    EXPECT_EQ(ids.values.value.at("MSG_CmdText"), 3329u);
}

TEST(ProtocolIds, NoNameIsDeclaredTwice)
{
    std::map<std::string, const IdDecl*> first;
    for (const IdDecl& d : PublicIds().decls) {
        auto [it, fresh] = first.emplace(d.name, &d);
        if (!fresh)
            ADD_FAILURE() << d.name << " is declared in " << it->second->file << ":" << it->second->line
                          << " and again in " << d.file << ":" << d.line;
    }
}

TEST(ProtocolIds, EveryNumberHasOneNameOrAStatedReuse)
{
    const IdValues& v = PublicIds().values;
    NameSets sets;
    for (const auto& [name, target] : v.aliasOf)
        sets.Join(name, target);
    for (const IdReuse& r : kIdReuses)
        sets.Join(r.first, r.second);

    std::map<uint64_t, std::set<std::string>> byNumber;
    for (const auto& [name, value] : v.value)
        if (IsMessageId(name))
            byNumber[value].insert(name);
    for (const auto& [number, names] : byNumber) {
        std::map<std::string, std::string> groups;   // representative -> one name of it
        for (const std::string& n : names)
            groups.emplace(sets.Find(n), n);
        if (groups.size() > 1) {
            std::string list;
            for (const std::string& n : names)
                list += " " + n;
            ADD_FAILURE() << "id " << number << " has unrelated names:" << list
                          << " (make one an alias of the other, or list the reuse with why)";
        }
    }
}

TEST(ProtocolIds, EveryListedReuseStillHolds)
{
    const IdValues& v = PublicIds().values;
    for (const IdReuse& r : kIdReuses) {
        SCOPED_TRACE(std::string(r.first) + " / " + r.second);
        EXPECT_NE(std::string(r.why), "");
        auto a = v.value.find(r.first);
        auto b = v.value.find(r.second);
        ASSERT_NE(a, v.value.end());
        ASSERT_NE(b, v.value.end());
        EXPECT_EQ(a->second, b->second);
    }
}
