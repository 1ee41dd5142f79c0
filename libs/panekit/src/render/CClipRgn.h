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

    // The pixel writer asks this for every pixel: the box of the rectangle
    // entries, the one band the row falls in, then the stencils.
    bool TestPoint(int32_t x, int32_t y)
    {
        if (!m_bands.valid)
            BuildBands();
        if (!m_bands.used)
            return TestEntries(x, y);
        const uint32_t row = uint32_t(y) - uint32_t(m_bands.top);
        if (row >= m_bands.rows || uint32_t(x) - uint32_t(m_bands.left) >= m_bands.cols)
            return false;
        if (!m_bands.rectangle && !InRowRuns(row, x))
            return false;
        for (const BandStencil& s : m_bands.stencils)
            if (s.stencil->TestPoint(x, y) == s.exclude)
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

    // Whether x lies in one of the stretches of the box's row.
    bool InRowRuns(uint32_t row, int32_t x) const
    {
        const uint32_t span = m_bands.rowRuns[row];
        const StencilRun* run = m_bands.runs.data() + (span >> kRunIndexBits);
        const StencilRun* end = m_bands.runs.data() + (span & kRunIndexMask);
        while (run != end && run->x1 < x)
            ++run;
        return run != end && run->x0 <= x;
    }
    // Every entry asked in turn: the answer where there are too many
    // rectangle entries to band.
    bool TestEntries(int32_t x, int32_t y) const
    {
        for (const Entry& e : m_entries)
            if (!Admits(e, x, y))
                return false;
        return true;
    }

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
    // Narrows runs to the part inside (or, with exclude, outside) the
    // stretches of limits.
    void Combine(std::vector<StencilRun>& runs, const std::vector<StencilRun>& limits, bool exclude);
    // Drops every answer kept for the entries as they were.
    void EntriesChanged();
    void BuildBands();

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
    // The rectangle entries folded into bands of rows: between two
    // consecutive top or bottom edges every row is admitted alike, so a band
    // keeps its drawable stretches once. Built when first asked after a
    // change of the entries; with more rectangle entries than
    // kBandedEntries the entries are asked one by one instead.
    struct BandStencil {
        const CStencil* stencil;
        bool exclude;
    };
    struct Bands {
        bool valid = false;
        bool used = false;
        // The box every admitted point lies in (rows 0: none is admitted).
        int32_t left = 0;
        int32_t top = 0;
        uint32_t cols = 0;
        uint32_t rows = 0;
        // The rectangle entries admit the whole box and nothing else.
        bool rectangle = false;
        // For each row of the box, the first and the end index of its band's
        // stretches in runs, kRunIndexBits each.
        std::vector<uint32_t> rowRuns;
        std::vector<StencilRun> runs;
        std::vector<BandStencil> stencils;
    };
    // A band has at most one stretch more than there are rectangle entries,
    // and there are at most twice as many bands plus one: the indices fit.
    static constexpr size_t kBandedEntries = 64;
    static constexpr uint32_t kRunIndexBits = 16;
    static constexpr uint32_t kRunIndexMask = (1u << kRunIndexBits) - 1;
    static_assert((2 * kBandedEntries + 1) * (kBandedEntries + 1) <= kRunIndexMask);
    Bands m_bands;
    std::vector<int64_t> m_cuts;
    // Working areas of RowRuns.
    std::vector<StencilRun> m_runs;
    std::vector<StencilRun> m_limits;
    std::vector<StencilRun> m_combined;
    std::vector<StencilRun> m_work;
};
