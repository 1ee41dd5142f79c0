// Drawings of 100,000 pictures that all name one picture file (the image
// manager loads it once and every object shares it) and of 100,000 palette
// items (object factories, each showing a line of its own), against one of
// 100,000 lines, each a v8 file: opening the file and the full redraw of a
// 1920 x 1080 view through the real canvas and drawing engine, reported
// with their ratio to the lines' ("x_lines"). And the palette items drawn
// one by one through the drawing engine against their display objects
// drawn directly ("x_direct", the direct loop's time over the items'; meant
// to stay at 0.9 or more).
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "views/CKvwView.h"
#include "entities/factory/CKvwFactory.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kObjects = 100000;
constexpr uint32_t kVersion = 49;

enum Kind { kLines, kPictures, kFactories, kKinds };

// The one picture file every picture names: 64 x 48 pixels of a gradient,
// in a folder of its own that goes with the program.
class PictureFile {
public:
    PictureFile()
    {
        char name[] = "/tmp/kvbenchpicXXXXXX";
        if (mkdtemp(name))
            m_folder = name;
        m_path = m_folder + "/shared.png";
        ObjRef<IImage> image(MakeImage(64, 48));
        if (IMGBITS* bits = image ? image->ImgGetBits() : nullptr)
            for (uint32_t i = 0; i < 64 * 48; ++i)
                bits->pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
        const std::u16string wide(m_path.begin(), m_path.end());
        BenchCheck("drawing_pictures", image && image->ImgSaveFile(wide.c_str()), "the picture file was not written");
    }
    ~PictureFile()
    {
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

// The drawing header: besides the paper colour it keeps the id counter, so
// that the file's ids are kept and the palette items find their children.
class IdHeader : public BenchHeader {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocRaiseNextId) {
            m_next = std::max(m_next, MsgU32(parm));
            return MsgParm(m_next);
        }
        return BenchHeader::Msg(id, parm);
    }

private:
    uint32_t m_next = 0;
};

std::vector<uint8_t> MakeDrawing(int kind, const std::string& picture)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(20, 80);
    uint32_t id = 100;
    for (uint32_t i = 0; i < kObjects; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        switch (kind) {
        case kLines: g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r)); break;
        case kPictures: {
            ImageFields f;
            f.x = cx;
            f.y = cy;
            f.rx = cx + r / 2;
            f.ry = cy - r / 4;
            g.Object(kImageType, id++, ImageBody(kVersion, f, picture));
            break;
        }
        default: {
            const uint32_t item = id++, line = id++;
            g.Object(kFactoryType, item, FactoryBody(kVersion, line, line, 1, "Item"));
            g.Open();
            g.Object(kLine2Type, line, Line2Body(kVersion, cx, cy, cx + r, cy - r));
            g.Close();
            break;
        }
        }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind, const std::string& picture)
{
    static std::vector<uint8_t> files[kKinds];
    if (files[kind].empty())
        files[kind] = MakeDrawing(kind, picture);
    return files[kind];
}

class Services : public BenchKvwServices {
public:
    Services() : BenchKvwServices(kImages | kCurves) {}
    const std::string& Picture() const { return m_picture.Path(); }

private:
    PictureFile m_picture;
};

// The header is a base ahead of the scene, so that it stands before the
// drawing is read and after it is closed.
struct IdHeaderHolder {
    IdHeader ids;
};

class Scene : private IdHeaderHolder, public BenchKvwScene {
public:
    Scene(int kind, const std::string& picture) : BenchKvwScene("drawing_pictures", Drawing(kind, picture), &ids) {}
};

template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_Open(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    IdHeader header;
    BenchOpenRounds(state, "drawing_pictures", Drawing(kind, services.Picture()), &header, kind != kLines ? &Drawing(kLines, services.Picture()) : nullptr, "x_lines");
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    Scene scene(kind, services.Picture());
    scene.Redraw();
    BenchCheck("drawing_pictures", scene.Painted(), "nothing drawn");
    for (auto _ : state)
        scene.Redraw();
    const double mine = SecondsPer([&] { scene.Redraw(); }, 2);
    {
        Scene lines(kLines, services.Picture());
        lines.Redraw();
        state.counters["x_lines"] = mine / SecondsPer([&] { lines.Redraw(); }, 2);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

// The palette items drawn one by one, against the lines they show drawn
// one by one on the same engine.
void BM_FactoriesAgainstDirect(benchmark::State& state)
{
    Services services;
    Scene scene(kFactories, services.Picture());
    scene.Redraw();
    const std::vector<IMObject*> items = scene.Objects(OBJKIND_FACTORY);
    BenchCheck("drawing_pictures", items.size() == kObjects, "not every palette item read");
    std::vector<IMObject*> shown;
    for (IMObject* item : items) {
        auto* factory = static_cast<CKvwFactory*>(item);
        shown.push_back(factory->Child(factory->DisplayId()));
        BenchCheck("drawing_pictures", shown.back() != nullptr, "a palette item does not find what it shows");
    }
    for (auto _ : state)
        scene.DrawEach(items);
    const double direct = SecondsPer([&] { scene.DrawEach(shown); }, 4);
    const double viaItems = SecondsPer([&] { scene.DrawEach(items); }, 4);
    state.counters["x_direct"] = direct / viaItems;
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

BENCHMARK(BM_Open)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kPictures, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FactoriesAgainstDirect)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
