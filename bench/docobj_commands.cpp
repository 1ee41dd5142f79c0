// The commands that place document objects and pictures, typed through the
// command manager into a new drawing of the drawing plug-in, against making
// the same objects directly:
// - CALENDAR, INDEX, TOOLPALETTE and PAGE: the name and two corners per
//   object; BOOK: the name, two corners and the two corners of its page
//   area.
// - IMAGE: the name, the file chosen in the file dialog (a small PNG made
//   for the run), the centre and a point on its right side.
// The direct road marks the undo step, makes the object, sets by key the
// fields the command sets and hands it over as the command does, posting
// the text editor where the command posts it. Before timing, both roads
// make the same drawing (every object's kind and fields) or the benchmark
// fails. The goal: the typed road at most 3 times the direct one
// ("x_direct" beside the typed figures), at 100, 1000 and 10^4 objects.
// Every command run is its own undo step, on both roads; with nothing
// undone, the master list's step no longer visits the drawing's objects, so
// both roads grow with the number of objects made, not with its square.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchTypedCmds.h"
#include "docobjs/CCmdCalendar.h"
#include "docobjs/CCmdIndex.h"
#include "docobjs/CCmdPage.h"
#include "docobjs/CCmdToolPalette.h"
#include "image/CCmdImage.h"
#include "pattern/NewEntitySteps.h"

namespace {

// Object i's two corners: a above left of b, the boxes side by side.
GPOINT3D CornerA(int i)
{
    return {double(i % 100) * 5, double(i / 100) * 5 + 3, 0};
}
GPOINT3D CornerB(int i)
{
    return {double(i % 100) * 5 + 4, double(i / 100) * 5, 1};
}
GPOINT2D Flat(const GPOINT3D& p)
{
    return {p.x, p.y};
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

// --- the boxes ---------------------------------------------------------------

struct BoxRun {
    const char* label;
    const char16_t* name;
    bool (*direct)(TypedScene&, int);
};

bool TypeBoxes(TypedScene& scene, const char16_t* name, int n)
{
    for (int i = 0; i < n; ++i)
        if (!TypedPoints(scene, name, {CornerA(i), CornerB(i)}))
            return false;
    return true;
}

bool TypeBooks(TypedScene& scene, int n)
{
    for (int i = 0; i < n; ++i) {
        const GPOINT3D a = CornerA(i), b = CornerB(i);
        if (!TypedPoints(scene, u"BOOK", {a, b, {a.x + 1, a.y - 1, 0}, {b.x - 1, b.y + 1, 0}}))
            return false;
    }
    return true;
}

// A flat box is the two corners in order (its origin the top-left one), set
// once the second is given; `edit` posts the label editor as the command does.
bool FlatBoxesDirectly(TypedScene& scene, int n, uint32_t kind, bool edit)
{
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, kind);
        if (!o)
            return false;
        const GPOINT2D a = Flat(CornerA(i)), b = Flat(CornerB(i));
        const GPOINT2D origin{std::fmin(a.x, b.x), std::fmax(a.y, b.y)};
        const GSIZE2 size{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        MDMObjSetData(o, u"origin", &origin, MDT_PT2);
        MDMObjSetData(o, u"size", &size, MDT_SIZE2);
        o->Msg(MSG_EntDataChanged, nullptr);
        HandOver(cmd.Get(), o, edit);
    }
    return true;
}

bool CalendarsDirectly(TypedScene& scene, int n)
{
    return FlatBoxesDirectly(scene, n, OBJKIND_CALENDAR, false);
}

bool IndexesDirectly(TypedScene& scene, int n)
{
    return FlatBoxesDirectly(scene, n, OBJKIND_INDEX, true);
}

// A palette is spatial: the first corner its origin, the size to the second.
bool PalettesDirectly(TypedScene& scene, int n)
{
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, OBJKIND_TOOLPALETTE);
        if (!o)
            return false;
        const GPOINT3D a = CornerA(i), b = CornerB(i);
        const GSIZE3 size{b.x - a.x, a.y - b.y, b.z - a.z};
        MDMObjSetData(o, u"origin", &a, MDT_PT3);
        MDMObjSetData(o, u"size", &size, MDT_SIZE3);
        o->Msg(MSG_EntDataChanged, nullptr);
        HandOver(cmd.Get(), o, true);
    }
    return true;
}

// A page or a book: the first corner its origin, its margin shown while it
// is built; a book's page area inside it, and its margin hidden at the end.
bool PagesOrBooks(TypedScene& scene, int n, bool books)
{
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, books ? OBJKIND_BOOK : OBJKIND_PAGE);
        if (!o)
            return false;
        const GPOINT2D a = Flat(CornerA(i)), b = Flat(CornerB(i));
        const GSIZE2 size{b.x - a.x, a.y - b.y};
        const uint8_t margin = books ? 0 : 1;
        MDMObjSetData(o, u"origin", &a, MDT_PT2);
        MDMObjSetData(o, u"size", &size, MDT_SIZE2);
        MDMObjSetData(o, u"show_margin", &margin, MDT_BOOL);
        if (books) {
            const GPOINT2D pageOrigin{a.x + 1, a.y - 1};
            const GSIZE2 pageSize{b.x - 1 - pageOrigin.x, pageOrigin.y - (b.y + 1)};
            MDMObjSetData(o, u"page_origin", &pageOrigin, MDT_PT2);
            MDMObjSetData(o, u"page_size", &pageSize, MDT_SIZE2);
        }
        o->Msg(MSG_EntDataChanged, nullptr);
        HandOver(cmd.Get(), o, true);
        o->Msg(MSG_EntRedraw, MsgParm(1));
    }
    return true;
}

bool PagesDirectly(TypedScene& scene, int n)
{
    return PagesOrBooks(scene, n, false);
}
bool BooksDirectly(TypedScene& scene, int n)
{
    return PagesOrBooks(scene, n, true);
}

const BoxRun kBoxes[] = {
    {"CALENDAR", u"CALENDAR", &CalendarsDirectly},  {"INDEX", u"INDEX", &IndexesDirectly},
    {"TOOLPALETTE", u"TOOLPALETTE", &PalettesDirectly}, {"PAGE", u"PAGE", &PagesDirectly},
    {"BOOK", u"BOOK", &BooksDirectly},
};

void BoxBench(benchmark::State& state, bool typed)
{
    const BoxRun& run = kBoxes[state.range(1)];
    state.SetLabel(run.label);
    const TypedWork typedRoad = [&run](TypedScene& s, int n) {
        return run.name[0] == u'B' ? TypeBooks(s, n) : TypeBoxes(s, run.name, n);
    };
    BenchCore core;
    TypedBench(state, &TypedNothing, typedRoad, run.direct, typed);
}

void BM_DocObjectsTyped(benchmark::State& state)
{
    BoxBench(state, true);
}
BENCHMARK(BM_DocObjectsTyped)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTinyRounds)
    ->ArgsProduct({{kTiny}, {0, 1, 2, 3, 4}});
BENCHMARK(BM_DocObjectsTyped)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSmallRounds)
    ->ArgsProduct({{kSmall}, {0, 1, 2, 3, 4}});
BENCHMARK(BM_DocObjectsTyped)->Unit(benchmark::kMillisecond)->Iterations(2)->ArgsProduct({{kLarge}, {0, 1, 2, 3, 4}});

void BM_DocObjectsMadeDirectly(benchmark::State& state)
{
    BoxBench(state, false);
}
BENCHMARK(BM_DocObjectsMadeDirectly)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTinyRounds)
    ->ArgsProduct({{kTiny}, {0, 1, 2, 3, 4}});
BENCHMARK(BM_DocObjectsMadeDirectly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSmallRounds)
    ->ArgsProduct({{kSmall}, {0, 1, 2, 3, 4}});
BENCHMARK(BM_DocObjectsMadeDirectly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ArgsProduct({{kLarge}, {0, 1, 2, 3, 4}});

// --- IMAGE -------------------------------------------------------------------

// The document manager: the file dialog the command opens is answered at
// once with the picture's path, as the dialog posts its outcome; the rest
// is the drawing's canvas.
class ChooseFileDocMgr : public IMObject {
public:
    ChooseFileDocMgr(IMObject* canvas, std::u16string path) : m_canvas(canvas), m_path(std::move(path)) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DMgrFileNameDlg) {
            asked = *static_cast<const MSGS_DMgrFileNameDlg*>(parm);
            return nullptr;
        }
        return m_canvas->Msg(id, parm);
    }
    // The file chosen in the dialog the command asked for.
    bool Choose()
    {
        if (!asked.owner || !asked.nameBuffer || m_path.size() >= size_t(kFileDlgPathMax))
            return false;
        std::copy(m_path.begin(), m_path.end(), asked.nameBuffer);
        asked.nameBuffer[m_path.size()] = 0;
        MSGS_DlgFileResult chosen{FDLG_OPEN, asked.nameBuffer, nullptr};
        IMObject* owner = asked.owner;
        asked = {};
        owner->Msg(MSG_DlgFileResult, &chosen);
        return true;
    }
    MSGS_DMgrFileNameDlg asked{};

private:
    IMObject* m_canvas;
    std::u16string m_path;
};

// A 16 by 8 picture written for the run, removed after it.
class PictureFile {
public:
    PictureFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
               ("korvane-bench-picture-" + std::to_string(::getpid()) + ".png");
        ObjRef<IImage> picture(MakeImage(16, 8));
        IMGBITS* bits = picture->ImgGetBits();
        for (uint32_t* p = bits->pixels; p != bits->end; ++p)
            *p = 0xFF20C040u + uint32_t(p - bits->pixels);
        const std::string s = path.string();
        wide.assign(s.begin(), s.end());
        written = SavePngFile(picture.Get(), wide.c_str());
    }
    ~PictureFile()
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    std::filesystem::path path;
    std::u16string wide;
    bool written = false;
};

// The image manager pictures load through and the document manager that
// answers the dialog, for one round.
struct ImageSetUp {
    ImageSetUp(TypedScene& scene, const std::u16string& path)
        : docMgr(pgp[hDocMgr], path), m_docMgr(pgp[hDocMgr]), m_images(pgp[hImageMgr])
    {
        (void)scene;
        pgp[hImageMgr] = MakeImageMgr();
        pgp[hDocMgr] = &docMgr;
    }
    ~ImageSetUp()
    {
        pgp[hDocMgr] = m_docMgr;
        if (pgp[hImageMgr])
            pgp[hImageMgr]->Release();
        pgp[hImageMgr] = m_images;
    }
    ImageSetUp(const ImageSetUp&) = delete;
    ImageSetUp& operator=(const ImageSetUp&) = delete;

    ChooseFileDocMgr docMgr;

private:
    IMObject* m_docMgr;
    IMObject* m_images;
};

GPOINT3D Centre(int i)
{
    return {double(i % 100) * 5, double(i / 100) * 5, 0};
}
GPOINT3D RightSide(int i)
{
    return {double(i % 100) * 5 + 2, double(i / 100) * 5, 0};
}

bool TypeImages(TypedScene& scene, int n)
{
    auto* docMgr = dynamic_cast<ChooseFileDocMgr*>(pgp[hDocMgr]);
    for (int i = 0; i < n; ++i) {
        scene.bench.Type(u"IMAGE");
        if (!docMgr || !docMgr->Choose() || !scene.Give(Centre(i)) || !scene.Give(RightSide(i)))
            return false;
    }
    return true;
}

// The image object named by its file, centred and sized by its right side,
// its colour the picture's own.
bool ImagesDirectly(TypedScene& scene, int n, const std::u16string& path)
{
    constexpr uint32_t kFileNameType = 51;
    ObjRef<TypedHandOver> cmd(new TypedHandOver());
    for (int i = 0; i < n; ++i) {
        IMObject* o = TypedMakeTemp(scene, OBJKIND_IMAGE);
        if (!o)
            return false;
        if (IStr* name = MakeStr(path.c_str())) {
            MDMObjSetData(o, u"filename", &name, kFileNameType);
            name->Release();
        }
        const GPOINT3D centre = Centre(i), side = RightSide(i);
        MDMObjSetData(o, u"origin", &centre, MDT_PT3);
        MDMObjSetData(o, u"rightside", &side, MDT_PT3);
        o->Msg(MSG_EntDataChanged, nullptr);
        if (auto* props = static_cast<uint32_t*>(o->Msg(MSG_EntGetProps, nullptr)))
            props[ENTPROP_COLOR] = 0;
        HandOver(cmd.Get(), o, false);
    }
    return true;
}

void ImageBench(benchmark::State& state, bool typed)
{
    BenchCore core;
    PictureFile picture;
    if (!picture.written) {
        state.SkipWithError("the picture file could not be written");
        return;
    }
    const std::u16string path = picture.wide;
    const TypedSetUp setUp = [path](TypedScene& s) -> std::shared_ptr<void> {
        return std::make_shared<ImageSetUp>(s, path);
    };
    const TypedWork direct = [path](TypedScene& s, int n) { return ImagesDirectly(s, n, path); };
    TypedBench(state, setUp, &TypeImages, direct, typed);
}

void BM_ImagesTyped(benchmark::State& state)
{
    ImageBench(state, true);
}
TYPED_BENCHMARK_AT_SIZES(BM_ImagesTyped);

void BM_ImagesMadeDirectly(benchmark::State& state)
{
    ImageBench(state, false);
}
TYPED_BENCHMARK_AT_SIZES(BM_ImagesMadeDirectly);

}  // namespace

BENCHMARK_MAIN();
