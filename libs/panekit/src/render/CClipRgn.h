#pragma once
// The renderer's clip region: entry 0 is the whole image, later entries
// include or exclude a rectangle or a stencil at a nesting level.

#include <cstdint>
#include <vector>

#include <basekit.h>

#include "panekit/render/IClipRgn.h"
#include "panekit/render/IStencil.h"

class CClipRgn : public IMObject {
public:
    CClipRgn();
    ~CClipRgn() override;

    void* Msg(uint32_t id, void* parm) override;

    // The pixel writer asks this for every pixel.
    bool TestPoint(int32_t x, int32_t y) const;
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
        IStencil* stencil;   // owned, or null
        RECT rect;
        int32_t level;
        uint8_t exclude;
    };

    void* OnReset(void* parm);
    void* OnTestPoint(void* parm);
    void* OnPop();
    void* OnRect(void* parm, bool exclude);
    void* OnPolygon(void* parm, bool exclude);
    void* OnPolyPolygon(void* parm, bool exclude);

    // Adds an entry, taking over the stencil's reference; an entry beyond
    // the table's limit is refused and its stencil given back.
    void Add(IStencil* stencil, const RECT& rect, bool exclude);

    std::vector<Entry> m_entries;
    int32_t m_level = 0;
};
