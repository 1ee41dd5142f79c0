// Compressing and decompressing one memory block, without stream objects.

#include <zlib.h>

#include "basekit/streams/IDStream.h"
#include "streams/CZLibFilter.h"

namespace {

// One whole block through a zlib stream that init has set up: run decides
// whether the pass completed, end frees the stream. The output size, or 0.
template <class Init, class Run>
uint32_t OneShot(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap, Init init, Run run,
                 int (*end)(z_stream*))
{
    if ((!src && srcLen) || !dst)
        return 0;
    z_stream zs{};
    if (init(&zs) != Z_OK)
        return 0;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    zs.avail_in = srcLen;
    zs.next_out = static_cast<Bytef*>(dst);
    zs.avail_out = dstCap;
    const uint32_t result = run(&zs) ? static_cast<uint32_t>(zs.total_out) : 0;
    end(&zs);
    return result;
}

} // namespace

uint32_t CompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap)
{
    return OneShot(
        src, srcLen, dst, dstCap,
        [](z_stream* zs) {
            return deflateInit2(zs, kZLibLevel, Z_DEFLATED, kZLibWindowBits, kZLibMemLevel, Z_DEFAULT_STRATEGY);
        },
        [](z_stream* zs) {
            return deflate(zs, Z_SYNC_FLUSH) == Z_OK && zs->avail_in == 0 && deflate(zs, Z_FINISH) == Z_STREAM_END;
        },
        deflateEnd);
}

uint32_t UnCompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap)
{
    return OneShot(
        src, srcLen, dst, dstCap, [](z_stream* zs) { return inflateInit(zs); },
        [](z_stream* zs) { return inflate(zs, Z_FINISH) == Z_STREAM_END; }, inflateEnd);
}
