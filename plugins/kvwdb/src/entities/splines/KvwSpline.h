#pragma once
// The curve record of the smooth curves drawn through or near a list of
// control nodes (splines, Bézier curves, the closed spline polygons): the
// curve kind, the points per parameter unit, the parameter range drawn and
// the nodes, with the record body they share in the newer files, the body
// of the oldest, and the flattening by the shared curve object.

#include <cstdint>

#include <drawkit.h>

#include "base/CommonFields.h"

// The record; the object that holds it owns the node list.
template <class Point>
struct KvwSplineRec {
    uint32_t kind = 1;       // the curve object's kind (2 through the nodes)
    uint32_t res = 0;        // points per parameter unit; 0 the default
    double start = 0.0;      // parameter where the drawn curve begins
    double end = 0.0;        // and where it ends
    IArray* nodes = nullptr; // of Point
};

// The records by name, as the geometric queries know them.
struct GSPLINE2 : KvwSplineRec<GPOINT2D> {};
struct GSPLINE3 : KvwSplineRec<GPOINT3D> {};

template <class Point>
struct KvwSplineOf;
template <>
struct KvwSplineOf<GPOINT2D> {
    using type = GSPLINE2;
};
template <>
struct KvwSplineOf<GPOINT3D> {
    using type = GSPLINE3;
};

// The file keeps the kind and the resolution in one byte each.
constexpr uint32_t kKvwSplineByteMax = 255;
// The steps the curve object is set to before every drawing.
constexpr uint32_t kKvwSplineDefaultSteps = 16;
// The body before the nodes: kind, resolution, the two parameters, the count.
constexpr uint32_t kKvwSplineHead = 20;

// A new, empty node list of the kind.
template <class Point>
IArray* KvwMakeNodeList();

// The nodes, or null for none or a list of another kind of node.
template <class Point>
IArray* KvwSplineList(const KvwSplineRec<Point>& rec);
template <class Point>
uint32_t KvwSplineCount(const KvwSplineRec<Point>& rec);
template <class Point>
Point* KvwSplineNodes(const KvwSplineRec<Point>& rec);

// Keeps kind and resolution within their stored byte.
template <class Point>
void KvwSplineClamp(KvwSplineRec<Point>& rec);

// Reads a body into rec, its node list replaced, only when the whole body
// is sound: a negative count (a signed count), or nodes that run past the
// record, refuse it. Below version 25 a flat spline has the oldest layout.
template <class Point>
bool KvwReadSpline(CBlockReader& in, uint32_t version, bool unsignedCount, KvwSplineRec<Point>& rec);
// Writes the newer body.
template <class Point>
void KvwWriteSpline(CBlockWriter& out, const KvwSplineRec<Point>& rec);
// The body's size, or kKvwRecCannotStore when the count cannot hold the
// nodes (maxNodes: what the stored count holds).
template <class Point>
int32_t KvwSplineSize(const KvwSplineRec<Point>& rec, uint32_t maxNodes);

// The spline flattened by the shared curve object, its default steps set to
// 16 first: a new list of points, or null when the object refuses (too many
// segments, a parameter not a number) or is missing. The range is first cut
// to [-2, n + 1]: beyond it an open curve only rests on its end.
template <class Point>
IArray* KvwFlattenSpline(const KvwSplineRec<Point>& rec);

// The closed outline of a spline polygon, its default steps set to 16
// first, at `steps` points per parameter unit (0 the default): null for
// fewer than two nodes (nothing to draw) or when the object refuses; the two
// nodes for two; else the range is cut to [0, n], the only range over which
// the object takes the closed curve's nodes from the list.
template <class Point>
IArray* KvwFlattenSplinePolygon(const KvwSplineRec<Point>& rec, uint32_t steps);

// The cubic Bézier of the first four nodes from start to end (the kind is
// not read); null when the object refuses or there are fewer nodes.
IArray* KvwFlattenBezier(const GSPLINE2& rec);

// Copies the record's fields and gives `to` a copy of the list; false (the
// list of `to` kept) when there is none to copy or memory runs out.
template <class Point>
bool KvwCopySpline(const KvwSplineRec<Point>& from, KvwSplineRec<Point>& to);
