// Drawing a 10,000-character paragraph with the renderer's UI font at 12, 24
// and 80 pixels, cold (empty glyph cache) and warm, against a plain loop over
// the engine's own small-bitmap cache that blends the same glyphs at the same
// places into a 32-bit buffer.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <basekit.h>
#include <panekit.h>
#include <panekit/fonts/IFTFont.h>
#include <panekit/fonts/IIntFontMgr.h>

#include "BenchCore.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr size_t kParagraph = 10000;
constexpr char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kTextPixel = 0xFF202020;

// Words of random letters, cut into lines that fit the width at the size.
std::vector<std::u16string> Paragraph(int32_t pixelSize)
{
    std::mt19937 rng(7);
    std::u16string text;
    while (text.size() < kParagraph) {
        const size_t word = 2 + rng() % 8;
        for (size_t i = 0; i < word && text.size() < kParagraph; ++i)
            text += char16_t(u'a' + rng() % 26);
        if (text.size() < kParagraph)
            text += u' ';
    }
    const size_t perLine = size_t(kWidth) / size_t(pixelSize * 7 / 10 + 1);
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < text.size(); i += perLine)
        lines.push_back(text.substr(i, perLine));
    return lines;
}

// The baseline of each line, cycling down the image.
int32_t LineY(size_t line, int32_t pixelSize)
{
    const int32_t step = pixelSize * 5 / 4;
    const int32_t rows = std::max<int32_t>(1, (int32_t(kHeight) - pixelSize) / step);
    return pixelSize + int32_t(line % size_t(rows)) * step;
}

class Fonts {
public:
    Fonts()
    {
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hPackMgr] = MakePackMgr();
        m_master = DbInitMasterList();
        MakeIntFontMgr();
        m_image = MakeImage(kWidth, kHeight);
        m_draw = MakeDraw(m_image);
    }
    ~Fonts()
    {
        m_draw->Release();
        m_image->Release();
        pgp[hIntFontMgr]->Release();
        m_master->Release();
        pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
    }
    IDraw* Draw() { return m_draw; }

private:
    BenchCore m_core;
    IDbMasterList* m_master;
    IImage* m_image;
    IDraw* m_draw;
};

void BM_RendererText(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const bool warm = state.range(1) != 0;
    Fonts fonts;
    IDraw* draw = fonts.Draw();
    draw->DrawSetFont(u"DejaVuSans.ttf", size * 5 / 4, 0, false, false);
    draw->DrawSetTextColor(0xFF202020);
    auto* face = static_cast<IMObject*>(pgp[hIntFontMgr]->Msg(MSG_IntFontGet, const_cast<char16_t*>(u"DejaVuSans.ttf")));
    const std::vector<std::u16string> lines = Paragraph(size);
    auto drawAll = [&] {
        for (size_t i = 0; i < lines.size(); ++i) {
            draw->DrawText(0, LineY(i, size), lines[i].c_str());
        }
    };
    if (warm)
        drawAll();
    for (auto _ : state) {
        if (!warm)
            face->Msg(MSG_IntFaceFlush, nullptr);
        drawAll();
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(kParagraph), benchmark::Counter::kIsIterationInvariantRate);
}

FT_Error OpenFace(FTC_FaceID, FT_Library library, FT_Pointer, FT_Face* face)
{
    return FT_New_Face(library, kFontPath, 0, face);
}

// Straight-alpha "over" of the text colour at coverage a onto an opaque pixel.
inline uint32_t Over(uint32_t dst, uint32_t a)
{
    if (a == 0)
        return dst;
    const uint32_t na = 255 - a;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (kTextPixel >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        out |= (((s * a + d * na) + 127) / 255) << shift;
    }
    return out;
}

void BM_EngineCacheBlit(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const bool warm = state.range(1) != 0;
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FTC_Manager manager = nullptr;
    FTC_Manager_New(library, 0, 0, 0, OpenFace, nullptr, &manager);
    FTC_SBitCache sbits = nullptr;
    FTC_SBitCache_New(manager, &sbits);
    FTC_CMapCache cmaps = nullptr;
    FTC_CMapCache_New(manager, &cmaps);
    FTC_ImageTypeRec type{};
    type.face_id = FTC_FaceID(1);
    type.width = 0;
    type.height = FT_UInt(size);
    type.flags = FT_LOAD_DEFAULT;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFFFFFFFF);
    const std::vector<std::u16string> lines = Paragraph(size);
    auto drawAll = [&] {
        for (size_t i = 0; i < lines.size(); ++i) {
            int32_t penX = 0;
            const int32_t baseline = LineY(i, size);
            for (char16_t c : lines[i]) {
                const FT_UInt index = FTC_CMapCache_Lookup(cmaps, type.face_id, 0, c);
                FTC_SBit sbit = nullptr;
                if (FTC_SBitCache_Lookup(sbits, &type, index, &sbit, nullptr))
                    continue;
                const int32_t left = penX + sbit->left;
                const int32_t top = baseline - sbit->top;
                for (int32_t r = 0; r < sbit->height; ++r) {
                    const int32_t y = top + r;
                    if (y < 0 || y >= int32_t(kHeight))
                        continue;
                    uint32_t* row = pixels.data() + size_t(kHeight - 1 - uint32_t(y)) * kWidth;
                    const uint8_t* cov = sbit->buffer + size_t(r) * size_t(sbit->pitch);
                    for (int32_t col = 0; col < sbit->width; ++col) {
                        const int32_t x = left + col;
                        if (x >= 0 && x < int32_t(kWidth))
                            row[x] = Over(row[x], cov[col]);
                    }
                }
                penX += sbit->xadvance;
            }
        }
    };
    if (warm)
        drawAll();
    for (auto _ : state) {
        if (!warm)
            FTC_Manager_Reset(manager);
        drawAll();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(kParagraph), benchmark::Counter::kIsIterationInvariantRate);
    FTC_Manager_Done(manager);
    FT_Done_FreeType(library);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t size : {12, 24, 80})
        for (int64_t warm : {0, 1})
            b->Args({size, warm});
    b->ArgNames({"px", "warm"});
}

}  // namespace

BENCHMARK(BM_RendererText)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCacheBlit)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
