/*
 * Keeps a stack of clip entries over a base rectangle and answers which pixels may be drawn. Msg
 * adds rectangle or polygon entries tagged with the current push level, drops them again on pop,
 * or resets the base to an image size. Reset, OnPop and Add each call EntriesChanged, so the
 * cached row answer and the banded form that BuildBands builds lazily are rebuilt on the next
 * query. Combine is the one step that narrows a row's stretches by an entry, both for single-row
 * queries and for building bands.
 */
#include "render/CClipRgn.h"

#include <algorithm>
#include <utility>

CClipRgn::CClipRgn()
{
    m_entries.reserve(16);
    // The base starts as an empty rectangle (right and bottom below left and top), so BuildBands
    // leaves zero rows and nothing is admitted until Reset gives it an image size.
    m_entries.push_back(Entry{nullptr, RECT{0, 0, -1, -1}, 0, 0});
}

CClipRgn::~CClipRgn()
{
    // Entries own their stencils, so each one still held is released here; Reset and OnPop release
    // those they drop.
    for (Entry& e : m_entries)
        if (e.stencil)
            e.stencil->Release();
}

void* CClipRgn::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DrawClipReset: return OnReset(MPPTR);
    case MSG_DrawClipTestPoint: return OnTestPoint(MPPTR);
    // A push only raises the level; entries added afterwards carry it, and the matching pop
    // removes them.
    case MSG_DrawClipPush: ++m_level; return IM_RTN_NOTHING;
    case MSG_DrawClipPop: return OnPop();
    case MSG_DrawClipRect: return OnRect(MPPTR, false);
    case MSG_DrawClipExcludeRect: return OnRect(MPPTR, true);
    case MSG_DrawClipPolygon: return OnPolygon(MPPTR, false);
    case MSG_DrawClipExcludePolygon: return OnPolygon(MPPTR, true);
    case MSG_DrawClipPolyPolygon: return OnPolyPolygon(MPPTR, false);
    case MSG_DrawClipExcludePolyPolygon: return OnPolyPolygon(MPPTR, true);
    // The bounds are those of the base entry alone, not narrowed by later entries.
    case MSG_DrawClipGetBounds: return &m_entries[0].rect;
    }
    return IM_RTN_IGNORED;
}

// Walks runs and limits together, both left to right, builds the result in m_combined and swaps it
// in. With exclude, run [0,9] and limits [3,4], [7,12] give [0,2], then [5,6], and the second
// limit reaches past 9 so no tail is left. With include, the same inputs give [3,4] and [7,9].
void CClipRgn::Combine(std::vector<StencilRun>& runs, const std::vector<StencilRun>& limits, bool exclude)
{
    m_combined.clear();
    size_t k = 0;
    for (const StencilRun& run : runs) {
        int64_t from = run.x0;
        // Skip the limits wholly left of this run; they are left of every
        // later run too.
        while (k < limits.size() && limits[k].x1 < run.x0)
            ++k;
        for (size_t j = k; j < limits.size() && limits[j].x0 <= run.x1; ++j) {
            const StencilRun& lim = limits[j];
            if (exclude) {
                if (lim.x0 > from)
                    m_combined.push_back(StencilRun{int32_t(from), lim.x0 - 1});
                // A limit reaching the run's end leaves nothing more of it; from moves past the
                // end so the tail push below is skipped.
                if (lim.x1 >= run.x1) {
                    from = int64_t(run.x1) + 1;
                    break;
                }
                // max keeps from from moving left when a limit ends inside a stretch already
                // passed.
                from = std::max(from, int64_t(lim.x1) + 1);
            } else {
                m_combined.push_back(StencilRun{std::max(run.x0, lim.x0), std::min(run.x1, lim.x1)});
            }
        }
        if (exclude && from <= run.x1)
            m_combined.push_back(StencilRun{int32_t(from), run.x1});
    }
    std::swap(runs, m_combined);
}

// Rectangle entries change the answer only at their top and bottom rows, so
// the answer is kept for the band of rows around y that every rectangle
// entry meets alike; a stencil entry limits the band to row y.
const std::vector<StencilRun>& CClipRgn::ComputeRowRuns(int32_t y, int32_t x0, int32_t x1)
{
    // The band starts as every row and narrows with each entry; it keeps x0 and x1 so that RowRuns
    // reuses the answer only for the same columns.
    m_band = Band{true, x0, x1, INT32_MIN, INT32_MAX};
    m_runs.clear();
    if (x0 <= x1)
        m_runs.push_back(StencilRun{x0, x1});
    for (const Entry& e : m_entries) {
        if (m_runs.empty())
            break;
        m_limits.clear();
        if (e.stencil) {
            // The stencil is asked only over the extent still left, from the first run's start to
            // the last run's end.
            e.stencil->SetRuns(y, m_runs.front().x0, m_runs.back().x1, m_limits);
            m_band.top = m_band.bottom = y;
        } else if (y < e.rect.top) {
            m_band.bottom = std::min(m_band.bottom, e.rect.top - 1);
        } else if (y > e.rect.bottom) {
            m_band.top = std::max(m_band.top, e.rect.bottom + 1);
        } else {
            m_band.top = std::max(m_band.top, e.rect.top);
            m_band.bottom = std::min(m_band.bottom, e.rect.bottom);
            if (e.rect.left <= e.rect.right)
                m_limits.push_back(StencilRun{e.rect.left, e.rect.right});
        }
        Combine(m_runs, m_limits, e.exclude != 0);
    }
    // Stopping early is safe: within the band the entries looked at empty
    // every row alike, and later entries only narrow.
    return m_runs;
}

void CClipRgn::EntriesChanged()
{
    m_band.valid = false;
    m_bands.valid = false;
}

// The box is the base rectangle cut by every included rectangle; the bands
// are cut at every top edge and below every bottom edge inside it, and each
// band's stretches are worked out on its first row as RowRuns would.
void CClipRgn::BuildBands()
{
    Bands& b = m_bands;
    b.valid = true;
    b.rows = b.cols = 0;
    b.rectangle = false;
    b.rowRuns.clear();
    b.runs.clear();
    b.stencils.clear();
    RECT box = m_entries[0].rect;
    size_t rects = 0;
    for (const Entry& e : m_entries) {
        if (e.stencil) {
            // Stencils are only collected here; TestPoint asks them after the box and band test.
            b.stencils.push_back(BandStencil{e.stencil, e.exclude != 0});
            continue;
        }
        ++rects;
        if (!e.exclude) {
            box.left = std::max(box.left, e.rect.left);
            box.top = std::max(box.top, e.rect.top);
            box.right = std::min(box.right, e.rect.right);
            box.bottom = std::min(box.bottom, e.rect.bottom);
        }
    }
    // With more than kBandedEntries rectangles the packed indices might not fit, so TestPoint
    // falls back to TestEntries. An empty box returns with rows still 0, which admits nothing.
    b.used = rects <= kBandedEntries;
    if (!b.used || box.left > box.right || box.top > box.bottom)
        return;
    m_cuts.clear();
    m_cuts.push_back(box.top);
    for (const Entry& e : m_entries)
        if (!e.stencil)
            for (const int64_t edge : {int64_t(e.rect.top), int64_t(e.rect.bottom) + 1})
                if (edge > box.top && edge <= box.bottom)
                    m_cuts.push_back(edge);
    std::sort(m_cuts.begin(), m_cuts.end());
    m_cuts.erase(std::unique(m_cuts.begin(), m_cuts.end()), m_cuts.end());
    // With a box of rows 0..99 and one entry over rows 10..19, the cuts are 0, 10, 20, 100: three
    // bands, each reaching up to the next cut.
    m_cuts.push_back(int64_t(box.bottom) + 1);
    b.left = box.left;
    b.top = box.top;
    b.cols = uint32_t(int64_t(box.right) - box.left + 1);
    b.rows = uint32_t(int64_t(box.bottom) - box.top + 1);
    b.rowRuns.resize(b.rows);
    for (size_t k = 0; k + 1 < m_cuts.size(); ++k) {
        const int32_t y = int32_t(m_cuts[k]);
        // Each band starts from the full box width, and its first row stands for all of its rows,
        // since they meet every rectangle alike.
        m_work.assign(1, StencilRun{box.left, box.right});
        for (const Entry& e : m_entries) {
            if (e.stencil || m_work.empty())
                continue;
            m_limits.clear();
            if (y >= e.rect.top && y <= e.rect.bottom && e.rect.left <= e.rect.right)
                m_limits.push_back(StencilRun{e.rect.left, e.rect.right});
            Combine(m_work, m_limits, e.exclude != 0);
        }
        const uint32_t first = uint32_t(b.runs.size());
        b.runs.insert(b.runs.end(), m_work.begin(), m_work.end());
        // Every row of the band gets the same packed pair: the first index of its stretches above
        // kRunIndexBits, the end index below.
        std::fill(b.rowRuns.begin() + (m_cuts[k] - box.top), b.rowRuns.begin() + (m_cuts[k + 1] - box.top),
                  first << kRunIndexBits | uint32_t(b.runs.size()));
    }
    // There is one band fewer than there are cuts. So when there is one stretch per band and each
    // spans the box, the box alone decides and TestPoint skips InRowRuns.
    b.rectangle = b.runs.size() + 1 == m_cuts.size() && std::all_of(b.runs.begin(), b.runs.end(), [&](StencilRun r) {
                      return r.x0 == box.left && r.x1 == box.right;
                  });
}

bool CClipRgn::RectOnly(RECT* out) const
{
    // The base takes part in the intersection, so the result may be empty; out is written only
    // when the answer is true.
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
    // Entry 0 never holds a stencil, so the loop starts at 1.
    for (size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].stencil)
            m_entries[i].stencil->Release();
    m_entries.resize(1);
    m_entries[0].rect = RECT{0, 0, w - 1, h - 1};
    m_level = 0;
    EntriesChanged();
}

void* CClipRgn::OnReset(MSGP)
{
    MPARMPTR(const MSGS_DrawClipReset*, m);
    if (m)
        Reset(m->w, m->h);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnTestPoint(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    return MRTNVAL(p && TestPoint(p->x, p->y) ? 1 : 0);
}

void* CClipRgn::OnPop()
{
    // Entries at the current level or deeper go, newest first; the size check keeps entry 0.
    while (m_entries.size() > 1 && m_entries.back().level >= m_level) {
        if (m_entries.back().stencil)
            m_entries.back().stencil->Release();
        m_entries.pop_back();
        EntriesChanged();
    }
    --m_level;
    return IM_RTN_NOTHING;
}

void CClipRgn::Add(CStencil* stencil, const RECT& rect, bool exclude)
{
    // A refused entry's stencil reference is released at once, since the table would have taken it
    // over.
    if (m_entries.size() >= size_t(kClipMaxEntries)) {
        if (stencil)
            stencil->Release();
        return;
    }
    m_entries.push_back(Entry{stencil, rect, m_level, uint8_t(exclude ? 1 : 0)});
    EntriesChanged();
}

void* CClipRgn::OnRect(MSGP, bool exclude)
{
    MPARMPTR(const RECT*, r);
    if (r)
        Add(nullptr, *r, exclude);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnPolygon(MSGP, bool exclude)
{
    MPARMPTR(const MSGS_DrawClipPolygon*, m);
    // A negative count is ignored; otherwise the polygon is one ring of n points.
    if (!m || m->n < 0)
        return IM_RTN_NOTHING;
    const uint32_t n = uint32_t(m->n);
    AddStencil(m->pts, &n, 1, exclude);
    return IM_RTN_NOTHING;
}

void* CClipRgn::OnPolyPolygon(MSGP, bool exclude)
{
    MPARMPTR(const MSGS_DrawClipPolyPolygon*, m);
    if (!m || m->n < 0)
        return IM_RTN_NOTHING;
    AddStencil(m->pts, m->counts, uint32_t(m->n), exclude);
    return IM_RTN_NOTHING;
}

// A polygon clip is a stencil over the base rectangle with the rings filled.
void CClipRgn::AddStencil(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool exclude)
{
    if (!pts || !counts)
        return;
    // The stencil is made over the base rectangle, and the entry records the bounds the stencil
    // reports after filling.
    CStencil* s = CStencil::Make(&m_entries[0].rect);
    if (!s)
        return;
    s->FillRings(pts, counts, rings, true);
    Add(s, s->Bounds(), exclude);
}

IMObject* MakeClipRgn()
{
    return new CClipRgn();
}
