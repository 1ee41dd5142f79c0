#include "transform/CCmdDynScl.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kDynSclPrompts[] = {31, 33, 32};
// The smallest scale the cursor gives: the copies never collapse or flip.
constexpr double kLeastScale = 0.01;

}  // namespace

CCmdDynScl::CCmdDynScl() : CCmd(CMDTYPE_NORMAL), aCopies(MakeArray(sizeof(void*), 128, 0))
{
    fRepeatable = 1;
}

CCmdDynScl::~CCmdDynScl()
{
    if (aCopies)
        aCopies->Release();
}

void* CCmdDynScl::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdSelected: return OnSelected();
    case MSG_CmdGPoint3: return OnPoint(MPPTR);
    case MSG_CmdAbort: return OnAbort();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

// While scaling, the prompt shows the scale the copies stand at.
void* CCmdDynScl::OnRestore()
{
    if (state == 2)
        xform::PromptWith(kDynSclPrompts[2], u"d", dScaleDone == 0.0 ? 1.0 : dScaleDone);
    else if (state >= 0 && state < 3)
        xform::Prompt(kDynSclPrompts[state]);
    return IM_RTN_NOTHING;
}

void* CCmdDynScl::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == 1)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    else if (state == 2)
        ScaleTo(*m->point);
    return IM_RTN_NOTHING;
}

void* CCmdDynScl::OnSelected()
{
    if (state != 0)
        return IM_RTN_NOTHING;
    state = 1;
    CmdMgrRunCmd(u"$REQPT3");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdDynScl::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    if (state == 1) {
        ptBase = p;
        state = 2;
        xform::CopySelected(hDoc, aCopies, true);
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
    xform::TransformCopies(hDoc, aCopies, &m);
    dScaleDone = s;
}

void* CCmdDynScl::OnAbort()
{
    xform::EndUndoing(this, hDoc);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDynScl()
{
    auto* cmd = new (std::nothrow) CCmdDynScl();
    if (!cmd)
        return nullptr;
    xform::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKM");
    return cmd;
}
