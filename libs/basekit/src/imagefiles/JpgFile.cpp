// JPEG files through libjpeg, reading from and writing to memory blocks with
// source and destination managers of our own. libjpeg's fatal errors come
// back here and make the call fail; they never end the process.

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "basekit/imagefiles/ImageFiles.h"
#include "imagefiles/ImgFileIO.h"
#include "images/CImage.h"

namespace {

constexpr size_t kDestStep = 0x100000;               // the output block grows by 1 MB
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
constexpr int kMaxScans = 256;                       // more is a damaged or hostile file

struct JpgError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void OnJpgError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpgError*>(cinfo->err)->jump, 1);
}

void OnJpgMessage(j_common_ptr) {}

void UseOwnErrors(JpgError* err, j_common_ptr cinfo)
{
    cinfo->err = jpeg_std_error(&err->pub);
    err->pub.error_exit = OnJpgError;
    err->pub.output_message = OnJpgMessage;
}

// The source offers the whole block at once: a request for more means the
// data ended before the image did.
void SrcInit(j_decompress_ptr) {}
boolean SrcFill(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}
void SrcSkip(j_decompress_ptr cinfo, long n)
{
    if (n <= 0)
        return;
    if (size_t(n) > cinfo->src->bytes_in_buffer)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    cinfo->src->next_input_byte += n;
    cinfo->src->bytes_in_buffer -= size_t(n);
}
void SrcTerm(j_decompress_ptr) {}

void OnJpgProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        ERREXIT(cinfo, JERR_NOT_COMPILED);
}

class JpgReader {
public:
    IImage* Read(const uint8_t* data, uint32_t size);

private:
    void Cleanup();
    void ReadRows();

    jpeg_decompress_struct m_ci{};
    JpgError m_err{};
    jpeg_source_mgr m_src{};
    jpeg_progress_mgr m_progress{};
    bool m_created = false;
    CImage* m_img = nullptr;
    uint8_t* m_row = nullptr;   // a row of four-component images
};

void JpgReader::Cleanup()
{
    if (m_created)
        jpeg_destroy_decompress(&m_ci);
    m_created = false;
    if (m_img)
        m_img->Release();
    m_img = nullptr;
    if (m_row)
        SysFree(m_row);
    m_row = nullptr;
}

// Scanline k is image row height - 1 - k: rows are stored bottom-up.
void JpgReader::ReadRows()
{
    IMGBITS& bits = m_img->Bits();
    while (m_ci.output_scanline < m_ci.output_height) {
        uint32_t* dst = bits.pixels + size_t(bits.height - 1 - m_ci.output_scanline) * bits.width;
        if (!m_row) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(dst);
            jpeg_read_scanlines(&m_ci, &row, 1);
            continue;
        }
        // Four components are taken as red, green, blue and alpha.
        JSAMPROW row = m_row;
        jpeg_read_scanlines(&m_ci, &row, 1);
        for (uint32_t x = 0; x < bits.width; ++x) {
            const uint8_t* s = m_row + x * 4;
            dst[x] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        }
    }
}

IImage* JpgReader::Read(const uint8_t* data, uint32_t size)
{
    UseOwnErrors(&m_err, reinterpret_cast<j_common_ptr>(&m_ci));
    if (setjmp(m_err.jump)) {
        Cleanup();
        return nullptr;
    }
    jpeg_create_decompress(&m_ci);
    m_created = true;
    m_ci.mem->max_memory_to_use = kMaxDecoderMemory;
    m_progress.progress_monitor = OnJpgProgress;
    m_ci.progress = &m_progress;
    m_src.init_source = SrcInit;
    m_src.fill_input_buffer = SrcFill;
    m_src.skip_input_data = SrcSkip;
    m_src.resync_to_restart = jpeg_resync_to_restart;
    m_src.term_source = SrcTerm;
    m_src.next_input_byte = data;
    m_src.bytes_in_buffer = size;
    m_ci.src = &m_src;
    jpeg_read_header(&m_ci, TRUE);
    if (!ImgSizeOk(m_ci.image_width, m_ci.image_height)) {
        Cleanup();
        return nullptr;
    }
    // One and three components decode straight into the image's byte order.
    m_ci.out_color_space = m_ci.num_components == 4 ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&m_ci);
    m_img = CImage::Make(m_ci.output_width, m_ci.output_height, false);
    if (m_img && m_ci.num_components == 4)
        m_row = static_cast<uint8_t*>(SysAlloc(size_t(m_ci.output_width) * 4));
    if (!m_img || (m_ci.num_components == 4 && !m_row)) {
        Cleanup();
        return nullptr;
    }
    ReadRows();
    jpeg_finish_decompress(&m_ci);
    IImage* img = m_img;
    m_img = nullptr;
    Cleanup();
    return img;
}

// The destination starts with 1 MB and grows by 1 MB whenever libjpeg fills it.
struct JpgDest {
    jpeg_destination_mgr pub;
    uint8_t* block;
    size_t capacity;
    size_t written;
};

void DestInit(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpgDest*>(cinfo->dest);
    d->block = static_cast<uint8_t*>(SysAlloc(kDestStep));
    if (!d->block)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    d->capacity = kDestStep;
    d->pub.next_output_byte = d->block;
    d->pub.free_in_buffer = kDestStep;
}

boolean DestEmpty(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpgDest*>(cinfo->dest);
    if (d->capacity + kDestStep > UINT32_MAX)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    auto* grown = static_cast<uint8_t*>(SysRealloc(d->block, d->capacity + kDestStep));
    if (!grown)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    d->block = grown;
    d->pub.next_output_byte = grown + d->capacity;
    d->pub.free_in_buffer = kDestStep;
    d->capacity += kDestStep;
    return TRUE;
}

void DestTerm(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpgDest*>(cinfo->dest);
    d->written = d->capacity - d->pub.free_in_buffer;
    if (void* shrunk = SysRealloc(d->block, d->written ? d->written : 1))
        d->block = static_cast<uint8_t*>(shrunk);
}

class JpgWriter {
public:
    uint32_t Write(const IMGBITS& bits, void** out);

private:
    void Cleanup();

    jpeg_compress_struct m_ci{};
    JpgError m_err{};
    JpgDest m_dest{};
    bool m_created = false;
};

void JpgWriter::Cleanup()
{
    if (m_created)
        jpeg_destroy_compress(&m_ci);
    m_created = false;
    if (m_dest.block)
        SysFree(m_dest.block);
    m_dest.block = nullptr;
}

uint32_t JpgWriter::Write(const IMGBITS& bits, void** out)
{
    UseOwnErrors(&m_err, reinterpret_cast<j_common_ptr>(&m_ci));
    if (setjmp(m_err.jump)) {
        Cleanup();
        return 0;
    }
    jpeg_create_compress(&m_ci);
    m_created = true;
    m_dest.pub.init_destination = DestInit;
    m_dest.pub.empty_output_buffer = DestEmpty;
    m_dest.pub.term_destination = DestTerm;
    m_ci.dest = &m_dest.pub;
    m_ci.image_width = bits.width;
    m_ci.image_height = bits.height;
    // The pixels go in as they lie (B, G, R, unused alpha): the same colour
    // conversion as red, green and blue rows, without copying each row.
    m_ci.input_components = 4;
    m_ci.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&m_ci);
    jpeg_start_compress(&m_ci, TRUE);
    while (m_ci.next_scanline < m_ci.image_height) {
        uint32_t* src = bits.pixels + size_t(bits.height - 1 - m_ci.next_scanline) * bits.width;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(src);
        jpeg_write_scanlines(&m_ci, &row, 1);
    }
    jpeg_finish_compress(&m_ci);
    jpeg_destroy_compress(&m_ci);
    m_created = false;
    *out = m_dest.block;
    m_dest.block = nullptr;
    return uint32_t(m_dest.written);
}

} // namespace

IImage* LoadJpgMem(const void* data, uint32_t size)
{
    if (!data || !size || !KvSystem())
        return nullptr;
    JpgReader reader;
    return reader.Read(static_cast<const uint8_t*>(data), size);
}

IImage* LoadJpgFile(const char16_t* path)
{
    return LoadViaFile(path, LoadJpgMem);
}

uint32_t SaveJpgMem(IImage* image, void** out)
{
    const IMGBITS* bits = SavableBits(image);
    if (!bits || !out)
        return 0;
    JpgWriter writer;
    return writer.Write(*bits, out);
}

bool SaveJpgFile(IImage* image, const char16_t* path)
{
    return SaveViaFile(image, path, SaveJpgMem);
}
