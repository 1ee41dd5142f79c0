// BMP files by the system's own code: uncompressed 1-, 4-, 8-, 16-, 24- and
// 32-bit images and RLE8; saving writes 32-bit images.

#include <algorithm>
#include <bit>
#include <cstring>

#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"

namespace {

// File header: 'B', 'M', the file size, two reserved words and the pixel offset, 14 bytes in all.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBitFieldsSize = 12;   // three masks after a 40-byte header
// Compression codes from the info header; RLE4 is recognised only so that it can be refused.
constexpr uint32_t kCompRGB = 0;
constexpr uint32_t kCompRLE8 = 1;
constexpr uint32_t kCompRLE4 = 2;
constexpr uint32_t kCompBitFields = 3;

// The info header fields the loader uses. height is stored positive, and topDown records that the
// stored height was negative.
struct BmpInfo {
    uint32_t headerSize;
    uint32_t width;
    uint32_t height;
    bool topDown;
    uint32_t bits;
    uint32_t compression;
    uint32_t colorsUsed;
};

bool ReadInfo(const void* info, uint32_t size, BmpInfo* out)
{
    ObjRef<IBDScan> scan = MakeScan(info, size);
    if (!scan)
        return false;
    out->headerSize = scan->GetUInt32();
    // Width and height are read into 64 bits, so negating INT32_MIN cannot overflow; Failed() is
    // checked once after the last read.
    int64_t w = scan->GetInt32();
    int64_t h = scan->GetInt32();
    scan->GetUInt16();   // planes
    out->bits = scan->GetUInt16();
    out->compression = scan->GetUInt32();
    scan->Skip(12);      // image size and resolution
    out->colorsUsed = scan->GetUInt32();
    // Rejects a header shorter than the info header or longer than the data, a width of 0 or less,
    // and a height of 0.
    if (scan->Failed() || out->headerSize < kInfoHeaderSize || out->headerSize > size || w <= 0 || h == 0)
        return false;
    out->topDown = h < 0;
    h = h < 0 ? -h : h;
    if (!ImgSizeOk(uint64_t(w), uint64_t(h)))
        return false;
    out->width = uint32_t(w);
    out->height = uint32_t(h);
    return true;
}

// The colour table of a 1-, 4- or 8-bit image: its stated number of entries
// after the info header. Entries it does not have stay opaque black.
bool ReadColorTable(const uint8_t* info, uint32_t size, const BmpInfo& bmp, uint32_t table[256], uint32_t* bytes)
{
    uint32_t most = 1u << bmp.bits;
    // count is the stated number of colours capped at 2^bits, or all 2^bits when the stated number
    // is 0; an 8-bit image stating 0 reads 256 entries, 1024 bytes.
    uint32_t count = bmp.colorsUsed ? std::min(bmp.colorsUsed, most) : most;
    if (uint64_t(bmp.headerSize) + uint64_t(count) * 4 > size)
        return false;
    std::fill(table, table + 256, kImgOpaqueBlack);
    const uint8_t* p = info + bmp.headerSize;
    // Each entry holds blue, green and red, and its fourth byte is not read.
    for (uint32_t i = 0; i < count; ++i, p += 4)
        table[i] = kImgOpaqueBlack | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    *bytes = count * 4;
    return true;
}

// One channel of a 16-bit pixel, scaled to 0-255.
struct MaskChannel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;

    // shift is the position of the mask's lowest set bit and max the field's largest value; 0x7C00
    // gives shift 10 and max 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    explicit MaskChannel(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    // A zero mask gives 0 for that channel.
    uint32_t Get(uint32_t v) const { return max ? ((v & mask) >> shift) * 255 / max : 0; }
};

void DecodeRow(const uint8_t* src, uint32_t* dst, uint32_t width, uint32_t bits, const uint32_t* table,
               const MaskChannel* masks)
{
    switch (bits) {
    case 32:
        // 32-bit rows are copied as they are, fourth byte included.
        std::memcpy(dst, src, size_t(width) * 4);
        break;
    case 24:
        for (uint32_t x = 0; x < width; ++x, src += 3)
            dst[x] = kImgOpaqueBlack | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
        break;
    case 16:
        for (uint32_t x = 0; x < width; ++x, src += 2) {
            // 16-bit pixels are little-endian.
            uint32_t v = uint32_t(src[0]) | uint32_t(src[1]) << 8;
            dst[x] = kImgOpaqueBlack | masks[0].Get(v) << 16 | masks[1].Get(v) << 8 | masks[2].Get(v);
        }
        break;
    default: {   // 1, 4 and 8 bits: indexes, most significant bits first
        uint32_t perByte = 8 / bits;
        uint32_t indexMask = (1u << bits) - 1;
        for (uint32_t x = 0; x < width; ++x) {
            // For 4 bits, pixel 2 is the high nibble of byte 1 (shift 4) and pixel 3 its low
            // nibble (shift 0).
            uint32_t shift = 8 - bits * (x % perByte + 1);
            dst[x] = table[(src[x / perByte] >> shift) & indexMask];
        }
        break;
    }
    }
}

// RLE8: runs, literal runs, line ends and deltas; what reaches beyond the
// image is clipped. Data that ends before the end-of-bitmap mark is damaged.
bool DecodeRle8(const uint8_t* p, uint64_t n, uint32_t* pixels, uint32_t width, uint32_t height,
                const uint32_t* table)
{
    uint64_t x = 0;
    uint64_t y = 0;
    // put writes only inside the image and otherwise just advances x; x and y are 64-bit, so
    // deltas and long runs may go past the edges.
    auto put = [&](uint8_t index) {
        // Row y of the stream goes to memory row y, the same order the uncompressed path uses for
        // bottom-up files.
        if (x < width && y < height)
            pixels[y * width + x] = table[index];
        ++x;
    };
    uint64_t i = 0;
    while (i + 2 <= n) {
        uint8_t count = p[i];
        uint8_t value = p[i + 1];
        i += 2;
        if (count) {
            for (uint32_t k = 0; k < count; ++k)
                put(value);
            continue;
        }
        // A zero count is an escape: 0 ends the line, 1 ends the bitmap, 2 moves by the next two
        // bytes, and 3 to 255 start a literal run of that many indexes.
        switch (value) {
        case 0:
            x = 0;
            ++y;
            break;
        case 1:
            return true;
        case 2:
            // A delta needs both of its bytes.
            if (i + 2 > n)
                return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
            break;
        default: {
            // Literal runs are padded to an even length, so 3 indexes take 4 bytes.
            uint64_t padded = value + (value & 1);
            if (i + padded > n)
                return false;
            for (uint32_t k = 0; k < value; ++k)
                put(p[i + k]);
            i += padded;
            break;
        }
        }
        if (y >= height)
            return true;   // nothing more can land in the image
    }
    // Running out of data before the end mark fails the whole load.
    return false;
}

// The callback form SaveViaFile takes, always with the 14-byte file header.
uint32_t SaveBmpWithHeader(IImage* image, void** out)
{
    return SaveBmpMem(image, out, false);
}

} // namespace

IImage* LoadBmpMem(const void* data, uint32_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    // Needs the 14-byte file header, starting with 'B', 'M'.
    if (!p || size < kFileHeaderSize || p[0] != 'B' || p[1] != 'M')
        return nullptr;
    // The pixel offset, 32 bits little-endian at byte 10, is counted from the start of the file.
    uint32_t pixelOffset = uint32_t(p[10]) | uint32_t(p[11]) << 8 | uint32_t(p[12]) << 16 | uint32_t(p[13]) << 24;
    if (pixelOffset <= kFileHeaderSize)
        return nullptr;
    // LoadBmpMem2 works from the info header, so the offset is made relative to it; since the
    // offset must exceed 14, it arrives as at least 1.
    return LoadBmpMem2(p + kFileHeaderSize, size - kFileHeaderSize, pixelOffset - kFileHeaderSize);
}

IImage* LoadBmpMem2(const void* infoHeader, uint32_t size, uint32_t pixelOffset)
{
    const auto* info = static_cast<const uint8_t*>(infoHeader);
    BmpInfo bmp;
    if (!info || !ReadInfo(info, size, &bmp))
        return nullptr;
    bool rle8 = bmp.bits == 8 && bmp.compression == kCompRLE8;
    if (bmp.bits == 4 && bmp.compression == kCompRLE4)
        return nullptr;   // run-length 4-bit images are not read
    // Top-down RLE8 data is refused, because DecodeRle8 fills rows in bottom-up order only.
    if (rle8 && bmp.topDown)
        return nullptr;

    uint32_t table[256];
    uint32_t tableBytes = 0;
    // The default 16-bit layout is 5-5-5, used when no bit fields are given.
    MaskChannel masks[3] = {MaskChannel(0x7C00), MaskChannel(0x03E0), MaskChannel(0x001F)};
    uint32_t extraBytes = 0;
    switch (bmp.bits) {
    case 1:
    case 4:
    case 8:
        if (!ReadColorTable(info, size, bmp, table, &tableBytes))
            return nullptr;
        break;
    case 16:
        if (bmp.compression == kCompBitFields) {
            ObjRef<IBDScan> scan = MakeScan(info, size);
            if (!scan)
                return nullptr;
            // The three masks follow the info header, either inside a larger header or as the 12
            // bytes after it.
            scan->Skip(int32_t(kInfoHeaderSize));
            for (MaskChannel& m : masks)
                m = MaskChannel(scan->GetUInt32());
            if (scan->Failed())
                return nullptr;
            // Only a header of exactly the info size keeps its masks outside itself, so only then
            // do they move the start of the pixels.
            extraBytes = bmp.headerSize == kInfoHeaderSize ? kBitFieldsSize : 0;
        }
        break;
    case 24:
    case 32:
        // For 24 and 32 bits, bit fields only move the start of the pixels; their masks are not
        // read.
        extraBytes = bmp.compression == kCompBitFields && bmp.headerSize == kInfoHeaderSize ? kBitFieldsSize : 0;
        break;
    default:
        return nullptr;
    }
    // Without a pixel offset the pixels follow the headers and the colour table.
    uint64_t start = pixelOffset ? pixelOffset : uint64_t(bmp.headerSize) + tableBytes + extraBytes;
    // start may equal size; the row check below then rejects any image that has pixels.
    if (start > size)
        return nullptr;

    if (rle8) {
        CImage* img = CImage::Make(bmp.width, bmp.height, true);
        if (!img)
            return nullptr;
        if (!DecodeRle8(info + start, size - start, img->Bits().pixels, bmp.width, bmp.height, table)) {
            // On a decoding failure the image is released and the caller gets nothing.
            img->Release();
            return nullptr;
        }
        return img;
    }

    uint64_t stride = PaddedRowBytes(bmp.width, bmp.bits);
    // The last row needs only its own bytes, not the padding after it; a width of 3 at 24 bits
    // needs 9.
    uint64_t lastRow = (uint64_t(bmp.width) * bmp.bits + 7) / 8;
    // height is at least 1 here, so height - 1 does not wrap, and the sums are 64-bit.
    if (start + stride * (bmp.height - 1) + lastRow > size)
        return nullptr;
    CImage* img = CImage::Make(bmp.width, bmp.height, false);
    if (!img)
        return nullptr;
    uint32_t* pixels = img->Bits().pixels;
    for (uint32_t r = 0; r < bmp.height; ++r) {
        // File rows are bottom-up unless topDown is set; either way, memory row 0 ends up as the
        // image's bottom row.
        uint32_t row = bmp.topDown ? bmp.height - 1 - r : r;
        DecodeRow(info + start + stride * r, pixels + size_t(row) * bmp.width, bmp.width, bmp.bits, table, masks);
    }
    return img;
}

IImage* LoadBmpFile(const char16_t* path)
{
    return LoadViaFile(path, LoadBmpMem);
}

uint32_t SaveBmpMem(IImage* image, void** out, bool noFileHeader)
{
    const IMGBITS* bits = SavableBits(image);
    // Returns 0 when there are no savable bits or nowhere to put the result.
    if (!bits || !out)
        return 0;
    // noFileHeader drops the first 14 bytes and leaves a bare info header in front of the pixels;
    // total is the size of the block handed back in *out.
    uint32_t headers = (noFileHeader ? 0 : kFileHeaderSize) + kInfoHeaderSize;
    uint32_t total = headers + bits->byteSize;
    uint8_t* block = AllocBlock(total);
    if (!block)
        return 0;
    uint8_t* p = block;
    if (!noFileHeader) {
        *p++ = 'B';
        *p++ = 'M';
        // The file size, and then the offset of the pixels just after both headers.
        p = Put32(p, bits->byteSize + kFileHeaderSize + kInfoHeaderSize);
        p = Put32(p, 0);   // two reserved words
        p = Put32(p, kFileHeaderSize + kInfoHeaderSize);
    }
    p = Put32(p, kInfoHeaderSize);
    p = Put32(p, bits->width);
    p = Put32(p, bits->height);   // positive: rows bottom-up as in memory
    // One plane, 32 bits per pixel, uncompressed.
    p = Put16(p, 1);
    p = Put16(p, 32);
    p = Put32(p, kCompRGB);
    // The 20 zero bytes are the image size, both resolutions and both colour counts, all of which
    // may be 0 for uncompressed data.
    std::memset(p, 0, 20);
    p += 20;
    std::memcpy(p, bits->pixels, bits->byteSize);
    *out = block;
    return total;
}

bool SaveBmpFile(IImage* image, const char16_t* path)
{
    // Writes the image with the 14-byte file header through SaveBmpWithHeader.
    return SaveViaFile(image, path, SaveBmpWithHeader);
}
