/*
 * Draws one arrow head at a line's tip through a geometry processor, in the shape picked by the
 * arrow style's style code. DrawHead builds the head's points from the tip, the shaft direction
 * and the style's length and width. It then draws them with line, polygon or circle messages.
 * ArrowPenScope wraps the drawing so the head is filled in the line colour with line weight 0, and
 * it puts the processor's own fill colour and weight back afterwards.
 */
#include "tables/KvwArrowHead.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;
// The fill colour by which the processor fills in its current line colour.
constexpr uint32_t kFillInLineColor = 0xFC;

enum : int8_t {
    ARROW_FILLED = 0,
    ARROW_OUTLINE = 1,
    ARROW_OPEN = 2,
    ARROW_HALF_P2 = 3,
    ARROW_HALF_P1 = 4,
    ARROW_FILLED_HALF_P2 = 5,
    ARROW_FILLED_HALF_P1 = 6,
    ARROW_OBLIQUE = 7,
    ARROW_CIRCLE = 8,
    ARROW_DISC = 9,
};

GPOINT2D Polar(const GPOINT2D& p, double angle, double distance)
{
    GPOINT2D out{};
    PConv2(&p, angle, distance, &out);
    return out;
}

void Line(IGeoProc* g, const GPOINT2D& a, const GPOINT2D& b)
{
    GLINE2D l{a, b};
    g->Msg(MSG_GPLine2, &l);
}

// The three corners and the tip again, filled and then outlined.
void Filled(IGeoProc* g, const GPOINT2D& tip, const GPOINT2D& c1, const GPOINT2D& c2)
{
    // The tip repeats at the end to close the outline; filling comes first so the outline lies
    // over the fill.
    GPOINT2D pts[4] = {tip, c1, c2, tip};
    MSGS_GPPointList2 list{4, pts};
    g->Msg(MSG_GPFillPolygon2, &list);
    g->Msg(MSG_GPPolygon2, &list);
}

// The processor's fill colour and line weight, set back when the head is drawn.
class ArrowPenScope {
public:
    explicit ArrowPenScope(IGeoProc* g)
        : m_g(g), m_fill(g->GPGetFillColor()), m_weight(MsgU32(g->Msg(MSG_GPGetLineWeight, nullptr)))
    {
        g->GPSetFillColor(kFillInLineColor);
        g->GPSetLineWeight(0);
    }
    ~ArrowPenScope()
    {
        // Restored in the reverse order of setting. The scope ends after DrawHead, so each style's
        // early return still restores the pen.
        m_g->GPSetLineWeight(m_weight);
        m_g->GPSetFillColor(m_fill);
    }
    ArrowPenScope(const ArrowPenScope&) = delete;
    ArrowPenScope& operator=(const ArrowPenScope&) = delete;

private:
    IGeoProc* m_g;
    uint32_t m_fill;
    uint32_t m_weight;
};

void DrawHead(IGeoProc* g, const MSGS_ArrowStyle& s, const GPOINT2D& tip, double direction)
{
    // a is the angle from the tip back along the shaft, and b is the middle of the head's base,
    // `length` back. p1 and p2 stand half the width to each side of b; for example, width 4 puts
    // them 2 either way and gives a circle of radius 2.
    double a = direction + kPi;
    double h = static_cast<double>(s.width) * 0.5;
    GPOINT2D b = Polar(tip, a, static_cast<double>(s.length));
    GPOINT2D p1 = Polar(b, a + kHalfPi, h);
    GPOINT2D p2 = Polar(b, a - kHalfPi, h);
    GCIR2D circle{tip, h};
    // A style code outside these cases draws nothing, and the pen is still restored.
    switch (s.style) {
    case ARROW_FILLED: Filled(g, tip, p1, p2); return;
    case ARROW_FILLED_HALF_P2: Filled(g, tip, b, p2); return;
    case ARROW_FILLED_HALF_P1: Filled(g, tip, p1, b); return;
    case ARROW_OUTLINE:
        Line(g, tip, p1);
        Line(g, tip, p2);
        Line(g, p1, p2);
        return;
    case ARROW_OPEN:
        Line(g, tip, p1);
        Line(g, tip, p2);
        return;
    case ARROW_HALF_P2: Line(g, tip, p2); return;
    case ARROW_HALF_P1: Line(g, tip, p1); return;
    case ARROW_OBLIQUE:
        // A short slanted stroke through the tip, from h back on the p1 side to h forward on the
        // p2 side.
        Line(g, Polar(Polar(tip, a, h), a + kHalfPi, h), Polar(Polar(tip, a + kPi, h), a - kHalfPi, h));
        return;
    case ARROW_CIRCLE: g->Msg(MSG_GPCircle2, &circle); return;
    case ARROW_DISC:
        g->Msg(MSG_GPFillCircle2, &circle);
        g->Msg(MSG_GPCircle2, &circle);
        return;
    }
}

} // namespace

void* KvwDrawArrowHead(const MSGS_DocDrawArrowHead* m)
{
    // Any null part means nothing is drawn; the answer is null either way.
    if (!m || !m->gp || !m->style || !m->tip)
        return IM_RTN_NULL;
    ArrowPenScope pen(m->gp);
    DrawHead(m->gp, *m->style, *m->tip, m->direction);
    return IM_RTN_NULL;
}
