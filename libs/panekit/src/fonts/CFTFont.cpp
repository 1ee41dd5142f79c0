/*
 * Draws and measures UTF-16 text with a CFTFace at one size, angle and style. These are set by
 * MSG_FontSetSize, which must succeed (m_valid) before text is drawn, wrapped or measured. The pen
 * is kept in 26.6 on the engine's upward y axis: OnMoveTo and OnDrawEdit map a screen point into
 * it, and Blend maps each coverage bitmap back. Unrotated glyphs come from the face's cached
 * bitmaps at whole-pixel pen positions, while rotated ones are rendered per call from a
 * transformed copy. Positions yields per-character offsets that Wrap uses to break lines, and Wrap
 * only measures when m_measureOnly is set.
 */
#include "fonts/CFTFont.h"

#include <algorithm>
#include <cmath>

#include "basekit/strings/Blanks.h"
#include "fonts/CFTFace.h"
#include "fonts/FontNodes.h"
#include "panekit/fonts/IIntFontMgr.h"

namespace {

// Word wrap measures a hard line in chunks of this many characters; the
// position table is shared by every font object (user-interface thread only).
constexpr uint32_t kWrapChunk = 1024;
int32_t g_wrapPositions[kWrapChunk + 1];

// In OnDrawEdit, tab stops fall every this many tab widths from the line's start.
constexpr int32_t kTabStopsPerTab = 4;
// A line feed's box reaches this far right, so a point past the end of the line still lands in it.
constexpr int32_t kLineFeedBoxReach = 10000;
constexpr uint32_t kSelectionFill = 0xFFFFD9BB;
constexpr uint32_t kCaretColor = 0xFF0000FF;
// OnWrapLayout lays text out in a rectangle this tall, so in practice only the width limits it.
constexpr int32_t kWrapLayoutBottom = 32767;
constexpr double kPi = 3.141592654;

// Whole pixels of a 26.6 value, rounded toward minus infinity.
inline int32_t Px(FT_Pos v) { return int32_t(v >> 6); }
// Snaps a 26.6 value down to a whole pixel: -1 becomes -64 and 127 becomes 64.
inline FT_Pos FloorPx(FT_Pos v) { return v & ~FT_Pos(63); }

using kvtext::IsBlank;
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

CFTFont::CFTFont(CFTFace* face, uint32_t kind)
    : CDbObject(pgp[hIntFontList], 0), m_kind(kind), m_face(face)
{
    FontNodeAppendTo(this, hIntFontList);
}

CFTFont::~CFTFont()
{
    // Without the face list its faces went with it.
    if (m_face && pgp[hIntFaceList])
        m_face->Release();
}

void* CFTFont::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    // Each kind of font reports its own type, offset from the face's type.
    case MSG_DbOType: return MRTNVAL(kIntFaceOType + m_kind);
    case MSG_FontGetFaceName: return m_face->Msg(MSG_FontGetFaceName, nullptr);
    case MSG_FontSetSize: return OnSetSize(MPPTR);
    case MSG_FontMoveTo: return OnMoveTo(MPPTR);
    case MSG_FontGetPos: return OnGetPos(MPPTR);
    // The ascent is the pixel size itself, and the descent is the extra space below, both as they
    // were set.
    case MSG_FontGetAscent: return MRTNVAL(m_size);
    case MSG_FontGetDescent: return MRTNVAL(m_below);
    case MSG_FontTextSize: return OnTextSize(MPPTR);
    case MSG_FontDrawText: return OnDrawText(MPPTR);
    case MSG_FontCharPositions: return OnCharPositions(MPPTR);
    case MSG_FontGlyphAdvances: return OnGlyphAdvances(MPPTR);
    case MSG_FontDrawTextInRect: return OnDrawTextInRect(MPPTR);
    case MSG_FontWrapLayout: return OnWrapLayout(MPPTR);
    case MSG_FontDrawChar: return OnDrawChar(MPPTR);
    case MSG_FontCharWidth: return OnCharWidth(MPPTR);
    case MSG_FontDrawCharAt: return OnDrawCharAt(MPPTR);
    case MSG_FontRunWidth: return OnRunWidth(MPPTR);
    case MSG_FontFitChars: return OnFitChars(MPPTR);
    case MSG_FontDrawEdit: return OnDrawEdit(MPPTR);
    }
    return IM_RTN_IGNORED;
}

bool CFTFont::Identity() const
{
    // 0x10000 is 1.0 in 16.16, so this holds only for the unturned matrix.
    return m_matrix.xx == 0x10000 && m_matrix.yy == 0x10000 && m_matrix.xy == 0 && m_matrix.yx == 0;
}

FT_Vector CFTFont::TurnedAdvance(FT_Glyph g) const
{
    // Glyph advances are 16.16. The result is turned by the font's rotation.
    FT_Vector a = g->advance;
    if (!Identity())
        FT_Vector_Transform(&a, &m_matrix);
    return a;
}

void* CFTFont::OnSetSize(MSGP)
{
    MPARMPTR(const MSGS_FontSetSize*, m);
    if (!m)
        return IM_RTN_FALSE;
    m_size = m->size;
    m_below = m->below;
    m_angle = m->angle;
    m_style = m->style;
    // These are cleared first, so a rejected size leaves the font unusable until a good size
    // arrives. The tab width is worked out again when next needed.
    m_valid = 0;
    m_tabWidth = 0;
    if (m_size < 2 || uint32_t(m_size) > kIntFaceMaxPixelSize)
        return IM_RTN_FALSE;
    // Font objects share the face's size, so this flushes the face's cache whenever another object
    // last set a different size.
    m_face->Msg(MSG_IntFaceSetSize, MsgParm(uint32_t(m_size)));
    m_lineHeight = m_size;
    FT_Face engineFace = m_face->EngineFace();
    // The engine's descender is negative 26.6, so this gives the descent as positive whole pixels,
    // or 0 when the face has no size.
    m_faceDescent = engineFace && engineFace->size ? -int32_t(engineFace->size->metrics.descender >> 6) : 0;
    if (m_angle != m_matrixAngle) {
        // The angle is in tenths of a degree. For example, 900 is 90 degrees: cos 0 and sin 1, so
        // xx = yy = 0, yx = 65536 and xy = -65536.
        const double a = double(int32_t(m_angle)) / 10 * kPi / 180;
        m_matrix.xx = m_matrix.yy = FT_Fixed(std::cos(a) * 65536);
        m_matrix.yx = FT_Fixed(std::sin(a) * 65536);
        m_matrix.xy = -m_matrix.yx;
        m_matrixAngle = m_angle;
    }
    // The line step, clamped so that a huge size cannot overflow 26.6.
    const int64_t step = std::clamp<int64_t>(int64_t(m_size) + m_below, -(1 << 24), 1 << 24);
    // Engine y points up, so the next line lies -step pixels away, in 26.6, before turning. Size
    // 12 with below 3 gives (0, -960) unturned.
    m_line = FT_Vector{0, FT_Pos(-step * 64)};
    FT_Vector_Transform(&m_line, &m_matrix);
    m_linePxX = Px(m_line.x);
    // This is negated back to screen y for the caret line: -960 gives m_linePxY 15, one line tall.
    m_linePxY = -Px(m_line.y);
    m_valid = 1;
    return IM_RTN_TRUE;
}

void* CFTFont::OnMoveTo(MSGP)
{
    MPARMPTR(const MSGS_FontPoint*, p);
    if (!p)
        return IM_RTN_NOTHING;
    // This flips into the engine's upward y, offset by the size, and Blend subtracts from m_size
    // again, so y names the baseline row. At y 40, a glyph with top 9 starts on row 31.
    m_pen = FT_Vector{FT_Pos(p->x) * 64, (FT_Pos(m_size) - p->y) * 64};
    // Each line feed returns the pen to the line start after moving it by m_line.
    m_lineStart = m_pen;
    return IM_RTN_NOTHING;
}

void* CFTFont::OnGetPos(MSGP)
{
    MPARMPTR(MSGS_FontPoint*, out);
    // Reports the engine-space pen, not mapped back to screen y.
    if (out)
        *out = MSGS_FontPoint{Px(m_pen.x), Px(m_pen.y)};
    return IM_RTN_NOTHING;
}

void* CFTFont::OnTextSize(MSGP)
{
    MPARMPTR(const MSGS_FontTextSize*, m);
    if (!m || !m->text || !m->out || !m_valid)
        return IM_RTN_FALSE;
    FT_Vector pen{0, 0};
    FT_Vector lineStart{0, 0};
    FT_Pos widest = 0;
    int32_t lines = 1;
    // Widths add unturned advances, while a line feed moves by the turned line step.
    for (const char16_t* p = m->text; *p; ++p) {
        if (*p == u'\n') {
            widest = std::max(widest, pen.x);
            lineStart.x += m_line.x;
            lineStart.y += m_line.y;
            pen = lineStart;
            ++lines;
        } else if (*p != u'\r') {
            if (FT_Glyph g = m_face->Glyph(*p))
                pen.x += g->advance.x >> 10;
        }
    }
    widest = std::max(widest, pen.x);
    m->out->cx = Px(widest);
    // The height is the lines times the size plus the gaps between them: 3 lines at size 12 with
    // below 3 give 42.
    m->out->cy = int32_t(std::clamp<int64_t>(int64_t(lines) * m_size + int64_t(lines - 1) * m_below, INT32_MIN, INT32_MAX));
    return IM_RTN_TRUE;
}

void CFTFont::Blend(IDraw* draw, FT_BitmapGlyph bitmap, int32_t left, int32_t top)
{
    const FT_Bitmap& b = bitmap->bitmap;
    if (!draw || b.rows == 0 || b.width == 0 || !b.buffer)
        return;
    // Turns the engine's top, measured in the flipped frame, into a screen row.
    MSGS_DrawMask m{left, m_size - top, int32_t(b.rows), int32_t(b.width), b.pitch, b.buffer};
    draw->Msg(MSG_DrawMask, &m);
}

void CFTFont::PlaceGlyph(IDraw* draw, char16_t c)
{
    // The pen is snapped down to whole pixels before each glyph on both paths. With 6.5 px
    // advances, glyphs start at 0, 6 and 12.
    const FT_Vector at{FloorPx(m_pen.x), FloorPx(m_pen.y)};
    if (Identity()) {
        // An unrotated glyph moved by whole pixels renders to the same
        // coverage moved by as much: the face keeps it rendered once.
        FT_Vector advance;
        FT_BitmapGlyph bitmap = nullptr;
        if (!m_face->Bitmap(c, &advance, &bitmap))
            return;
        m_pen.x = at.x + (advance.x >> 10);
        m_pen.y = at.y + (advance.y >> 10);
        if (bitmap)
            Blend(draw, bitmap, bitmap->left + Px(at.x), bitmap->top + Px(at.y));
        return;
    }
    // A rotated glyph needs its own copy, because transforming changes the outline. That copy is
    // freed at the end whether or not it renders.
    auto* glyph = static_cast<FT_Glyph>(m_face->Msg(MSG_IntFaceGetGlyph, MsgParm(c)));
    if (!glyph)
        return;
    FT_Vector delta = at;
    // delta moves the turned outline to the pen, so the bitmap's left and top already include its
    // place.
    FT_Glyph_Transform(glyph, &m_matrix, &delta);
    // The transform also turned the advance, so the pen moves along the rotated baseline.
    m_pen.x = at.x + (glyph->advance.x >> 10);
    m_pen.y = at.y + (glyph->advance.y >> 10);
    // With destroy set, glyph is replaced by its bitmap on success, so the single FT_Done_Glyph
    // below frees whichever it holds.
    if (!FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        Blend(draw, bitmap, bitmap->left, bitmap->top);
    }
    FT_Done_Glyph(glyph);
}

void CFTFont::DrawRun(IDraw* draw, const char16_t* text, size_t n)
{
    m_draw = draw;
    // Stops after n characters or at a terminator, whichever comes first, so SIZE_MAX means up to
    // the terminator.
    for (size_t i = 0; i < n && text[i]; ++i) {
        const char16_t c = text[i];
        // A line feed goes back to the line start moved by one turned line step. \r is skipped, so
        // \r\n steps only once.
        if (c == u'\n') {
            m_lineStart.x += m_line.x;
            m_lineStart.y += m_line.y;
            m_pen = m_lineStart;
        } else if (c != u'\r') {
            PlaceGlyph(draw, c);
        }
    }
}

void* CFTFont::OnDrawText(MSGP)
{
    MPARMPTR(const MSGS_FontDrawText*, m);
    if (m && m->text && m_valid)
        DrawRun(m->draw, m->text, SIZE_MAX);
    return IM_RTN_NOTHING;
}

void* CFTFont::OnDrawChar(MSGP)
{
    MPARMPTR(const MSGS_FontDrawChar*, m);
    if (m && m_valid) {
        m_draw = m->draw;
        PlaceGlyph(m->draw, char16_t(m->character));
    }
    return IM_RTN_NOTHING;
}

void* CFTFont::OnDrawCharAt(MSGP)
{
    MPARMPTR(const MSGS_FontDrawCharAt*, m);
    if (!m)
        return IM_RTN_NOTHING;
    MSGS_FontPoint at{m->x, m->y};
    // This also sets the line start, so a later line feed returns to this point's x.
    OnMoveTo(&at);
    MSGS_FontDrawChar one{m->draw, m->character};
    return OnDrawChar(&one);
}

// Writes each character's x from x0 into out, then the position after the last one, so out needs
// maxCount + 1 entries. Answers how many characters were measured.
uint32_t CFTFont::Positions(const char16_t* text, uint32_t maxCount, int32_t x0, int32_t* out)
{
    FT_Face engineFace = m_face->EngineFace();
    const bool kerning = engineFace && FT_HAS_KERNING(engineFace);
    FT_Vector pen{0, 0};
    FT_UInt previous = 0;
    uint32_t i = 0;
    for (; i < maxCount && text[i]; ++i) {
        FT_Glyph g = m_face->Glyph(text[i]);
        // A character without a glyph gets index 0, so no kerning applies to it.
        const FT_UInt index = (kerning && g) ? FT_Get_Char_Index(engineFace, text[i]) : 0;
        // Kerning with the previous glyph moves this character, so it is
        // applied before its position is taken.
        if (kerning && previous && index) {
            FT_Vector k{0, 0};
            if (!FT_Get_Kerning(engineFace, previous, index, FT_KERNING_DEFAULT, &k)) {
                pen.x += k.x;
                pen.y += k.y;
            }
        }
        out[i] = Px(pen.x) + x0;
        // A missing glyph takes no space and leaves previous as it was, so the glyphs on either
        // side kern with each other.
        if (!g)
            continue;
        const FT_Vector a = TurnedAdvance(g);
        // out takes only x. The y part of the pen is summed but never reported.
        pen.x += a.x >> 10;
        pen.y += a.y >> 10;
        previous = index;
    }
    out[i] = Px(pen.x) + x0;
    return i;
}

void* CFTFont::OnCharPositions(MSGP)
{
    MPARMPTR(const MSGS_FontCharPositions*, m);
    if (!m || !m->text || !m->out)
        return MRTNVAL(m_size);
    Positions(m->text, m->maxCount, m->x0, m->out);
    return MRTNVAL(m_size + m_below);
}

void* CFTFont::OnGlyphAdvances(MSGP)
{
    MPARMPTR(const MSGS_FontGlyphAdvances*, m);
    // A record is three 16-bit words: the character, then the x and y advance in whole pixels.
    // stride is the byte distance between records and must cover all three.
    constexpr uint32_t kRecordWords = 3 * sizeof(uint16_t);
    if (m && m->records && m->stride >= kRecordWords) {
        auto* bytes = static_cast<uint8_t*>(m->records);
        for (uint32_t i = 0; i < m->count; ++i) {
            auto* rec = reinterpret_cast<uint16_t*>(bytes + size_t(i) * m->stride);
            FT_Glyph g = m_face->Glyph(char16_t(rec[0]));
            // Records for characters without a glyph keep what they held.
            if (!g)
                continue;
            const FT_Vector a = TurnedAdvance(g);
            // Shifting 16.16 right by 10 and then by 6 gives whole pixels, cut down to 16 bits.
            rec[1] = uint16_t((a.x >> 10) >> 6);
            rec[2] = uint16_t((a.y >> 10) >> 6);
        }
    }
    return MRTNVAL(m_size + m_below);
}

void* CFTFont::OnCharWidth(MSGP)
{
    const uint32_t c = MsgU32(MPPTR);
    // The pen is reset here. After a glyph, its x holds that character's advance in 26.6.
    m_pen = FT_Vector{0, 0};
    // The marker character has no width: nothing is answered and the pen stays at zero.
    if (char16_t(c) == kFontMarkerChar)
        return IM_RTN_NOTHING;
    FT_Glyph g = m_face->Glyph(char16_t(c));
    if (!g)
        return IM_RTN_NOTHING;
    m_pen.x = g->advance.x >> 10;
    return MRTNVAL(Px(m_pen.x));
}

void* CFTFont::OnRunWidth(MSGP)
{
    MPARMPTR(const MSGS_FontRunWidth*, m);
    if (!m || !m->text)
        return IM_RTN_NOTHING;
    int64_t sum = 0;
    for (uint32_t i = 0; i < m->count; ++i) {
        if (m->text[i] == kFontMarkerChar)
            continue;
        if (FT_Glyph g = m_face->Glyph(m->text[i]))
            sum += g->advance.x;
    }
    // Summed in 16.16 and shifted only once, so fractions add up before being dropped: three 6.5
    // px advances give 19, not 18.
    return MRTNVAL(int32_t(std::clamp<int64_t>(sum >> 16, INT32_MIN, INT32_MAX)));
}

void* CFTFont::OnFitChars(MSGP)
{
    MPARMPTR(const MSGS_FontFitChars*, m);
    if (!m || !m->text)
        return IM_RTN_NOTHING;
    // maxWidth is read as unsigned, so a negative width becomes a huge limit.
    const uint64_t limit = uint64_t(uint32_t(m->maxWidth)) << 16;
    uint64_t sum = 0;
    uint32_t n = 0;
    for (; n < m->count; ++n) {
        const char16_t c = m->text[n];
        // A line feed is counted among the characters taken and ends the run, even past the width.
        if (c == u'\n') {
            ++n;
            break;
        }
        FT_Glyph g = c == kFontMarkerChar ? nullptr : m_face->Glyph(c);
        const uint64_t advance = g ? uint64_t(uint32_t(g->advance.x)) : 0;
        // With a limit of 20 and 7 px advances, 14 fits, and the third advance would make 21, so n
        // is 2 and the answer is 14.
        if (sum + advance > limit)
            break;
        sum += advance;
    }
    if (m->outCount)
        *m->outCount = int32_t(n);
    return MRTNVAL(int32_t(std::min<uint64_t>(sum >> 16, INT32_MAX)));
}

int32_t CFTFont::TabWidth()
{
    // Worked out again after each size change, which zeroes m_tabWidth.
    if (m_tabWidth <= 0) {
        FT_Glyph tab = m_face->Glyph(u'\t');
        // Whole pixels of the tab glyph's 16.16 advance.
        m_tabWidth = tab ? int32_t(tab->advance.x >> 16) : 0;
        // A face whose tab has no width steps by its space instead, so that
        // the stops still move forward.
        if (m_tabWidth <= 0) {
            FT_Glyph space = m_face->Glyph(u' ');
            m_tabWidth = std::max<int32_t>(space ? int32_t(space->advance.x >> 16) : 0, 1);
        }
    }
    return m_tabWidth;
}

const char16_t* CFTFont::Wrap(IDraw* draw, const RECT& rect, const char16_t* text)
{
    // Baselines start one size below the top and step by size plus below.
    const int64_t step = int64_t(m_size) + m_below;
    const int64_t firstY = int64_t(rect.top) + m_size;
    // A line whose baseline passes this row is still drawn, and then the layout stops.
    const int64_t stopY = int64_t(rect.bottom) - 1;
    const int64_t width = int64_t(rect.right) - rect.left;
    // The height used reaches from the rectangle's top to the depth of the
    // last line laid out.
    auto lastLine = [&](int64_t baseline) {
        // With top 0, size 12 and below 3, two lines on baselines 12 and 27 give a height of 30.
        m_wrapHeight = int32_t(std::clamp<int64_t>(baseline + m_below - rect.top, INT32_MIN, INT32_MAX));
    };
    int64_t y = firstY;
    const char16_t* line = text;
    for (;;) {
        const char16_t* lineEnd = line;
        // A hard line ends at \n, \r or the terminator, and \r\n counts as a single break.
        while (*lineEnd && *lineEnd != u'\n' && *lineEnd != u'\r')
            ++lineEnd;
        const char16_t* next = nullptr;   // the next hard line, when there is one
        if (*lineEnd == u'\r')
            next = lineEnd + (lineEnd[1] == u'\n' ? 2 : 1);
        else if (*lineEnd == u'\n')
            next = lineEnd + 1;
        const bool empty = line == lineEnd;
        const char16_t* p = line;
        do {
            if (!empty) {
                // One visual line out of the chunk at p.
                const uint32_t chunk = uint32_t(std::min<ptrdiff_t>(lineEnd - p, kWrapChunk));
                Positions(p, chunk, 0, g_wrapPositions);
                uint32_t fit = 0;
                uint32_t drawn = 0;
                uint32_t consumed = 0;
                bool hasBreak = false;
                bool whole = true;
                for (uint32_t i = 0; i < chunk; ++i) {
                    const char16_t c = p[i];
                    // A blank is a break that is consumed but not drawn: the line ends before it
                    // and the next line starts after it.
                    if (IsBlank(c)) {
                        drawn = fit;
                        consumed = i + 1;
                        hasBreak = true;
                        continue;
                    }
                    // A hyphen breaks after itself and stays on this line, but not when a digit
                    // follows it.
                    if (c == u'-' && !IsDigit(p[i + 1])) {
                        drawn = consumed = fit + 1;
                        hasBreak = true;
                    }
                    // A character fits while its left edge lies inside the width. g_wrapPositions
                    // holds left edges measured from 0.
                    if (g_wrapPositions[i] >= width) {
                        whole = false;
                        break;
                    }
                    fit = i + 1;
                }
                // If the whole chunk fit, it becomes one line. Otherwise the line ends at the last
                // break, or mid-word at the last fitting character when no break was seen.
                if (whole) {
                    drawn = consumed = chunk;
                } else if (!hasBreak) {
                    drawn = consumed = fit;
                }
                // A line must take at least one character, or a character
                // wider than the rectangle would stop the text for good.
                if (consumed == 0)
                    drawn = consumed = 1;
                if (!m_measureOnly) {
                    MSGS_FontPoint at{rect.left, int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
                    OnMoveTo(&at);
                    DrawRun(draw, p, drawn);
                }
                p += consumed;
            }
            // What follows this visual line: the rest of the hard line, the next hard line, or
            // null after the last one.
            const char16_t* rest = p < lineEnd ? p : next;
            // With bottom 40, stopY is 39, so a line on baseline 42 is drawn and then the layout
            // ends here.
            if (y > stopY) {
                lastLine(y);
                return rest;
            }
            y += step;
            if (y > int64_t(rect.bottom)) {
                // The next line has no room: what is left is answered, so the
                // caller can tell that the text did not fit.
                lastLine(y - step);
                return rest;
            }
        } while (p < lineEnd);
        // The text has all been laid out: null tells the caller nothing is left, and the height
        // ends at the last line's baseline.
        if (!next) {
            lastLine(y - step);
            return nullptr;
        }
        line = next;
    }
}

void* CFTFont::OnDrawTextInRect(MSGP)
{
    MPARMPTR(const MSGS_FontDrawTextInRect*, m);
    if (!m || !m->rect || !m->text || !m_valid)
        return IM_RTN_NULL;
    m_draw = m->draw;
    // Answers the text that was not drawn, or null when all of it fit.
    return const_cast<char16_t*>(Wrap(m->draw, *m->rect, m->text));
}

void* CFTFont::OnWrapLayout(MSGP)
{
    MPARMPTR(const MSGS_FontWrapLayout*, m);
    if (!m || !m->text || !m_valid)
        return IM_RTN_NOTHING;
    // right is width - 1, so Wrap's width, right minus left, is width - 1 pixels.
    const RECT rect{0, 0, m->width - 1, kWrapLayoutBottom};
    // Measure-only makes Wrap skip drawing, and it is set for this call only.
    m_measureOnly = 1;
    Wrap(m->draw, rect, m->text);
    m_measureOnly = 0;
    return MRTNVAL(m_wrapHeight);
}

void* CFTFont::OnDrawEdit(MSGP)
{
    MPARMPTR(const MSGS_FontDrawEdit*, m);
    // text may be null only when count is zero.
    if (!m || !m->draw || !m->pos || (!m->text && m->count) || !m_valid)
        return IM_RTN_NOTHING;
    IDraw* draw = m->draw;
    m_draw = draw;
    const tagPOINT pos = *m->pos;
    // pos is the line's top-left on screen. Because Blend subtracts from m_size, the baseline lies
    // m_size - m_faceDescent rows below pos.y.
    m_pen = FT_Vector{FT_Pos(pos.x) * 64, (FT_Pos(m_faceDescent) - pos.y) * 64};
    // The colors are saved because the caret and the selection change them, and the caller's
    // colors are restored at the end.
    const uint32_t lineColor = draw->DrawGetLineColor();
    const uint32_t fillColor = draw->DrawGetFillColor();
    const uint32_t textColor = draw->DrawGetTextColor();
    auto caret = [&](int32_t x, int32_t y) {
        draw->DrawSetLineColor(kCaretColor);
        // The caret runs from the point along the turned line step, so it spans one line and leans
        // with the text.
        MSGS_DrawLine l{x, y, x + m_linePxX, y + m_linePxY};
        draw->Msg(MSG_DrawLine, &l);
    };
    auto addBox = [&](const FONTCHARBOX& box) {
        MSGS_ArrayAppend one{&box, 1};
        if (m->boxes)
            m->boxes->Msg(MSG_ArrayAppend, &one);
    };
    int32_t x = pos.x;
    for (uint32_t i = 0; i < m->count; ++i) {
        const char16_t* p = m->text + i;
        const char16_t c = *p;
        // The selection is a half-open range of pointers, and an empty range at a character puts
        // the caret there.
        const bool inSelection = p >= m->selStart && p < m->selEnd;
        const bool caretHere = p == m->selStart && p == m->selEnd;
        auto* glyph = static_cast<FT_Glyph>(m_face->Msg(MSG_IntFaceGetGlyph, MsgParm(c)));
        // A character without a glyph gets no box and moves neither the pen nor x.
        if (!glyph)
            continue;
        FT_Vector delta = m_pen;
        FT_Glyph_Transform(glyph, &m_matrix, &delta);
        FT_Vector advance = glyph->advance;
        int32_t step = int32_t(advance.x >> 16);
        // Boxes are in screen pixels, one size tall: a 7 px character at x 10 spans 10 to 16.
        FONTCHARBOX box{x, pos.y, x + step - 1, pos.y + m_size - 1};
        if (c == u'\t') {
            const int32_t every = kTabStopsPerTab * TabWidth();
            // With pos.x 10, x 37 and tab width 5, stops fall every 20 from 10, so the next is 50
            // and the tab takes 13 pixels.
            const int64_t stop = int64_t(pos.x) + (int64_t(x - pos.x) / every + 1) * every;
            step = int32_t(std::min<int64_t>(stop - x, INT32_MAX));
            // The pen moves by the tab's step too, written as a 16.16 advance like a glyph's.
            advance.x = FT_Pos(step) << 16;
            box.x1 = x + step - 1;
        } else if (c == u'\n') {
            box.x1 += kLineFeedBoxReach;
        }
        // Every box is reported even when clipped, so the caller gets boxes for the whole text.
        addBox(box);
        RECT r{box.x0, box.y0, box.x1, box.y1};
        // Drawn only when the box is not wholly outside the drawing area and the glyph renders.
        // The pen moves either way.
        if (!MsgBool(draw->Msg(MSG_DrawRectOutside, &r)) &&
            !FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            if (inSelection) {
                draw->DrawSetFillColor(kSelectionFill);
                draw->DrawFillRect(r);
            }
            // Line ends, tabs and the marker are boxed and can be selected, but show no glyph.
            if (c != u'\n' && c != u'\r' && c != kFontMarkerChar && c != u'\t') {
                auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
                Blend(draw, bitmap, bitmap->left, bitmap->top);
            }
            draw->DrawSetTextColor(textColor);
            if (caretHere && c != 0)
                caret(Px(m_pen.x), pos.y);
        }
        m_pen.x += advance.x >> 10;
        m_pen.y += advance.y >> 10;
        x += step;
        FT_Done_Glyph(glyph);
    }
    const char16_t* end = m->text ? m->text + m->count : nullptr;
    // A caret at the very end: the empty selection sits on a terminator just past the counted
    // characters.
    if (end && m->selStart == end && m->selEnd == end && *end == 0) {
        // After a final line feed, the caret starts the next line, one m_lineHeight lower, at
        // pos.x.
        const bool afterLineFeed = m->count > 0 && end[-1] == u'\n';
        const int32_t cx = afterLineFeed ? pos.x : Px(m_pen.x);
        const int32_t cy = afterLineFeed ? pos.y + m_lineHeight : pos.y;
        caret(cx, cy);
        addBox(FONTCHARBOX{cx, cy, cx, cy + m_size - 1});
    }
    *m->pos = tagPOINT{Px(m_pen.x), m_faceDescent - Px(m_pen.y)};
    // pos now holds where the pen stopped, mapped back to screen the inverse way of the start, so
    // a next call carries on from there.
    draw->DrawSetLineColor(lineColor);
    draw->DrawSetFillColor(fillColor);
    draw->DrawSetTextColor(textColor);
    return IM_RTN_NOTHING;
}
