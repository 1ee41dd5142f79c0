#pragma once
// Shapes that the drawing engine and the pick and extents processors take
// apart the same way: curves flattened by the shared curve generator, a
// rectangle record as its closed outline, and a 3-D box as its six faces.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/GPTable.h"
#include "basekit/geometry/IGCurve.h"
#include "drawkit/geoproc/IGeoProc.h"

// The points of a curve record, as the generator picks their number; null
// without the generator or a record. The caller releases the array.
inline IArray* FlattenCurve(uint32_t curveId, const void* shape)
{
    IMObject* curve = pgp[hGCurve];
    if (!curve || !shape)
        return nullptr;
    MSGS_GCurveCircle2 m{shape, 0};
    return static_cast<IArray*>(curve->Msg(curveId, &m));
}

// A rectangle or a box face is a closed list of five points.
constexpr uint32_t kRectPoints = 5;
constexpr uint32_t kBoxFaces = 6;

// The closed outline from the top-left corner, clockwise on the page.
inline void RectOutline(const MSGS_GPRect2& r, GPOINT2D out[kRectPoints])
{
    out[0] = {r.x, r.y};
    out[1] = {r.x + r.w, r.y};
    out[2] = {r.x + r.w, r.y - r.h};
    out[3] = {r.x, r.y - r.h};
    out[4] = {r.x, r.y};
}

// The faces of the box from the origin to the corner c.
inline void BoxFaces(const GPOINT3D& c, GPOINT3D out[kBoxFaces][kRectPoints])
{
    const double X = c.x, Y = c.y, Z = c.z;
    const GPOINT3D faces[kBoxFaces][kRectPoints] = {
        {{0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z}, {0, 0, 0}},
        {{0, Y, 0}, {X, Y, 0}, {X, Y, Z}, {0, Y, Z}, {0, Y, 0}},
        {{0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}, {0, 0, 0}},
        {{0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}, {0, 0, Z}},
        {{0, 0, 0}, {0, Y, 0}, {0, Y, Z}, {0, 0, Z}, {0, 0, 0}},
        {{X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z}, {X, 0, 0}},
    };
    for (uint32_t f = 0; f < kBoxFaces; ++f) {
        for (uint32_t k = 0; k < kRectPoints; ++k)
            out[f][k] = faces[f][k];
    }
}
