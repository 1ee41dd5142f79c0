#include "transform/CCmdDynRot.h"

#include <new>

#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kDynRotPrompts[] = {34, 36, 35};

}  // namespace

CCmdDynRot::CCmdDynRot() : CCmd(CMDTYPE_NORMAL), aCopies(MakeArray(sizeof(void*), 128, 0))
{
    fRepeatable = 1;
}

CCmdDynRot::~CCmdDynRot()
{
    if (aCopies)
        aCopies->Release();
}

void* CCmdDynRot::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdSelected: return OnSelected();
    case MSG_CmdGPoint2: return OnPoint(MPPTR);
    case MSG_CmdAbort:
    case MSG_CmdBreak: return OnAbort();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

// While turning, the prompt shows the angle the copies stand at.
void* CCmdDynRot::OnRestore()
{
    if (state == 2)
        xform::PromptWith(kDynRotPrompts[2], u"a", ANorm(-dAngleDone));
    else if (state >= 0 && state < 3)
        xform::Prompt(kDynRotPrompts[state]);
    return IM_RTN_NOTHING;
}

void* CCmdDynRot::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    m->engine->Msg(MSG_GPProjectXY, m->point);
    if (state == 1)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    else if (state == 2)
        TurnTo({m->point->x, m->point->y});
    return IM_RTN_NOTHING;
}

void* CCmdDynRot::OnSelected()
{
    if (state != 0)
        return IM_RTN_NOTHING;
    state = 1;
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdDynRot::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 1) {
        ptBase = p;
        state = 2;
        xform::CopySelected(hDoc, aCopies, false);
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
    xform::TransformCopies(hDoc, aCopies, &m);
    dAngleDone = -a;
}

void* CCmdDynRot::OnAbort()
{
    xform::EndUndoing(this, hDoc);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdDynRot()
{
    auto* cmd = new (std::nothrow) CCmdDynRot();
    if (!cmd)
        return nullptr;
    xform::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKM");
    return cmd;
}
