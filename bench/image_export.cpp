// WRIMGFILE's work on a large picture: a hundred thousand lines rendered
// off-screen into 4000 x 4000 pixels, the picture encoded as PNG, and the
// PNG written beside its file and renamed over it. The encoder is measured
// against ImageMagick's convert turning the same pixels (as raw RGBA) into
// a PNG file; the goal is no more than 1.5 times convert's time for the
// encode and write. Without /usr/bin/convert (Debian's imagemagick) the
// comparison is skipped.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "LineDoubles.h"
#include "image/ImageExport.h"

extern char** environ;

namespace {

constexpr uint32_t kSide = 4000;
constexpr int kLines = 100000;
constexpr char kConvert[] = "/usr/bin/convert";

// The drawing: a hundred thousand lines scattered over a square of a
// thousand units, and the set that picks them all.
class Scene {
public:
    Scene()
    {
        m_ml = DbInitMasterList();
        doc = new LineDocDouble(nullptr, 8, 8);
        set = MakeSelSet(doc);
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return double((seed >> 8) % 100000u) / 100.0;
        };
        for (int i = 0; i < kLines; ++i) {
            auto* line = new LineObjectDouble(doc, OBJKIND_LINE2);
            line->q1 = {next(), next()};
            line->q2 = {line->q1.x + next() / 50.0, line->q1.y + next() / 50.0};
            set->SSAdd(line);
        }
        folder = std::filesystem::temp_directory_path() / ("image-export-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Scene()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        set->Release();
        doc->Release();
        m_ml->Release();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    LineDocDouble* doc = nullptr;
    ISelSet* set = nullptr;
    std::filesystem::path folder;

private:
    IDbMasterList* m_ml = nullptr;
};

Scene& TheScene()
{
    static BenchCore core;
    static Scene scene;
    return scene;
}

// The picture every encode starts from.
IImage* ThePicture()
{
    static ObjRef<IImage> picture(RenderObjects(TheScene().set, kSide, kSide, false));
    return picture.Get();
}

std::u16string Wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

void Render(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        ObjRef<IImage> image(RenderObjects(scene.set, kSide, kSide, false));
        BenchCheck("Render", image && image->ImgGetBits()->width == kSide, "no picture");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}

void EncodePng(benchmark::State& state)
{
    IImage* picture = ThePicture();
    BenchCheck("EncodePng", picture != nullptr, "no picture");
    for (auto _ : state) {
        void* data = nullptr;
        const uint32_t size = SavePngMem(picture, &data);
        BenchCheck("EncodePng", size > 0, "nothing encoded");
        SysFree(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// Encoded and written beside the file, then renamed over it.
void WritePngFile(benchmark::State& state)
{
    IImage* picture = ThePicture();
    const std::u16string path = Wide((TheScene().folder / "ours.png").string());
    for (auto _ : state) {
        std::u16string why;
        BenchCheck("WritePngFile", WriteImageFile(picture, path, &why), "not written");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// convert from the same pixels as raw RGBA (bytes red, green, blue, alpha)
// to a PNG file.
void ConvertSamePixels(benchmark::State& state)
{
    if (access(kConvert, X_OK) != 0) {
        state.SkipWithError("ImageMagick's convert is not installed: no comparison");
        return;
    }
    IImage* picture = ThePicture();
    const IMGBITS* bits = picture->ImgGetBits();
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
        const uint32_t p = bits->pixels[i];
        rgba[4 * i] = uint8_t(p >> 16);
        rgba[4 * i + 1] = uint8_t(p >> 8);
        rgba[4 * i + 2] = uint8_t(p);
        rgba[4 * i + 3] = uint8_t(p >> 24);
    }
    const std::string raw = (TheScene().folder / "same.rgba").string();
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
    const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
    std::vector<std::string> args{"convert", "-size", size, "-depth", "8", "rgba:" + raw,
                                  (TheScene().folder / "theirs.png").string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = -1;
        BenchCheck("ConvertSamePixels", posix_spawn(&pid, kConvert, nullptr, nullptr, argv.data(), environ) == 0,
                   "convert could not be started");
        int status = 0;
        waitpid(pid, &status, 0);
        BenchCheck("ConvertSamePixels", WIFEXITED(status) && WEXITSTATUS(status) == 0, "convert failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

}  // namespace

BENCHMARK(Render)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EncodePng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(WritePngFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ConvertSamePixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
