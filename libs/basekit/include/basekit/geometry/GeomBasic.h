#pragma once
// Elementary geometry: distances, angles, polar conversion, vector arithmetic,
// ordering, containment and small numeric helpers. Plain exported functions;
// several share a name and differ by their argument types.

#include <cstdint>

#include "basekit/core/Export.h"
#include "basekit/geometry/GeomTypes.h"

// Distances and angles.
BASEKIT_API double Dist2Pts(const GPOINT2D* a, const GPOINT2D* b);
BASEKIT_API double Dist2Pts(double x1, double y1, double x2, double y2);
BASEKIT_API double Dist2PtsSq(const GPOINT2D* a, const GPOINT2D* b);
BASEKIT_API double Dist2PtsSq(double x1, double y1, double x2, double y2);
BASEKIT_API double Dist2Pts3(const GPOINT3D* a, const GPOINT3D* b);
// Direction from one point to another, normalised.
BASEKIT_API double Ang2Pts(const GPOINT2D* from, const GPOINT2D* to);
BASEKIT_API double Angle(double x1, double y1, double x2, double y2);
// Cosine and sine of the direction (to - from); coincident points give NaN.
BASEKIT_API void AngCS2Pts(const GPOINT2D* from, const GPOINT2D* to, double* cosOut, double* sinOut);
// The angle brought into [0, 6.283185307]; a non-finite angle gives NaN.
BASEKIT_API double ANorm(double angle);
// True angle to parametric angle of an ellipse, and back (not normalised).
BASEKIT_API double E2CAngle(double angle, double ratio, double rotation);
BASEKIT_API double C2EAngle(double angle, double ratio, double rotation);
BASEKIT_API double LengthPath2(unsigned n, const GPOINT2D* pts);
BASEKIT_API double LengthPath3(unsigned n, const GPOINT3D* pts);
// Segments for flattening a curve of radius r to tolerance t: 0, or 8 to 256.
BASEKIT_API int OptSegs(double r, double t);

// Polar conversion and rotation.
BASEKIT_API void PConv2(double cx, double cy, double angle, double dist, GPOINT2D* out);
BASEKIT_API void PConv2(const GPOINT2D* c, double angle, double dist, GPOINT2D* out);
BASEKIT_API void PConvCS2(double cx, double cy, double cosA, double sinA, double dist, GPOINT2D* out);
BASEKIT_API void Rotate2(double angle, double* x, double* y);
BASEKIT_API void Rotate2(GPOINT2D* p, double angle, const GPOINT2D* center);
BASEKIT_API void SinCosRotate(double sinA, double cosA, double* x, double* y);

// Vectors and points.
BASEKIT_API double LenV3(const GPOINT3D* v);
// False, and v unchanged, when v is shorter than the tolerance.
BASEKIT_API bool NormV3(GPOINT3D* v);
BASEKIT_API double DotP3(const GPOINT3D* a, const GPOINT3D* b);
BASEKIT_API void CrossP3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
BASEKIT_API void NegV3(GPOINT3D* v);
BASEKIT_API void VAdd(const GPOINT3D* p, const GPOINT3D* v, double s, GPOINT3D* out);
BASEKIT_API void VAdd(GPOINT3D* p, const GPOINT3D* v);
BASEKIT_API void PtAdd(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
BASEKIT_API void PtAdd(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
BASEKIT_API void PtSub(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
BASEKIT_API void PtSub(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
BASEKIT_API void MidPt2(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
BASEKIT_API void MidPt3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
BASEKIT_API void PtCopy(const GPOINT2D* p, GPOINT3D* out);
BASEKIT_API void PtCopy(const GPOINT3D* p, GPOINT2D* out);
BASEKIT_API void Point3(const GPOINT2D* p, GPOINT3D* out);
BASEKIT_API void Point2(const GPOINT3D* p, GPOINT2D* out);
BASEKIT_API void SwapDbl(double* a, double* b);
BASEKIT_API void SwapInt(int32_t* a, int32_t* b);
BASEKIT_API void SwapInt64(int64_t* a, int64_t* b);
BASEKIT_API void SwapPt2(GPOINT2D* a, GPOINT2D* b);
BASEKIT_API void SwapPt3(GPOINT3D* a, GPOINT3D* b);

// Comparison, ordering and containment.
BASEKIT_API bool DNZero(double x);
BASEKIT_API bool DNSame(double a, double b);
BASEKIT_API bool DNSame2(const GPOINT2D* p, const GPOINT2D* q);
BASEKIT_API bool DNSame3(const GPOINT3D* p, const GPOINT3D* q);
// True when all eleven exponent bits are set (infinities count).
BASEKIT_API bool IsNAN(const double* v);
BASEKIT_API void SetNAN(double* v);
BASEKIT_API void OrderRect(RECT* r);
BASEKIT_API void OrderRect(FDRECT* r);
// a becomes the top-left (smaller x, larger y), b the bottom-right.
BASEKIT_API void OrderRect(GPOINT2D* a, GPOINT2D* b);
BASEKIT_API void OrderRect(GPOINT3D* a, GPOINT3D* b);
BASEKIT_API void OrderExt2(GPOINT2D* lo, GPOINT2D* hi);
BASEKIT_API void OrderExt3(GPOINT3D* lo, GPOINT3D* hi);
// corner is the top-left corner (y up); all bounds are inclusive.
BASEKIT_API bool PtInRect2(const GPOINT2D* pt, const GPOINT2D* corner, const GSIZE2* size);
BASEKIT_API bool PtInRect2(const GPOINT2D* pt, const FRECT* r);
BASEKIT_API bool PtInRect2(const GPOINT2D* pt, const GWIN2* w);

// Colour-channel scaling: channel a and factor b in 0-255.
BASEKIT_API unsigned ScaleV0(unsigned a, unsigned b);
BASEKIT_API unsigned ScaleV255(unsigned a, unsigned b);
// 128 is neutral: below it darkens, above it lightens.
BASEKIT_API unsigned ScaleV80(unsigned a, unsigned b);
BASEKIT_API void SetBitFlag(unsigned* flags, unsigned bits, bool on);
