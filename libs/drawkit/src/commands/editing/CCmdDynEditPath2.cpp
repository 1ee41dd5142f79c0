/*
 * Draws new 2-D paths and polygons and edits the nodes of existing ones, moving through
 * PHASE_FIRST, PHASE_SECOND and PHASE_NODES. Drawing takes two points, makes the entity with its
 * node list and carries on in the node phase, inserting after the last node; editing starts in the
 * node phase once MSG_CmdDynEditSetEnt hands over an entity. In the node phase m_committed is the
 * version kept and m_working is a temporary duplicate whose node list m_nodes the cursor reshapes.
 * Each given point or deletion commits the working copy and records an UndoRec, which the
 * command's own UNDO and REDO replay on m_committed. A polygon's list ends with a copy of its
 * first node, which SetCurrent's twin and KeepClosed keep equal to it.
 */
#include "commands/editing/CCmdDynEditPath2.h"

#include <new>
#include <string>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"
#include "panekit/window/IWinMgr.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscMoveNode = 502;       // "Move path node (use LEFT / RIGHT / DEL / INS):"
constexpr uint32_t kRscAddNode = 503;        // "Add node to path (use LEFT / RIGHT / INS):"
constexpr uint32_t kRscStartingPoint = 504;  // "Starting point: "
constexpr uint32_t kRscNextPoint = 505;      // "Next point: "
constexpr uint32_t kRscCannotMake = 2001;    // "Unable to create entity in this type of document"
// The prompts are the command's own (by phase and node mode): the row names
// where its texts come from.
const EditCmdRow kDynEditPathRow{RscText, {}, nullptr, nullptr};

// The metadata name under which NodeListOf reads an entity's node list as MDT_PTS2.
constexpr char16_t kNodeList[] = u"nodelist2";
// Line and fill colours of the node handles drawn by OnCmdDrawCsr.
constexpr uint32_t kHandleLine = 0xFFEE0000;
constexpr uint32_t kHandleFill = 0x80EE673B;

// The fewest list entries Delete leaves: two nodes, and a polygon's
// closing node besides.
constexpr uint32_t kMinOpenNodes = 2;
constexpr uint32_t kMinClosedNodes = 3;

// OP_DELETED and OP_INSERTED are negatives of each other and OP_MOVED is zero, so Apply turns a
// record into its inverse just by negating op.
enum : int32_t { OP_DELETED = -1, OP_MOVED = 0, OP_INSERTED = 1 };

// The entity's node list, owned by the entity, or null.
IArray* NodeListOf(IMObject* entity)
{
    IArray* list = nullptr;
    auto* mdm = GPObj<IMetadata>(hMetadata);
    if (!entity || !mdm || !mdm->MDMObjGetData(entity, kNodeList, &list, MDT_PTS2))
        return nullptr;
    return list;
}

// A duplicate standing in the entity's place (the entity is erased for
// undo), or null.
IMObject* Replacement(IMObject* entity)
{
    MSGS_EntDuplicate dup{1, nullptr};
    return entity ? static_cast<IMObject*>(entity->Msg(MSG_EntDuplicate, &dup)) : nullptr;
}

// The alert writes into the text store: its message is copied first.
std::u16string CannotMakeText()
{
    const char16_t* text = RscText(kRscCannotMake);
    return text ? text : u"";
}

// A version the edit no longer needs leaves the drawing.
void GiveUp(IMObject* entity)
{
    if (!entity)
        return;
    entity->Msg(MSG_DbSetId, MsgParm(0));
    entity->Release();
}

}  // namespace

CCmdDynEditPath2::CCmdDynEditPath2(uint32_t phase, uint32_t kind) : CEditCmd(kDynEditPathRow), m_phase(phase), m_kind(kind)
{
    // Only OBJKIND_POLY2 is closed; OnSetEnt replaces the kind with the type of the entity it
    // takes.
    m_closed = kind == OBJKIND_POLY2 ? 1 : 0;
}

CCmdDynEditPath2::~CCmdDynEditPath2()
{
    // The tracker that Begin replaced is put back, but only when Begin did replace it.
    if (m_tracking)
        if (auto* wm = GPObj<IWinMgr>(hWinMgr))
            wm->WinMgrSetTracker(m_prevTracker);
}

void CCmdDynEditPath2::Begin()
{
    if (auto* wm = GPObj<IWinMgr>(hWinMgr)) {
        // The command stays the window manager's tracker for its whole life; the old tracker is
        // kept for the destructor.
        m_prevTracker = wm->WinMgrSetTracker(this);
        m_tracking = 1;
    }
    // The drawing forms ask for their first point at once; the node form waits for
    // MSG_CmdDynEditSetEnt.
    if (m_phase != PHASE_NODES)
        NextStep(true);
}

// ---- taking over an entity ------------------------------------------------------

void* CCmdDynEditPath2::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdDynEditSetEnt: return OnSetEnt(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdDynEditPath2::OnSetEnt(MSGP)
{
    MPARMPTR(const MSGS_CmdDynEditSetEnt*, m);
    // Only one entity is taken, and only in the node form before anything has been committed.
    if (!m || !m->entity || !m->pt || m_committed || m_phase != PHASE_NODES)
        return IM_RTN_NOTHING;
    auto* entity = reinterpret_cast<IMObject*>(m->entity);
    m_kind = MsgU32(entity->Msg(MSG_DbOType, nullptr));
    m_closed = m_kind == OBJKIND_POLY2 ? 1 : 0;
    double u = 0.0;
    GPOINT3D pick = *m->pt;
    MSGS_EntGetInfo q{EGI_PARAM_U, &pick, &u};
    // An entity without a node list or a parameter is not edited here.
    if (!MsgBool(entity->Msg(MSG_EntGetInfo, &q)) || !NodeListOf(entity))
        return OnCmdAbort();
    // SignedRound with step 1.0 turns the parameter into a whole node index; a result that is not
    // above zero selects node 0.
    const double nearest = SignedRound(u, 1.0);
    m_cur = nearest > 0.0 ? uint32_t(nearest) : 0;
    // The step is marked before the duplicate is made, so the picked entity's replacement lies in
    // it and OnAbort can take it back.
    MarkUndo();
    m_committed = Replacement(entity);
    if (!m_committed)
        return OnAbort(nullptr);
    NextStep(true);
    return IM_RTN_NOTHING;
}

// ---- the steps ------------------------------------------------------------------

bool CCmdDynEditPath2::NextStep(bool askPoint)
{
    // In the drawing phases a step only asks for a point; the second point is asked with a base
    // point.
    if (m_phase == PHASE_FIRST) {
        AskPoint(false);
        return true;
    }
    if (m_phase == PHASE_SECOND) {
        AskPoint(true);
        return true;
    }
    // A working copy is made only when none exists, that is after a commit or GiveUpWorkingCopy.
    // It is marked temporary and becomes the command's entity (hCmdEnt) while it is shown.
    if (!m_working) {
        // The kind being edited is checked, a polygon's as a polygon.
        if (Refused(m_kind))
            return false;
        m_working = Replacement(m_committed);
        m_nodes = NodeListOf(m_working);
        if (!m_working || !m_nodes) {
            // A failed duplicate ends the command through OnAbort, which takes back the marked
            // step.
            OnAbort(nullptr);
            return false;
        }
        m_working->Msg(MSG_DbSetTemp, MsgParm(1));
        pgp[hCmdEnt] = m_working;
        Send(Container(), MSG_DocRedraw);
    }
    // DeleteNode passes false because it picks the current node itself; OnKey then runs
    // SelectNode.
    if (!askPoint)
        return true;
    // SelectNode may insert a preview node, so it always works on the working copy and not on
    // m_committed.
    SelectNode();
    Msg(MSG_CmdRestoreCsr, nullptr);
    AskPoint(true);
    return true;
}

void CCmdDynEditPath2::AskPoint(bool fromBase)
{
    CmdMgrRunCmd(u"$REQPT2");
    // Once $REQPT2 runs, it is the current command, and only the request is told to set its base
    // point.
    if (fromBase && pgp[hCurCmd] != this)
        Send(pgp[hCurCmd], MSG_CmdSetBasePt, MsgParm(1));
}

bool CCmdDynEditPath2::Refused(uint32_t kind)
{
    // The check is made against the drawing under the cursor, or else against the container.
    IMObject* doc = pgp[hCsrDoc] ? pgp[hCsrDoc] : Container();
    const std::u16string message = CannotMakeText();
    MSGS_CmdDocInvalid check{doc, kind, message.c_str()};
    return MsgBool(Msg(MSG_CmdDocInvalid, &check));
}

void CCmdDynEditPath2::SelectNode()
{
    const uint32_t n = Count();
    if (n == 0)
        return;
    // m_prior keeps the index from before an insertion moves it, for TakeBackPreview and for the
    // undo record.
    m_prior = m_cur;
    m_twin = 0;
    // In insert mode a preview node is inserted at the cursor, after m_cur when m_side is set and
    // before it otherwise. For example, a closed list of 4 (three nodes and the twin) inserting
    // before node 0 inserts at 3, between the last node and the twin.
    if (m_insert) {
        if (m_side) {
            ++m_cur;
            if (m_closed && m_cur > n - 1)
                m_cur = 1;
        } else if (m_closed && m_cur == 0) {
            m_cur = n - 1;
        }
        if (m_cur > n)
            m_cur = n;
        const GPOINT2D at = CursorXY();
        m_nodes->ArrayInsert(&at, 1, m_cur);
        return;
    }
    // In move mode the index is clamped to the list. A closed list's last entry is edited as node
    // 0 with m_twin set, so SetCurrent moves both ends together.
    if (m_cur > n - 1)
        m_cur = n - 1;
    if (m_closed && m_cur == n - 1)
        m_cur = 0;
    m_twin = m_closed && m_cur == 0 ? 1 : 0;
    m_saved = *NodeAt(m_cur);
    // "@" input is relative to the node being moved.
    const GPOINT3D last{m_saved.x, m_saved.y, 0};
    if (auto* mgr = GPObj<ICmdMgr>(hCmdMgr))
        mgr->CmdMgrSetLastPt(&last);
}

void CCmdDynEditPath2::TakeBackPreview()
{
    // Removes SelectNode's preview: an inserted node is deleted and m_cur goes back, while a moved
    // node returns to m_saved. OnKey calls this first so that its index arithmetic sees only
    // committed nodes.
    if (m_insert) {
        if (m_cur < Count())
            m_nodes->ArrayDelete(1, m_cur);
        m_cur = m_prior;
        return;
    }
    SetCurrent(m_saved);
}

// ---- a point ----------------------------------------------------------------------

// The point lives in the request that is ending: it is copied here.
void* CCmdDynEditPath2::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    if (!p)
        return IM_RTN_NOTHING;
    const GPOINT2D at = *p;
    switch (m_phase) {
    case PHASE_FIRST:
        m_first = {at.x, at.y, 0};
        m_phase = PHASE_SECOND;
        NextStep(true);
        return IM_RTN_NOTHING;
    case PHASE_SECOND: {
        m_second = {at.x, at.y, 0};
        // A refused kind leaves the phase as it is, and nothing has been marked yet.
        if (Refused(m_kind))
            return IM_RTN_NOTHING;
        // The step marked here holds the new entity, so an error or an abort takes the entity away
        // with it.
        MarkUndo();
        MSGS_DocMakeEnt make{m_kind, nullptr};
        auto* entity = static_cast<IMObject*>(Send(Container(), MSG_DocMakeEnt, &make));
        IArray* list = NodeListOf(entity);
        if (!list) {
            // The document takes the kind but made nothing with a node
            // list: the user is told, and the error ends the command, which
            // takes the new object back with the step.
            const std::u16string message = CannotMakeText();
            Msg(MSG_CmdError, const_cast<char16_t*>(message.c_str()));
            return IM_RTN_NOTHING;
        }
        // The document's own nodes are replaced by the two points, and a polygon repeats the first
        // point at the end.
        list->ArrayClear();
        const GPOINT2D first{m_first.x, m_first.y};
        const GPOINT2D second{m_second.x, m_second.y};
        list->ArrayAppend(&first, 1);
        list->ArrayAppend(&second, 1);
        if (m_closed)
            list->ArrayAppend(&first, 1);
        NewEntityAdded(reinterpret_cast<IEntity*>(entity), true);
        m_committed = entity;
        // Drawing goes on by adding nodes after the last one.
        m_cur = 1;
        m_insert = 1;
        m_side = 1;
        m_phase = PHASE_NODES;
        NextStep(true);
        return IM_RTN_NOTHING;
    }
    }
    if (!m_nodes || Count() == 0)
        return IM_RTN_NOTHING;
    // The given point settles the current node, since the cursor drawing may have left it
    // elsewhere. An insertion records the new point, and a move records the old position so that
    // Apply can swap it back.
    SetCurrent(at);
    if (m_insert)
        AddUndo(OP_INSERTED, at);
    else
        AddUndo(OP_MOVED, m_saved);
    NextStep(true);
    return IM_RTN_NOTHING;
}

// A typed value the point request hands on in place of a point: the edits
// so far stay and the point is asked again, as no request runs otherwise.
void* CCmdDynEditPath2::OnOtherResult(uint32_t, VOIDP)
{
    // Before an entity is taken, the node form has nothing to keep, so it ends.
    if (m_phase == PHASE_NODES && !m_committed)
        return OnAbort(nullptr);
    RestartRequest();
    return IM_RTN_NOTHING;
}

void CCmdDynEditPath2::AddUndo(int32_t op, GPOINT2D node)
{
    // The previous committed version is dropped, and the working copy is made permanent and takes
    // its place.
    GiveUp(m_committed);
    m_committed = m_working;
    m_committed->Msg(MSG_DbSetTemp, MsgParm(0));
    if (pgp[hCmdEnt] == m_working)
        pgp[hCmdEnt] = nullptr;
    m_working = nullptr;
    m_nodes = nullptr;
    // A new edit drops what could have been redone.
    m_undo.resize(m_undoPos);
    // For example, with three records and one undone, m_undoPos is 2: the vector is cut to 2
    // records and a new third one is pushed.
    m_undo.push_back({op, node, m_cur, m_prior, m_insert, m_side});
    ++m_undoPos;
}

// ---- keys -------------------------------------------------------------------------

void* CCmdDynEditPath2::OnCtlKey(MSGP)
{
    // Only the low 16 bits carry the key code.
    return OnKey(MsgU32(MPPTR) & 0xFFFF);
}

void* CCmdDynEditPath2::OnKey(uint32_t key)
{
    // Keys are used only in the node phase with a working list; all other keys answer IM_RTN_FALSE
    // and pass on.
    if (m_phase != PHASE_NODES || !m_nodes || Count() == 0)
        return IM_RTN_FALSE;
    switch (key) {
    case KEY_DEL:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_HOME:
    case KEY_END:
    case KEY_INSERT: break;
    default: return IM_RTN_FALSE;
    }
    TakeBackPreview();
    const uint32_t n = Count();
    switch (key) {
    case KEY_INSERT: m_insert ^= 1; break;
    case KEY_HOME:
        m_cur = 0;
        m_insert = 1;
        m_side = 0;
        break;
    case KEY_END:
        m_insert = 1;
        m_side = 1;
        // End inserts after the last real node, which is n-1 in an open list and n-2 in a closed
        // one, whose last entry is the twin.
        m_cur = m_closed ? n - 2 : n - 1;
        break;
    case KEY_LEFT:
        // Left first turns an insertion after the node into one before it; only after that does it
        // move, wrapping a closed list from 0 to its last real node.
        if (m_insert && m_side) {
            m_side = 0;
            break;
        }
        if (m_cur > 0)
            --m_cur;
        else if (m_closed && n > 2)
            m_cur = n - 2;
        m_side = 0;
        break;
    case KEY_RIGHT:
        if (m_insert && !m_side) {
            m_side = 1;
            break;
        }
        if (m_cur < n - 1)
            ++m_cur;
        if (m_closed && m_cur >= n - 1)
            m_cur = 0;
        m_side = 1;
        break;
    case KEY_DEL:
        // Del first leaves insert mode. In move mode, a false answer from DeleteNode means the
        // command could not go on, so no node is reselected.
        if (m_insert)
            m_insert = 0;
        else if (!DeleteNode())
            return IM_RTN_TRUE;
        break;
    }
    SelectNode();
    Msg(MSG_CmdRestoreCsr, nullptr);
    return IM_RTN_TRUE;
}

bool CCmdDynEditPath2::DeleteNode()
{
    const uint32_t min = m_closed ? kMinClosedNodes : kMinOpenNodes;
    // At the minimum nothing is deleted, and true lets OnKey reselect the same node.
    if (Count() <= min)
        return true;
    const uint32_t at = m_cur;
    const GPOINT2D gone = *NodeAt(at);
    m_nodes->ArrayDelete(1, at);
    // The polygon stays closed in the version that is kept, not only in
    // the next working copy.
    KeepClosed(m_nodes);
    // The deletion is committed at once, and the deleted point is stored so that UNDO can insert
    // it again.
    AddUndo(OP_DELETED, gone);
    if (!NextStep(false))
        return false;
    const uint32_t n = Count();
    // The cursor keeps its side. After deleting index 2 from a list now 4 long, side 1 stays at 2
    // and side 0 moves to 1. Deleting node 0 of a closed list selects its last real node.
    if (m_side)
        m_cur = at < n - 1 ? at : n - 1;
    else if (at > 0)
        m_cur = at - 1;
    else
        m_cur = m_closed ? n - 2 : 0;
    return true;
}

// ---- UNDO and REDO inside the command --------------------------------------------

void* CCmdDynEditPath2::OnCmdUndo(VOIDP)
{
    // Before "$DEPATH2" has an entity no request runs and nothing was edited.
    if (m_phase == PHASE_NODES && !m_committed)
        return IM_RTN_NOTHING;
    // In the second phase UNDO forgets the first point and asks for it again.
    if (m_phase == PHASE_SECOND) {
        m_phase = PHASE_FIRST;
        NextStep(true);
        return IM_RTN_NOTHING;
    }
    // With no record to undo, the point is simply asked for again.
    if (m_undoPos == 0) {
        RestartRequest();
        return IM_RTN_NOTHING;
    }
    // The working copy is dropped before Apply edits m_committed, and NextStep then makes a fresh
    // one from the result.
    GiveUpWorkingCopy();
    Apply(m_undo[--m_undoPos]);
    NextStep(true);
    return IM_RTN_NOTHING;
}

void* CCmdDynEditPath2::OnCmdRedo(VOIDP)
{
    if (m_phase == PHASE_NODES && !m_committed)
        return IM_RTN_NOTHING;
    // REDO replays the record at m_undoPos, which the earlier negation has turned back into the
    // original edit.
    if (m_undoPos >= m_undo.size()) {
        RestartRequest();
        return IM_RTN_NOTHING;
    }
    GiveUpWorkingCopy();
    Apply(m_undo[m_undoPos++]);
    NextStep(true);
    return IM_RTN_NOTHING;
}

void CCmdDynEditPath2::RestartRequest()
{
    Msg(MSG_CmdRestoreCsr, nullptr);
    AskPoint(m_phase != PHASE_FIRST);
}

void CCmdDynEditPath2::Apply(UndoRec& r)
{
    IArray* list = NodeListOf(m_committed);
    if (!list)
        return;
    // Negation leaves the record inverted for its next replay. An insertion deletes at r.index
    // when undone and inserts r.node again when redone; a move swaps r.node with the list entry,
    // so each swap stores the position to return to.
    r.op = -r.op;
    const uint32_t n = list->ArrayCount();
    switch (r.op) {
    case OP_DELETED:
        if (r.index < n)
            list->ArrayDelete(1, r.index);
        break;
    case OP_MOVED:
        if (r.index < n)
            SwapPt2(static_cast<GPOINT2D*>(list->ArrayAt(r.index)), &r.node);
        break;
    case OP_INSERTED:
        // When r.index equals n, the node is appended at the end.
        if (r.index <= n)
            list->ArrayInsert(&r.node, 1, r.index);
        break;
    }
    KeepClosed(list);
    m_insert = r.insert;
    m_side = r.side;
    // After an insertion the cursor returns to the prior node; otherwise it goes to the edited
    // node.
    m_cur = m_insert ? r.prior : r.index;
}

// ---- the cursor ---------------------------------------------------------------------

void* CCmdDynEditPath2::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d || !d->engine || !d->point)
        return IM_RTN_NOTHING;
    IGeoProc* engine = d->engine;
    engine->Msg(MSG_GPXHCsr2, d->point);
    if (m_phase == PHASE_SECOND) {
        MSGS_GPLineCsr line{&m_first, d->point};
        engine->Msg(MSG_GPLineCsr, &line);
        return IM_RTN_NOTHING;
    }
    if (m_phase != PHASE_NODES || !m_nodes || Count() == 0)
        return IM_RTN_NOTHING;
    GPOINT2D at{d->point->x, d->point->y};
    // Drawing the cursor moves the working copy's current node, and its twin, to the cursor
    // position.
    SetCurrent(at);
    auto draw = [&](IMObject* entity) {
        if (d->view) {
            MSGS_DocDrawEnt one{entity, 0};
            d->view->Msg(MSG_DocDrawEnt, &one);
        } else {
            entity->Msg(MSG_EntDraw, engine);
        }
    };
    // The committed version is drawn dimmed behind the working copy, through the view when one is
    // given.
    SendSlot(hPaletteMgr, MSG_PalDimOn);
    draw(m_committed);
    SendSlot(hPaletteMgr, MSG_PalDimOff);
    draw(m_working);
    engine->GPSetLineColor(kHandleLine);
    engine->GPSetFillColor(kHandleFill);
    // In insert mode the handles mark the preview node's neighbours; in move mode a dashed guide
    // runs from the cursor to the node's old place.
    if (m_insert) {
        const uint32_t n = Count();
        if (m_cur > 0)
            engine->Msg(MSG_GPDrawHandle, NodeAt(m_cur - 1));
        if (m_cur + 1 < n)
            engine->Msg(MSG_GPDrawHandle, NodeAt(m_cur + 1));
        return IM_RTN_NOTHING;
    }
    engine->Msg(MSG_DrawSetDashed, MsgParmBool(true));
    GLINE3D guide{*d->point, {m_saved.x, m_saved.y, 0}};
    engine->Msg(MSG_GPLine3Pts, &guide);
    engine->Msg(MSG_DrawSetDashed, MsgParmBool(false));
    engine->Msg(MSG_GPDrawHandle, &m_saved);
    return IM_RTN_NOTHING;
}

void* CCmdDynEditPath2::OnCmdRestore(VOIDP)
{
    uint32_t text = kRscStartingPoint;
    if (m_phase == PHASE_SECOND)
        text = kRscNextPoint;
    else if (m_phase == PHASE_NODES)
        text = m_insert ? kRscAddNode : kRscMoveNode;
    Prompt(text);
    return IM_RTN_NOTHING;
}

// ---- ending -------------------------------------------------------------------------

void* CCmdDynEditPath2::OnCmdBreak(VOIDP)
{
    // BREAK keeps the edits: the committed version is made visible and redrawn, and nothing is
    // rolled back.
    if (m_phase == PHASE_NODES && m_committed) {
        GiveUpWorkingCopy();
        m_committed->Msg(MSG_DbErase, MsgParm(0));
        m_committed->Msg(MSG_EntDataChanged, nullptr);
        Send(Container(), MSG_DocRedraw);
    }
    return OnCmdAbort();
}

void* CCmdDynEditPath2::OnAbort(VOIDP)
{
    // The container is read before the rollback, since it can depend on m_committed.
    IMObject* container = Container();
    GiveUpWorkingCopy();
    // Before a step was marked the history is not this command's to touch.
    if (Marked())
        RollbackUndo();
    Send(container, MSG_DocRedraw);
    return OnCmdAbort();
}

void CCmdDynEditPath2::GiveUpWorkingCopy()
{
    if (!m_working)
        return;
    // The command's entity slot is cleared so that it no longer names the copy being given up.
    if (pgp[hCmdEnt] == m_working)
        pgp[hCmdEnt] = nullptr;
    GiveUp(m_working);
    m_working = nullptr;
    m_nodes = nullptr;
}

// ---- the node list ------------------------------------------------------------------

uint32_t CCmdDynEditPath2::Count() const
{
    return m_nodes ? m_nodes->ArrayCount() : 0;
}

GPOINT2D* CCmdDynEditPath2::NodeAt(uint32_t index) const
{
    return index < Count() ? static_cast<GPOINT2D*>(m_nodes->ArrayAt(index)) : nullptr;
}

void CCmdDynEditPath2::SetCurrent(GPOINT2D p)
{
    if (GPOINT2D* node = NodeAt(m_cur))
        *node = p;
    if (m_twin && Count() > 0)
        *NodeAt(Count() - 1) = p;
}

void CCmdDynEditPath2::KeepClosed(IArray* list) const
{
    const uint32_t n = list ? list->ArrayCount() : 0;
    // A list with fewer than two entries has nothing to close.
    if (!m_closed || n < 2)
        return;
    *static_cast<GPOINT2D*>(list->ArrayAt(n - 1)) = *static_cast<GPOINT2D*>(list->ArrayAt(0));
}

// The unprojected cursor point, where a new node first appears.
GPOINT2D CCmdDynEditPath2::CursorXY() const
{
    // pCsrPt0 is tried before pCsrPt2. Without either, the current or last node is used, and an
    // empty list gives a zero point.
    for (size_t slot : {size_t{pCsrPt0}, size_t{pCsrPt2}})
        if (const auto* p = reinterpret_cast<const GPOINT3D*>(pgp[slot]))
            return {p->x, p->y};
    const uint32_t n = Count();
    return n ? *NodeAt(m_cur < n ? m_cur : n - 1) : GPOINT2D{};
}

IMObject* CCmdDynEditPath2::Container() const
{
    if (IMObject* c = pgp[hCmdDoc])
        return c;
    // Falls back to the committed version's drawing while no point request has named a container.
    return m_committed ? static_cast<IMObject*>(m_committed->Msg(MSG_EntGetDoc, nullptr)) : nullptr;
}

// ---- starting -----------------------------------------------------------------------

namespace {

IMObject* StartNodeEdit(uint32_t phase, uint32_t kind)
{
    // Begin runs only on a command that was actually made; a failed allocation answers null.
    auto* cmd = new (std::nothrow) CCmdDynEditPath2(phase, kind);
    if (cmd)
        cmd->Begin();
    return cmd;
}

}  // namespace

IMObject* StartCmdDynEditPath2()
{
    // Kind 0 is replaced by the type of the entity that OnSetEnt takes.
    return StartNodeEdit(CCmdDynEditPath2::PHASE_NODES, 0);
}

IMObject* StartCmdPath2()
{
    return StartNodeEdit(CCmdDynEditPath2::PHASE_FIRST, OBJKIND_PATH2);
}

IMObject* StartCmdPoly2()
{
    return StartNodeEdit(CCmdDynEditPath2::PHASE_FIRST, OBJKIND_POLY2);
}
