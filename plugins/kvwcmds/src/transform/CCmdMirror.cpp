#include "transform/CCmdMirror.h"

#include "base/KvwCmdsText.h"

namespace {

// States: 0 picking, 1 first point of the line, 2 second point.
constexpr uint32_t kMirrorPrompts[] = {0, 77, 78};
const EditCmdRow kMirrorRow{KvwCmdsText, kMirrorPrompts, u"$REQPICKSS", nullptr};

}  // namespace

// Before the tracker announces anything it stands at no turn and scale 1.
CCmdMirror::CCmdMirror(bool copy) : CEditCmd(kMirrorRow), fCopy(copy ? 1 : 0)
{
    TMIdentity(&tmMirror);
    TMIdentity(&dtState.matrix);
    dtState.scale[0] = dtState.scale[1] = dtState.scale[2] = 1.0;
}

CCmdMirror::~CCmdMirror()
{
    if (pSetEx)
        pSetEx->Release();
    if (pTracker)
        pTracker->Release();
}

void* CCmdMirror::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == 1) {
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    } else if (state == 2) {
        ptLine2 = {m->point->x, m->point->y};
        BuildMatrix();
        if (pSetEx) {
            if (fCopy)
                pSetEx->SSDrawXform(m->engine, &tmMirror);
            else
                pSetEx->SSDragDraw(m->engine, &tmMirror);
        }
        GPOINT3D from{ptLine1.x, ptLine1.y, 0};
        GPOINT3D to{m->point->x, m->point->y, 0};
        MSGS_GPLineCsr line{&from, &to};
        m->engine->Msg(MSG_GPLineCsr, &line);
    }
    return IM_RTN_NOTHING;
}

// The set's only reference comes with the message.
void* CCmdMirror::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set)
        return IM_RTN_NOTHING;
    if (state != 0) {
        set->Release();   // a set out of turn is not kept
        return IM_RTN_NOTHING;
    }
    if (pSetEx)
        pSetEx->Release();
    pSetEx = MakeSelSetEx(hDoc, set);
    state = 1;
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdMirror::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    if (state == 1)
        OnFirstPoint(p);
    else if (state == 2)
        OnSecondPoint(p);
    return IM_RTN_NOTHING;
}

// The objects are picked up and the tracker hears the point request's
// mouse.
void CCmdMirror::OnFirstPoint(const GPOINT2D& p1)
{
    ptLine1 = p1;
    state = 2;
    if (pSetEx) {
        if (fCopy)
            pSetEx->SSCopyStart();
        else
            pSetEx->SSDragStart();
    }
    if (!pTracker)
        pTracker = MakeDynTrak(this);
    auto* request = static_cast<IMObject*>(CmdMgrRunCmd(u"$REQPT2"));
    if (request && request != this && pTracker)
        request->Msg(MSG_CmdSetNotify, pTracker);
}

void CCmdMirror::OnSecondPoint(const GPOINT2D& p2)
{
    if (pTracker) {
        GPOINT3D at{p2.x, p2.y, 0};
        pTracker->DTSetPoint(&at);
    }
    ptLine2 = p2;
    BuildMatrix();
    if (pSetEx) {
        if (fCopy)
            pSetEx->SSCopyAll(&tmMirror);
        else
            pSetEx->SSMoveAll(&tmMirror);
    }
    Release();   // the command has ended
}

void* CCmdMirror::OnAbort(VOIDP)
{
    if (pSetEx) {
        if (fCopy)
            pSetEx->SSDeselectAll();
        else
            pSetEx->SSDragEnd();
    }
    RollbackUndo();
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdMirror::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_DTMatrixChanged)
        return OnTrackerChanged(MPPTR);
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdMirror::OnTrackerChanged(MSGP)
{
    MPARMPTR(const DYNTRAKREC*, rec);
    if (rec)
        dtState = *rec;
    return IM_RTN_NOTHING;
}

// Reflect across the line through the first point, then turn and scale
// about that point as the tracker says.
void CCmdMirror::BuildMatrix()
{
    const double a = Ang2Pts(&ptLine1, &ptLine2);
    TMIdentity(&tmMirror);
    TMTran(&tmMirror, -ptLine1.x, -ptLine1.y, 0);
    TMRotXY(&tmMirror, -a);
    TMScale(&tmMirror, 1, -1, 1);
    TMRotXY(&tmMirror, a);
    TMRotXY(&tmMirror, dtState.angle);
    TMScale(&tmMirror, dtState.scale[0], dtState.scale[1], dtState.scale[2]);
    TMTran(&tmMirror, ptLine1.x, ptLine1.y, 0);
}

IMObject* StartCmdMirror()
{
    return StartEditCmd<CCmdMirror>(false);
}

IMObject* StartCmdMirCpy()
{
    return StartEditCmd<CCmdMirror>(true);
}
