// The decompressor of compressed drawing data against Debian's libdynamite
// expanding the same streams from memory into memory: 1 and 16 MB of output,
// raw literals (mode 0) and coded literals (mode 1), 1 KB and 4 KB
// dictionaries, data that compresses little (binary records with few
// repeats) and much (repetitive drawing text). libdynamite does not decode
// coded literals, so mode 1 is measured for ours alone. Before measuring,
// each stream is decoded by both and checked against its data.
#include <benchmark/benchmark.h>
#include <dcl/DclExplode.h>

#include "../plugins/kvwdb/tests/dcl/DclTestImplode.h"

extern "C" {
#include <libdynamite.h>
}

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The original data and the stream the test imploder made from it; each decoder's output is
// compared with data before timing.
struct BenchStream {
    std::vector<uint8_t> data;
    std::vector<uint8_t> stream;
};

// Binary records: mostly fresh numbers, a few repeated fields.
std::vector<uint8_t> LowRatioData(size_t n)
{
    // A fixed seed makes every run build the same records, so ours and libdynamite decode
    // identical streams.
    std::mt19937 rng(5);
    std::vector<uint8_t> v;
    // The last record may pass n by up to 9 bytes before the resize below cuts it off.
    v.reserve(n + 16);
    while (v.size() < n) {
        const uint32_t a = rng(), b = rng();
        for (int k = 0; k < 4; ++k)
            v.push_back(uint8_t(a >> (8 * k)));
        for (int k = 0; k < 4; ++k)
            v.push_back(uint8_t(b >> (8 * k)));
        // Each record is 10 bytes: two random 32-bit numbers low byte first, a byte from 0 to 3,
        // and a zero; n = 16 gives one record and the first 6 bytes of the next.
        v.push_back(uint8_t(rng() % 4));
        v.push_back(0);
    }
    v.resize(n);
    return v;
}

// Drawing text: a few hundred lines that repeat with small changes.
std::vector<uint8_t> HighRatioData(size_t n)
{
    std::mt19937 rng(9);
    static const char* const lines[] = {
        "LINE 10.000000,20.000000,30.000000,40.000000 LAYER 0 COLOR BYLAYER\r\n",
        "ARC 12.500000,7.250000 R 3.000000 A 0.000000,90.000000 LAYER WALLS\r\n",
        "TEXT \"Section A-A\" 0.000000,0.000000 H 2.500000 STYLE STANDARD\r\n",
        "HATCH ANSI31 SCALE 1.000000 ANGLE 45.000000 LAYER HATCH\r\n",
    };
    std::vector<uint8_t> v;
    v.reserve(n + 128);
    while (v.size() < n) {
        std::string line = lines[rng() % 4];
        line[6] = char('0' + rng() % 10);
        v.insert(v.end(), line.begin(), line.end());
    }
    v.resize(n);
    return v;
}

const BenchStream& StreamFor(size_t size, unsigned mode, unsigned dict, bool high)
{
    // Keyed by every parameter, so each combination is generated and imploded once and shared by
    // the Ours and Dynamite runs; map nodes do not move, so the returned reference stays valid.
    static std::map<std::tuple<size_t, unsigned, unsigned, bool>, std::unique_ptr<BenchStream>> cache;
    auto& slot = cache[{size, mode, dict, high}];
    if (!slot) {
        slot = std::make_unique<BenchStream>();
        slot->data = high ? HighRatioData(size) : LowRatioData(size);
        slot->stream = DclTestImplode({mode, dict, true, 8}).Implode(slot->data);
    }
    return *slot;
}

struct OursIo {
    const uint8_t* in;
    size_t inSize;
    bool given;
    uint8_t* out;
    size_t outAt;
    size_t outCap;

    // Hands over the whole stream in one call and returns 0 on the next, which ends the input;
    // given must start false for each run.
    static size_t Read(void* ctx, const uint8_t** bytes)
    {
        auto* io = static_cast<OursIo*>(ctx);
        if (io->given)
            return 0;
        io->given = true;
        *bytes = io->in;
        return io->inSize;
    }
    static int Write(void* ctx, const uint8_t* bytes, size_t count)
    {
        auto* io = static_cast<OursIo*>(ctx);
        // A write that would pass the buffer's end copies nothing and returns 1; outAt never
        // exceeds outCap, so the subtraction cannot wrap.
        if (count > io->outCap - io->outAt)
            return 1;
        std::memcpy(io->out + io->outAt, bytes, count);
        io->outAt += count;
        return 0;
    }
};

struct TheirIo {
    const uint8_t* in;
    size_t inSize;
    size_t inAt;
    uint8_t* out;
    size_t outAt;
    size_t outCap;
};

size_t TheirRead(void* buffer, size_t size, void* cookie)
{
    auto* io = static_cast<TheirIo*>(cookie);
    // Copies at most what is left of the stream; once inAt reaches inSize it returns 0.
    const size_t n = std::min(size, io->inSize - io->inAt);
    std::memcpy(buffer, io->in + io->inAt, n);
    io->inAt += n;
    return n;
}

size_t TheirWrite(void* buffer, size_t size, void* cookie)
{
    auto* io = static_cast<TheirIo*>(cookie);
    // Returning 0 instead of size reports the write as failed when the output would overflow.
    if (size > io->outCap - io->outAt)
        return 0;
    std::memcpy(io->out + io->outAt, buffer, size);
    io->outAt += size;
    return size;
}

size_t RunOurs(const BenchStream& s, std::vector<uint8_t>& out, int& result)
{
    // A fresh context per call, so every timed run reads from the stream's start and writes from
    // out's start.
    OursIo io{s.stream.data(), s.stream.size(), false, out.data(), 0, out.size()};
    result = DclExplode(&OursIo::Read, &io, &OursIo::Write, &io);
    return io.outAt;
}

size_t RunTheirs(const BenchStream& s, std::vector<uint8_t>& out, int& result)
{
    TheirIo io{s.stream.data(), s.stream.size(), 0, out.data(), 0, out.size()};
    result = int(dynamite_explode(TheirRead, TheirWrite, &io));
    return io.outAt;
}

void Measure(benchmark::State& state, size_t size, unsigned mode, unsigned dict, bool high, bool ours)
{
    const BenchStream& s = StreamFor(size, mode, dict, high);
    std::vector<uint8_t> out(size);
    int result = 0;
    // Both decoders must give the data back before either is timed.
    if (RunOurs(s, out, result) != size || result != kDclOk || out != s.data) {
        state.SkipWithError("ours does not give the data back");
        return;
    }
    if (mode == 0) {
        // Zeroing out keeps our decoder's output from letting a libdynamite run that wrote nothing
        // still compare equal to the data.
        std::fill(out.begin(), out.end(), 0);
        if (RunTheirs(s, out, result) != size || result != DYNAMITE_SUCCESS || out != s.data) {
            state.SkipWithError("libdynamite does not give the data back");
            return;
        }
    }
    for (auto _ : state) {
        const size_t n = ours ? RunOurs(s, out, result) : RunTheirs(s, out, result);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    // Throughput counts decompressed bytes; ratio is output over stream size, so a 1 MB output
    // from a 256 KB stream reports 4.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["ratio"] = double(size) / double(s.stream.size());
}

// Runs during static initialisation, before BENCHMARK_MAIN, registering 32 combinations less the 8
// libdynamite mode 1 ones, 24 in all, named like "Ours/16MB/high/mode1/dict6".
const bool kRegistered = [] {
    for (size_t mb : {1u, 16u}) {
        for (bool high : {false, true}) {
            for (unsigned mode : {0u, 1u}) {
                for (unsigned dict : {4u, 6u}) {
                    for (bool ours : {true, false}) {
                        if (!ours && mode == 1)
                            continue; // libdynamite has no coded literals
                        const std::string name = std::string(ours ? "Ours" : "Dynamite") + "/" +
                                                 std::to_string(mb) + "MB/" + (high ? "high" : "low") + "/mode" +
                                                 std::to_string(mode) + "/dict" + std::to_string(dict);
                        // mb << 20 turns megabytes into bytes: 1 becomes 1048576, 16 becomes
                        // 16777216.
                        benchmark::RegisterBenchmark(name.c_str(), Measure, mb << 20, mode, dict, high, ours)
                            ->Unit(benchmark::kMillisecond);
                    }
                }
            }
        }
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
