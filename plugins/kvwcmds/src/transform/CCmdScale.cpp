#include "transform/CCmdScale.h"

#include <new>

#include "transform/TransformSteps.h"

namespace {

constexpr uint32_t kScalePrompts[] = {31, 32, 33};

}  // namespace

CCmdScale::CCmdScale() : CCmd(CMDTYPE_NORMAL)
{
    fRepeatable = 1;
    TMIdentity(&tmScale);
}

CCmdScale::~CCmdScale()
{
    if (pSelSet)
        pSelSet->Release();
}

void* CCmdScale::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdRestore: return OnRestore();
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdSelSet: return OnSelSet(MPPTR);
    case MSG_CmdDbl: return OnFactor(MPPTR);
    case MSG_CmdGPoint3: return OnPoint(MPPTR);
    case MSG_CmdBreak: return OnBreak();
    case MSG_CmdAbort: return OnAbort();
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_NOTHING;
}

// The factor prompt shows the remembered factor.
void* CCmdScale::OnRestore()
{
    if (state == 1)
        xform::PromptWith(kScalePrompts[1], u"d", xform::RememberedFactor());
    else if (state >= 0 && state < 3)
        xform::Prompt(kScalePrompts[state]);
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, m);
    if (state == 2 && m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return IM_RTN_NOTHING;
}

// The set's only reference comes with the message.
void* CCmdScale::OnSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set)
        return IM_RTN_NOTHING;
    if (pSelSet)
        pSelSet->Release();
    pSelSet = set;
    state = 1;
    CmdMgrRunCmd(u"$REQDBL");
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnFactor(MSGP)
{
    MPARMPTR(const double*, factor);
    if (state != 1 || !factor)
        return IM_RTN_NOTHING;
    xform::RememberedFactor() = *factor;
    state = 2;
    CmdMgrRunCmd(u"$REQPT3");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdScale::OnPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (state != 2 || !given)
        return IM_RTN_NOTHING;
    const GPOINT3D b = *given;
    const double f = xform::RememberedFactor();
    TMIdentity(&tmScale);
    TMTran(&tmScale, -b.x, -b.y, -b.z);
    TMScale(&tmScale, f, f, f);
    TMTran(&tmScale, b.x, b.y, b.z);
    IMObject* doc = hDoc;
    if (doc)
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
    if (pSelSet)
        pSelSet->SSForEach(this, MSG_SSEachMember);
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
    Release();   // SCALE has ended
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnBreak()
{
    if (state == 1) {
        state = 2;   // the remembered factor stays
        CmdMgrRunCmd(u"$REQPT3");
        return IM_RTN_NOTHING;
    }
    return Msg(MSG_CmdAbort, nullptr);
}

// The members lose their selection and are drawn again; the command ends
// before the step is undone.
void* CCmdScale::OnAbort()
{
    fAborting = 1;
    if (pSelSet)
        pSelSet->SSForEach(this, MSG_SSEachMember);
    Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    if (IMObject* cur = pgp[hCurDoc])
        cur->Msg(MSG_DocRedraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnEachMember(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member)
        return IM_RTN_NOTHING;
    member->Msg(MSG_DbSetSelected, MsgParm(0));
    if (hDoc) {
        MSGS_DocDrawEnt old{member, 0};
        hDoc->Msg(MSG_DocDrawEnt, &old);
    }
    if (!fAborting)
        xform::ReplaceByCopy(hDoc, member, &tmScale);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdScale()
{
    auto* cmd = new (std::nothrow) CCmdScale();
    if (!cmd)
        return nullptr;
    xform::MarkUndo();
    CmdMgrRunCmd(u"$REQPICKSS");
    return cmd;
}
