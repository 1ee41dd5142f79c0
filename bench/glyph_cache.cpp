// Glyph metrics and bitmap look-ups of the layout fonts against a plain hash
// map of the TrueType engine's own bitmap glyphs, made from the same file's
// bytes with the same load and render calls: cold (a fresh cache that fills
// as it goes) and warm (every glyph cached already).
//
// Ours is looked up two ways: the way text drawing does (one cache search
// answering the record and its bitmap) and through the face (measure, render
// and release, each a message to the face). Before any timing, every glyph's
// advance, placement and coverage must agree between the two, and the map
// counts the engine's glyph loads so that a warm round proves it loaded none.
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchCore.h"

namespace {

constexpr char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char16_t kFontName[] = u"DejaVuSans.ttf";
constexpr uint16_t kSizes[] = {12, 16, 24};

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

// What both sides answer for one glyph, to compare them before timing.
struct GlyphView {
    int32_t advanceX = 0;   // 26.6
    int32_t left = 0;
    int32_t top = 0;        // above the baseline
    int32_t rows = 0;
    int32_t width = 0;
    std::vector<uint8_t> coverage;

    bool operator==(const GlyphView&) const = default;
};

// The layout fonts: a manager with its cache and one face.
class LayoutFonts {
public:
    LayoutFonts() : m_mgr(MakeFontMgr2())
    {
        uint32_t id = 0;
        m_mgr->FontMgrGetFont(kFontName, &id);
        m_face = m_mgr->FontMgrFaceById(id);
        if (m_face)
            m_id = m_face->FaceGetId();
    }
    ~LayoutFonts() { m_mgr->Release(); }
    LayoutFonts(const LayoutFonts&) = delete;
    LayoutFonts& operator=(const LayoutFonts&) = delete;

    bool Ok() const { return m_face != nullptr && hGlyphCache != nullptr; }

    // Every glyph's metrics and bitmap once through the face; answers a
    // checksum of the bytes looked at, so that nothing is optimised away.
    // The keys of the glyphs, laid out before any look-up as a layout
    // object keeps them in its characters.
    std::vector<GLYPHKEY> Keys(const std::vector<char16_t>& chars) const
    {
        std::vector<GLYPHKEY> keys;
        for (uint16_t size : kSizes) {
            for (char16_t c : chars)
                keys.push_back(GLYPHKEY{0, m_id, size, c});
        }
        return keys;
    }

    uint64_t LookUpAll(const std::vector<char16_t>& chars) { return LookUpAll(Keys(chars)); }

    uint64_t LookUpAll(const std::vector<GLYPHKEY>& keys)
    {
        uint64_t sum = 0;
        for (const GLYPHKEY& key : keys) {
            GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&key);
            GLYPHBITMAP* b = m_face->FaceRenderGlyph(m);
            sum += uint64_t(m->advanceX) + uint64_t(b->rows) * uint64_t(b->width);
            m_face->FaceReleaseBitmap(b);
        }
        return sum;
    }

    // The same glyphs straight from the cache, one search each, as text
    // drawing looks them up once they are measured and rendered.
    uint64_t FindAll(const std::vector<GLYPHKEY>& keys)
    {
        uint64_t sum = 0;
        for (const GLYPHKEY& key : keys) {
            GLYPHMETRICS* m = nullptr;
            GLYPHBITMAP* b = nullptr;
            hGlyphCache->GlyphFind(&key, &m, &b);
            sum += uint64_t(m->advanceX) + uint64_t(b->rows) * uint64_t(b->width);
        }
        return sum;
    }

    GlyphView View(char16_t c, uint16_t size)
    {
        const GLYPHKEY key{0, m_id, size, c};
        GlyphView v;
        GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&key);
        GLYPHBITMAP* b = m ? m_face->FaceRenderGlyph(m) : nullptr;
        if (!b)
            return v;
        v.advanceX = m->advanceX;
        v.left = b->left;
        v.top = int32_t(size) - b->top;
        v.rows = b->rows;
        v.width = b->width;
        for (int32_t y = 0; y < b->rows; ++y) {
            const uint8_t* row = GlyphBits(b) + int64_t(y) * b->pitch;
            v.coverage.insert(v.coverage.end(), row, row + b->width);
        }
        m_face->FaceReleaseBitmap(b);
        return v;
    }

private:
    IFontMgr2* m_mgr;
    IFontFace2* m_face = nullptr;
    uint16_t m_id = 0;
};

// A hash map from size and character to the engine's bitmap glyph, loaded
// and rendered on first use as the layout fonts do it.
class EngineMap {
public:
    explicit EngineMap(const std::vector<uint8_t>& bytes)
    {
        if (FT_Init_FreeType(&m_lib) != 0)
            return;
        if (FT_New_Memory_Face(m_lib, bytes.data(), FT_Long(bytes.size()), 0, &m_face) != 0)
            m_face = nullptr;
        m_glyphs.reserve(size_t(GlyphCount()));
    }
    ~EngineMap()
    {
        for (auto& entry : m_glyphs)
            FT_Done_Glyph(entry.second);
        if (m_face)
            FT_Done_Face(m_face);
        if (m_lib)
            FT_Done_FreeType(m_lib);
    }
    EngineMap(const EngineMap&) = delete;
    EngineMap& operator=(const EngineMap&) = delete;

    bool Ok() const { return m_face != nullptr; }
    uint64_t Loads() const { return m_loads; }

    uint64_t LookUpAll(const std::vector<char16_t>& chars)
    {
        uint64_t sum = 0;
        for (uint16_t size : kSizes) {
            for (char16_t c : chars) {
                const FT_BitmapGlyph g = Get(c, size);
                sum += uint64_t(g->root.advance.x >> 10) + uint64_t(g->bitmap.rows) * uint64_t(g->bitmap.width);
            }
        }
        return sum;
    }

    GlyphView View(char16_t c, uint16_t size)
    {
        const FT_BitmapGlyph g = Get(c, size);
        GlyphView v;
        if (!g)
            return v;
        v.advanceX = int32_t(g->root.advance.x >> 10);
        v.left = g->left;
        v.top = g->top;
        v.rows = int32_t(g->bitmap.rows);
        v.width = int32_t(g->bitmap.width);
        for (uint32_t y = 0; y < g->bitmap.rows; ++y) {
            const uint8_t* row = g->bitmap.buffer + int64_t(y) * g->bitmap.pitch;
            v.coverage.insert(v.coverage.end(), row, row + g->bitmap.width);
        }
        return v;
    }

private:
    FT_BitmapGlyph Get(char16_t c, uint16_t size)
    {
        const uint32_t key = uint32_t(size) | (uint32_t(c) << 16);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end())
            return reinterpret_cast<FT_BitmapGlyph>(it->second);
        FT_Glyph glyph = nullptr;
        // Setting a size runs the font's size program: only on a change.
        if (size != m_size) {
            if (FT_Set_Pixel_Sizes(m_face, 0, size) != 0)
                return nullptr;
            m_size = size;
        }
        ++m_loads;
        if (FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_DEFAULT) != 0
            || FT_Get_Glyph(m_face->glyph, &glyph) != 0)
            return nullptr;
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(glyph);
            return nullptr;
        }
        m_glyphs.emplace(key, glyph);
        return reinterpret_cast<FT_BitmapGlyph>(glyph);
    }

    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    std::unordered_map<uint32_t, FT_Glyph> m_glyphs;
    uint16_t m_size = 0;
    uint64_t m_loads = 0;
};

const std::vector<uint8_t>& FontBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(kFontPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// Both sides must hand out the same glyphs before their speed means anything.
bool SidesAgree(benchmark::State& state)
{
    BenchCore core;
    LayoutFonts ours;
    EngineMap theirs(FontBytes());
    if (!ours.Ok() || !theirs.Ok()) {
        state.SkipWithError("no face");
        return false;
    }
    for (uint16_t size : kSizes) {
        for (char16_t c : Characters()) {
            if (!(ours.View(c, size) == theirs.View(c, size))) {
                state.SkipWithError("the cached glyphs differ from the engine's");
                return false;
            }
        }
    }
    return true;
}

// Warm: every glyph is cached before the timing starts.
template <class Fill, class LookUp>
void RunWarm(benchmark::State& state, Fill fill, LookUp lookUp)
{
    const auto chars = Characters();
    fill(chars);
    for (auto _ : state)
        benchmark::DoNotOptimize(lookUp(chars));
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

void BM_CacheFindWarm(benchmark::State& state)
{
    if (!SidesAgree(state))
        return;
    BenchCore core;
    LayoutFonts fonts;
    const auto keys = fonts.Keys(Characters());
    RunWarm(state, [&](const auto&) { return fonts.LookUpAll(keys); },
            [&](const auto&) { return fonts.FindAll(keys); });
}
BENCHMARK(BM_CacheFindWarm);

void BM_LayoutFacesWarm(benchmark::State& state)
{
    if (!SidesAgree(state))
        return;
    BenchCore core;
    LayoutFonts fonts;
    const auto keys = fonts.Keys(Characters());
    RunWarm(state, [&](const auto&) { return fonts.LookUpAll(keys); },
            [&](const auto&) { return fonts.LookUpAll(keys); });
}
BENCHMARK(BM_LayoutFacesWarm);

void BM_EngineMapWarm(benchmark::State& state)
{
    if (!SidesAgree(state))
        return;
    EngineMap map(FontBytes());
    RunWarm(state, [&](const auto& chars) { return map.LookUpAll(chars); },
            [&](const auto& chars) { return map.LookUpAll(chars); });
    // Loads made once per glyph while filling, none in the timed rounds.
    state.counters["loads"] = double(map.Loads());
}
BENCHMARK(BM_EngineMapWarm);

void BM_LayoutFacesCold(benchmark::State& state)
{
    BenchCore core;
    RunCold(state, [] { return std::make_unique<LayoutFonts>(); });
}
BENCHMARK(BM_LayoutFacesCold)->Unit(benchmark::kMillisecond);

void BM_EngineMapCold(benchmark::State& state)
{
    RunCold(state, [] { return std::make_unique<EngineMap>(FontBytes()); });
}
BENCHMARK(BM_EngineMapCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
