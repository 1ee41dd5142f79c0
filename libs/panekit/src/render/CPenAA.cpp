#include "render/CPenAA.h"

#include <algorithm>
#include <cmath>

namespace {

// The shared pens of radii 1 to kPenCacheMaxRadius, slot r - 1; each keeps
// the reference it was made with until the process ends.
IPenAA* g_penCache[kPenCacheMaxRadius] = {};

}  // namespace

CPenAA* CPenAA::Make(int32_t r)
{
    if (!KvSystem())
        return nullptr;
    r = std::clamp(r, 0, kPenMaxRadius);
    const int32_t size = 2 * r + 1;
    auto* bits = static_cast<uint8_t*>(KvSystem()->SysAlloc(size_t(size) * size_t(size)));
    if (!bits)
        return nullptr;
    auto* pen = new CPenAA();
    pen->m_radius = r;
    pen->m_size = size;
    pen->m_bits = bits;
    pen->Compute();
    return pen;
}

CPenAA::~CPenAA()
{
    if (m_bits && KvSystem())
        KvSystem()->SysFree(m_bits);
}

void* CPenAA::Msg(MSGDISPATCH)
{
    (void)MPPTR;
    switch (MSGID) {
    case MSG_PenAASize: return MRTNVAL(m_size);
    case MSG_PenAARadius: return MRTNVAL(m_radius);
    case MSG_PenAABits: return m_bits;
    }
    return IM_RTN_IGNORED;
}

// Full coverage inside the inner radius, none beyond the outer one, and a
// linear rim between them.
void CPenAA::Compute()
{
    const double outer = double(m_radius) + 1;
    const double inner = (double(m_radius) - 0.5) / 0.70710678;
    for (int32_t j = 0; j < m_size; ++j) {
        for (int32_t i = 0; i < m_size; ++i) {
            const double dx = i - m_radius;
            const double dy = j - m_radius;
            const double d2 = dx * dx + dy * dy;
            uint8_t c;
            if (d2 >= outer * outer)
                c = 0;
            else if (d2 <= inner * inner)
                c = 255;
            else
                c = uint8_t(std::trunc(std::min(255.0, (outer - std::sqrt(d2)) * 255)));
            m_bits[size_t(j) * size_t(m_size) + size_t(i)] = c;
        }
    }
}

IPenAA* GetPenAA(int32_t r)
{
    if (r < 1 || r > kPenCacheMaxRadius)
        return CPenAA::Make(r);
    IPenAA*& slot = g_penCache[r - 1];
    if (!slot)
        slot = CPenAA::Make(r);
    if (slot)
        slot->AddRef();
    return slot;
}
