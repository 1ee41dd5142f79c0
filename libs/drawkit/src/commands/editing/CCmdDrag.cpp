#include "commands/editing/CCmdDrag.h"

#include <cstdlib>
#include <new>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"
#include "drawkit/cmd/CNewTextRelay.h"
#include "drawkit/commands/EditCmdStarts.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscDragOrigin = 440;   // "Drag origin point:"
constexpr uint32_t kRscDragTo = 463;       // "Drag to position"
constexpr uint32_t kRscDragDrop = 464;     // "Drag and drop on object"
// The prompts are the command's own (by phase): the row names where its
// texts come from.
const EditCmdRow kDragRow{RscText, {}, nullptr, nullptr};
// The picture that follows the cursor over a drawing the set cannot go to.
constexpr uint32_t kImageNoDrop = 32;
constexpr uint32_t kCursorDrag = 10;
constexpr uint32_t kCursorNone = 0;
// Screen pixels the mouse moves from the press before a drag starts.
constexpr int32_t kDragSlop = 3;

bool Flag(IMObject* o, uint32_t id)
{
    return MsgBool(Send(o, id));
}

// m becomes the translation by d (the library's TMTran composes).
void SetTranslation(TMATD* m, double dx, double dy, double dz)
{
    TMIdentity(m);
    TMTran(m, dx, dy, dz);
}

void RedrawEnt(IMObject* m)
{
    Send(m, MSG_EntRedraw, MsgParm(1));
}

}  // namespace

CCmdDrag::CCmdDrag(CMDTYPE type, bool drop) : CEditCmd(kDragRow, type), m_drop(drop ? 1 : 0)
{
    TMIdentity(&m_step);
    TMIdentity(&m_return);
}

CCmdDrag::~CCmdDrag()
{
    cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrPromptOn);
    if (m_set)
        m_set->Release();
}

void CCmdDrag::PickSet()
{
    m_phase = PHASE_PICK;
    m_set = MakeSelSet(pgp[hCurDoc]);
    m_dragging = 0;
    CmdMgrRunCmd(u"$REQPICKSS");
}

void CCmdDrag::TakeSet(ISelSet* set)
{
    m_phase = PHASE_WAIT;
    m_set = set;
    Msg(MSG_CmdRestore, nullptr);
}

void CCmdDrag::TakeEntity(IMObject* entity)
{
    m_set = MakeSelSet(pgp[hCurDoc], entity);
    m_phase = PHASE_PRESSED;
    m_dragging = 0;
    cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
}

// The set's only reference comes with the message.
void* CCmdDrag::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdEntTargetHitTest: return OnTargetHitTest(MPPTR);
    case MSG_DragFactoryCopy: return OnFactoryCopy(MPPTR);
    case MSG_DragHideEnt: return OnHideEnt(MPPTR);
    case MSG_DragPlaceEnt: return OnPlaceEnt(MPPTR);
    case MSG_DragDropEnt: return OnDropEnt(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdDrag::OnCmdSelSet(MSGP)
{
    if (m_set)
        m_set->Release();
    m_set = static_cast<ISelSet*>(MPPTR);
    m_phase = PHASE_WAIT;
    SendSlot(hCurCmd, MSG_CmdUpdCursor, MsgParm(kCursorDrag));
    Msg(MSG_CmdRestore, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmdDrag::OnCmdRestore(VOIDP)
{
    if (m_phase != PHASE_PRESSED)
        Prompt(kRscDragOrigin);
    else
        Prompt(m_drop ? kRscDragDrop : kRscDragTo);
    return IM_RTN_NOTHING;
}

void* CCmdDrag::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kCursorDrag));
    if (!p || !pgp[hOverGDraw] || MBDynPan(p))
        return IM_RTN_NOTHING;
    if (m_phase == PHASE_WAIT) {
        if (p->code != MC_LDOWN)
            return IM_RTN_NOTHING;
        m_phase = PHASE_PRESSED;
        cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
    }
    if (m_phase != PHASE_PRESSED)
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        m_pressDoc = pgp[hCsrDoc];
        m_pressX = p->sx;
        m_pressY = p->sy;
        m_dragging = 0;
        break;
    case MC_MOVE:
    case MC_LDRAG:
    case MC_RDRAG:
        if (m_dragging)
            DragUpdate(p);
        else if (std::abs(p->sx - m_pressX) > kDragSlop || std::abs(p->sy - m_pressY) > kDragSlop)
            DragStart(p);
        break;
    case MC_LUP:
    case MC_RUP:
        // A press and release within the slop only ends the command.
        if (m_dragging)
            Drop();
        Release();
        break;
    }
    return IM_RTN_NOTHING;
}

void CCmdDrag::DragStart(MOUSEPKT* p)
{
    m_csrDoc = nullptr;
    m_fromFactory = MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown)) ? 0 : 1;
    m_copy = MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsCtrlDown)) ? 1 : 0;
    m_dragging = 1;
    MarkUndo();
    ForEachMember(MSG_DragFactoryCopy);
    ForEachMember(MSG_DragHideEnt);
    editcmd::RefreshAfterEdit(m_pressDoc);
    m_disp = m_prevDisp = GPOINT3D{};
    MouseToPt3(p, &m_start);
    DragUpdate(p);
}

void CCmdDrag::DragUpdate(MOUSEPKT* p)
{
    GPOINT3D at = m_start;
    MouseToPt3(p, &at);
    m_disp = GPOINT3D{at.x - m_start.x, at.y - m_start.y, at.z - m_start.z};
    IMObject* over = pgp[hCsrDoc];
    if (m_csrDoc && m_csrDoc != over)
        m_csrDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
    m_csrDoc = over;
    MSGS_DocDrawCursor draw{this, reinterpret_cast<GPOINT3D*>(pgp[pCsrPt2])};
    Send(over, MSG_DocDrawCursor, &draw);
}

// Only a drag under way draws: before the slop is passed the members are
// still the picked entities themselves, and placing them would move them.
void* CCmdDrag::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine || m_phase != PHASE_PRESSED || !m_dragging)
        return IM_RTN_NOTHING;
    m_engine = m->engine;
    if (!PlacesInto(pgp[hCsrDoc])) {
        DrawForeignMark(m->engine, m->point);
        return IM_RTN_NOTHING;
    }
    SetTranslation(&m_step, m_disp.x - m_prevDisp.x, m_disp.y - m_prevDisp.y, m_disp.z - m_prevDisp.z);
    m_prevDisp = m_disp;
    SendSlot(hPaletteMgr, MSG_PalDimOn);
    ForEachMember(MSG_DragPlaceEnt);
    SendSlot(hPaletteMgr, MSG_PalDimOff);
    return IM_RTN_NOTHING;
}

void CCmdDrag::DrawForeignMark(IGeoProc* engine, GPOINT3D* point)
{
    auto* image = static_cast<IImage*>(SendSlot(hRscMgr, MSG_RscPtr, MsgParm(kImageNoDrop)));
    auto* draw = static_cast<IMObject*>(engine->Msg(MSG_CtlGetDraw, nullptr));
    if (image && draw && point) {
        int32_t dev[2] = {};
        engine->GPWorldToDev3(*point, dev);
        MSGS_DrawImage m{image, dev[0], dev[1]};
        draw->Msg(MSG_DrawImage, &m);
    }
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kCursorNone));
}

void* CCmdDrag::OnCmdKey(MSGP)
{
    const uint32_t key = MsgU32(MPPTR);
    if (key == 13 || key == 27 || key == u'~')
        Msg(MSG_CmdAbort, nullptr);
    return IM_RTN_TRUE;   // every key is used up
}

// Mid-drag the members have been replaced and hidden within the drag's
// undo step: the step is taken back, so the picked entities are as they
// were and the replacements are gone.
void* CCmdDrag::OnAbort(VOIDP)
{
    if (m_dragging) {
        m_dragging = 0;
        RollbackUndo();
    }
    SendSlot(hDocMgr, MSG_DMgrRedrawAll);
    Release();
    return IM_RTN_NOTHING;
}

// The dragged members are not what the cursor is over.
void* CCmdDrag::OnCmdAllowRClick(VOIDP)
{
    return IM_RTN_TRUE;
}

void* CCmdDrag::OnTargetHitTest(MSGP)
{
    if (m_set)
        m_set->SSErase();
    void* hit = CmdAnswer(MSG_CmdEntTargetHitTest, MPPTR);
    if (m_set)
        m_set->SSUnerase();
    return hit;
}

// The member's replacement for the drag: a copy (Ctrl), a new object from
// a factory, or a duplicate inserted before it that supersedes it for undo.
void* CCmdDrag::OnFactoryCopy(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member || !m_set)
        return IM_RTN_NOTHING;
    IMObject* replacement = nullptr;
    const bool factory = Flag(member, MSG_EntIsFactory);
    if (m_copy || (factory && m_fromFactory)) {
        MSGS_EntDuplicate dup{0, nullptr};
        if (!m_copy) {
            MSGS_EntFactoryMake make{0, nullptr};
            replacement = static_cast<IMObject*>(member->Msg(MSG_EntFactoryMake, &make));
        }
        if (!replacement)
            replacement = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup));
        if (replacement && !m_copy)
            replacement->Msg(MSG_EntSetFactory, MsgParm(1));
        if (replacement)
            replacement->Msg(MSG_DbDelAtr, MsgParm(ATRTYPE_TOOLTIP));
    } else {
        MSGS_EntDuplicate dup{1, nullptr};
        replacement = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup));
    }
    // A member that makes no replacement stays in the set as it is.
    if (!replacement)
        return IM_RTN_NOTHING;
    replacement->Msg(MSG_DbErase, MsgParm(1));
    m_set->SSReplace(member, replacement);
    return IM_RTN_NOTHING;
}

void* CCmdDrag::OnHideEnt(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member)
        return IM_RTN_NOTHING;
    member->Msg(MSG_EntAddLinked, m_set);
    member->Msg(MSG_DbErase, MsgParm(1));
    return IM_RTN_NOTHING;
}

// The member follows the cursor: moved by the step, shown again (in its
// undo step, so a redo shows it too) and drawn dimmed in its drag frame.
void* CCmdDrag::OnPlaceEnt(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member)
        return IM_RTN_NOTHING;
    member->Msg(MSG_EntTransform, &m_step);
    member->Msg(MSG_DbErase, MsgParm(0));
    member->Msg(MSG_DbDragFrameOn, nullptr);
    member->Msg(MSG_EntDraw, m_engine);
    member->Msg(MSG_DbDragFrameOff, nullptr);
    return IM_RTN_NOTHING;
}

void CCmdDrag::StepMatrices()
{
    SetTranslation(&m_return, -m_disp.x, -m_disp.y, -m_disp.z);
    SetTranslation(&m_step, m_disp.x - m_prevDisp.x, m_disp.y - m_prevDisp.y, m_disp.z - m_prevDisp.z);
    m_prevDisp = m_disp;
}

void CCmdDrag::Drop()
{
    Send(m_pressDoc, MSG_DocEraseCursor, MsgParm(0));
    IMObject* over = pgp[hCsrDoc];
    if (PlacesInto(over)) {
        StepMatrices();
        m_firstMember = 1;
        m_target = nullptr;
        ForEachMember(MSG_DragDropEnt);
    } else {
        // Over a drawing the set cannot go to nothing is placed: the drag's
        // step is taken back, so the picked entities stay as they were.
        m_dragging = 0;
        RollbackUndo();
    }
    if (editcmd::EditRedrawOn()) {
        Send(m_pressDoc, MSG_DocRedraw);
        if (over && over != m_pressDoc) {
            over->Msg(MSG_DocEraseCursor, MsgParm(1));
            over->Msg(MSG_DocRedraw, nullptr);
        }
    }
}

void* CCmdDrag::OnDropEnt(MSGP)
{
    auto* m = static_cast<IMObject*>(MPPTR);
    if (!m)
        return IM_RTN_NOTHING;
    m->Msg(MSG_EntTransform, &m_step);
    if (!m_drop) {
        // A plain drag places only into the drawing under the mouse.
        if (Send(m, MSG_EntGetDoc) != pgp[hCsrDoc])
            m->Msg(MSG_EntTransform, &m_return);
        return IM_RTN_NOTHING;
    }
    IMObject* r = SearchTarget(m);
    if (!r)
        return IM_RTN_NOTHING;
    Send(static_cast<IMObject*>(r->Msg(MSG_EntGetDoc, nullptr)), MSG_DocSetModified, MsgParm(1));
    if (Flag(r, MSG_EntIsFactory) && m_fromFactory) {
        r->Msg(MSG_EntSetFactory, MsgParm(0));
        // The new object's editor starts once the drag has ended; by then an
        // UNDO or a closed drawing may have taken the object, so the post
        // names it by its document and id, never by its address.
        CNewTextRelay::Post(r);
    }
    SendSlot(hCurCmd, MSG_CmdSelActiveObj, r);
    return IM_RTN_NOTHING;
}

void CCmdDrag::GoBack(IMObject* m, bool redraw)
{
    m->Msg(MSG_EntTransform, &m_return);
    if (redraw)
        RedrawEnt(m);
}

// The object the member ends as after the drop, or null when it was used up.
IMObject* CCmdDrag::SearchTarget(IMObject* m)
{
    const bool editRedraw = editcmd::EditRedrawOn();
    if (m_firstMember) {
        m_target = static_cast<IMObject*>(Msg(MSG_CmdEntTargetHitTest, m));
        if (m_target == m) {
            GoBack(m, editRedraw);
            m_target = nullptr;
            m_firstMember = 0;
            return m;
        }
        if (m_target && Flag(m_target, MSG_EntIsFactory))
            m_target = nullptr;
        m_firstMember = 0;
    }
    IMObject* target = m_target;
    while (target) {
        IMObject* over = pgp[hCsrDoc];
        if (over && over != Send(m, MSG_EntGetDoc))
            return CrossDocumentDrop(m, target, over);
        if (Send(m, MSG_DbParent) == target)
            return m;
        const uint32_t r = MsgU32(m->Msg(MSG_DbDropSend, target));
        if (r == DROP_USEDUP)
            return nullptr;
        m->Msg(MSG_EntFromMergeLayer, nullptr);
        switch (r) {
        case DROP_REFUSED: {
            auto* doc = static_cast<IMObject*>(target->Msg(MSG_EntGetDoc, nullptr));
            if (!doc)
                return m;
            IMObject* sheet = static_cast<IMObject*>(doc->Msg(MSG_DocGetCurSheet, nullptr));
            if (target == sheet || target == doc)
                return m;
            target = static_cast<IMObject*>(target->Msg(MSG_DbParent, nullptr));
            if (target && (Flag(target, MSG_DbAskIsSheet) || target == doc->Msg(MSG_DocGetEntList, nullptr)))
                target = sheet;
            break;
        }
        case DROP_ACCEPTED: return m;
        case DROP_SENDBACK:
            GoBack(m, editRedraw);
            return m;
        case DROP_COPY: {
            MSGS_EntDuplicate dup{0, nullptr};
            auto* copy = static_cast<IMObject*>(m->Msg(MSG_EntDuplicate, &dup));
            GoBack(m, !editRedraw);
            if (!copy)
                return m;
            copy->Msg(MSG_EntDataChanged, nullptr);
            RedrawEnt(copy);
            return copy;
        }
        default: return m;
        }
    }
    return m;
}

IMObject* CCmdDrag::CrossDocumentDrop(IMObject* m, IMObject* target, IMObject* over)
{
    const bool editRedraw = editcmd::EditRedrawOn();
    IMObject* copy = nullptr;
    uint32_t r = DROP_SENDBACK;
    if (PlacesInto(over)) {
        MSGS_DocAddCopy add{m, 0};
        copy = static_cast<IMObject*>(over->Msg(MSG_DocAddCopy, &add));
        if (copy) {
            copy->Msg(MSG_EntFromMergeLayer, nullptr);
            r = MsgU32(copy->Msg(MSG_DbDropSend, target));
            if (r > DROP_USEDUP)
                return m;
        }
    }
    switch (r) {
    case DROP_SENDBACK:
        m->Msg(MSG_EntTransform, &m_return);
        m->Msg(MSG_DbDropSend, target);
        if (copy)
            DiscardCopy(copy, over);
        if (editRedraw)
            RedrawEnt(m);
        return m;
    case DROP_REFUSED:
    case DROP_ACCEPTED:
        if (m_copy) {
            // The duplicate made at the start goes: the picked entities stay.
            m->Msg(MSG_DbErase, MsgParm(1));
            return copy;
        }
        [[fallthrough]];
    case DROP_COPY:
        GoBack(m, !editRedraw);
        if (copy) {
            copy->Msg(MSG_EntDataChanged, nullptr);
            over->Msg(MSG_DocEraseCursor, MsgParm(1));
            RedrawEnt(copy);
        }
        return copy;
    default: return nullptr;   // used up
    }
}

// A copy the target sent back goes within the drag's step, and from its
// drawing's index, so nothing is left pointing at it.
void CCmdDrag::DiscardCopy(IMObject* copy, IMObject* doc)
{
    copy->Msg(MSG_DbErase, MsgParm(1));
    MSGS_IndexSet forget{MsgU32(copy->Msg(MSG_EntGetId, nullptr)), nullptr};
    doc->Msg(MSG_IndexReplace, &forget);
}

bool CCmdDrag::PlacesInto(IMObject* doc)
{
    if (!doc)
        return false;
    if (doc == m_pressDoc)
        return true;
    if (!m_drop || !m_pressDoc)
        return false;
    const uint32_t handler = MsgU32(m_pressDoc->Msg(MSG_DocGetXPId, nullptr));
    return MsgBool(doc->Msg(MSG_DocIsXPId, MsgParm(handler)));
}

void CCmdDrag::ForEachMember(uint32_t msg)
{
    if (m_set)
        m_set->SSForEach(this, msg);
}

IMObject* StartCmdDrag()
{
    auto* cmd = new (std::nothrow) CCmdDrag(CMDTYPE_NORMAL, false);
    if (cmd)
        cmd->PickSet();
    return cmd;
}

IMObject* StartCmdDrop()
{
    auto* cmd = new (std::nothrow) CCmdDrag(CMDTYPE_NORMAL, true);
    if (cmd)
        cmd->PickSet();
    return cmd;
}

IMObject* StartCmdDragSet(ISelSet* set)
{
    auto* cmd = new (std::nothrow) CCmdDrag(CMDTYPE_NORMAL, true);
    if (!cmd) {
        if (set)
            set->Release();
        return nullptr;
    }
    cmd->TakeSet(set);
    return cmd;
}

IMObject* StartCmdDragEnt(IMObject* entity, IMObject*)
{
    auto* cmd = new (std::nothrow) CCmdDrag(CMDTYPE_NORMAL, true);
    if (cmd)
        cmd->TakeEntity(entity);
    return cmd;
}

IMObject* StartCmdDrag1New(IEntity* entity, MOUSEPKT* press)
{
    auto* cmd = new (std::nothrow) CCmdDrag(CMDTYPE_TRANSPARENT, false);
    if (cmd) {
        cmd->TakeEntity(entity);
        cmd->Msg(MSG_CmdMouse, press);
    }
    return cmd;
}
