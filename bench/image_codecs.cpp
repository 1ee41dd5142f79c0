// Decoding and encoding a 12-megapixel image in every format against the
// libraries' own direct paths: libpng's simplified API and TurboJPEG with
// B, G, R, A pixels bottom-up, and plain compress2/uncompress at level 4 for
// the own format and the streams. TIFF and BMP have no such path here and
// are measured alone.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// 4000 × 3000 is 12,000,000 pixels. At 4 bytes each, that is the 48,000,000 bytes Throughput
// counts per round. kLevel is the zlib level for the stored zlib blob and for ZlibCompressDirect.
constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;
constexpr int kLevel = 4;

// A photograph-like picture: smooth gradients with some fine noise, opaque.
class Picture {
public:
    // Runs the library's three setup calls in the order shown before MakeImage. It then fills the
    // picture and encodes it once in every format.
    Picture()
    {
        GetGPAdr();
        InitGPPtrs();
        MakeSystemObject(0);
        m_img = MakeImage(kWidth, kHeight);
        IMGBITS* b = m_img->ImgGetBits();
        // A fixed seed gives every run the same pixels, so the encoded sizes and timings stay
        // comparable between runs.
        std::mt19937 rng(42);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                // n is noise from 0 to 7 added to all three channels. At x = 2000, red is
                // 2000*255/4000 = 127 plus n, so 127 to 134. The mask keeps each channel to one
                // byte.
                uint32_t n = rng() & 0x7;
                uint32_t r = (x * 255 / kWidth + n) & 0xFF;
                uint32_t g = (y * 255 / kHeight + n) & 0xFF;
                uint32_t bl = ((x + y) * 255 / (kWidth + kHeight) + n) & 0xFF;
                // Each pixel packs alpha 0xFF, then red, green and blue. Row y starts at y*kWidth,
                // so the code treats the buffer as rows of exactly kWidth pixels.
                b->pixels[size_t(y) * kWidth + x] = 0xFF000000 | r << 16 | g << 8 | bl;
            }
        }
        // Each format is encoded up front, outside any timing. Every decode round then reads the
        // same file bytes.
        m_png = Encode(SavePngMem);
        m_jpg = Encode(SaveJpgMem);
        m_pfimg = Encode(SavePFImgMem);
        m_tiff = Encode(SaveTiffMem);
        // The BMP saver takes an extra flag. A lambda without captures fixes it to false and
        // converts to the function pointer Encode takes.
        m_bmp = Encode([](IImage* i, void** o) { return SaveBmpMem(i, o, false); });
        // compressBound sizes the buffer for the worst case. compress2 writes the real length back
        // into n, and resize trims to it. Every uncompress benchmark reads this blob.
        m_zlib.resize(compressBound(Bits()->byteSize));
        uLongf n = m_zlib.size();
        compress2(m_zlib.data(), &n, reinterpret_cast<const Bytef*>(Bits()->pixels), Bits()->byteSize, kLevel);
        m_zlib.resize(n);
    }

    IImage* Image() const { return m_img; }
    IMGBITS* Bits() const { return m_img->ImgGetBits(); }
    const std::vector<uint8_t>& Png() const { return m_png; }
    const std::vector<uint8_t>& Jpg() const { return m_jpg; }
    const std::vector<uint8_t>& PFImg() const { return m_pfimg; }
    const std::vector<uint8_t>& Tiff() const { return m_tiff; }
    const std::vector<uint8_t>& Bmp() const { return m_bmp; }
    const std::vector<uint8_t>& Zlib() const { return m_zlib; }

private:
    // Copies the saver's n bytes into a vector and hands the saver's buffer back through SysFree.
    // The callers depend on save filling p with exactly n bytes.
    std::vector<uint8_t> Encode(uint32_t (*save)(IImage*, void**))
    {
        void* p = nullptr;
        uint32_t n = save(m_img, &p);
        std::vector<uint8_t> v(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
        SysFree(p);
        return v;
    }

    IImage* m_img;
    std::vector<uint8_t> m_png, m_jpg, m_pfimg, m_tiff, m_bmp, m_zlib;
};

// The static is built on the first call only. Each benchmark calls Pic() before its loop, so
// building the picture is never timed.
const Picture& Pic()
{
    static Picture pic;
    return pic;
}

// Counts raw pixel bytes, not file bytes. Rates therefore compare across formats whose file sizes
// differ.
void Throughput(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

// Taking the saver as a template argument makes each format its own benchmark with no indirection
// chosen at run time.
template <uint32_t (*Save)(IImage*, void**)>
void OurEncode(benchmark::State& state)
{
    IImage* img = Pic().Image();   // made before the first timing
    for (auto _ : state) {
        void* p = nullptr;
        uint32_t n = Save(img, &p);
        // A failed save marks the benchmark skipped but still finishes the round. SysFree is
        // called on p either way.
        if (!n)
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(n);
        SysFree(p);
    }
    Throughput(state);
}

// File is a pointer to one of Picture's getters. It chooses which encoded bytes the loader reads.
template <IImage* (*Load)(const void*, uint32_t), const std::vector<uint8_t>& (Picture::*File)() const>
void OurDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& f = (Pic().*File)();
    for (auto _ : state) {
        IImage* img = Load(f.data(), uint32_t(f.size()));
        if (!img)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(img);
        img->Release();
    }
    Throughput(state);
}

// Gives the BMP saver the two-argument shape the OurEncode template parameter needs, with the flag
// fixed to false.
uint32_t SaveBmp(IImage* i, void** o)
{
    return SaveBmpMem(i, o, false);
}

// The names follow Format/Operation/Side, so each Ours result sits beside its Direct counterpart
// in the output.
BENCHMARK(OurEncode<SavePngMem>)->Name("Png/Encode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurDecode<LoadPngMem, &Picture::Png>)->Name("Png/Decode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurEncode<SaveJpgMem>)->Name("Jpeg/Encode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurDecode<LoadJpgMem, &Picture::Jpg>)->Name("Jpeg/Decode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurEncode<SavePFImgMem>)->Name("PFImg/Encode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurDecode<LoadPFImgMem, &Picture::PFImg>)->Name("PFImg/Decode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurEncode<SaveTiffMem>)->Name("Tiff/Encode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurDecode<LoadTiffMem, &Picture::Tiff>)->Name("Tiff/Decode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurEncode<SaveBmp>)->Name("Bmp/Encode/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OurDecode<LoadBmpMem, &Picture::Bmp>)->Name("Bmp/Decode/Ours")->Unit(benchmark::kMillisecond);

// libpng's simplified API: B, G, R, A rows, the bottom row first (negative stride).
void PngEncodeDirect(benchmark::State& state)
{
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        // The simplified API needs a zeroed png_image with version set before each write.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = b->width;
        image.height = b->height;
        image.format = PNG_FORMAT_BGRA;
        // PNG_IMAGE_PNG_SIZE_MAX is an upper bound for this image. The write replaces size with
        // the bytes actually produced.
        png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
        void* out = std::malloc(size);
        if (!png_image_write_to_memory(&image, out, &size, 0, b->pixels, -png_int_32(b->rowBytes), nullptr))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(size);
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(PngEncodeDirect)->Name("Png/Encode/Direct")->Unit(benchmark::kMillisecond);

void PngDecodeDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& f = Pic().Png();
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // The header read fills in width and height. Format is set after it so that finish_read
        // converts to BGRA. PNG_IMAGE_SIZE depends on format, so it must come after.
        png_image_begin_read_from_memory(&image, f.data(), f.size());
        image.format = PNG_FORMAT_BGRA;
        void* out = std::malloc(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out, -png_int_32(PNG_IMAGE_ROW_STRIDE(image)), nullptr))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(PngDecodeDirect)->Name("Png/Decode/Direct")->Unit(benchmark::kMillisecond);

// TurboJPEG: B, G, R, A pixels bottom-up, quality 75 and 4:2:0 as libjpeg's defaults.
void JpegEncodeDirect(benchmark::State& state)
{
    const IMGBITS* b = Pic().Bits();
    // The handle is made once outside the loop, so only compression is timed. With out starting
    // null, TurboJPEG allocates the buffer, and tjFree releases it.
    tjhandle tj = tjInitCompress();
    for (auto _ : state) {
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // A pitch of 0 lets TurboJPEG use width × 4 bytes per row.
        if (tjCompress2(tj, reinterpret_cast<const unsigned char*>(b->pixels), int(b->width), 0, int(b->height),
                        TJPF_BGRA, &out, &size, TJSAMP_420, 75, TJFLAG_BOTTOMUP) != 0)
            state.SkipWithError("TurboJPEG failed");
        benchmark::DoNotOptimize(size);
        tjFree(out);
    }
    tjDestroy(tj);
    Throughput(state);
}
BENCHMARK(JpegEncodeDirect)->Name("Jpeg/Encode/Direct")->Unit(benchmark::kMillisecond);

void JpegDecodeDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& f = Pic().Jpg();
    tjhandle tj = tjInitDecompress();
    for (auto _ : state) {
        int w = 0, h = 0, sub = 0, cs = 0;
        // The header is read each round to size the buffer. Here that is 4000*3000*4 = 48,000,000
        // bytes.
        tjDecompressHeader3(tj, f.data(), f.size(), &w, &h, &sub, &cs);
        auto* out = static_cast<unsigned char*>(std::malloc(size_t(w) * h * 4));
        if (tjDecompress2(tj, f.data(), f.size(), out, w, 0, h, TJPF_BGRA, TJFLAG_BOTTOMUP) != 0)
            state.SkipWithError("TurboJPEG failed");
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    tjDestroy(tj);
    Throughput(state);
}
BENCHMARK(JpegDecodeDirect)->Name("Jpeg/Decode/Direct")->Unit(benchmark::kMillisecond);

// zlib at level 4: the direct path of the own format and of the streams.
void ZlibCompressDirect(benchmark::State& state)
{
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        // compress2 reads n as the buffer's capacity and writes the compressed length back into
        // it.
        uLongf n = compressBound(b->byteSize);
        auto* out = static_cast<Bytef*>(std::malloc(n));
        if (compress2(out, &n, reinterpret_cast<const Bytef*>(b->pixels), b->byteSize, kLevel) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(n);
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(ZlibCompressDirect)->Name("Zlib/Compress/Direct")->Unit(benchmark::kMillisecond);

void ZlibUncompressDirect(benchmark::State& state)
{
    const std::vector<uint8_t>& z = Pic().Zlib();
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        // uncompress needs the capacity in n. The raw size is known, so byteSize is used.
        uLongf n = b->byteSize;
        auto* out = static_cast<Bytef*>(std::malloc(n));
        if (uncompress(out, &n, z.data(), uLong(z.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(n);
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(ZlibUncompressDirect)->Name("Zlib/Uncompress/Direct")->Unit(benchmark::kMillisecond);

// The streams: memory source, zlib filter, memory sink.
uint32_t RunChain(IDStream* filter, const void* in, uint32_t n, void* out, uint32_t cap)
{
    IDStream* src = MakeDSMemSource(in, n, false);
    IDStream* sink = MakeDSMemSink(out, cap);
    filter->DSConnect(src);
    sink->DSConnect(filter);
    src->DSBegin();
    uint32_t r = sink->DSResultSize();
    sink->Release();
    src->Release();
    return r;
}

void StreamCompress(benchmark::State& state)
{
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        // The same capacity as OneShotCompress, so both paths write into buffers of equal size.
        uint32_t cap = uint32_t(compressBound(b->byteSize)) + 64;
        void* out = std::malloc(cap);
        IDStream* c = MakeCompressZLib();
        if (!RunChain(c, b->pixels, b->byteSize, out, cap))
            state.SkipWithError("stream failed");
        c->Release();
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(StreamCompress)->Name("Zlib/Compress/Stream")->Unit(benchmark::kMillisecond);

void OneShotCompress(benchmark::State& state)
{
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        uint32_t cap = uint32_t(compressBound(b->byteSize)) + 64;
        void* out = std::malloc(cap);
        // Only a zero result counts as failure; the compressed size is not checked further.
        if (!CompressZLib(b->pixels, b->byteSize, out, cap))
            state.SkipWithError("one-shot failed");
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(OneShotCompress)->Name("Zlib/Compress/OneShot")->Unit(benchmark::kMillisecond);

void StreamUncompress(benchmark::State& state)
{
    const std::vector<uint8_t>& z = Pic().Zlib();
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        void* out = std::malloc(b->byteSize);
        IDStream* u = MakeUncompressZLib();
        // Decompression counts as correct only when exactly byteSize bytes come out, the size of
        // the original pixels.
        if (RunChain(u, z.data(), uint32_t(z.size()), out, b->byteSize) != b->byteSize)
            state.SkipWithError("stream failed");
        u->Release();
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(StreamUncompress)->Name("Zlib/Uncompress/Stream")->Unit(benchmark::kMillisecond);

void OneShotUncompress(benchmark::State& state)
{
    const std::vector<uint8_t>& z = Pic().Zlib();
    const IMGBITS* b = Pic().Bits();
    for (auto _ : state) {
        void* out = std::malloc(b->byteSize);
        // Held to the same exact-size test as the stream path, so the two results are comparable.
        if (UnCompressZLib(z.data(), uint32_t(z.size()), out, b->byteSize) != b->byteSize)
            state.SkipWithError("one-shot failed");
        std::free(out);
    }
    Throughput(state);
}
BENCHMARK(OneShotUncompress)->Name("Zlib/Uncompress/OneShot")->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
