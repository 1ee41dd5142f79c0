#pragma once
// Device-pixel geometry in integers (angles in tenths of a degree, sines and
// cosines scaled by 4096, y growing downwards) and the rounding functions of
// snapping, grids and dimension text.

#include <cstdint>

#include "basekit/core/Export.h"
#include "basekit/geometry/GeomTypes.h"

// Sine and cosine × 4096 of an angle in tenths of a degree. Negative angles
// and angles of a turn or more are brought into 0-3599 first.
BASEKIT_API void IntSinCos(int32_t angle, int32_t* sinOut, int32_t* cosOut);
BASEKIT_API void IntSPConv(int32_t cx, int32_t cy, int32_t r, int32_t angle, tagPOINT* out);
BASEKIT_API void PConv2I(int32_t cx, int32_t cy, double angle, int32_t r, tagPOINT* out);
// Radians to tenths of a degree, 0-3599.
BASEKIT_API int32_t IntAngle(double radians);
BASEKIT_API uint32_t IntSqrt(uint32_t v);
BASEKIT_API uint32_t IntDist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// A zero vector is left as it is.
BASEKIT_API void IntSetVecLen(tagPOINT* v, int32_t len);
BASEKIT_API void IntRotVec90(tagPOINT* v);
BASEKIT_API void IntRotVec180(tagPOINT* v);
BASEKIT_API void IntRotVec270(tagPOINT* v);
// Crossing of two infinite integer lines: 1 and the point, or 0 when parallel.
BASEKIT_API int IntL2(const LINE* a, const LINE* b, tagPOINT* out);
BASEKIT_API void SetHalfPlane(HALFPLANE* hp, double angle, int32_t x, int32_t y);
BASEKIT_API bool TestHalfPlane(const HALFPLANE* hp, int32_t px, int32_t py);

// Rounding to a step. A step of 0 leaves the value as it is.
BASEKIT_API double Round(double v, double step);
BASEKIT_API double SignedRound(double v, double step);
BASEKIT_API int32_t Truncate(double v);
BASEKIT_API double RoundDown(double v, double step);
BASEKIT_API double RoundUp(double v, double step);
BASEKIT_API double RoundLow(double v, double step);
BASEKIT_API double RoundHigh(double v, double step);
