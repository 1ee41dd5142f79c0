#include "fills/CKvwFStyle5.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/PlacementBudget.h"

namespace {

// Below version 25 a symbol style has no sample size of its own.
constexpr double kOldSampleSize = 2.0;
// The fixed part of the data from version 25: seven f64 and a word written 0.
constexpr uint32_t kFixedData = 60;
// Below version 25: five f32.
constexpr uint32_t kOldFixedData = 20;

// Grid indices stay below this, where every one converts to a double and
// back exactly.
constexpr double kMaxIndex = 9007199254740992.0;

// The state a symbol fill changes on its engine, put back when it ends:
// the line and fill colours, the model transform's on/off state and the
// nesting count of the drawing.
class SymbolFillScope {
public:
    SymbolFillScope(IGeoProc* g, bool* filling, uint32_t* depth) : m_g(g), m_filling(filling), m_depth(depth)
    {
        m_line = g->GPGetLineColor();
        m_fill = g->GPGetFillColor();
        *m_filling = true;
        if (m_depth)
            ++*m_depth;
        // The toggle answers the new state: 0 when the transform was off
        // and is now on. A transform that was on is turned on again.
        m_wasOff = MsgU32(g->Msg(MSG_GPToggleNoModelTM, nullptr)) == 0;
        if (!m_wasOff)
            g->Msg(MSG_GPToggleNoModelTM, nullptr);
    }
    ~SymbolFillScope()
    {
        if (m_wasOff)
            m_g->Msg(MSG_GPToggleNoModelTM, nullptr);
        m_g->Msg(MSG_GPTMChanged, nullptr);
        m_g->GPSetLineColor(m_line);
        m_g->GPSetFillColor(m_fill);
        *m_filling = false;
        if (m_depth)
            --*m_depth;
    }
    SymbolFillScope(const SymbolFillScope&) = delete;
    SymbolFillScope& operator=(const SymbolFillScope&) = delete;

    // With the transform off the box was already transformed: the copies
    // go over an identity level, not over the model transform again.
    bool OverIdentity() const { return m_wasOff; }

private:
    IGeoProc* m_g;
    bool* m_filling;
    uint32_t* m_depth;
    uint32_t m_line = 0;
    uint32_t m_fill = 0;
    bool m_wasOff = false;
};

bool Usable(double step)
{
    return std::isfinite(step) && step > 0.0;
}

// A copy whose objects lie within this many pixels of the device box is
// drawn: wide lines and smoothed edges reach past an object's own extents.
constexpr double kCullMarginPixels = 64.0;

// The copies of one fill that can ink the device box, as index ranges of the
// grid: columns [i0, i1) and rows [j0, j1).
struct GridRange {
    double i0, i1, j0, j1;
};

// The extents of the definition's objects in its own units, or false.
bool DefinitionExtents(CDbEntity* sub, GEXT3REC* out)
{
    ObjRef<IGeoProc> ext(MakeGExtents());
    if (!ext)
        return false;
    sub->EnumSublistGeo(ext.Get());
    const auto* box = static_cast<const GEXT3REC*>(ext->Msg(MSG_GPGetExtents, nullptr));
    if (!box || !box->valid)
        return false;
    *out = *box;
    return true;
}

// A point of the grid's units in the engine's view space: through the model
// transform the copies are drawn over (none over an identity level), then
// the view matrix. False where the view is not affine (a perspective view).
struct ViewMap {
    IMObject* stack;
    const TMATD* view;
    bool overIdentity;
    bool At(GPOINT3D p, double* vx, double* vy) const
    {
        if (!overIdentity)
            stack->Msg(MSG_TMXformP3, &p);
        const auto& a = view->m;
        *vx = p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0];
        *vy = p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1];
        return std::isfinite(*vx) && std::isfinite(*vy);
    }
};

// Narrows the grid's index ranges to the copies whose objects can ink the
// device box (with a margin). The copy at grid point (x, y) draws the
// definition's objects moved by the same turn, scale and origin as every
// other copy and then placed at (x, y): its extents in view space are the
// point's image plus a fixed offset box. The device box, widened by that
// box, is taken back into the grid's units and bounds the columns and rows.
// Leaves the range as it is when the view is not affine, the transform has
// no inverse, or the definition has no extents.
void VisibleCopies(IGeoProc* g, CDbEntity* sub, double x0, double y0, double xs, double ys, double turn,
                   const double back[3], const double scale[3], bool overIdentity, GridRange* range)
{
    auto* stack = static_cast<IMObject*>(g->GPGetTMStack());
    const auto* view = static_cast<const TMATD*>(g->Msg(MSG_GPGetViewMatrix, nullptr));
    double w = 0.0;
    double h = 0.0;
    MSGS_GPViewSize size{&w, &h};
    g->Msg(MSG_GPGetViewSize, &size);
    const double pixel = g->GPUnitsPerPixel();
    if (!stack || !view || view->m[0][3] != 0.0 || view->m[1][3] != 0.0 || view->m[2][3] != 0.0 ||
        !Usable(w) || !Usable(h) || !Usable(pixel))
        return;
    GEXT3REC ext{};
    if (!DefinitionExtents(sub, &ext))
        return;

    // The definition's corners as a copy places them, before the move to
    // its grid point: the same steps on the same stack as each copy's.
    GPOINT3D corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = GPOINT3D{(k & 1) ? ext.hi.x : ext.lo.x, (k & 2) ? ext.hi.y : ext.lo.y,
                              (k & 4) ? ext.hi.z : ext.lo.z};
    if (!MsgBool(stack->Msg(MSG_TMPush, nullptr)))
        return;
    stack->Msg(MSG_TMIdentity, nullptr);
    stack->Msg(MSG_TMPreRotZ, &turn);
    stack->Msg(MSG_TMPreScale, const_cast<double*>(scale));
    stack->Msg(MSG_TMPreTranslate, const_cast<double*>(back));
    for (GPOINT3D& c : corners)
        stack->Msg(MSG_TMXformP3, &c);
    stack->Msg(MSG_TMPop, nullptr);

    // The view-space image of a grid point is o + x·a + y·b; of an offset
    // d it is d's own linear image.
    const ViewMap map{stack, view, overIdentity};
    double ox, oy, ax, ay, bx, by, cx, cy;
    if (!map.At({0, 0, 0}, &ox, &oy) || !map.At({1, 0, 0}, &ax, &ay) || !map.At({0, 1, 0}, &bx, &by) ||
        !map.At({0, 0, 1}, &cx, &cy))
        return;
    ax -= ox, ay -= oy, bx -= ox, by -= oy, cx -= ox, cy -= oy;
    double dx0 = HUGE_VAL, dx1 = -HUGE_VAL, dy0 = HUGE_VAL, dy1 = -HUGE_VAL;
    for (const GPOINT3D& c : corners) {
        const double dx = c.x * ax + c.y * bx + c.z * cx;
        const double dy = c.x * ay + c.y * by + c.z * cy;
        dx0 = std::min(dx0, dx);
        dx1 = std::max(dx1, dx);
        dy0 = std::min(dy0, dy);
        dy1 = std::max(dy1, dy);
    }
    // Where a grid point's image must lie for its copy to reach the box.
    const double margin = kCullMarginPixels * pixel;
    const double left = -w / 2 - margin - dx1 - ox, right = w / 2 + margin - dx0 - ox;
    const double bottom = -h / 2 - margin - dy1 - oy, top = h / 2 + margin - dy0 - oy;
    const double det = ax * by - bx * ay;
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(left + right + bottom + top))
        return;
    double gx0 = HUGE_VAL, gx1 = -HUGE_VAL, gy0 = HUGE_VAL, gy1 = -HUGE_VAL;
    for (const double vx : {left, right}) {
        for (const double vy : {bottom, top}) {
            const double x = (vx * by - vy * bx) / det;
            const double y = (vy * ax - vx * ay) / det;
            gx0 = std::min(gx0, x);
            gx1 = std::max(gx1, x);
            gy0 = std::min(gy0, y);
            gy1 = std::max(gy1, y);
        }
    }
    // One column and row more each way than the bounds need: the copies at
    // the edges are never lost to rounding.
    const double i0 = std::floor((gx0 - x0) / xs) - 1.0;
    const double i1 = std::floor((gx1 - x0) / xs) + 2.0;
    const double j0 = std::floor((gy0 - y0) / ys) - 1.0;
    const double j1 = std::floor((gy1 - y0) / ys) + 2.0;
    if (!std::isfinite(i0 + i1 + j0 + j1))
        return;
    range->i0 = std::clamp(i0, 0.0, range->i1);
    range->i1 = std::clamp(i1, range->i0, range->i1);
    range->j0 = std::clamp(j0, 0.0, range->j1);
    range->j1 = std::clamp(j1, range->j0, range->j1);
}

} // namespace

CKvwFStyle5::CKvwFStyle5(IMObject* doc, IMObject* owner) : CKvwFStyleRec(doc, owner)
{
    m_rec.symbolName = MakeStr();
}

CKvwFStyle5::~CKvwFStyle5()
{
    if (m_rec.symbolName)
        m_rec.symbolName->Release();
}

void* CKvwFStyle5::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_FStyleFill: return OnSymbolFill(MPPTR);
    case MSG_FStylePaint: return IM_RTN_NULL;
    case MSG_FStyleUsesColor: return IM_RTN_TRUE;
    case MSG_GCtlSampleDraw: return OnSampleDraw(MPPTR);
    case MSG_GCtlSampleName: return const_cast<char16_t*>(SampleCaption(true));
    case MSG_GCtlSampleWidth: return &m_rec.sampleSize;
    case MSG_GCtlSampleEdit: return OnEdit(MPPTR);
    }
    return CKvwFStyle::Msg(MSGID, MPPTR);
}

void* CKvwFStyle5::OnEdit(MSGP)
{
    return MakeDlgFSEditSym(static_cast<IMObject*>(MPPTR), AsView<IFStyleIB>(static_cast<IMObject*>(this)));
}

// The cached id is checked against the drawing's id index each time: the
// definition may have gone since.
IMObject* CKvwFStyle5::Definition()
{
    if (m_rec.symbolId == 0 && m_rec.symbolName && m_rec.symbolName->StrLength() > 0) {
        if (auto* def = static_cast<IMObject*>(ToDoc(MSG_DocFindSymDef, m_rec.symbolName)))
            m_rec.symbolId = MsgU32(def->Msg(MSG_DbId, nullptr));
    }
    if (m_rec.symbolId == 0)
        return nullptr;
    return static_cast<IMObject*>(ToDoc(MSG_IndexGet, MsgParm(m_rec.symbolId)));
}

// A style already filling is not entered again (a definition holding an
// object filled with its own style), and nesting through other symbol
// styles stops at kMaxNesting.
void* CKvwFStyle5::OnSymbolFill(MSGP)
{
    MPARMPTR(const MSGS_FStyleFill*, m);
    if (!m || !m->engine || !m->corners || m_filling)
        return IM_RTN_NULL;
    auto* table = static_cast<IMObject*>(CDbObject::Msg(MSG_DbParent, nullptr));
    auto* depth = table ? static_cast<uint32_t*>(table->Msg(MSG_FStyleSymbolDepth, nullptr)) : nullptr;
    if (depth && *depth >= kMaxNesting)
        return IM_RTN_NULL;
    IMObject* def = Definition();
    if (!def)
        return IM_RTN_NULL;
    // The definition's objects may change the drawing while they draw.
    def->AddRef();
    ObjRef<IMObject> keep(def);
    SymbolFillScope scope(m->engine, &m_filling, depth);
    CPlacementPass pass(Document());
    DrawCopies(m->engine, def, m->corners, scope.OverIdentity());
    return IM_RTN_NULL;
}

void CKvwFStyle5::DrawCopies(IGeoProc* g, IMObject* def, const GPOINT2D* box, bool overIdentity)
{
    double xs = m_rec.xStep;
    double ys = m_rec.yStep;
    if (!Usable(xs) || !Usable(ys))
        return;
    // A step under one device pixel walks one pixel.
    double pixel = g->GPUnitsPerPixel();
    if (Usable(pixel)) {
        xs = std::max(xs, pixel);
        ys = std::max(ys, pixel);
    }
    auto* stack = static_cast<IMObject*>(g->GPGetTMStack());
    if (!stack)
        return;
    GPOINT3D origin{};
    MSGS_EntGetInfo info{EGI_ORG_PT, nullptr, &origin};
    def->Msg(MSG_EntGetInfo, &info);

    // The extents come from the box's corners turned back by the pattern
    // rotation; the copies stay on the grid of the unturned axes.
    double turn = m_rec.patternRotation;
    GPOINT2D corners[4] = {{box[0].x, box[0].y}, {box[0].x, box[1].y}, {box[1].x, box[0].y}, {box[1].x, box[1].y}};
    double x0 = HUGE_VAL;
    double x1 = -HUGE_VAL;
    double y0 = HUGE_VAL;
    double y1 = -HUGE_VAL;
    for (GPOINT2D& c : corners) {
        Rotate2(-turn, &c.x, &c.y);
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    x0 = RoundLow(x0, xs);
    x1 = RoundHigh(x1 + xs, xs);
    y0 = RoundLow(y0, ys);
    y1 = RoundHigh(y1 + ys, ys);
    double columns = std::ceil((x1 - x0) / xs);
    double rows = std::ceil((y1 - y0) / ys);
    auto* sub = dynamic_cast<CDbEntity*>(def);
    double back[3] = {-origin.x, -origin.y, -origin.z};
    double scale[3] = {m_rec.xScale, m_rec.yScale, 1.0};
    // Only the copies that can reach the device box are placed: a box far
    // larger than the view costs what the view shows. Where that cannot be
    // worked out every copy of the box is placed.
    GridRange range{0.0, columns, 0.0, rows};
    if (sub && columns >= 0.0 && rows >= 0.0)
        VisibleCopies(g, sub, x0, y0, xs, ys, turn, back, scale, overIdentity, &range);
    // The copies are as many as the drawing's budget lets the pass place;
    // the indices must only fit the loop's integer. Not-a-number fails each
    // test.
    if (!(range.i0 >= 0.0 && range.i1 >= range.i0 && range.i1 <= kMaxIndex && range.j0 >= 0.0 &&
          range.j1 >= range.j0 && range.j1 <= kMaxIndex))
        return;
    const auto i0 = static_cast<int64_t>(range.i0);
    const auto nx = static_cast<int64_t>(range.i1);
    const auto j0 = static_cast<int64_t>(range.j0);
    const auto ny = static_cast<int64_t>(range.j1);
    for (int64_t j = j0; j < ny; ++j) {
        double y = y0 + static_cast<double>(j) * ys;
        if (!(y < y1))
            break;
        for (int64_t i = i0; i < nx; ++i) {
            double x = x0 + static_cast<double>(i) * xs;
            if (!(x < x1))
                break;
            // Past the budget the rest of the region stays open.
            if (!CPlacementPass::Take())
                return;
            double at[3] = {x, y, 0.0};
            // A full stack takes no level: nothing is drawn rather than
            // drawn under a transform that is not its own.
            if (!MsgBool(stack->Msg(MSG_TMPush, nullptr)))
                return;
            if (overIdentity)
                stack->Msg(MSG_TMIdentity, nullptr);
            stack->Msg(MSG_TMPreTranslate, at);
            stack->Msg(MSG_TMPreRotZ, &turn);
            stack->Msg(MSG_TMPreScale, scale);
            stack->Msg(MSG_TMPreTranslate, back);
            g->Msg(MSG_GPTMChanged, nullptr);
            if (sub)
                sub->EnumSublistGeo(g);
            stack->Msg(MSG_TMPop, nullptr);
        }
    }
}

// The sample fills the cell's world box in the drawing's fill colour.
void* CKvwFStyle5::OnSampleDraw(MSGP)
{
    MPARMPTR(const MSGS_GCtlSampleDraw*, m);
    if (!m || !m->engine || !m->rect)
        return IM_RTN_NULL;
    auto* g = static_cast<IGeoProc*>(m->engine);
    g->Msg(MSG_GPSetLineWeight, MsgParm(0));
    GPOINT2D box[2] = {};
    int32_t lt[2] = {m->rect[0], m->rect[1]};
    int32_t rb[2] = {m->rect[2], m->rect[3]};
    MSGS_GPConvert c0{lt, &box[0]};
    MSGS_GPConvert c1{rb, &box[1]};
    g->Msg(MSG_GPDevToWorld2, &c0);
    g->Msg(MSG_GPDevToWorld2, &c1);
    g->GPSetFillColor(MsgU32(ToDoc(MSG_EntGetColor, MsgParm(COLORSEL_FILL))));
    MSGS_FStyleFill fill{g, box};
    return OnSymbolFill(&fill);
}

uint32_t CKvwFStyle5::NameBytes(uint32_t version) const
{
    uint32_t units = m_rec.symbolName ? m_rec.symbolName->StrLength() : 0;
    return version >= KVW_V40 ? 2 * (units + 1) : units + 1;
}

uint32_t CKvwFStyle5::DataSize(uint32_t version) const
{
    return (version >= KVW_V25 ? kFixedData : kOldFixedData) + NameBytes(version);
}

// Fields are taken only when the whole data read.
bool CKvwFStyle5::ReadData(CBlockReader& in, uint32_t version)
{
    FSTYLEREC_SYMBOL v = m_rec;
    if (version >= KVW_V25) {
        v.sampleSize = in.GetF64();
        v.xStep = in.GetF64();
        v.yStep = in.GetF64();
        v.xScale = in.GetF64();
        v.yScale = in.GetF64();
        v.xyRotation = in.GetF64();
        v.patternRotation = in.GetF64();
        in.Get32();
    } else {
        v.xStep = in.GetF32();
        v.yStep = in.GetF32();
        v.xScale = in.GetF32();
        v.yScale = in.GetF32();
        v.xyRotation = in.GetF32();
        v.sampleSize = kOldSampleSize;
        v.patternRotation = 0.0;
    }
    ObjRef<IStr> symbol(MakeStr());
    if (!in.Ok() || !symbol || !KvwReadRecStr(symbol.Get(), in, version))
        return false;
    m_rec.symbolName->StrSet(symbol->StrText());
    v.name = m_rec.name;
    v.symbolName = m_rec.symbolName;
    v.symbolId = 0;
    m_rec = v;
    return true;
}

// The definition's id is not written: after a load the first fill looks it
// up by name.
void CKvwFStyle5::WriteData(CBlockWriter& out, uint32_t version) const
{
    if (version >= KVW_V25) {
        out.PutF64(m_rec.sampleSize);
        out.PutF64(m_rec.xStep);
        out.PutF64(m_rec.yStep);
        out.PutF64(m_rec.xScale);
        out.PutF64(m_rec.yScale);
        out.PutF64(m_rec.xyRotation);
        out.PutF64(m_rec.patternRotation);
        out.Put32(0);
    } else {
        out.PutF32(static_cast<float>(m_rec.xStep));
        out.PutF32(static_cast<float>(m_rec.yStep));
        out.PutF32(static_cast<float>(m_rec.xScale));
        out.PutF32(static_cast<float>(m_rec.yScale));
        out.PutF32(static_cast<float>(m_rec.xyRotation));
    }
    KvwWriteRecStr(m_rec.symbolName, out, version);
}

// A copy looks its definition up again.
void CKvwFStyle5::CopyDataTo(CKvwFStyle* copy) const
{
    auto* to = static_cast<CKvwFStyle5*>(copy);
    assert(to->Kind() == Kind());
    to->m_rec.symbolName->StrSet(m_rec.symbolName ? m_rec.symbolName->StrText() : u"");
    to->m_rec.sampleSize = m_rec.sampleSize;
    to->m_rec.xStep = m_rec.xStep;
    to->m_rec.yStep = m_rec.yStep;
    to->m_rec.xScale = m_rec.xScale;
    to->m_rec.yScale = m_rec.yScale;
    to->m_rec.xyRotation = m_rec.xyRotation;
    to->m_rec.patternRotation = m_rec.patternRotation;
    to->m_rec.symbolId = 0;
}
