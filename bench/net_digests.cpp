// MD5, SHA-1 and HMAC-SHA1 of the network plug-in over 64 B to 256 MiB,
// each beside OpenSSL's EVP form of the same digest, in one program, so
// that the rates compare on one machine at one time. The goal: at least
// half of EVP's rate for MD5 and HMAC-SHA1; SHA-1 is reported only, as
// EVP may use the processor's SHA instructions.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <vector>

#include "digest/HmacSha1.h"
#include "digest/Md5.h"
#include "digest/Sha1.h"

namespace {

const std::vector<uint8_t>& Bytes(size_t n)
{
    static std::vector<uint8_t> data;
    if (data.size() < n) {
        data.resize(n);
        uint32_t x = 2463534242u;
        for (auto& b : data) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = uint8_t(x);
        }
    }
    return data;
}

template <class Digest>
void Ours(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    const auto& data = Bytes(n);
    for (auto _ : state) {
        Digest d;
        d.Update(data.data(), n);
        benchmark::DoNotOptimize(d.Final());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void Evp(benchmark::State& state, const EVP_MD* md)
{
    const size_t n = size_t(state.range(0));
    const auto& data = Bytes(n);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), n, out, &len, md, nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void OursHmac(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    const auto& data = Bytes(n);
    const char key[] = "a key of some length";
    for (auto _ : state)
        benchmark::DoNotOptimize(HmacSha1(key, sizeof key - 1, data.data(), n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void EvpHmac(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    const auto& data = Bytes(n);
    const char key[] = "a key of some length";
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        HMAC(EVP_sha1(), key, int(sizeof key - 1), data.data(), n, out, &len);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {int64_t(64), int64_t(1) << 10, int64_t(64) << 10, int64_t(1) << 20, int64_t(256) << 20})
        b->Arg(n);
}

} // namespace

BENCHMARK(Ours<Md5>)->Name("md5/ours")->Apply(Sizes);
BENCHMARK_CAPTURE(Evp, md5, EVP_md5())->Name("md5/evp")->Apply(Sizes);
BENCHMARK(Ours<Sha1>)->Name("sha1/ours")->Apply(Sizes);
BENCHMARK_CAPTURE(Evp, sha1, EVP_sha1())->Name("sha1/evp")->Apply(Sizes);
BENCHMARK(OursHmac)->Name("hmac_sha1/ours")->Apply(Sizes);
BENCHMARK(EvpHmac)->Name("hmac_sha1/evp")->Apply(Sizes);

BENCHMARK_MAIN();
