// The decompressor of compressed drawing data on arbitrary bytes, handed
// over in chunks whose size the first byte picks: it must stay inside its
// buffers, end, and answer one of its results; its output is capped by an
// output callback that refuses past a limit, as the reader's container does.
#include <dcl/DclExplode.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kOutputCap = size_t(1) << 20;
constexpr size_t kWindow = 4096;

void FuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

struct FuzzSource {
    FuzzSource(const uint8_t* d, size_t n, size_t p) : data(d), size(n), chunk(p) {}

    const uint8_t* data;
    size_t size;
    size_t chunk;
    size_t at = 0;
    bool ended = false;
    std::vector<uint8_t> copy; // each chunk in its own exactly sized block

    static size_t Read(void* ctx, const uint8_t** out)
    {
        auto* s = static_cast<FuzzSource*>(ctx);
        FuzzCheck(!s->ended); // not asked again once the input ended
        const size_t n = std::min(s->chunk, s->size - s->at);
        if (n == 0) {
            s->ended = true;
            return 0;
        }
        s->copy.assign(s->data + s->at, s->data + s->at + n);
        s->copy.shrink_to_fit();
        *out = s->copy.data();
        s->at += n;
        return n;
    }
};

struct FuzzSink {
    size_t total = 0;
    size_t blocks = 0;
    bool lastWasPartial = false;
    volatile uint8_t sum = 0;

    static int Write(void* ctx, const uint8_t* bytes, size_t count)
    {
        auto* s = static_cast<FuzzSink*>(ctx);
        // Only the final block may be shorter than a window, and none is empty.
        FuzzCheck(count > 0 && count <= kWindow && !s->lastWasPartial);
        s->lastWasPartial = count < kWindow;
        for (size_t i = 0; i < count; ++i)
            s->sum = uint8_t(s->sum + bytes[i]);
        s->total += count;
        ++s->blocks;
        return s->total > kOutputCap ? 1 : 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const size_t kChunks[] = {1, 2, 3, 7, 8, 64, 4096, SIZE_MAX};
    FuzzSource src{data + 1, size - 1, kChunks[data[0] % (sizeof kChunks / sizeof kChunks[0])]};
    FuzzSink sink;
    const int r = DclExplode(&FuzzSource::Read, &src, &FuzzSink::Write, &sink);
    FuzzCheck(r >= kDclBadDistance && r <= kDclInputEnded);
    if (r == kDclBadMode || r == kDclBadDictionary)
        FuzzCheck(sink.total == 0);
    return 0;
}
