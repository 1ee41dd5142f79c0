#pragma once
// The two ends the decompressor's tests give it: input handed over from
// memory in chunks of a chosen size, and output collected block by block,
// with a block after which the output refuses.
#include <dcl/DclExplode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DclTestSource {
    std::vector<uint8_t> bytes;
    size_t chunk = SIZE_MAX; // bytes handed over per call
    size_t at = 0;
    size_t calls = 0;

    static size_t Read(void* ctx, const uint8_t** out)
    {
        auto* s = static_cast<DclTestSource*>(ctx);
        ++s->calls;
        const size_t n = std::min(s->chunk, s->bytes.size() - s->at);
        *out = s->bytes.data() + s->at;
        s->at += n;
        return n;
    }
};

struct DclTestSink {
    std::vector<uint8_t> data;
    std::vector<size_t> blocks;    // the size of every block offered
    size_t failAtBlock = SIZE_MAX; // this block (0 the first) is refused

    static int Write(void* ctx, const uint8_t* bytes, size_t count)
    {
        auto* s = static_cast<DclTestSink*>(ctx);
        const bool refuse = s->blocks.size() == s->failAtBlock;
        s->blocks.push_back(count);
        if (refuse)
            return 1;
        s->data.insert(s->data.end(), bytes, bytes + count);
        return 0;
    }

    std::string Text() const { return std::string(data.begin(), data.end()); }
};

inline int DclTestExplode(DclTestSource& src, DclTestSink& sink)
{
    return DclExplode(&DclTestSource::Read, &src, &DclTestSink::Write, &sink);
}
