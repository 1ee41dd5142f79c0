#include "render/CClipRgn.h"

#include <algorithm>

CClipRgn::CClipRgn()
{
    m_entries.reserve(16);
    m_entries.push_back(Entry{nullptr, RECT{0, 0, -1, -1}, 0, 0});
}

CClipRgn::~CClipRgn()
{
    for (Entry& e : m_entries)
        if (e.stencil)
            e.stencil->Release();
}

void* CClipRgn::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_DrawClipReset: return OnReset(parm);
    case MSG_DrawClipTestPoint: return OnTestPoint(parm);
    case MSG_DrawClipPush: ++m_level; return IM_RTN_NOTHING;
    case MSG_DrawClipPop: return OnPop();
    case MSG_DrawClipRect: return OnRect(parm, false);
    case MSG_DrawClipExcludeRect: return OnRect(parm, true);
    case MSG_DrawClipPolygon: return OnPolygon(parm, false);
    case MSG_DrawClipExcludePolygon: return OnPolygon(parm, true);
    case MSG_DrawClipPolyPolygon: return OnPolyPolygon(parm, false);
    case MSG_DrawClipExcludePolyPolygon: return OnPolyPolygon(parm, true);
    case MSG_DrawClipGetBounds: return &m_entries[0].rect;
    }
    return IM_RTN_IGNORED;
}

bool CClipRgn::TestPoint(int32_t x, int32_t y) const
{
    for (const Entry& e : m_entries) {
        const bool inside = x >= e.rect.left && x <= e.rect.right && y >= e.rect.top && y <= e.rect.bottom;
        if (inside == bool(e.exclude))
            return false;
        if (e.stencil && e.stencil->StencilTestPoint(x, y) == bool(e.exclude))
            return false;
    }
    return true;
}

bool CClipRgn::RectOnly(RECT* out) const
{
    RECT r = m_entries[0].rect;
    for (const Entry& e : m_entries) {
        if (e.exclude || e.stencil)
            return false;
        r.left = std::max(r.left, e.rect.left);
        r.top = std::max(r.top, e.rect.top);
        r.right = std::min(r.right, e.rect.right);
        r.bottom = std::min(r.bottom, e.rect.bottom);
    }
    *out = r;
    return true;
}

void CClipRgn::Reset(int32_t w, int32_t h)
{
    for (size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].stencil)
            m_entries[i].stencil->Release();
    m_entries.resize(1);
    m_entries[0].rect = RECT{0, 0, w - 1, h - 1};
    m_level = 0;
}

void* CClipRgn::OnReset(void* parm)
{
    MPARMPTRV(const MSGS_DrawClipReset*, m, parm);
    if (m)
        Reset(m->w, m->h);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnTestPoint(void* parm)
{
    MPARMPTRV(const tagPOINT*, p, parm);
    return MRTNVAL(p && TestPoint(p->x, p->y) ? 1 : 0);
}

void* CClipRgn::OnPop()
{
    while (m_entries.size() > 1 && m_entries.back().level >= m_level) {
        if (m_entries.back().stencil)
            m_entries.back().stencil->Release();
        m_entries.pop_back();
    }
    --m_level;
    return IM_RTN_NOTHING;
}

void CClipRgn::Add(IStencil* stencil, const RECT& rect, bool exclude)
{
    if (m_entries.size() >= size_t(kClipMaxEntries)) {
        if (stencil)
            stencil->Release();
        return;
    }
    m_entries.push_back(Entry{stencil, rect, m_level, uint8_t(exclude ? 1 : 0)});
}

void* CClipRgn::OnRect(void* parm, bool exclude)
{
    MPARMPTRV(const RECT*, r, parm);
    if (r)
        Add(nullptr, *r, exclude);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnPolygon(void* parm, bool exclude)
{
    MPARMPTRV(const MSGS_DrawClipPolygon*, m, parm);
    if (!m || !m->pts || m->n < 0)
        return IM_RTN_NOTHING;
    IStencil* s = MakeStencilPoly(&m_entries[0].rect, m->pts, uint32_t(m->n));
    if (s)
        Add(s, *s->StencilBounds(), exclude);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnPolyPolygon(void* parm, bool exclude)
{
    MPARMPTRV(const MSGS_DrawClipPolyPolygon*, m, parm);
    if (!m || !m->pts || !m->counts || m->n < 0)
        return IM_RTN_NOTHING;
    IStencil* s = MakeStencilPolyPoly(&m_entries[0].rect, m->pts, m->counts, uint32_t(m->n));
    if (s)
        Add(s, *s->StencilBounds(), exclude);
    return IM_RTN_NOTHING;
}

IMObject* MakeClipRgn()
{
    return new CClipRgn();
}
