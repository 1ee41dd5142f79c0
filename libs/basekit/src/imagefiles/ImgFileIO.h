#pragma once
// What every image format shares: the file forms around the memory forms, the
// pixel record of an image to save, output blocks from the system object, and
// little-endian fields of the headers the own codecs write.

#include <cstdint>

#include "basekit/binread/IBDScan.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/images/IImage.h"
#include "basekit/system/ISystem.h"

// The size of the bitmap info header, the one header form the bitmap and icon
// codecs read and write.
constexpr uint32_t kInfoHeaderSize = 40;
// Room an encoder's output block has beyond the raw pixels, for headers and
// for compressed data that comes out larger than it went in.
constexpr uint32_t kWriteSlack = 4096;

// Reads the whole file and hands it to a memory loader; the file's memory is
// freed afterwards.
template <class Loader>
IImage* LoadViaFile(const char16_t* path, Loader load)
{
    void* data = nullptr;
    uint32_t size = 0;
    if (!path || !KvSystem() || !SvcReadFile(path, &data, &size) || !data)
        return nullptr;
    IImage* image = load(data, size);
    SysFree(data);
    return image;
}

// Encodes with a memory saver and writes the block as the whole file; true
// only when the file was written.
bool SaveViaFile(IImage* image, const char16_t* path, uint32_t (*save)(IImage*, void**));

// The pixel record of an image to save, or null when it has none.
const IMGBITS* SavableBits(IImage* image);

// An output block of size bytes from the system object, or null.
uint8_t* AllocBlock(uint32_t size);

// A binary reader over outside data, released when it goes out of scope.
inline ObjRef<IBDScan> MakeScan(const void* data, uint32_t size)
{
    return ObjRef<IBDScan>(data ? MakeBDScan(data, size) : nullptr);
}

// Little-endian fields of the headers the own writers make.
inline uint8_t* Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    return p + 2;
}
inline uint8_t* Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
    return p + 4;
}

// Bytes of a BMP-style row of width pixels at bits per pixel, padded to 4.
inline uint64_t PaddedRowBytes(uint64_t width, uint32_t bits)
{
    return (width * bits + 31) / 32 * 4;
}
