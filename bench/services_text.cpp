// Number parsing and number text through the services object against the
// C++ library's from_chars and to_chars on the same values. The services
// read and write UTF-16 at a cursor, one message per number.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "BenchCore.h"

namespace {

constexpr size_t kValues = 4096;

// Fixed seed, so every run and every benchmark sees the same values; the full int32 range makes
// texts up to 11 characters long, as in "-2147483648".
std::vector<int32_t> Ints()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> d(INT32_MIN, INT32_MAX);
    std::vector<int32_t> v(kValues);
    for (int32_t& x : v)
        x = d(rng);
    return v;
}

// Fixed seed, so both double benchmarks parse and write the same 4096 values in each run.
std::vector<double> Doubles()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> v(kValues);
    for (double& x : v)
        x = d(rng);
    return v;
}

// The values as one text, each followed by a blank, in 8 and 16 bits.
template <class T>
void Texts(const std::vector<T>& values, std::string& narrow, std::u16string& wide)
{
    // The texts go in the order of the values; each is followed by one blank, and the parse loops
    // step over that blank.
    for (T v : values) {
        char buf[64];
        char* end;
        // General format with six significant digits, so for example 123456.789 becomes "123457":
        // the parsers read back these rounded values rather than the originals, and both sides
        // read the same text.
        if constexpr (std::is_floating_point_v<T>)
            end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr;
        else
            end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        narrow.append(buf, end);
        narrow += ' ';
    }
    // Each char is widened to one char16_t, which is enough because the text holds only digits,
    // signs, '.', 'e' and blanks.
    wide.assign(narrow.begin(), narrow.end());
}

void BM_SvcParseInt(benchmark::State& state)
{
    BenchCore core;
    std::string narrow;
    std::u16string wide;
    Texts(Ints(), narrow, wide);
    IMObject* svc = pgp[hServices];
    for (auto _ : state) {
        // The cursor starts over each iteration, and the service moves it through the pointer held
        // in m; the sum keeps the parsed values from being optimised away.
        const char16_t* at = wide.c_str();
        int32_t v = 0;
        char16_t end = 0;
        MSGS_SvcParseInt m{&at, &v, &end};
        int64_t sum = 0;
        // Parsing goes on until the service returns null for the message.
        while (svc->Msg(MSG_SvcParseInt, &m))
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_FromCharsInt(benchmark::State& state)
{
    std::string narrow;
    std::u16string wide;
    Texts(Ints(), narrow, wide);
    for (auto _ : state) {
        const char* p = narrow.data();
        const char* end = p + narrow.size();
        int64_t sum = 0;
        int32_t v = 0;
        // from_chars does not skip leading blanks, so r.ptr + 1 steps over the separator; without
        // it the second call would fail at the blank and only one value would be summed. At the
        // end p equals end, from_chars reports an error and the loop stops.
        for (auto r = std::from_chars(p, end, v); r.ec == std::errc(); r = std::from_chars(p, end, v)) {
            sum += v;
            p = r.ptr + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SvcParseDbl(benchmark::State& state)
{
    BenchCore core;
    std::string narrow;
    std::u16string wide;
    Texts(Doubles(), narrow, wide);
    IMObject* svc = pgp[hServices];
    for (auto _ : state) {
        const char16_t* at = wide.c_str();
        double v = 0;
        char16_t end = 0;
        MSGS_SvcParseDbl m{&at, &v, &end};
        double sum = 0;
        while (svc->Msg(MSG_SvcParseDbl, &m))
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_FromCharsDbl(benchmark::State& state)
{
    std::string narrow;
    std::u16string wide;
    Texts(Doubles(), narrow, wide);
    for (auto _ : state) {
        const char* p = narrow.data();
        const char* end = p + narrow.size();
        double sum = 0;
        double v = 0;
        for (auto r = std::from_chars(p, end, v); r.ec == std::errc(); r = std::from_chars(p, end, v)) {
            sum += v;
            p = r.ptr + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SvcIntToW(benchmark::State& state)
{
    BenchCore core;
    std::vector<int32_t> values = Ints();
    // Twelve characters per value cover the longest int32 text, which has 11, with one more at the
    // end.
    std::vector<char16_t> out(kValues * 12 + 1);
    IMObject* svc = pgp[hServices];
    for (auto _ : state) {
        char16_t* at = out.data();
        for (int32_t v : values) {
            MSGS_SvcIntToW m{&at, v};
            svc->Msg(MSG_SvcIntToW, &m);
        }
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_ToCharsInt(benchmark::State& state)
{
    std::vector<int32_t> values = Ints();
    // The same sizing as the service's buffer; to_chars writes no terminator, and its end pointer
    // is passed on as the next start.
    std::vector<char> out(kValues * 12 + 1);
    for (auto _ : state) {
        char* at = out.data();
        for (int32_t v : values)
            at = std::to_chars(at, out.data() + out.size(), v).ptr;
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SvcDblToW(benchmark::State& state)
{
    BenchCore core;
    std::vector<double> values = Doubles();
    std::vector<char16_t> out(kValues * kSvcMaxNumText);
    IMObject* svc = pgp[hServices];
    for (auto _ : state) {
        char16_t* at = out.data();
        for (double v : values) {
            MSGS_SvcDblToW m{&at, v};
            svc->Msg(MSG_SvcDblToW, &m);
        }
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_ToCharsDbl(benchmark::State& state)
{
    std::vector<double> values = Doubles();
    // Thirty-two characters per value is well above the longest six-digit general text of a value
    // under 1e6 in size, such as "-999999" or "-1.23457e-05".
    std::vector<char> out(kValues * 32);
    for (auto _ : state) {
        char* at = out.data();
        for (double v : values)
            at = std::to_chars(at, out.data() + out.size(), v, std::chars_format::general, 6).ptr;
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

} // namespace

// Each service benchmark is registered beside its standard-library counterpart on the same values,
// so the pairs sit next to each other in the report.
BENCHMARK(BM_SvcParseInt);
BENCHMARK(BM_FromCharsInt);
BENCHMARK(BM_SvcParseDbl);
BENCHMARK(BM_FromCharsDbl);
BENCHMARK(BM_SvcIntToW);
BENCHMARK(BM_ToCharsInt);
BENCHMARK(BM_SvcDblToW);
BENCHMARK(BM_ToCharsDbl);

BENCHMARK_MAIN();
