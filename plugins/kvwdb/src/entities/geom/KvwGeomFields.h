#pragma once
// The geometry of the simple drawing objects as the files hold it: for
// each point, line, circle, arc and ellipse the doubles of its stored body
// in file order, whether the oldest files keep them as floats, and its
// geometric questions. A flat conic stores its centre and radius, then an
// ellipse's ratio and rotation, then an arc's start angle and sweep. A
// conic in space stores its centre and radius, then its rotation as
// orientation angles, then an arc's start angle and sweep. The bases that
// read, write and copy the geometry (CKvwGeomEntity, CKvwConic2,
// CKvwConic3) take the fields from here.

#include <array>

#include <drawkit.h>

// Below version 25 the flat objects keep floats; objects in space were
// stored as doubles from the first.
template <class Geom>
inline constexpr bool kKvwFloatsInOldFiles = true;
template <>
inline constexpr bool kKvwFloatsInOldFiles<GLINE3D> = false;

inline std::array<double*, 2> KvwGeomFields(GPOINT2D& g)
{
    return {&g.x, &g.y};
}

inline std::array<double*, 4> KvwGeomFields(GLINE2D& g)
{
    return {&g.p1.x, &g.p1.y, &g.p2.x, &g.p2.y};
}

inline std::array<double*, 6> KvwGeomFields(GLINE3D& g)
{
    return {&g.p1.x, &g.p1.y, &g.p1.z, &g.p2.x, &g.p2.y, &g.p2.z};
}

inline std::array<double*, 3> KvwGeomFields(GCIR2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius};
}

inline std::array<double*, 5> KvwGeomFields(GARC2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.start, &g.sweep};
}

inline std::array<double*, 5> KvwGeomFields(GELIP2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.ratio, &g.rotation};
}

inline std::array<double*, 7> KvwGeomFields(GELA2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.ratio, &g.rotation, &g.start, &g.sweep};
}

// A point's start, middle, end and centre are all the point itself.
inline void* KvwGeomInfo(const GPOINT2D& g, EGETINFO code, const void*, void* out)
{
    if (!out || code < EGI_ORG_PT || code > EGI_CEN_PT)
        return nullptr;
    *static_cast<GPOINT3D*>(out) = {g.x, g.y, 0.0};
    return out;
}

inline void* KvwGeomInfo(const GLINE2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGLine2(&g, code, in, out);
}

inline void* KvwGeomInfo(const GLINE3D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGLine3(&g, code, in, out);
}

inline void* KvwGeomInfo(const GCIR2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGCir2(&g, code, in, out);
}

inline void* KvwGeomInfo(const GARC2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGArc2(&g, code, in, out);
}

inline void* KvwGeomInfo(const GELIP2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGElip2(&g, code, in, out);
}

inline void* KvwGeomInfo(const GELA2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGElA2(&g, code, in, out);
}

// In space: the fields before the orientation angles and those after them.
inline std::array<double*, 4> KvwConicHead(GCIR3D& g)
{
    return {&g.center.x, &g.center.y, &g.center.z, &g.radius};
}

inline std::array<double*, 0> KvwConicTail(GCIR3D&)
{
    return {};
}

inline std::array<double*, 4> KvwConicHead(GARC3D& g)
{
    return {&g.center.x, &g.center.y, &g.center.z, &g.radius};
}

inline std::array<double*, 2> KvwConicTail(GARC3D& g)
{
    return {&g.start, &g.sweep};
}
