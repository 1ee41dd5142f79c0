// Glyph metrics and bitmap look-ups through a layout-font face and the
// process-wide glyph cache, against the TrueType engine's own small-bitmap
// cache on the same glyphs of the same file: cold (a fresh cache that fills
// as it goes) and warm (every glyph cached already).
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "BenchCore.h"

namespace {

constexpr char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char16_t kFontName[] = u"DejaVuSans.ttf";
constexpr uint16_t kSizes[] = {12, 16, 24};
constexpr FT_ULong kEngineCacheBytes = 16u << 20;

// Printable ASCII and Latin-1 letters at three sizes: the glyphs of a page of
// drawing text.
std::vector<char16_t> Characters()
{
    std::vector<char16_t> out;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        out.push_back(c);
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        out.push_back(c);
    return out;
}

int64_t GlyphCount()
{
    return int64_t(Characters().size() * std::size(kSizes));
}

// The layout fonts: a manager with its cache and one face.
class LayoutFonts {
public:
    LayoutFonts() : m_mgr(MakeFontMgr2())
    {
        uint32_t id = 0;
        m_mgr->FontMgrGetFont(kFontName, &id);
        m_face = m_mgr->FontMgrFaceById(id);
    }
    ~LayoutFonts() { m_mgr->Release(); }
    LayoutFonts(const LayoutFonts&) = delete;
    LayoutFonts& operator=(const LayoutFonts&) = delete;

    bool Ok() const { return m_face != nullptr; }

    // Every glyph's metrics and bitmap once; answers a checksum of the bytes
    // looked at, so that nothing is optimised away.
    uint64_t LookUpAll(const std::vector<char16_t>& chars)
    {
        uint64_t sum = 0;
        const uint16_t id = m_face->FaceGetId();
        for (uint16_t size : kSizes) {
            for (char16_t c : chars) {
                const GLYPHKEY key{0, id, size, c};
                GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&key);
                GLYPHBITMAP* b = m_face->FaceRenderGlyph(m);
                sum += uint64_t(m->advanceX) + uint64_t(b->rows) * uint64_t(b->width);
                m_face->FaceReleaseBitmap(b);
            }
        }
        return sum;
    }

private:
    IFontMgr2* m_mgr;
    IFontFace2* m_face = nullptr;
};

// The engine's cache manager over the same file's bytes.
class EngineCache {
public:
    explicit EngineCache(const std::vector<uint8_t>& bytes) : m_bytes(bytes)
    {
        FT_Init_FreeType(&m_lib);
        // Room for every glyph measured, so that the warm rounds never evict.
        FTC_Manager_New(m_lib, 0, 0, kEngineCacheBytes, &Requester, this, &m_mgr);
        FTC_CMapCache_New(m_mgr, &m_cmaps);
        FTC_SBitCache_New(m_mgr, &m_sbits);
        // The engine opens its face on first use: open it here, as the
        // layout fonts have theirs open before any look-up.
        FTC_Manager_LookupFace(m_mgr, this, &m_face);
    }
    ~EngineCache()
    {
        FTC_Manager_Done(m_mgr);
        FT_Done_FreeType(m_lib);
    }
    EngineCache(const EngineCache&) = delete;
    EngineCache& operator=(const EngineCache&) = delete;

    bool Ok() const { return m_face != nullptr; }

    uint64_t LookUpAll(const std::vector<char16_t>& chars)
    {
        uint64_t sum = 0;
        for (uint16_t size : kSizes) {
            FTC_ImageTypeRec type{};
            type.face_id = this;
            type.width = 0;
            type.height = size;
            type.flags = FT_LOAD_DEFAULT | FT_LOAD_RENDER;
            for (char16_t c : chars) {
                const FT_UInt index = FTC_CMapCache_Lookup(m_cmaps, this, 0, c);
                FTC_SBit sbit = nullptr;
                FTC_SBitCache_Lookup(m_sbits, &type, index, &sbit, nullptr);
                sum += uint64_t(sbit->xadvance << 6) + uint64_t(sbit->height) * uint64_t(sbit->width);
            }
        }
        return sum;
    }

private:
    static FT_Error Requester(FTC_FaceID, FT_Library lib, FT_Pointer data, FT_Face* face)
    {
        auto* self = static_cast<EngineCache*>(data);
        return FT_New_Memory_Face(lib, self->m_bytes.data(), FT_Long(self->m_bytes.size()), 0, face);
    }

    const std::vector<uint8_t>& m_bytes;
    FT_Library m_lib = nullptr;
    FTC_Manager m_mgr = nullptr;
    FTC_CMapCache m_cmaps = nullptr;
    FTC_SBitCache m_sbits = nullptr;
    FT_Face m_face = nullptr;
};

const std::vector<uint8_t>& FontBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(kFontPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// Warm: every glyph is cached before the timing starts.
template <class Cache>
void RunWarm(benchmark::State& state, Cache& cache)
{
    if (!cache.Ok()) {
        state.SkipWithError("no face");
        return;
    }
    const auto chars = Characters();
    cache.LookUpAll(chars);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.LookUpAll(chars));
    state.SetItemsProcessed(state.iterations() * GlyphCount());
}

// Cold: each round starts with an empty cache and the face already open;
// only the look-ups that fill the cache are timed.
template <class Make>
void RunCold(benchmark::State& state, Make make)
{
    const auto chars = Characters();
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = make();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache->LookUpAll(chars));
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GlyphCount());
}

void BM_LayoutFacesWarm(benchmark::State& state)
{
    BenchCore core;
    LayoutFonts fonts;
    RunWarm(state, fonts);
}
BENCHMARK(BM_LayoutFacesWarm);

void BM_EngineCacheWarm(benchmark::State& state)
{
    EngineCache cache(FontBytes());
    RunWarm(state, cache);
}
BENCHMARK(BM_EngineCacheWarm);

void BM_LayoutFacesCold(benchmark::State& state)
{
    BenchCore core;
    RunCold(state, [] { return std::make_unique<LayoutFonts>(); });
}
BENCHMARK(BM_LayoutFacesCold)->Unit(benchmark::kMillisecond);

void BM_EngineCacheCold(benchmark::State& state)
{
    RunCold(state, [] { return std::make_unique<EngineCache>(FontBytes()); });
}
BENCHMARK(BM_EngineCacheCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
