// The strikes of a font's stroke cache: selection, storage and the bound.
#include "fonts/GlyphStrokeCache.h"

#include <algorithm>

bool GlyphStrokeCache::Select(const Key& key)
{
    // Every call ticks the clock, so the strike selected most recently holds the highest used
    // value, which DropOldest compares.
    ++m_clock;
    if (m_current && m_current->key == key) {
        m_current->used = m_clock;
        return true;
    }
    for (auto& s : m_strikes) {
        if (s->key == key) {
            m_current = s.get();
            m_current->used = m_clock;
            return true;
        }
    }
    // The selection is cleared before any drop, so DropOldest may remove the strike that was
    // selected until now; the new strike starts with every glyph GLYPH_UNKNOWN.
    m_current = nullptr;
    if (m_strikes.size() >= kMaxStrikes)
        DropOldest();
    auto strike = std::make_unique<Strike>();
    strike->key = key;
    strike->used = m_clock;
    m_current = strike.get();
    m_strikes.push_back(std::move(strike));
    return false;
}

const GlyphStrokeCache::Glyph* GlyphStrokeCache::Find(uint32_t code) const
{
    if (!m_current || code >= kGlyphs)
        return nullptr;
    const Glyph& g = m_current->glyphs[code];
    // A GLYPH_DIRECT glyph is answered too, so the caller knows it was already tried and draws it
    // directly instead of recording it again.
    return g.state == GLYPH_UNKNOWN ? nullptr : &g;
}

const GlyphStrokeCache::Glyph& GlyphStrokeCache::Store(uint32_t code, const Recording& rec, double advance)
{
    static const Glyph kNone{};
    if (!m_current || code >= kGlyphs)
        return kNone;
    Glyph& g = m_current->glyphs[code];
    g = Glyph{};
    g.advance = advance;
    g.arcs = rec.arcs;
    const size_t n = rec.points.size();
    bool fits = n <= kMaxGlyphPoints;
    // Other strikes are dropped, least recently used first, until the n new points fit under
    // kMaxPoints; once only the selected strike is left, DropOldest fails and the glyph is marked
    // direct with no offsets.
    while (fits && m_points + n > kMaxPoints)
        fits = DropOldest();
    if (!fits) {
        g.state = GLYPH_DIRECT;
        return g;
    }
    // The offsets are taken before appending, so Points and Runs later index this glyph's first
    // point and first run in the strike's arrays.
    g.firstPoint = uint32_t(m_current->points.size());
    g.firstRun = uint32_t(m_current->runs.size());
    g.runCount = uint32_t(rec.runs.size());
    m_current->points.insert(m_current->points.end(), rec.points.begin(), rec.points.end());
    m_current->runs.insert(m_current->runs.end(), rec.runs.begin(), rec.runs.end());
    m_points += n;
    g.state = GLYPH_STROKES;
    return g;
}

bool GlyphStrokeCache::DropOldest()
{
    auto oldest = m_strikes.end();
    for (auto it = m_strikes.begin(); it != m_strikes.end(); ++it)
        if (it->get() != m_current && (oldest == m_strikes.end() || (*it)->used < (*oldest)->used))
            oldest = it;
    if (oldest == m_strikes.end())
        return false;
    // The dropped strike's points leave the total, so m_points stays the sum over the kept strikes
    // that Store checks against kMaxPoints.
    m_points -= (*oldest)->points.size();
    m_strikes.erase(oldest);
    return true;
}
