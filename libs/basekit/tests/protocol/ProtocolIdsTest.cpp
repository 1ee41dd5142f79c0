// Every message id of every public header means one thing: a number with two
// names is either an alias (one name defined by the other) or a reuse listed
// below with why the two receivers never meet; no name is declared twice. A
// source file declares an id for itself only when its own class is the one
// that answers it and no other id has its number: every id another object
// receives is in that receiver's protocol header. An id spelled as a
// constant (kMsg...) is held to the same rules. The object kinds and their
// record types are named in one header and written nowhere else.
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
    // The drag command's per-member steps are its own: it sends them only
    // to itself, and only documents are asked for the id base.
    {"MSG_DragFactoryCopy", "MSG_DocGetIdBase",
     "the drag command sends its steps to itself alone; a document is never sent them"},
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

// Every source of the libraries, the plug-ins and the program (their own
// folders, not their public headers), relative to the source, in name order.
std::vector<IdSource> PrivateSources(const fs::path& root)
{
    std::vector<fs::path> files;
    for (const char* top : {"libs", "plugins", "apps"}) {
        std::error_code ec;
        for (const auto& area : fs::directory_iterator(root / top, ec))
            for (const char* own : {"src", "xp"}) {
                const fs::path dir = area.path() / own;
                if (!fs::is_directory(dir))
                    continue;
                for (const auto& e : fs::recursive_directory_iterator(dir))
                    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
                        files.push_back(e.path());
            }
    }
    std::sort(files.begin(), files.end());
    std::vector<IdSource> sources;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        sources.push_back({fs::relative(f, root).string(),
                           std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    return sources;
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

// The names joined by aliases and by the listed reuses.
NameSets StatedMeanings(const IdValues& v)
{
    NameSets sets;
    for (const auto& [name, target] : v.aliasOf)
        sets.Join(name, target);
    for (const IdReuse& r : kIdReuses)
        sets.Join(r.first, r.second);
    return sets;
}

const PrivateIdScan& PrivateIds()
{
    static const PrivateIdScan scanned = [] {
        NameSets sets = StatedMeanings(PublicIds().values);
        return ScanPrivateIds(PrivateSources(SourceDir()), PublicIds().decls,
                              [&](const std::string& a, const std::string& b) { return sets.Find(a) == sets.Find(b); });
    }();
    return scanned;
}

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
        "#define MSG_G 0x30\n"
        "# define MSG_Call(x) (x)\n"
        "inline bool IsA(uint32_t id) { return id == MSG_A; }\n"
        "const char* s = \"MSG_Quoted = 1,\";\n";
    const auto decls = ScanIdDecls(text, "t.h");
    ASSERT_EQ(decls.size(), 8u);
    EXPECT_EQ(decls[3].name, "MSG_D");
    EXPECT_EQ(decls[3].line, 5u);
    const IdValues v = ResolveIds(decls);
    EXPECT_TRUE(v.errors.empty());
    const std::pair<const char*, uint64_t> expected[] = {
        {"MSG_A", 16}, {"MSG_B", 17}, {"MSG_C", 16}, {"MSG_D", 0x102}, {"MSG_E", 16}, {"MSG_F", 32}, {"MSG_G", 48},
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
    NameSets sets = StatedMeanings(v);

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
    // A reuse may name an id a class declares for itself.
    std::map<std::string, uint64_t> value = PublicIds().values.value;
    for (const PrivateId& id : PrivateIds().ids)
        value.emplace(id.decl.name, id.value);
    for (const IdReuse& r : kIdReuses) {
        SCOPED_TRACE(std::string(r.first) + " / " + r.second);
        EXPECT_NE(std::string(r.why), "");
        auto a = value.find(r.first);
        auto b = value.find(r.second);
        ASSERT_NE(a, value.end());
        ASSERT_NE(b, value.end());
        EXPECT_EQ(a->second, b->second);
    }
}

TEST(ProtocolIdScan, APrivateIdIsRightOnlyAsItsOwnClasssAlone)
{
    const std::vector<IdDecl> publicDecls =
        ScanIdDecls("enum { MSG_Pub = 100, MSG_PubAlias = MSG_Pub, MSGC_Pub = 0x200, };", "include/Pub.h");
    // One id under three names: MSG_Pub, its alias and a stated reuse.
    const SameMeaning sameMeaning = [](const std::string& a, const std::string& b) {
        const std::set<std::string> one = {"MSG_Pub", "MSG_PubAlias", "MSG_Reused"};
        return a == b || (one.count(a) && one.count(b));
    };
    struct Case {
        const char* what;
        std::vector<IdSource> sources;
        size_t faults;
    };
    const Case cases[] = {
        {"answered by its own source",
         {{"src/a/CSelf.cpp", "enum { MSG_Self = 7 };\nvoid* CSelf::Msg() { switch (id) { case MSG_Self: return 0; } }"}},
         0},
        {"declared in the header, answered in the source of the same name",
         {{"src/a/CSelf.h", "enum : uint32_t { MSG_Self = 0x7 };"},
          {"src/a/CSelf.cpp", "switch (id) {\n  case MSG_Self :\n    return 0;\n}"}},
         0},
        {"written against a protocol class",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Self = MSGC_Pub + 1;\ncase MSG_Self: break;"}},
         0},
        {"a macro, only sent",
         {{"src/a/CSender.cpp", "#define MSG_Other 9\nvoid F(IMObject* o) { o->Msg(MSG_Other, 0); }"}},
         1},
        {"only sent: another object receives it",
         {{"src/a/CSender.cpp", "constexpr uint32_t MSG_Other = 9;\nvoid F(IMObject* o) { o->Msg(MSG_Other, 0); }"}},
         1},
        {"spelled as a constant, only sent",
         {{"src/a/CSender.cpp", "constexpr uint32_t kMsgOther = 9;\nvoid F(IMObject* o) { o->Msg(kMsgOther, 0); }"}},
         1},
        {"spelled as a constant, a protocol id's number",
         {{"src/a/CSelf.cpp", "constexpr uint32_t kMsgSelf = 100;\ncase kMsgSelf: break;"}},
         2},
        {"answered only in a comment",
         {{"src/a/CSender.cpp", "constexpr uint32_t MSG_Other = 9; // case MSG_Other: in the receiver"}},
         1},
        {"answered by a class of the same name in another folder",
         {{"src/a/CSelf.h", "enum { MSG_Self = 7 };"}, {"src/b/CSelf.cpp", "case MSG_Self: break;"}},
         1},
        {"answered by a longer name only",
         {{"src/a/CSelf.cpp", "enum { MSG_Self = 7 };\ncase MSG_SelfToo: break;"}},
         1},
        {"answered, but a protocol id has its number",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Self = 100;\ncase MSG_Self: break;"}},
         2},
        {"answered, with a protocol id's number as a stated reuse",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Reused = 100;\ncase MSG_Reused: break;"}},
         0},
        {"answered by two classes that each declare the number",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Self = 7;\ncase MSG_Self: break;"},
          {"src/b/CAlso.cpp", "constexpr uint32_t MSG_Also = 7;\ncase MSG_Also: break;"}},
         2},
        {"a protocol id declared again",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Pub = 100;\ncase MSG_Pub: break;"}},
         1},
        {"a value that cannot be worked out",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSG_Self = kSomething;\ncase MSG_Self: break;"}},
         1},
        {"a message class is no message",
         {{"src/a/CSelf.cpp", "constexpr uint32_t MSGC_Self = 0x200;"}},
         0},
    };
    for (const Case& c : cases) {
        const PrivateIdScan scan = ScanPrivateIds(c.sources, publicDecls, sameMeaning);
        std::string faults;
        for (const std::string& f : scan.faults)
            faults += "\n  " + f;
        EXPECT_EQ(scan.faults.size(), c.faults) << c.what << faults;
    }
}

TEST(ProtocolIds, EveryPrivateIdIsItsOwnClasssAlone)
{
    const PrivateIdScan& scan = PrivateIds();
    for (const std::string& f : scan.faults)
        ADD_FAILURE() << f;
    // The scan found the sources: the drag command's own steps are among them.
    const auto drag = std::find_if(scan.ids.begin(), scan.ids.end(),
                                   [](const PrivateId& id) { return id.decl.name == "MSG_DragHideEnt"; });
    ASSERT_NE(drag, scan.ids.end()) << "no sources under " << SourceDir();
    EXPECT_EQ(drag->value, 0x1402u);
}

TEST(ProtocolIdScan, FindsAKindWrittenOutsideTheKindsHeader)
{
    const IdValues kinds = ResolveIds(ScanIdDecls(
        "enum : uint32_t { KVWREC_GROUP = 10, OBJKIND_ENTITY = 0x60000, OBJKIND_GROUP = OBJKIND_ENTITY + KVWREC_GROUP, };",
        "include/Kinds.h"));
    struct Case {
        const char* what;
        const char* text;
        size_t faults;
    };
    const Case cases[] = {
        {"by name", "MSGS_DocMakeEnt m{OBJKIND_GROUP, nullptr};\nif (t == KVWREC_GROUP) {}", 0},
        {"a kind's number", "MSGS_DocMakeEnt m{0x6000A, nullptr};", 1},
        {"a kind's number with a suffix", "return kind == 0x6000au;", 1},
        {"the class's number", "return (kind & 0xFFFF0000) == 0x60000;", 1},
        {"a kind under a name of its own", "constexpr uint32_t kPartGroup = 0x6000A;", 1},
        {"a kind's name declared again", "enum { OBJKIND_GROUP = OBJKIND_ENTITY + 10, };", 1},
        {"a record type under the kind's name", "constexpr uint32_t kKvwGroupType = 10;", 1},
        {"the record type's number under another name", "constexpr uint32_t kHotKind = 10;", 0},
        {"the record type's number, not as a kind", "constexpr uint32_t kGroupPrompt = 10;", 0},
        {"a longer number", "constexpr uint32_t kAlpha = 0x6000A000;", 0},
        {"in a comment or a text", "// 0x6000A\nconst char* s = \"0x6000A\";", 0},
    };
    for (const Case& c : cases) {
        const auto faults = ScanKindFaults({{"src/a/C.cpp", c.text}}, kinds);
        std::string list;
        for (const std::string& f : faults)
            list += "\n  " + f;
        EXPECT_EQ(faults.size(), c.faults) << c.what << list;
    }
}

TEST(ProtocolIds, EveryObjectKindIsNamedInTheKindsHeaderAlone)
{
    const std::string kindsHeader = "libs/basekit/include/basekit/protocol/ObjKinds.h";
    const ScannedIds& ids = PublicIds();
    ASSERT_TRUE(ids.values.value.count("OBJKIND_LINE2")) << "no kinds header under " << SourceDir();
    EXPECT_EQ(ids.values.value.at("OBJKIND_LINE2"), 0x60002u);
    std::vector<IdSource> elsewhere = PrivateSources(SourceDir());
    const fs::path root = SourceDir();
    for (const fs::path& h : PublicHeaders(root)) {
        const std::string name = fs::relative(h, root).generic_string();
        if (name == kindsHeader)
            continue;
        std::ifstream in(h, std::ios::binary);
        elsewhere.push_back({name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    for (const std::string& f : ScanKindFaults(elsewhere, ids.values))
        ADD_FAILURE() << f;
}
