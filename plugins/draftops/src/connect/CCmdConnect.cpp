#include "connect/CCmdConnect.h"

#include "base/DraftopsText.h"

namespace {

// The prompts of states 0 to 4: the objects, A, B, C, D.
constexpr uint32_t kPrompts[] = {35, 36, 37, 38, 39};
const EditCmdRow kConnectRow{DraftopsText, kPrompts, u"$REQPICKSS", nullptr};

void Redraw(IMObject* doc)
{
    if (doc) {
        doc->Msg(MSG_DocEraseCursor, MsgParm(0));
        doc->Msg(MSG_DocRedraw, nullptr);
    }
}

}  // namespace

IMObject* StartCmdConnect()
{
    return StartEditCmd<CCmdConnect>();
}

CCmdConnect::CCmdConnect() : CEditCmd(kConnectRow)
{
    TMIdentity(&m_matrix);
}

CCmdConnect::~CCmdConnect()
{
    if (m_moved)
        m_moved->Release();
    if (m_source)
        m_source->Release();
}

void* CCmdConnect::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

// The step the start marked is undone but stays in the history: REDO brings
// the move back. The command ends first, so that the undo finds no command
// of its own running.
void* CCmdConnect::OnAbort(VOIDP)
{
    EndUndoing();
    return IM_RTN_NOTHING;
}

// The set's only reference comes with the message. Each object gives way to
// a copy that takes its place; the copies are what the stages move.
void* CCmdConnect::OnCmdSelSet(MSGP)
{
    auto* set = static_cast<ISelSet*>(MPPTR);
    if (!set || state != 0)
        return IM_RTN_NOTHING;
    m_source = set;
    m_moved = MakeSelSet(hDoc);
    if (!m_moved)
        return OnAbort(nullptr);
    m_source->SSForEach(this, MSG_SSEachMember);
    state = 1;
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

void* CCmdConnect::OnEachMember(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member || !m_moved)
        return IM_RTN_NOTHING;
    member->Msg(MSG_DbSetSelected, MsgParm(0));
    MSGS_EntDuplicate dup{1, nullptr};
    if (auto* copy = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup)))
        m_moved->SSAdd(copy);
    return IM_RTN_NOTHING;
}

void CCmdConnect::MoveMatrix(const GPOINT2D& to)
{
    m_b = to;
    TMIdentity(&m_matrix);
    TMTran(&m_matrix, m_b.x - m_a.x, m_b.y - m_a.y, 0);
}

// With C on B no scale can be formed: the second stage then neither turns
// nor scales.
void CCmdConnect::TurnMatrix(const GPOINT2D& to)
{
    m_d = to;
    m_angBC = Ang2Pts(&m_b, &m_c);
    m_angBD = Ang2Pts(&m_b, &m_d);
    m_distBC = Dist2Pts(&m_b, &m_c);
    m_distBD = Dist2Pts(&m_b, &m_d);
    if (m_distBC < kNoScaleDistance) {
        m_scale = 1.0;
        m_rotation = 0.0;
    } else {
        m_scale = m_distBD / m_distBC;
        m_rotation = ANorm(m_angBD - m_angBC);
    }
    TMIdentity(&m_matrix);
    TMTran(&m_matrix, -m_b.x, -m_b.y, 0);
    TMScale(&m_matrix, m_scale, m_scale, m_scale);
    TMRotXY(&m_matrix, m_rotation);
    TMTran(&m_matrix, m_b.x, m_b.y, 0);
}

void CCmdConnect::TransformMoved()
{
    IMObject** members = m_moved ? m_moved->SSGetArray() : nullptr;
    const uint32_t n = m_moved ? m_moved->SSCount() : 0;
    for (uint32_t i = 0; members && i < n; ++i)
        if (members[i])
            members[i]->Msg(MSG_EntTransform, &m_matrix);
    Redraw(hDoc);
}

// The point lives in the request that is ending: it is copied here.
void* CCmdConnect::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, given);
    if (!given)
        return IM_RTN_NOTHING;
    const GPOINT2D p = *given;
    switch (state) {
    case 1: m_a = p; break;
    case 2:
        MoveMatrix(p);
        TransformMoved();
        break;
    case 3: m_c = p; break;
    case 4:
        TurnMatrix(p);
        TransformMoved();
        Release();
        return IM_RTN_NOTHING;
    default: return IM_RTN_NOTHING;
    }
    ++state;
    CmdMgrRunCmd(u"$REQPT2");
    return IM_RTN_NOTHING;
}

void CCmdConnect::DrawMoved(IGeoProc* engine)
{
    ITMStack* stack = engine->GPGetTMStack();
    IMObject** members = m_moved ? m_moved->SSGetArray() : nullptr;
    if (!stack || !members)
        return;
    stack->Msg(MSG_TMPush, nullptr);
    stack->Msg(MSG_TMSet, &m_matrix);
    engine->Msg(MSG_GPTMChanged, nullptr);
    const uint32_t n = m_moved->SSCount();
    for (uint32_t i = 0; i < n; ++i)
        if (members[i])
            members[i]->Msg(MSG_EntDraw, engine);
    stack->Msg(MSG_TMPop, nullptr);
    engine->Msg(MSG_GPTMChanged, nullptr);
}

void* CCmdConnect::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT2D at{m->point->x, m->point->y};
    switch (state) {
    case 1:
    case 3: m->engine->Msg(MSG_GPXHCsr3, m->point); break;
    case 2:
        MoveMatrix(at);
        DrawMoved(m->engine);
        break;
    case 4:
        TurnMatrix(at);
        DrawMoved(m->engine);
        break;
    default: break;
    }
    return IM_RTN_NOTHING;
}
