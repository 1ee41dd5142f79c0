/*
 * Holds the shared curve record's work: reading, writing and sizing its body, flattening it into
 * points through the shared curve object, and copying its node list. Every access to the nodes
 * goes through KvwSplineList, which treats a list of the wrong element size as absent, so the
 * count, the node pointer, the writer and the flatteners all see the same nodes. Reading builds a
 * whole record aside and swaps it in only once every byte has been read. Each flattener sets the
 * curve object's steps again before calling it.
 */
#include "entities/splines/KvwSpline.h"

#include <algorithm>
#include <type_traits>

#include "entities/polys/CKvwNodeEntity.h"

namespace {

// Growth step and alignment given to MakeArray for every node list made here.
constexpr uint32_t kNodeGrow = 128;
constexpr uint32_t kNodeAlign = 8;
// The oldest body: kind, resolution, float parameters, the count, the
// flags and a reserved byte, then float nodes.
constexpr size_t kOldAfterCount = 2;
// The range beyond which an open spline rests on its phantom ends.
constexpr double kRangeBefore = -2.0;
constexpr double kRangeAfter = 1.0;
// A cubic Bézier takes four nodes; KvwFlattenBezier refuses a list with fewer.
constexpr uint32_t kBezierNodes = 4;

// The range message is picked by point type; both variants are sent an MSGS_GCurveSpline2 body.
template <class Point>
constexpr uint32_t kRangeMsg = std::is_same_v<Point, GPOINT2D> ? MSG_GCurveSpline2Range : MSG_GCurveSpline3Range;

// Returns null when either the processor table or its curve entry is missing, and every caller
// treats that as nothing to flatten.
IMObject* Curve(uint32_t steps)
{
    IMObject* curve = pgp ? pgp[hGCurve] : nullptr;
    if (curve)
        curve->Msg(MSG_GCurveSetSteps, MsgParm(steps));
    return curve;
}

} // namespace

template <class Point>
IArray* KvwMakeNodeList()
{
    return MakeArray(sizeof(Point), kNodeGrow, kNodeAlign);
}

template <class Point>
IArray* KvwSplineList(const KvwSplineRec<Point>& rec)
{
    // A list whose element size differs from Point counts as none, so it is never indexed with the
    // wrong stride.
    return rec.nodes && rec.nodes->ArrayElemSize() == sizeof(Point) ? rec.nodes : nullptr;
}

template <class Point>
uint32_t KvwSplineCount(const KvwSplineRec<Point>& rec)
{
    IArray* list = KvwSplineList(rec);
    return list ? list->ArrayCount() : 0;
}

template <class Point>
Point* KvwSplineNodes(const KvwSplineRec<Point>& rec)
{
    IArray* list = KvwSplineList(rec);
    // Null for an empty list too, so a caller never gets a data pointer with nothing behind it.
    return list && list->ArrayCount() ? static_cast<Point*>(list->ArrayData()) : nullptr;
}

template <class Point>
void KvwSplineClamp(KvwSplineRec<Point>& rec)
{
    rec.kind = std::min(rec.kind, kKvwSplineByteMax);
    rec.res = std::min(rec.res, kKvwSplineByteMax);
}

template <class Point>
bool KvwReadSpline(CBlockReader& in, uint32_t version, bool unsignedCount, KvwSplineRec<Point>& rec)
{
    // Only the flat spline has the float layout; a 3-D spline of any version reads the double
    // body.
    const bool old = std::is_same_v<Point, GPOINT2D> && version < KVW_V25;
    KvwSplineRec<Point> got;
    got.kind = in.Get8();
    got.res = in.Get8();
    if (old) {
        got.start = in.GetF32();
        got.end = in.GetF32();
    } else {
        got.start = in.GetF64();
        got.end = in.GetF64();
    }
    const uint16_t stored = in.Get16();
    // The 16-bit count is read signed unless the class stores it unsigned: the bits 0xFFFF give
    // 65535 unsigned but -1 signed, and -1 is refused below.
    const int32_t n = unsignedCount ? int32_t{stored} : int32_t{static_cast<int16_t>(stored)};
    if (old)
        in.Skip(kOldAfterCount);
    const size_t nodeBytes = old ? 2 * sizeof(float) : sizeof(Point);
    // The count is checked against the bytes left before anything is allocated, by dividing rather
    // than multiplying: with the old 8-byte nodes, 100 nodes need at least 800 bytes left.
    if (!in.Ok() || n < 0 || in.Left() / nodeBytes < static_cast<size_t>(n))
        return false;
    // Held by ObjRef, so each early return below releases the new list.
    ObjRef<IArray> list(KvwMakeNodeList<Point>());
    if (!list || !list->ArrayAddCount(n))
        return false;
    auto* p = static_cast<Point*>(list->ArrayData());
    for (int32_t i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<Point, GPOINT2D>) {
            if (old) {
                p[i].x = in.GetF32();
                p[i].y = in.GetF32();
                continue;
            }
        }
        p[i] = KvwNodeDim<Point>::Read(in);
    }
    // A read that ran short leaves rec and its old list untouched.
    if (!in.Ok())
        return false;
    // Only here is the old list released and the whole new record copied over.
    if (rec.nodes)
        rec.nodes->Release();
    got.nodes = list.Detach();
    rec = got;
    return true;
}

template <class Point>
void KvwWriteSpline(CBlockWriter& out, const KvwSplineRec<Point>& rec)
{
    const uint32_t n = KvwSplineCount(rec);
    const Point* p = KvwSplineNodes(rec);
    // Kind and resolution are cut to one byte in the output only; the record keeps its values.
    out.Put8(static_cast<uint8_t>(std::min(rec.kind, kKvwSplineByteMax)));
    out.Put8(static_cast<uint8_t>(std::min(rec.res, kKvwSplineByteMax)));
    out.PutF64(rec.start);
    out.PutF64(rec.end);
    // The count takes 16 bits here; KvwSplineSize is where a count beyond maxNodes is reported as
    // not storable.
    out.Put16(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        KvwNodeDim<Point>::Write(out, p[i]);
}

template <class Point>
int32_t KvwSplineSize(const KvwSplineRec<Point>& rec, uint32_t maxNodes)
{
    const uint32_t n = KvwSplineCount(rec);
    if (n > maxNodes)
        return kKvwRecCannotStore;
    // The head plus the nodes at their in-memory size: three nodes take 20 + 3 × sizeof(Point)
    // bytes.
    return static_cast<int32_t>(kKvwSplineHead + sizeof(Point) * n);
}

template <class Point>
IArray* KvwFlattenSpline(const KvwSplineRec<Point>& rec)
{
    IMObject* curve = Curve(kKvwSplineDefaultSteps);
    if (!curve)
        return nullptr;
    const uint32_t n = KvwSplineCount(rec);
    // (A parameter that is not a number stays one: the object refuses it.)
    const double lo = kRangeBefore, hi = static_cast<double>(n) + kRangeAfter;
    // An open curve (second field 0) at the record's resolution. With 5 nodes the range is [-2,
    // 6], so a start of -10 becomes -2 and an end of 9 becomes 6.
    MSGS_GCurveSpline2 m{static_cast<int32_t>(rec.kind), 0, static_cast<int32_t>(rec.res), n, KvwSplineNodes(rec),
        std::clamp(rec.start, lo, hi), std::clamp(rec.end, lo, hi)};
    return static_cast<IArray*>(curve->Msg(kRangeMsg<Point>, &m));
}

template <class Point>
IArray* KvwFlattenSplinePolygon(const KvwSplineRec<Point>& rec, uint32_t steps)
{
    const uint32_t n = KvwSplineCount(rec);
    if (n < 2)
        return nullptr;
    IMObject* curve = Curve(kKvwSplineDefaultSteps);
    if (!curve)
        return nullptr;
    const double hi = static_cast<double>(n);
    // A closed curve (second field 1) at the caller's steps, cut to one byte. With 4 nodes the
    // range is [0, 4], so an end of 7 becomes 4.
    MSGS_GCurveSpline2 m{static_cast<int32_t>(rec.kind), 1, static_cast<int32_t>(std::min(steps, kKvwSplineByteMax)), n,
        KvwSplineNodes(rec), std::clamp(rec.start, 0.0, hi), std::clamp(rec.end, 0.0, hi)};
    return static_cast<IArray*>(curve->Msg(kRangeMsg<Point>, &m));
}

IArray* KvwFlattenBezier(const GSPLINE2& rec)
{
    IArray* list = KvwSplineList(rec);
    if (!list || list->ArrayCount() < kBezierNodes)
        return nullptr;
    IMObject* curve = Curve(kKvwSplineDefaultSteps);
    if (!curve)
        return nullptr;
    // The list object itself is passed, not a pointer to its nodes.
    MSGS_GCurveBezier2 m{rec.kind, rec.res, rec.start, rec.end, list};
    return static_cast<IArray*>(curve->Msg(MSG_GCurveBezier2, &m));
}

template <class Point>
bool KvwCopySpline(const KvwSplineRec<Point>& from, KvwSplineRec<Point>& to)
{
    IArray* list = KvwSplineList(from);
    // With an empty source or a failed copy, to keeps its own list and the call returns false.
    IArray* copy = list ? list->ArrayCopy() : nullptr;
    IArray* kept = to.nodes;
    // The assignment also copies from's list pointer, so to's own list is put back at once; the
    // two records never share a list.
    to = from;
    to.nodes = kept;
    if (!copy)
        return false;
    // The old list of to is released only once a copy exists to replace it.
    if (kept)
        kept->Release();
    to.nodes = copy;
    return true;
}

// Instantiates every function for both point types, so the definitions can stay in this file.
#define KVW_SPLINE_FUNCS(P)                                                                          \
    template IArray* KvwMakeNodeList<P>();                                                           \
    template IArray* KvwSplineList<P>(const KvwSplineRec<P>&);                                       \
    template uint32_t KvwSplineCount<P>(const KvwSplineRec<P>&);                                     \
    template P* KvwSplineNodes<P>(const KvwSplineRec<P>&);                                           \
    template void KvwSplineClamp<P>(KvwSplineRec<P>&);                                               \
    template bool KvwReadSpline<P>(CBlockReader&, uint32_t, bool, KvwSplineRec<P>&);                 \
    template void KvwWriteSpline<P>(CBlockWriter&, const KvwSplineRec<P>&);                          \
    template int32_t KvwSplineSize<P>(const KvwSplineRec<P>&, uint32_t);                             \
    template IArray* KvwFlattenSpline<P>(const KvwSplineRec<P>&);                                    \
    template IArray* KvwFlattenSplinePolygon<P>(const KvwSplineRec<P>&, uint32_t);                   \
    template bool KvwCopySpline<P>(const KvwSplineRec<P>&, KvwSplineRec<P>&);
KVW_SPLINE_FUNCS(GPOINT2D)
KVW_SPLINE_FUNCS(GPOINT3D)
