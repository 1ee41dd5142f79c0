#pragma once
// Geometric queries: the questions commands ask of drawing objects (start
// point, nearest point, tangent, length, point at a fraction of the way) and
// the functions that answer them for each kind of geometry record. An
// entity hands its record to the function of its kind; a code the function
// does not answer falls back to the entity itself.
//
// Every function answers 1 when it wrote out and 0 when it does not answer
// (out untouched). A point given as in is read as a GPOINT2D by the 2-D
// functions (a GPOINT3D works as well) and as a GPOINT3D by the 3-D ones.
// Points and vectors are always written as three doubles, z = 0.0 from the
// 2-D functions, so out must have room for a GPOINT3D; a double result is
// one double and EGI_SEGMENT writes one u32.

#include <cstdint>

#include "basekit/geometry/GeomTypes.h"
#include "drawkit/core/Export.h"

class IArray;

// The question codes. Codes not listed (4-11, 22-24, 33 and above) are
// answered by nobody.
enum EGETINFO : uint32_t {
    EGI_PT_AT_T = 0,         // double* t in 0..1 -> point
    EGI_PARAM = 1,           // point* -> double: normalized parameter of the nearest point
    EGI_TANGENT = 2,         // point* -> vector: direction at (near) the point
    EGI_NORMAL = 3,          // point* -> vector
    EGI_ORG_PT = 12,         // -> point: the start
    EGI_MID_PT = 13,         // -> point at parameter 0.5
    EGI_END_PT = 14,         // point* -> the end point nearer to it
    EGI_CEN_PT = 15,         // -> the centre; a line's midpoint
    EGI_LENGTH = 16,         // -> double
    EGI_NEAR_PT = 17,        // point* -> the nearest point of the geometry
    EGI_LINK_PT = 18,        // a link point by index (the entity base answers)
    EGI_NEAR_LINK_PT = 19,   // point* -> the nearest link point (the entity base answers)
    EGI_DIST_START = 20,     // double* d -> point at distance d from the start
    EGI_DIST_END = 21,       // double* d -> point at distance d from the end
    EGI_PARAM_MAX = 25,      // -> double: the end of the geometry's own parameter range
    EGI_PT_AT_U = 26,        // double* u -> point at u of the own range
    EGI_PARAM_U = 27,        // point* -> double: own-range parameter of the nearest point
    EGI_SEGMENT = 28,        // point* -> u32: index of the nearest segment
    EGI_SEG_END_PT = 29,     // point* -> the nearer end of the nearest segment
    EGI_SEG_MID_PT = 30,     // point* -> the midpoint of the nearest segment
    EGI_SEG_PT_AT_T = 31,    // double* t -> point at t of a single segment
    EGI_SEG_PARAM = 32,      // point* -> double: parameter on a single segment
};

DRAWKIT_API void* GetInfoGLine2(const GLINE2D* line, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGLine3(const GLINE3D* line, EGETINFO code, const void* in, void* out);
// Node lists: an IArray of GPOINT2D (GPOINT3D for the 3-D form); closed is
// only handed on to the nearest-point search of EGI_NEAR_PT.
DRAWKIT_API void* GetInfoNList2(IArray* points, bool closed, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoNList3(IArray* points, bool closed, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGCir2(const GCIR2D* cir, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGArc2(const GARC2D* arc, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGElip2(const GELIP2D* ellipse, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGElA2(const GELA2D* arc, EGETINFO code, const void* in, void* out);
// Splines, spline polygons and texts answer no geometric query: 0 for every code.
DRAWKIT_API void* GetInfoSPoly2(const GSPLINE2* spline, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoSPoly3(const GSPLINE3* spline, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoSpline2(const GSPLINE2* spline, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoSpline3(const GSPLINE3* spline, EGETINFO code, const void* in, void* out);
DRAWKIT_API void* GetInfoGText2(const GTEXT2D* text, const char16_t* chars, EGETINFO code, const void* in,
                                void* out);
