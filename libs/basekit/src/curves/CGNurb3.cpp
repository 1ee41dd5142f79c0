/*
 * Space NURBS curves. The factory builds a CGNurb3 from its definition. The dispatcher answers the
 * copy, space point and space evaluation messages, and passes every other message to the shared
 * base.
 */
#include "curves/CGNurb3.h"

#include <new>

IMObject* MakeNurb3(int32_t degree, bool closed, int32_t nPts, const GPOINT3D* pts, const double* knots,
                    const double* weights)
{
    return NewNurb<CGNurb3>(degree, closed, nPts, pts, knots, weights);
}

void* CGNurb3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NurbCopy: return CopyInto(new (std::nothrow) CGNurb3);
    case MSG_NurbPoints3: return OnPoints(MPPTR);
    case MSG_NurbEval3: return OnEval(MPPTR);
    }
    return MSGFWDBASE(CGNurb<GPOINT3D>, MSGID);
}
