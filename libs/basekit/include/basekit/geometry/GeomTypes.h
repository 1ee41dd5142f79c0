#pragma once
// The geometry records every deliverable computes with, and the constants and
// tolerance they share. World coordinates are doubles with y up; device
// coordinates (tagPOINT, RECT) are 32-bit integers with y down.

#include <cstdint>

// The library's own circle constants, written with ten significant digits.
// Every angle function uses these, not the full-precision values, so that
// results agree with stored drawings to the last bit.
constexpr double kGeomTwoPi = 6.283185307;
constexpr double kGeomPi = 3.141592654;
constexpr double kGeomHalfPi = 1.570796327;

// Two doubles are equal, and a length is zero, below this.
constexpr double kGeomTol = 1e-9;

struct GPOINT2D {
    double x, y;
};

struct GPOINT3D {
    double x, y, z;
};

// The line parameter t is 0 at p1 and 1 at p2.
struct GLINE2D {
    GPOINT2D p1, p2;
};

struct GLINE3D {
    GPOINT3D p1, p2;
};

struct GCIR2D {
    GPOINT2D center;
    double radius;
};

struct GARC2D {
    GPOINT2D center;
    double radius;
    double start;
    double sweep;
};

// radius is the major semi-axis, ratio minor / major, rotation the angle of
// the major axis.
struct GELIP2D {
    GPOINT2D center;
    double radius;
    double ratio;
    double rotation;
};

// An elliptic arc; start and sweep are true angles seen from the centre.
struct GELA2D {
    GPOINT2D center;
    double radius;
    double ratio;
    double rotation;
    double start;
    double sweep;
};

// The plane a·x + b·y + c·z + d = 0.
struct GPLANE3 {
    double a, b, c, d;
};

struct GSIZE2 {
    double cx, cy;
};

struct GSIZE3 {
    double cx, cy, cz;
};

struct GWIN2 {
    double xmin, ymin, xmax, ymax;
};

struct FDRECT {
    double left, top, right, bottom;
};

struct FRECT {
    float left, top, right, bottom;
};

// A 3-D extents box.
struct GEXT3 {
    GPOINT3D lo, hi;
};

// A 3-D transform: m[row][column], row vectors (p' = p × M), translation in
// row 3, column 3 the projective column.
struct TMATD {
    double m[4][4];
};

// A rotation quaternion; the identity is (1, 0, 0, 0).
struct QROT {
    double w, x, y, z;
};

// Orientation angles: turns in the x-y plane (about z), the y-z plane (about
// x) and the z-x plane (about y).
struct OANG {
    double xy, yz, zx;
};

// Device geometry in 32-bit integers.
struct tagPOINT {
    int32_t x, y;
};
typedef tagPOINT POINT;

struct RECT {
    int32_t left, top, right, bottom;
};

struct LINE {
    int32_t x1, y1, x2, y2;
};

// A clipping half-plane: a point of the boundary and its direction scaled by
// 10000, with the sign and steepness flags its test needs.
struct HALFPLANE {
    int32_t x, y;
    int32_t dx, dy;
    uint8_t dxNegative;
    uint8_t dyPositive;
    uint8_t steep;
};

// Names only: no geometry function reads their fields.
struct GSPLINE2;
struct GSPLINE3;
struct GTEXT2D;
