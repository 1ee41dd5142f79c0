#include "typeface/CFTFontFace2.h"

#include <cmath>
#include <cstring>

#include "panekit/render/IDraw.h"
#include "panekit/text/IFont2.h"
#include "typeface/CGlyphCache.h"

namespace {

// Bitmaps of glyphs this size and above are rendered for each use and never
// cached, bounding the cache's growth by large text.
constexpr uint32_t kLargestCachedSize = 79;
// The largest glyph image rendered at all: a damaged or absurd size must not
// make the engine allocate gigabytes.
constexpr uint64_t kMaxGlyphPixels = 4096u * 4096u;

// The 26.6 advance beyond which the engine will not copy a glyph out of its
// slot (32768 pixels either way).
constexpr FT_Pos kMaxSlotAdvance = 0x8000L * 64;

constexpr double kFacePi = 3.141592654;

// The 16.16 rotation matrix of an angle in tenths of a degree, turning
// counter-clockwise in the engine's upward y axis.
FT_Matrix RotationMatrix(uint16_t angle)
{
    if (angle == 0)
        return FT_Matrix{0x10000, 0, 0, 0x10000};
    const double a = angle / 10.0 * kFacePi / 180.0;
    const auto c = static_cast<FT_Fixed>(std::cos(a) * 65536.0);
    const auto s = static_cast<FT_Fixed>(std::sin(a) * 65536.0);
    return FT_Matrix{c, -s, s, c};
}

// Copies the engine's bitmap into coverage bytes, top row first, one byte per
// pixel; a one-bit bitmap (an embedded one) becomes 0 or 255.
void CopyCoverage(const FT_Bitmap& b, uint8_t* out, uint32_t pitch)
{
    const auto stride = static_cast<int64_t>(b.pitch);
    // A negative pitch means the rows are stored bottom row first.
    const uint8_t* first = stride < 0 ? b.buffer - stride * (int64_t(b.rows) - 1) : b.buffer;
    for (uint32_t y = 0; y < b.rows; ++y) {
        const uint8_t* row = first + stride * int64_t(y);
        uint8_t* dst = out + uint64_t(y) * pitch;
        if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (uint32_t x = 0; x < b.width; ++x)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            std::memcpy(dst, row, b.width);
        }
    }
}

// A pixel box the renderer may fill: not inverted, and within the largest
// glyph image rendered at all.
bool BoxFits(const FT_BBox& box)
{
    const uint64_t w = uint64_t(int64_t(box.xMax) - box.xMin + 1);
    const uint64_t h = uint64_t(int64_t(box.yMax) - box.yMin + 1);
    return box.xMax >= box.xMin && box.yMax >= box.yMin && w * h <= kMaxGlyphPixels;
}

}  // namespace

CFTFontFace2* CFTFontFace2::Open(IMObject* typeMgr, IFontMgr2* mgr, const FONTDATA& data, IStr* name, FT_Face face)
{
    ObjRef<CFTFontFace2> made(new CFTFontFace2(typeMgr, data, name, face));
    made->m_id = mgr->FontMgrAddFace(made.Get());
    return made->m_id ? made.Detach() : nullptr;
}

CFTFontFace2::CFTFontFace2(IMObject* typeMgr, const FONTDATA& data, IStr* name, FT_Face face)
    : m_typeMgr(typeMgr), m_data(data), m_fileName(name), m_face(face)
{
    m_typeMgr->AddRef();
}

CFTFontFace2::~CFTFontFace2()
{
    if (m_held)
        FT_Done_Glyph(m_held);
    FT_Done_Face(m_face);
    if (!m_data.shared)
        SysFree(m_data.data);
    m_alias.Reset();
    m_fileName.Reset();
    m_typeMgr->Release();
}

void* CFTFontFace2::Msg(MSGDISPATCH)
{
    // The three messages every drawn glyph sends, in turn, are told apart
    // one by one before the rest: a jump through a table of all the cases
    // would be an indirect branch whose target changes with every message.
    switch (MSGID) {
    [[likely]] case MSG_FaceMeasureGlyph: return OnMeasureGlyph(MPPTR);
    [[likely]] case MSG_FaceRenderGlyph: return OnRenderGlyph(MPPTR);
    [[likely]] case MSG_FaceReleaseBitmap: return OnReleaseBitmap(MPPTR);
    }
    switch (MSGID) {
    case MSG_FaceGetFileName: return const_cast<char16_t*>(m_fileName->StrText());
    case MSG_FaceGetId: return MRTNVAL(m_id);
    case MSG_FaceMakeFont: return MakeFont2(this);
    case MSG_FaceDrawGlyph: return OnDrawGlyph(MPPTR);
    case MSG_FaceSetPixelSize: return OnSetPixelSize(MPPTR);
    case MSG_FaceGetName: return m_alias ? const_cast<char16_t*>(m_alias->StrText()) : IM_RTN_NULL;
    case MSG_FaceSetName: return OnSetName(MPPTR);
    }
    return IM_RTN_IGNORED;
}

bool CFTFontFace2::SetSize(uint32_t pixelSize)
{
    if (pixelSize == m_pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(m_face, 0, pixelSize) != 0)
        return false;
    m_pixelSize = pixelSize;
    m_descent = -static_cast<int32_t>(m_face->size->metrics.descender >> 6);
    return true;
}

bool CFTFontFace2::ApplyKey(const GLYPHKEY& key)
{
    // A size of 0 has no glyphs to measure.
    if (key.pixelSize == 0 || !SetSize(key.pixelSize))
        return false;
    if (key.angle != m_angle) {
        m_angle = key.angle;
        m_matrix = RotationMatrix(key.angle);
    }
    return true;
}

bool CFTFontFace2::LoadSlot(uint32_t glyphIndex)
{
    m_slotReady = false;
    if (FT_Load_Glyph(m_face, glyphIndex, FT_LOAD_DEFAULT) != 0)
        return false;
    const FT_GlyphSlot slot = m_face->glyph;
    // An unturned outline is measured and rendered in the slot itself; the
    // advance bound is the one a glyph copy would refuse beyond.
    m_slotReady = m_angle == 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE
               && slot->advance.x < kMaxSlotAdvance && slot->advance.x > -kMaxSlotAdvance
               && slot->advance.y < kMaxSlotAdvance && slot->advance.y > -kMaxSlotAdvance;
    m_slotIndex = glyphIndex;
    m_slotSize = m_pixelSize;
    return true;
}

bool CFTFontFace2::TurnSlot(FT_Glyph* out)
{
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_face->glyph, &glyph) != 0)
        return false;
    // Unturned glyphs skip the transform, which embedded bitmaps refuse.
    FT_Vector noOffset{0, 0};
    if (m_angle != 0 && FT_Glyph_Transform(glyph, &m_matrix, &noOffset) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    *out = glyph;
    return true;
}

bool CFTFontFace2::LoadTurned(uint32_t glyphIndex, FT_Glyph* out)
{
    return LoadSlot(glyphIndex) && TurnSlot(out);
}

void CFTFontFace2::Hold(FT_Glyph glyph, uint32_t glyphIndex)
{
    if (m_held)
        FT_Done_Glyph(m_held);
    m_held = glyph;
    m_heldIndex = glyphIndex;
    m_heldSize = m_pixelSize;
    m_heldAngle = m_angle;
}

bool CFTFontFace2::TakeOrLoad(uint32_t glyphIndex, FT_Glyph* out)
{
    if (m_held && m_heldIndex == glyphIndex && m_heldSize == m_pixelSize && m_heldAngle == m_angle) {
        *out = m_held;
        m_held = nullptr;
        return true;
    }
    return LoadTurned(glyphIndex, out);
}

CGlyphCache* CFTFontFace2::Cache()
{
    // The layout-font manager fills the slot with the cache it makes.
    return AsView<CGlyphCache>(hGlyphCache);
}

GLYPHMETRICS* CFTFontFace2::Measure(const GLYPHKEY& key)
{
    CGlyphCache* cache = Cache();
    // A key naming another face would store this face's glyph under that
    // face's id, where every layout object on the other face would find it.
    if (!cache || key.faceId != m_id)
        return nullptr;
    if (GLYPHMETRICS* cached = cache->AtHome(key)) [[likely]]
        return cached;
    return MeasureNew(cache, key);
}

GLYPHMETRICS* CFTFontFace2::MeasureNew(CGlyphCache* cache, const GLYPHKEY& key)
{
    GLYPHMETRICS* cached = nullptr;
    if (cache->Lookup(key, &cached, nullptr))
        return cached;
    if (!ApplyKey(key))
        return nullptr;
    GLYPHMETRICS rec{};
    rec.byteSize = kGlyphMetricsSize;
    rec.key = key;
    rec.bitmapNumber = kGlyphNoBitmap;
    rec.glyphIndex = FT_Get_Char_Index(m_face, key.ch);
    if (!LoadSlot(rec.glyphIndex))
        return nullptr;
    if (m_slotReady) {
        rec.advanceX = static_cast<int32_t>(m_face->glyph->advance.x);
        rec.advanceY = static_cast<int32_t>(m_face->glyph->advance.y);
    } else {
        FT_Glyph glyph = nullptr;
        if (!TurnSlot(&glyph))
            return nullptr;
        rec.advanceX = static_cast<int32_t>(glyph->advance.x >> 10);
        rec.advanceY = static_cast<int32_t>(glyph->advance.y >> 10);
        Hold(glyph, rec.glyphIndex);
    }
    return cache->GlyphAddMetrics(&key, &rec, nullptr);
}

void* CFTFontFace2::OnMeasureGlyph(MSGP)
{
    MPARMPTR(const GLYPHKEY*, key);
    return key ? Measure(*key) : IM_RTN_NULL;
}

GLYPHBITMAP* CFTFontFace2::Render(const GLYPHKEY& key, uint32_t glyphIndex)
{
    if (!ApplyKey(key))
        return nullptr;
    if (m_slotReady && m_angle == 0 && m_slotIndex == glyphIndex && m_slotSize == m_pixelSize)
        return RenderSlot();
    FT_Glyph glyph = nullptr;
    if (!TakeOrLoad(glyphIndex, &glyph))
        return nullptr;
    FT_BBox box{};
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
    if (!BoxFits(box) || FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    GLYPHBITMAP* out = CopyBitmap(bg->bitmap, bg->left, bg->top);
    FT_Done_Glyph(glyph);
    return out;
}

GLYPHBITMAP* CFTFontFace2::RenderSlot()
{
    // Rendering turns the slot into a bitmap: it no longer holds the outline.
    m_slotReady = false;
    const FT_GlyphSlot slot = m_face->glyph;
    // The pixel box a glyph copy of this outline would give.
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    box.xMin = (box.xMin & -64) >> 6;
    box.yMin = (box.yMin & -64) >> 6;
    box.xMax = ((box.xMax + 63) & -64) >> 6;
    box.yMax = ((box.yMax + 63) & -64) >> 6;
    if (!BoxFits(box) || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    return CopyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
}

GLYPHBITMAP* CFTFontFace2::CopyBitmap(const FT_Bitmap& b, int32_t left, int32_t top) const
{
    const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!mono && b.pixel_mode != FT_PIXEL_MODE_GRAY) || uint64_t(b.width) * b.rows > kMaxGlyphPixels)
        return nullptr;
    const uint32_t pitch = mono ? b.width : static_cast<uint32_t>(b.pitch < 0 ? -b.pitch : b.pitch);
    const uint32_t bytes = pitch * b.rows;
    const uint32_t byteSize = kGlyphBitmapHeader + bytes + kGlyphBitmapSpare;
    auto* out = static_cast<GLYPHBITMAP*>(SysAlloc(byteSize));
    if (out) {
        out->byteSize = byteSize;
        out->generation = kGlyphUncached;
        out->left = left;
        out->top = static_cast<int32_t>(m_pixelSize) - top;
        out->rows = static_cast<int32_t>(b.rows);
        out->width = static_cast<int32_t>(b.width);
        out->pitch = static_cast<int32_t>(pitch);
        CopyCoverage(b, GlyphBits(out), pitch);
        std::memset(GlyphBits(out) + bytes, 0, kGlyphBitmapSpare);
    }
    return out;
}

void* CFTFontFace2::OnRenderGlyph(MSGP)
{
    MPARMPTR(const GLYPHMETRICS*, rec);
    CGlyphCache* cache = Cache();
    if (!rec || !cache)
        return IM_RTN_NULL;
    // The record a measure handed out is its key's cached record: its bitmap
    // is reached from it, and only a copy or a bare key is searched for.
    GLYPHBITMAP* cachedBitmap = nullptr;
    if (cache->BitmapAtHome(rec, &cachedBitmap) && cachedBitmap) [[likely]]
        return cachedBitmap;
    return RenderNew(cache, rec);
}

GLYPHBITMAP* CFTFontFace2::RenderNew(CGlyphCache* cache, const GLYPHMETRICS* rec)
{
    GLYPHMETRICS* metrics = nullptr;
    GLYPHBITMAP* cachedBitmap = nullptr;
    if (cache->BitmapOf(rec, &cachedBitmap)) {
        if (cachedBitmap)
            return cachedBitmap;
        metrics = const_cast<GLYPHMETRICS*>(rec);
    } else if (cache->Lookup(rec->key, &metrics, &cachedBitmap)) {
        if (cachedBitmap)
            return cachedBitmap;
    } else {
        // The glyph index comes from a real measurement: a record whose key
        // alone is filled would otherwise cache a glyph with no advance.
        metrics = Measure(rec->key);
        if (!metrics)
            return nullptr;
    }
    // The record may move when the cache grows: keep what is needed of it.
    const GLYPHKEY key = metrics->key;
    // Another face's record would get this face's glyph under that face's
    // key, where every layout object on the other face would find it.
    if (key.faceId != m_id)
        return nullptr;
    GLYPHBITMAP* made = Render(key, metrics->glyphIndex);
    if (!made || m_pixelSize > kLargestCachedSize)
        return made;
    GLYPHBITMAP* cached = cache->GlyphAddBitmap(&key, made);
    if (!cached)
        return made;   // the cache is full: the caller releases this one
    SysFree(made);
    return cached;
}

void* CFTFontFace2::OnReleaseBitmap(MSGP)
{
    MPARMPTR(GLYPHBITMAP*, bitmap);
    if (bitmap && bitmap->generation == kGlyphUncached)
        SysFree(bitmap);
    return IM_RTN_NOTHING;
}

void* CFTFontFace2::OnDrawGlyph(MSGP)
{
    MPARMPTR(const MSGS_FaceDrawGlyph*, m);
    if (!m || !m->draw || !m->bitmap)
        return IM_RTN_NOTHING;
    const GLYPHBITMAP* b = m->bitmap;
    MSGS_DrawMask mask{m->x + b->left, m->y + b->top, b->rows, b->width, b->pitch, GlyphBits(b)};
    m->draw->Msg(MSG_DrawMask, &mask);
    return IM_RTN_NOTHING;
}

void* CFTFontFace2::OnSetPixelSize(MSGP)
{
    MPARMPTR(const MSGS_FaceSetPixelSize*, m);
    if (!m || !SetSize(m->pixelSize))
        return MRTNVAL(m_descent);
    if (m->out) {
        const FT_Size_Metrics& sm = m_face->size->metrics;
        *m->out = FACESIZEMETRICS{sm.x_ppem,
                                  sm.y_ppem,
                                  static_cast<int32_t>(sm.ascender >> 6),
                                  static_cast<int32_t>(sm.descender >> 6),
                                  static_cast<int32_t>(sm.height >> 6),
                                  static_cast<int32_t>(sm.max_advance >> 6)};
    }
    return MRTNVAL(m_descent);
}

void* CFTFontFace2::OnSetName(MSGP)
{
    MPARMPTR(const char16_t*, alias);
    if (!m_alias)
        m_alias.Reset(MakeStr());
    if (m_alias)
        m_alias->StrSet(alias ? alias : u"");
    return IM_RTN_NOTHING;
}
