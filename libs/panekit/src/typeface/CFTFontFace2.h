#pragma once
// One TrueType face of the layout fonts: the file's bytes, the engine face,
// the rotation of the last key applied, and the face id its manager gave it.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <basekit.h>

#include "panekit/typeface/IFontFace2.h"
#include "panekit/typeface/IFontMgr2.h"

class CGlyphCache;

class CFTFontFace2 : public IFontFace2 {
public:
    // Makes the face on an opened engine face and registers it with the
    // manager. It takes over the name string, the engine face and the font
    // bytes (freeing them unless shared), and keeps a reference on its type
    // manager so that the engine outlives it. Null when the manager refuses
    // it; the caller gets one reference.
    static CFTFontFace2* Open(IMObject* typeMgr, IFontMgr2* mgr, const FONTDATA& data, IStr* name, FT_Face face);
    ~CFTFontFace2() override;

    void* Msg(MSGDISPATCH) override;

private:
    CFTFontFace2(IMObject* typeMgr, const FONTDATA& data, IStr* name, FT_Face face);

    void* OnMeasureGlyph(MSGP);
    void* OnRenderGlyph(MSGP);
    void* OnReleaseBitmap(MSGP);
    // Kept out of the handler, so that the glyph messages every drawn glyph
    // sends pass through it without a stack frame.
    [[gnu::noinline]] void* OnDrawGlyph(MSGP);
    [[gnu::noinline]] void* OnSetPixelSize(MSGP);
    [[gnu::noinline]] void* OnSetName(MSGP);

    // The process-wide cache, or null while there is none.
    static CGlyphCache* Cache();
    bool SetSize(uint32_t pixelSize);
    // Brings the engine face to the key's size and angle.
    bool ApplyKey(const GLYPHKEY& key);
    // Loads the glyph into the engine's slot at the applied size, and notes
    // whether the slot itself can be measured and rendered (unturned outlines).
    bool LoadSlot(uint32_t glyphIndex);
    // A copy of the slot's glyph turned by the applied angle.
    bool TurnSlot(FT_Glyph* out);
    // The glyph loaded at the applied size and turned by the applied angle.
    bool LoadTurned(uint32_t glyphIndex, FT_Glyph* out);
    // The glyph the last measure loaded when it is this index at the applied
    // size and angle (the caller then owns it), else a freshly loaded one.
    bool TakeOrLoad(uint32_t glyphIndex, FT_Glyph* out);
    // Keeps a measured glyph for the render that usually follows.
    void Hold(FT_Glyph glyph, uint32_t glyphIndex);
    // The cached record of the key, measured on first use.
    GLYPHMETRICS* Measure(const GLYPHKEY& key);
    // The cached record of a key not in its home slot; measures a key the
    // cache does not hold and adds its record.
    [[gnu::noinline]] GLYPHMETRICS* MeasureNew(CGlyphCache* cache, const GLYPHKEY& key);
    // The bitmap of a record whose bitmap is not reached from the record
    // itself: a copy is searched for, an uncached bitmap rendered.
    [[gnu::noinline]] GLYPHBITMAP* RenderNew(CGlyphCache* cache, const GLYPHMETRICS* rec);
    // A new block from the system object holding the rendered glyph, or null.
    GLYPHBITMAP* Render(const GLYPHKEY& key, uint32_t glyphIndex);
    // Renders the unturned outline still in the slot from the last measure.
    GLYPHBITMAP* RenderSlot();
    // A new block holding the engine's bitmap placed at left and top, or null.
    GLYPHBITMAP* CopyBitmap(const FT_Bitmap& b, int32_t left, int32_t top) const;

    IMObject* m_typeMgr;
    FONTDATA m_data;
    ObjRef<IStr> m_fileName;
    ObjRef<IStr> m_alias;
    FT_Face m_face;
    FT_Matrix m_matrix{0x10000, 0, 0, 0x10000};
    uint16_t m_angle = 0;
    uint32_t m_pixelSize = 0;
    uint32_t m_id = 0;
    int32_t m_descent = 0;
    // The last measured glyph, turned, with the index, size and angle it was
    // loaded at: the render of a newly measured glyph reuses it rather than
    // loading the same glyph again.
    FT_Glyph m_held = nullptr;
    uint32_t m_heldIndex = 0;
    uint32_t m_heldSize = 0;
    uint16_t m_heldAngle = 0;
    // What the engine's slot holds: an unturned outline of this index and
    // size, loaded by the last measure and not rendered yet.
    bool m_slotReady = false;
    uint32_t m_slotIndex = 0;
    uint32_t m_slotSize = 0;
};
