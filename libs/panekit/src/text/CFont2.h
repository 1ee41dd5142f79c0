#pragma once
// The text layout object: paragraphs split at separators, each resolved by
// the bidirectional algorithm, measured through the face and the glyph
// cache, broken into lines at spaces when asked, put into display order and
// aligned; then drawn, measured or indexed from the layout it keeps.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/ITxIndex.h"
#include "panekit/text/IFont2.h"
#include "panekit/typeface/IGlyphCache.h"

class CFont2 : public IFont2 {
public:
    explicit CFont2(IFontFace2* face);
    void* Msg(MSGDISPATCH) override;

private:
    // A point in 26.6 fixed point, held wide so that no sum can overflow.
    struct Fix {
        int64_t x = 0;
        int64_t y = 0;
    };

    void* OnSetFont(MSGP);
    void* OnSetRect(MSGP);
    void* OnGetPos(MSGP);
    void* OnMoveTo(MSGP);
    void* OnSetOrigin();
    void* OnSetSelection(MSGP);
    void* OnSetColors(MSGP);
    void* OnDrawAt(MSGP);
    void* OnMeasureAt(MSGP);
    void* OnLayout(MSGP);
    void* OnDraw();
    void* OnIndex(MSGP);
    void* OnSetPixelSize(MSGP);
    void* OnFaceName();
    void* OnExtent(MSGP);
    void* OnDrawUnwrapped(MSGP);

    // Layout.
    bool Layout(IDraw* draw, const char16_t* text, bool wrap);
    bool MakeArrays();
    bool LoadChars(const char16_t* text);
    void LayoutParagraph(uint32_t count, bool wrap);
    void WrapParagraph(uint32_t first, uint32_t count);
    void EmitLine(uint32_t first, uint32_t count);

    // Drawing.
    bool DrawLine(const TEXTLINE& line);
    void DrawCaretMarks(const TEXTCHAR& c, int32_t xl, int32_t xr, int64_t penYBefore, int64_t penYAfter);
    void DrawCaretMark(int32_t x, int64_t penY, int32_t tick);
    void DrawEndCaret();
    // Blends a glyph at (x, y): the cached bitmap when there is one, else one
    // rendered by the face for this draw.
    void DrawGlyph(const GLYPHMETRICS* g, GLYPHBITMAP* cached, int32_t x, int32_t y);
    void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void FillBand(uint32_t color, int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Line measures: the sum of the advances of the visible characters, and
    // that sum up to the last one that is not white space.
    void LineWidths(const TEXTLINE& line, int64_t* all, int64_t* toLastInk);
    int32_t LineOffset(int64_t width) const;
    void SetLineAdvance(double length);
    const GLYPHMETRICS* Glyph(const TEXTCHAR& c) const;
    // The cached record and, when the cache holds it, the bitmap of a
    // character, from one search; null for a character never measured.
    const GLYPHMETRICS* GlyphAndBitmap(const TEXTCHAR& c, GLYPHBITMAP** bitmap) const;
    uint32_t Positions() const;
    uint32_t LineCount() const;
    TEXTCHAR& CharAt(uint32_t pos);
    const TEXTLINE& Line(uint32_t i) const;
    int32_t Descent(uint32_t pixelSize);

    IFontFace2* m_face;          // not held: faces outlive their layout objects
    uint32_t m_pixelSize = 20;
    uint32_t m_angle = 0;
    int32_t m_lineSpacing = 0;
    uint32_t m_reserved = 0;
    GLYPHKEY m_key{};
    Fix m_pen;
    Fix m_origin;
    Fix m_lineStart;
    Fix m_lineAdvance;
    IDraw* m_draw = nullptr;     // the renderer of the last layout, not held
    RECT m_rect{0, 0, 0, 0};
    uint8_t m_rtl = 0;
    uint32_t m_paraFirst = 0;
    uint32_t m_paraCount = 0;
    int32_t m_descent = 0;
    ObjRef<IArray> m_chars;      // TEXTCHAR
    ObjRef<IArray> m_order;      // u32 character numbers in display order
    ObjRef<IArray> m_lines;      // TEXTLINE
    uint8_t m_caretOn = 0;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_caretTick = 4;
    int32_t m_caretDrop = 2;
    uint32_t m_lastFlags = 0;
    uint32_t m_textColor = 0xFF000000;
    uint32_t m_backColor = 0xFFFFFFFF;
    uint32_t m_selTextColor = 0xFFFFFFFF;
    uint32_t m_selBackColor = 0xFFFF0000;
    uint32_t m_caretColor = 0xFF0000FF;
    uint32_t m_alignment = TEXT_ALIGN_AUTO;
    uint32_t m_lineAlign = TEXT_ALIGN_LEFT;
    uint32_t m_direction = 0;
    int32_t m_removed = 0;
    uint8_t m_reorder = 0;
    const uint8_t* m_table = nullptr;
};
