#include "render/CABfr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "panekit/render/IDraw.h"

namespace {

ISystem* System() { return GPObj<ISystem>(hSystem); }

// p * a / 255 rounded, then added over d without passing 255.
inline uint8_t AddCoverage(uint32_t d, uint32_t p, uint32_t a)
{
    const uint32_t t = p * a + 128;
    const uint32_t q = ((t >> 8) + t) >> 8;
    const uint32_t u = q * (255 - d) + 128;
    return uint8_t(d + (((u >> 8) + u) >> 8));
}

}  // namespace

CABfr::~CABfr()
{
    if (m_pen)
        m_pen->Release();
    if (m_buffer && System())
        System()->SysFree(m_buffer);
}

void* CABfr::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_ABfrSetRect: return OnSetRect(parm);
    case MSG_ABfrSetPen: return OnSetPen(parm);
    case MSG_ABfrStroke: return OnStroke(parm);
    case MSG_ABfrOutput: return OnOutput(parm);
    }
    return IM_RTN_IGNORED;
}

// A rectangle larger than the largest image is refused: the buffer is left
// empty and nothing is stamped.
bool CABfr::SetRect(int32_t x, int32_t y, int64_t w, int64_t h)
{
    m_x = x;
    m_y = y;
    m_width = 0;
    m_height = 0;
    if (w <= 0 || h <= 0 || !ImgSizeOk(uint64_t(w), uint64_t(h)) || !System())
        return false;
    const size_t need = size_t(w) * size_t(h);
    if (m_capacity < need) {
        MSGS_SysRealloc m{m_buffer, need};
        auto* grown = static_cast<uint8_t*>(m_buffer ? System()->Msg(MSG_SysRealloc, &m) : System()->SysAlloc(need));
        if (!grown)
            return false;
        m_buffer = grown;
        m_capacity = need;
    }
    std::memset(m_buffer, 0, m_capacity);
    m_width = int32_t(w);
    m_height = int32_t(h);
    return true;
}

void* CABfr::OnSetRect(void* parm)
{
    MPARMPTRV(const MSGS_ABfrSetRect*, m, parm);
    if (m)
        SetRect(m->x, m->y, m->w, m->h);
    return IM_RTN_NOTHING;
}

// The pen is kept while the radius asked for is the radius it has.
void CABfr::SetPen(int32_t radius)
{
    if (m_pen && m_pen->PenRadius() == std::clamp(radius, 0, kPenMaxRadius))
        return;
    if (m_pen)
        m_pen->Release();
    m_pen = GetPenAA(radius);
    m_penSize = m_pen ? m_pen->PenSize() : 0;
    m_penOffset = m_pen ? m_pen->PenRadius() : 0;
    m_penBits = m_pen ? m_pen->PenBits() : nullptr;
}

void* CABfr::OnSetPen(void* parm)
{
    SetPen(MsgI32(parm));
    return IM_RTN_NOTHING;
}

void CABfr::Stamp(int32_t px, int32_t py, uint32_t a)
{
    if (!m_penBits || m_width == 0)
        return;
    const int64_t left = int64_t(px) - m_x - m_penOffset;
    const int64_t top = int64_t(py) - m_y - m_penOffset;
    if (left >= m_width || top >= m_height || left + m_penSize <= 0 || top + m_penSize <= 0)
        return;
    const int32_t i0 = int32_t(std::max<int64_t>(0, -left));
    const int32_t i1 = int32_t(std::min<int64_t>(m_penSize, m_width - left));
    const int32_t j0 = int32_t(std::max<int64_t>(0, -top));
    const int32_t j1 = int32_t(std::min<int64_t>(m_penSize, m_height - top));
    for (int32_t j = j0; j < j1; ++j) {
        const uint8_t* pen = m_penBits + size_t(j) * size_t(m_penSize);
        uint8_t* row = m_buffer + size_t(top + j) * size_t(m_width);
        for (int32_t i = i0; i < i1; ++i) {
            uint8_t& d = row[left + i];
            d = AddCoverage(d, pen[i], a);
        }
    }
}

void CABfr::StampSegment(tagPOINT from, tagPOINT to)
{
    const int64_t dx = std::llabs(int64_t(to.x) - from.x);
    const int64_t dy = std::llabs(int64_t(to.y) - from.y);
    const int32_t sx = to.x >= from.x ? 1 : -1;
    const int32_t sy = to.y >= from.y ? 1 : -1;
    int32_t x = from.x;
    int32_t y = from.y;
    if (dy < dx && dy == 0) {
        for (int64_t k = 0; k < dx; ++k)
            Stamp(x += sx, y, 255);
    } else if (dy < dx) {
        const uint32_t step = uint32_t((uint64_t(dy) << 16) / uint64_t(dx));
        uint32_t acc = 0;
        Stamp(x, y, 255);
        for (int64_t k = 0; k < dx - 1; ++k) {
            acc += step;
            if (acc > 0xFFFF) {
                acc &= 0xFFFF;
                y += sy;
            }
            x += sx;
            const uint32_t f = (acc >> 8) & 255;
            Stamp(x, y, 255 - f);
            Stamp(x, y + sy, f);
        }
        Stamp(to.x, to.y, 255);
    } else if (dy == dx) {
        for (int64_t k = 0; k < std::max<int64_t>(dx, 1); ++k)
            Stamp(x += sx, y += sy, 255);
    } else if (dx == 0) {
        for (int64_t k = 0; k < dy; ++k)
            Stamp(x, y += sy, 255);
    } else {
        const uint32_t step = uint32_t((uint64_t(dx) << 16) / uint64_t(dy));
        uint32_t acc = 0x7FFF;
        Stamp(x, y, 255);
        for (int64_t k = 0; k < dy - 1; ++k) {
            acc += step;
            if (acc > 0xFFFF) {
                acc &= 0xFFFF;
                x += sx;
            }
            y += sy;
            const uint32_t f = (acc >> 8) & 255;
            Stamp(x, y, 255 - f);
            Stamp(x + sx, y, f);
        }
        Stamp(to.x, to.y, 255);
    }
}

void* CABfr::OnStroke(void* parm)
{
    MPARMPTRV(const MSGS_ABfrStroke*, m, parm);
    if (!m || !m->target || !m->points || m->n < 2)
        return IM_RTN_NOTHING;
    SetPen(m->radius);
    const int64_t grow = m_penOffset;
    for (int32_t i = 0; i + 1 < m->n; ++i) {
        const tagPOINT a = m->points[i];
        const tagPOINT b = m->points[i + 1];
        const int64_t left = int64_t(std::min(a.x, b.x)) - grow;
        const int64_t top = int64_t(std::min(a.y, b.y)) - grow;
        const int64_t right = int64_t(std::max(a.x, b.x)) + grow;
        const int64_t bottom = int64_t(std::max(a.y, b.y)) + grow;
        if (left < INT32_MIN || top < INT32_MIN || !SetRect(int32_t(left), int32_t(top), right - left + 1, bottom - top + 1))
            continue;
        StampSegment(a, b);
        OnOutput(m->target);
    }
    return IM_RTN_NOTHING;
}

void* CABfr::OnOutput(void* parm)
{
    auto* target = static_cast<IDraw*>(static_cast<IMObject*>(parm));
    if (!target || m_width == 0)
        return IM_RTN_NOTHING;
    const uint32_t text = target->DrawGetTextColor();
    target->DrawSetTextColor(target->DrawGetLineColor());
    target->DrawMask(MSGS_DrawMask{m_x, m_y, m_height, m_width, m_width, m_buffer});
    target->DrawSetTextColor(text);
    return IM_RTN_NOTHING;
}
