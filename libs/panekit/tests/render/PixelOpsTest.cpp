// The pixel-operations floor on its own: every wide kernel must write what
// the plain kernel writes, at every run length (each remainder of the wide
// groups, below and above the fill's wide threshold) and every alignment,
// and nothing outside the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/PixelOps.h"

namespace {

using namespace pixelops;

constexpr size_t kMaxRun = 48;        // past 16 + every remainder of 8 and 4
constexpr size_t kAlignments = 8;     // every start within a 32-byte block
constexpr size_t kGuard = 8;          // untouched words on each side of a run
constexpr uint32_t kGuardWord = 0xDEADBEEF;
constexpr uint32_t kModes[] = {0, 1, 2, 3, 6, 9};   // 4 and 5 never reach the floor

// The wide tables this processor runs.
std::vector<const PixelKernels*> WideKernels()
{
    std::vector<const PixelKernels*> out;
    for (const PixelKernels* k : {Sse2Kernels(), Avx2Kernels()})
        if (k)
            out.push_back(k);
    return out;
}

// A buffer with guard words around a run that starts at a given alignment.
struct Row {
    std::vector<uint32_t> words;
    size_t start;

    Row(size_t n, size_t align, std::mt19937& gen)
        : words(kGuard + kAlignments + n + kGuard, kGuardWord), start(kGuard + align)
    {
        for (size_t i = 0; i < n; ++i)
            words[start + i] = uint32_t(gen());
    }
    uint32_t* Run() { return words.data() + start; }
};

// Source pixels whose alphas include the ones the kernels treat apart:
// groups all opaque, groups all clear, and every mixture.
std::vector<uint32_t> Sources(size_t n, std::mt19937& gen)
{
    std::vector<uint32_t> s(n);
    const uint32_t pattern = gen() % 4;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t colour = uint32_t(gen()) & kColourMask;
        uint32_t alpha = uint32_t(gen()) & 0xFF;
        if (pattern == 1 || (pattern == 3 && i % 16 < 8))
            alpha = 0xFF;
        else if (pattern == 2 || (pattern == 3 && i % 16 >= 12))
            alpha = 0;
        s[i] = (alpha << 24) | colour;
    }
    return s;
}

std::vector<uint8_t> Coverage(size_t n, std::mt19937& gen)
{
    std::vector<uint8_t> c(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = uint32_t(gen());
        // Groups of four all clear, all full (stored without the mix) and
        // mixed.
        const size_t group = (i / 4) % 4;
        c[i] = group == 0 ? 0 : group == 1 ? 255 : (r % 4 == 0 ? 255 : uint8_t(r >> 8));
    }
    return c;
}

// Runs one operation through the plain table and a wide one over the same
// pixels and compares the whole buffers, guards included.
template <class Op>
void ExpectSameAsScalar(const PixelKernels& wide, size_t minRun, uint32_t seed, Op&& op)
{
    for (size_t n = minRun; n <= kMaxRun; ++n)
        for (size_t align = 0; align < kAlignments; ++align) {
            std::mt19937 genA(seed + uint32_t(n * 31 + align));
            std::mt19937 genB(seed + uint32_t(n * 31 + align));
            Row a(n, align, genA);
            Row b(n, align, genB);
            op(ScalarKernels(), a.Run(), n, genA);
            op(wide, b.Run(), n, genB);
            ASSERT_EQ(a.words, b.words) << wide.name << ": run of " << n << " at word " << align;
        }
}

TEST(PixelOpsTest, Div255RoundsEveryProductToTheNearest)
{
    for (uint32_t p = 0; p <= 255 * 255; ++p)
        ASSERT_EQ(Div255(p), (2 * p + 255) / 510) << p;
}

TEST(PixelOpsTest, WideFillsStoreExactlyTheRun)
{
    for (const PixelKernels* k : WideKernels())
        ExpectSameAsScalar(*k, kWideFill, 1, [](const PixelKernels& t, uint32_t* p, size_t n, std::mt19937& gen) {
            t.fill(p, n, uint32_t(gen()));
        });
}

// Runs long enough for the string store, at every start within a cache
// line and with every remainder of it at the end, and runs that end just
// before, on and after a chunk of string stores; the string fill is tested
// directly too, wherever the processor has AVX2, whichever table it gets.
TEST(PixelOpsTest, LongFillsStoreExactlyTheRun)
{
    using Fill = void (*)(uint32_t*, size_t, uint32_t);
    std::vector<std::pair<std::string, Fill>> fills;
    for (const PixelKernels* k : WideKernels())
        fills.emplace_back(k->name, k->fill);
#if defined(__x86_64__)
    if (Avx2Kernels())
        fills.emplace_back("string fill", avx2::FillStrings);
#endif
    constexpr size_t kLineWords = 16;
    const size_t lengths[] = {kStringFill - 1, kStringFill, kStringFill + 1, kStringFill + 15,
                              kStringFill + 16, kStringFill + 17, 3 * kStringFill + 7,
                              kStringChunk - 1, kStringChunk + 16, kStringChunk + 17, 2 * kStringChunk + 23};
    for (const auto& [name, fill] : fills)
        for (const size_t n : lengths)
            for (size_t align = 0; align < kLineWords; ++align) {
                std::vector<uint32_t> words(kGuard + kLineWords + n + kGuard, kGuardWord);
                // The run starts align words past a cache-line boundary.
                const auto base = reinterpret_cast<uintptr_t>(words.data() + kGuard);
                const size_t toLine = ((64 - base % 64) % 64) / sizeof(uint32_t);
                const size_t start = kGuard + (toLine + align) % kLineWords;
                const uint32_t v = 0xA5000000u + uint32_t(n + align);
                fill(words.data() + start, n, v);
                for (size_t i = 0; i < words.size(); ++i)
                    ASSERT_EQ(words[i], i >= start && i < start + n ? v : kGuardWord)
                        << name << ": run of " << n << " at word " << align << ", word " << i;
            }
}

TEST(PixelOpsTest, ShortFillsStoreExactlyTheRun)
{
    for (size_t n = 0; n < kWideFill; ++n) {
        std::vector<uint32_t> words(n + 2 * kGuard, kGuardWord);
        FillShort(words.data() + kGuard, n, 7);
        for (size_t i = 0; i < words.size(); ++i)
            ASSERT_EQ(words[i], i >= kGuard && i < kGuard + n ? 7u : kGuardWord) << "run of " << n << ", word " << i;
    }
}

TEST(PixelOpsTest, WideConstantBlendsMatchTheScalarBlendInEveryMode)
{
    const uint32_t alphas[] = {0, 1, 0x80, 0xFE, 0xFF};
    for (const PixelKernels* k : WideKernels())
        for (uint32_t mode : kModes)
            for (uint32_t alpha : alphas)
                ExpectSameAsScalar(*k, 0, mode * 7 + alpha,
                                   [&](const PixelKernels& t, uint32_t* p, size_t n, std::mt19937& gen) {
                                       t.blend(p, n, (alpha << 24) | (uint32_t(gen()) & kColourMask), mode);
                                   });
}

TEST(PixelOpsTest, WidePerPixelBlendsMatchTheScalarBlend)
{
    for (const PixelKernels* k : WideKernels())
        for (uint32_t mode : kModes)
            for (bool dim : {false, true})
                for (bool copy : {false, true})
                    ExpectSameAsScalar(*k, 0, mode * 4 + (dim ? 2 : 0) + (copy ? 1 : 0),
                                       [&](const PixelKernels& t, uint32_t* p, size_t n, std::mt19937& gen) {
                                           const std::vector<uint32_t> s = Sources(n, gen);
                                           t.blendPixels(p, s.data(), n, PixelSource{mode, dim, copy});
                                       });
}

// A small source image for turned picks, its rows bottom-up as images hold
// them, with blocks all opaque and all clear (which the wide blends treat
// apart) among mixed ones; and the tables of a turned pick into it: the
// source column of each box column and the memory offset of each box row,
// a share of them -1 for a source rectangle that leaves the image.
struct TurnedSource {
    static constexpr int32_t kWidth = 37;
    static constexpr int32_t kHeight = 29;
    std::vector<uint32_t> pixels;
    std::vector<int32_t> cols, rows;

    TurnedSource(int32_t w, int32_t h, uint32_t missingPercent, std::mt19937& gen)
        : pixels(size_t(kWidth) * kHeight), cols(size_t(w) + 1), rows(size_t(h) + 1)
    {
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t block = (i % kWidth) / 8 + (i / kWidth) / 8;
            const uint32_t alpha = block % 3 == 0 ? 0xFF : block % 3 == 1 ? 0 : uint32_t(gen()) & 0xFF;
            pixels[i] = alpha << 24 | (uint32_t(gen()) & kColourMask);
        }
        const auto missing = [&] { return gen() % 100 < missingPercent; };
        for (int32_t& c : cols)
            c = missing() ? -1 : int32_t(gen() % kWidth);
        for (int32_t& r : rows)
            r = missing() ? -1 : int32_t(gen() % kHeight) * kWidth;
    }
};

// Every table's turned row against the pick and blend of one pixel at a
// time: turns of every quarter, boxes smaller than the row so that the
// offsets run past the tables' ends, sources leaving the image for some
// pixels, for all of them and for none, in every mode, dimmed and copying,
// on runs of every length about the wide groups and longer than one gather.
TEST(PixelOpsTest, TurnedRowsMatchThePickAndBlendOfEachPixel)
{
    constexpr size_t kLongRun = 2 * kTurnRun + 13;
    const struct Case {
        const char* name;
        uint32_t missingPercent;
    } cases[] = {{"every pixel has a source", 0}, {"some pixels have none", 10}, {"no pixel has one", 100}};
    std::vector<const PixelKernels*> tables = WideKernels();
    tables.push_back(&ScalarKernels());
    std::mt19937 gen(77);
    for (const Case& c : cases)
        for (uint32_t mode : kModes)
            for (int how = 0; how < 4; ++how)
                for (size_t n : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(23), size_t(kTurnRun),
                                 kLongRun}) {
                    const PixelSource source{mode, (how & 1) != 0, (how & 2) != 0};
                    const int32_t w = int32_t(gen() % 90) + 1, h = int32_t(gen() % 70) + 1;
                    const TurnedSource image(w, h, c.missingPercent, gen);
                    const double angle = std::uniform_real_distribution<double>(-7.0, 7.0)(gen);
                    const double dy = double(int32_t(gen() % 121) - 60);
                    TurnedRow t{image.pixels.data(), image.cols.data(), image.rows.data(), w, h, w >> 1, h >> 1,
                                std::sin(-angle), std::cos(-angle), 0, 0, 0};
                    t.dySin = dy * t.sinB;
                    t.dyCos = dy * t.cosB;
                    const int32_t x = int32_t(gen() % 161) - 100;
                    const size_t align = gen() % kAlignments;
                    Row start(n, align, gen);
                    std::vector<uint32_t> want = start.words;
                    for (size_t k = 0; k < n; ++k)
                        if (const uint32_t* p = t.Source(x + int32_t(k)))
                            BlendPixel(want.data() + start.start + k, *p, source);
                    for (const PixelKernels* k : tables) {
                        Row got = start;
                        k->blendTurned(got.Run(), x, n, t, source);
                        ASSERT_EQ(got.words, want) << k->name << ", " << c.name << ": mode " << mode << " dim "
                                                   << source.dim << " copy " << source.copy << ", run of " << n;
                    }
                }
}

TEST(PixelOpsTest, WideCoverageRunsMatchTheScalarRun)
{
    for (const PixelKernels* k : WideKernels())
        ExpectSameAsScalar(*k, 0, 5, [](const PixelKernels& t, uint32_t* p, size_t n, std::mt19937& gen) {
            const std::vector<uint8_t> c = Coverage(n, gen);
            t.cover(p, c.data(), n, uint32_t(gen()) & kColourMask);
        });
}

// The plain kernels against the formulas written out.
TEST(PixelOpsTest, ScalarKernelsFollowTheBlendFormulas)
{
    const uint32_t d = 0x40806020;
    const uint32_t s = 0x80FF0010;
    auto mix = [](uint32_t a, uint32_t x, uint32_t y) { return (a * x + (255 - a) * y + 127) / 255; };
    struct Case {
        uint32_t mode;
        uint32_t alpha;
    } cases[] = {{0, 0xFF}, {1, mix(0x80, 0xFF, 0x40)}, {2, 0x80}, {3, 0x40}, {9, 0x40}};
    for (const Case& c : cases) {
        uint32_t p = d;
        ScalarKernels().blend(&p, 1, s, c.mode);
        const uint32_t colour = mix(0x80, 0xFF, 0x80) << 16 | mix(0x80, 0x00, 0x60) << 8 | mix(0x80, 0x10, 0x20);
        EXPECT_EQ(p, c.alpha << 24 | colour) << "mode " << c.mode;
    }
    uint32_t p[3] = {d, d, d};
    const uint8_t cover[3] = {0, 0x80, 0xFF};
    ScalarKernels().cover(p, cover, 3, 0x00FF0010);
    EXPECT_EQ(p[0], d);
    EXPECT_EQ(p[1], mix(0x80, 0xFF, 0x40) << 24 | mix(0x80, 0xFF, 0x80) << 16 | mix(0x80, 0, 0x60) << 8 |
                        mix(0x80, 0x10, 0x20));
    EXPECT_EQ(p[2], 0xFFFF0010u);
}

TEST(PixelOpsTest, CoverageAddsEightBytesAsOneByOne)
{
    std::mt19937 gen(9);
    for (int round = 0; round < 2000; ++round) {
        uint8_t pen[8];
        uint8_t d[8];
        const bool binary = round % 2 == 0;
        for (int i = 0; i < 8; ++i) {
            pen[i] = binary ? (gen() % 2 ? 255 : 0) : uint8_t(gen());
            d[i] = uint8_t(gen() % 3 == 0 ? 255 : gen());
        }
        const uint16_t a = uint16_t(gen() & 0xFF);
        CoverBytes8 db;
        std::memcpy(&db, d, 8);
        const CoverBytes8 sum =
            __builtin_convertvector(AddCoverage8(__builtin_convertvector(db, CoverWords8), pen, a, binary), CoverBytes8);
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(sum[i], AddCoverage(d[i], pen[i], a)) << "round " << round << ", byte " << i;
    }
}

// Two stamps added over a coverage row by every table, the plain one
// included, against the byte-by-byte sum: runs of every length around the
// wide groups, rows with and without room after the run, pens of only 0 and
// 255 and pens of any byte, rows partly at full coverage. Past the run the
// pens are zero, so the bytes there, and the guards past the room, keep.
TEST(PixelOpsTest, CoverageRowsMatchTheByteByByteSum)
{
    constexpr size_t kRowGuard = 40;
    constexpr uint8_t kGuardByte = 0xA5;
    constexpr size_t kRooms[] = {0, 1, 7, 8, 15, 16, 31, 32, 33, 50};
    std::vector<const PixelKernels*> tables = WideKernels();
    tables.push_back(&ScalarKernels());
    std::mt19937 gen(21);
    for (const PixelKernels* k : tables)
        for (size_t n = 0; n <= 80; ++n)
            for (const size_t extra : kRooms)
                for (int kind = 0; kind < 4; ++kind) {
                    const bool binary = kind % 2 == 0;
                    const bool mostlyFull = kind >= 2;
                    const size_t room = n + extra;
                    // Pen bytes from one before the run to the kernels' reach past it.
                    std::vector<uint8_t> pen1(1 + n + kCoverReach + 1, 0), pen2(pen1.size(), 0);
                    for (size_t i = 0; i < n; ++i) {
                        pen1[1 + i] = binary ? (gen() % 3 ? 255 : 0) : uint8_t(gen());
                        pen2[1 + i] = binary ? (gen() % 3 ? 255 : 0) : uint8_t(gen());
                    }
                    std::vector<uint8_t> row(room + kRowGuard, kGuardByte);
                    for (size_t i = 0; i < room; ++i)
                        row[i] = mostlyFull && (i / 8) % 3 != 2 ? 255 : uint8_t(gen() % 4 == 0 ? 255 : gen());
                    const uint16_t a = uint16_t(gen() % 256), b = uint16_t(gen() % 256);
                    std::vector<uint8_t> want = row;
                    for (size_t i = 0; i < n; ++i)
                        want[i] = AddCoverage(AddCoverage(want[i], pen1[1 + i], a), pen2[1 + i], b);
                    k->addCoverage(CoverRow{row.data(), n, room, pen1.data() + 1, pen2.data() + 1, a, b, binary});
                    ASSERT_EQ(row, want) << k->name << ": run of " << n << ", room " << room << ", kind " << kind;
                }
}

}  // namespace
