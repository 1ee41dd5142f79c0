// The renderer's text: one current UI font object, selected by face name
// and height, to which the text messages are handed.

#include <cmath>

#include "render/CDrawI.h"

#include "panekit/fonts/IFTFont.h"
#include "panekit/fonts/IIntFontMgr.h"
#include "panekit/session/ISessionMgr.h"

namespace {

// Line height reported by OnLineHeight while no font is held.
constexpr int32_t kLineHeightWithoutFont = 16;
// A font's pixel size is this share of the requested line height; the rest
// lies below it.
constexpr double kFontSizeOfHeight = 0.8;

// The text is drawn at the point plus (xPlace + xOffset) times its width and (yPlace + yOffset)
// times its height.
struct TextAnchor {
    double xPlace, xOffset, yPlace, yOffset;
};

// Anchors 0 to 8 are the three-by-three grid of the text's box around the
// point; 9 to 20 add a fifth of the width or height.
constexpr TextAnchor kTextAnchors[] = {
    {0, 0, 0, 0},        {-0.5, 0, 0, 0},      {-1, 0, 0, 0},         {0, 0, 0.5, 0},
    {-0.5, 0, 0.5, 0},   {-1, 0, 0.5, 0},      {0, 0, 1, 0},          {-0.5, 0, 1, 0},
    {-1, 0, 1, 0},       {0, 0.2, 0.5, 0},     {-1, -0.2, 0.5, 0},    {0, 0.2, 0, 0.2},
    {0, 0, 0, 0.2},      {-0.5, 0, 0, 0.2},    {-1, 0, 0, 0.2},       {-1, -0.2, 0, 0.2},
    {0, 0.2, 1, -0.2},   {0, 0, 1, -0.2},      {-0.5, 0, 1, -0.2},    {-1, 0, 1, -0.2},
    {-1, -0.2, 1, -0.2},
};
// Valid anchors are 0 to kAnchorCount - 1 (21 entries), which OnTextAnchored checks.
constexpr int32_t kAnchorCount = int32_t(sizeof(kTextAnchors) / sizeof(kTextAnchors[0]));

// Clamps to the int32_t range before truncating toward zero, so -2.9 gives -2 and huge values
// saturate instead of overflowing the cast.
int32_t TruncToInt(double v)
{
    return int32_t(std::trunc(std::fmin(std::fmax(v, double(INT32_MIN)), double(INT32_MAX))));
}

}  // namespace

// Height 20 gives size 16 and below 4. style1 and style2 give the bits 2 and 1, so both together
// give 3. A font is fetched anew unless one is held and its face text compares equal.
void* CDrawI::OnSetFont(MSGP)
{
    MPARMPTR(const MSGS_DrawSetFont*, m);
    if (!m)
        return IM_RTN_NOTHING;
    m_fontRec.size = TruncToInt(m->height * kFontSizeOfHeight);
    m_fontRec.below = m->height - m_fontRec.size;
    m_fontRec.angle = uint32_t(m->angle);
    m_fontRec.style = (m->style1 ? 2u : 0u) + (m->style2 ? 1u : 0u);
    const char16_t* face = m->face;
    if (!face && pgp[hSessionMgr])
        face = static_cast<const char16_t*>(pgp[hSessionMgr]->Msg(MSG_SessGetDfltFont, nullptr));
    const char16_t* faceText = face ? face : u"";
    MSGS_SvcWCmpI same{faceText, m_faceName.c_str()};
    // Without the services object nothing can be compared, so every call fetches a font.
    const bool keep = m_font && pgp[hServices] && MsgI32(pgp[hServices]->Msg(MSG_SvcWCmpI, &same)) == 0;
    if (!keep) {
        // Dropped first, so a missing font manager leaves no font and the text messages then do
        // nothing.
        m_font.Reset();
        if (IMObject* fonts = pgp[hIntFontMgr])
            m_font.Reset(static_cast<IMObject*>(fonts->Msg(MSG_IntFontGetFont, const_cast<char16_t*>(face))));
        // An absent face is stored as empty text. Because keep also needs m_font, a failed fetch
        // is tried again on the next call.
        m_faceName = faceText;
    }
    // Sent on every call, so a kept font also takes the new size, angle and style.
    if (m_font)
        m_font->Msg(MSG_FontSetSize, &m_fontRec);
    return IM_RTN_NOTHING;
}

// m_font must be non-null, and every caller checks it first.
void CDrawI::FontDrawAt(int32_t x, int32_t y, const char16_t* text)
{
    MSGS_FontPoint at{x, y};
    m_font->Msg(MSG_FontMoveTo, &at);
    MSGS_FontDrawText draw{this, text};
    m_font->Msg(MSG_FontDrawText, &draw);
}

void* CDrawI::OnText(MSGP)
{
    MPARMPTR(const MSGS_DrawText*, m);
    if (m && m->text && m_font)
        FontDrawAt(m->x, m->y, m->text);
    return IM_RTN_NOTHING;
}

// Anchor 4 is {-0.5, 0, 0.5, 0}: text measuring 100 by 20 placed at (200, 50) is drawn at (150,
// 60). If no size is written, size stays 0 by 0 and the text lands on the point itself.
void* CDrawI::OnTextAnchored(MSGP)
{
    MPARMPTR(const MSGS_DrawTextAnchored*, m);
    // An anchor outside the table places nothing rather than reading past it.
    if (!m || !m->text || !m_font || m->anchor < 0 || m->anchor >= kAnchorCount)
        return IM_RTN_NOTHING;
    SIZE size{0, 0};
    MSGS_DrawTextSize measure{m->text, &size};
    OnTextSize(&measure);
    const TextAnchor& a = kTextAnchors[m->anchor];
    FontDrawAt(TruncToInt((a.xPlace + a.xOffset) * size.cx + m->x),
               TruncToInt((a.yPlace + a.yOffset) * size.cy + m->y), m->text);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnTextSize(MSGP)
{
    MPARMPTR(const MSGS_DrawTextSize*, m);
    if (!m || !m_font)
        return IM_RTN_FALSE;
    MSGS_FontTextSize size{m->text, m->out};
    // Returns 1 when the font reports success, otherwise 0; the size goes straight into m->out.
    return MRTNVAL(MsgBool(m_font->Msg(MSG_FontTextSize, &size)) ? 1 : 0);
}

void* CDrawI::OnLineHeight()
{
    if (!m_font)
        return MRTNVAL(kLineHeightWithoutFont);
    // Ascent plus descent of the current font.
    return MRTNVAL(MsgI32(m_font->Msg(MSG_FontGetAscent, nullptr)) + MsgI32(m_font->Msg(MSG_FontGetDescent, nullptr)));
}

void* CDrawI::OnTextPositions(MSGP)
{
    MPARMPTR(const MSGS_DrawTextPositions*, m);
    if (!m || !m_font)
        return IM_RTN_NOTHING;
    MSGS_FontCharPositions positions{m->text, uint32_t(m->count), m->x0, m->out};
    return m_font->Msg(MSG_FontCharPositions, &positions);
}

void* CDrawI::OnTextInRect(MSGP)
{
    MPARMPTR(const MSGS_DrawTextInRect*, m);
    if (m && m_font) {
        MSGS_FontDrawTextInRect wrap{this, m->rect, m->text};
        m_font->Msg(MSG_FontDrawTextInRect, &wrap);
    }
    return IM_RTN_NOTHING;
}

void* CDrawI::OnTextWrapHeight(MSGP)
{
    MPARMPTR(const MSGS_DrawTextWrapHeight*, m);
    if (!m || !m_font)
        return IM_RTN_NOTHING;
    MSGS_FontWrapLayout wrap{this, m->width, m->text};
    // Passes the font's own return value back unchanged.
    return m_font->Msg(MSG_FontWrapLayout, &wrap);
}
