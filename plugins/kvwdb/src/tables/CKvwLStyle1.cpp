#include "tables/CKvwLStyle1.h"

#include <drawkit.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kLengthGrow = 64;
constexpr uint32_t kTailBytes = 8;
constexpr uint32_t kNewTailBytes = 16;
// The oldest files: the name in a field of 32 bytes and four unread bytes.
constexpr uint32_t kOldestNameField = 32;
constexpr uint32_t kOldestUnread = 4;

IArray* NewLengths()
{
    return MakeArray(sizeof(float), kLengthGrow, sizeof(float));
}

} // namespace

CKvwLStyle1::CKvwLStyle1(IMObject* doc, IMObject* table) : CKvwLStyleRec(doc, table)
{
    m_rec.lengths = NewLengths();
}

CKvwLStyle1::~CKvwLStyle1()
{
    if (m_rec.lengths)
        m_rec.lengths->Release();
}

void* CKvwLStyle1::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntTypeName: return const_cast<char16_t*>(u"Segment Length Line Style");
    // The editor reports to whoever asked and holds the style while open.
    case MSG_GCtlSampleEdit:
        return MakeDlgLSEditSegLen(static_cast<IMObject*>(MPPTR), AsView<ILStyleIB>(static_cast<IMObject*>(this)));
    case MSG_LStyleGetKind: return MRTNVAL(1);
    // Every drawn object's set-up asks it: answered here, not a switch further.
    case MSG_LStyleIsDrawn: return MRTNVAL(Dashed());
    }
    return CKvwLStyle::Msg(MSGID, MPPTR);
}

uint32_t CKvwLStyle1::Count() const
{
    return m_rec.lengths ? m_rec.lengths->ArrayCount() : 0;
}

const float* CKvwLStyle1::Lengths() const
{
    return m_rec.lengths ? static_cast<const float*>(m_rec.lengths->ArrayData()) : nullptr;
}

void CKvwLStyle1::SetLengths(const float* v, uint32_t n)
{
    if (!m_rec.lengths)
        return;
    m_rec.lengths->ArraySetCount(0);
    if (n == 0 || !m_rec.lengths->ArrayAddCount(static_cast<int32_t>(n)))
        return;
    std::copy(v, v + n, static_cast<float*>(m_rec.lengths->ArrayData()));
}

void CKvwLStyle1::CopyRecord(CKvwLStyle& other)
{
    auto& src = static_cast<CKvwLStyle1&>(other);
    IStr* name = m_rec.name;
    IArray* lengths = m_rec.lengths;
    m_rec = src.m_rec;
    m_rec.name = name;
    m_rec.lengths = lengths;
    SetLengths(src.Lengths(), src.Count());
}

// Each length, times the scale, is one piece: the first drawn, the next
// left out. The last piece takes its state to the end of the line, and a
// length of 0 or less ends the stepping there. A piece under a device
// pixel counts as one.
void* CKvwLStyle1::Apply(MSGS_LStyleApply* m)
{
    if (!m || !m->pos || !m->segLen)
        return IM_RTN_NULL;
    double& t = *m->pos;
    const float scale = m_rec.scale > 0.0f ? m_rec.scale : static_cast<float>(TableScale());
    if (t == 0.0) {
        m_pen = 1;
        m_left = 0;
    }
    const uint32_t count = Count();
    if (m_left == 0) {
        m_left = count;
        m_pen = 1;
        if (count == 0) {
            t = 1.0;
            return MRTNVAL(1);
        }
    }
    const float v = Lengths()[count - m_left];
    --m_left;
    const float length = static_cast<float>(*m->segLen);
    float step = v * scale / length;
    const float rest = 1.0f - static_cast<float>(t);
    const float pixel = static_cast<float>(PixelUnits(m->engine) / *m->segLen);
    if (step > 0.0f && std::isfinite(pixel) && step < pixel)
        step = pixel;
    const uint32_t pen = m_pen;
    if (std::isfinite(step) && rest > step && step > 0.0f) {
        t += step;
        m_pen ^= 1;
        return MRTNVAL(pen);
    }
    t = 1.0;
    return MRTNVAL(pen);
}

// --- records ---------------------------------------------------------------------

uint32_t CKvwLStyle1::TailSize(uint32_t version) const
{
    return (version >= KVW_V47 ? kNewTailBytes : kTailBytes) + static_cast<uint32_t>(sizeof(float)) * Count();
}

void CKvwLStyle1::WriteTail(CBlockWriter& out, uint32_t version)
{
    const uint32_t count = Count();
    out.Put16(static_cast<uint16_t>(count));
    out.Put16(m_rec.reserved0);
    out.PutF32(m_rec.scale);
    if (version >= KVW_V47) {
        out.Put32(m_rec.reserved1);
        out.PutF32(m_rec.reserved2);
    }
    const float* v = Lengths();
    for (uint32_t i = 0; i < count; ++i)
        out.PutF32(v[i]);
}

// A count whose lengths do not fit the record rejects the record.
bool CKvwLStyle1::ReadLengths(CBlockReader& in, uint32_t count)
{
    if (!in.Ok() || in.Left() / sizeof(float) < count)
        return false;
    std::vector<float> v(count);
    for (float& f : v)
        f = in.GetF32();
    SetLengths(v.data(), count);
    return in.Ok();
}

bool CKvwLStyle1::ReadTail(CBlockReader& in, uint32_t version)
{
    if (version < KVW_V25) {
        uint16_t index = in.Get16();
        Index() = static_cast<uint16_t>(index != 0 ? index + 1 : 0);
        in.Skip(kOldestUnread);
        m_rec.scale = in.GetF32();
        uint16_t count = in.Get16();
        m_rec.reserved0 = in.Get16();
        CBlockReader field = in.Sub(kOldestNameField);
        if (!in.Ok() || !field.Text8(Name()))
            return false;
        if (!ReadLengths(in, count))
            return false;
        IdCopy() = ObjId();
        Register();
        return true;
    }
    uint16_t count = in.Get16();
    m_rec.reserved0 = in.Get16();
    m_rec.scale = in.GetF32();
    if (version >= KVW_V47) {
        m_rec.reserved1 = in.Get32();
        m_rec.reserved2 = in.GetF32();
    }
    return ReadLengths(in, count);
}
