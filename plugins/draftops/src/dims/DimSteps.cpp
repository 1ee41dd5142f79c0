#include "dims/DimSteps.h"

#include "edit/EditSteps.h"

namespace dims {

bool SegmentUnder(IMObject* object, const GPOINT3D& q, GPOINT2D* a, GPOINT2D* b)
{
    double u = 0.0;
    if (!edit::Ask(object, EGI_PARAM_U, &q, &u))
        return false;
    double u0 = RoundDown(u, 1.0);
    double u1 = RoundUp(u, 1.0);
    // A pick right on a node holds no segment of its own: the one that ends
    // there is taken (the first one at the start), so a line picked at its
    // end still gives both its ends.
    if (u0 == u1) {
        if (u1 > 0.0)
            u0 = u1 - 1.0;
        else
            u1 = 1.0;
    }
    GPOINT3D pa{}, pb{};
    if (!edit::Ask(object, EGI_PT_AT_U, &u0, &pa) || !edit::Ask(object, EGI_PT_AT_U, &u1, &pb))
        return false;
    *a = {pa.x, pa.y};
    *b = {pb.x, pb.y};
    return true;
}

}  // namespace dims
