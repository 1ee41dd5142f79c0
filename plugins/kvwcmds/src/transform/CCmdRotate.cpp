#include "transform/CCmdRotate.h"

#include <vector>

#include "base/KvwCmdsText.h"
#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kRotatePrompts[] = {34, 35, 36, 37};
const EditCmdRow kRotateRow{KvwCmdsText, kRotatePrompts, u"$REQPICKM", u"$REQAWID"};

}  // namespace

CCmdRotate::CCmdRotate() : CEditCmd(kRotateRow) {}

// The angle prompt shows the remembered angle in degrees: the formatter's
// angle letter takes radians and writes degrees itself.
void* CCmdRotate::OnCmdRestore(MSGP)
{
    if (state != 1)
        return CEditCmd::OnCmdRestore(MPPTR);
    PromptWith(kRotatePrompts[1], u"a", xform::RememberedAngle());
    return IM_RTN_NOTHING;
}

void* CCmdRotate::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    if (state == 2) {
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    } else if (state == 3) {
        MSGS_GPLineCsr line{&ptAxis1, m->point};
        m->engine->Msg(MSG_GPLineCsr, &line);
    }
    return IM_RTN_NOTHING;
}

void* CCmdRotate::OnCmdAWid(MSGP)
{
    MPARMPTR(const double*, degrees);
    if (state != 1 || !degrees)
        return IM_RTN_NOTHING;
    xform::RememberedAngle() = *degrees * xform::kPi / 180.0;
    state = 2;
    CmdMgrRunCmd(u"$REQPT3");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdRotate::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    if (state == 2) {
        ptAxis1 = p;
        state = 3;
        CmdMgrRunCmd(u"$REQPT3");
    } else if (state == 3) {
        TurnAbout(p);
    }
    return IM_RTN_NOTHING;
}

void* CCmdRotate::OnCmdBreak(VOIDP)
{
    if (state == 1) {
        state = 2;   // the remembered angle stays
        CmdMgrRunCmd(u"$REQPT3");
    } else if (state == 3) {
        GPOINT3D up{ptAxis1.x, ptAxis1.y, ptAxis1.z + 1.0};
        Msg(MSG_CmdGPoint3, &up);
    } else {
        Msg(MSG_CmdAbort, nullptr);
    }
    return IM_RTN_NOTHING;
}

// The axis is turned onto +Z, the objects turned about it, and the axis
// turned back: a turn right-handed about the direction from the first
// axis point to the second.
void CCmdRotate::TurnAbout(const GPOINT3D& p2)
{
    const GPOINT3D& p1 = ptAxis1;
    GPOINT3D v{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double a = -Angle(0, 0, v.x, v.y);
    TMATD plan;
    TMIdentity(&plan);
    TMRotXY(&plan, a);
    TFormP3(&plan, &v);
    const double b = Angle(0, 0, v.z, v.x);
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, -p1.x, -p1.y, -p1.z);
    TMRotXY(&m, a);
    TMRotZX(&m, -b);
    TMRotXY(&m, xform::RememberedAngle());
    TMRotZX(&m, b);
    TMRotXY(&m, -a);
    TMTran(&m, p1.x, p1.y, p1.z);

    IMObject* doc = hDoc;
    const std::vector<IMObject*> objects = SelectedObjects();
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects)
        ReplaceByCopy(o, &m, false);
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
    Release();   // ROTATE has ended
}

IMObject* StartCmdRotate()
{
    return StartEditCmd<CCmdRotate>();
}
