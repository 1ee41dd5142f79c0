// PNG files through libpng, reading from and writing to memory blocks with
// callbacks of our own. libpng's errors jump back here and make the call fail.

#include <csetjmp>
#include <cstring>

#include <png.h>

#include "basekit/imagefiles/CPngWriteMemory.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"

namespace {

// PNG signature length: Read checks it with png_sig_cmp, then tells libpng through
// png_set_sig_bytes that these bytes are already consumed.
constexpr size_t kSignatureSize = 8;
// Passed as the screen gamma to png_set_gamma, and only for files that carry a gAMA value.
constexpr double kScreenGamma = 2.2;

// libpng needs its error handler not to return: png_longjmp jumps to the setjmp in Read or Write,
// which cleans up and fails the call. The message is dropped.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are ignored; reading or writing goes on.
void OnPngWarning(png_structp, png_const_charp) {}

// Row pointers from the last memory row to the first: PNG's first row is the
// picture's top row.
bool MakeRowPointers(const IMGBITS& bits, png_bytep** rows)
{
    *rows = static_cast<png_bytep*>(SysAlloc(sizeof(png_bytep) * bits.height));
    if (!*rows)
        return false;
    // Row k points at memory row height-1-k, counted in whole uint32_t pixels of width each. With
    // height 3, rows[0] is memory row 2 and rows[2] is memory row 0.
    for (uint32_t k = 0; k < bits.height; ++k)
        (*rows)[k] = reinterpret_cast<png_bytep>(bits.pixels + size_t(bits.height - 1 - k) * bits.width);
    return true;
}

// Keeps the input block, a read position and the libpng objects as members, so their values
// survive the longjmp. Cleanup frees whatever exists, so every failure after setjmp ends in one
// place.
class PngReader {
public:
    PngReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
    IImage* Read();

private:
    static void OnRead(png_structp png, png_bytep out, png_size_t n);
    void Cleanup();
    void SetTransforms();

    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_pos = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    // Owned by the reader until Read takes it out just before the final Cleanup.
    CImage* m_img = nullptr;
    png_bytep* m_rows = nullptr;
};

// Copies what libpng asks for; a request past the end of the block is an error.
void PngReader::OnRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // Written as a subtraction so it cannot overflow; m_pos never passes m_size because it only
    // advances after this check. png_error does not return.
    if (n > r->m_size - r->m_pos)
        png_error(png, "data ends early");
    std::memcpy(out, r->m_data + r->m_pos, n);
    r->m_pos += uint32_t(n);
}

void PngReader::Cleanup()
{
    // A missing info struct is passed as null, which covers a failure of png_create_info_struct.
    if (m_png)
        png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    m_png = nullptr;
    m_info = nullptr;
    // Only failed reads reach this with an image; a successful Read nulls m_img first.
    if (m_img)
        m_img->Release();
    m_img = nullptr;
    if (m_rows)
        SysFree(m_rows);
    m_rows = nullptr;
}

// Everything becomes 8-bit B, G, R, A: depths are stripped or expanded,
// palettes, grey and transparency become colour and alpha, and a file gamma
// is corrected for the screen.
void PngReader::SetTransforms()
{
    int depth = png_get_bit_depth(m_png, m_info);
    int type = png_get_color_type(m_png, m_info);
    if (depth == 16)
        png_set_strip_16(m_png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(m_png);
    if (png_get_valid(m_png, m_info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(m_png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_png);
    double fileGamma = 0;
    if (png_get_gAMA(m_png, m_info, &fileGamma))
        png_set_gamma(m_png, kScreenGamma, fileGamma);
    png_set_bgr(m_png);
    png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);   // alpha 255 where the file has none
    // Lets one png_read_image call run every interlace pass, so an interlaced file still fills
    // each row.
    png_set_interlace_handling(m_png);
}

IImage* PngReader::Read()
{
    // Tested before any libpng object exists, so a short block or foreign data returns with
    // nothing to free.
    if (m_size < kSignatureSize || png_sig_cmp(m_data, 0, kSignatureSize) != 0)
        return nullptr;
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnPngError, OnPngWarning);
    if (!m_png)
        return nullptr;
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        Cleanup();
        return nullptr;
    }
    if (setjmp(png_jmpbuf(m_png))) {
        Cleanup();
        return nullptr;
    }
    // Over-wide or over-tall files are refused inside png_read_info.
    png_set_user_limits(m_png, kImgMaxSide, kImgMaxSide);
    png_set_read_fn(m_png, this, OnRead);
    // Matches png_set_sig_bytes: OnRead continues just after the checked signature.
    m_pos = kSignatureSize;
    png_set_sig_bytes(m_png, kSignatureSize);
    png_read_info(m_png, m_info);
    uint32_t w = png_get_image_width(m_png, m_info);
    uint32_t h = png_get_image_height(m_png, m_info);
    if (!ImgSizeOk(w, h))
        png_error(m_png, "image too large");
    SetTransforms();
    // Applies the transforms to m_info, so the row size below is the size after conversion.
    png_read_update_info(m_png, m_info);
    // The transforms must give exactly 4 bytes per pixel, for example 400 bytes for width 100. Any
    // other size would not fit the image rows.
    if (png_get_rowbytes(m_png, m_info) != size_t(w) * 4)
        png_error(m_png, "unexpected row format");
    m_img = CImage::Make(w, h, false);
    if (!m_img || !MakeRowPointers(m_img->Bits(), &m_rows))
        png_error(m_png, "out of memory");
    png_read_image(m_png, m_rows);
    png_read_end(m_png, nullptr);
    // The image is detached before Cleanup, which would otherwise release it.
    IImage* img = m_img;
    m_img = nullptr;
    Cleanup();
    return img;
}

// Builds the file in m_buf, a block of m_capacity bytes of which m_used are filled. When m_memory
// is set, libpng's own allocations go through it.
class PngWriter {
public:
    explicit PngWriter(CPngWriteMemory* memory) : m_memory(memory) {}
    uint32_t Write(const IMGBITS& bits, void** out);

private:
    static void OnWrite(png_structp png, png_bytep data, png_size_t n);
    static png_voidp OnTake(png_structp png, png_alloc_size_t n);
    static void OnGive(png_structp png, png_voidp p);
    static void OnFlush(png_structp png);
    void Cleanup();

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    uint8_t* m_buf = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    png_bytep* m_rows = nullptr;
    CPngWriteMemory* m_memory;
};

// libpng's and zlib's own blocks, from the memory kept between writes.
png_voidp PngWriter::OnTake(png_structp png, png_alloc_size_t n)
{
    return static_cast<CPngWriteMemory*>(png_get_mem_ptr(png))->Take(n);
}

void PngWriter::OnGive(png_structp png, png_voidp p)
{
    static_cast<CPngWriteMemory*>(png_get_mem_ptr(png))->Give(p);
}

// A write that does not fit grows the block to the used length plus four
// times the write.
void PngWriter::OnWrite(png_structp png, png_bytep data, png_size_t n)
{
    auto* w = static_cast<PngWriter*>(png_get_io_ptr(png));
    // Example: used 1000, capacity 1200, a write of 500 does not fit, so the block becomes 1000 +
    // 4*500 = 3000 bytes. The total is capped at UINT32_MAX because the length is returned as
    // uint32_t.
    if (n > w->m_capacity - w->m_used) {
        size_t grown = w->m_used + 4 * n;
        if (grown > UINT32_MAX)
            png_error(png, "file too large");
        auto* p = static_cast<uint8_t*>(SysRealloc(w->m_buf, grown));
        if (!p)
            png_error(png, "out of memory");
        w->m_buf = p;
        w->m_capacity = grown;
    }
    std::memcpy(w->m_buf + w->m_used, data, n);
    w->m_used += n;
}

void PngWriter::OnFlush(png_structp png)
{
    auto* w = static_cast<PngWriter*>(png_get_io_ptr(png));
    // Trims the block to what has been written, so the block handed out is as long as the file. If
    // the shrink fails, the larger block is kept.
    if (w->m_used && w->m_used < w->m_capacity) {
        if (auto* p = static_cast<uint8_t*>(SysRealloc(w->m_buf, w->m_used))) {
            w->m_buf = p;
            w->m_capacity = w->m_used;
        }
    }
}

void PngWriter::Cleanup()
{
    if (m_png)
        png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
    m_png = nullptr;
    m_info = nullptr;
    if (m_rows)
        SysFree(m_rows);
    m_rows = nullptr;
    // A block still here was not handed out; Write nulls m_buf before its final Cleanup.
    if (m_buf)
        SysFree(m_buf);
    m_buf = nullptr;
}

uint32_t PngWriter::Write(const IMGBITS& bits, void** out)
{
    // With no memory object, libpng uses its default allocator.
    m_png = m_memory ? png_create_write_struct_2(PNG_LIBPNG_VER_STRING, this, OnPngError, OnPngWarning, m_memory,
                                                 OnTake, OnGive)
                     : png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnPngError, OnPngWarning);
    if (!m_png)
        return 0;
    m_info = png_create_info_struct(m_png);
    // The first block is sized to the raw pixels plus kWriteSlack; OnWrite grows it if the encoded
    // file is larger.
    m_capacity = size_t(bits.byteSize) + kWriteSlack;
    m_buf = static_cast<uint8_t*>(SysAlloc(m_capacity));
    // Any of the three failures lands in Cleanup, which frees only what was created.
    if (!m_info || !m_buf || !MakeRowPointers(bits, &m_rows)) {
        Cleanup();
        return 0;
    }
    if (setjmp(png_jmpbuf(m_png))) {
        Cleanup();
        return 0;
    }
    png_set_write_fn(m_png, this, OnWrite, OnFlush);
    // Each pixel is written as 8-bit R, G, B, A; png_set_bgr below makes libpng read the memory
    // order B, G, R, A.
    png_set_IHDR(m_png, m_info, bits.width, bits.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 sig{};
    sig.red = sig.green = sig.blue = sig.alpha = 8;
    png_set_sBIT(m_png, m_info, &sig);
    png_write_info(m_png, m_info);
    // No shift transform: with all four samples significant to 8 bits it
    // leaves every byte as it is, yet libpng would still walk each byte of
    // each row through it.
    png_set_bgr(m_png);
    // The row pointers start with the last memory row, which is the picture's top.
    png_write_image(m_png, m_rows);
    png_write_end(m_png, m_info);
    // Trims the block to the written length before it is handed to the caller.
    OnFlush(m_png);
    png_destroy_write_struct(&m_png, &m_info);
    m_png = nullptr;
    m_info = nullptr;
    *out = m_buf;
    m_buf = nullptr;
    uint32_t used = uint32_t(m_used);
    Cleanup();
    return used;
}

} // namespace

IImage* LoadPngMem(const void* data, uint32_t size)
{
    if (!data || !KvSystem())
        return nullptr;
    PngReader reader(static_cast<const uint8_t*>(data), size);
    return reader.Read();
}

IImage* LoadPngFile(const char16_t* path)
{
    return LoadViaFile(path, LoadPngMem);
}

// With no memory object, libpng allocates with its defaults.
uint32_t SavePngMem(IImage* image, void** out)
{
    return SavePngMemWith(image, out, nullptr);
}

uint32_t SavePngMemWith(IImage* image, void** out, CPngWriteMemory* memory)
{
    const IMGBITS* bits = SavableBits(image);
    // A non-savable image or a missing output pointer returns length 0 with nothing written.
    if (!bits || !out)
        return 0;
    PngWriter writer(memory);
    return writer.Write(*bits, out);
}

bool SavePngFile(IImage* image, const char16_t* path)
{
    return SaveViaFile(image, path, SavePngMem);
}
