// Intersections of point paths (arrays of GPOINT2D) with lines, circles,
// arcs and other paths.
#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/geometry/GeomIntersect.h"
#include "geometry/GeomArrayPoints.h"

namespace {

// Runs the test on every segment; each segment that meets the shape counts
// once and gives the first point its test found. The test writes into room
// of its own, so out only ever receives one point per counted segment.
template <class Test>
int PathHits(IArray* path, GPOINT2D* out, Test test)
{
    const GPOINT2D* pts;
    uint32_t n;
    if (!ArrayPoints(path, 2, &pts, &n))
        return 0;
    int hits = 0;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        GLINE2D seg{pts[i], pts[i + 1]};
        GPOINT2D found[2];
        if (test(seg, found) > 0)
            out[hits++] = found[0];
    }
    return hits;
}

} // namespace

int IntPath2Line(IArray* path, const GLINE2D* line, GPOINT2D* out)
{
    return PathHits(path, out, [line](const GLINE2D& seg, GPOINT2D* found) { return IntL2OnBoth(&seg, line, found); });
}

int IntPath2Path(IArray* a, IArray* b, GPOINT2D* out)
{
    const GPOINT2D* pb;
    uint32_t nb;
    if (!ArrayPoints(b, 2, &pb, &nb))
        return 0;
    return PathHits(a, out, [pb, nb](const GLINE2D& seg, GPOINT2D* found) {
        // The first segment of b that this segment of a meets.
        for (uint32_t j = 0; j + 1 < nb; ++j) {
            GLINE2D other{pb[j], pb[j + 1]};
            if (IntL2OnBoth(&other, &seg, found))
                return 1;
        }
        return 0;
    });
}

int IntPath2Cir(IArray* path, const GCIR2D* cir, GPOINT2D* out, bool segment)
{
    return PathHits(path, out, [cir, segment](const GLINE2D& seg, GPOINT2D* found) {
        return IntCir2Line(cir, &seg, found, segment);
    });
}

int IntPath2Arc(IArray* path, const GARC2D* arc, GPOINT2D* out)
{
    return PathHits(path, out, [arc](const GLINE2D& seg, GPOINT2D* found) { return IntArc2Line(arc, &seg, found); });
}
