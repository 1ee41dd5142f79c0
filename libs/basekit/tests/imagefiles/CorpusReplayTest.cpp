// Every seed of the image and stream fuzz targets goes through its loader:
// seeds named "valid-*" must load, the others must fail cleanly.
#include "ImgTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

using Loader = IImage* (*)(const void*, uint32_t);

// Adapts LoadIcoMem to the two-argument Loader signature so it can sit in kTargets; the two extra
// arguments are the same for every seed.
IImage* LoadIco(const void* data, uint32_t size)
{
    return LoadIcoMem(data, size, 32, 256);
}

struct Target {
    const char* corpus;
    Loader load;
};
// Pairs each corpus subdirectory with the loader that replays it. ImageLoaders walks them in this
// order, and its ASSERT_TRUE returns from the test, so a missing directory also skips every target
// after it.
const Target kTargets[] = {
    {"bmp", LoadBmpMem}, {"ico", LoadIco},   {"png", LoadPngMem},
    {"jpeg", LoadJpgMem}, {"tiff", LoadTiffMem}, {"pfimg", LoadPFImgMem},
};

class CorpusReplay : public KvCoreFixture {
protected:
    static fs::path CorpusDir(const char* name)
    {
        const char* src = std::getenv("KV_SOURCE_DIR");
        // Without KV_SOURCE_DIR the path is relative to the working directory, for example
        // "./fuzz/corpus/png".
        return fs::path(src ? src : ".") / "fuzz" / "corpus" / name;
    }
    static std::vector<uint8_t> Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file. A file that cannot be opened gives an empty vector, which the
        // loader then sees with size 0.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // rfind from position 0 matches only at the start, so "valid-a.png" counts as valid but
    // "x-valid-a.png" does not.
    static bool Valid(const fs::path& p) { return p.filename().string().rfind("valid-", 0) == 0; }
};

TEST_F(CorpusReplay, ImageLoaders)
{
    for (const Target& t : kTargets) {
        fs::path dir = CorpusDir(t.corpus);
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        int seen = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::vector<uint8_t> bytes = Read(entry.path());
            ObjRef<IImage> img(t.load(bytes.data(), uint32_t(bytes.size())));
            EXPECT_EQ(bool(img), Valid(entry.path())) << entry.path();
            ++seen;
        }
        // Stops an empty corpus directory from passing without testing anything.
        EXPECT_GT(seen, 0) << dir;
    }
}

TEST_F(CorpusReplay, ZlibStreams)
{
    fs::path dir = CorpusDir("zlib_stream");
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::vector<uint8_t> bytes = Read(entry.path());
        // The output buffer is 1 << 20 bytes (1 MiB). A nonzero count means the seed inflated, and
        // a count of 0 means it failed.
        std::vector<uint8_t> out(1 << 20);
        uint32_t n = UnCompressZLib(bytes.data(), uint32_t(bytes.size()), out.data(), uint32_t(out.size()));
        EXPECT_EQ(n != 0, Valid(entry.path())) << entry.path();
    }
}

} // namespace
