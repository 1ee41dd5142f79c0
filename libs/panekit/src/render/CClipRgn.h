#pragma once
// The renderer's clip region: entry 0 is the whole image, later entries
// include or exclude a rectangle or a stencil at a nesting level.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/render/IClipRgn.h"
#include "render/CStencil.h"

class CClipRgn : public IMObject {
public:
    CClipRgn();
    ~CClipRgn() override;

    void* Msg(MSGDISPATCH) override;

    // The pixel writer asks this for every pixel.
    bool TestPoint(int32_t x, int32_t y) const
    {
        for (const Entry& e : m_entries)
            if (!Admits(e, x, y))
                return false;
        return true;
    }
    // The stretches of row y within columns x0..x1 that may be drawn, left
    // to right: every point of them, and no other, passes TestPoint. The
    // answer lives until the next call.
    const std::vector<StencilRun>& RowRuns(int32_t y, int32_t x0, int32_t x1)
    {
        if (m_band.valid && y >= m_band.top && y <= m_band.bottom && x0 == m_band.x0 && x1 == m_band.x1)
            return m_runs;
        return ComputeRowRuns(y, x0, x1);
    }
    // Whether every point of a w by h image passes: no entry but the base,
    // and the base covers the image.
    bool AdmitsWholeImage(int32_t w, int32_t h) const
    {
        return m_entries.size() == 1 && m_entries[0].rect.right >= w - 1 && m_entries[0].rect.bottom >= h - 1;
    }
    void Reset(int32_t w, int32_t h);
    // When every entry admits exactly the inside of its rectangle (include
    // rectangles, no stencils), the clip is their intersection: it goes to
    // out and the answer is true. Span fills then clip whole rows at once.
    bool RectOnly(RECT* out) const;

private:
    struct Entry {
        CStencil* stencil;   // owned, or null
        RECT rect;
        int32_t level;
        uint8_t exclude;
    };

    // A stencil entry is decided by its shape alone (the stencil answers 0
    // outside its rectangle), so an excluded polygon keeps out only its own
    // pixels; a rectangle entry by its rectangle.
    static bool Admits(const Entry& e, int32_t x, int32_t y)
    {
        const bool inside = e.stencil ? e.stencil->TestPoint(x, y)
                                      : x >= e.rect.left && x <= e.rect.right && y >= e.rect.top && y <= e.rect.bottom;
        return inside != bool(e.exclude);
    }

    void* OnReset(MSGP);
    void* OnTestPoint(MSGP);
    void* OnPop();
    void* OnRect(MSGP, bool exclude);
    void* OnPolygon(MSGP, bool exclude);
    void* OnPolyPolygon(MSGP, bool exclude);
    void AddStencil(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool exclude);

    // Adds an entry, taking over the stencil's reference; an entry beyond
    // the table's limit is refused and its stencil given back.
    const std::vector<StencilRun>& ComputeRowRuns(int32_t y, int32_t x0, int32_t x1);
    void Add(CStencil* stencil, const RECT& rect, bool exclude);
    // Narrows m_runs to the part inside (or, with exclude, outside) the
    // stretches of limits.
    void Combine(const std::vector<StencilRun>& limits, bool exclude);

    std::vector<Entry> m_entries;
    int32_t m_level = 0;
    // The rows and columns for which m_runs, the last answer of RowRuns,
    // holds; any change of the entries drops it.
    struct Band {
        bool valid;
        int32_t x0, x1;
        int32_t top, bottom;
    };
    Band m_band{};
    // Working areas of RowRuns.
    std::vector<StencilRun> m_runs;
    std::vector<StencilRun> m_limits;
    std::vector<StencilRun> m_combined;
};
