// The bitmap kind: how it lays its image out on a recording renderer and
// on the real one, which files a stored name may reach, reloading after a
// change, and its records.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../tables/TablesFixture.h"
#include "FillEngineDouble.h"
#include "fills/CKvwFStyle4.h"
#include "fills/FStyleMakers.h"
#include "fills/FillImageFile.h"
#include "hostkit/Utf.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// Formats a RECT as left,top,right,bottom so that recorded calls can be compared as plain strings.
std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom);
}

// A renderer that notes the images it is asked to draw.
class BitmapDraw : public KvwRecorder {
public:
    BitmapDraw()
    {
        // The recorder calls the hook for each message; only the two image messages are noted and
        // answered true, and every other id gets false.
        hook = [this](uint32_t id, void* parm, void**) {
            if (id == MSG_DrawImage) {
                auto* m = static_cast<MSGS_DrawImage*>(parm);
                calls.push_back("at " + std::to_string(m->x) + "," + std::to_string(m->y));
                return true;
            }
            if (id == MSG_DrawImageBlend) {
                auto* m = static_cast<MSGS_DrawImageBlend*>(parm);
                // The " from " part is added only when a source rectangle is passed, so a blend of
                // the whole image and a cropped cover blend read differently.
                calls.push_back("blend " + RectText(*m->dest) + (m->src ? " from " + RectText(*m->src) : ""));
                return true;
            }
            return false;
        };
    }
    std::vector<std::string> calls;
};

class BitmapEngine : public IGeoProc {
public:
    // Answers only these four messages, and returns nullptr for every other id, including after it
    // stores a line weight.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPGetDraw)
            return draw;
        if (id == MSG_GPWorldToDev2)
            return FlatWorldToDev2(parm);
        // The device rectangle is reported only when device is set; the tiling test turns it on to
        // bound the copies.
        if (id == MSG_CtlGetRect)
            return device ? &deviceRect : nullptr;
        if (id == MSG_GPSetLineWeight)
            weight = MsgU32(parm);
        return nullptr;
    }
    IMObject* draw = nullptr;
    bool device = false;
    RECT deviceRect{0, 0, 99, 99};
    // Starts at 99 so that a later set to zero can be told apart from the initial value.
    uint32_t weight = 99;
};

class BitmapFillTest : public TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        engine.draw = &draw;
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/kvbmpfillXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root + "/drawings";
        // Creates the drawings folder and its subfolder a; the subfolder holds below.bmp in the
        // folder test.
        std::filesystem::create_directories(folder + "/a");
        // Naming the document inside folder places the drawing there, and stored image names are
        // looked up beside it.
        doc->DocSetName(hk::Utf8ToUtf16(folder + "/plan.kvw").c_str());
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing if the folder cannot be removed.
        std::filesystem::remove_all(root, ec);
        TablesFixture::TearDown();
    }
    // Adds a bitmap fill style named B with the given stored file name and fill type; by default
    // the name is empty and the type is cover.
    IMObject* Style(const char16_t* file = u"", uint32_t type = FSTYLEBMP_COVER)
    {
        MSGS_FStyleAdd m{FSTYLE_BITMAP, u"B", 0};
        auto* s = static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m));
        Rec(s).imageFile->StrSet(file);
        Rec(s).fillType = type;
        return s;
    }
    // Returns the style's record by reference, so the tests read and write its fields directly.
    static FSTYLEREC_BITMAP& Rec(IMObject* s) { return *static_cast<FSTYLEREC_BITMAP*>(s->Msg(MSG_FStyleGetRec, nullptr)); }
    static void GiveImage(IMObject* s, uint32_t w, uint32_t h)
    {
        // Releases any image already held before putting the new one in its place.
        if (Rec(s).image)
            Rec(s).image->Release();
        Rec(s).image = MakeImage(w, h);
    }
    uint32_t Paint(IMObject* s, RECT r)
    {
        // The rectangle goes over as four ints in left, top, right, bottom order.
        int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
        MSGS_FStylePaint m{&engine, rect};
        return MsgU32(s->Msg(MSG_FStylePaint, &m));
    }
    static void SaveImage(const std::string& path, uint32_t w, uint32_t h)
    {
        ObjRef<IImage> img(MakeImage(w, h));
        ASSERT_TRUE(img);
        ASSERT_TRUE(img->ImgSaveFile(hk::Utf8ToUtf16(path).c_str()));
    }
    // Gives 0 when no image is loaded, so a case can check that nothing was read.
    static uint32_t WidthOf(IMObject* s) { return Rec(s).image ? Rec(s).image->ImgGetBits()->width : 0; }

    BitmapEngine engine;
    BitmapDraw draw;
    std::string root;
    std::string folder;
};

TEST_F(BitmapFillTest, EachFillTypeLaysTheImageOutItsOwnWay)
{
    // Each case paints one style with an image of iw by ih into rectangle r, whose right and
    // bottom are inclusive. For fit to the height, the 200 by 100 rectangle gets a 100 by 100
    // image scaled to its height and centred: (200 - 100) / 2 = 50, giving 50..149. For cover of
    // another size, the 100 by 50 rectangle keeps the 300 by 100 image's full height and takes 200
    // columns centred: (300 - 200) / 2 = 50, giving source 50..249.
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t iw, ih;
        RECT r;
        std::vector<std::string> calls;
    } const cases[] = {
        {"stretch", FSTYLEBMP_STRETCH, 10, 10, {0, 0, 99, 49}, {"blend 0,0,99,49"}},
        {"fit to the height", FSTYLEBMP_FIT, 100, 100, {0, 0, 199, 99}, {"blend 50,0,149,99"}},
        {"fit to the width", FSTYLEBMP_FIT, 100, 100, {0, 0, 99, 199}, {"blend 0,50,99,149"}},
        {"cover cuts columns", FSTYLEBMP_COVER, 100, 50, {0, 0, 99, 99}, {"blend 0,0,99,99 from 25,0,74,49"}},
        {"cover cuts rows", FSTYLEBMP_COVER, 50, 100, {0, 0, 99, 99}, {"blend 0,0,99,99 from 0,25,49,74"}},
        {"cover of another size", FSTYLEBMP_COVER, 300, 100, {10, 10, 109, 59}, {"blend 10,10,109,59 from 50,0,249,99"}},
        {"copy", FSTYLEBMP_COPY, 10, 10, {5, 7, 99, 49}, {"at 5,7"}},
        {"tile 4 by 3", FSTYLEBMP_TILE, 30, 20, {0, 0, 99, 49},
            {"at 0,0", "at 30,0", "at 60,0", "at 90,0", "at 0,20", "at 30,20", "at 60,20", "at 90,20", "at 0,40",
                "at 30,40", "at 60,40", "at 90,40"}},
        {"unknown type", 9, 10, 10, {0, 0, 99, 49}, {}},
        {"rectangle without pixels", FSTYLEBMP_STRETCH, 10, 10, {50, 0, 10, 49}, {}},
    };
    // Tile with a 30 by 20 image over 0..99 by 0..49 starts columns at 0, 30, 60, 90 and rows at
    // 0, 20, 40, making 12 copies. Type 9 and a rectangle whose left lies past its right draw
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw.calls.clear();
        IMObject* s = Style(u"", c.type);
        GiveImage(s, c.iw, c.ih);
        // Every case holds an image, so the answer is 1 even when nothing is drawn.
        EXPECT_EQ(Paint(s, c.r), 1u);
        EXPECT_EQ(draw.calls, c.calls);
    }
}

// A huge rectangle (a close zoom on a large shape) tiles only the device.
TEST_F(BitmapFillTest, TilingWalksOnlyTheCopiesOverTheDevice)
{
    // The device rectangle 0..99 is 100 pixels each way, so a 1 by 1 image makes 100 * 100 copies,
    // and the first lies at 0,0 although the rectangle starts at -2000000000.
    engine.device = true;
    IMObject* s = Style(u"", FSTYLEBMP_TILE);
    GiveImage(s, 1, 1);
    EXPECT_EQ(Paint(s, {-2000000000, -2000000000, 2000000000, 2000000000}), 1u);
    EXPECT_EQ(draw.calls.size(), 100u * 100u);
    EXPECT_EQ(draw.calls.front(), "at 0,0");
}

TEST_F(BitmapFillTest, AStyleWithoutAnImageAnswersZeroAndPaintsNothing)
{
    // An empty name and a name with no file behind it both answer 0.
    for (const char16_t* file : {u"", u"missing.png"}) {
        draw.calls.clear();
        EXPECT_EQ(Paint(Style(file), {0, 0, 9, 9}), 0u);
        EXPECT_TRUE(draw.calls.empty());
    }
    // With a null rectangle, the answer expected is 1 even though no x.png exists.
    int32_t* none = nullptr;
    MSGS_FStylePaint m{&engine, none};
    EXPECT_EQ(MsgU32(Style(u"x.png")->Msg(MSG_FStylePaint, &m)), 1u);
}

TEST_F(BitmapFillTest, OnlyTheLastComponentOfAStoredNameIsUsed)
{
    // Both slash kinds separate components, one leading # is dropped (## keeps one), a drive
    // prefix such as c: goes, and ".", "dir/..", "dir/" and "#" leave no leaf.
    struct Case {
        const char16_t* stored;
        std::u16string leaf;
    } const cases[] = {
        {u"a.png", u"a.png"},
        {u"C:\\old\\place\\A.BMP", u"A.BMP"},
        {u"../a.png", u"a.png"},
        {u"a/b.png", u"b.png"},
        {u"#LEAVES.BMP", u"LEAVES.BMP"},
        {u"##x.png", u"#x.png"},
        {u"/dev/zero", u"zero"},
        {u"c:x.png", u"x.png"},
        {u"", u""},
        {u".", u""},
        {u"dir/..", u""},
        {u"dir/", u""},
        {u"#", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillImageLeaf(c.stored), c.leaf) << hk::Utf16ToUtf8(c.stored);
}

// Names from a drawing reach only its own folder and the resources: files
// elsewhere, FIFOs and oversized files are not read.
TEST_F(BitmapFillTest, ImagesAreReadOnlyFromTheDrawingsFolderAndOnlyPlainSmallFiles)
{
    // Images are placed beside the drawing, in mixed case, one folder up and one folder down, next
    // to a FIFO and an oversized file.
    SaveImage(folder + "/beside.bmp", 3, 2);
    SaveImage(folder + "/Mixed.BMP", 5, 2);
    SaveImage(root + "/above.bmp", 3, 2);
    SaveImage(folder + "/a/below.bmp", 3, 2);
    ASSERT_EQ(::mkfifo((folder + "/pipe.bmp").c_str(), 0600), 0);
    {
        std::FILE* big = std::fopen((folder + "/big.bmp").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        // 65 << 20 is 68157440 bytes; ftruncate extends the file without writing its contents.
        ASSERT_EQ(::ftruncate(::fileno(big), 65 << 20), 0);
        std::fclose(big);
    }
    struct Case {
        const char16_t* stored;
        uint32_t answer;
        uint32_t width;
    } const cases[] = {
        {u"beside.bmp", 1, 3},
        {u"D:\\elsewhere\\beside.bmp", 1, 3},
        {u"mixed.bmp", 1, 5},
        {u"../above.bmp", 0, 0},
        {u"a/below.bmp", 0, 0},
        {u"pipe.bmp", 0, 0},
        {u"big.bmp", 0, 0},
        {u"..", 0, 0},
    };
    // The Windows-style path reduces to beside.bmp and is found beside the drawing, and mixed.bmp
    // finds Mixed.BMP. The ../ and a/ names reduce to leaves that are not in the folder, so they
    // answer 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(hk::Utf16ToUtf8(c.stored));
        IMObject* s = Style(c.stored, FSTYLEBMP_COPY);
        EXPECT_EQ(Paint(s, {0, 0, 9, 9}), c.answer);
        EXPECT_EQ(WidthOf(s), c.width);
    }
}

// Found neither beside the drawing nor in the resource folder, it comes
// from the framework's pack.
TEST_F(BitmapFillTest, TheDefaultImageComesWithTheProgram)
{
    // A fresh pack manager is swapped in for this test; it is released and the kept one put back
    // at the end.
    IMObject* kept = pgp[hPackMgr];
    pgp[hPackMgr] = MakePackMgr();
    IMObject* s = Style(u"#LEAVES.BMP", FSTYLEBMP_COPY);
    EXPECT_EQ(Paint(s, {0, 0, 9, 9}), 1u);
    EXPECT_EQ(WidthOf(s), 64u);
    // The guard turns a missing image into a failed expectation instead of a null dereference.
    if (Rec(s).image) {
        EXPECT_EQ(Rec(s).image->ImgGetBits()->height, 64u);
    }
    pgp[hPackMgr]->Release();
    pgp[hPackMgr] = kept;
}

TEST_F(BitmapFillTest, TheImageIsKeptUntilTheStyleChanges)
{
    SaveImage(folder + "/p.bmp", 3, 2);
    IMObject* s = Style(u"p.bmp", FSTYLEBMP_COPY);
    ASSERT_EQ(Paint(s, {0, 0, 9, 9}), 1u);
    EXPECT_EQ(WidthOf(s), 3u);
    // Overwriting the file does not change the image already held: the width stays 3 until
    // MSG_EntDataChanged drops the image, and the next paint reloads it at 7.
    SaveImage(folder + "/p.bmp", 7, 2);
    Paint(s, {0, 0, 9, 9});
    EXPECT_EQ(WidthOf(s), 3u);
    s->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_EQ(Rec(s).image, nullptr);
    Paint(s, {0, 0, 9, 9});
    EXPECT_EQ(WidthOf(s), 7u);
}

TEST_F(BitmapFillTest, FillingPaintsTheBoxInDevicePixelsAndSamplesUseAZeroPen)
{
    IMObject* s = Style(u"", FSTYLEBMP_STRETCH);
    GiveImage(s, 4, 4);
    // The expected blend 2,3,9,6 shows the y values negated by FlatWorldToDev2 on the way to
    // device pixels.
    GPOINT2D box[2] = {{2, -3}, {9, -6}};
    MSGS_FStyleFill fill{&engine, box};
    s->Msg(MSG_FStyleFill, &fill);
    int32_t rect[4] = {0, 0, 15, 7};
    MSGS_GCtlSampleDraw sample{&engine, rect};
    s->Msg(MSG_GCtlSampleDraw, &sample);
    EXPECT_EQ(draw.calls, (std::vector<std::string>{"blend 2,3,9,6", "blend 0,0,15,7"}));
    // The sample draw leaves the line weight at 0, down from the initial 99.
    EXPECT_EQ(engine.weight, 0u);
    // The sample name is the resource text for the bitmap kind, then " : ", then the style's name
    // B.
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(s->Msg(MSG_GCtlSampleName, nullptr))),
        std::u16string(RscText(FSTYLETEXT_BITMAP)) + u" : B");
    EXPECT_EQ(s->Msg(MSG_GCtlSampleWidth, nullptr), nullptr);
    EXPECT_EQ(AskU32(s, MSG_FStyleUsesColor), 1u);
}

TEST_F(BitmapFillTest, RecordsComeBackAtEveryLayoutAndCopiesLoadTheirOwnImage)
{
    IMObject* s = Style(u"tile.png", FSTYLEBMP_TILE);
    Rec(s).keptWord1 = 5;
    Rec(s).keptWord2 = 6;
    Rec(s).kept1 = 1.5;
    Rec(s).kept2 = -2.5;
    GiveImage(s, 2, 2);
    EXPECT_EQ(AskU32(s, MSG_DocRecSize, MsgParm(49)) - 5 - 4, 25u + 18u);
    // Both versions bring back the name, type and kept fields. The image itself is not stored, so
    // each read-back style holds none.
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        IMObject* back = nullptr;
        for (IMObject* e : Entries(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES))))
            if (AskU32(e, MSG_FStyleGetKind) == FSTYLE_BITMAP)
                back = e;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::u16string(Rec(back).imageFile->StrText()), u"tile.png");
        EXPECT_EQ(Rec(back).fillType, FSTYLEBMP_TILE);
        EXPECT_EQ(Rec(back).keptWord1, 5u);
        EXPECT_EQ(Rec(back).keptWord2, 6u);
        EXPECT_EQ(Rec(back).kept1, 1.5);
        EXPECT_EQ(Rec(back).kept2, -2.5);
        EXPECT_EQ(Rec(back).image, nullptr);
    }
    // A duplicate keeps the fields but holds no image, while MakeNamedKvwFStyle4 gives the named
    // copy an image of its own, a different object from the source's.
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(s->Msg(MSG_EntDuplicate, &dup));
    EXPECT_EQ(Rec(copy).image, nullptr);
    EXPECT_EQ(Rec(copy).kept2, -2.5);
    IMObject* named = MakeNamedKvwFStyle4(doc, fills, u"N", 0, s);
    ASSERT_NE(Rec(named).image, nullptr);
    EXPECT_NE(Rec(named).image, Rec(s).image);
    EXPECT_EQ(std::u16string(Rec(named).imageFile->StrText()), u"tile.png");
}

TEST_F(BitmapFillTest, AVersion24RecordReadsTheTypeAndTheNameAfterTheUnusedByte)
{
    // The old record is a type byte (1, expected back as tile), a byte that is skipped, and then
    // the zero-terminated name; the kept fields stay zero.
    std::string file = "tile.bmp";
    LeBytes data;
    data.U8(1);
    data.U8(0xEE);
    for (char ch : file)
        data.U8(static_cast<uint8_t>(ch));
    data.U8(0);
    CKvwFile* d = ReadInto(OldFillDrawing(20, OldFillEntry(2, 5, "Old", data.bytes)));
    IMObject* old = Entries(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES))).front();
    ASSERT_EQ(AskU32(old, MSG_FStyleGetKind), FSTYLE_BITMAP);
    EXPECT_EQ(Rec(old).fillType, FSTYLEBMP_TILE);
    EXPECT_EQ(std::u16string(Rec(old).imageFile->StrText()), u"tile.bmp");
    EXPECT_EQ(Rec(old).keptWord1, 0u);
    EXPECT_EQ(Rec(old).kept1, 0.0);
}

// The real renderer: a copied 2 x 2 image lands on its pixels and nowhere else.
TEST_F(BitmapFillTest, ACopiedImageLandsOnTheRenderersPixels)
{
    pgp[hPaletteMgr] = nullptr;
    ObjRef<IBkImage> img(MakeMemDrawImage(8, 8, nullptr));
    ASSERT_TRUE(img);
    ObjRef<IDraw> real(MakeDraw(img.Get()));
    ASSERT_TRUE(real);
    // The whole 8 by 8 image is made white first, so every untouched pixel reads 0xFFFFFFFF.
    real->DrawSetFillColor(0xFFFFFFFF);
    RECT all{0, 0, 7, 7};
    real->DrawFillRect(all);
    engine.draw = real.Get();
    IMObject* s = Style(u"", FSTYLEBMP_COPY);
    GiveImage(s, 2, 2);
    IMGBITS* src = Rec(s).image->ImgGetBits();
    // All four source pixels are set to 0xFF0000FF, the colour the covered pixels must show.
    for (uint32_t i = 0; i < 4; ++i)
        src->pixels[i] = 0xFF0000FF;
    // A 2 by 2 copy at 3,4 covers x 3..4 and y 4..5, matching the inside test below.
    EXPECT_EQ(Paint(s, {3, 4, 7, 7}), 1u);
    const IMGBITS* bits = img->ImgGetBits();
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // Rows are indexed from the bottom, so screen row y is read at height - 1 - y.
            uint32_t px = bits->pixels[(bits->height - 1 - uint32_t(y)) * bits->width + uint32_t(x)];
            bool inside = x >= 3 && x < 5 && y >= 4 && y < 6;
            EXPECT_EQ(px, inside ? 0xFF0000FFu : 0xFFFFFFFFu) << x << "," << y;
        }
}

} // namespace
