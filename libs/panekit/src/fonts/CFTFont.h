#pragma once
// The UI font object: a 26.6 pen over one face, measuring and drawing
// left-to-right text glyph by glyph (see panekit/fonts/IFTFont.h).

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <basekit.h>

#include "panekit/fonts/IFTFont.h"

class CFTFace;

class CFTFont : public CDbObject {
public:
    // Takes over one reference to the face.
    CFTFont(CFTFace* face, uint32_t kind);
    ~CFTFont() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetSize(MSGP);
    void* OnMoveTo(MSGP);
    void* OnGetPos(MSGP);
    void* OnTextSize(MSGP);
    void* OnDrawText(MSGP);
    void* OnCharPositions(MSGP);
    void* OnGlyphAdvances(MSGP);
    void* OnDrawTextInRect(MSGP);
    void* OnWrapLayout(MSGP);
    void* OnDrawChar(MSGP);
    void* OnCharWidth(MSGP);
    void* OnDrawCharAt(MSGP);
    void* OnRunWidth(MSGP);
    void* OnFitChars(MSGP);
    void* OnDrawEdit(MSGP);

    bool Identity() const;
    // The advance (16.16) of a cached glyph turned by the matrix.
    FT_Vector TurnedAdvance(FT_Glyph g) const;
    // Places one character at the pen floored to whole pixels and advances.
    void PlaceGlyph(IDraw* draw, char16_t c);
    // Draws n characters of text from the pen; hard line breaks start lines.
    void DrawRun(IDraw* draw, const char16_t* text, size_t n);
    void Blend(IDraw* draw, FT_BitmapGlyph bitmap, int32_t left, int32_t top);
    // Word wrap inside rect; draws unless measure only is set.
    const char16_t* Wrap(IDraw* draw, const RECT& rect, const char16_t* text);
    // Positions of up to maxCount characters from pen 0 (out needs one more
    // entry than it gets characters); answers how many were written before
    // the end entry.
    uint32_t Positions(const char16_t* text, uint32_t maxCount, int32_t x0, int32_t* out);
    int32_t TabWidth();

    uint32_t m_kind;
    CFTFace* m_face;
    int32_t m_size = 0;          // S: pixel size and ascent
    int32_t m_below = 0;         // D: extra depth of a line
    uint32_t m_angle = 0;        // tenths of a degree
    uint32_t m_style = 0;
    int32_t m_lineHeight = 0;
    uint32_t m_matrixAngle = 0;
    int32_t m_faceDescent = 0;
    uint8_t m_valid = 0;
    uint8_t m_measureOnly = 0;
    int32_t m_wrapHeight = 0;
    IDraw* m_draw = nullptr;
    int32_t m_linePxX = 0;       // the line vector in whole pixels, y downward
    int32_t m_linePxY = 0;
    FT_Vector m_pen{0, 0};       // 26.6, engine axis (y upward)
    FT_Vector m_lineStart{0, 0};
    FT_Vector m_line{0, 0};
    FT_Matrix m_matrix{0x10000, 0, 0, 0x10000};
    int32_t m_tabWidth = 0;
};
