/*
 * Builds small BMP and ICO files byte by byte, loads them and checks the decoded pixels, and
 * round-trips images through the savers. BmpTest::Bmp writes the 14-byte file header and a 40-byte
 * info header before the colour table and rows, so pixel offsets count from 54. The ICO tests
 * either write the directory by hand or take a saved file and damage one byte of it. Decoded
 * pixels are 0xAARRGGBB words held bottom row first: PixelAt(x, 0) reads the top row, while
 * PixelsOf starts at the bottom. Damaged or unsupported files are expected to load as null.
 */
#include "ImgTestSupport.h"

namespace {

class BmpTest : public KvCoreFixture {
protected:
    // A BMP file: file header, a 40-byte info header, the colour table and rows.
    static Bytes Bmp(int32_t w, int32_t h, uint32_t bits, uint32_t compression, const std::vector<uint32_t>& table,
                     const std::vector<uint8_t>& pixels, uint32_t colorsUsed = 0)
    {
        // The pixels start right after the headers and the table, and each table entry takes 4
        // bytes. For example, a 16-entry table puts them at 54 + 64 = 118.
        uint32_t offset = 54 + uint32_t(table.size()) * 4;
        Bytes b;
        // The file-size field is the offset plus the pixel bytes, and both reserved words are 0.
        b.raw({'B', 'M'}).u32(offset + uint32_t(pixels.size())).u32(0).u32(offset);
        // Width and height go in as unsigned values, so a negative height such as −2 is written as
        // its two's-complement bits. One plane follows, then the bit depth and compression, then
        // the image size and both resolutions as 0.
        b.u32(40).u32(uint32_t(w)).u32(uint32_t(h)).u16(1).u16(bits).u32(compression).u32(0).u32(0).u32(0);
        // The colours-used field, which the short-table cases set to the number of entries they
        // supply.
        b.u32(colorsUsed).u32(0);
        for (uint32_t c : table)
            b.u32(c);
        b.v.insert(b.v.end(), pixels.begin(), pixels.end());
        return b;
    }
    static IImage* Load(const Bytes& b) { return LoadBmpMem(b.data(), b.size()); }
};

TEST_F(BmpTest, TwentyFourBitRowsArePadded)
{
    // Width 3: rows of 9 bytes padded to 12. File row 0 is the bottom row.
    std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    // Compression 0 means plain, uncompressed rows.
    ObjRef<IImage> img(Load(Bmp(3, 2, 24, 0, {}, px)));
    ASSERT_TRUE(img);
    // Bytes run blue, green, red, so 1, 2, 3 becomes 0xFF030201 with alpha 255. The three zero
    // bytes after each row are padding and never become pixels.
    EXPECT_EQ(PixelsOf(img.Get()), (std::vector<uint32_t>{0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A, 0xFF0F0E0D,
                                                      0xFF121110}));
    EXPECT_EQ(PixelAt(img.Get(), 0, 0), 0xFF0C0B0Au);   // the top-left pixel is index (h - 1) * w
}

TEST_F(BmpTest, IndexedDepthsUseTheFileTable)
{
    // 4 bits, width 3: rows of 2 bytes padded to 4, high nibble first.
    std::vector<uint32_t> table16(16, 0);
    table16[1] = 0x00112233;
    table16[2] = 0x00445566;
    table16[0xA] = 0x00AABBCC;
    // 0x12 gives indexes 1 and 2; 0xA0 gives index 0xA and an unused nibble.
    ObjRef<IImage> four(Load(Bmp(3, 1, 4, 0, table16, {0x12, 0xA0, 0, 0})));
    ASSERT_TRUE(four);
    EXPECT_EQ(PixelsOf(four.Get()), (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0xFFAABBCC}));

    // 1 bit, width 10, with a two-entry table.
    ObjRef<IImage> one(Load(Bmp(10, 1, 1, 0, {0x00000000, 0x00FFFFFF}, {0xA0, 0x40, 0, 0}, 2)));
    ASSERT_TRUE(one);
    std::vector<uint32_t> want(10, 0xFF000000);
    want[0] = want[2] = want[9] = 0xFFFFFFFF;
    EXPECT_EQ(PixelsOf(one.Get()), want);

    // 8 bits with a short table: indexes past it are black.
    ObjRef<IImage> eight(Load(Bmp(2, 1, 8, 0, {0x00102030, 0x00405060}, {1, 200, 0, 0}, 2)));
    ASSERT_TRUE(eight);
    EXPECT_EQ(PixelsOf(eight.Get()), (std::vector<uint32_t>{0xFF405060, 0xFF000000}));
}

TEST_F(BmpTest, SixteenBit)
{
    // 5-5-5 by default: 0x7C00 red, 0x03E0 green, 0x001F blue.
    ObjRef<IImage> img(Load(Bmp(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00})));
    ASSERT_TRUE(img);
    EXPECT_EQ(PixelsOf(img.Get()), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
    // 5-6-5 by bit fields after the header.
    Bytes b;
    // Compression 3 puts three masks after the 40-byte header, so the pixels start at 54 + 12 =
    // 66. zeros(20) fills the image size, both resolutions and both colour counts. The pixel
    // 0x07E0 fills the green mask, followed by a zero half-word of row padding.
    b.raw({'B', 'M'}).u32(0).u32(0).u32(66);
    b.u32(40).u32(1).u32(1).u16(1).u16(16).u32(3).zeros(20).u32(0xF800).u32(0x07E0).u32(0x001F);
    b.u16(0x07E0).u16(0);
    ObjRef<IImage> g(Load(b));
    ASSERT_TRUE(g);
    EXPECT_EQ(PixelsOf(g.Get())[0], 0xFF00FF00u);
}

TEST_F(BmpTest, ThirtyTwoBitKeepsAlpha)
{
    // 32-bit bytes run B, G, R, A, and LoadBmpMem keeps alpha 0x80 and alpha 0 as stored.
    std::vector<uint8_t> px = {1, 2, 3, 0x80, 4, 5, 6, 0};
    Bytes b = Bmp(2, 1, 32, 0, {}, px);
    ObjRef<IImage> img(Load(b));
    ASSERT_TRUE(img);
    EXPECT_EQ(PixelsOf(img.Get()), (std::vector<uint32_t>{0x80030201, 0x00060504}));
    // Through the dispatcher, pixels of alpha 0 become 0 entirely.
    ObjRef<IImage> viaName(LoadImgFromMem(u"a.bmp", b.data(), b.size()));
    ASSERT_TRUE(viaName);
    EXPECT_EQ(PixelsOf(viaName.Get()), (std::vector<uint32_t>{0x80030201, 0}));
}

TEST_F(BmpTest, TopDownRowsAreFlipped)
{
    // A negative height marks rows stored top first, so the first stored row, 1,1,1, becomes the
    // top pixel.
    ObjRef<IImage> img(Load(Bmp(1, -2, 24, 0, {}, {1, 1, 1, 0, 2, 2, 2, 0})));
    ASSERT_TRUE(img);
    EXPECT_EQ(PixelAt(img.Get(), 0, 0), 0xFF010101u);
    EXPECT_EQ(PixelAt(img.Get(), 0, 1), 0xFF020202u);
}

TEST_F(BmpTest, Rle8)
{
    std::vector<uint32_t> table(256, 0);
    table[1] = 0x00111111;
    table[2] = 0x00222222;
    table[3] = 0x00333333;
    // Row 0: a run of 2, then a literal of 3; end of line. Row 1: a delta of
    // (1, 0), a run of 9 clipped at the edge; end of bitmap.
    std::vector<uint8_t> data = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 9, 3, 0, 1};
    // Compression 1 is RLE8. (2,1) gives A,A. (0,3) then 2,3,1 gives B,C,A, and a pad byte 0 keeps
    // the literal at an even length. (0,0) ends the row. (0,2,1,0) skips one pixel, which stays
    // black. (9,3) writes C only to the four pixels left. (0,1) ends the bitmap, so the top row
    // stays black.
    ObjRef<IImage> img(Load(Bmp(5, 3, 8, 1, table, data)));
    ASSERT_TRUE(img);
    const uint32_t A = 0xFF111111, B = 0xFF222222, C = 0xFF333333, K = 0xFF000000;
    EXPECT_EQ(PixelsOf(img.Get()), (std::vector<uint32_t>{A, A, B, C, A, K, C, C, C, C, K, K, K, K, K}));
    // Data that ends before the end-of-bitmap mark is damaged.
    data.resize(data.size() - 2);
    EXPECT_EQ(Load(Bmp(5, 3, 8, 1, table, data)), nullptr);
    // Runs far past the image are clipped, never written outside it.
    std::vector<uint8_t> wild = {0, 2, 200, 200, 255, 1, 0, 2, 0, 255, 255, 1, 0, 1};
    ObjRef<IImage> clipped(Load(Bmp(5, 3, 8, 1, table, wild)));
    // Only success is checked here: the deltas of 200 and 255 and the runs of 255 all overshoot a
    // 5 × 3 image.
    EXPECT_TRUE(clipped);
}

TEST_F(BmpTest, DamagedFilesAreRefused)
{
    // A valid 3 × 2 24-bit file with 24 pixel bytes, from which every damaged copy is made.
    Bytes good = Bmp(3, 2, 24, 0, {}, std::vector<uint8_t>(24, 7));
    ASSERT_TRUE(ObjRef<IImage>(Load(good)));
    struct Case {
        const char* what;
        Bytes b;
    };
    Bytes notBm = good;
    notBm.v[0] = 'X';
    Bytes cut = good;
    cut.v.resize(cut.v.size() - 5);
    // Each case changes one thing: the magic, the length, a size field, or the depth or
    // compression to one the loader refuses (2-bit pixels, RLE4).
    std::vector<Case> cases = {
        {"not BM", notBm},
        {"pixels cut short", cut},
        {"header only", Bytes{std::vector<uint8_t>(good.v.begin(), good.v.begin() + 20)}},
        {"zero width", Bmp(0, 2, 24, 0, {}, std::vector<uint8_t>(24))},
        {"zero height", Bmp(3, 0, 24, 0, {}, {})},
        {"huge", Bmp(100000, 100000, 32, 0, {}, std::vector<uint8_t>(16))},
        {"larger than the data", Bmp(1000, 1000, 32, 0, {}, std::vector<uint8_t>(4000))},
        {"2 bits", Bmp(4, 1, 2, 0, std::vector<uint32_t>(4), {0, 0, 0, 0})},
        {"RLE4", Bmp(4, 1, 4, 2, std::vector<uint32_t>(16), {0, 1, 0, 0})},
        {"table past the end", Bmp(1, 1, 8, 0, {}, {})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.b), nullptr) << c.what;
    // A null buffer is refused even with a non-zero length.
    EXPECT_EQ(LoadBmpMem(nullptr, 100), nullptr);
}

TEST_F(BmpTest, SaveAndLoadKeepEveryPixel)
{
    ObjRef<IImage> img(NoiseImage(7, 5, -1));
    Block blk;
    // The false flag writes the 14-byte file header. The size 54 + 7 × 5 × 4 shows 32-bit pixels
    // with no row padding.
    blk.n = SaveBmpMem(img.Get(), &blk.p, false);
    ASSERT_EQ(blk.n, 54u + 7 * 5 * 4);
    EXPECT_EQ(blk.bytes()[0], 'B');
    ObjRef<IImage> back(LoadBmpMem(blk.p, blk.n));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get()));

    Block bare;
    // The true flag leaves out the file header, keeping only the 40-byte info header and the
    // pixels, which LoadBmpMem2 reads.
    bare.n = SaveBmpMem(img.Get(), &bare.p, true);
    ASSERT_EQ(bare.n, 40u + 7 * 5 * 4);
    ObjRef<IImage> back2(LoadBmpMem2(bare.p, bare.n, 0));
    ASSERT_TRUE(back2);
    EXPECT_EQ(PixelsOf(back2.Get()), PixelsOf(img.Get()));
}

class IcoTest : public KvCoreFixture {
protected:
    static IImage* Load(const Block& b) { return LoadIcoMem(b.p, b.n, 32, 256); }
    static IImage* Load(const Bytes& b) { return LoadIcoMem(b.data(), b.size(), 32, 256); }
};

TEST_F(IcoTest, TwoColoursAsOneBit)
{
    // Every third pixel is fully transparent black and the rest share one opaque colour, so only
    // two colour values occur.
    ObjRef<IImage> img(MakeImage(5, 3));
    IMGBITS* b = img->ImgGetBits();
    for (uint32_t i = 0; i < 15; ++i)
        b->pixels[i] = i % 3 == 0 ? 0x00000000 : 0xFF10A0F0;
    Block blk;
    blk.n = SaveIcoMem(img.Get(), &blk.p);
    ASSERT_GT(blk.n, 0u);
    const uint8_t* f = blk.bytes();
    // The ICO directory holds a 6-byte header, then the first entry's width, height and colour
    // count at bytes 6 to 8 and its bit count at bytes 12 and 13.
    EXPECT_EQ(f[6], 5);    // width
    EXPECT_EQ(f[7], 3);    // height
    EXPECT_EQ(f[8], 2);    // colours
    EXPECT_EQ(f[12] | f[13] << 8, 1);   // bits
    // 22-byte directory, 40-byte header, 2 colours, 3 colour rows and 3 mask rows of 4 bytes.
    EXPECT_EQ(blk.n, 22u + 40 + 8 + 3 * 8);
    ObjRef<IImage> back(Load(blk));
    ASSERT_TRUE(back);
    // Transparent pixels must come back as exactly 0, not merely with alpha 0.
    EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get()));
}

TEST_F(IcoTest, DepthFollowsTheColourCount)
{
    struct Case {
        uint32_t colours;
        int alpha;
        uint32_t bits;
    };
    // Up to 16 colours gives 4 bits and up to 256 gives 8, while 300 gives 32. Three colours with
    // alphas 0, 100 and 200 also get 32.
    const Case cases[] = {{16, 255, 4}, {17, 255, 8}, {256, 255, 8}, {300, 255, 32}, {3, -1, 32}};
    for (const Case& c : cases) {
        ObjRef<IImage> img(MakeImage(20, 20));
        IMGBITS* b = img->ImgGetBits();
        for (uint32_t i = 0; i < 400; ++i) {
            uint32_t a = c.alpha < 0 ? (i % 3) * 100 : uint32_t(c.alpha);
            // Pixel i takes colour index i % colours, multiplied by 0x010203 to spread it over the
            // three channels.
            b->pixels[i] = a << 24 | (i % c.colours) * 0x010203;
        }
        Block blk;
        blk.n = SaveIcoMem(img.Get(), &blk.p);
        ASSERT_GT(blk.n, 0u) << c.colours;
        // Byte 12 is the low byte of the bit count in the first directory entry.
        EXPECT_EQ(blk.bytes()[12], c.bits) << c.colours;
        ObjRef<IImage> back(Load(blk));
        ASSERT_TRUE(back) << c.colours;
        EXPECT_EQ(PixelsOf(back.Get()), PixelsOf(img.Get())) << c.colours;
    }
}

TEST_F(IcoTest, SideOf256AndLarger)
{
    ObjRef<IImage> img(MakeImage(256, 1));
    Block blk;
    blk.n = SaveIcoMem(img.Get(), &blk.p);
    ASSERT_GT(blk.n, 0u);
    EXPECT_EQ(blk.bytes()[6], 0);   // 256 is written as 0 and read as 256
    ObjRef<IImage> back(Load(blk));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ImgGetBits()->width, 256u);
    ObjRef<IImage> big(MakeImage(257, 1));
    Block none;
    // A side of 257 cannot be written in the directory byte, so the save returns 0.
    EXPECT_EQ(SaveIcoMem(big.Get(), &none.p), 0u);
}

TEST_F(IcoTest, PrefersSixteenWide)
{
    // A 32 x 32 32-bit image first, then a 16 x 16 4-bit one.
    Bytes b;
    // Reserved 0, type 1 and two entries follow. Each 16-byte entry gives width, height, colours,
    // reserved, planes, bit count, data size and data offset.
    b.u16(0).u16(1).u16(2);
    // The first image's data starts after the 6-byte header and the two entries: 6 + 32 = 38.
    uint32_t first = 6 + 32;
    uint32_t firstSize = 40 + 32 * 32 * 4;
    b.u8(32).u8(32).u8(0).u8(0).u16(1).u16(32).u32(firstSize).u32(first);
    // The 16 × 16 entry gives a data size of 0 and its data starts where the first image ends. It
    // is still the one loaded.
    b.u8(16).u8(16).u8(16).u8(0).u16(1).u16(4).u32(0).u32(first + firstSize);
    // Both info-header heights are doubled (64 and 32) because they cover the colour rows and the
    // mask rows together.
    b.u32(40).u32(32).u32(64).u16(1).u16(32).u32(0).zeros(20).zeros(32 * 32 * 4);
    b.u32(40).u32(16).u32(32).u16(1).u16(4).u32(0).zeros(20);
    for (uint32_t i = 0; i < 16; ++i)
        b.u32(i * 0x00101010);
    // Each 4-bit row of 16 pixels is 8 bytes, holding indexes 1 to 0xF and then 0, high nibble
    // first.
    for (uint32_t y = 0; y < 16; ++y)
        b.u8(0x12).u8(0x34).u8(0x56).u8(0x78).u8(0x9A).u8(0xBC).u8(0xDE).u8(0xF0);
    // Mask rows are 16 bits padded to 4 bytes, and a first byte of 0x80 sets only the first
    // pixel's bit.
    for (uint32_t y = 0; y < 16; ++y)
        b.u32(y == 0 ? 0x80 : 0);   // the first pixel of the bottom row is transparent
    ObjRef<IImage> img(Load(b));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->ImgGetBits()->width, 16u);
    uint32_t* px = img->ImgGetBits()->pixels;
    // px[0] is bottom-left: table entry 1, 0x101010, with alpha 0 from the mask. px[1] is entry 2
    // and opaque. px[31], the last pixel of the second row, is entry 0 and opaque black.
    EXPECT_EQ(px[0], 0x00101010u);
    EXPECT_EQ(px[1], 0xFF202020u);
    EXPECT_EQ(px[16 + 15], 0xFF000000u);
}

TEST_F(IcoTest, DamagedFilesAreRefused)
{
    ObjRef<IImage> img(MakeImage(8, 8));
    Block blk;
    blk.n = SaveIcoMem(img.Get(), &blk.p);
    std::vector<uint8_t> good = blk.vec();
    ASSERT_TRUE(ObjRef<IImage>(LoadIcoMem(good.data(), uint32_t(good.size()), 32, 256)));
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        size_t keep;
    };
    // Bytes 22, 34 and 38 are the info header's size, planes and compression fields (22 + 0, 12
    // and 16). Byte 21 is the top byte of the image offset, so 0x7F pushes the offset far past the
    // data.
    const Case cases[] = {
        {"reserved", 0, 1, 0},   {"type", 2, 2, 0},   {"no entries", 4, 0, 0},
        {"header size", 22, 12, 0}, {"planes", 34, 2, 0}, {"compressed", 38, 1, 0},
        {"offset past the end", 21, 0x7F, 0}, {"cut short", 0, 0, 60}, {"cut in the mask", 0, 0, 22 + 40 + 8 + 10},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> d = good;
        // keep 0 means no cut, so each case either cuts the file to keep bytes or overwrites one
        // byte.
        if (c.keep)
            d.resize(c.keep);
        else
            d[c.at] = c.value;
        EXPECT_EQ(LoadIcoMem(d.data(), uint32_t(d.size()), 32, 256), nullptr) << c.what;
    }
}

} // namespace
