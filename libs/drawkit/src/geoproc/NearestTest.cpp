#include "drawkit/geoproc/NearestTest.h"

#include "basekit/geometry/GeomBasic.h"
#include "drawkit/geoproc/IGeoProc.h"

namespace {

// A reset puts the best distance out of reach of any tolerance.
constexpr double kNoCandidate = 1e127;
constexpr double kDefaultUnitsPerPixel = 0.01;
constexpr double kPickPixels = 8.0;

// The one search state of the library. Until the first reset the best
// distance is 0, which no candidate beats and every tolerance covers.
struct NearestState {
    bool groupOpen = false;
    double bestDistance = 0.0;
    GPOINT3D bestPoint{0.0, 0.0, 0.0};
};

NearestState& State()
{
    static NearestState state;
    return state;
}

void Reset()
{
    State().bestDistance = kNoCandidate;
    State().bestPoint = GPOINT3D{0.0, 0.0, 0.0};
}

} // namespace

void StartGroupNearestTest3()
{
    if (!State().groupOpen)
        Reset();
    State().groupOpen = true;
}

void EndGroupNearestTest3()
{
    State().groupOpen = false;
}

void ResetNearestTest3()
{
    if (!State().groupOpen)
        Reset();
}

// Strictly nearer only: the first of equal candidates wins, and a distance
// that is not a number never does.
GPOINT3D* NearestTest3(const GPOINT3D* ref, const GPOINT3D* cand)
{
    NearestState& s = State();
    if (ref && cand) {
        double d = Dist2Pts3(ref, cand);
        if (d < s.bestDistance) {
            s.bestDistance = d;
            s.bestPoint = *cand;
        }
    }
    return &s.bestPoint;
}

GPOINT3D* NearestTest2(const GPOINT2D* ref, const GPOINT2D* cand)
{
    NearestState& s = State();
    if (ref && cand) {
        double d = Dist2Pts(ref, cand);
        if (d < s.bestDistance) {
            s.bestDistance = d;
            s.bestPoint = GPOINT3D{cand->x, cand->y, 0.0};
        }
    }
    return &s.bestPoint;
}

bool DoesNearestPick(IGeoProc* gp)
{
    double u = kDefaultUnitsPerPixel;
    if (gp)
        gp->Msg(MSG_GPUnitsPerPixel, &u);
    return kPickPixels * u >= State().bestDistance;
}
