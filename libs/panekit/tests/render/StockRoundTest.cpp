// The stock round images: which resource each kind and index fetch, the
// images the framework's pack carries, and the three ways of drawing them
// (two colours, alpha mask, restore through the saved copy).
#include "BlitFixture.h"

#include <map>

namespace {

// A resource manager that answers every image request with a one-pixel grey
// image whose level is the resource id, and keeps the ids asked for.
class FakeRsc : public IRscMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_RscPtr)
            return nullptr;
        const uint32_t rid = MsgU32(parm);
        asked.push_back(rid);
        if (empty)
            return nullptr;
        ObjRef<IImage>& img = images[rid];
        if (!img) {
            img.Reset(MakeImage(1, 1));
            img->ImgGetBits()->pixels[0] = 0xFF000000u | rid << 16 | rid << 8 | rid;
        }
        return img.Get();
    }

    bool empty = false;   // a manager whose images failed to load
    std::vector<uint32_t> asked;
    std::map<uint32_t, ObjRef<IImage>> images;
};

class StockRoundTest : public BlitFixture {
protected:
    void TearDown() override
    {
        if (pgp[hRscMgr])
            pgp[hRscMgr]->Release();
        pgp[hRscMgr] = nullptr;
        m_fakeImage.Reset();
        BlitFixture::TearDown();
    }

    void Round(const RECT& r, uint32_t c1, uint32_t c2, int32_t kind, int32_t index)
    {
        m_draw->DrawStockRound(r, c1, c2, kind, index);
    }

    // An image in the resource manager's place for every id.
    void UseImage(IImage* img)
    {
        m_fakeImage.Reset(img);
        m_rsc = new FakeRsc();
        for (uint32_t id : {51u, 52u, 61u, 68u, 71u})
            m_rsc->images[id].Reset(MakeImage(m_fakeImage.Get()));
        pgp[hRscMgr] = m_rsc;
    }

    FakeRsc* m_rsc = nullptr;
    ObjRef<IImage> m_fakeImage;
};

TEST_F(StockRoundTest, KindAndIndexChooseTheResource)
{
    auto* rsc = new FakeRsc();
    pgp[hRscMgr] = rsc;
    const struct Case {
        int32_t kind, index;
        uint32_t id;
    } cases[] = {
        {-10, 1, 71}, {-10, 6, 76}, {-10, 9, 71},  {-10, 0, 71},  {-10, -1, 71},
        {0, 3, 68},   {3, 99, 68},  {2, -5, 68},
        {4, 1, 61},   {6, 4, 64},   {5, 2, 62},    {4, 5, 61},    {6, 0, 61},
        {7, 1, 51},   {7, 6, 56},   {-1, 3, 53},   {-9, 7, 51},   {-11, 4, 54}, {1000, 0, 51},
    };
    const RECT r{1, 1, 3, 2};
    for (const Case& c : cases) {
        Paint(0xFF0000FF);
        rsc->asked.clear();
        Round(r, ValueOf(0xFF000000), ValueOf(0xFFFFFFFF), c.kind, c.index);
        EXPECT_EQ(rsc->asked, std::vector<uint32_t>{c.id}) << c.kind << " " << c.index;
        // Black to white by the image's grey: the level read back is the id.
        const uint32_t grey = 0xFF000000u | c.id << 16 | c.id << 8 | c.id;
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x) {
                const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
                ASSERT_EQ(Px(x, y), inside ? grey : 0xFF0000FFu) << c.kind << " " << c.index << " at " << x << "," << y;
            }
    }
}

TEST_F(StockRoundTest, NothingIsDrawnWithoutTheImage)
{
    const RECT r{0, 0, 5, 5};
    Paint(0xFF0000FF);
    m_draw->DrawSaveBits();
    m_draw->DrawSetBlendMode(2);
    for (int withManager = 0; withManager <= 1; ++withManager) {
        if (withManager) {
            auto* rsc = new FakeRsc();
            rsc->empty = true;
            pgp[hRscMgr] = rsc;
        }
        Round(r, 0xFF000000, 0xFFFFFFFF, 7, 1);
        m_draw->DrawStockRoundMask(r, 7, 1);
        m_draw->DrawStockRoundRestore(r, 7, 1);
        EXPECT_EQ(Snapshot(), std::vector<uint32_t>(kW * kH, 0xFF0000FF)) << withManager;
        EXPECT_EQ(m_draw->DrawGetBlendMode(), 2u);
    }
    EXPECT_EQ(static_cast<FakeRsc*>(pgp[hRscMgr])->asked, (std::vector<uint32_t>{51, 51, 51}));
}

TEST_F(StockRoundTest, MaskMultipliesTheAlphaUnderTheRectangle)
{
    UseImage(Pixels(2, 1, {0x80FFFFFF, 0xFFFFFFFF}).Detach());
    const uint32_t below = 0xFF4080C0;
    Paint(below);
    m_draw->DrawSetBlendMode(2);
    const RECT r{0, 0, 1, 0};
    m_draw->DrawStockRoundMask(r, 7, 1);
    const uint32_t a = Div255(255 * 0x80);
    EXPECT_EQ(Px(0, 0), a << 24 | (a * 0x40 / 255) << 16 | (a * 0x80 / 255) << 8 | (a * 0xC0 / 255));
    EXPECT_EQ(Px(1, 0), below) << "an opaque image pixel keeps the pixel";
    EXPECT_EQ(Px(0, 1), below) << "outside the rectangle";
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 2u);
    // Recolouring is off again: an opaque pixel is stored as it is.
    m_draw->DrawSetFillColor(ValueOf(0xFF010203));
    m_draw->DrawFillRect(RECT{2, 2, 2, 2});
    EXPECT_EQ(Px(2, 2), 0xFF010203u);
}

// Under a plain rectangle clip the mask is multiplied a span at a time;
// with an exclusion anywhere every pixel goes through the writer. Both must
// leave the same pixels: opaque, translucent and clear image pixels over
// opaque, translucent and clear (but coloured) pixels, stretched, dimmed or
// not.
TEST_F(StockRoundTest, MaskWritesTheSamePixelsSpanBySpanAndPixelByPixel)
{
    UseImage(Pixels(3, 2, {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF, 0x01FFFFFF, 0xFFFFFFFF, 0xFE000000}).Detach());
    const RECT far{1000, 1000, 1001, 1001};
    const RECT r{-1, 1, 6, 6};
    for (int dim = 0; dim <= 1; ++dim) {
        std::vector<uint32_t> results[2], before;
        for (int viaWriter = 0; viaWriter <= 1; ++viaWriter) {
            IMGBITS* b = m_image->ImgGetBits();
            const uint32_t below[] = {0xFF4080C0u, 0x80336699u, 0x00123456u, 0x01FFFFFFu,
                                      0xFE010203u, 0x7F000000u, 0xFFFFFFFFu};
            for (uint32_t* p = b->pixels; p != b->end; ++p)
                *p = below[size_t(p - b->pixels) % std::size(below)];
            m_draw->DrawClipReset(int32_t(W()), int32_t(H()));
            if (viaWriter)
                m_draw->DrawClipExcludeRect(far);
            GPObj<IPaletteMgr>(hPaletteMgr)->Msg(dim ? MSG_PalDimOn : MSG_PalDimOff, nullptr);
            before = Snapshot();
            m_draw->DrawStockRoundMask(r, 7, 1);
            results[viaWriter] = Snapshot();
        }
        GPObj<IPaletteMgr>(hPaletteMgr)->Msg(MSG_PalDimOff, nullptr);
        ASSERT_EQ(results[0], results[1]) << "dim " << dim;
        EXPECT_NE(results[0], before) << "dim " << dim;
    }
}

TEST_F(StockRoundTest, RestoreBringsBackTheSavedCopyOutsideTheOpaqueParts)
{
    UseImage(Pixels(2, 2, {0x00FFFFFF, 0xFFFFFFFF, 0x80FFFFFF, 0xFFFFFFFF}).Detach());
    const uint32_t saved = 0xFF102030;
    const uint32_t live = 0xFFA0B0C0;
    Paint(saved);
    m_draw->DrawSaveBits();
    Paint(live);
    m_draw->DrawSetBlendMode(1);
    const RECT r{2, 2, 3, 3};
    m_draw->DrawStockRoundRestore(r, -10, 1);
    EXPECT_EQ(Px(2, 2), saved);
    EXPECT_EQ(Px(3, 2), live);
    const uint32_t mixed = 0xFF000000u | Div255(0x80 * 0xA0 + 0x7F * 0x10) << 16 | Div255(0x80 * 0xB0 + 0x7F * 0x20) << 8 |
                           Div255(0x80 * 0xC0 + 0x7F * 0x30);
    EXPECT_EQ(Px(2, 3), mixed);
    EXPECT_EQ(Px(3, 3), live);
    EXPECT_EQ(Px(1, 1), live);
    EXPECT_EQ(m_draw->DrawGetBlendMode(), 1u);
}

// Under a rectangle clip a stretched restore finds the runs of clear,
// opaque and translucent pixels once per source row and restores a run at a
// time, opaque pixels below only read; with an exclusion anywhere every
// pixel goes through the writer. Both must leave the same pixels, for a
// glow-like image (clear corners, translucent edges, an opaque middle) and
// one of mixed alphas, stretched over rectangles larger and smaller than the
// image and partly outside it, clipped to the whole image or a part.
TEST_F(StockRoundTest, RestoreWritesTheSamePixelsRunByRunAndPixelByPixel)
{
    Bind(53, 23);
    const std::vector<uint32_t> glow = {
        0x00FFFFFF, 0x40FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x40FFFFFF, 0x00FFFFFF,
        0x40FFFFFF, 0xC0FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xC0FFFFFF, 0x40FFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
        0x40FFFFFF, 0xC0FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xC0FFFFFF, 0x40FFFFFF,
        0x00FFFFFF, 0x40FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x40FFFFFF, 0x00FFFFFF,
    };
    const std::vector<uint32_t> mixed = {
        0x00000000, 0x01102030, 0xFE102030, 0xFF000000, 0x80FFFFFF,
        0xFFFFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x7F000000, 0xFF102030,
        0xFF000000, 0xFF000000, 0x02000000, 0x00000000, 0xFFFFFFFF,
    };
    const struct Source {
        const char* name;
        uint32_t w, h;
        const std::vector<uint32_t>& pixels;
    } sources[] = {{"glow", 6, 6, glow}, {"mixed", 5, 3, mixed}};
    const RECT rects[] = {{1, 1, 50, 20}, {3, 2, 6, 4}, {-4, -3, 30, 12}, {40, 15, 70, 40}, {7, 7, 7, 7}};
    const RECT clips[] = {{0, 0, 52, 22}, {5, 3, 44, 18}};
    const RECT far{1000, 1000, 1001, 1001};
    // Mostly opaque pixels below, every eleventh translucent, so that some
    // blocks are opaque already and some are not; the saved copy differs.
    auto paint = [&](uint32_t seed) {
        IMGBITS* b = m_image->ImgGetBits();
        for (uint32_t* p = b->pixels; p != b->end; ++p) {
            const uint32_t i = uint32_t(p - b->pixels);
            *p = (i % 11 == 0 ? 0x60000000u : 0xFF000000u) | ((i * seed) & 0xFFFFFFu);
        }
    };
    for (const Source& src : sources) {
        UseImage(Pixels(src.w, src.h, src.pixels).Detach());
        for (const RECT& r : rects)
            for (const RECT& clip : clips) {
                std::vector<uint32_t> results[2], before;
                for (int viaWriter = 0; viaWriter <= 1; ++viaWriter) {
                    paint(0x0A1B2C);
                    m_draw->DrawSaveBits();
                    paint(0x3D4E5F);
                    before = Snapshot();
                    m_draw->DrawClipReset(int32_t(W()), int32_t(H()));
                    m_draw->DrawClipRect(clip);
                    if (viaWriter)
                        m_draw->DrawClipExcludeRect(far);
                    m_draw->DrawStockRoundRestore(r, 7, 1);
                    results[viaWriter] = Snapshot();
                }
                ASSERT_EQ(results[0], results[1]) << src.name << " over " << r.left << "," << r.top << " clip "
                                                  << clip.left;
                // The image's top-left pixel is clear: its place shows the saved copy.
                if (&clip == &clips[0]) {
                    EXPECT_NE(results[0], before) << src.name << " over " << r.left << "," << r.top;
                }
            }
        pgp[hRscMgr]->Release();
        pgp[hRscMgr] = nullptr;
    }
}

// The framework's pack carries every stock image: white rounded shapes,
// mostly clear in the corners and opaque along the middle of their edges.
TEST_F(StockRoundTest, ThePackCarriesTheStockImages)
{
    DbInitMasterList();
    pgp[hXPMgr] = MakeXPMgr();
    pgp[hPackMgr] = MakePackMgr();
    MakeRscMgr();
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    ASSERT_TRUE(rsc);
    const struct Case {
        uint32_t id;
        bool ring;   // clear inside
        bool squareBottom;
    } cases[] = {
        {51, false, false}, {52, false, false}, {53, false, false}, {54, false, false}, {55, false, false},
        {56, false, false}, {61, false, false}, {62, false, false}, {63, false, false}, {64, false, false},
        {68, false, true},  {71, true, false},  {72, true, false},  {73, true, false},  {74, true, false},
        {75, true, false},  {76, true, false},
    };
    for (const Case& c : cases) {
        auto* img = static_cast<IImage*>(rsc->RscPtr(c.id));
        ASSERT_TRUE(img) << c.id;
        const IMGBITS* b = img->ImgGetBits();
        ASSERT_EQ(b->width % 2, 0u) << c.id;
        auto at = [&](uint32_t x, uint32_t y) { return b->pixels[(b->height - 1 - y) * b->width + x]; };
        // A corner pixel is mostly clear, even at the smallest radius.
        EXPECT_LT(at(0, 0) >> 24, 128u) << c.id;
        if (c.squareBottom) {
            EXPECT_EQ(at(b->width - 1, b->height - 1) >> 24, 255u) << c.id;
        } else {
            EXPECT_LT(at(b->width - 1, b->height - 1) >> 24, 128u) << c.id;
        }
        EXPECT_EQ(at(b->width / 2, 0) >> 24, 255u) << c.id;
        EXPECT_EQ(at(b->width / 2, b->height / 2) >> 24, c.ring ? 0u : 255u) << c.id;
    }

    // Drawn into a button: the middle takes the second colour, the corner is
    // left alone and the stretched middle column keeps the top edge opaque.
    Bind(30, 20);
    Paint(0xFF0000FF);
    const uint32_t c2 = 0xFF30C060;
    Round(RECT{2, 2, 29, 17}, ValueOf(0xFF000000), ValueOf(c2), 7, 3);
    EXPECT_EQ(Px(2, 2), 0xFF0000FFu);
    EXPECT_EQ(Px(15, 10), c2);
    EXPECT_EQ(Px(15, 2), c2);
    EXPECT_EQ(Px(15, 1), 0xFF0000FFu);

    pgp[hRscMgr]->Release();
    pgp[hRscMgr] = nullptr;
    pgp[hPackMgr]->Release();
    pgp[hXPMgr]->Release();
    pgp[hDbMasterList]->Release();
}

}  // namespace
