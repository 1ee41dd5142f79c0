#pragma once
// The two ways the document-object commands turn two corner clicks into a
// box object's top-left origin and size (y up, the size running right and
// down from the origin).

#include <cmath>

#include <drawkit.h>

enum class DocBoxRule : uint8_t {
    // The top-left corner of the two, and positive sizes: the same object
    // whichever way the box was dragged.
    Normalised,
    // The first corner is the origin; a second corner left of or above it
    // gives a negative size, which is passed on as it is (the object puts
    // its corners in order itself).
    FirstCorner,
};

struct DocBox2 {
    GPOINT2D origin;
    GSIZE2 size;
};

struct DocBox3 {
    GPOINT3D origin;
    GSIZE3 size;
};

inline DocBox2 DocBoxFrom(DocBoxRule rule, const GPOINT2D& a, const GPOINT2D& b)
{
    if (rule == DocBoxRule::Normalised)
        return {{std::fmin(a.x, b.x), std::fmax(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    return {a, {b.x - a.x, a.y - b.y}};
}

inline DocBox3 DocBoxFrom(DocBoxRule rule, const GPOINT3D& a, const GPOINT3D& b)
{
    if (rule == DocBoxRule::Normalised)
        return {{std::fmin(a.x, b.x), std::fmax(a.y, b.y), std::fmin(a.z, b.z)},
                {std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z)}};
    return {a, {b.x - a.x, a.y - b.y, b.z - a.z}};
}
