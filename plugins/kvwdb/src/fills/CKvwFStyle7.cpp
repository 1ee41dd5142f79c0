#include "fills/CKvwFStyle7.h"

#include <cassert>

namespace {

constexpr uint32_t kDefaultStart = 0xFFFFFFFF;
constexpr uint32_t kDefaultEnd = 0xFF909090;

// The data of versions 25 to 39 and from 46, and the form of versions 40
// to 45: the types first and four unused bytes before the second style id.
// Each version is written in the form its reader reads, so that a drawing
// saved for those versions keeps its gradients.
constexpr uint32_t kDataSize = 20;
constexpr uint32_t kMidDataSize = 22;
constexpr uint32_t kV46 = 46;
constexpr uint32_t kMidFormUnused = 4;

// The palette manager's blends: 2 moves toward white, 3 multiplies.
constexpr int32_t kBlendToWhite = 2;
constexpr int32_t kBlendMultiply = 3;

IPaletteMgr* Palette()
{
    return GPObj<IPaletteMgr>(hPaletteMgr);
}

bool MidForm(uint32_t version)
{
    return version >= KVW_V40 && version < kV46;
}

} // namespace

CKvwFStyle7::CKvwFStyle7(IMObject* doc, IMObject* owner) : CKvwFStyleRec(doc, owner)
{
    m_rec.colorType = FSGRAD_BLACK_TO_FILL;
    m_rec.startColor = kDefaultStart;
    m_rec.endColor = kDefaultEnd;
}

void* CKvwFStyle7::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnFill(MPPTR);
    case MSG_FStylePaint: return OnPaint(MPPTR);
    case MSG_FStyleUsesColor: return IM_RTN_TRUE;
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    case MSG_GCtlSampleWidth: return IM_RTN_NULL;
    }
    return CKvwFStyle::Msg(MSGID, MPPTR);
}

// Without a palette manager the fill colour cannot be blended, and both
// ends are the fill colour, as for an unknown colour type.
void CKvwFStyle7::Colors(uint32_t fill, uint32_t* c1, uint32_t* c2) const
{
    IPaletteMgr* pal = Palette();
    switch (m_rec.colorType) {
    case FSGRAD_STYLE_COLORS:
        *c1 = m_rec.startColor;
        *c2 = m_rec.endColor;
        return;
    case FSGRAD_BLACK_TO_FILL:
    case FSGRAD_FILL_TO_WHITE:
        if (pal) {
            int32_t mode = m_rec.colorType == FSGRAD_BLACK_TO_FILL ? kBlendMultiply : kBlendToWhite;
            *c1 = pal->PalBlend(fill, m_rec.startColor, mode);
            *c2 = pal->PalBlend(fill, m_rec.endColor, mode);
            return;
        }
        break;
    }
    *c1 = fill;
    *c2 = fill;
}

void* CKvwFStyle7::OnPaint(MSGP)
{
    MPARMPTR(const MSGS_FStylePaint*, m);
    if (!m || !m->rect || !m->engine)
        return IM_RTN_TRUE;
    auto* draw = static_cast<IMObject*>(m->engine->Msg(MSG_GPGetDraw, nullptr));
    if (!draw)
        return IM_RTN_TRUE;
    uint32_t fill = MsgU32(draw->Msg(MSG_DrawGetFillColor, nullptr));
    if (IPaletteMgr* pal = Palette())
        fill = pal->PalResolve(fill);
    uint32_t c1 = 0;
    uint32_t c2 = 0;
    Colors(fill, &c1, &c2);
    RECT r{m->rect[0], m->rect[1], m->rect[2], m->rect[3]};
    MSGS_DrawGradient g{static_cast<int32_t>(m_rec.gradientType), c1, c2, &r};
    draw->Msg(MSG_DrawGradient, &g);
    return IM_RTN_TRUE;
}

void* CKvwFStyle7::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine)
        return IM_RTN_NULL;
    m->engine->Msg(MSG_GPSetLineWeight, MsgParm(0));
    if (!m->rect)
        return IM_RTN_NULL;
    if (auto* draw = static_cast<IMObject*>(m->engine->Msg(MSG_GPGetDraw, nullptr)))
        draw->Msg(MSG_DrawSetFillColor, MsgParm(MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL)))));
    MSGS_FStylePaint paint{static_cast<IGeoProc*>(m->engine), m->rect};
    OnPaint(&paint);
    return IM_RTN_NULL;
}

void* CKvwFStyle7::OnEdit(MSGP)
{
    return MakeDlgFSEditGradient(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

// A gradient stored without a number of its own takes the table's next.
uint16_t CKvwFStyle7::IndexToRegister(uint16_t stored)
{
    if (stored != 0)
        return stored;
    IMObject* table = static_cast<IMObject*>(CDbObject::Msg(MSG_DbParent, nullptr));
    return static_cast<uint16_t>(table ? MsgU32(table->Msg(MSG_EntNameNext, nullptr)) : 0);
}

uint32_t CKvwFStyle7::DataSize(uint32_t version) const
{
    return MidForm(version) ? kMidDataSize : kDataSize;
}

bool CKvwFStyle7::ReadData(CBlockReader& in, uint32_t version)
{
    if (!MidForm(version))
        in.Get16();
    uint32_t gradientType = in.Get16();
    uint32_t colorType = in.Get16();
    uint32_t transfer = in.Get16();
    uint32_t start = in.Get32();
    uint32_t end = in.Get32();
    if (MidForm(version))
        in.Skip(kMidFormUnused);
    uint32_t second = in.Get32();
    if (!in.Ok())
        return false;
    m_rec.gradientType = gradientType;
    m_rec.colorType = colorType;
    m_rec.transfer = transfer;
    m_rec.startColor = start;
    m_rec.endColor = end;
    m_rec.secondId = second;
    return true;
}

// The colours go out as they are kept: a gradient's colours never took the
// old colour conversion.
void CKvwFStyle7::WriteData(CBlockWriter& out, uint32_t version) const
{
    if (!MidForm(version))
        out.Put16(0);
    out.Put16(static_cast<uint16_t>(m_rec.gradientType));
    out.Put16(static_cast<uint16_t>(m_rec.colorType));
    out.Put16(static_cast<uint16_t>(m_rec.transfer));
    out.Put32(m_rec.startColor);
    out.Put32(m_rec.endColor);
    if (MidForm(version))
        out.Put32(0);
    out.Put32(m_rec.secondId);
}

void CKvwFStyle7::CopyDataTo(CKvwFStyle* copy) const
{
    auto* to = static_cast<CKvwFStyle7*>(copy);
    assert(to->Kind() == Kind());
    to->m_rec.gradientType = m_rec.gradientType;
    to->m_rec.colorType = m_rec.colorType;
    to->m_rec.transfer = m_rec.transfer;
    to->m_rec.startColor = m_rec.startColor;
    to->m_rec.endColor = m_rec.endColor;
    to->m_rec.secondId = m_rec.secondId;
}
