#pragma once
// The program's own vector fonts (".FNT"): glyphs of straight strokes and
// circular arcs on a 128 x 128 grid, measured and drawn as line and arc
// primitives.
//
// File layout, little-endian: 256 advance widths (u8), 256 glyph offsets
// (u16) from the start of the file, the seven-word header at the offset of
// code 0, and the glyphs. A glyph is a run of records ending at a record
// whose first byte is 0xFF: a point {b0: draw flag (bit 7) and x; b1: y} or
// an arc {b0: x; b1: bit 7 set and y; radius; start; end} with angles in
// 256ths of a turn.

#include <array>
#include <cstdint>

#include "fonts/CGVectorFont.h"

class CGFont0 : public CGVectorFont {
public:
    CGFont0(ILList* list, const char16_t* name);
    ~CGFont0() override;

protected:
    uint32_t GlyphCode(uint32_t c) const override;
    double RunGlyph(uint32_t code, IGeoProc* into, double x) override;

private:
    // Header words the font reads.
    enum : uint32_t { HDR_UNITS = 0, HDR_BASELINE = 2, HDR_SPACING = 4, HDR_WORDS = 7 };

    bool Load();
    void* OnDraw(MSGP, bool threeD) override;

    double Measure(const GTEXTGEOM* geom, const char16_t* text) const override;
    void DrawChar(uint32_t code);
    int32_t Advance(uint32_t code) const;

    GFontData m_data;
    std::array<uint16_t, 256> m_offsets{};
    std::array<int16_t, HDR_WORDS> m_header{};
    double m_scale = 0.0;
    double m_px = 0.0;
    double m_py = 0.0;
    IGeoProc* m_gp = nullptr;
};
