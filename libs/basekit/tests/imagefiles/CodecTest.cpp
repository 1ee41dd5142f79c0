/*
 * Round-trips images through the PNG, TIFF, own-format, BMP, ICO and JPEG savers, in memory and on
 * disk, and loads hand-made PNG and TIFF files to pin decoding details. PngBuilder and RgbaTiffRow
 * write minimal files from raw samples, while NoiseImage, FixedPicture and MakeImage make the
 * source pictures. The PNG writer's output is compared with stored sizes and FNV-1a hashes, both
 * with and without a CPngWriteMemory whose blocks hold data from earlier writes. Other tests cut,
 * overwrite or invent bytes and expect null, and check extension dispatch and path macro
 * expansion.
 */
#include "ImgTestSupport.h"

#include "basekit/imagefiles/CPngWriteMemory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A hand-made PNG: IHDR, one IDAT from our own compressor, IEND.
class PngBuilder {
public:
    // filteredRows must already hold each row's filter-type byte before its samples; Make adds
    // only the signature and chunks around them.
    static std::vector<uint8_t> Make(uint32_t w, uint32_t h, uint8_t depth, uint8_t type,
                                     const std::vector<uint8_t>& filteredRows)
    {
        // The fixed 8-byte PNG signature.
        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Bytes ihdr;
        // IHDR holds width and height high byte first, then bit depth and colour type, then the
        // compression, filter and interlace methods, all 0.
        ihdr.u32(Be(w)).u32(Be(h)).u8(depth).u8(type).u8(0).u8(0).u8(0);
        Chunk(&out, "IHDR", ihdr.v);
        // The output buffer gets 1024 bytes beyond the input as room for zlib's overhead, then
        // shrinks to the length CompressZLib returns.
        std::vector<uint8_t> z(filteredRows.size() + 1024);
        z.resize(CompressZLib(filteredRows.data(), uint32_t(filteredRows.size()), z.data(), uint32_t(z.size())));
        Chunk(&out, "IDAT", z);
        Chunk(&out, "IEND", {});
        return out;
    }

private:
    // Bytes::u32 writes low byte first, which the BMP and TIFF builders rely on. Swapping the
    // value therefore puts it high byte first in the file on a little-endian host.
    static uint32_t Be(uint32_t v) { return __builtin_bswap32(v); }
    // Bitwise CRC-32 with the reflected polynomial and no table: each byte is XORed in and shifted
    // out one bit at a time. The caller inverts the final value.
    static uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFF)
    {
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        }
        return c;
    }
    static void Chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data)
    {
        Bytes b;
        b.u32(Be(uint32_t(data.size())));
        b.v.insert(b.v.end(), type, type + 4);
        b.v.insert(b.v.end(), data.begin(), data.end());
        // The CRC covers the type and data but not the 4-byte length, hence the offset of 4.
        uint32_t crc = Crc(b.v.data() + 4, b.v.size() - 4) ^ 0xFFFFFFFF;
        b.u32(Be(crc));
        out->insert(out->end(), b.v.begin(), b.v.end());
    }
};

class CodecTest : public KvCoreFixture {};

using SaveFn = uint32_t (*)(IImage*, void**);
using LoadFn = IImage* (*)(const void*, uint32_t);

struct Lossless {
    const char* name;
    SaveFn save;
    LoadFn load;
};
// The BMP saver takes a third flag, so a capture-free lambda adapts it to SaveFn. It writes the
// full file with its header, which LoadBmpMem expects.
const Lossless kLossless[] = {
    {"png", SavePngMem, LoadPngMem},
    {"tiff", SaveTiffMem, LoadTiffMem},
    {"pfimg", SavePFImgMem, LoadPFImgMem},
    {"bmp", [](IImage* i, void** o) { return SaveBmpMem(i, o, false); }, LoadBmpMem},
};

TEST_F(CodecTest, LosslessRoundTrips)
{
    for (const Lossless& f : kLossless) {
        // The sizes cover a single pixel, an odd width and a long thin strip.
        for (auto size : {std::pair<uint32_t, uint32_t>{1, 1}, {37, 23}, {300, 2}}) {
            ObjRef<IImage> img(NoiseImage(size.first, size.second, -1, size.first));
            std::vector<uint32_t> before = PixelsOf(img.Get());
            Block blk;
            blk.n = f.save(img.Get(), &blk.p);
            ASSERT_GT(blk.n, 0u) << f.name;
            // Saving must leave the source image unchanged.
            EXPECT_EQ(PixelsOf(img.Get()), before) << f.name << ": saving changed the image";
            ObjRef<IImage> back(f.load(blk.p, blk.n));
            ASSERT_TRUE(back) << f.name << " " << size.first << "x" << size.second;
            EXPECT_EQ(PixelsOf(back.Get()), before) << f.name << " " << size.first << "x" << size.second;
        }
    }
}

// PNG bytes are part of stored documents (the object cache packs its images
// as PNG): a write must give exactly the bytes the writer has always given.
// Sizes and FNV-1a hashes of files written before the writer was made faster.
struct PngFixed {
    // w, h, seed and alpha choose the picture that FixedPicture draws. size and fnv are the exact
    // length and FNV-1a hash the writer must produce for it.
    uint32_t w, h, seed;
    bool alpha;
    uint32_t size;
    uint64_t fnv;
};
const PngFixed kPngFixed[] = {
    {64, 64, 7, false, 4995, 0xd4f45e98907aba2full},
    {17, 5, 3, true, 382, 0xcb3015aa1d87df0dull},
    {1, 1, 9, true, 86, 0x943710b2d31b18edull},
    {300, 2, 11, true, 1821, 0x357984b649ca798cull},
};

// A smooth picture with noise in blue (and in alpha when asked), as icons are.
IImage* FixedPicture(const PngFixed& f)
{
    IImage* img = MakeImage(f.w, f.h);
    IMGBITS* b = img->ImgGetBits();
    uint32_t seed = f.seed;
    for (uint32_t y = 0; y < f.h; ++y)
        for (uint32_t x = 0; x < f.w; ++x) {
            // One linear congruential step per pixel, so the same seed always gives the same
            // picture.
            seed = seed * 1664525u + 1013904223u;
            // Red and green form smooth ramps that wrap at 256. Blue is the top 4 bits of the seed
            // times 8, one of 16 values from 0 to 120. Alpha is bits 8 to 15 of the seed, or 255
            // when alpha is off.
            uint32_t r = (x * 4 + y) & 0xFF, g = (y * 4) & 0xFF, bl = (seed >> 28) * 8;
            uint32_t a = f.alpha ? (seed >> 8) & 0xFF : 0xFF;
            b->pixels[y * f.w + x] = (a << 24) | (r << 16) | (g << 8) | bl;
        }
    return img;
}

uint64_t Fnv1a(const uint8_t* p, uint32_t n)
{
    // The 64-bit FNV-1a offset basis and prime: each byte is XORed in, then the hash is
    // multiplied.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// From the heap, and from kept memory that earlier writes of other sizes
// have left their data in (each picture twice through the same memory).
TEST_F(CodecTest, PngWritesTheSameBytesAsBefore)
{
    CPngWriteMemory kept;
    // Two passes make the second use of the kept memory meet blocks that still hold data from
    // earlier writes of other sizes.
    for (int pass = 0; pass < 2; ++pass) {
        for (const PngFixed& f : kPngFixed) {
            // A null memory writes from the heap; both sources must give identical bytes.
            for (CPngWriteMemory* memory : {static_cast<CPngWriteMemory*>(nullptr), &kept}) {
                ObjRef<IImage> img(FixedPicture(f));
                Block blk;
                blk.n = SavePngMemWith(img.Get(), &blk.p, memory);
                const char* from = memory ? "kept memory" : "heap";
                EXPECT_EQ(blk.n, f.size) << f.w << "x" << f.h << " " << from;
                EXPECT_EQ(Fnv1a(blk.bytes(), blk.n), f.fnv) << f.w << "x" << f.h << " " << from;
                ObjRef<IImage> back(LoadPngMem(blk.p, blk.n));
                ASSERT_TRUE(back);
                // Besides matching bytes, the file must decode to the same pixels.
                EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get())) << f.w << "x" << f.h << " " << from;
            }
        }
    }
}

TEST_F(CodecTest, PngWriteMemoryHandsAGivenBlockToTheNextTakeOfItsSize)
{
    CPngWriteMemory memory;
    // Two takes of one size with no give between them must get different blocks.
    void* a = memory.Take(100);
    void* b = memory.Take(100);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    memory.Give(a);
    // A block given back is kept for its own size: a take of 200 does not get it, and the next
    // take of 100 does.
    EXPECT_NE(memory.Take(200), a) << "a block of another size";
    EXPECT_EQ(memory.Take(100), a);
    // More blocks than are kept: the rest come from the heap and go back to
    // it (the sanitizer build would report a leak or a double free).
    std::vector<void*> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(memory.Take(64));
    for (void* p : many)
        memory.Give(p);
    // Giving null is expected to have no effect on what the memory hands out.
    memory.Give(nullptr);
    // b goes back and is handed out again by the next take of its size.
    memory.Give(b);
    EXPECT_EQ(memory.Take(100), b);
}

TEST_F(CodecTest, TruncatedAndDamagedDataFails)
{
    for (const Lossless& f : kLossless) {
        ObjRef<IImage> img(NoiseImage(40, 30, -1, 5));
        Block blk;
        blk.n = f.save(img.Get(), &blk.p);
        std::vector<uint8_t> good = blk.vec();
        // Cuts to 0 bytes, 4 bytes, a third of the file and one byte short of it must all be
        // refused.
        for (size_t keep : {size_t(0), size_t(4), good.size() / 3, good.size() - 1}) {
            std::vector<uint8_t> cut(good.begin(), good.begin() + keep);
            EXPECT_EQ(f.load(cut.data(), uint32_t(cut.size())), nullptr) << f.name << " cut to " << keep;
        }
        // 500 identical bytes must be refused as well.
        std::vector<uint8_t> garbage(500, 0x5A);
        EXPECT_EQ(f.load(garbage.data(), uint32_t(garbage.size())), nullptr) << f.name;
    }
    std::vector<uint8_t> junk(2000, 0xA5);
    // 0xFF 0xD8 is the JPEG start-of-image marker, so the junk passes the first check before it
    // has to be refused.
    junk[0] = 0xFF;
    junk[1] = 0xD8;
    EXPECT_EQ(LoadJpgMem(junk.data(), uint32_t(junk.size())), nullptr);
}

TEST_F(CodecTest, PngOrientationAndGrey)
{
    // Grey 8-bit, 2 x 2: PNG's first row is the top of the picture.
    std::vector<uint8_t> rows = {0, 10, 20, 0, 200, 250};
    // Each row opens with filter byte 0 (none). The top row is 10, 20 and the bottom row 200, 250,
    // so PixelAt(0, 1) reads 200, and pixels[0], the bottom-left word, holds 200 too.
    std::vector<uint8_t> file = PngBuilder::Make(2, 2, 8, 0, rows);
    ObjRef<IImage> img(LoadPngMem(file.data(), uint32_t(file.size())));
    ASSERT_TRUE(img);
    EXPECT_EQ(PixelAt(img.Get(), 0, 0), 0xFF0A0A0Au);
    EXPECT_EQ(PixelAt(img.Get(), 1, 0), 0xFF141414u);
    EXPECT_EQ(PixelAt(img.Get(), 0, 1), 0xFFC8C8C8u);
    EXPECT_EQ(img->ImgGetBits()->pixels[0], 0xFFC8C8C8u);
    // 1-bit grey is expanded: 1 becomes 255.
    std::vector<uint8_t> bits = {0, 0xA0};
    // After the filter byte, 0xA0 has bits 1, 0, 1 for the three pixels.
    std::vector<uint8_t> file1 = PngBuilder::Make(3, 1, 1, 0, bits);
    ObjRef<IImage> one(LoadPngMem(file1.data(), uint32_t(file1.size())));
    ASSERT_TRUE(one);
    EXPECT_EQ(PixelsOf(one.Get()), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
    // RGB without alpha gets alpha 255; bytes R, G, B become B, G, R.
    std::vector<uint8_t> rgb = {0, 0x11, 0x22, 0x33};
    // Colour type 2 is truecolour RGB.
    std::vector<uint8_t> file3 = PngBuilder::Make(1, 1, 8, 2, rgb);
    ObjRef<IImage> c(LoadPngMem(file3.data(), uint32_t(file3.size())));
    ASSERT_TRUE(c);
    EXPECT_EQ(PixelsOf(c.Get())[0], 0xFF112233u);
    // A size beyond the limits is refused before any pixels are taken.
    std::vector<uint8_t> huge = PngBuilder::Make(60000, 60000, 8, 0, {0, 0});
    EXPECT_EQ(LoadPngMem(huge.data(), uint32_t(huge.size())), nullptr);
}

TEST_F(CodecTest, JpegHasNoAlphaAndKeepsItsRows)
{
    // Top half red, bottom half blue, half transparent.
    ObjRef<IImage> img(MakeImage(32, 32));
    IMGBITS* b = img->ImgGetBits();
    // y counts from the top, and the buffer holds the bottom row first, so row y is stored at
    // buffer row 31 − y.
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            b->pixels[(31 - y) * 32 + x] = y < 16 ? 0x80FF0000 : 0x800000FF;
    Block blk;
    blk.n = SaveJpgMem(img.Get(), &blk.p);
    ASSERT_GT(blk.n, 0u);
    // A JPEG file starts with the bytes 0xFF 0xD8.
    EXPECT_EQ(blk.bytes()[0], 0xFF);
    EXPECT_EQ(blk.bytes()[1], 0xD8);
    ObjRef<IImage> back(LoadJpgMem(blk.p, blk.n));
    ASSERT_TRUE(back);
    // JPEG stores no alpha, so every decoded pixel must be opaque.
    for (uint32_t px : PixelsOf(back.Get()))
        EXPECT_EQ(px >> 24, 0xFFu);
    // Lossy coding moves colours, so each of blue, green and red may differ by up to 12.
    auto near = [](uint32_t got, uint32_t want) {
        for (int s = 0; s < 24; s += 8) {
            int d = int((got >> s) & 0xFF) - int((want >> s) & 0xFF);
            if (d < -12 || d > 12)
                return false;
        }
        return true;
    };
    // (5, 3) lies in the red top half and (5, 28) in the blue bottom half, both away from the
    // middle where the two colours blur.
    EXPECT_TRUE(near(PixelAt(back.Get(), 5, 3), 0xFF0000)) << std::hex << PixelAt(back.Get(), 5, 3);
    EXPECT_TRUE(near(PixelAt(back.Get(), 5, 28), 0x0000FF)) << std::hex << PixelAt(back.Get(), 5, 28);

    // Every cut of the file fails cleanly or decodes; none reads past the end.
    std::vector<uint8_t> good = blk.vec();
    // Cuts start at 0 and grow by 37 bytes, always short of the full file, and each is expected to
    // load as null.
    for (size_t keep = 0; keep < good.size(); keep += 37) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + keep);
        ObjRef<IImage> r(LoadJpgMem(cut.data(), uint32_t(cut.size())));
        EXPECT_FALSE(r) << "cut to " << keep;
    }
}

TEST_F(CodecTest, OwnFormatLayout)
{
    ObjRef<IImage> img(MakeImage(64, 64));
    IMGBITS* b = img->ImgGetBits();
    for (uint32_t* p = b->pixels; p != b->end; ++p)
        *p = 0x7F336699;
    b->extra1 = -5;
    b->extra2 = 12;
    Block blk;
    blk.n = SavePFImgMem(img.Get(), &blk.p);
    // The 16384 bytes of identical pixels must fit in a body under 1000 bytes, so the body cannot
    // be stored raw.
    ASSERT_GT(blk.n, 64u);
    EXPECT_LT(blk.n, 64u + 1000u);
    const uint8_t* f = blk.bytes();
    // Reads a 32-bit word low byte first. The top byte is widened to uint32_t before the shift so
    // that it cannot land in the sign bit of an int.
    auto u32 = [f](size_t at) { return uint32_t(f[at]) | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24; };
    // The file opens with the four ASCII letters pcfi, a word 0x0100 and a word 1.
    EXPECT_EQ(std::memcmp(f, "pcfi", 4), 0);
    EXPECT_EQ(f[4] | f[5] << 8, 0x0100);
    EXPECT_EQ(f[6] | f[7] << 8, 1);
    // Width, height, the two extras and the body length lie at offsets 24, 28, 32, 36 and 40. The
    // body length is the file size minus the 64-byte header, and the extra at 32 is signed.
    EXPECT_EQ(u32(24), 64u);
    EXPECT_EQ(u32(28), 64u);
    EXPECT_EQ(int32_t(u32(32)), -5);
    EXPECT_EQ(u32(36), 12u);
    EXPECT_EQ(u32(40), blk.n - 64);
    for (size_t i : {8, 20, 44, 60})
        EXPECT_EQ(u32(i), 0u);

    // Version words are not tested; the origin comes back.
    std::vector<uint8_t> other = blk.vec();
    // Bytes 4 and 7 lie in the two version words, and changing them must not stop the load.
    other[4] = 0x77;
    other[7] = 0x99;
    ObjRef<IImage> back(LoadPFImgMem(other.data(), uint32_t(other.size())));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ImgGetBits()->extra1, -5);
    EXPECT_EQ(back->ImgGetBits()->extra2, 12);
    EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get()));
}

TEST_F(CodecTest, OwnFormatRefusesWhatDoesNotFit)
{
    ObjRef<IImage> img(MakeImage(8, 8));
    Block blk;
    blk.n = SavePFImgMem(img.Get(), &blk.p);
    std::vector<uint8_t> good = blk.vec();
    auto put32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v[at + i] = uint8_t(x >> (8 * i));
    };
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each case overwrites one 32-bit field: the magic, the body length, the width (0 or 4000), or
    // the height (7 or 9, against the 8 rows the body holds).
    const Case cases[] = {
        {"wrong magic", 0, 0x69666371},
        {"body longer than the data", 40, 100000},
        {"more pixels than the body can hold", 24, 4000},   // 4000 x 8 from a tiny body
        {"body holds fewer pixels", 28, 9},
        {"body holds more pixels", 28, 7},
        {"zero width", 24, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> d = good;
        put32(d, c.at, c.value);
        EXPECT_EQ(LoadPFImgMem(d.data(), uint32_t(d.size())), nullptr) << c.what;
    }
}

TEST_F(CodecTest, TiffWritesUnassociatedAlpha)
{
    ObjRef<IImage> img(MakeImage(2, 1));
    img->ImgGetBits()->pixels[0] = 0x40FF8000;
    img->ImgGetBits()->pixels[1] = 0x00123456;
    Block blk;
    blk.n = SaveTiffMem(img.Get(), &blk.p);
    ASSERT_GT(blk.n, 0u);
    // Tag 338 (extra samples) with the value 2 (unassociated alpha).
    std::vector<uint8_t> f = blk.vec();
    bool found = false;
    // Scans every even offset for an IFD entry with tag 338 stored low byte first (0x52 0x01),
    // type 3 (SHORT) and the value 2 at +8.
    for (size_t i = 0; i + 12 <= f.size(); i += 2) {
        if (f[i] == 0x52 && f[i + 1] == 0x01 && f[i + 2] == 3 && f[i + 8] == 2)
            found = true;
    }
    EXPECT_TRUE(found);
    ObjRef<IImage> back(LoadTiffMem(blk.p, blk.n));
    ASSERT_TRUE(back);
    // With unassociated alpha the colours come back as given, 0x40FF8000 included.
    EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get()));
}

// An uncompressed one-row RGBA TIFF; extra < 0 leaves the alpha sample
// without a marking, else it is the ExtraSamples value (1 associated,
// 2 unassociated).
std::vector<uint8_t> RgbaTiffRow(const std::vector<uint8_t>& rgba, int extra)
{
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // One row with four samples per pixel.
    const uint32_t w = uint32_t(rgba.size() / 4);
    // The tags are image width and length, bits per sample, compression 1 (none), photometric 2
    // (RGB), strip offsets, samples per pixel 4, rows per strip, strip byte counts and planar
    // configuration 1. Tag 338, extra samples, is added only when asked.
    std::vector<Entry> entries = {
        {256, 4, 1, w}, {257, 4, 1, 1}, {258, 3, 4, 0}, {259, 3, 1, 1}, {262, 3, 1, 2},
        {273, 4, 1, 0}, {277, 3, 1, 4}, {278, 4, 1, 1}, {279, 4, 1, w * 4}, {284, 3, 1, 1},
    };
    if (extra >= 0)
        entries.push_back({338, 3, 1, uint32_t(extra)});
    // Bits per sample has four values, too many for an entry's value field, so they go after the
    // IFD. That is the 8-byte header, the 2-byte count, 12 bytes per entry and the 4-byte next-IFD
    // link: 146 with 11 entries, with the pixels at 154.
    const uint32_t bitsAt = 8 + 2 + uint32_t(entries.size()) * 12 + 4;
    const uint32_t pixelsAt = bitsAt + 8;
    Bytes b;
    b.raw({'I', 'I'}).u16(42).u32(8).u16(uint32_t(entries.size()));
    for (const Entry& e : entries)
        b.u16(e.tag).u16(e.type).u32(e.count).u32(e.tag == 258 ? bitsAt : e.tag == 273 ? pixelsAt : e.value);
    // A next-IFD link of 0 ends the chain, and the four shorts of 8 are the bits per sample.
    b.u32(0).u16(8).u16(8).u16(8).u16(8);
    b.v.insert(b.v.end(), rgba.begin(), rgba.end());
    return b.v;
}

TEST_F(CodecTest, TiffAssociatedAlphaIsDividedOutOnlyWhenTheFileSaysSo)
{
    // Stored R, G, B, A of four pixels: half-covered, over-bright, opaque
    // and transparent with colour left in it.
    const std::vector<uint8_t> stored = {100, 50, 25, 128, 255, 200, 0, 128, 10, 20, 30, 255, 9, 9, 9, 0};
    // asStored packs each stored R, G, B, A into 0xAARRGGBB unchanged.
    const std::vector<uint32_t> asStored = {0x80643219, 0x80FFC800, 0xFF0A141E, 0x00090909};
    // Worked for associated alpha: 100 × 255 / 128 ≈ 199.2 gives 0xC7, 99.6 gives 0x64 and 49.8
    // gives 0x32. The second pixel's 255 and 200 exceed 255 after division and are held at 0xFF.
    // The opaque pixel is unchanged, and alpha 0 clears all channels.
    struct Case {
        const char* what;
        int extra;
        std::vector<uint32_t> pixels;   // 0xAARRGGBB from left to right
    } const cases[] = {
        {"associated", 1, {0x80C76432, 0x80FFFF00, 0xFF0A141E, 0x00000000}},
        {"unassociated", 2, asStored},
        {"not marked", -1, asStored},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = RgbaTiffRow(stored, c.extra);
        ObjRef<IImage> img(LoadTiffMem(file.data(), uint32_t(file.size())));
        ASSERT_TRUE(img) << c.what;
        std::vector<uint32_t> got;
        for (uint32_t x = 0; x < 4; ++x)
            got.push_back(PixelAt(img.Get(), x, 0));
        EXPECT_EQ(got, c.pixels) << c.what;
    }
}

TEST_F(CodecTest, Dispatch)
{
    struct Case {
        const char16_t* path;
        IMGFILETYPE type;
    };
    // Only the last extension counts, case is ignored and dots in folder names do not matter. A
    // dot is needed before the extension, so png alone and a.png.txt give none.
    const Case cases[] = {
        {u"a.png", IMGFT_PNG},     {u"a.PNG", IMGFT_PNG},   {u"dir.x/a.Bmp", IMGFT_BMP}, {u"a.ico", IMGFT_ICO},
        {u"a.pfimg", IMGFT_PFIMG}, {u"a.jpg", IMGFT_JPG},   {u"a.jpeg", IMGFT_JPG},      {u"a.tif", IMGFT_TIFF},
        {u"a.TIFF", IMGFT_TIFF},   {u"a.gif", IMGFT_NONE},  {u"png", IMGFT_NONE},        {u"a.png.txt", IMGFT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImageFileType(c.path), c.type);
    // A null path gives none.
    EXPECT_EQ(GetImageFileType(nullptr), IMGFT_NONE);

    ObjRef<IImage> img(NoiseImage(9, 4, 255));
    // Every listed type must save this image, while IMGFT_NONE must save nothing.
    for (IMGFILETYPE t : {IMGFT_BMP, IMGFT_PNG, IMGFT_ICO, IMGFT_PFIMG, IMGFT_JPG, IMGFT_TIFF}) {
        Block blk;
        blk.n = SaveImgToMem(img.Get(), t, &blk.p);
        EXPECT_GT(blk.n, 0u) << t;
    }
    Block none;
    EXPECT_EQ(SaveImgToMem(img.Get(), IMGFT_NONE, &none.p), 0u);
    // A .gif name has no reader, so the load gives null whatever the bytes hold.
    EXPECT_EQ(LoadImgFromMem(u"a.gif", img->ImgGetBits()->pixels, 16), nullptr);
}

TEST_F(CodecTest, Files)
{
    ObjRef<IImage> img(NoiseImage(12, 7, -1, 3));
    std::filesystem::create_directories(std::string(getenv("HOME")) + "/pics");
    for (const char* name : {"pics/a.png", "pics/a.tif", "pics/a.pfimg", "pics/a.bmp", "pics/a.ico"}) {
        std::u16string path = HomePath(name);
        // Each file's type comes from the extension in its name.
        ASSERT_TRUE(SaveImgFile(path.c_str(), img.Get())) << name;
        ObjRef<IImage> back(LoadImgFile(path.c_str()));
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get())) << name;
        // MakeImage given a path is expected to load the file too.
        ObjRef<IImage> made(MakeImage(path.c_str()));
        EXPECT_TRUE(made) << name;
    }
    // Path macros are expanded to find the file.
    std::filesystem::create_directories(std::string(getenv("XDG_DATA_HOME")) + "/korvane");
    // The folder is created under XDG_DATA_HOME first, so %AppData is expected to expand to a
    // folder there.
    ASSERT_TRUE(img->ImgSaveFile(u"%AppData/m.png"));
    EXPECT_TRUE(ObjRef<IImage>(LoadImgFile(u"%AppData/m.png")));
    // ImgSaveFileA takes a narrow path, and the JPEG saved through it is read back with the UTF-16
    // path from HomePath.
    EXPECT_TRUE(img->ImgSaveFileA((std::string(getenv("HOME")) + "/pics/b.jpg").c_str()));
    EXPECT_TRUE(ObjRef<IImage>(LoadJpgFile(HomePath("pics/b.jpg").c_str())));

    EXPECT_EQ(LoadImgFile(HomePath("pics/missing.png").c_str()), nullptr);
    EXPECT_EQ(LoadImgFile(HomePath("pics/a.gif").c_str()), nullptr);
    // Saving fails both for an extension with no writer and for a folder that does not exist.
    EXPECT_FALSE(SaveImgFile(HomePath("pics/a.gif").c_str(), img.Get()));
    EXPECT_FALSE(img->ImgSaveFile(HomePath("no-folder/a.png").c_str()));

    // A save that fails leaves the old file as it was.
    std::u16string keep = HomePath("pics/keep.png");
    ASSERT_TRUE(SavePngFile(img.Get(), keep.c_str()));
    std::string keepA = std::string(getenv("HOME")) + "/pics/keep.png";
    auto size = std::filesystem::file_size(keepA);
    ObjRef<IImage> huge(MakeImage(257, 2));
    // A 257-wide image cannot be written as ICO, so the save fails, and keep.png must keep its old
    // size and still load.
    EXPECT_FALSE(SaveIcoFile(huge.Get(), keep.c_str()));
    EXPECT_EQ(std::filesystem::file_size(keepA), size);
    EXPECT_TRUE(ObjRef<IImage>(LoadPngFile(keep.c_str())));
}

} // namespace
