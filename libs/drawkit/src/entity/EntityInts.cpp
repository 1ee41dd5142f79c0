// Entity intersections: the pair of kinds picks one function of the
// geometry library; the crossings it writes are collected, turned into
// parameters or searched for the one nearest to a point.

#include "drawkit/entity/EntityInts.h"
#include "drawkit/entity/EntityIntsUnsorted.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include <basekit.h>

#include "basekit/core/ObjRef.h"
#include "drawkit/geoproc/GeoInfo.h"

namespace {

// A pair of circles or arcs crosses at most twice, but the path functions
// write one point per segment that meets the other shape: the buffer takes
// whichever is larger.
constexpr size_t kMinIntPoints = 32;

// One entity's side of a pair: its kind and the geometry record it gave.
struct IntShape {
    uint32_t kind = 0;
    const void* record = nullptr;

    IArray* Nodes() const { return static_cast<IArray*>(const_cast<void*>(record)); }
    const GLINE2D* Line() const { return static_cast<const GLINE2D*>(record); }
    const GCIR2D* Circle() const { return static_cast<const GCIR2D*>(record); }
    const GARC2D* Arc() const { return static_cast<const GARC2D*>(record); }
    bool IsPath() const { return kind == OBJKIND_PATH2 || kind == OBJKIND_POLY2; }
};

uint32_t GeomKindOf(uint32_t objKind)
{
    switch (objKind) {
    case OBJKIND_LINE2: return EGEOM_LINE;
    case OBJKIND_PATH2:
    case OBJKIND_POLY2: return EGEOM_NODES;
    case OBJKIND_CIRCLE2: return EGEOM_CIRCLE;
    case OBJKIND_ARC2: return EGEOM_ARC;
    }
    return 0;
}

// False for a kind without crossings or an entity that gives no record.
bool TakeShape(IEntity* e, IntShape* s)
{
    if (!e)
        return false;
    s->kind = e->DbOType();
    const uint32_t geomKind = GeomKindOf(s->kind);
    if (!geomKind)
        return false;
    s->record = e->Msg(MSG_EntGetGeom, MsgParm(geomKind));
    return s->record != nullptr;
}

// The two shapes in pair order: the smaller kind code first (equal codes
// keep their order), so that one table of functions covers every pair.
bool TakePair(IEntity* a, IEntity* b, IntShape* first, IntShape* second)
{
    IntShape sa, sb;
    if (!TakeShape(a, &sa) || !TakeShape(b, &sb))
        return false;
    if (sa.kind > sb.kind)
        std::swap(sa, sb);
    *first = sa;
    *second = sb;
    return true;
}

size_t NodeCount(const IntShape& s)
{
    return s.IsPath() ? s.Nodes()->ArrayCount() : 0;
}

// The crossings of the pair into out (resized to hold every point a pair
// function may write, then cut to the points written).
void IntersectPair(const IntShape& A, const IntShape& B, std::vector<GPOINT2D>* out)
{
    out->assign(std::max(kMinIntPoints, NodeCount(A) + NodeCount(B)), GPOINT2D{});
    GPOINT2D* p = out->data();
    int n = 0;
    if (A.kind == OBJKIND_LINE2) {
        if (B.kind == OBJKIND_LINE2)
            n = IntL2OnBoth(A.Line(), B.Line(), p);
        else if (B.IsPath())
            n = IntPath2Line(B.Nodes(), A.Line(), p);
        else if (B.kind == OBJKIND_CIRCLE2)
            n = IntCir2Line(B.Circle(), A.Line(), p, true);
        else
            n = IntArc2Line(B.Arc(), A.Line(), p);
    } else if (A.IsPath()) {
        if (B.IsPath())
            n = IntPath2Path(A.Nodes(), B.Nodes(), p);
        else if (B.kind == OBJKIND_CIRCLE2)
            n = IntPath2Cir(A.Nodes(), B.Circle(), p, true);
        else
            n = IntPath2Arc(A.Nodes(), B.Arc(), p);
    } else if (A.kind == OBJKIND_CIRCLE2) {
        if (B.kind == OBJKIND_CIRCLE2)
            n = IntCir2Cir(A.Circle(), B.Circle(), p);
        else
            n = IntCir2Arc(A.Circle(), B.Arc(), p);
    } else {
        n = IntArc2Arc(A.Arc(), B.Arc(), p);
    }
    assert(n >= 0 && static_cast<size_t>(n) <= out->size() && "pair function wrote past its buffer");
    out->resize(static_cast<size_t>(std::max(n, 0)));
}

// One strict order for the sort: ascending, every NaN after every number
// (a three-way comparison that calls NaN equal to everything is no order).
bool ParamBefore(double x, double y)
{
    if (std::isnan(x))
        return false;
    return std::isnan(y) || x < y;
}

}  // namespace

IArray* CalcAllInts(IEntity* a, IEntity* b)
{
    IArray* result = MakeArray(sizeof(GPOINT2D), 0, 0);
    if (!result)
        return nullptr;
    IntShape first, second;
    if (!TakePair(a, b, &first, &second))
        return result;
    std::vector<GPOINT2D> pts;
    IntersectPair(first, second, &pts);
    if (!pts.empty())
        result->ArrayAppend(pts.data(), static_cast<uint32_t>(pts.size()));
    return result;
}

IArray* CalcAllIntsT(IEntity* a, IEntity* b, IArray* out)
{
    IArray* all = CalcAllIntsTUnsorted(a, b, out);
    SortIntsT(all);
    return all;
}

IArray* CalcAllIntsTUnsorted(IEntity* a, IEntity* b, IArray* out)
{
    // Parameters are doubles: an array of anything else would be written
    // past its elements.
    if (out && out->ArrayElemSize() != sizeof(double)) {
        ERRTRAP(true, u"CalcAllIntsT: the output array does not hold doubles");
        return nullptr;
    }
    ObjRef<IArray> points(CalcAllInts(a, b));
    if (!points || points->ArrayCount() == 0)
        return nullptr;
    if (!out)
        out = MakeArray(sizeof(double), 0, 0);
    if (!out)
        return nullptr;
    const uint32_t n = points->ArrayCount();
    const auto* p = static_cast<const GPOINT2D*>(points->ArrayData());
    for (uint32_t i = 0; i < n; ++i) {
        GPOINT3D at{p[i].x, p[i].y, 0.0};
        double t = 0.0;
        // Always the parameter on a, whichever order the pair function took.
        if (a->EntGetInfo(EGI_PARAM, &at, &t))
            out->ArrayAppend(&t, 1);
    }
    return out;
}

void SortIntsT(IArray* params)
{
    if (!params || params->ArrayElemSize() != sizeof(double))
        return;
    const uint32_t count = params->ArrayCount();
    if (count >= 2) {
        auto* t = static_cast<double*>(params->ArrayData());
        std::sort(t, t + count, ParamBefore);
    }
}

bool CalcInt2Enties(IEntity* a, IEntity* b, const GPOINT3D* nearPt, GPOINT3D* out)
{
    if (!out)
        return false;
    IntShape first, second;
    if (!TakePair(a, b, &first, &second))
        return false;
    std::vector<GPOINT2D> pts;
    IntersectPair(first, second, &pts);
    if (pts.empty())
        return false;
    size_t best = 0;
    // Two segments cross at most once: there is nothing to choose from.
    if (!(first.kind == OBJKIND_LINE2 && second.kind == OBJKIND_LINE2) && nearPt) {
        double bestDist = Dist2Pts(pts[0].x, pts[0].y, nearPt->x, nearPt->y);
        for (size_t i = 1; i < pts.size(); ++i) {
            const double d = Dist2Pts(pts[i].x, pts[i].y, nearPt->x, nearPt->y);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
    }
    *out = GPOINT3D{pts[best].x, pts[best].y, 0.0};
    return true;
}

bool CalcTangentPt(IEntity*, GPOINT3D*, GPOINT3D*, GPOINT3D*)
{
    return false;
}
