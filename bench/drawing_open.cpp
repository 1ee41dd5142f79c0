// A drawing of one million kept 40-byte records: opening it (reading the
// image into a document) and building its image again for saving. Each must
// take under a second on one core. The baseline is a plain copy of the same
// bytes record by record, the least any reader or writer does.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include "BenchCore.h"

#include <DrawGen.h>

#include <cstring>
#include <vector>

#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"

namespace {

constexpr uint32_t kRecords = 1000000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kKeptType = 23;
constexpr size_t kRecordBytes = 40;

// The file: a v8 drawing of kept records, each 40 bytes with its common
// fields, on the drawing's top level.
const std::vector<uint8_t>& Drawing()
{
    static const std::vector<uint8_t> file = [] {
        kvdrawgen::DrawingGen g(kVersion);
        size_t body = kRecordBytes - g.CommonSize();
        std::vector<uint8_t> bytes(body, 0x5A);
        for (uint32_t i = 1; i <= kRecords; ++i)
            g.Object(kKeptType, i, bytes);
        return g.File();
    }();
    return file;
}

struct BenchSlots {
    BenchSlots()
    {
        DbInitMasterList();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
    }
    ~BenchSlots()
    {
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
    }
};

CKvwFile* Open(const std::vector<uint8_t>& file)
{
    auto* doc = new CKvwFile();
    if (!ReadDrawingImage(doc, file.data(), file.size())) {
        doc->Release();
        return nullptr;
    }
    return doc;
}

void Release(CKvwFile* doc)
{
    doc->Release();
    if (pgp[hCurDoc] == doc)
        pgp[hCurDoc] = nullptr;
}

void OpenKeptRecords(benchmark::State& state)
{
    BenchCore core;
    BenchSlots slots;
    const auto& file = Drawing();
    for (auto _ : state) {
        CKvwFile* doc = Open(file);
        if (!doc) {
            state.SkipWithError("the drawing did not open");
            break;
        }
        state.PauseTiming();
        Release(doc);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(OpenKeptRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BuildImageOfKeptRecords(benchmark::State& state)
{
    BenchCore core;
    BenchSlots slots;
    CKvwFile* doc = Open(Drawing());
    if (!doc) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    size_t size = 0;
    for (auto _ : state) {
        IArray* image = BuildDrawingImage(doc, kVersion);
        if (!image) {
            state.SkipWithError("no image");
            break;
        }
        size = image->ArrayCount();
        state.PauseTiming();
        image->Release();
        state.ResumeTiming();
    }
    // Every record went out again.
    if (size < size_t{kRecords} * kRecordBytes)
        state.SkipWithError("records were lost");
    Release(doc);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(BuildImageOfKeptRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: each record copied by its length word into a growing buffer.
void CopyRecords(benchmark::State& state)
{
    const auto& file = Drawing();
    for (auto _ : state) {
        std::vector<uint8_t> out;
        size_t at = 16;
        while (at + 4 <= file.size()) {
            uint32_t len = 0;
            std::memcpy(&len, file.data() + at, 4);
            if (len == 0 || len > file.size() - at)
                break;
            out.insert(out.end(), file.data() + at, file.data() + at + len);
            at += len;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(CopyRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
