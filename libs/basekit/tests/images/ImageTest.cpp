/*
 * Checks the plain image object: the pixel record and defaults of a new image, which sizes are
 * refused, which message ids it answers, copying and clearing, the layout and round trip of its
 * serialised stream, flattening onto a background colour, and saving to memory by file extension.
 * Each test builds small images with MakeImage and reads their pixels through the IMGBITS record
 * that ImgGetBits returns.
 */
#include <KvCoreFixture.h>

#include <cstring>
#include <vector>

namespace {

class ImageTest : public KvCoreFixture {
protected:

    // Copies the pixels from pixels up to end, so two images compare by value wherever their
    // buffers live.
    static std::vector<uint32_t> Pixels(IImage* img)
    {
        IMGBITS* b = img->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
};

TEST_F(ImageTest, NewImageIsOpaqueBlack)
{
    ObjRef<IImage> img(MakeImage(3, 2));
    ASSERT_NE(img.Get(), nullptr);
    IMGBITS* b = img->ImgGetBits();
    ASSERT_NE(b, nullptr);
    // 3 x 2 is 6 pixels of 4 bytes each, so byteSize is 24 and rowBytes is 3 * 4 = 12.
    EXPECT_EQ(b->end - b->pixels, 6);
    EXPECT_EQ(b->byteSize, 24u);
    EXPECT_EQ(b->rowBytes, 12u);
    EXPECT_EQ(b->bytesPerPixel, 4u);
    EXPECT_EQ(b->width, 3u);
    EXPECT_EQ(b->height, 2u);
    EXPECT_EQ(b->extra1, 0);
    EXPECT_EQ(b->extra2, 0);
    EXPECT_EQ(b->alpha, 1);
    // 0xFF000000 has full alpha and zero colour, which is the opaque black a new image starts
    // with.
    EXPECT_EQ(Pixels(img.Get()), std::vector<uint32_t>(6, 0xFF000000u));
    EXPECT_EQ(img->ImgGetBits(), b);   // the same record for the image's life
}

TEST_F(ImageTest, RefusedSizes)
{
    // Each pair is refused: a zero side, one side one past kImgMaxSide, both sides at the maximum
    // together, and both sides far past the limit.
    const uint32_t sizes[][2] = {
        {0, 5}, {5, 0}, {kImgMaxSide + 1, 1}, {1, kImgMaxSide + 1}, {kImgMaxSide, kImgMaxSide}, {0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (auto& s : sizes)
        EXPECT_EQ(MakeImage(s[0], s[1]), nullptr) << s[0] << " x " << s[1];
}

TEST_F(ImageTest, Messages)
{
    ObjRef<IImage> img(MakeImage(2, 2));
    EXPECT_EQ(img->ObjDType(), DT_IMAGE);
    EXPECT_EQ(img->Msg(MSG_ObjDeserialize, nullptr), nullptr);
    EXPECT_TRUE(img->ImgIsImage());
    // Ids that only window images answer, and unlisted ids, answer 0.
    for (uint32_t id : std::initializer_list<uint32_t>{MSG_ImgResize, MSG_ImgUpdate, MSG_ImgReleasing, MSG_ImgPresent, MSG_ImgGetDC, 0x7FFu, 0x703u})
        EXPECT_EQ(img->Msg(id, nullptr), nullptr) << std::hex << id;
}

TEST_F(ImageTest, CopyAndClear)
{
    ObjRef<IImage> img(MakeImage(2, 3));
    IMGBITS* b = img->ImgGetBits();
    // Gives every pixel a distinct value (pixel 5 is 0x060C1218), so a copy cannot match by
    // chance.
    for (uint32_t i = 0; i < 6; ++i)
        b->pixels[i] = 0x01020304u * (i + 1);
    for (uint32_t id : std::initializer_list<uint32_t>{MSG_ObjCopy, MSG_ImgCopy}) {
        ObjRef<IImage> copy(static_cast<IImage*>(img->Msg(id, nullptr)));
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_EQ(Pixels(copy.Get()), Pixels(img.Get()));
        // A different pixels pointer shows the copy has its own buffer. The ImgClear check below
        // depends on that.
        EXPECT_NE(copy->ImgGetBits()->pixels, b->pixels);
        EXPECT_EQ(copy->ImgGetBits()->width, 2u);
    }
    // This snapshot is taken before ImgClear. Pixel 5 still holds 0x01020304 * 6 afterwards, which
    // shows it does not share the cleared buffer.
    ObjRef<IImage> copy(MakeImage(img.Get()));
    img->ImgClear();
    EXPECT_EQ(Pixels(img.Get()), std::vector<uint32_t>(6, 0u));
    EXPECT_EQ(copy->ImgGetBits()->pixels[5], 0x01020304u * 6);
}

TEST_F(ImageTest, SerialisedForm)
{
    ObjRef<IImage> img(MakeImage(2, 1));
    img->ImgGetBits()->pixels[0] = 0x11223344;
    img->ImgGetBits()->pixels[1] = 0x80FF0000;
    ObjRef<IArray> stream(MakeArray(0u));
    ASSERT_NE(stream.Get(), nullptr);
    // The layout is width, height, then one 32-bit word per pixel: 2 + 2 words = 16 bytes for a 2
    // x 1 image.
    EXPECT_EQ(img->Msg(MSG_ObjSerialize, stream.Get()), MsgParm(1));
    ASSERT_EQ(stream->ArrayByteSize(), 16u);
    uint32_t words[4];
    std::memcpy(words, stream->ArrayData(), 16);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[2], 0x11223344u);
    EXPECT_EQ(words[3], 0x80FF0000u);

    // The read-back starts at position 0, where the width word was written.
    stream->ArraySetPos(0);
    ObjRef<IImage> back(MakeImage(stream.Get()));
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_EQ(Pixels(back.Get()), Pixels(img.Get()));

    // A stream that ends early, or names a size it cannot hold, gives nothing.
    stream->ArraySetCount(12);
    stream->ArraySetPos(0);
    EXPECT_EQ(MakeImage(stream.Get()), nullptr);
    ObjRef<IArray> huge(MakeArray(0u));
    // This header declares 30000 x 30000 = 900 million pixels and is followed by a single zero
    // word.
    huge->ArrayWrite32(30000);
    huge->ArrayWrite32(30000);
    huge->ArrayWrite32(0);
    huge->ArraySetPos(0);
    EXPECT_EQ(MakeImage(huge.Get()), nullptr);
}

TEST_F(ImageTest, Flatten)
{
    ObjRef<IImage> img(MakeImage(3, 1));
    uint32_t* px = img->ImgGetBits()->pixels;
    px[0] = 0x00123456;   // transparent: the colour alone
    px[1] = 0xFF123456;   // opaque: its own colour
    px[2] = 0x80000000;   // half over white
    // The background's alpha 0x80 appears in every output pixel here. A transparent pixel takes
    // the background colour, an opaque pixel keeps its own colour, and a half pixel blends the
    // two.
    ObjRef<IImage> flat(img->ImgFlatten(0x80FFFFFF));
    ASSERT_NE(flat.Get(), nullptr);
    uint32_t* out = flat->ImgGetBits()->pixels;
    EXPECT_EQ(out[0], 0x80FFFFFFu);
    EXPECT_EQ(out[1], 0x80123456u);
    // 127 * 255 / 255 with exact rounding: (0x80 * 0 + 0x7F * 255 + 128) -> 0x7F
    EXPECT_EQ(out[2], 0x807F7F7Fu);
    EXPECT_EQ(px[0], 0x00123456u);   // the source is unchanged
}

TEST_F(ImageTest, SaveMessages)
{
    ObjRef<IImage> img(MakeImage(4, 3));
    img->ImgGetBits()->pixels[7] = 0x80402010;
    void* block = nullptr;
    uint32_t n = img->ImgSaveMem(u"picture.BMP", &block);
    // BMP size is a 54-byte header plus 4 x 3 pixels x 4 bytes = 48. The extension is matched
    // without regard to case (".BMP").
    ASSERT_EQ(n, 54u + 48u);
    ObjRef<IImage> back(MakeImage(u"x.bmp", block, n));
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_EQ(Pixels(back.Get()), Pixels(img.Get()));
    SysFree(block);

    // The narrow-name saver. For pfimg only a lower bound on the size is checked, and the pixel
    // round trip is checked in full.
    n = img->ImgSaveMemA("picture.pfimg", &block);
    ASSERT_GT(n, 64u);
    ObjRef<IImage> back2(MakeImage(u"x.pfimg", block, n));
    ASSERT_NE(back2.Get(), nullptr);
    EXPECT_EQ(Pixels(back2.Get()), Pixels(img.Get()));
    SysFree(block);

    block = nullptr;
    // An unsupported extension returns 0 and leaves block null. A name with no extension also
    // returns 0.
    EXPECT_EQ(img->ImgSaveMem(u"picture.gif", &block), 0u);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(img->ImgSaveMemA("picture", &block), 0u);
}

} // namespace
