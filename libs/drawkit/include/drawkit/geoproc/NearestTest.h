#pragma once
// One process-wide nearest candidate shared by every caller: points offered
// against a reference keep the nearest one, and a final test says whether it
// lies within 8 device pixels of a processor's view. A group bracket turns
// the resets of the callers inside it into no-ops so one search spans them.
// The state is the library's own and is not locked: it is used from the
// user-interface thread only.

#include "basekit/geometry/GeomTypes.h"
#include "drawkit/core/Export.h"

class IGeoProc;

// Opens a group, starting a new search unless one is already open.
DRAWKIT_API void StartGroupNearestTest3();
DRAWKIT_API void EndGroupNearestTest3();
// Starts a new search unless a group is open.
DRAWKIT_API void ResetNearestTest3();
// Keeps cand when it is strictly nearer to ref than the best so far; answers
// the best point.
DRAWKIT_API GPOINT3D* NearestTest3(const GPOINT3D* ref, const GPOINT3D* cand);
// The same in the plane; a kept candidate has z 0.
DRAWKIT_API GPOINT3D* NearestTest2(const GPOINT2D* ref, const GPOINT2D* cand);
// Whether the best candidate lies within 8 pixels of the processor's view
// (0.01 world units a pixel when the processor does not tell).
DRAWKIT_API bool DoesNearestPick(IGeoProc* gp);
