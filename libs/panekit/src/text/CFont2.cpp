/*
 * Lays out and draws UTF-16 text in one font face, answering the text messages that Msg routes.
 * Setting messages fill fields; a layout then loads the text into a character array, splits it at
 * BIDI_B characters into paragraphs, lets hBiDi resolve and reorder each paragraph when present,
 * and records lines as runs over a display-order array. OnDraw and OnIndex walk those lines from
 * m_origin, moving a 26.6 fixed-point pen by glyph advances and by m_lineAdvance per line, while
 * OnExtent and the height messages only count and measure them. Font size and angle must be set
 * before layout, since each loaded character copies m_key.
 */
#include "text/CFont2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "basekit/core/IntMath.h"
#include "bidi/BiDiClassTable.h"
#include "panekit/bidi/IBiDi.h"
#include "panekit/typeface/IFontMgr2.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr uint32_t kArrayGrow = 256;
// Angles are in tenths of a degree, so OnSetFont keeps m_angle below this modulus; 450 is 45
// degrees.
constexpr uint32_t kFullCircle = 3600;   // tenths of a degree
constexpr char16_t kSpace = 32;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
// The largest value a 16-bit key field holds; sizes are clamped to it before they are cast into
// GLYPHKEY.
constexpr uint32_t kMaxKeySize = 0xFFFF;
constexpr int32_t kEndCaretArrow = 3;
// MSG_TextMoveTo lifts the vertical limit with these rectangle edges.
constexpr int32_t kNoTop = std::numeric_limits<int32_t>::min();
constexpr int32_t kNoBottom = 0x7FFFFFF0;
constexpr char16_t kSubstitutedFor[] = u" - substituted for ";

// Whole pixels of a 26.6 value, and a pixel value in 26.6.
int32_t Px(int64_t v) { return Clamp32(v >> 6); }
// Six fraction bits: Fx(10) is 640 and Px(703) is 10, so Px drops the fraction instead of
// rounding.
int64_t Fx(int64_t px) { return px * 64; }

// Clamps into the 16-bit key range before the cast: -3 gives 0 and 70000 gives 65535.
uint16_t KeySize(int64_t size) { return static_cast<uint16_t>(std::clamp<int64_t>(size, 0, kMaxKeySize)); }

} // namespace

CFont2::CFont2(IFontFace2* face) : m_face(face)
{
    // m_key is the template LoadChars copies into every character, replacing only ch; OnSetFont
    // and OnDrawUnwrapped later update its angle and pixel size.
    m_key = GLYPHKEY{0, face->FaceGetId(), static_cast<uint16_t>(m_pixelSize), u'x'};
}

// Unknown ids return IM_RTN_IGNORED. MSG_TextHeight reads the lines of the last layout: 3 lines at
// pixel size 16 give 48, and 0 before any layout.
void* CFont2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_TextSetFont: return OnSetFont(MPPTR);
    case MSG_TextSetRect: return OnSetRect(MPPTR);
    case MSG_TextGetPos: return OnGetPos(MPPTR);
    case MSG_TextMoveTo: return OnMoveTo(MPPTR);
    case MSG_TextSetOrigin: return OnSetOrigin();
    case MSG_TextSetSelection: return OnSetSelection(MPPTR);
    case MSG_TextSetColors: return OnSetColors(MPPTR);
    case MSG_TextSetAlign: m_alignment = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_TextSetDirection: m_direction = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_TextDrawAt: return OnDrawAt(MPPTR);
    case MSG_TextMeasureAt: return OnMeasureAt(MPPTR);
    case MSG_TextLayout: return OnLayout(MPPTR);
    case MSG_TextDraw: return OnDraw();
    case MSG_TextHeight: return MRTNVAL(uint64_t(m_pixelSize) * LineCount());
    case MSG_TextIndex: return OnIndex(MPPTR);
    case MSG_TextSetPixelSize: return OnSetPixelSize(MPPTR);
    case MSG_TextFaceName: return OnFaceName();
    case MSG_TextExtent: return OnExtent(MPPTR);
    case MSG_TextDrawUnwrapped: return OnDrawUnwrapped(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Settings ----

void CFont2::SetLineAdvance(double length)
{
    // Tenths of a degree become radians and the line step is split across the axes: at angle 0 a
    // length of 18 gives x 0 and y 1152, which is 18 in 26.6; at 900 the whole step goes to x.
    const double a = m_angle / 10.0 * kPi / 180.0;
    m_lineAdvance.x = Fx(static_cast<int64_t>(std::trunc(std::sin(a) * length)));
    m_lineAdvance.y = Fx(static_cast<int64_t>(std::trunc(std::cos(a) * length)));
}

int32_t CFont2::Descent(uint32_t pixelSize) { return m_face->FaceSetPixelSize(pixelSize, nullptr); }

// A null message changes nothing and reports the current descent. Otherwise every field is stored
// before the line advance and descent are derived, because both read m_pixelSize after it is
// clamped.
void* CFont2::OnSetFont(MSGP)
{
    MPARMPTR(const MSGS_TextSetFont*, m);
    if (!m)
        return MRTNVAL(m_descent);
    // The key holds 16-bit sizes and angles: larger values are brought into range.
    m_pixelSize = std::min(m->pixelSize, kMaxKeySize);
    m_lineSpacing = m->lineSpacing;
    m_angle = m->angle % kFullCircle;
    m_reserved = m->reserved;
    // The line step is the pixel size plus the spacing: size 16 with spacing 2 steps 18 pixels per
    // line.
    SetLineAdvance(double(int64_t(m_pixelSize) + m_lineSpacing));
    m_key.angle = static_cast<uint16_t>(m_angle);
    m_key.pixelSize = static_cast<uint16_t>(m_pixelSize);
    m_descent = Descent(m_pixelSize);
    return MRTNVAL(m_descent);
}

void* CFont2::OnSetRect(MSGP)
{
    MPARMPTR(const RECT*, r);
    if (!r)
        return IM_RTN_NOTHING;
    m_rect = *r;
    // The pen starts at the left edge, raised by the descent above the rectangle top, and becomes
    // the origin that every later layout and draw restart from.
    m_pen = Fix{Fx(r->left), Fx(int64_t(r->top) - m_descent)};
    m_origin = m_lineStart = m_pen;
    return IM_RTN_NOTHING;
}

void* CFont2::OnGetPos(MSGP)
{
    MPARMPTR(POINT*, out);
    if (out)
        *out = POINT{Px(m_pen.x), Clamp32(int64_t(Px(m_pen.y)) + m_pixelSize)};
    return IM_RTN_NOTHING;
}

// Places the pen one pixel size above the given point and replaces the top and bottom edges with
// kNoTop and kNoBottom; the left and right edges stay in force for wrapping and alignment.
void* CFont2::OnMoveTo(MSGP)
{
    MPARMPTR(const POINT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    m_descent = Descent(m_pixelSize);
    m_pen = Fix{Fx(p->x), Fx(int64_t(p->y) - m_pixelSize)};
    m_origin = m_lineStart = m_pen;
    m_rect.top = kNoTop;
    m_rect.bottom = kNoBottom;
    return IM_RTN_NOTHING;
}

void* CFont2::OnSetOrigin()
{
    // The next layout and draw start where the pen now stands, which after a draw is the start of
    // the line below the last one drawn.
    m_origin = m_lineStart = m_pen;
    return IM_RTN_NOTHING;
}

void* CFont2::OnSetSelection(MSGP)
{
    MPARMPTR(const MSGS_TextSetSelection*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_caretOn = m->caretOn;
    // Negative ends become 0, and with laid-out text both are capped at one past the last
    // position: with 5 positions an end of 9 becomes 6. Equal ends mean a caret and no highlight.
    m_selStart = std::max(m->start, 0);
    m_selEnd = std::max(m->end, 0);
    if (m_order) {
        const int64_t limit = int64_t(Positions()) + 1;
        m_selStart = Clamp32(std::min<int64_t>(m_selStart, limit));
        m_selEnd = Clamp32(std::min<int64_t>(m_selEnd, limit));
    }
    return IM_RTN_NOTHING;
}

void* CFont2::OnSetColors(MSGP)
{
    MPARMPTR(const MSGS_TextSetColors*, c);
    if (c) {
        m_textColor = c->text;
        // A back colour of 0 turns off DrawLine's background band.
        m_backColor = c->back;
        m_selTextColor = c->selText;
        m_selBackColor = c->selBack;
        m_caretColor = c->caret;
    }
    return IM_RTN_NOTHING;
}

void* CFont2::OnSetPixelSize(MSGP)
{
    MPARMPTR(const MSGS_FaceSetPixelSize*, m);
    if (!m)
        return IM_RTN_NOTHING;
    return MRTNVAL(m_face->FaceSetPixelSize(m->pixelSize, m->out));
}

void* CFont2::OnFaceName()
{
    const char16_t* name = m_face->FaceGetFileName();
    const char16_t* alias = m_face->FaceGetName();
    // With either name missing only the file name is returned, and it may itself be null.
    if (!alias || !name)
        return const_cast<char16_t*>(name);
    // One buffer for every layout object; the next call overwrites it.
    static char16_t s_description[kTextFaceNameUnits];
    std::u16string text = std::u16string(name) + kSubstitutedFor + alias;
    // Cut to leave room for the terminator, so a long description is truncated to fit the static
    // buffer.
    text.resize(std::min<size_t>(text.size(), kTextFaceNameUnits - 1));
    std::copy(text.begin(), text.end(), s_description);
    s_description[text.size()] = 0;
    return s_description;
}

// ---- Layout ----

uint32_t CFont2::Positions() const { return m_order ? m_order->ArrayCount() : 0; }
uint32_t CFont2::LineCount() const { return m_lines ? m_lines->ArrayCount() : 0; }

// pos counts in display order and m_order maps it to the character's slot in m_chars; pos must be
// below Positions(), and nothing checks it here.
TEXTCHAR& CFont2::CharAt(uint32_t pos)
{
    const auto* order = static_cast<const uint32_t*>(m_order->ArrayData());
    return static_cast<TEXTCHAR*>(m_chars->ArrayData())[order[pos]];
}

const TEXTLINE& CFont2::Line(uint32_t i) const { return static_cast<const TEXTLINE*>(m_lines->ArrayData())[i]; }

const GLYPHMETRICS* CFont2::Glyph(const TEXTCHAR& c) const
{
    if (!hGlyphCache)
        return nullptr;
    // Returns null when there is no cache or the key is not in it; callers then give the character
    // no advance and draw nothing for it.
    return static_cast<const GLYPHMETRICS*>(hGlyphCache->GlyphFind(&c.key, nullptr, nullptr));
}

const GLYPHMETRICS* CFont2::GlyphAndBitmap(const TEXTCHAR& c, GLYPHBITMAP** bitmap) const
{
    *bitmap = nullptr;
    GLYPHMETRICS* rec = nullptr;
    if (!hGlyphCache || !hGlyphCache->GlyphFind(&c.key, &rec, bitmap))
        return nullptr;
    return rec;
}

// The arrays are created on first use, grown 256 records at a time, and kept across layouts; false
// means at least one could not be made.
bool CFont2::MakeArrays()
{
    if (!m_chars)
        m_chars.Reset(MakeArray(sizeof(TEXTCHAR), kArrayGrow, 0));
    if (!m_order)
        m_order.Reset(MakeArray(sizeof(uint32_t), kArrayGrow, 0));
    if (!m_lines)
        m_lines.Reset(MakeArray(sizeof(TEXTLINE), kArrayGrow, 0));
    return m_chars && m_order && m_lines;
}

bool CFont2::LoadChars(const char16_t* text)
{
    const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
    const auto len = static_cast<uint32_t>(std::min<size_t>(length, std::numeric_limits<uint32_t>::max()));
    m_chars->ArraySetCount(len);
    m_order->ArraySetCount(len);
    // ArraySetCount may fall short of len; both arrays are then emptied so their counts never
    // disagree.
    if (m_chars->ArrayCount() != len || m_order->ArrayCount() != len) {
        m_chars->ArraySetCount(0);
        m_order->ArraySetCount(0);
        return false;
    }
    auto* chars = static_cast<TEXTCHAR*>(m_chars->ArrayData());
    auto* order = static_cast<uint32_t*>(m_order->ArrayData());
    uint32_t n = 0;
    for (uint32_t i = 0; i < len; ++i) {
        const char16_t ch = text[i];
        // The CR of each CR LF pair is dropped and the LF kept: a, CR, LF, b loads as a, LF, b
        // with indices 0, 1 and 2, so indices count loaded characters, not source units. An empty
        // or null text loads nothing and fails.
        if (ch == kCarriageReturn && i + 1 < len && text[i + 1] == kLineFeed)
            continue;
        TEXTCHAR c{};
        c.key = m_key;
        c.key.ch = ch;
        c.index = n;
        chars[n] = c;
        order[n] = n;
        ++n;
    }
    m_chars->ArraySetCount(n);
    m_order->ArraySetCount(n);
    return n > 0;
}

bool CFont2::Layout(IDraw* draw, const char16_t* text, bool wrap)
{
    m_pen = m_lineStart = m_origin;
    m_table = BiDiClassTable();
    m_draw = draw;
    m_rtl = 0;
    m_reorder = 0;
    m_removed = 0;
    if (!MakeArrays())
        return false;
    // An empty text leaves no lines behind that would name characters it no
    // longer has.
    m_lines->ArraySetCount(0);
    if (!LoadChars(text))
        return false;
    m_paraFirst = 0;
    m_paraCount = 0;
    const uint32_t n = m_chars->ArrayCount();
    for (uint32_t i = 0; i < n; ++i) {
        TEXTCHAR& c = static_cast<TEXTCHAR*>(m_chars->ArrayData())[i];
        // Characters whose class in m_table is not BIDI_B extend the current paragraph; a BIDI_B
        // character closes it and is laid out as its last character.
        if (m_table[c.key.ch] != BIDI_B) {
            ++m_paraCount;
            continue;
        }
        if (m_paraCount > 0) {
            LayoutParagraph(m_paraCount + 1, wrap);
            // Read after LayoutParagraph, since that call sets m_removed for this paragraph: for
            // a, b, LF, c, d the first paragraph has 3 characters and the next starts at 0 + 0 + 2
            // + 1 = 3.
            m_paraFirst = static_cast<uint32_t>(int64_t(m_paraFirst) + m_removed + m_paraCount + 1);
        } else {
            // An empty paragraph: its separator is a line of its own.
            c.cls = BIDI_B;
            c.flags = TCF_PARASEP;
            EmitLine(m_paraFirst, 1);
            ++m_paraFirst;
        }
        m_paraCount = 0;
    }
    if (m_paraCount > 0)
        LayoutParagraph(m_paraCount, wrap);
    return true;
}

void CFont2::LayoutParagraph(uint32_t count, bool wrap)
{
    const uint32_t first = m_paraFirst;
    if (hBiDi) {
        // The resolver reports whether the paragraph runs right to left, an adjustment added to
        // its character count, and whether its lines need reordering; without it only the
        // direction setting decides.
        m_rtl = hBiDi->BiDiResolve(m_chars.Get(), m_order.Get(), first, count, m_direction, &m_removed, &m_reorder);
    } else {
        m_rtl = m_direction == BIDI_DIR_RTL;
        m_removed = 0;
        m_reorder = 0;
    }
    count = static_cast<uint32_t>(int64_t(count) + m_removed);
    for (uint32_t p = first; p < first + count; ++p)
        m_face->FaceMeasureGlyph(&CharAt(p).key);
    if (wrap)
        WrapParagraph(first, count);
    else
        EmitLine(first, count);
}

void CFont2::WrapParagraph(uint32_t first, uint32_t count)
{
    // Only a space offers a break; a word longer than the line is broken
    // after its last character that fits.
    const int64_t width = Fx(int64_t(m_rect.right) - m_rect.left + 1);
    const uint32_t end = first + count;
    int64_t remaining = width;
    uint32_t lineFirst = first;
    uint32_t lineCount = 0;
    uint32_t lastSpace = 0;   // 0: none; else the characters from the last space on
    for (uint32_t p = first; p < end;) {
        const TEXTCHAR& c = CharAt(p);
        const GLYPHMETRICS* g = Glyph(c);
        remaining -= g ? g->advanceX : 0;
        // A character fits only while room stays above zero, so one that exactly fills the width
        // starts a new line.
        if (remaining > 0) {
            ++lineCount;
            if (c.key.ch == kSpace)
                lastSpace = 1;
            else if (lastSpace)
                ++lastSpace;
            ++p;
            continue;
        }
        // Cuts back to just after the last space and rescans from there: in a, b, space, c, d with
        // d not fitting, the count 4 drops by 1 to keep a, b and the space, and c starts the next
        // line.
        if (lastSpace)
            lineCount -= lastSpace - 1;
        if (lineCount == 0)
            return;   // not even one character fits: the rest is not laid out
        EmitLine(lineFirst, lineCount);
        lineFirst += lineCount;
        p = lineFirst;
        lineCount = 0;
        lastSpace = 0;
        remaining = width;
    }
    if (lineCount > 0)
        EmitLine(lineFirst, lineCount);
}

void CFont2::EmitLine(uint32_t first, uint32_t count)
{
    if (m_reorder && hBiDi)
        hBiDi->BiDiReorder(m_chars.Get(), m_order.Get(), first, count);
    uint32_t align = m_alignment;
    // Automatic alignment is fixed here from the paragraph direction, so a later MSG_TextSetAlign
    // takes effect only after a new layout.
    if (align == TEXT_ALIGN_AUTO)
        align = m_rtl ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
    const TEXTLINE line{first, count, align};
    m_lines->ArrayAppend(&line, 1);
}

void* CFont2::OnLayout(MSGP)
{
    MPARMPTR(const MSGS_TextLayout*, m);
    return MRTNVAL(m && Layout(m->draw, m->text, m->wrap != 0) ? 1 : 0);
}

void* CFont2::OnDrawAt(MSGP)
{
    MPARMPTR(const MSGS_TextDrawAt*, m);
    if (m && Layout(m->draw, m->text, true))
        OnDraw();
    return IM_RTN_NOTHING;
}

void* CFont2::OnMeasureAt(MSGP)
{
    MPARMPTR(const MSGS_TextDrawAt*, m);
    if (!m || !Layout(m->draw, m->text, true))
        return MRTNVAL(0);
    return MRTNVAL(uint64_t(m_pixelSize) * LineCount());
}

void* CFont2::OnDrawUnwrapped(MSGP)
{
    MPARMPTR(const MSGS_TextDrawAt*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The glyphs are the descent smaller than the nominal size and the lines
    // the nominal size less twice the descent, plus the spacing, apart.
    const int32_t d = Descent(m_pixelSize);
    // For pixel size 20, descent 4 and spacing 2 the lines step 2 - 8 + 20 = 14 and glyphs are
    // keyed at size 16; the new step and key stay in effect until the next MSG_TextSetFont.
    const auto length = static_cast<uint32_t>(int64_t(m_lineSpacing) - 2 * int64_t(d) + m_pixelSize);
    SetLineAdvance(double(length));
    m_key.angle = static_cast<uint16_t>(m_angle);
    m_key.pixelSize = KeySize(int64_t(m_pixelSize) - d);
    if (Layout(m->draw, m->text, false))
        OnDraw();
    return IM_RTN_NOTHING;
}

// ---- Measures ----

void CFont2::LineWidths(const TEXTLINE& line, int64_t* all, int64_t* toLastInk)
{
    *all = 0;
    *toLastInk = 0;
    // all adds every drawn advance while toLastInk stops at the last character without TCF_WHITE:
    // a, b and two spaces at 640 each give 2560 and 1280.
    for (uint32_t p = line.first; p < line.first + line.count; ++p) {
        const TEXTCHAR& c = CharAt(p);
        const GLYPHMETRICS* g = (c.flags & TCF_INVISIBLE) ? nullptr : Glyph(c);
        if (!g)
            continue;
        *all += g->advanceX;
        if (!(c.flags & TCF_WHITE))
            *toLastInk = *all;
    }
}

int32_t CFont2::LineOffset(int64_t width) const
{
    // Free pixels on the line: rect 0-99 with 60 pixels of text leaves 40, so centred text moves
    // 20 and right-aligned text 40. Any alignment other than left and centre is treated as right.
    const int64_t offset = int64_t(m_rect.right) - (width >> 6) - m_rect.left + 1;
    if (m_lineAlign == TEXT_ALIGN_LEFT)
        return 0;
    if (m_lineAlign == TEXT_ALIGN_CENTER)
        return Clamp32(offset >> 1);
    return Clamp32(offset);
}

void* CFont2::OnExtent(MSGP)
{
    MPARMPTR(const MSGS_TextExtent*, m);
    if (!m)
        return IM_RTN_NOTHING;
    if (m->extent)
        *m->extent = SIZE{0, 0};
    if (m->line)
        *m->line = SIZE{0, 0};
    if (!Layout(m->draw, m->text, false))
        return IM_RTN_NOTHING;
    // Text turned a quarter has no advance across: its advance up counts.
    int64_t widest = 0;
    for (uint32_t i = 0; i < LineCount(); ++i) {
        const TEXTLINE& line = Line(i);
        int64_t width = 0;
        for (uint32_t p = line.first; p < line.first + line.count; ++p) {
            const TEXTCHAR& c = CharAt(p);
            const GLYPHMETRICS* g = (c.flags & TCF_INVISIBLE) ? nullptr : Glyph(c);
            if (g)
                width += g->advanceX != 0 ? g->advanceX : g->advanceY;
        }
        widest = std::max(widest, width);
    }
    const int32_t w = Px(widest);
    const int32_t size = Clamp32(m_pixelSize);
    if (m->extent)
        *m->extent = SIZE{w, Clamp32(int64_t(size) * LineCount())};
    if (m->line)
        *m->line = SIZE{w, size};
    return IM_RTN_NOTHING;
}

// ---- Drawing ----

void CFont2::FillBand(uint32_t color, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_draw->DrawSetFillColor(color);
    m_draw->DrawFillRect(RECT{left, top, right, bottom});
}

void CFont2::DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    MSGS_DrawLine m{x1, y1, x2, y2};
    m_draw->Msg(MSG_DrawLine, &m);
}

void* CFont2::OnDraw()
{
    if (!m_draw || !m_lines || !m_order)
        return IM_RTN_NOTHING;
    m_pen = m_lineStart = m_origin;
    m_lastFlags = 0;
    for (uint32_t i = 0; i < LineCount(); ++i) {
        const TEXTLINE line = Line(i);
        m_lineAlign = line.align;
        // Empty lines draw nothing but still step the line start.
        if (line.count > 0 && !DrawLine(line))
            break;   // below the rectangle: so is every later line
        m_lineStart.x += m_lineAdvance.x;
        m_lineStart.y += m_lineAdvance.y;
        m_pen = m_lineStart;
    }
    DrawEndCaret();
    return IM_RTN_NOTHING;
}

bool CFont2::DrawLine(const TEXTLINE& line)
{
    const int64_t penY = m_pen.y >> 6;
    // A pen row past the rectangle bottom, less the spacing, ends the drawing.
    if (penY > int64_t(m_rect.bottom) - m_lineSpacing + 1)
        return false;
    const int32_t top = Clamp32(penY + m_descent - 1);
    const int32_t bottom = Clamp32(int64_t(top) + (m_lineAdvance.y >> 6));
    if (m_backColor)
        FillBand(m_backColor, m_rect.left, top, m_rect.right, bottom);
    int64_t all, ink;
    LineWidths(line, &all, &ink);
    // Alignment uses the inked width, so trailing spaces do not push right-aligned or centred text
    // to the left.
    const int32_t offset = LineOffset(ink);
    for (uint32_t p = line.first; p < line.first + line.count; ++p) {
        const TEXTCHAR c = CharAt(p);
        const int32_t x = Clamp32(int64_t(Px(m_pen.x)) + offset);
        const int32_t y = Px(m_pen.y);
        const int64_t penYBefore = m_pen.y;
        int32_t xr = x;
        GLYPHBITMAP* cached = nullptr;
        const GLYPHMETRICS* g = (c.flags & TCF_INVISIBLE) ? nullptr : GlyphAndBitmap(c, &cached);
        if (g) {
            m_pen.x += g->advanceX;
            m_pen.y -= g->advanceY;
            xr = Clamp32(int64_t(Px(m_pen.x)) + offset);
            // Selection goes by character index and is half open: start 2 and end 5 highlight
            // indices 2, 3 and 4 even when reordering scatters them across the line.
            if (int64_t(c.index) >= m_selStart && int64_t(c.index) < m_selEnd) {
                m_draw->DrawSetTextColor(m_selTextColor);
                FillBand(m_selBackColor, x, top, xr, bottom);
            } else {
                m_draw->DrawSetTextColor(m_textColor);
            }
            if (!(c.flags & (TCF_WHITE | TCF_PARASEP)))
                DrawGlyph(g, cached, x, y);
            m_lastFlags = c.flags;
        }
        if (m_caretOn)
            DrawCaretMarks(c, x, xr, penYBefore, m_pen.y);
    }
    return true;
}

void CFont2::DrawGlyph(const GLYPHMETRICS* g, GLYPHBITMAP* cached, int32_t x, int32_t y)
{
    // A bitmap the cache holds is drawn as it stands: rendering it through
    // the face would only search the cache again.
    if (cached) {
        m_face->FaceDrawGlyph(m_draw, cached, x, y);
        return;
    }
    // The record may move when the new bitmap is cached: render from a copy.
    const GLYPHMETRICS metrics = *g;
    if (GLYPHBITMAP* b = m_face->FaceRenderGlyph(&metrics)) {
        m_face->FaceDrawGlyph(m_draw, b, x, y);
        // A bitmap rendered here is released after drawing; a cached one is left to the cache.
        m_face->FaceReleaseBitmap(b);
    }
}

void CFont2::DrawCaretMarks(const TEXTCHAR& c, int32_t xl, int32_t xr, int64_t penYBefore, int64_t penYAfter)
{
    if (m_selStart != m_selEnd)
        return;
    // An odd level runs right to left and swaps the sides: a caret at 3 marks the left edge of an
    // even-level character 3 with a tick pointing right, but its right edge with a tick pointing
    // left at an odd level.
    const bool odd = c.level & 1;
    // The caret stands before the character at its index, after the one before.
    if (int64_t(c.index) == m_selStart) {
        if (odd)
            DrawCaretMark(xr, penYAfter, -m_caretTick);
        else
            DrawCaretMark(xl, penYBefore, m_caretTick);
    }
    if (int64_t(c.index) + 1 == m_selStart && c.key.ch != kLineFeed) {
        if (odd)
            DrawCaretMark(xl, penYBefore, m_caretTick);
        else
            DrawCaretMark(xr, penYAfter, -m_caretTick);
    }
}

void CFont2::DrawCaretMark(int32_t x, int64_t penY, int32_t tick)
{
    m_draw->DrawSetLineColor(m_caretColor);
    // The mark is a vertical bar one pixel size tall, from one above the pen row plus descent,
    // with ticks at top and bottom pointing the way the sign of tick gives.
    const int32_t yt = Clamp32(int64_t(Px(penY)) + m_descent - 1);
    const int32_t yb = Clamp32(int64_t(yt) + m_pixelSize);
    const int32_t xt = Clamp32(int64_t(x) + tick);
    DrawSegment(x, yb, x, yt);
    DrawSegment(x, yb, xt, yb);
    DrawSegment(x, yt, xt, yt);
}

void CFont2::DrawEndCaret()
{
    if (!m_caretOn || m_selStart != m_selEnd || int64_t(m_selStart) < int64_t(Positions()))
        return;
    m_draw->DrawSetLineColor(m_caretColor);
    if (!(m_lastFlags & (TCF_WHITE | TCF_PARASEP)))
        return;
    // After a separator or a space the caret stands at the start of the last
    // line drawn, as an arrow pointing down.
    const int32_t x = Px(m_pen.x - m_lineAdvance.x);
    const int32_t y = Px(m_pen.y - m_lineAdvance.y);
    const int32_t yb = Clamp32(int64_t(y) + m_caretDrop + m_pixelSize);
    DrawSegment(x, yb, x, Clamp32(int64_t(y) + m_caretDrop));
    // The arrow head is two 3-pixel diagonals rising left and right from the bar's bottom point.
    DrawSegment(x, yb, x + kEndCaretArrow, yb - kEndCaretArrow);
    DrawSegment(x, yb, x - kEndCaretArrow, yb - kEndCaretArrow);
}

// ---- Indexing ----

void* CFont2::OnIndex(MSGP)
{
    auto* index = static_cast<ITxIndex*>(static_cast<IMObject*>(MPPTR));
    if (!index)
        return IM_RTN_NOTHING;
    // The index is cleared for the current position count before any character is added.
    index->TxIdxClear(Positions());
    m_pen = m_lineStart = m_origin;
    for (uint32_t i = 0; i < LineCount(); ++i) {
        const TEXTLINE line = Line(i);
        m_pen.x = m_lineStart.x;
        m_lineAlign = line.align;
        int64_t all, ink;
        LineWidths(line, &all, &ink);
        const int32_t offset = LineOffset(all);   // trailing white space counts here
        for (uint32_t p = line.first; p < line.first + line.count; ++p) {
            const TEXTCHAR& c = CharAt(p);
            const GLYPHMETRICS* g = Glyph(c);
            if (!g)
                continue;
            const int64_t next = m_pen.x + g->advanceX;
            // Boxes span from the pen to the next pen across and one line step down, shifted by
            // the line's alignment offset; pen y stays on the line row here, unlike in DrawLine.
            const RECT box{Clamp32(int64_t(Px(m_pen.x)) + offset), Px(m_pen.y), Clamp32(int64_t(Px(next)) + offset),
                           Px(m_pen.y + m_lineAdvance.y)};
            m_pen.x = next;
            uint16_t flags = (c.level & 1) ? TXIDX_RTL : 0;
            if (c.cls == BIDI_B || (c.flags & TCF_PARASEP))
                flags |= TXIDX_PARASEP;
            index->TxIdxAddChar(&box, static_cast<int32_t>(c.index), flags, c.key.ch);
        }
        m_lineStart.x += m_lineAdvance.x;
        m_lineStart.y += m_lineAdvance.y;
        m_pen = m_lineStart;
    }
    index->TxIdxData();
    return IM_RTN_NOTHING;
}

IFont2* MakeFont2(IFontFace2* face)
{
    // The constructor reads the face id through face, so a null face yields no object.
    if (!face)
        return nullptr;
    return new CFont2(face);
}
