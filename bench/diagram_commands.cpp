// The diagram shape, paste and folder commands typed through the command
// manager into a new drawing of the drawing plug-in, against making the
// same objects directly:
// - GSRECT (the diagram shapes differ only in the shape's text): the name,
//   the centre and a corner per shape.
// - PASTEOBJ with text on the clipboard: the name and the point pasted at
//   (the cursor stands on the point typed, which the command places at).
// - MAKEDIRXLINK and MAKEDIRFOLDER: the name, the parent folder and the new
//   folder's name typed into the text request, the centre and the size
//   point; each makes its folder on disk (in a folder of its own per round).
// GSLINK takes two picks on shapes, never typed points: it is left out.
// The direct road marks the undo step, makes the object (the paste through
// the document, as the command pastes), sets by key the fields the command
// sets and hands it over as the command does, posting the text editor where
// the command posts it. Before timing, both roads make the same drawing
// (every object's kind and fields) or the benchmark fails. The goal: the
// typed road at most 3 times the direct one ("x_direct" beside the typed
// figures). Every command run is its own undo step, on both roads; with
// nothing undone, the master list's step no longer visits the drawing's
// objects, so both roads grow with the number of objects made: GSRECT is
// also timed at 10^5 objects, where a step that walked the drawing took
// minutes.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchTypedCmds.h"
#include "diagram/CCmdGShape.h"
#include "links/LinkSteps.h"
#include "pattern/NewEntitySteps.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kFolderRounds = 5;

// The text followed by the number's digits.
std::u16string Numbered(const char16_t* head, int i)
{
    const std::string digits = std::to_string(i);
    return head + std::u16string(digits.begin(), digits.end());
}

GPOINT3D Centre(int i)
{
    return {double(i % 100) * 5, double(i / 100) * 5, 0};
}
GPOINT3D Corner(int i)
{
    return {double(i % 100) * 5 + 2, double(i / 100) * 5 + 1.5, 0};
}

// The object made last, still under construction, handed over as a command
// hands it over: with its editor posted, the commands' own way, where the
// command posts one.
void HandOver(TypedHandOver* cmd, IMObject* o, bool editor)
{
    cmd->NewEntityAdded(EntityOf(o), true);
    if (editor)
        NewEntityPostEdit(o);
}

// --- GSRECT ------------------------------------------------------------------

bool TypeShapes(TypedScene& scene, int n)
{
    for (int i = 0; i < n; ++i)
        if (!TypedPoints(scene, u"GSRECT", {Centre(i), Corner(i)}))
            return false;
    return true;
}

// The shape about its centre, twice the distances to the corner.
bool ShapesDirectly(TypedScene& scene, int n)
{
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    auto* mdm = GPObj<IMetadata>(hMetadata);
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, OBJKIND_GSHAPE);
        if (!o)
            return false;
        const GPOINT3D c = Centre(i), k = Corner(i);
        const GPOINT2D centre{c.x, c.y};
        const GSIZE2 size{2 * (k.x - c.x), 2 * (k.y - c.y)};
        MDMObjSetData(o, u"center", &centre, MDT_PT2);
        mdm->MDMObjSetEnumText(o, u"shape", u"Rect");
        MDMObjSetData(o, u"size", &size, MDT_SIZE2);
        o->Msg(MSG_EntDataChanged, nullptr);
        HandOver(cmd.Get(), o, true);
    }
    return true;
}

void ShapeBench(benchmark::State& state, bool typed)
{
    BenchCore core;
    TypedBench(state, &TypedNothing, &TypeShapes, &ShapesDirectly, typed);
}

void BM_DiagramShapesTyped(benchmark::State& state)
{
    ShapeBench(state, true);
}
TYPED_BENCHMARK_AT_SIZES(BM_DiagramShapesTyped);
BENCHMARK(BM_DiagramShapesTyped)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kHuge);

void BM_DiagramShapesMadeDirectly(benchmark::State& state)
{
    ShapeBench(state, false);
}
TYPED_BENCHMARK_AT_SIZES(BM_DiagramShapesMadeDirectly);
BENCHMARK(BM_DiagramShapesMadeDirectly)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(kHuge);

// --- PASTEOBJ ----------------------------------------------------------------

// The window manager's clipboard: text only, "note " and a number that
// counts the pastes taken.
class TextClipboard : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id != MSG_WinMgrPasteText)
            return nullptr;
        return MakeStr(Text(taken++).c_str());
    }
    static std::u16string Text(int i) { return Numbered(u"note ", i); }
    int taken = 0;
};

struct ClipboardSetUp {
    ClipboardSetUp() : m_winMgr(pgp[hWinMgr]) { pgp[hWinMgr] = &clipboard; }
    ~ClipboardSetUp()
    {
        pgp[hWinMgr] = m_winMgr;
        pgp[pCsrPt] = nullptr;
    }
    ClipboardSetUp(const ClipboardSetUp&) = delete;
    ClipboardSetUp& operator=(const ClipboardSetUp&) = delete;

    TextClipboard clipboard;
    GPOINT3D cursor{};

private:
    IMObject* m_winMgr;
};

ClipboardSetUp* g_clipboard = nullptr;

std::shared_ptr<void> WithClipboard(TypedScene&)
{
    auto set = std::make_shared<ClipboardSetUp>();
    g_clipboard = set.get();
    return set;
}

bool TypePastes(TypedScene& scene, int n)
{
    ClipboardSetUp* set = g_clipboard;
    for (int i = 0; i < n; ++i) {
        scene.bench.Type(u"PASTEOBJ");
        // A typed point moves the cursor onto it; the paste lands there.
        set->cursor = Centre(i);
        pgp[pCsrPt] = reinterpret_cast<IMObject*>(&set->cursor);
        if (!scene.Give(set->cursor))
            return false;
    }
    return true;
}

// The document pastes the text at the point, the paste is drawn and the
// drawing marked changed.
bool PastesDirectly(TypedScene& scene, int n)
{
    ClipboardSetUp* set = g_clipboard;
    IMObject* doc = scene.bench.drawing;
    for (int i = 0; i < n; ++i) {
        pgp[hDbMasterList]->Msg(MSG_DbMLMarkUndo, nullptr);
        GPOINT3D at = Centre(i);
        MSGS_DocPasteObj paste{&at, static_cast<IMObject*>(set->clipboard.Msg(MSG_WinMgrPasteText, nullptr)), 0};
        auto* made = static_cast<IMObject*>(doc->Msg(MSG_DocPasteObj, &paste));
        if (!made)
            return false;
        IMObject* redraw = made;
        made->Msg(MSG_EntChgDraws, &redraw);
        if (redraw) {
            MSGS_DocDrawEnt draw{redraw, 1};
            doc->Msg(MSG_DocDrawEnt, &draw);
        } else {
            doc->Msg(MSG_DocRedraw, nullptr);
        }
        doc->Msg(MSG_DocSetModified, MsgParm(1));
    }
    return true;
}

void PasteBench(benchmark::State& state, bool typed)
{
    BenchCore core;
    TypedBench(state, &WithClipboard, &TypePastes, &PastesDirectly, typed);
}

void BM_PastesTyped(benchmark::State& state)
{
    PasteBench(state, true);
}
TYPED_BENCHMARK_AT_SIZES(BM_PastesTyped);

void BM_PastesMadeDirectly(benchmark::State& state)
{
    PasteBench(state, false);
}
TYPED_BENCHMARK_AT_SIZES(BM_PastesMadeDirectly);

// --- MAKEDIRXLINK and MAKEDIRFOLDER -------------------------------------------

// The parent folder of one round, removed with everything made in it: the
// same path every round, so that both roads name the same folders.
class FolderRoot {
public:
    FolderRoot()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string at = tmp && *tmp ? tmp : "/tmp";
        at += "/korvane-bench-dirs-";
        at += std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::remove_all(at, ec);
        if (std::filesystem::create_directory(at, ec))
            path = at;
        wide.assign(path.begin(), path.end());
    }
    ~FolderRoot()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    FolderRoot(const FolderRoot&) = delete;
    FolderRoot& operator=(const FolderRoot&) = delete;

    std::string path;
    std::u16string wide;
};

FolderRoot* g_root = nullptr;

std::shared_ptr<void> WithFolderRoot(TypedScene&)
{
    auto root = std::make_shared<FolderRoot>();
    g_root = root.get();
    return root;
}

std::u16string FolderName(int i)
{
    return Numbered(u"f", i);
}

// The size point of every folder object: 3 by 1 about its centre.
GPOINT3D SizePoint(int i)
{
    return {Centre(i).x + 1.5, Centre(i).y + 0.5, 0};
}

bool TypeFolders(TypedScene& scene, const char16_t* name, int n)
{
    if (!g_root || g_root->path.empty())
        return false;
    for (int i = 0; i < n; ++i) {
        scene.bench.Type(name);
        scene.bench.Type(g_root->wide.c_str());
        scene.bench.Type(FolderName(i).c_str());
        if (!scene.Give(Centre(i)) || !scene.Give(SizePoint(i)))
            return false;
    }
    return true;
}

// The folder made, the object that opens it: a boxed link or a folder
// shape, of the size the size point gives.
bool FoldersDirectly(TypedScene& scene, int n, bool asLink)
{
    if (!g_root || g_root->path.empty())
        return false;
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, asLink ? OBJKIND_XLINK : OBJKIND_GSHAPE);
        if (!o)
            return false;
        const std::u16string name = FolderName(i);
        const GPOINT2D centre{Centre(i).x, Centre(i).y};
        const GSIZE2 size{2 * (SizePoint(i).x - centre.x), 2 * (SizePoint(i).y - centre.y)};
        if (asLink) {
            const GPOINT2D origin{centre.x - size.cx / 2, centre.y + size.cy / 2};
            const double height = 0.12;
            MDMObjSetData(o, u"origin", &origin, MDT_PT2);
            MDMObjSetData(o, u"size", &size, MDT_SIZE2);
            MDMObjSetData(o, u"txheight", &height, MDT_LENGTH);
            links::SetEnumText(o, u"display_as", u"Boxed Link");
            links::SetText(o, u"text", name);
        } else {
            MDMObjSetData(o, u"center", &centre, MDT_PT2);
            links::SetEnumText(o, u"shape", u"Folder");
            links::SetText(o, u"label", name);
            MDMObjSetData(o, u"size", &size, MDT_SIZE2);
        }
        const std::u16string full = links::JoinFolder(g_root->wide, name);
        if (!links::MakeFolder(full).empty())
            return false;
        links::AddOpenEvents(o, full);
        links::FillAsFolder(o);
        o->Msg(MSG_EntDataChanged, nullptr);
        HandOver(cmd.Get(), o, false);
    }
    return true;
}

struct FolderRun {
    const char* label;
    const char16_t* name;
    bool asLink;
};

const FolderRun kFolderRuns[] = {
    {"MAKEDIRXLINK", u"MAKEDIRXLINK", true},
    {"MAKEDIRFOLDER", u"MAKEDIRFOLDER", false},
};

void FolderBench(benchmark::State& state, bool typed)
{
    const FolderRun& run = kFolderRuns[state.range(1)];
    state.SetLabel(run.label);
    const TypedWork typedRoad = [&run](TypedScene& s, int n) { return TypeFolders(s, run.name, n); };
    const TypedWork direct = [&run](TypedScene& s, int n) { return FoldersDirectly(s, n, run.asLink); };
    BenchCore core;
    TypedBench(state, &WithFolderRoot, typedRoad, direct, typed);
}

void BM_FoldersTyped(benchmark::State& state)
{
    FolderBench(state, true);
}
BENCHMARK(BM_FoldersTyped)->Unit(benchmark::kMillisecond)->Iterations(kFolderRounds)->ArgsProduct({{kFolders}, {0, 1}});

void BM_FoldersMadeDirectly(benchmark::State& state)
{
    FolderBench(state, false);
}
BENCHMARK(BM_FoldersMadeDirectly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFolderRounds)
    ->ArgsProduct({{kFolders}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
