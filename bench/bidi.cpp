// The bidirectional algorithm (levels of a paragraph, then its display order
// as one line) against GNU FriBidi doing the same on the same text: class
// lookup, paragraph levels and the reversal of one line. Items are characters.
#include <basekit.h>
#include <benchmark/benchmark.h>
#include <fribidi.h>
#include <panekit.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRsc.h"

namespace {

// Each paragraph has this many UTF-16 units, and every round counts them all as items.
constexpr size_t kParagraphChars = 4000;

std::u16string Repeat(const std::u16string& piece)
{
    // The piece repeats and the last copy is cut short. The 56-character Latin piece gives 71
    // whole copies (3976 characters) plus the first 24 characters.
    std::u16string s(kParagraphChars, u' ');
    for (size_t i = 0; i < kParagraphChars; ++i)
        s[i] = piece[i % piece.size()];
    return s;
}

std::u16string Latin() { return Repeat(u"The quick brown fox, 42 times, jumps over the lazy dog. "); }

std::u16string Mixed()
{
    // Right-to-left letters, Arabic-Indic digits and Latin words and numbers side by side, so the
    // levels change inside the paragraph.
    return Repeat(u"\u05E9\u05DC\u05D5\u05DD world 2024, \u0645\u0631\u062D\u0628\u0627 \u0661\u0662\u0663 "
                  u"\u05D0\u05D1\u05D2 12.5% abc ");
}

void Ours(benchmark::State& state, const std::u16string& text)
{
    // The core objects and the resource managers stand for the whole benchmark, set up before the
    // timed loop.
    BenchRsc core;
    ObjRef<IBiDi> bidi(MakeBiDi());
    ObjRef<IArray> chars(MakeArray(sizeof(TEXTCHAR), 256, 0));
    ObjRef<IArray> order(MakeArray(sizeof(uint32_t), 256, 0));
    const auto n = static_cast<uint32_t>(text.size());
    std::vector<uint32_t> identity(n);
    for (uint32_t i = 0; i < n; ++i) {
        TEXTCHAR c{};
        // Each character's key carries its UTF-16 unit, and its index is its place in the text.
        c.key = GLYPHKEY{0, 1, 20, static_cast<uint16_t>(text[i])};
        c.index = i;
        chars->ArrayAppend(&c, 1);
        identity[i] = i;
    }
    order->ArrayAppend(identity.data(), n);
    for (auto _ : state) {
        // Order goes back to identity every round so each round starts from the same map, not from
        // the last round's reversal.
        std::memcpy(order->ArrayData(), identity.data(), n * sizeof(uint32_t));
        int32_t change = 0;
        uint8_t reorder = 0;
        bidi->BiDiResolve(chars.Get(), order.Get(), 0, n, 0, &change, &reorder);
        // Reordering runs only when resolving reports that it is needed.
        if (reorder)
            bidi->BiDiReorder(chars.Get(), order.Get(), 0, n);
        benchmark::DoNotOptimize(order->ArrayData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void FriBidi(benchmark::State& state, const std::u16string& text)
{
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> str(text.begin(), text.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiLevel> levels(n);
    std::vector<FriBidiStrIndex> map(n);
    for (auto _ : state) {
        fribidi_get_bidi_types(str.data(), n, types.data());
        // The direction is reset every round because the levels call writes the resolved direction
        // back into it.
        FriBidiParType dir = FRIBIDI_PAR_ON;
        benchmark::DoNotOptimize(fribidi_get_par_embedding_levels_ex(types.data(), nullptr, n, &dir, levels.data()));
        for (FriBidiStrIndex i = 0; i < n; ++i)
            map[i] = i;
        benchmark::DoNotOptimize(fribidi_reorder_line(0, types.data(), n, 0, dir, levels.data(), nullptr, map.data()));
        benchmark::DoNotOptimize(map.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void BM_BiDiLatin(benchmark::State& state) { Ours(state, Latin()); }
void BM_FriBidiLatin(benchmark::State& state) { FriBidi(state, Latin()); }
void BM_BiDiMixed(benchmark::State& state) { Ours(state, Mixed()); }
void BM_FriBidiMixed(benchmark::State& state) { FriBidi(state, Mixed()); }

BENCHMARK(BM_BiDiLatin);
BENCHMARK(BM_FriBidiLatin);
BENCHMARK(BM_BiDiMixed);
BENCHMARK(BM_FriBidiMixed);

} // namespace

BENCHMARK_MAIN();
