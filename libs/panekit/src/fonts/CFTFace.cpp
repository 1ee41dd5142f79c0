/*
 * Holds one engine face and a cache of its glyph outlines at one pixel size, and answers the font
 * objects' messages for size, glyphs and advances. Loaded glyphs sit in one vector sorted by
 * character and are found by a halving search. Characters below kDirectChars also keep their index
 * plus one in m_direct, so a repeat lookup skips the search. Entry runs the search and, on a miss,
 * records the insertion place in m_missAt for AddEntry, which it calls straight after. A size
 * change or flush frees each glyph and coverage bitmap and empties both tables.
 */
#include "fonts/CFTFace.h"

#include <algorithm>

#include "fonts/FontNodes.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/fonts/IFTFont.h"

CFTFace::CFTFace(FT_Library engine, IStr* name, FT_Face face, void* bytes)
    : CDbObject(pgp[hIntFaceList], 0), m_name(name), m_face(face), m_engine(engine), m_bytes(bytes)
{
    FontNodeAppendTo(this, hIntFaceList);
}

CFTFace::~CFTFace()
{
    OnFlush();
    if (m_name)
        m_name->Release();
    // The engine face is closed before the bytes are freed. Without the system object the bytes
    // are left as they are.
    CloseEngineFace();
    if (m_bytes && pgp[hSystem])
        GPObj<ISystem>(hSystem)->SysFree(m_bytes);
}

void CFTFace::CloseEngineFace()
{
    OnFlush();
    if (m_face)
        FT_Done_Face(m_face);
    m_face = nullptr;
}

void* CFTFace::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(kIntFaceOType);
    case MSG_FontGetFaceName: return m_name;
    case MSG_IntFaceGetFTFace: return m_face;
    case MSG_IntFaceFlush: return OnFlush();
    case MSG_IntFaceSetSize: return OnSetSize(MPPTR);
    case MSG_IntFaceGetGlyph: return OnGetGlyph(MPPTR);
    case MSG_IntFaceGetAdvance: return OnGetAdvance(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CFTFace::OnFlush()
{
    for (GlyphEntry& e : m_glyphs) {
        FT_Done_Glyph(e.glyph);
        if (e.bitmap)
            FT_Done_Glyph(e.bitmap);
    }
    m_glyphs.clear();
    // Zeroing marks every direct character as absent, to match the emptied list.
    m_direct.fill(0);
    m_missAt = 0;
    return IM_RTN_NOTHING;
}

void* CFTFace::OnSetSize(MSGP)
{
    const uint32_t size = MsgU32(MPPTR);
    // The same size keeps the cache. A size over kIntFaceMaxPixelSize is ignored, and the old size
    // stays in force.
    if (size == m_pixelSize || size > kIntFaceMaxPixelSize)
        return IM_RTN_NOTHING;
    m_pixelSize = size;
    OnFlush();
    if (m_face)
        FT_Set_Pixel_Sizes(m_face, 0, size);
    return IM_RTN_NOTHING;
}

CFTFace::GlyphEntry* CFTFace::Entry(char16_t c)
{
    if (c < kDirectChars) {
        // A nonzero place is the index plus one.
        if (const uint32_t place = m_direct[c]) [[likely]]
            return &m_glyphs[place - 1];
    }
    // Halving search over the sorted list; a miss remembers its place.
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), c,
                               [](const GlyphEntry& e, char16_t v) { return e.character < v; });
    if (it != m_glyphs.end() && it->character == c)
        return &*it;
    m_missAt = size_t(it - m_glyphs.begin());
    return AddEntry(c);
}

CFTFace::GlyphEntry* CFTFace::AddEntry(char16_t c)
{
    if (!m_face)
        return nullptr;
    const FT_UInt index = FT_Get_Char_Index(m_face, c);
    FT_Glyph glyph = nullptr;
    // A failed load adds nothing, so the character is tried again on its next lookup.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) || FT_Get_Glyph(m_face->glyph, &glyph))
        return nullptr;
    const auto it = m_glyphs.insert(m_glyphs.begin() + std::ptrdiff_t(m_missAt), GlyphEntry{glyph, nullptr, c});
    // Entries from the insertion place on move one further.
    for (uint32_t& place : m_direct) {
        // Places are indexes plus one, so place > m_missAt means an index at or after the
        // insertion. With m_missAt 2, place 3 (index 2) becomes 4.
        if (place > m_missAt)
            ++place;
    }
    if (c < kDirectChars)
        m_direct[c] = uint32_t(m_missAt + 1);
    return &*it;
}

FT_Glyph CFTFace::Glyph(char16_t c)
{
    GlyphEntry* e = Entry(c);
    return e ? e->glyph : nullptr;
}

bool CFTFace::Bitmap(char16_t c, FT_Vector* advance, FT_BitmapGlyph* bitmap)
{
    GlyphEntry* e = Entry(c);
    if (!e)
        return false;
    *advance = e->glyph->advance;
    if (!e->bitmap) {
        FT_Glyph copy = nullptr;
        if (!FT_Glyph_Copy(e->glyph, &copy)) {
            // With destroy set, rendering replaces copy with its bitmap, placed at (0, 0) since no
            // origin is given. On failure the copy is freed and bitmap stays null, so rendering is
            // tried again next time.
            if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1))
                FT_Done_Glyph(copy);
            else
                e->bitmap = copy;
        }
    }
    *bitmap = reinterpret_cast<FT_BitmapGlyph>(e->bitmap);
    return true;
}

void* CFTFace::OnGetGlyph(MSGP)
{
    const uint32_t c = MsgU32(MPPTR);
    FT_Glyph cached = Glyph(char16_t(c & 0xFFFF));
    FT_Glyph copy = nullptr;
    // The caller gets its own copy, which it may transform and which it frees, as the font does.
    if (!cached || FT_Glyph_Copy(cached, &copy))
        return IM_RTN_NULL;
    return copy;
}

void* CFTFace::OnGetAdvance(MSGP)
{
    MPARMPTR(MSGS_IntFaceGetAdvance*, m);
    if (!m || !m->out)
        return IM_RTN_FALSE;
    FT_Glyph g = Glyph(m->character);
    // Advances are 16.16. Both are 0 and the answer is 0 when the face has no glyph.
    m->out[0] = g ? int32_t(g->advance.x) : 0;
    m->out[1] = g ? int32_t(g->advance.y) : 0;
    return MRTNVAL(g ? 1 : 0);
}
