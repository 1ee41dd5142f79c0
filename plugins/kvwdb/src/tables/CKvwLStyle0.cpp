#include "tables/CKvwLStyle0.h"

#include <drawkit.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kSolidPattern = 0xFFFFFFFF;
constexpr uint32_t kMaxRepeats = 8;
constexpr uint32_t kMaxValidBits = 32;
constexpr uint32_t kTopBit = 31;
constexpr uint32_t kTailBytes = 18;

// Cells and repeats outside what the dialogs offer would divide by zero or
// step for ever: they are held to 1-8 repeats and 1-32 cells.
uint32_t Clamped(uint32_t v, uint32_t hi)
{
    return std::clamp<uint32_t>(v, 1, hi);
}

} // namespace

CKvwLStyle0::CKvwLStyle0(IMObject* doc, IMObject* table) : CKvwLStyleRec(doc, table)
{
    m_rec.repeats = 1;
    m_rec.validBits = 1;
    m_rec.pattern = kSolidPattern;
    m_rec.kind = LSKIND_SOLID;
}

void* CKvwLStyle0::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Bit Pattern Line Style");
    case MSG_EntDataChanged: return OnDataChanged(MPPTR);
    // The editor reports to whoever asked and holds the style while open.
    case MSG_GCtlSampleEdit:
        return MakeDlgLSEditBitPattern(static_cast<IMObject*>(MPPTR), AsView<ILStyleIB>(static_cast<IMObject*>(this)));
    case MSG_LStyleGetKind: return MRTNVAL(m_rec.kind);
    // Every drawn object's set-up asks it: answered here, not a switch further.
    case MSG_LStyleIsDrawn: return MRTNVAL(Dashed());
    }
    return CKvwLStyle::Msg(MSGID, MPPTR);
}

void CKvwLStyle0::CopyRecord(CKvwLStyle& other)
{
    auto& src = static_cast<CKvwLStyle0&>(other).m_rec;
    IStr* name = m_rec.name;
    m_rec = src;
    m_rec.name = name;
}

// The kind follows the whole pattern, whatever the number of cells used.
void* CKvwLStyle0::OnDataChanged(MSGP)
{
    m_rec.repeats = Clamped(m_rec.repeats, kMaxRepeats);
    m_rec.validBits = Clamped(m_rec.validBits, kMaxValidBits);
    m_rec.kind = m_rec.pattern == kSolidPattern ? LSKIND_SOLID : m_rec.pattern == 0 ? LSKIND_NOOUTLINE : LSKIND_PATTERN;
    m_scale = m_rec.scale != 0.0f ? m_rec.scale : TableScale();
    return CKvwLStyle::Msg(MSG_EntDataChanged, MPPTR);
}

// Each cell spans scale / (repeats x cells) inches of the device. A step
// that is no finite positive number draws the rest solid; one under a
// device pixel counts as one, so a line takes at most its length in pixels
// of steps.
void CKvwLStyle0::Start(MSGS_LStyleApply* m)
{
    const uint32_t repeats = Clamped(m_rec.repeats, kMaxRepeats);
    const uint32_t valid = Clamped(m_rec.validBits, kMaxValidBits);
    m_cellsLeft = valid;
    m_passesLeft = repeats;
    m_register = m_rec.pattern;
    const double scale = m_rec.scale != 0.0f ? m_rec.scale : TableScale();
    const double length = *m->segLen;
    const uint32_t dpi = MsgU32(m->engine->Msg(MSG_GPGetResolution, nullptr));
    const double units = PixelUnits(m->engine);
    m_step = dpi * units * scale / (double(repeats) * valid * length);
    const double pixel = units / length;
    if (std::isfinite(m_step) && std::isfinite(pixel) && m_step < pixel)
        m_step = pixel;
}

void* CKvwLStyle0::Apply(MSGS_LStyleApply* m)
{
    if (!m || !m->pos || !m->segLen || !m->engine)
        return IM_RTN_NULL;
    double& t = *m->pos;
    if (m_rec.kind == LSKIND_NOOUTLINE) {
        t = 1.0;
        return IM_RTN_NULL;
    }
    if (t == 0.0)
        Start(m);
    if (!std::isfinite(m_step) || !(m_step > 0.0)) {
        t = 1.0;
        return MRTNVAL(1);
    }
    const uint32_t valid = Clamped(m_rec.validBits, kMaxValidBits);
    const uint32_t pen = m_register >> kTopBit;
    uint32_t n = 1;
    for (;;) {
        if (--m_cellsLeft > 0) {
            m_register <<= 1;
        } else {
            m_cellsLeft = valid;
            m_register = m_rec.pattern;
            if (--m_passesLeft == 0) {
                m_passesLeft = valid;
                // A run that never changes ends the line.
                if (n >= valid * valid) {
                    t = 1.0;
                    return MRTNVAL(pen);
                }
            }
        }
        if ((m_register >> kTopBit) != pen)
            break;
        ++n;
    }
    t = std::min(1.0, t + n * m_step);
    return MRTNVAL(pen);
}

// --- records ---------------------------------------------------------------------

uint32_t CKvwLStyle0::TailSize(uint32_t) const
{
    return kTailBytes;
}

void CKvwLStyle0::WriteTail(CBlockWriter& out, uint32_t)
{
    out.Put8(static_cast<uint8_t>(m_rec.repeats));
    out.Put8(static_cast<uint8_t>(m_rec.validBits));
    out.Put32(m_rec.pattern);
    out.PutF32(m_rec.scale);
    out.Put32(m_rec.reserved1);
    out.Put32(m_rec.reserved2);
}

bool CKvwLStyle0::ReadTail(CBlockReader& in, uint32_t version)
{
    m_rec.repeats = Clamped(in.Get8(), kMaxRepeats);
    m_rec.validBits = Clamped(in.Get8(), kMaxValidBits);
    m_rec.pattern = in.Get32();
    m_rec.scale = in.GetF32();
    if (version >= KVW_V47) {
        m_rec.reserved1 = in.Get32();
        m_rec.reserved2 = in.Get32();
    }
    return in.Ok();
}
