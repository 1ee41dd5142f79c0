#include "space/SpaceSteps.h"

namespace space {

bool OrientationToward(const GPOINT3D& c, const GPOINT3D& n, QROT* q)
{
    GPOINT3D v{n.x - c.x, n.y - c.y, n.z - c.z};
    if (!NormV3(&v) || LenV3(&v) == 0.0)
        return false;
    // Straight down is the half turn about x, whatever the general
    // construction would pick for opposite directions.
    if (v.x == 0.0 && v.y == 0.0 && v.z < 0.0) {
        *q = QROT{0.0, 1.0, 0.0, 0.0};
        return true;
    }
    const GPOINT3D up{0.0, 0.0, 1.0};
    QRotDV2(&up, &v, q);
    if (q->w == 0.0 && q->x == 0.0 && q->y == 0.0 && q->z == 0.0)
        *q = QROT{0.0, 1.0, 0.0, 0.0};
    return true;
}

}  // namespace space
