#include "transform/CCmdRotate.h"

#include <new>

#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kRotatePrompts[] = {34, 35, 36, 37};

}  // namespace

CCmdRotate::CCmdRotate() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
}

void* CCmdRotate::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdSelected: return OnSelected();
    case MSG_CmdAWid: return OnAngle(MPPTR);
    case MSG_CmdGPoint3: return OnPoint(MPPTR);
    case MSG_CmdBreak: return OnBreak();
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

// The angle prompt shows the remembered angle in degrees: the formatter's
// angle letter takes radians and writes degrees itself.
void* CCmdRotate::OnRestore()
{
    if (state == 1)
        xform::PromptWith(kRotatePrompts[1], u"a", xform::RememberedAngle());
    else if (state >= 0 && state < 4)
        xform::Prompt(kRotatePrompts[state]);
    return IM_RTN_NOTHING;
}

void* CCmdRotate::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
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

void* CCmdRotate::OnSelected()
{
    if (state != 0)
        return IM_RTN_NOTHING;
    state = 1;
    CmdMgrRunCmd(u"$REQAWID");
    return IM_RTN_NOTHING;
}

void* CCmdRotate::OnAngle(MSGP)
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
void* CCmdRotate::OnPoint(MSGP)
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

void* CCmdRotate::OnBreak()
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
    const std::vector<IMObject*> objects = xform::SelectedObjects(doc);
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects)
        xform::ReplaceByCopy(nullptr, o, &m);
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
    Release();   // ROTATE has ended
}

IMObject* StartCmdRotate()
{
    auto* cmd = new (std::nothrow) CCmdRotate();
    if (!cmd)
        return nullptr;
    xform::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKM");
    return cmd;
}
