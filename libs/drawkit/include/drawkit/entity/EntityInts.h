#pragma once
// Where two drawing entities cross, in the XY plane: lines, paths, polygons,
// circles and arcs hand their geometry records to the intersection functions
// of the geometry library. Every other kind has no crossings here.

#include <cstdint>

#include "basekit/geometry/GeomTypes.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/protocol/ObjKinds.h"
#include "drawkit/core/Export.h"
#include "drawkit/entity/IEntity.h"

class IArray;

// The kinds of geometry record MSG_EntGetGeom answers.
enum ENTGEOMKIND : uint32_t {
    EGEOM_LINE = 1,
    EGEOM_CIRCLE = 2,
    EGEOM_ARC = 3,
    EGEOM_NODES = 4,
};

// Every crossing of a and b: a new array of GPOINT2D the caller releases;
// empty for a pair that has none or is not handled.
DRAWKIT_API IArray* CalcAllInts(IEntity* a, IEntity* b);
// The parameters on a (0 ... 1) of the crossings, appended to out (a new
// array of doubles when out is null) and the whole of out sorted ascending,
// not-a-number values last. Null, out untouched, when there is no crossing.
DRAWKIT_API IArray* CalcAllIntsT(IEntity* a, IEntity* b, IArray* out);
// The crossing nearest to nearPt (the first of equally near ones) into out,
// z = 0; false when there is none.
DRAWKIT_API bool CalcInt2Enties(IEntity* a, IEntity* b, const GPOINT3D* nearPt, GPOINT3D* out);
// Tangent points are not offered: always false, out untouched.
DRAWKIT_API bool CalcTangentPt(IEntity* entity, GPOINT3D* from, GPOINT3D* nearPt, GPOINT3D* out);
