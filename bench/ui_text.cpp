// Drawing a 10,000-character paragraph with the renderer's UI font at 12, 24
// and 80 pixels, cold (empty glyph cache) and warm, against a plain loop over
// the engine's own small-bitmap cache that blends the same glyphs at the same
// places into a 32-bit buffer.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <basekit.h>
#include <panekit.h>
#include <panekit/fonts/IFTFont.h>
#include <panekit/fonts/IIntFontMgr.h>

#include "BenchAgree.h"
#include "BenchCore.h"

namespace {

// The image is 1024 x 768; both renderers draw into buffers of this size, and Paragraph fits its
// lines to this width.
constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr size_t kParagraph = 10000;
// Only OpenFace opens this path. OurText asks its font manager by the bare file name.
constexpr char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Opaque dark grey text colour shared by both renderers; Over blends only its low 24 bits.
constexpr uint32_t kTextPixel = 0xFF202020;

// Words of random letters, cut into lines that fit the width at the size.
std::vector<std::u16string> Paragraph(int32_t pixelSize)
{
    // The fixed seed gives every size and both renderers the same letters; only the line cuts
    // differ by size.
    std::mt19937 rng(7);
    std::u16string text;
    while (text.size() < kParagraph) {
        // Words run from 2 to 9 letters, and the text stops at exactly kParagraph characters.
        const size_t word = 2 + rng() % 8;
        for (size_t i = 0; i < word && text.size() < kParagraph; ++i)
            text += char16_t(u'a' + rng() % 26);
        if (text.size() < kParagraph)
            text += u' ';
    }
    // Estimates a character as 0.7 of the pixel size, with +1 to keep the divisor nonzero: at 12
    // px, 1024 / 9 = 113 characters per line; at 80 px, 1024 / 57 = 17.
    const size_t perLine = size_t(kWidth) / size_t(pixelSize * 7 / 10 + 1);
    std::vector<std::u16string> lines;
    // Lines are cut by count, not at spaces, so a word can be split across two lines.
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
    // The image starts opaque white, the same start as EngineText's buffer, so the two agree on
    // untouched pixels.
    Fonts()
    {
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hPackMgr] = MakePackMgr();
        m_master = DbInitMasterList();
        MakeIntFontMgr();
        m_image = MakeImage(kWidth, kHeight);
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kWidth) * kHeight, 0xFFFFFFFFu);
        m_draw = MakeDraw(m_image);
    }
    ~Fonts()
    {
        // Releases in the reverse order of making and clears the manager slots it filled.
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
    BenchView View() { return OursView(m_image); }

private:
    // As the first member, BenchCore is built before the constructor body makes the managers, and
    // it is torn down after the destructor body releases them.
    BenchCore m_core;
    IDbMasterList* m_master;
    IImage* m_image;
    IDraw* m_draw;
};

// The renderer set up to draw the paragraph at a size.
class OurText {
public:
    // m_fonts is declared first, so its Draw exists before this body runs. The font height asked
    // is 5/4 of the pixel size, the same ratio LineY steps by.
    explicit OurText(int32_t size) : m_size(size), m_lines(Paragraph(size))
    {
        m_fonts.Draw()->DrawSetFont(u"DejaVuSans.ttf", size * 5 / 4, 0, false, false);
        m_fonts.Draw()->DrawSetTextColor(kTextPixel);
        // The manager's object for the same font, used only by Flush to empty its glyph cache for
        // cold runs.
        m_face = static_cast<IMObject*>(pgp[hIntFontMgr]->Msg(MSG_IntFontGet, const_cast<char16_t*>(u"DejaVuSans.ttf")));
    }
    void DrawAll()
    {
        for (size_t i = 0; i < m_lines.size(); ++i)
            m_fonts.Draw()->DrawText(0, LineY(i, m_size), m_lines[i].c_str());
    }
    void Flush() { m_face->Msg(MSG_IntFaceFlush, nullptr); }
    BenchView View() { return m_fonts.View(); }

private:
    Fonts m_fonts;
    int32_t m_size;
    std::vector<std::u16string> m_lines;
    IMObject* m_face = nullptr;
};

// Called by the cache manager whenever it needs a face: every face id opens face 0 of the one
// file.
FT_Error OpenFace(FTC_FaceID, FT_Library library, FT_Pointer, FT_Face* face)
{
    return FT_New_Face(library, kFontPath, 0, face);
}

// Straight-alpha "over" of the text colour at coverage a onto an opaque pixel.
inline uint32_t Over(uint32_t dst, uint32_t a)
{
    // Zero coverage leaves the pixel untouched. The result is always opaque, since dst is taken as
    // opaque.
    if (a == 0)
        return dst;
    const uint32_t na = 255 - a;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (kTextPixel >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        // The +127 rounds to nearest: a = 128 over a white channel (255) with text channel 0x20
        // gives (4096 + 32385 + 127) / 255 = 143.
        out |= (((s * a + d * na) + 127) / 255) << shift;
    }
    return out;
}

// The engine's small-bitmap cache and a plain blending loop, drawing into a
// white buffer stored bottom-up as our images are.
class EngineText {
public:
    explicit EngineText(int32_t size)
        : m_size(size), m_lines(Paragraph(size)), m_pixels(size_t(kWidth) * kHeight, 0xFFFFFFFF)
    {
        FT_Init_FreeType(&m_library);
        FTC_Manager_New(m_library, 0, 0, 0, OpenFace, nullptr, &m_manager);
        FTC_SBitCache_New(m_manager, &m_sbits);
        FTC_CMapCache_New(m_manager, &m_cmaps);
        m_type.face_id = FTC_FaceID(1);
        m_type.width = 0;
        m_type.height = FT_UInt(size);
        m_type.flags = FT_LOAD_DEFAULT;
    }
    ~EngineText()
    {
        FTC_Manager_Done(m_manager);
        FT_Done_FreeType(m_library);
    }
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;

    void DrawAll()
    {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            int32_t penX = 0;
            const int32_t baseline = LineY(i, m_size);
            for (char16_t c : m_lines[i]) {
                const FT_UInt index = FTC_CMapCache_Lookup(m_cmaps, m_type.face_id, 0, c);
                FTC_SBit sbit = nullptr;
                // A failed lookup skips the character without advancing the pen.
                if (FTC_SBitCache_Lookup(m_sbits, &m_type, index, &sbit, nullptr))
                    continue;
                const int32_t left = penX + sbit->left;
                // Image y grows downward: the bitmap's top bearing lifts its first row above the
                // baseline.
                const int32_t top = baseline - sbit->top;
                for (int32_t r = 0; r < sbit->height; ++r) {
                    const int32_t y = top + r;
                    if (y < 0 || y >= int32_t(kHeight))
                        continue;
                    // Rows are stored bottom-up: image row y lives at buffer row kHeight-1-y, so y
                    // = 0 is the last buffer row.
                    uint32_t* row = m_pixels.data() + size_t(kHeight - 1 - uint32_t(y)) * kWidth;
                    const uint8_t* cov = sbit->buffer + size_t(r) * size_t(sbit->pitch);
                    for (int32_t col = 0; col < sbit->width; ++col) {
                        const int32_t x = left + col;
                        if (x >= 0 && x < int32_t(kWidth))
                            row[x] = Over(row[x], cov[col]);
                    }
                }
                // Only the horizontal advance is used. Glyphs running past the width are clipped
                // pixel by pixel rather than wrapped.
                penX += sbit->xadvance;
            }
        }
    }
    // Dropping the manager's cached faces and bitmaps makes the next DrawAll start cold.
    void Flush() { FTC_Manager_Reset(m_manager); }
    BenchView View() const
    {
        // The view starts at the last buffer row, which is the image's top, and steps back one row
        // at a time.
        return {m_pixels.data() + size_t(kHeight - 1) * kWidth, -ptrdiff_t(kWidth), int32_t(kWidth), int32_t(kHeight)};
    }

private:
    int32_t m_size;
    std::vector<std::u16string> m_lines;
    std::vector<uint32_t> m_pixels;
    FT_Library m_library = nullptr;
    FTC_Manager m_manager = nullptr;
    FTC_SBitCache m_sbits = nullptr;
    FTC_CMapCache m_cmaps = nullptr;
    FTC_ImageTypeRec m_type{};
};

// The paragraph drawn once by both and compared; the result is kept for
// the benchmark's other runs. Both take the same hinted glyph bitmaps at
// the same pen positions and blend them in straight alpha.
constexpr uint32_t kTextChannel = 0;
// With a zero channel tolerance and zero edge share, any differing pixel counts as disagreement.
constexpr double kTextEdgeShare = 0.0;

const std::string& TextAgreement(int32_t size)
{
    // Caches per size, so each size is drawn and compared once, though it is asked for by both
    // templates, cold and warm.
    static std::map<int32_t, std::string> results;
    if (const auto found = results.find(size); found != results.end())
        return found->second;
    OurText ours(size);
    EngineText engine(size);
    ours.DrawAll();
    engine.DrawAll();
    return results[size] = Disagreement(ours.View(), engine.View(), BenchTolerance{kTextChannel, kTextEdgeShare});
}

template <class Text>
void BM_Text(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const bool warm = state.range(1) != 0;
    // When the two renderers disagree, the run returns before any timing.
    if (!BenchAgrees(state, TextAgreement(size)))
        return;
    Text text(size);
    // A warm run fills the glyph caches with one untimed draw.
    if (warm)
        text.DrawAll();
    for (auto _ : state) {
        // A cold run's flush happens inside the timed loop, so its cost is counted too.
        if (!warm)
            text.Flush();
        text.DrawAll();
        benchmark::ClobberMemory();
    }
    // kParagraph counts every character, spaces included, per iteration, reported as a rate.
    state.counters["glyphs/s"] = benchmark::Counter(double(kParagraph), benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // Six runs per renderer: 12, 24 and 80 px, each cold and warm.
    for (int64_t size : {12, 24, 80})
        for (int64_t warm : {0, 1})
            b->Args({size, warm});
    b->ArgNames({"px", "warm"});
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Text, OurText)->Name("BM_RendererText")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Text, EngineText)->Name("BM_EngineCacheBlit")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
