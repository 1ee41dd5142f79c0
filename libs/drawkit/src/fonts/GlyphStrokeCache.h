#pragma once
// A vector font's glyphs as the lines the drawing engine would draw for
// them, flattened and taken to the view's units once, so that drawing a text
// again only adds each glyph's origin and fits each point to its pixel. The
// view's units are one scale and one shift from the device's: kept there,
// a point meets the pixel fit by the same operations as a line's end does.
//
// Strokes are kept per strike: one font scale (the text height over the
// font's units) and one linear part of the map from the text's placement to
// the view (the angle, the zoom, the view's turn, a block's scale). The
// strike's key is exactly what makes its strokes stale: another size, angle
// or zoom selects another strike, a pan or another insertion point reuses
// it, and every font keeps its own cache. The cache is bounded: at most
// kMaxStrikes strikes and kMaxPoints points in all, the strike used least
// recently dropped first; a glyph with more than kMaxGlyphPoints points, or
// one that does not fit beside the selected strike, is not kept and is drawn
// directly every time.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "basekit/geometry/GeomTypes.h"

class GlyphStrokeCache {
public:
    static constexpr uint32_t kGlyphs = 256;
    static constexpr size_t kMaxStrikes = 8;
    static constexpr size_t kMaxPoints = size_t(1) << 18;
    static constexpr size_t kMaxGlyphPoints = size_t(1) << 14;

    struct Key {
        double scale;
        double xx, xy, yx, yy;
        bool operator==(const Key& k) const
        {
            return scale == k.scale && xx == k.xx && xy == k.xy && yx == k.yx && yy == k.yy;
        }
    };

    enum : uint8_t { GLYPH_UNKNOWN = 0, GLYPH_STROKES = 1, GLYPH_DIRECT = 2 };

    // A recorded glyph: its runs and their points in the strike's arrays,
    // the pen's move along x in placement units, whether it holds arcs
    // (which an engine drawing device arcs cannot take as strokes), and
    // whether it is drawn from its strokes or directly.
    struct Glyph {
        uint32_t firstPoint = 0;
        uint32_t firstRun = 0;
        uint32_t runCount = 0;
        double advance = 0.0;
        uint8_t state = GLYPH_UNKNOWN;
        uint8_t arcs = 0;
    };

    // What a glyph is recorded into before it is stored.
    struct Recording {
        std::vector<GPOINT2D> points;
        std::vector<uint32_t> runs;
        uint8_t arcs = 0;
        void Clear()
        {
            points.clear();
            runs.clear();
            arcs = 0;
        }
    };

    // Makes key's strike the selected one; true when it was already kept.
    bool Select(const Key& key);
    // The selected strike's glyph of code (below kGlyphs), or null when it
    // has not been recorded in this strike.
    const Glyph* Find(uint32_t code) const;
    // Stores a recording as code's glyph of the selected strike and answers
    // it; the recording is left as it was.
    const Glyph& Store(uint32_t code, const Recording& rec, double advance);
    const GPOINT2D* Points(const Glyph& g) const { return m_current->points.data() + g.firstPoint; }
    const uint32_t* Runs(const Glyph& g) const { return m_current->runs.data() + g.firstRun; }

    size_t StrikeCount() const { return m_strikes.size(); }
    size_t PointCount() const { return m_points; }

private:
    struct Strike {
        Key key{};
        uint64_t used = 0;
        std::array<Glyph, kGlyphs> glyphs{};
        std::vector<GPOINT2D> points;
        std::vector<uint32_t> runs;
    };

    // Drops the least recently used strike other than the selected one;
    // false when there is none.
    bool DropOldest();

    std::vector<std::unique_ptr<Strike>> m_strikes;
    Strike* m_current = nullptr;
    uint64_t m_clock = 0;
    size_t m_points = 0;
};
