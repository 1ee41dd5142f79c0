#include "commands/editing/CCmdDynEditLine2.h"

#include <new>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"

namespace {

constexpr uint32_t kRscNewEndpoint = 500;   // "New line endpoint:"
constexpr uint32_t kDynEditLinePrompts[] = {kRscNewEndpoint};
// The step is marked at the start; the line that was pressed on starts the
// edit, so the command asks for nothing first.
const EditCmdRow kDynEditLineRow{RscText, kDynEditLinePrompts, nullptr, nullptr};
// Beyond the middle of the line the end is edited, up to it the start.
constexpr double kMiddle = 0.5;

}  // namespace

CCmdDynEditLine2::CCmdDynEditLine2() : CEditCmd(kDynEditLineRow) {}

CCmdDynEditLine2::~CCmdDynEditLine2()
{
    if (m_sel)
        m_sel->Release();
}

// The command's container, or the line's own drawing while no point
// request has named one yet.
IMObject* CCmdDynEditLine2::Container() const
{
    if (IMObject* c = pgp[hCmdDoc])
        return c;
    return m_entity ? static_cast<IMObject*>(m_entity->Msg(MSG_EntGetDoc, nullptr)) : nullptr;
}

void* CCmdDynEditLine2::OnAbort(VOIDP)
{
    return OnEnd();
}

void* CCmdDynEditLine2::OnOtherResult(uint32_t, VOIDP)
{
    return OnEnd();
}

void* CCmdDynEditLine2::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdDynEditSetEnt: return OnSetEnt(MPPTR);
    case MSG_SSCollectKept: return OnCollectKept(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdDynEditLine2::OnSetEnt(MSGP)
{
    MPARMPTR(const MSGS_CmdDynEditSetEnt*, m);
    if (!m || !m->entity || !m->pt || m_sel)
        return IM_RTN_NOTHING;
    m_entity = reinterpret_cast<IMObject*>(m->entity);
    m_pick = *m->pt;
    double t = 0.0;
    MSGS_EntGetInfo q{EGI_PARAM, &m_pick, &t};
    m_entity->Msg(MSG_EntGetInfo, &q);
    m_end = t > kMiddle ? 1 : 0;
    IMObject* container = Container();
    m_sel = MakeSelSetEx(container, MakeSelSet(container));
    if (!m_sel)
        return OnEnd();
    m_sel->SSAdd(m_entity);
    m_sel->SSEraseAll();
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

void* CCmdDynEditLine2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->point || !m_sel)
        return IM_RTN_NOTHING;
    m_newEnd = GPOINT2D{m->point->x, m->point->y};
    m_sel->SSRestoreKept(this, m->view);
    return IM_RTN_NOTHING;
}

// The member's new version: a duplicate in its place with the edited end.
void* CCmdDynEditLine2::OnCollectKept(MSGP)
{
    MPARMPTR(const MSGS_SSCollectKept*, m);
    if (!m || !m->member || !m->kept)
        return IM_RTN_NOTHING;
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IMObject*>(m->member->Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return IM_RTN_NOTHING;
    MDMObjSetData(copy, m_end ? u"p2" : u"p1", &m_newEnd, MDT_PT2);
    m->kept->SSAdd(copy);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdDynEditLine2::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    if (!p || !m_sel)
        return OnEnd();
    pgp[hCmdDoc] = pgp[hCsrDoc];
    m_newEnd = *p;
    m_sel->SSEraseKeep(this, false);
    cmdeng::Send(Container(), MSG_DocRedraw);
    Release();   // the edit has ended
    return IM_RTN_NOTHING;
}

void* CCmdDynEditLine2::OnEnd()
{
    if (m_sel)
        m_sel->SSAbort();
    RollbackUndo();
    cmdeng::Send(Container(), MSG_DocRedraw);
    return OnCmdAbort();
}

IMObject* StartCmdDynEditLine2()
{
    return StartEditCmd<CCmdDynEditLine2>();
}
