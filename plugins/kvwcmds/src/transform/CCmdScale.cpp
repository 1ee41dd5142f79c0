/*
 * Runs SCALE as a sequence of states: the pick hands over a selection set, a factor is typed or
 * kept, and a base point finishes the run. The base point builds one matrix, tmScale. The set then
 * calls OnEachMember for each member, which replaces that member by a scaled copy. OnAbort walks
 * the same callback but sets fAborting first, so members are only deselected and redrawn.
 */
#include "transform/CCmdScale.h"

#include "base/KvwCmdsText.h"
#include "transform/TransformSteps.h"

namespace {

// States: 0 picking, 1 factor, 2 base point.
constexpr uint32_t kScalePrompts[] = {31, 32, 33};
const EditCmdRow kScaleRow{KvwCmdsText, kScalePrompts, u"$REQPICKSS", nullptr};

}  // namespace

CCmdScale::CCmdScale() : CEditCmd(kScaleRow)
{
    TMIdentity(&tmScale);
}

CCmdScale::~CCmdScale()
{
    // The set is owned from OnCmdSelSet on, so it is released here whether the run finished or
    // not.
    if (pSelSet)
        pSelSet->Release();
}

// The factor prompt shows the remembered factor.
void* CCmdScale::OnCmdRestore(MSGP)
{
    if (state != 1)
        return CEditCmd::OnCmdRestore(MPPTR);
    PromptWith(kScalePrompts[1], u"d", xform::RememberedFactor());
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (state == 2 && m && m->engine && m->point)
        m->engine->Msg(MSG_GPXHCsr3, m->point);
    return IM_RTN_NOTHING;
}

// The set's only reference comes with the message.
void* CCmdScale::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set)
        return IM_RTN_NOTHING;
    // A second set arriving replaces the first, which is released so its reference is not lost.
    if (pSelSet)
        pSelSet->Release();
    pSelSet = set;
    state = 1;
    CmdMgrRunCmd(u"$REQDBL");
    return IM_RTN_NOTHING;
}

void* CCmdScale::OnCmdDbl(MSGP)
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
void* CCmdScale::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (state != 2 || !given)
        return IM_RTN_NOTHING;
    const GPOINT3D b = *given;
    const double f = xform::RememberedFactor();
    // Steps apply in call order: move the base to the origin, scale, move back. For f = 2 and b =
    // (1,1,0), the point (2,1,0) becomes (1,0,0), then (2,0,0), then (3,1,0).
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

void* CCmdScale::OnCmdBreak(VOIDP)
{
    if (state == 1) {
        state = 2;   // the remembered factor stays
        CmdMgrRunCmd(u"$REQPT3");
        return IM_RTN_NOTHING;
    }
    // An empty Enter at the base point, or before a set exists, aborts.
    return Msg(MSG_CmdAbort, nullptr);
}

// The members lose their selection and are drawn again; the command ends
// before the step is undone.
void* CCmdScale::OnAbort(VOIDP)
{
    // Must be set before the walk so OnEachMember skips making copies.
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

void* CCmdScale::OnOther(MSGDISPATCH)
{
    // Routes the set's per-member callback; every other message goes to the base.
    if (MSGID == MSG_SSEachMember)
        return OnEachMember(MPPTR);
    return CEditCmd::OnOther(MSGID, MPPTR);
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
    // During an abort the member keeps its place; only its selection and drawing change.
    if (!fAborting)
        ReplaceByCopy(member, &tmScale, true);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdScale()
{
    return StartEditCmd<CCmdScale>();
}
