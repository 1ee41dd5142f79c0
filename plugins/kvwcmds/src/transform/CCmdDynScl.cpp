#include "transform/CCmdDynScl.h"

#include <algorithm>
#include <cmath>
#include "base/KvwCmdsText.h"

namespace {

// States: 0 picking, 1 base point, 2 scaling.
constexpr uint32_t kDynSclPrompts[] = {31, 33, 32};
const EditCmdRow kDynSclRow{KvwCmdsText, kDynSclPrompts, u"$REQPICKM", u"$REQPT3"};
// The smallest scale the cursor gives: the copies never collapse or flip.
constexpr double kLeastScale = 0.01;

}  // namespace

CCmdDynScl::CCmdDynScl() : CEditCmd(kDynSclRow) {}

// While scaling, the prompt shows the scale the copies stand at.
void* CCmdDynScl::OnCmdRestore(MSGP)
{
    if (state != 2)
        return CEditCmd::OnCmdRestore(MPPTR);
    PromptWith(kDynSclPrompts[2], u"d", dScaleDone == 0.0 ? 1.0 : dScaleDone);
    return IM_RTN_NOTHING;
}

void* CCmdDynScl::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == 1)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    else if (state == 2)
        ScaleTo(*m->point);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdDynScl::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    if (state == 1) {
        ptBase = p;
        state = 2;
        CopySelected(true);
        CmdMgrRunCmd(u"$REQPT3");
    } else if (state == 2) {
        Release();   // DYNSCL has ended: the copies keep the last cursor's scale
    }
    return IM_RTN_NOTHING;
}

// Each step multiplies the copies about the base point by the new scale
// over the one they stand at, so nothing is copied again.
void CCmdDynScl::ScaleTo(const GPOINT3D& q)
{
    double d = q.x - ptBase.x;
    if (std::fabs(d) < 1e-9)
        d = q.z - ptBase.z;
    const double s = std::max(1.0 + d, kLeastScale);
    const double f = dScaleDone == 0.0 ? s : s / dScaleDone;
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, -ptBase.x, -ptBase.y, -ptBase.z);
    TMScale(&m, f, f, f);
    TMTran(&m, ptBase.x, ptBase.y, ptBase.z);
    TransformCopies(&m);
    dScaleDone = s;
}

void* CCmdDynScl::OnAbort(VOIDP)
{
    EndUndoing();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDynScl()
{
    return StartEditCmd<CCmdDynScl>();
}
