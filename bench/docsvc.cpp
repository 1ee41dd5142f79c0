// Document services beside their references: the XML reader against libexpat
// on the same exported document, packing and loading a cache of images
// against libpng's simplified API on the same images, and finding ids by
// name against a hash map of case-folded keys.
#include "BenchCore.h"

#include <basekit/strings/NoCase.h>
#include <drawkit.h>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

BenchCore& Core()
{
    static BenchCore core;
    return core;
}

// --- the XML reader ---------------------------------------------------------------

constexpr int kEntities = 100000;
constexpr int kFields = 10;

// An exported document as the exporter writes it: one entity element per
// entity, one element per field holding its text as a quoted string.
const std::u16string& ExportText()
{
    static const std::u16string text = [] {
        std::u16string t = u"<?xml version=\"1.0\"?>\r\n<document docname = \"/home/user/plan.kvd\">\r\n";
        for (int e = 0; e < kEntities; ++e) {
            std::u16string id;
            for (char c : std::to_string(e + 1))
                id.push_back(static_cast<char16_t>(c));
            t += u"\r\n  <entity entid=\"" + id + u"\" enttype=\"Line\">\r\n";
            for (int f = 0; f < kFields; ++f) {
                std::u16string key = u"field";
                key.push_back(static_cast<char16_t>(u'0' + f));
                t += u"    <" + key + u"> \"" + id + u".25, 17 &amp; more\" </" + key + u">\r\n";
            }
            t += u"  </entity>\r\n";
        }
        t += u"\r\n</document>\r\n";
        return t;
    }();
    return text;
}

std::string ToUtf8(const std::u16string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

class CountingReceiver : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        events += id == MSG_XmlElemStart || id == MSG_XmlText;
        return nullptr;
    }
    size_t events = 0;
};

void XmlOurs(benchmark::State& state)
{
    Core();
    IStr* text = MakeStr(ExportText().c_str());
    for (auto _ : state) {
        CountingReceiver rec;
        if (ParseXML(&rec, text, nullptr) != XMLERR_NONE)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(rec.events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ExportText().size() * 2));
    text->Release();
}
BENCHMARK(XmlOurs)->Name("Xml/Parse/Ours")->Unit(benchmark::kMillisecond);

void XmlExpat(benchmark::State& state)
{
    // Converted before timing; both sides count elements and content runs.
    const std::string utf8 = ToUtf8(ExportText());
    for (auto _ : state) {
        size_t events = 0;
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, &events);
        XML_SetElementHandler(
            p, [](void* d, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(d); },
            [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(p, [](void* d, const XML_Char*, int) { ++*static_cast<size_t*>(d); });
        if (XML_Parse(p, utf8.data(), int(utf8.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(p);
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ExportText().size() * 2));
}
BENCHMARK(XmlExpat)->Name("Xml/Parse/Expat")->Unit(benchmark::kMillisecond);

// --- packed images ----------------------------------------------------------------

constexpr int kImages = 1000;
constexpr uint32_t kSide = 64;

// A smooth picture with some noise per image, so that each compresses like a small icon.
IImage* MakePicture(int n)
{
    IImage* img = MakeImage(kSide, kSide);
    IMGBITS* b = img->ImgGetBits();
    uint32_t seed = 0x9E3779B9u * uint32_t(n + 1);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t r = (x * 4 + n) & 0xFF, g = (y * 4) & 0xFF, bl = (seed >> 28) * 8;
            b->pixels[y * kSide + x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
        }
    return img;
}

void ImagesOurs(benchmark::State& state)
{
    Core();
    IObjCache* cache = MakeObjCache(nullptr, 130);
    for (int i = 0; i < kImages; ++i)
        cache->ObjCacheAdd(MakePicture(i), nullptr, nullptr, 0, 1);
    for (auto _ : state) {
        std::vector<uint8_t> block(cache->ObjCachePack());
        cache->ObjCacheSave(block.data());
        IObjCache* back = MakeObjCache(nullptr, 130);
        if (!back->ObjCacheLoad(block.data()))
            state.SkipWithError("load failed");
        back->Release();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
    cache->Release();
}
BENCHMARK(ImagesOurs)->Name("Images/PackLoad/Ours")->Unit(benchmark::kMillisecond);

void ImagesLibpng(benchmark::State& state)
{
    Core();
    std::vector<IImage*> pictures;
    for (int i = 0; i < kImages; ++i)
        pictures.push_back(MakePicture(i));
    for (auto _ : state) {
        std::vector<std::vector<uint8_t>> files(kImages);
        for (int i = 0; i < kImages; ++i) {
            const IMGBITS* b = pictures[i]->ImgGetBits();
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = b->width;
            image.height = b->height;
            image.format = PNG_FORMAT_BGRA;
            png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
            files[i].resize(size);
            if (!png_image_write_to_memory(&image, files[i].data(), &size, 0, b->pixels, int32_t(b->rowBytes), nullptr))
                state.SkipWithError("libpng failed");
            files[i].resize(size);
        }
        for (int i = 0; i < kImages; ++i) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, files[i].data(), files[i].size());
            image.format = PNG_FORMAT_BGRA;
            IImage* out = MakeImage(image.width, image.height);
            if (!png_image_finish_read(&image, nullptr, out->ImgGetBits()->pixels, 0, nullptr))
                state.SkipWithError("libpng failed");
            out->Release();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
    for (IImage* p : pictures)
        p->Release();
}
BENCHMARK(ImagesLibpng)->Name("Images/PackLoad/Libpng")->Unit(benchmark::kMillisecond);

// --- finding ids by name ---------------------------------------------------------

constexpr int kNames = 100000;

std::u16string NameOf(int i)
{
    std::u16string s = u"Part-";
    for (char c : std::to_string(i * 7919 % 1000003))
        s.push_back(static_cast<char16_t>(c));
    s += (i & 1) ? u"-Door" : u"-frame";
    return s;
}

std::u16string Upper(std::u16string s)
{
    for (char16_t& c : s)
        c = kvtext::FoldUpper(c);
    return s;
}

void FindOurs(benchmark::State& state)
{
    Core();
    INamedObjIdx* index = MakeNamedObjIdx(nullptr, 131);
    std::vector<std::u16string> probes;
    for (int i = 0; i < kNames; ++i) {
        index->NamedIdxAdd(uint32_t(i + 1), NameOf(i).c_str());
        probes.push_back(Upper(NameOf((i * 31) % kNames)));
    }
    for (auto _ : state)
        for (const std::u16string& p : probes)
            benchmark::DoNotOptimize(index->NamedIdxFindId(p.c_str()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kNames);
    index->Release();
}
BENCHMARK(FindOurs)->Name("Names/FindId/Ours")->Unit(benchmark::kMillisecond);

void FindUnorderedMap(benchmark::State& state)
{
    auto fold = [](const std::u16string& s) {
        std::u16string f = s;
        for (char16_t& c : f)
            c = kvtext::FoldLower(c);
        return f;
    };
    std::unordered_map<std::u16string, uint32_t> map;
    std::vector<std::u16string> probes;
    for (int i = 0; i < kNames; ++i) {
        map.emplace(fold(NameOf(i)), uint32_t(i + 1));
        probes.push_back(Upper(NameOf((i * 31) % kNames)));
    }
    for (auto _ : state)
        for (const std::u16string& p : probes) {
            auto it = map.find(fold(p));
            benchmark::DoNotOptimize(it == map.end() ? 0u : it->second);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNames);
}
BENCHMARK(FindUnorderedMap)->Name("Names/FindId/UnorderedMap")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
