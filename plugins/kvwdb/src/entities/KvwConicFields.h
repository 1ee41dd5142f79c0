#pragma once
// The conic part as the files hold it: for each circle, arc and ellipse the
// doubles of its stored body in file order, and its geometric questions.
// A flat conic stores its centre and radius, then an ellipse's ratio and
// rotation, then an arc's start angle and sweep. A conic in space stores
// its centre and radius, then its rotation as orientation angles, then an
// arc's start angle and sweep. The bases that read, write and copy the part
// (CKvwConic2, CKvwConic3) take the fields from here.

#include <array>

#include <drawkit.h>

inline std::array<double*, 3> KvwConicFields(GCIR2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius};
}

inline std::array<double*, 5> KvwConicFields(GARC2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.start, &g.sweep};
}

inline std::array<double*, 5> KvwConicFields(GELIP2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.ratio, &g.rotation};
}

inline std::array<double*, 7> KvwConicFields(GELA2D& g)
{
    return {&g.center.x, &g.center.y, &g.radius, &g.ratio, &g.rotation, &g.start, &g.sweep};
}

inline void* KvwConicInfo(const GCIR2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGCir2(&g, code, in, out);
}

inline void* KvwConicInfo(const GARC2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGArc2(&g, code, in, out);
}

inline void* KvwConicInfo(const GELIP2D& g, EGETINFO code, const void* in, void* out)
{
    return GetInfoGElip2(&g, code, in, out);
}

inline void* KvwConicInfo(const GELA2D& g, EGETINFO code, const void* in, void* out)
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
