// Compressing and decompressing one memory block, without stream objects.

#include <zlib.h>

#include "basekit/streams/IDStream.h"
#include "streams/CZLibFilter.h"

uint32_t CompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap)
{
    if ((!src && srcLen) || !dst)
        return 0;
    z_stream zs{};
    if (deflateInit2(&zs, kZLibLevel, Z_DEFLATED, kZLibWindowBits, kZLibMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return 0;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    zs.avail_in = srcLen;
    zs.next_out = static_cast<Bytef*>(dst);
    zs.avail_out = dstCap;
    uint32_t result = 0;
    if (deflate(&zs, Z_SYNC_FLUSH) == Z_OK && zs.avail_in == 0 && deflate(&zs, Z_FINISH) == Z_STREAM_END)
        result = static_cast<uint32_t>(zs.total_out);
    deflateEnd(&zs);
    return result;
}

uint32_t UnCompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap)
{
    if ((!src && srcLen) || !dst)
        return 0;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return 0;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    zs.avail_in = srcLen;
    zs.next_out = static_cast<Bytef*>(dst);
    zs.avail_out = dstCap;
    uint32_t result = 0;
    if (inflate(&zs, Z_FINISH) == Z_STREAM_END)
        result = static_cast<uint32_t>(zs.total_out);
    inflateEnd(&zs);
    return result;
}
