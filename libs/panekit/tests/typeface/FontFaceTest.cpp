// Faces of real font files measured and rendered against the TrueType
// engine's own numbers, through the process-wide glyph cache.
#include "TypefaceFixture.h"

namespace {

class FontFaceTest : public TypefaceFixture {
protected:
    void SetUp() override
    {
        TypefaceFixture::SetUp();
        m_face = Face(u"DejaVuSans.ttf");
        ASSERT_NE(m_face, nullptr);
    }

    IFontFace2* m_face = nullptr;
};

// A renderer double that keeps the coverage masks it is asked to blend.
class MaskRecorder : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawMask)
            masks.push_back(*static_cast<MSGS_DrawMask*>(parm));
        return nullptr;
    }
    std::vector<MSGS_DrawMask> masks;
};

TEST_F(FontFaceTest, AdvancesAndBitmapsAreTheEnginesAtEverySizeAndAngle)
{
    EngineFace engine(kDejaVuFolder + "DejaVuSans.ttf");
    ASSERT_TRUE(engine.Ok());
    struct Case { char16_t ch; uint16_t size; uint16_t angle; } cases[] = {
        {u'A', 12, 0}, {u'g', 20, 0}, {u'W', 33, 0}, {u'\x00e9', 16, 0},
        {u'A', 24, 900}, {u'g', 18, 1800}, {u'k', 30, 2700}, {u'M', 40, 450}, {u'y', 14, 3300},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << char(t.ch) << " size " << t.size << " angle " << t.angle);
        const GLYPHKEY key = Key(m_face, t.ch, t.size, t.angle);
        GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&key);
        ASSERT_NE(m, nullptr);
        FT_GlyphSlot slot = engine.Load(t.ch, t.size, t.angle, true);
        EXPECT_EQ(m->glyphIndex, FT_Get_Char_Index(engine.Face(), t.ch));
        // The engine turns the 26.6 advance, the face the 16.16 one: they
        // may part in the last 1/64 pixel at odd angles.
        EXPECT_NEAR(m->advanceX, slot->advance.x, t.angle % 900 ? 1 : 0);
        EXPECT_NEAR(m->advanceY, slot->advance.y, t.angle % 900 ? 1 : 0);

        GLYPHBITMAP* b = m_face->FaceRenderGlyph(m);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->left, slot->bitmap_left);
        EXPECT_EQ(b->top, int32_t(t.size) - slot->bitmap_top);
        EXPECT_EQ(uint32_t(b->rows), slot->bitmap.rows);
        EXPECT_EQ(uint32_t(b->width), slot->bitmap.width);
        EXPECT_EQ(b->byteSize, uint32_t(b->pitch * b->rows) + 32);
        EXPECT_EQ(BitmapRows(b), EngineFace::Rows(slot->bitmap));
        m_face->FaceReleaseBitmap(b);
    }
}

// A render reuses the glyph its measure loaded only when nothing was loaded
// in between: each pair differs in size, angle or glyph only, the second is
// measured before the first is rendered, and both must still be their own.
TEST_F(FontFaceTest, RendersAfterAnotherMeasureAreTheEngines)
{
    EngineFace engine(kDejaVuFolder + "DejaVuSans.ttf");
    ASSERT_TRUE(engine.Ok());
    struct Case { char16_t ch; uint16_t size; uint16_t angle; };
    const Case pairs[][2] = {
        {{u'A', 12, 0}, {u'A', 16, 0}},
        {{u'B', 16, 0}, {u'B', 16, 900}},
        {{u'g', 20, 450}, {u'g', 20, 0}},
        {{u'Q', 22, 1800}, {u'Q', 22, 2700}},
        {{u'C', 14, 0}, {u'D', 14, 0}},
        {{u'E', 18, 300}, {u'F', 18, 300}},
    };
    for (const auto& pair : pairs) {
        for (const Case& t : pair) {
            const GLYPHKEY key = Key(m_face, t.ch, t.size, t.angle);
            ASSERT_NE(m_face->FaceMeasureGlyph(&key), nullptr);
        }
        for (const Case& t : pair) {
            SCOPED_TRACE(testing::Message() << char(t.ch) << " size " << t.size << " angle " << t.angle);
            // Measured again for the record: the cache may have moved it.
            const GLYPHKEY key = Key(m_face, t.ch, t.size, t.angle);
            GLYPHBITMAP* b = m_face->FaceRenderGlyph(m_face->FaceMeasureGlyph(&key));
            ASSERT_NE(b, nullptr);
            FT_GlyphSlot slot = engine.Load(t.ch, t.size, t.angle, true);
            EXPECT_EQ(b->left, slot->bitmap_left);
            EXPECT_EQ(b->top, int32_t(t.size) - slot->bitmap_top);
            EXPECT_EQ(BitmapRows(b), EngineFace::Rows(slot->bitmap));
            m_face->FaceReleaseBitmap(b);
        }
    }
}

TEST_F(FontFaceTest, AQuarterTurnPointsTheAdvanceUp)
{
    const GLYPHKEY flat = Key(m_face, u'H', 20);
    const GLYPHKEY up = Key(m_face, u'H', 20, 900);
    const int32_t width = m_face->FaceMeasureGlyph(&flat)->advanceX;
    GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&up);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->advanceX, 0);
    EXPECT_EQ(m->advanceY, width);
    EXPECT_GT(width, 0);
}

TEST_F(FontFaceTest, MeasuringAgainAnswersTheCachedRecord)
{
    const GLYPHKEY key = Key(m_face, u'Q', 22);
    GLYPHMETRICS* first = m_face->FaceMeasureGlyph(&key);
    ASSERT_NE(first, nullptr);
    GLYPHMETRICS* cached = nullptr;
    EXPECT_EQ(hGlyphCache->GlyphFind(&key, &cached, nullptr), first);
    EXPECT_EQ(m_face->FaceMeasureGlyph(&key), first);
    // A missing character measures as the missing glyph.
    const GLYPHKEY missing = Key(m_face, 0xE000, 22);
    GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&missing);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->glyphIndex, 0u);
}

TEST_F(FontFaceTest, SmallBitmapsAreCachedLargeOnesRenderedEachTime)
{
    struct Case { uint16_t size; bool cached; } cases[] = {{79, true}, {80, false}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.size);
        const GLYPHKEY key = Key(m_face, u'R', t.size);
        GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&key);
        ASSERT_NE(m, nullptr);
        GLYPHBITMAP* first = m_face->FaceRenderGlyph(m);
        GLYPHBITMAP* second = m_face->FaceRenderGlyph(m);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first == second, t.cached);
        EXPECT_EQ(first->generation == kGlyphUncached, !t.cached);
        EXPECT_EQ(BitmapRows(first), BitmapRows(second));
        // Releasing leaves a cached bitmap in place and frees the others
        // (the sanitizer build reports a leak or a double free otherwise).
        m_face->FaceReleaseBitmap(first);
        m_face->FaceReleaseBitmap(second);
        if (t.cached) {
            GLYPHBITMAP* again = nullptr;
            hGlyphCache->GlyphFind(&key, nullptr, &again);
            EXPECT_EQ(again, first);
            EXPECT_EQ(BitmapRows(again), BitmapRows(second));
        }
    }
}

// A render of the record a measure handed out reaches the cached bitmap
// from the record; a render of a copy searches the cache by key. Both must
// answer alike whichever comes first, cached sizes or not, turned or not.
TEST_F(FontFaceTest, RenderingTheCachedRecordAnswersWhatACopyOfItAnswers)
{
    struct Case { char16_t ch; uint16_t size; uint16_t angle; bool recordFirst; } cases[] = {
        {u'a', 12, 0, true},    {u'a', 12, 0, false},  {u'W', 79, 0, true},    {u'W', 79, 0, false},
        {u'W', 80, 0, true},    {u'W', 80, 0, false},  {u'g', 18, 900, true},  {u'g', 18, 450, false},
        {0xE000, 16, 0, true},  {u' ', 16, 0, false},  {u'\x00e9', 40, 2700, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << int(t.ch) << " size " << t.size << " angle " << t.angle
                                        << (t.recordFirst ? " record first" : " copy first"));
        const GLYPHKEY key = Key(m_face, t.ch, t.size, t.angle);
        GLYPHMETRICS* record = m_face->FaceMeasureGlyph(&key);
        ASSERT_NE(record, nullptr);
        const GLYPHMETRICS copy = *record;
        GLYPHBITMAP* first = m_face->FaceRenderGlyph(t.recordFirst ? record : &copy);
        GLYPHBITMAP* second = m_face->FaceRenderGlyph(t.recordFirst ? &copy : record);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Cached bitmaps are the one block the cache keeps, whichever way
        // they were reached; larger ones are rendered alike each time.
        EXPECT_EQ(first == second, t.size < 80);
        EXPECT_EQ(std::memcmp(first, second, kGlyphBitmapHeader), 0);
        EXPECT_EQ(BitmapRows(first), BitmapRows(second));
        GLYPHBITMAP* cached = nullptr;
        EXPECT_NE(hGlyphCache->GlyphFind(&key, nullptr, &cached), nullptr);
        EXPECT_EQ(cached, t.size < 80 ? first : nullptr);
        m_face->FaceReleaseBitmap(first);
        m_face->FaceReleaseBitmap(second);
    }
}

// Enough glyphs, at sizes and angles that share characters, that many
// records sit away from their key's first place in the cache's look-up
// table and the table grows under them: the render of every record a
// measure handed out must still be the bitmap the cache keeps for that
// record's own key, and every measure the record of its own key.
TEST_F(FontFaceTest, EveryGlyphOfAFullCacheRendersItsOwnBitmap)
{
    struct Run { uint16_t size; uint16_t angle; } runs[] = {{11, 0}, {12, 0}, {12, 900}, {16, 0}, {24, 0}};
    std::vector<GLYPHKEY> keys;
    for (const Run& r : runs) {
        for (char16_t c = 0x21; c < 0x17F; ++c)
            keys.push_back(Key(m_face, c, r.size, r.angle));
    }
    // Measured and rendered in one pass, then looked up again once the
    // table has its final size.
    for (int pass = 0; pass < 2; ++pass) {
        for (const GLYPHKEY& key : keys) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " char " << int(key.ch) << " size " << key.pixelSize
                                            << " angle " << key.angle);
            GLYPHMETRICS* record = m_face->FaceMeasureGlyph(&key);
            ASSERT_NE(record, nullptr);
            ASSERT_EQ(std::memcmp(&record->key, &key, sizeof key), 0);
            GLYPHBITMAP* rendered = m_face->FaceRenderGlyph(record);
            ASSERT_NE(rendered, nullptr);
            GLYPHMETRICS* found = nullptr;
            GLYPHBITMAP* cached = nullptr;
            ASSERT_EQ(hGlyphCache->GlyphFind(&key, &found, &cached), found);
            EXPECT_EQ(found, record);
            EXPECT_EQ(rendered, cached);
        }
    }
}

// A record of another face must not be rendered with this face's glyphs
// into the cache under the other face's key.
TEST_F(FontFaceTest, AnotherFacesRecordIsNotRenderedWithThisFace)
{
    IFontFace2* mono = Face(u"DejaVuSansMono.ttf");
    ASSERT_NE(mono, nullptr);
    const GLYPHKEY key = Key(m_face, u'm', 20);
    GLYPHMETRICS* record = m_face->FaceMeasureGlyph(&key);
    ASSERT_NE(record, nullptr);
    const GLYPHMETRICS copy = *record;
    EXPECT_EQ(mono->FaceRenderGlyph(record), nullptr);
    EXPECT_EQ(mono->FaceRenderGlyph(&copy), nullptr);
    GLYPHBITMAP* cached = nullptr;
    EXPECT_EQ(hGlyphCache->GlyphFind(&key, nullptr, &cached), IM_RTN_TRUE);
    EXPECT_EQ(cached, nullptr);
    // Its own face renders it, and the other face may then hand out what
    // the cache keeps for that key.
    GLYPHBITMAP* own = m_face->FaceRenderGlyph(record);
    ASSERT_NE(own, nullptr);
    EngineFace engine(kDejaVuFolder + "DejaVuSans.ttf");
    EXPECT_EQ(BitmapRows(own), EngineFace::Rows(engine.Load(u'm', 20, 0, true)->bitmap));
    EXPECT_EQ(mono->FaceRenderGlyph(record), own);
}

TEST_F(FontFaceTest, RenderingAnUnmeasuredKeyMeasuresItFirst)
{
    GLYPHMETRICS bare{};
    bare.key = Key(m_face, u'Z', 25);
    GLYPHBITMAP* b = m_face->FaceRenderGlyph(&bare);
    ASSERT_NE(b, nullptr);
    GLYPHMETRICS* rec = nullptr;
    ASSERT_NE(hGlyphCache->GlyphFind(&bare.key, &rec, nullptr), nullptr);
    EngineFace engine(kDejaVuFolder + "DejaVuSans.ttf");
    FT_GlyphSlot slot = engine.Load(u'Z', 25, 0, true);
    EXPECT_EQ(rec->advanceX, slot->advance.x);
    EXPECT_EQ(rec->glyphIndex, FT_Get_Char_Index(engine.Face(), u'Z'));
    EXPECT_EQ(BitmapRows(b), EngineFace::Rows(slot->bitmap));
    m_face->FaceReleaseBitmap(b);
}

TEST_F(FontFaceTest, TwoFacesKeepSeparateRecordsForTheSameCharacter)
{
    IFontFace2* mono = Face(u"DejaVuSansMono.ttf");
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(mono->FaceGetId(), m_face->FaceGetId());
    const GLYPHKEY a = Key(m_face, u'i', 20);
    const GLYPHKEY b = Key(mono, u'i', 20);
    const int32_t sans = m_face->FaceMeasureGlyph(&a)->advanceX;
    const int32_t fixed = mono->FaceMeasureGlyph(&b)->advanceX;
    EngineFace engine(kDejaVuFolder + "DejaVuSansMono.ttf");
    EXPECT_EQ(fixed, engine.Load(u'i', 20, 0, false)->advance.x);
    EXPECT_NE(sans, fixed);
    // A face asked to measure under another face's id refuses.
    const GLYPHKEY foreign = Key(m_face, u'j', 20);
    EXPECT_EQ(mono->FaceMeasureGlyph(&foreign), nullptr);
}

TEST_F(FontFaceTest, PixelSizeGivesTheEnginesMetricsAndDescent)
{
    EngineFace engine(kDejaVuFolder + "DejaVuSans.ttf");
    for (uint32_t size : {10u, 17u, 48u}) {
        SCOPED_TRACE(size);
        FACESIZEMETRICS out{};
        const int32_t descent = m_face->FaceSetPixelSize(size, &out);
        FT_Set_Pixel_Sizes(engine.Face(), 0, size);
        const FT_Size_Metrics& sm = engine.Face()->size->metrics;
        EXPECT_EQ(out.xPpem, sm.x_ppem);
        EXPECT_EQ(out.yPpem, sm.y_ppem);
        EXPECT_EQ(out.ascender, sm.ascender >> 6);
        EXPECT_EQ(out.descender, sm.descender >> 6);
        EXPECT_EQ(out.lineHeight, sm.height >> 6);
        EXPECT_EQ(out.maxAdvance, sm.max_advance >> 6);
        EXPECT_EQ(descent, -(sm.descender >> 6));
        EXPECT_GT(descent, 0);
        EXPECT_EQ(m_face->FaceSetPixelSize(size, nullptr), descent);
    }
}

TEST_F(FontFaceTest, DrawingBlendsTheCoverageAtTheGlyphsCorner)
{
    const GLYPHKEY key = Key(m_face, u'b', 30);
    GLYPHBITMAP* b = m_face->FaceRenderGlyph(m_face->FaceMeasureGlyph(&key));
    ASSERT_NE(b, nullptr);
    MaskRecorder draw;
    m_face->FaceDrawGlyph(&draw, b, 100, 50);
    ASSERT_EQ(draw.masks.size(), 1u);
    const MSGS_DrawMask& m = draw.masks[0];
    EXPECT_EQ(m.x, 100 + b->left);
    EXPECT_EQ(m.y, 50 + b->top);
    EXPECT_EQ(m.rows, b->rows);
    EXPECT_EQ(m.columns, b->width);
    EXPECT_EQ(m.pitch, b->pitch);
    EXPECT_EQ(m.coverage, GlyphBits(b));
    m_face->FaceReleaseBitmap(b);
}

TEST_F(FontFaceTest, NamesAndAliases)
{
    EXPECT_EQ(KvNarrow(m_face->FaceGetFileName()), "DejaVuSans.ttf");
    EXPECT_EQ(m_face->FaceGetName(), nullptr);
    m_face->FaceSetName(u"first.ttf");
    m_face->FaceSetName(u"second.ttf");
    EXPECT_EQ(KvNarrow(m_face->FaceGetName()), "second.ttf");
}

TEST_F(FontFaceTest, KeysWithoutASizeOrBeyondAnyGlyphGiveNothing)
{
    const GLYPHKEY none = Key(m_face, u'a', 0);
    EXPECT_EQ(m_face->FaceMeasureGlyph(&none), nullptr);
    // A huge size measures, but its bitmap is not rendered.
    const GLYPHKEY huge = Key(m_face, u'M', 8000);
    GLYPHMETRICS* m = m_face->FaceMeasureGlyph(&huge);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m_face->FaceRenderGlyph(m), nullptr);
}

}  // namespace
