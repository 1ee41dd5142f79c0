#pragma once
// One loaded TrueType face with a per-character cache of glyph outlines at
// one pixel size. Font objects on the face share, and reset, that size.

#include <array>
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <basekit.h>

class CFTFace : public CDbObject {
public:
    // Takes over the name's reference and the engine face; bytes (or null
    // when they belong to a pack) are freed with the face.
    CFTFace(FT_Library engine, IStr* name, FT_Face face, void* bytes);
    ~CFTFace() override;

    void* Msg(MSGDISPATCH) override;

    // The cached outline of a character at the face's size, or null when the
    // engine has no glyph for it. Borrowed: valid until the size changes.
    FT_Glyph Glyph(char16_t c);
    // The glyph's advance (16.16) and its cached coverage bitmap drawn
    // unrotated with its origin at (0, 0) (null when it cannot be rendered);
    // false when the engine has no glyph. Borrowed, like Glyph.
    bool Bitmap(char16_t c, FT_Vector* advance, FT_BitmapGlyph* bitmap);
    uint32_t PixelSize() const { return m_pixelSize; }
    FT_Face EngineFace() const { return m_face; }
    FT_Library Engine() const { return m_engine; }
    // Closes the engine face ahead of the engine that made it.
    void CloseEngineFace();

private:
    struct GlyphEntry {
        FT_Glyph glyph;
        FT_Glyph bitmap;   // rendered on first use; null until then
        char16_t character;
    };

    void* OnSetSize(MSGP);
    void* OnGetGlyph(MSGP);
    void* OnGetAdvance(MSGP);
    void* OnFlush();
    GlyphEntry* Entry(char16_t c);
    // Loads a character the list lacks and inserts it where the last
    // search missed.
    [[gnu::noinline]] GlyphEntry* AddEntry(char16_t c);

    // Characters below this are found without a search: user-interface text
    // is mostly Latin, and a halving search over it is a chain of branches
    // no predictor foresees.
    static constexpr size_t kDirectChars = 256;

    IStr* m_name;
    std::vector<GlyphEntry> m_glyphs;   // sorted by character
    // Beside the sorted list, each direct character's place in it plus one
    // (0: not in the list), moved along as entries are inserted before it.
    std::array<uint32_t, kDirectChars> m_direct{};
    uint32_t m_pixelSize = 0;
    size_t m_missAt = 0;                // where the last unsuccessful search would insert
    FT_Face m_face;
    FT_Library m_engine;
    void* m_bytes;
};
