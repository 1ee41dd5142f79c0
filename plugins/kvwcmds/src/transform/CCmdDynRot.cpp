#include "transform/CCmdDynRot.h"

#include "base/KvwCmdsText.h"
#include "transform/TransformSteps.h"

namespace {

// States: 0 picking, 1 base point, 2 turning.
constexpr uint32_t kDynRotPrompts[] = {34, 36, 35};
const EditCmdRow kDynRotRow{KvwCmdsText, kDynRotPrompts, u"$REQPICKM", u"$REQPT2"};

}  // namespace

CCmdDynRot::CCmdDynRot() : CEditCmd(kDynRotRow) {}

// While turning, the prompt shows the angle the copies stand at.
void* CCmdDynRot::OnCmdRestore(MSGP)
{
    if (state != 2)
        return CEditCmd::OnCmdRestore(MPPTR);
    PromptWith(kDynRotPrompts[2], u"a", ANorm(-dAngleDone));
    return IM_RTN_NOTHING;
}

void* CCmdDynRot::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    m->engine->Msg(MSG_GPProjectXY, m->point);
    if (state == 1)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    else if (state == 2)
        TurnTo({m->point->x, m->point->y});
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdDynRot::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 1) {
        ptBase = p;
        state = 2;
        CopySelected(false);
        CmdMgrRunCmd(u"$REQPT2");
    } else if (state == 2) {
        if (hDoc)
            hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
        TurnTo(p);
        Release();   // DYNROT has ended
    }
    return IM_RTN_NOTHING;
}

// Only the change since the last step is applied: the copies are turned in
// place, never copied again.
void CCmdDynRot::TurnTo(const GPOINT2D& q)
{
    const double a = Angle(ptBase.x, ptBase.y, q.x, q.y);
    TMATD m = xform::TurnAbout(ptBase.x, ptBase.y, a + dAngleDone);
    TransformCopies(&m);
    dAngleDone = -a;
}

void* CCmdDynRot::OnAbort(VOIDP)
{
    EndUndoing();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDynRot()
{
    return StartEditCmd<CCmdDynRot>();
}
