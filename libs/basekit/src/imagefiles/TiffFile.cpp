// TIFF files through libtiff, opened on memory blocks with input and output
// procedures of our own. Saving writes one LZW strip of B, G, R, A bytes
// turned into R, G, B, A, rows bottom-up, the fourth sample marked as
// unassociated alpha.

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include <tiffio.h>

#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"

namespace {

constexpr uint64_t kWriteGrain = 65536;
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(kImgMaxPixels) * 4 + (1 << 20);

// A block with a position and an end; the writer's block also has a capacity.
struct TiffMem {
    uint8_t* data;
    uint64_t capacity;
    uint64_t pos;
    uint64_t end;
};

tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    if (n <= 0 || m->pos >= m->end)
        return 0;
    uint64_t count = std::min<uint64_t>(uint64_t(n), m->end - m->pos);
    std::memcpy(buf, m->data + m->pos, count);
    m->pos += count;
    return tmsize_t(count);
}

tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<TiffMem*>(h);
    if (n < 0)
        return 0;
    uint64_t need = m->pos + uint64_t(n);
    if (need >= m->capacity) {
        uint64_t grown = (need + kWriteGrain - 1) / kWriteGrain * kWriteGrain;
        if (grown > UINT32_MAX)
            return 0;
        auto* p = static_cast<uint8_t*>(SysRealloc(m->data, grown));
        if (!p)
            return 0;
        m->data = p;
        m->capacity = grown;
    }
    if (m->pos > m->end)   // a seek past the end leaves a gap of zeros
        std::memset(m->data + m->end, 0, m->pos - m->end);
    std::memcpy(m->data + m->pos, buf, size_t(n));
    m->pos = need;
    m->end = std::max(m->end, m->pos);
    return n;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<TiffMem*>(h);
    switch (whence) {
    case SEEK_SET: m->pos = off; break;
    case SEEK_CUR: m->pos += off; break;
    case SEEK_END: m->pos = m->end + off; break;
    }
    return m->pos;
}

int MemClose(thandle_t)
{
    return 0;
}

toff_t MemSize(thandle_t h)
{
    return static_cast<TiffMem*>(h)->end;
}

int MemMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void MemUnmap(thandle_t, void*, toff_t) {}

// libtiff reports through these instead of printing; a failure shows in the
// result of the call that met it.
int OnTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

TIFF* OpenMem(TiffMem* mem, const char* mode)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnTiffMessage, nullptr);
    TIFF* tif = TIFFClientOpenExt("dummy", mode, mem, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap,
                                  MemUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

// Red and blue change places: B, G, R, A pixels and R, G, B, A samples.
void SwapRedBlue(uint32_t* p, const uint32_t* end)
{
    for (; p != end; ++p)
        *p = (*p & 0xFF00FF00) | ((*p >> 16) & 0xFF) | ((*p & 0xFF) << 16);
}

// How the file says its fourth sample is meant: nothing, associated
// (premultiplied) or unassociated (straight) alpha.
uint16_t AlphaKind(TIFF* tif)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count >= 1 && kinds)
        return kinds[0];
    return EXTRASAMPLE_UNSPECIFIED;
}

// Our pixels carry straight alpha: a file that says so is read with its
// alpha as stored, rather than multiplied into the colours.
void KeepStraightAlpha(TIFF* tif)
{
    uint16_t assoc[1] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, assoc);
}

// A file that says its colours are premultiplied gets them divided by the
// alpha again, rounded and held at 255; a transparent pixel keeps no
// colour. Files that do not say so (our own writer's older form among
// them) are taken as stored.
void UnpremultiplyRGBA(uint32_t* p, const uint32_t* end)
{
    for (; p != end; ++p) {
        uint32_t a = *p >> 24;
        if (a == 255)
            continue;
        uint32_t out = a << 24;
        for (int shift = 0; a != 0 && shift < 24; shift += 8) {
            uint32_t c = (*p >> shift) & 0xFF;
            out |= std::min<uint32_t>((c * 255 + a / 2) / a, 255) << shift;
        }
        *p = out;
    }
}

} // namespace

IImage* LoadTiffMem(const void* data, uint32_t size)
{
    if (!data || !KvSystem())
        return nullptr;
    TiffMem mem{static_cast<uint8_t*>(const_cast<void*>(data)), size, 0, size};
    TIFF* tif = OpenMem(&mem, "r");
    if (!tif)
        return nullptr;
    uint32_t w = 0;
    uint32_t h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    CImage* img = ImgSizeOk(w, h) ? CImage::Make(w, h, false) : nullptr;
    if (!img) {
        TIFFClose(tif);
        return nullptr;
    }
    uint16_t alpha = AlphaKind(tif);
    if (alpha == EXTRASAMPLE_UNASSALPHA)
        KeepStraightAlpha(tif);
    IMGBITS& bits = img->Bits();
    // The RGBA reader fills rows bottom-up like the image; any strip that
    // cannot be read fails the whole image.
    if (!TIFFReadRGBAImageOriented(tif, w, h, bits.pixels, ORIENTATION_BOTLEFT, 1)) {
        TIFFClose(tif);
        img->Release();
        return nullptr;
    }
    TIFFClose(tif);
    if (alpha == EXTRASAMPLE_ASSOCALPHA)
        UnpremultiplyRGBA(bits.pixels, bits.end);
    SwapRedBlue(bits.pixels, bits.end);
    return img;
}

IImage* LoadTiffFile(const char16_t* path)
{
    return LoadViaFile(path, LoadTiffMem);
}

uint32_t SaveTiffMem(IImage* image, void** out)
{
    const IMGBITS* bits = SavableBits(image);
    if (!bits || !out)
        return 0;
    TiffMem mem{AllocBlock(bits->byteSize + kWriteSlack), uint64_t(bits->byteSize) + kWriteSlack, 0, 0};
    if (!mem.data)
        return 0;
    TIFF* tif = OpenMem(&mem, "w");
    if (!tif) {
        SysFree(mem.data);
        return 0;
    }
    uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, bits->width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, bits->height);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
    // The strip is the image's own memory with red and blue exchanged for
    // the time of the write.
    SwapRedBlue(bits->pixels, bits->end);
    bool ok = TIFFWriteEncodedStrip(tif, 0, bits->pixels, bits->byteSize) >= 0;
    SwapRedBlue(bits->pixels, bits->end);
    ok = ok && TIFFFlush(tif);   // writes the directory: the file is complete
    TIFFClose(tif);
    ok = ok && mem.end > 0;
    if (!ok) {
        SysFree(mem.data);
        return 0;
    }
    if (void* shrunk = SysRealloc(mem.data, mem.end))
        mem.data = static_cast<uint8_t*>(shrunk);
    *out = mem.data;
    return uint32_t(mem.end);
}

bool SaveTiffFile(IImage* image, const char16_t* path)
{
    return SaveViaFile(image, path, SaveTiffMem);
}
