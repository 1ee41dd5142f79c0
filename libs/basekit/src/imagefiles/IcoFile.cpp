// ICO files by the system's own code: one image of the directory is read
// (16 pixels wide preferred, then the deepest); saving writes one image.

#include <cstring>
#include <map>

#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"

namespace {

constexpr uint32_t kDirHeaderSize = 6;
constexpr uint32_t kDirEntrySize = 16;
constexpr uint32_t kIcoMaxSide = 256;   // a directory byte of 0 stands for 256
constexpr uint32_t kPreferredWidth = 16;

struct IcoEntry {
    uint32_t width;
    uint32_t height;
    uint32_t colors;
    uint32_t bits;
    uint32_t offset;
};

uint32_t SideOf(uint8_t b)
{
    return b ? b : kIcoMaxSide;
}

bool ReadEntry(IBDScan* scan, IcoEntry* e)
{
    e->width = SideOf(scan->GetUInt8());
    e->height = SideOf(scan->GetUInt8());
    e->colors = scan->GetUInt8();
    scan->GetUInt8();    // reserved
    scan->GetUInt16();   // planes
    uint32_t bitCount = scan->GetUInt16();
    scan->GetUInt32();   // bytes in resource
    e->offset = scan->GetUInt32();
    // The depth: from the colour count, else the bit count, else 8.
    e->bits = e->colors == 2 ? 1 : e->colors == 16 ? 4 : bitCount ? bitCount : 8;
    return !scan->Failed();
}

// A 16-pixel-wide image first, then the one with the most bits.
bool Prefer(const IcoEntry& entry, const IcoEntry& chosen)
{
    if (chosen.width == kPreferredWidth)
        return entry.width == kPreferredWidth && entry.bits > chosen.bits;
    return entry.width == kPreferredWidth || entry.bits > chosen.bits;
}

bool ChooseEntry(const void* data, uint32_t size, IcoEntry* chosen)
{
    ObjRef<IBDScan> scan = MakeScan(data, size);
    if (!scan)
        return false;
    uint32_t reserved = scan->GetUInt16();
    uint32_t type = scan->GetUInt16();
    uint32_t count = scan->GetUInt16();
    if (scan->Failed() || reserved != 0 || type != 1 || count == 0)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        IcoEntry e;
        if (!ReadEntry(scan.Get(), &e))
            return false;
        if (i == 0 || Prefer(e, *chosen))
            *chosen = e;
    }
    return true;
}

// The AND mask: a set bit makes the pixel transparent.
void ApplyMask(const uint8_t* mask, uint64_t maskStride, uint32_t* pixels, uint32_t w, uint32_t h)
{
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = mask + maskStride * y;
        uint32_t* dst = pixels + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) {
            bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
            dst[x] = transparent ? dst[x] & 0x00FFFFFF : dst[x] | 0xFF000000;
        }
    }
}

IImage* DecodeImage(const uint8_t* p, uint64_t n, const IcoEntry& e)
{
    ObjRef<IBDScan> scan = MakeScan(p, uint32_t(n));
    if (!scan)
        return nullptr;
    uint32_t headerSize = scan->GetUInt32();
    scan->Skip(8);   // width and doubled height: the directory's sizes are used
    uint32_t planes = scan->GetUInt16();
    scan->GetUInt16();
    uint32_t compression = scan->GetUInt32();
    if (scan->Failed() || headerSize != kInfoHeaderSize || planes != 1 || compression != 0)
        return nullptr;
    uint32_t bits = e.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return nullptr;

    uint32_t table[256];
    uint64_t pos = kInfoHeaderSize;
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        uint32_t count = e.colors && e.colors < most ? e.colors : most;
        if (pos + uint64_t(count) * 4 > n)
            return nullptr;
        std::fill(table, table + 256, kImgOpaqueBlack);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* c = p + pos + i * 4;
            table[i] = kImgOpaqueBlack | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
        }
        pos += uint64_t(count) * 4;
    }
    uint64_t stride = PaddedRowBytes(e.width, bits);
    uint64_t maskStride = PaddedRowBytes(e.width, 1);
    uint64_t need = stride * e.height + (bits == 32 ? 0 : maskStride * e.height);
    if (pos + need > n)
        return nullptr;
    CImage* img = CImage::Make(e.width, e.height, false);
    if (!img)
        return nullptr;
    uint32_t* pixels = img->Bits().pixels;
    for (uint32_t y = 0; y < e.height; ++y) {
        const uint8_t* src = p + pos + stride * y;
        uint32_t* dst = pixels + size_t(y) * e.width;
        if (bits == 32) {
            std::memcpy(dst, src, size_t(e.width) * 4);
        } else if (bits == 24) {
            for (uint32_t x = 0; x < e.width; ++x, src += 3)
                dst[x] = uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
        } else {
            uint32_t perByte = 8 / bits;
            uint32_t indexMask = (1u << bits) - 1;
            for (uint32_t x = 0; x < e.width; ++x)
                dst[x] = table[(src[x / perByte] >> (8 - bits * (x % perByte + 1))) & indexMask];
        }
    }
    if (bits != 32)
        ApplyMask(p + pos + stride * e.height, maskStride, pixels, e.width, e.height);
    return img;
}

// The colours of an image, numbered in the order of their bytes B, G, R, A.
class IcoPalette {
public:
    // False when more than 256 colours are found.
    bool Collect(const IMGBITS& bits)
    {
        for (const uint32_t* p = bits.pixels; p != bits.end; ++p) {
            if (m_index.emplace(Key(*p), 0).second && m_index.size() > 256)
                return false;
        }
        uint32_t i = 0;
        for (auto& kv : m_index)
            kv.second = i++;
        return true;
    }
    uint32_t Count() const { return uint32_t(m_index.size()); }
    uint32_t IndexOf(uint32_t pixel) const { return m_index.at(Key(pixel)); }
    uint8_t* Write(uint8_t* p) const
    {
        for (auto& kv : m_index)
            p = Put32(p, __builtin_bswap32(kv.first));   // the pixel: bytes B, G, R, A
        return p;
    }

private:
    // The pixel's bytes B, G, R, A as a big-endian word, so that the map
    // orders colours by their bytes; no two colours share a key.
    static uint32_t Key(uint32_t px) { return __builtin_bswap32(px); }
    std::map<uint32_t, uint32_t> m_index;
};

// A palette image keeps every colour but partial alpha: the reader takes
// alpha from the mask alone. Such images, and those of more than 256
// colours, are written with 32-bit pixels.
bool HasPartialAlpha(const IMGBITS& bits)
{
    for (const uint32_t* p = bits.pixels; p != bits.end; ++p) {
        uint32_t a = *p >> 24;
        if (a != 0 && a != 255)
            return true;
    }
    return false;
}

void PackIndexes(const IMGBITS& bits, const IcoPalette& pal, uint32_t depth, uint8_t* rows, uint32_t stride)
{
    for (uint32_t y = 0; y < bits.height; ++y) {
        const uint32_t* src = bits.pixels + size_t(y) * bits.width;
        uint8_t* row = rows + size_t(stride) * y;
        for (uint32_t x = 0; x < bits.width; ++x) {
            uint32_t perByte = 8 / depth;
            row[x / perByte] |= uint8_t(pal.IndexOf(src[x]) << (8 - depth * (x % perByte + 1)));
        }
    }
}

void PackMask(const IMGBITS& bits, uint8_t* rows, uint32_t stride)
{
    for (uint32_t y = 0; y < bits.height; ++y) {
        const uint32_t* src = bits.pixels + size_t(y) * bits.width;
        uint8_t* row = rows + size_t(stride) * y;
        for (uint32_t x = 0; x < bits.width; ++x) {
            if ((src[x] >> 24) == 0)
                row[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
}

} // namespace

IImage* LoadIcoMem(const void* data, uint32_t size, int32_t, int32_t)
{
    IcoEntry e;
    if (!data || !ChooseEntry(data, size, &e) || e.offset >= size)
        return nullptr;
    return DecodeImage(static_cast<const uint8_t*>(data) + e.offset, size - e.offset, e);
}

IImage* LoadIcoFile(const char16_t* path, int32_t want, int32_t max)
{
    return LoadViaFile(path, [want, max](const void* data, uint32_t size) { return LoadIcoMem(data, size, want, max); });
}

uint32_t SaveIcoMem(IImage* image, void** out)
{
    const IMGBITS* bits = SavableBits(image);
    if (!bits || !out || bits->width > kIcoMaxSide || bits->height > kIcoMaxSide)
        return 0;
    IcoPalette pal;
    bool indexed = !HasPartialAlpha(*bits) && pal.Collect(*bits);
    uint32_t colors = indexed ? pal.Count() : 0;
    uint32_t depth = !indexed ? 32 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    uint32_t stride = uint32_t(PaddedRowBytes(bits->width, depth));
    uint32_t maskStride = uint32_t(PaddedRowBytes(bits->width, 1));
    uint32_t resource = kInfoHeaderSize + 4 * colors + bits->height * (stride + maskStride);
    uint32_t total = kDirHeaderSize + kDirEntrySize + resource;
    uint8_t* block = AllocBlock(total);
    if (!block)
        return 0;
    std::memset(block, 0, total);
    uint8_t* p = block;
    p = Put16(p, 0);
    p = Put16(p, 1);
    p = Put16(p, 1);
    *p++ = uint8_t(bits->width);    // 256 is written as 0
    *p++ = uint8_t(bits->height);
    *p++ = uint8_t(colors);
    *p++ = 0;
    p = Put16(p, 0);
    p = Put16(p, depth);
    p = Put32(p, resource);
    p = Put32(p, kDirHeaderSize + kDirEntrySize);
    p = Put32(p, kInfoHeaderSize);
    p = Put32(p, bits->width);
    p = Put32(p, bits->height * 2);   // colour rows and mask rows
    p = Put16(p, 1);
    p = Put16(p, depth);
    p += 4 + 12;                      // no compression, size and resolution 0
    p = Put32(p, colors);
    p = Put32(p, colors);
    if (indexed)
        p = pal.Write(p);
    if (depth == 32)
        std::memcpy(p, bits->pixels, bits->byteSize);
    else
        PackIndexes(*bits, pal, depth, p, stride);
    p += size_t(stride) * bits->height;
    PackMask(*bits, p, maskStride);
    *out = block;
    return total;
}

bool SaveIcoFile(IImage* image, const char16_t* path)
{
    return SaveViaFile(image, path, SaveIcoMem);
}
