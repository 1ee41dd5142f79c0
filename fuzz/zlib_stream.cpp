// The decompressing stream and the one-shot decompressor over arbitrary
// bytes: both agree, and what decompresses whole comes back the same after
// compressing it again.
#include "ImgFuzz.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kOutCap = 1 << 16;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInitCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The byte count is passed on as a 32-bit length below, so a larger input is skipped rather
    // than truncated.
    if (size > UINT32_MAX)
        return 0;
    std::vector<uint8_t> out(kOutCap);
    IDStream* src = MakeDSMemSource(data, uint32_t(size), false);
    IDStream* filter = MakeUncompressZLib();
    IDStream* sink = MakeDSMemSink(out.data(), kOutCap);
    Check(src && filter && sink);
    filter->DSConnect(src);
    sink->DSConnect(filter);
    // Starting the source drives the bytes through the filter into the sink; the source's status
    // afterwards says whether the whole run succeeded.
    src->DSBegin();
    bool whole = src->DSStatus() == DSSTATUS_OK;
    uint32_t n = sink->DSResultSize();
    sink->Release();
    filter->Release();
    src->Release();

    std::vector<uint8_t> oneShot(kOutCap);
    uint32_t m = UnCompressZLib(data, uint32_t(size), oneShot.data(), kOutCap);
    // The two decoders are compared only when both report success.
    if (whole && m) {
        Check(n == m && std::memcmp(out.data(), oneShot.data(), n) == 0);
        // Room for output slightly larger than the input, e.g. 65536 bytes gives 65536 + 655 +
        // 1024 = 67215.
        std::vector<uint8_t> again(n + n / 100 + 1024);
        uint32_t k = CompressZLib(out.data(), n, again.data(), uint32_t(again.size()));
        Check(k != 0);
        // One spare byte, so an output longer than n shows as a different count.
        std::vector<uint8_t> back(n + 1);
        Check(UnCompressZLib(again.data(), k, back.data(), n + 1) == n && std::memcmp(back.data(), out.data(), n) == 0);
    }
    return 0;
}
