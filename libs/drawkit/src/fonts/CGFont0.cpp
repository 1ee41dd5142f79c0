// The .FNT vector font: loading, measuring and drawing. Every read is checked
// against the data's size, so a damaged file stops a glyph at the data's end
// instead of reading past it.
#include "fonts/CGFont0.h"

#include <cmath>

namespace {

// The first 256 bytes hold each code's advance width in font units.
constexpr uint32_t kWidthTable = 0;
// Each glyph's start is a 16-bit little-endian offset here, so the tables end at 768 bytes and
// Load rejects any smaller file.
constexpr uint32_t kOffsetTable = 256;
constexpr uint32_t kTablesEnd = kOffsetTable + 256 * 2;
// The header is read where glyph 0's offset points, and those bytes must lie inside the data.
constexpr uint32_t kHeaderBytes = 14;
constexpr uint8_t kGlyphEnd = 0xFF;
// Set on a point's x byte, the pen draws a line from the previous point; clear, it only moves.
constexpr uint8_t kDrawFlag = 0x80;
// Set on a point's y byte, the record is a 5-byte arc: centre x, centre y, radius, start angle and
// end angle.
constexpr uint8_t kArcFlag = 0x80;
constexpr uint8_t kCoordMask = 0x7F;
constexpr uint32_t kPointBytes = 2;
constexpr uint32_t kArcBytes = 5;
constexpr uint32_t kAsterisk = 0x2A;
constexpr uint32_t kLastByteCode = 0xFF;
constexpr double kTwoPi = 6.283185307;
// Arc angles are in 256ths of a turn, so a stored 64 is a quarter turn.
constexpr double kAngleUnit = kTwoPi / 256.0;

// Codes the font draws with another glyph: signs of the 8-bit set that the
// font files keep at their old places.
uint32_t DrawnCode(uint32_t c)
{
    switch (c) {
    case 0xB1: return 0xF1;   // plus-minus
    case 0xD8: return 0xED;   // diameter
    case 0xF8: return 0xED;
    case 0xB2: return 0xFD;   // superscript two
    case 0xB3: return 0xFE;   // superscript three
    case 0xB0: return 0xF8;   // degree
    }
    return c > kLastByteCode ? kAsterisk : c;
}

// Widths are measured by the code as typed, without DrawnCode's substitutions; only codes above
// 0xFF become the asterisk.
uint32_t MeasuredCode(uint32_t c)
{
    return c > kLastByteCode ? kAsterisk : c;
}

} // namespace

CGFont0::CGFont0(ILList* list, const char16_t* name) : CGVectorFont(list, name)
{
    m_loaded = Load() ? 1 : 0;
}

CGFont0::~CGFont0()
{
    FreeData(&m_data);
}

bool CGFont0::Load()
{
    if (!FindData(&m_data))
        return false;
    const uint8_t* d = m_data.data;
    if (m_data.size < kTablesEnd)
        return false;
    for (uint32_t i = 0; i < 256; ++i)
        m_offsets[i] = static_cast<uint16_t>(d[kOffsetTable + 2 * i] | (d[kOffsetTable + 2 * i + 1] << 8));
    const uint32_t at = m_offsets[0];
    if (uint64_t(at) + kHeaderBytes > m_data.size)
        return false;
    for (uint32_t i = 0; i < HDR_WORDS; ++i)
        m_header[i] = static_cast<int16_t>(d[at + 2 * i] | (d[at + 2 * i + 1] << 8));
    // The scale divides by the units: a font without them draws nothing.
    return m_header[HDR_UNITS] > 0;
}

// Codes reaching here are at most 0xFF, so the width byte lies inside the checked tables.
int32_t CGFont0::Advance(uint32_t code) const
{
    return int32_t(m_data.data[kWidthTable + code]) + m_header[HDR_SPACING];
}

double CGFont0::Measure(const GTEXTGEOM* geom, const char16_t* text) const
{
    if (!m_loaded || !geom || !text)
        return 0.0;
    // Font units become drawing units by height over units: a height 2.5 with 10 units gives 0.25.
    const double scale = geom->height / m_header[HDR_UNITS];
    int64_t units = 0;
    const uint32_t n = TextLength(text);
    for (uint32_t i = 0; i < n; ++i)
        units += Advance(MeasuredCode(text[i]));
    return double(units) * scale;
}

void* CGFont0::OnDraw(MSGP, bool threeD)
{
    MPARMPTR(const MSGS_FontDraw*, m);
    if (!m_loaded || !m || !m->engine || !m->geom || !m->text)
        return IM_RTN_NOTHING;
    // DrawChar draws into m_gp, which is set only for this call and cleared afterwards.
    m_gp = m->engine;
    m_scale = m->geom->height / m_header[HDR_UNITS];
    const double w = Measure(m->geom, m->text);
    if (!BeginPlacement(m_gp, m->geom, w, threeD))
        return IM_RTN_NOTHING;
    m_px = 0.0;
    m_py = 0.0;
    const uint32_t n = TextLength(m->text);
    // When DrawCached answers false, each character is drawn glyph by glyph with the pen starting
    // at the origin.
    if (!DrawCached(m_gp, m_scale, m->text, n))
        for (uint32_t i = 0; i < n; ++i)
            DrawChar(DrawnCode(m->text[i]));
    EndPlacement(m_gp);
    m_gp = nullptr;
    return IM_RTN_NOTHING;
}

uint32_t CGFont0::GlyphCode(uint32_t c) const
{
    return DrawnCode(c);
}

// Redirects the pen to into for one glyph, starting at x with the current scale, then restores the
// drawing target and returns the pen's x after the glyph's advance.
double CGFont0::RunGlyph(uint32_t code, IGeoProc* into, double x)
{
    IGeoProc* const drawingInto = m_gp;
    m_gp = into;
    m_px = x;
    m_py = 0.0;
    DrawChar(code);
    m_gp = drawingInto;
    return m_px;
}

void CGFont0::DrawChar(uint32_t code)
{
    const uint8_t* d = m_data.data;
    const uint32_t size = m_data.size;
    const double base = m_header[HDR_BASELINE];
    double prevX = m_px;
    double prevY = m_py;
    uint32_t at = m_offsets[code];
    while (at < size && d[at] != kGlyphEnd) {
        if (at + kPointBytes > size)
            break;
        const uint8_t b0 = d[at];
        const uint8_t b1 = d[at + 1];
        // With x byte 0x85, y byte 0x0A, baseline 2 and scale 0.25, this is a drawn point at 1.25
        // and 2.0 from the pen.
        const double x = (b0 & kCoordMask) * m_scale + m_px;
        const double y = ((b1 & kCoordMask) - base) * m_scale + m_py;
        if (b1 & kArcFlag) {
            if (at + kArcBytes > size)
                break;
            // Start 192 and end 64 give a sweep of -128 units, which wraps to half a turn; equal
            // angles make a full circle.
            double sweep = (int32_t(d[at + 4]) - int32_t(d[at + 3])) * kAngleUnit;
            if (sweep <= 0.0)
                sweep += kTwoPi;
            GARC2D arc{{x, y}, d[at + 2] * m_scale, d[at + 3] * kAngleUnit, sweep};
            m_gp->Msg(MSG_GPArc2, &arc);
            // An arc leaves the previous point as it was, so a line after it starts from the point
            // before the arc.
            at += kArcBytes;
            continue;
        }
        if (b0 & kDrawFlag) {
            MSGS_GPLineXY2 line{prevX, prevY, x, y};
            m_gp->Msg(MSG_GPLine2XY, &line);
        }
        prevX = x;
        prevY = y;
        at += kPointBytes;
    }
    // The pen moves on by the code's advance whether the glyph ended normally or was cut at the
    // data's end.
    m_px += Advance(code) * m_scale;
}
