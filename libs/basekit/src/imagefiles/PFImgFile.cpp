// The own lossless image format ".pfimg": a 64-byte header and the pixels
// in memory order, compressed with zlib. It keeps alpha and the origin.

#include <cstring>

#include <zlib.h>

#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"
#include "streams/ZLibChain.h"

namespace {

constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kMagic = 0x69666370;   // "pcfi"
constexpr uint32_t kVersion = 0x0100;
constexpr uint32_t kVersion2 = 1;
// deflate shrinks data at most about 1032 to 1: a body too short for the
// pixels it claims is refused before any memory is taken for them.
constexpr uint64_t kMaxInflateRatio = 1100;
// Room beyond zlib's bound for the flush mark after the block and the end.
constexpr uint32_t kFlushSlack = 64;

} // namespace

IImage* LoadPFImgMem(const void* data, uint32_t size)
{
    ObjRef<IBDScan> scan = MakeScan(data, size);
    if (!scan)
        return nullptr;
    uint32_t magic = scan->GetUInt32();
    scan->Skip(20);   // version words and reserved bytes are not tested
    uint32_t w = scan->GetUInt32();
    uint32_t h = scan->GetUInt32();
    int32_t extra1 = scan->GetInt32();
    int32_t extra2 = scan->GetInt32();
    uint32_t bodyLen = scan->GetUInt32();
    if (scan->Failed() || magic != kMagic || size < kHeaderSize || !ImgSizeOk(w, h))
        return nullptr;
    if (bodyLen > size - kHeaderSize || uint64_t(bodyLen) * kMaxInflateRatio < uint64_t(w) * h * 4)
        return nullptr;
    CImage* img = CImage::Make(w, h, false);
    if (!img)
        return nullptr;
    IMGBITS& bits = img->Bits();
    bits.extra1 = extra1;
    bits.extra2 = extra2;
    uint32_t written = 0;
    // Every pixel must come from the body: a short or overlong body is damage.
    bool ok = RunZLibChain(false, static_cast<const uint8_t*>(data) + kHeaderSize, bodyLen, bits.pixels,
                           bits.byteSize, &written);
    if (!ok || written != bits.byteSize) {
        img->Release();
        return nullptr;
    }
    return img;
}

IImage* LoadPFImgFile(const char16_t* path)
{
    return LoadViaFile(path, LoadPFImgMem);
}

uint32_t SavePFImgMem(IImage* image, void** out)
{
    const IMGBITS* bits = SavableBits(image);
    if (!bits || !out)
        return 0;
    // Pixels that do not shrink take a little more than their own size.
    uint64_t capacity = compressBound(bits->byteSize) + kFlushSlack;
    uint8_t* block = AllocBlock(uint32_t(kHeaderSize + capacity));
    if (!block)
        return 0;
    uint32_t bodyLen = 0;
    if (!RunZLibChain(true, bits->pixels, bits->byteSize, block + kHeaderSize, uint32_t(capacity), &bodyLen) ||
        !bodyLen) {
        SysFree(block);
        return 0;
    }
    std::memset(block, 0, kHeaderSize);
    uint8_t* p = Put32(block, kMagic);
    p = Put16(p, kVersion);
    Put16(p, kVersion2);
    p = Put32(block + 24, bits->width);
    p = Put32(p, bits->height);
    p = Put32(p, uint32_t(bits->extra1));
    p = Put32(p, uint32_t(bits->extra2));
    Put32(p, bodyLen);
    uint32_t total = kHeaderSize + bodyLen;
    void* shrunk = SysRealloc(block, total);
    *out = shrunk ? shrunk : block;
    return total;
}

bool SavePFImgFile(IImage* image, const char16_t* path)
{
    return SaveViaFile(image, path, SavePFImgMem);
}
