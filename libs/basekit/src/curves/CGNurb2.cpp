/*
 * Plane NURBS curves. The factory builds a CGNurb2 from its definition. The dispatcher answers the
 * copy, plane point and plane evaluation messages, and passes every other message to the shared
 * base.
 */
#include "curves/CGNurb2.h"

#include <new>

IMObject* MakeNurb2(int32_t degree, bool closed, int32_t nPts, const GPOINT2D* pts, const double* knots,
                    const double* weights)
{
    return NewNurb<CGNurb2>(degree, closed, nPts, pts, knots, weights);
}

void* CGNurb2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NurbCopy: return CopyInto(new (std::nothrow) CGNurb2);
    case MSG_NurbPoints2: return OnPoints(MPPTR);
    case MSG_NurbEval2: return OnEval(MPPTR);
    }
    return MSGFWDBASE(CGNurb<GPOINT2D>, MSGID);
}
