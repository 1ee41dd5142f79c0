#pragma once
// A memory source, a zlib filter and a memory sink, run once: the road by
// which the own image format compresses and restores its pixels.

#include <cstdint>

// Runs srcLen bytes through the compressing (or decompressing) filter into
// dst. True when the whole run succeeded; *written gets the bytes stored.
// A decompression that does not reach the end of the compressed stream, or
// output that does not fit dstCap, fails.
bool RunZLibChain(bool compress, const void* src, uint32_t srcLen, void* dst, uint32_t dstCap, uint32_t* written);
