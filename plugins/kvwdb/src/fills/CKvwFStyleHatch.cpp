#include "fills/CKvwFStyleHatch.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/PlacementBudget.h"

namespace {

// However the processor answers, no family takes more than this many
// values of its dash list, nor draws more lines than this.
constexpr uint32_t kMaxValuesPerFamily = 1u << 24;
constexpr double kMaxLinesPerFamily = 65536;

bool Finite(double a, double b = 0, double c = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// A family's frame: u along the lines, v across them, about its origin.
// The frame does not follow the view: lines stay fixed in the drawing.
struct Frame {
    double c, s, ox, oy;
    void Forward(double x, double y, double* u, double* v) const
    {
        x -= ox;
        y -= oy;
        *u = c * x + s * y;
        *v = -s * x + c * y;
    }
    GPOINT2D Back(double u, double v) const { return GPOINT2D{c * u - s * v + ox, s * u + c * v + oy}; }
};

void Stretch(IGeoProc* g, const Frame& f, double u1, double u2, double v)
{
    GPOINT2D a = f.Back(u1, v);
    GPOINT2D b = f.Back(u2, v);
    MSGS_GPLineXY2 line{a.x, a.y, b.x, b.y};
    g->Msg(MSG_GPLine2XY, &line);
}

// The world length of one device pixel, 0 when the processor cannot say.
double PixelOf(IGeoProc* g)
{
    int32_t d0[2] = {0, 0};
    int32_t d1[2] = {1, 0};
    GPOINT2D w0{};
    GPOINT2D w1{};
    MSGS_GPConvert c0{d0, &w0};
    MSGS_GPConvert c1{d1, &w1};
    if (!MsgBool(g->Msg(MSG_GPDevToWorld2, &c0)) || !MsgBool(g->Msg(MSG_GPDevToWorld2, &c1)))
        return 0;
    double pixel = std::hypot(w1.x - w0.x, w1.y - w0.y);
    return std::isfinite(pixel) ? pixel : 0;
}

// The box cut to what the device shows (the world box around its four
// corners): lines outside it could not be seen, and a shape far larger
// than the view must not cost lines by its own size. False when nothing of
// the box is on the device.
bool CutToDevice(IGeoProc* g, GPOINT2D box[2])
{
    const auto* dev = static_cast<const RECT*>(g->Msg(MSG_CtlGetRect, nullptr));
    if (!dev)
        return true;
    const int32_t xs[2] = {dev->left, dev->right + 1};
    const int32_t ys[2] = {dev->top, dev->bottom + 1};
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int32_t x : xs)
        for (int32_t y : ys) {
            int32_t d[2] = {x, y};
            GPOINT2D w{};
            MSGS_GPConvert c{d, &w};
            if (!MsgBool(g->Msg(MSG_GPDevToWorld2, &c)) || !Finite(w.x, w.y))
                return true;
            x0 = std::min(x0, w.x);
            x1 = std::max(x1, w.x);
            y0 = std::min(y0, w.y);
            y1 = std::max(y1, w.y);
        }
    const double left = std::max(std::min(box[0].x, box[1].x), x0);
    const double right = std::min(std::max(box[0].x, box[1].x), x1);
    const double top = std::min(std::max(box[0].y, box[1].y), y1);
    const double bottom = std::max(std::min(box[0].y, box[1].y), y0);
    box[0] = {left, top};
    box[1] = {right, bottom};
    return left <= right && bottom <= top;
}

// The device rectangle around the box painted in the engine's fill colour,
// through the clip region the engine set for the shape. False when the
// processor has no renderer.
bool PaintBox(IGeoProc* g, const GPOINT2D box[2])
{
    auto* draw = g->GPGetDraw();
    if (!draw)
        return false;
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (double x : {box[0].x, box[1].x})
        for (double y : {box[0].y, box[1].y}) {
            int32_t d[2] = {};
            g->GPWorldToDev2(GPOINT2D{x, y}, d);
            x0 = std::min(x0, d[0]);
            x1 = std::max(x1, d[0]);
            y0 = std::min(y0, d[1]);
            y1 = std::max(y1, d[1]);
        }
    draw->DrawFillRect(RECT{x0, y0, x1, y1});
    return true;
}

} // namespace

uint32_t CKvwFStyleHatch::DrawFamily(IGeoProc* g, const GPOINT2D box[2], const HatchFamily& f, double pixel)
{
    if (!g || !Finite(f.angle, f.originX, f.originY) || !Finite(f.acrossStep, f.alongStep) || !(f.acrossStep > 0))
        return 0;
    // A dash cycle must move along the line, or the line never ends.
    double cycle = 0;
    for (uint32_t i = 0; i < f.dashCount; ++i)
        cycle += std::fabs(static_cast<double>(f.dashes[i]));
    if (f.dashCount && !(std::isfinite(cycle) && cycle > 0))
        return 0;
    // Dashes finer than a pixel cannot be told apart from a line.
    bool dashed = f.dashCount && !(pixel > 0 && cycle < pixel);
    // Nor can lines closer than a pixel be told apart from the area they
    // cover: it is painted whole, one primitive in place of a line for every
    // pixel row, each of which costs the renderer its whole bounding box.
    if (!dashed && pixel > 0 && f.acrossStep < pixel) {
        if (!CPlacementPass::Take())
            return 0;
        if (PaintBox(g, box))
            return 1;
    }

    Frame frame{std::cos(f.angle), std::sin(f.angle), f.originX, f.originY};
    const double xs[4] = {box[0].x, box[1].x, box[1].x, box[0].x};
    const double ys[4] = {box[0].y, box[0].y, box[1].y, box[1].y};
    double umin = INFINITY, umax = -INFINITY, vmin = INFINITY, vmax = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double u = 0, v = 0;
        frame.Forward(xs[i], ys[i], &u, &v);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    if (f.alongStep != 0) {
        umin = RoundLow(umin, f.alongStep);
        umax = RoundHigh(umax, f.alongStep);
    }
    vmin = RoundLow(vmin, f.acrossStep);
    vmax = RoundHigh(vmax, f.acrossStep);
    if (!Finite(umin, umax) || !Finite(vmin, vmax))
        return 0;

    double step = pixel > 0 ? std::max(f.acrossStep, pixel) : f.acrossStep;
    double lines = std::ceil((vmax - vmin) / step);
    if (!std::isfinite(lines))
        return 0;
    lines = std::min(lines, kMaxLinesPerFamily);
    uint32_t drawn = 0;
    uint32_t budget = kMaxValuesPerFamily;
    // Lines by their number, so that a step lost in a large v still ends.
    for (double i = 0; i < lines; ++i) {
        double v = vmin + i * step;
        if (!(v < vmax))
            break;
        if (!dashed) {
            if (!CPlacementPass::Take())
                return drawn;
            Stretch(g, frame, umin, umax, v);
            ++drawn;
            continue;
        }
        double u = umin;
        bool lastGap = false;
        for (uint32_t k = 0; u < umax; k = (k + 1) % f.dashCount) {
            if (budget-- == 0)
                return drawn;
            double d = f.dashes[k];
            if (d > 0) {
                if (!CPlacementPass::Take())
                    return drawn;
                Stretch(g, frame, u, u + d, v);
                ++drawn;
                u += d;
                lastGap = false;
                continue;
            }
            if (f.twoGapsEnd && lastGap)
                return drawn;
            u -= d;
            lastGap = true;
        }
    }
    return drawn;
}

void CKvwFStyleHatch::WriteOldFamilies(CBlockWriter& out, const std::vector<OldHatchFamily>& families)
{
    constexpr size_t kSlots = 4;
    for (size_t i = 0; i < kSlots; ++i) {
        OldHatchFamily f = i < families.size() ? families[i] : OldHatchFamily{};
        out.Put16(0);
        out.PutF32(f.spacing);
        out.PutF32(static_cast<float>(f.bearing * kOldHalfTurn / kOldPi));
        out.PutF32(f.side);
        out.PutF32(f.along);
    }
}

void* CKvwFStyleHatch::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnFillLines(MPPTR);
    case MSG_FStylePaint: return IM_RTN_NULL;
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    }
    return CKvwFStyle::Msg(MSGID, MPPTR);
}

void* CKvwFStyleHatch::OnFillLines(MSGP)
{
    MPARMPTR(const MSGS_FStyleFill*, m);
    if (!m || !m->engine || !m->corners)
        return IM_RTN_NULL;
    IGeoProc* g = m->engine;
    GPOINT2D box[2] = {m->corners[0], m->corners[1]};
    if (!CutToDevice(g, box))
        return IM_RTN_NULL;
    uint32_t kept = g->GPGetLineColor();
    g->GPSetLineColor(g->GPGetFillColor());
    double pixel = PixelOf(g);
    std::vector<HatchFamily> families;
    Families(families);
    // Every line counts against the drawing's budget of the pass.
    CPlacementPass pass(Document());
    for (const HatchFamily& f : families)
        DrawFamily(g, box, f, pixel);
    g->GPSetLineColor(kept);
    return IM_RTN_NULL;
}

void* CKvwFStyleHatch::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine || !m->rect)
        return IM_RTN_NULL;
    auto* g = static_cast<IGeoProc*>(m->engine);
    g->GPSetLineWeight(0);
    const int32_t topLeft[2] = {m->rect[0], m->rect[1]};
    const int32_t bottomRight[2] = {m->rect[2], m->rect[3]};
    GPOINT2D box[2] = {};
    g->GPDevToWorld2(topLeft, &box[0]);
    g->GPDevToWorld2(bottomRight, &box[1]);
    g->GPSetFillColor(MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL))));
    MSGS_FStyleFill fill{g, box};
    Msg(MSG_FStyleFill, &fill);
    return IM_RTN_NULL;
}
