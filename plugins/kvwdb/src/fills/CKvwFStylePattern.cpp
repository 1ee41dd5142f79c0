/*
 * Gives the pattern kinds 0 to 2 a record of eight pattern rows, a name string and the fields set
 * up in the constructor. The rows are the only data written, read and copied, the same in every
 * version. Painting goes through the renderer's messages. A solid fill paints the device rectangle
 * in the current fill colour. A brush fill lays the background colour under the rows, which are
 * drawn with the fill colour put back. The sample sets the document's fill colour before using one
 * of these two.
 */
#include "fills/CKvwFStylePattern.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {

constexpr uint8_t kKindPatterns[3][kFStylePatternRows] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
};

// The renderer is spoken to through its messages: any renderer answers them.
IMObject* RendererOf(IMObject* gp)
{
    return gp ? static_cast<IMObject*>(gp->Msg(MSG_GPGetDraw, nullptr)) : nullptr;
}

void FillRect(IMObject* draw, RECT r)
{
    draw->Msg(MSG_DrawFillRect, &r);
}

uint32_t SetFillColor(IMObject* draw, uint32_t color)
{
    return MsgU32(draw->Msg(MSG_DrawSetFillColor, MsgParm(color)));
}

RECT RectOf(const int32_t* r)
{
    return RECT{r[0], r[1], r[2], r[3]};
}

} // namespace

CKvwFStylePattern::CKvwFStylePattern(IMObject* doc, IMObject* owner, uint32_t kind) : CKvwFStyle(doc, owner, kind)
{
    m_rec.name = MakeStr();
    // The kind indexes the table of starting rows, so only kinds below 3 may build on this class.
    assert(kind < std::size(kKindPatterns) && "only the pattern kinds are made on this base");
    std::copy(std::begin(kKindPatterns[kind]), std::end(kKindPatterns[kind]), m_rec.pattern);
    SetFields({&m_rec.name, &m_rec.index, &m_rec.flags, &m_rec.ownId});
}

CKvwFStylePattern::~CKvwFStylePattern()
{
    // Releases the name string made in the constructor.
    if (m_rec.name)
        m_rec.name->Release();
}

uint32_t CKvwFStylePattern::DataSize(uint32_t) const
{
    return kFStylePatternRows;
}

// The same eight rows in every version.
bool CKvwFStylePattern::ReadData(CBlockReader& in, uint32_t)
{
    // A null answer is a short block, and the rows stay as they were.
    const uint8_t* rows = in.Bytes(kFStylePatternRows);
    if (!rows)
        return false;
    std::copy(rows, rows + kFStylePatternRows, m_rec.pattern);
    return true;
}

void CKvwFStylePattern::WriteData(CBlockWriter& out, uint32_t) const
{
    out.PutBytes(m_rec.pattern, kFStylePatternRows);
}

void CKvwFStylePattern::CopyDataTo(CKvwFStyle* copy) const
{
    auto* to = static_cast<CKvwFStylePattern*>(copy);
    assert(to->Kind() == Kind());
    std::copy(std::begin(m_rec.pattern), std::end(m_rec.pattern), to->m_rec.pattern);
}

void* CKvwFStylePattern::OnPaintSolid(MSGP)
{
    MPARMPTR(const MSGS_FStylePaint*, m);
    // Answers true even when nothing is painted, as when there is no renderer.
    if (!m || !m->rect)
        return IM_RTN_TRUE;
    if (IMObject* draw = RendererOf(m->engine))
        FillRect(draw, RectOf(m->rect));
    return IM_RTN_TRUE;
}

void* CKvwFStylePattern::OnPaintBrush(MSGP)
{
    MPARMPTR(const MSGS_FStylePaint*, m);
    if (!m || !m->rect)
        return IM_RTN_TRUE;
    IMObject* draw = RendererOf(m->engine);
    if (!draw)
        return IM_RTN_TRUE;
    RECT r = RectOf(m->rect);
    // The fill colour is kept, the background painted under the whole rectangle, and the fill
    // colour put back before the rows are drawn over it.
    uint32_t fill = MsgU32(draw->Msg(MSG_DrawGetFillColor, nullptr));
    SetFillColor(draw, MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_BACKGROUND))));
    FillRect(draw, r);
    SetFillColor(draw, fill);
    MSGS_DrawPatternRect pattern{&r, m_rec.pattern};
    draw->Msg(MSG_DrawPatternRect, &pattern);
    return IM_RTN_TRUE;
}

void* CKvwFStylePattern::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine)
        return IM_RTN_NULL;
    m->engine->Msg(MSG_GPSetLineWeight, MsgParm(0));
    // The hollow kind shows an empty sample, though the line weight is still set to 0 first.
    if (Kind() == FSTYLE_HOLLOW || !m->rect)
        return IM_RTN_NULL;
    if (IMObject* draw = RendererOf(m->engine))
        SetFillColor(draw, MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL))));
    MSGS_FStylePaint paint{static_cast<IGeoProc*>(m->engine), m->rect};
    // Any other kind left is painted as a plain rectangle.
    if (Kind() == FSTYLE_BRUSH)
        OnPaintBrush(&paint);
    else
        OnPaintSolid(&paint);
    return IM_RTN_NULL;
}
