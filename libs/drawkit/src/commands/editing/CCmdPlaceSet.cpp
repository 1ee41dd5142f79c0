/*
 * Carries a picked set from base point to target for its subclasses. A set message wraps the set
 * and asks for the base point, and each given point is copied and passed to the subclass's
 * OnPoint. AskTarget attaches the tracker to the target request, and the tracker's changes are
 * copied into m_rec, whose matrix the subclass hands to the set. Abort and any other result go
 * through OnEnd: first the subclass's OnEarlyEnd, then the base abort.
 */
#include "commands/editing/CCmdPlaceSet.h"

CCmdPlaceSet::CCmdPlaceSet(const EditCmdRow& row) : CEditCmd(row)
{
    // Until the tracker publishes a record, Matrix() gives an identity transform with unit scale,
    // so the set is shown unmoved.
    TMIdentity(&m_rec.matrix);
    m_rec.scale[0] = m_rec.scale[1] = m_rec.scale[2] = 1.0;
}

CCmdPlaceSet::~CCmdPlaceSet()
{
    if (m_sel)
        m_sel->Release();
    if (m_tracker)
        m_tracker->Release();
}

void* CCmdPlaceSet::OnAbort(VOIDP)
{
    return OnEnd();
}

void* CCmdPlaceSet::OnOtherResult(uint32_t, VOIDP)
{
    return OnEnd();
}

void* CCmdPlaceSet::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DTMatrixChanged: return OnMatrixChanged(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdPlaceSet::OnEnd()
{
    OnEarlyEnd();
    return OnCmdAbort();   // clears what is left selected and ends
}

// The set's only reference comes with the message.
void* CCmdPlaceSet::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set)
        return OnEnd();
    if (m_sel)
        m_sel->Release();
    // A failed wrap ends the command just as a missing set does.
    m_sel = MakeSelSetEx(hDoc, set);
    if (!m_sel)
        return OnEnd();
    state = PHASE_BASE;
    CmdMgrRunCmd(u"$REQPT3");
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdPlaceSet::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *given;
    OnPoint(p);
    return IM_RTN_NOTHING;
}

void* CCmdPlaceSet::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m->point)
        DrawCursor(m->engine, m->point);
    return IM_RTN_NOTHING;
}

void* CCmdPlaceSet::OnMatrixChanged(MSGP)
{
    MPARMPTR(const DYNTRAKREC*, rec);
    if (rec)
        m_rec = *rec;
    return IM_RTN_NOTHING;
}

void CCmdPlaceSet::AskTarget(bool fromBase)
{
    if (!m_tracker)
        m_tracker = MakeDynTrak(this);
    state = PHASE_TARGET;
    CmdMgrRunCmd(u"$REQPT3");
    // Running the request makes it the current command; when the slot is empty or still holds this
    // command, no base point or tracker is attached.
    IMObject* request = pgp[hCurCmd];
    if (!request || request == this)
        return;
    if (fromBase)
        request->Msg(MSG_CmdSetBasePt, MsgParm(1));
    if (m_tracker) {
        m_tracker->DTSetBase(&m_base);
        // Every mouse event of the request reaches the tracker.
        request->Msg(MSG_CmdSetNotify, m_tracker);
    }
}

void CCmdPlaceSet::DrawRubberBand(IGeoProc* engine, GPOINT3D* point)
{
    GPOINT3D from{};
    // In move mode the band starts at m_base, in rotate mode at the record's point; any other mode
    // draws no line.
    switch (m_rec.mode) {
    case DT_MODE_MOVE: from = m_base; break;
    case DT_MODE_ROTATE: from = m_rec.point; break;
    default: return;
    }
    MSGS_GPLineCsr line{&from, point};
    engine->Msg(MSG_GPLineCsr, &line);
}
