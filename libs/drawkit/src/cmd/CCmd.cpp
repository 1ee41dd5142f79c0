/*
 * Base of every command in the command engine: the constructor pushes the new command onto the
 * chain kept in the pgp[hCurCmd] slot, and the destructor pops it again with an ending chosen by
 * the command type. Msg sends database ids to CDbObject and command ids to virtual handlers whose
 * default bodies end in CmdAnswer, which holds the answers every command shares. Commands and the
 * engine share state only through pgp slots (current command, command document, work entity,
 * cursor document and sheet, active object) and through g_onSnap. The file also holds helpers
 * commands call: middle-button panning and wheel zoom, cursor hit tests, the placement of a newly
 * made entity, and snapping to key and on-entity points, where CmdDoAtch must run before
 * MarkAtchPts draws its marks.
 */
#include "drawkit/cmd/CCmd.h"

#include "cmd/CmdSend.h"
#include "drawkit/cmd/CmdStarts.h"
#include "drawkit/geoproc/NearestTest.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// Cursor ids of the default mouse cursor: with object actions on, the hand.
constexpr uint32_t kCursorObjActions = 17;
constexpr uint32_t kCursorDefault = 13;
// Colour kinds a colour dialog shows for a new command, in this order.
constexpr int32_t kDialogColorKinds[] = {0, 1, 3, 4};
// The wheel zooms about the cursor by these factors of the view's size.
constexpr double kWheelZoomIn = 0.707;
// The two wheel factors nearly undo each other: 0.707 × 1.414 ≈ 0.9997, so one step in and one
// step out leaves the view about where it was.
constexpr double kWheelZoomOut = 1.414;
// Mouse codes the middle button and the wheel use.
constexpr int32_t kMcMiddleDown = 10;
constexpr int32_t kMcMiddleUp = 11;
constexpr int32_t kMcMiddleDrag = 12;
constexpr int32_t kMcWheel = 13;
// A plain move; OnRestoreMouse replays the last packet with this code.
constexpr int32_t kMcMove = 6;
// MBTYPE: 0 starts the dynamic-pan command, 1 pans inside this command.
constexpr int32_t kMbTypeDynPan = 0;
constexpr int32_t kMbTypeDrag = 1;
// Info kinds for MSG_EntGetInfo: the entity's nearest point to a given point, and the parameter of
// a point along it.
constexpr uint32_t kEgiNearestPt = 17;
constexpr uint32_t kEgiParamOfPt = 1;
// Handle colours of snap marks: key points, the on-entity point, link points.
constexpr uint32_t kKeyPtFill = 0x3FFF00FF, kKeyPtLine = 0xFF7F007F;
constexpr uint32_t kOnPtFill = 0x3FEE673B, kOnPtLine = 0xFFEE0000;
constexpr uint32_t kLinkPtFill = 0x3F9EC52D, kLinkPtLine = 0xFF7F007F;

// The on-entity snap of the last CmdDoAtch, read by MarkAtchPts.
struct OnEntitySnap {
    GPOINT3D point{};
    bool on = false;
};
// One for all commands: whichever command called CmdDoAtch last decides what MarkAtchPts shows.
OnEntitySnap g_onSnap;

bool IsRequest(IMObject* cmd)
{
    // Decides whether OnCmdSetColor forwards a colour to the parent command.
    return MsgBool(Send(cmd, MSG_CmdIsRequest));
}

}  // namespace

// Each command is made as a child of the command list with id 0; NewEntityAdded relies on that id.
CCmd::CCmd(CMDTYPE type) : CDbObject(pgp[hCmdList], 0), cmdType(type)
{
    // Saved so the destructor can put the command document back, whatever the command set
    // meanwhile.
    hSavedCmdDoc = pgp[hCmdDoc];
    hDoc = CanvasDocument();
    switch (type) {
    case CMDTYPE_BASE:
        // A base command leaves the chain and the command document as they are and sits on top of
        // the current command.
        hParent = pgp[hCurCmd];
        break;
    case CMDTYPE_NORMAL:
        pgp[hCmdDoc] = nullptr;
        // Each release makes the parent current, so this walks down the chain.
        // A command that outlives its release would stop the walk for good:
        // the chain is left as it is and the fault logged.
        while (IMObject* cur = pgp[hCurCmd]) {
            if (MsgBool(cur->Msg(MSG_CmdIsBase, nullptr)))
                break;
            cur->Release();
            if (pgp[hCurCmd] == cur) {
                KvLogStr(u"Command engine:", u"a running command survived its end; the chain stays as it is");
                break;
            }
        }
        hParent = pgp[hCurCmd];
        break;
    case CMDTYPE_TRANSPARENT: {
        // A transparent command runs on top of the running one; the last point is saved so the
        // interrupted command gets it back at the end.
        pgp[hCmdDoc] = nullptr;
        hParent = pgp[hCurCmd];
        if (auto* last = static_cast<GPOINT3D*>(SendSlot(hCmdMgr, MSG_CmdMgrGetLastPt)))
            pt3SavedLast = *last;
        break;
    }
    case CMDTYPE_REQUEST4:
    case CMDTYPE_REQUEST:
        // The default result message: a request that ends without setting one sends a break to its
        // parent.
        nResultMsg = MSG_CmdBreak;
        hParent = pgp[hCurCmd];
        break;
    }
    // Only after the type-specific work does the new command become current.
    pgp[hCurCmd] = this;

    // A colour dialog left open follows the colours of the new command's document.
    IDialog* colorDlg = DlgGetCurColorDlg();
    if (colorDlg && hDoc) {
        for (int32_t kind : kDialogColorKinds) {
            // Each kind is read from the new command's document and sent to the dialog with the
            // same kind.
            MSGS_EntSetColor c{MsgU32(hDoc->Msg(MSG_EntGetColor, MsgParm(static_cast<uint32_t>(kind)))), kind};
            colorDlg->Msg(MSG_EntSetColor, &c);
        }
    }
}

CCmd::~CCmd()
{
    // Restored before the shutdown check, so it happens even when the program is going down.
    pgp[hCmdDoc] = hSavedCmdDoc;
    // Without the plug-in manager the program is going down: the chain and
    // the slots are no longer anyone's to restore.
    if (!pgp[hXPMgr])
        return;
    // The base command learns whether this command may be repeated.
    SendSlot(hBaseCmd, MSG_CmdSetRepeat, MsgParm(fRepeatable));
    switch (cmdType) {
    case CMDTYPE_REQUEST4:
    case CMDTYPE_REQUEST:
        EndAsRequest();
        break;
    case CMDTYPE_TRANSPARENT:
        EndAsTransparent();
        break;
    case CMDTYPE_NORMAL:
        EndAsNormal();
        break;
    case CMDTYPE_BASE:
        SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
        pgp[hCurCmd] = hParent;
        break;
    }
    // When the ended command leaves the base command current, the command manager is told the
    // chain is back to its base.
    if (pgp[hCurCmd] && pgp[hCurCmd] == pgp[hBaseCmd])
        SendSlot(hCmdMgr, MSG_CmdBackToBase);
}

void CCmd::EndAsRequest()
{
    // The parent becomes current first, so the restore sent through the slot reaches the parent.
    pgp[hCurCmd] = hParent;
    if (nEndMsg)
        nResultMsg = nEndMsg;
    SendSlot(hCurCmd, MSG_CmdRestore);
    SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(0));
    // The parent receives the result message with pResult as its parameter.
    Send(hParent, nResultMsg, pResult);
}

void CCmd::EndAsTransparent()
{
    SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
    // Puts back the last point saved in the constructor, so the interrupted command continues from
    // its own last point.
    SendSlot(hCmdMgr, MSG_CmdMgrSetLastPt, &pt3SavedLast);
    // The cursor is updated while this command is still current; the parent is made current after.
    Msg(MSG_CmdUpdCursor, nullptr);
    pgp[hCurCmd] = hParent;
    SendSlot(hCurCmd, MSG_CmdRestore);
    Send(hDoc, MSG_DocRefreshViews);
    SendSlot(hSubscribe, MSG_NtfTCmdEnded);
}

void CCmd::EndAsNormal()
{
    SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(1));
    Msg(MSG_CmdUpdCursor, nullptr);
    pgp[hCurCmd] = hParent;
    SendSlot(hCurCmd, MSG_CmdRestore);
    SendSlot(hSubscribe, MSG_NtfCmdEnded);
    if (IMObject* work = pgp[hCmdEnt]) {
        // The slot is cleared before the release, and the work entity is released only while the
        // system is not shutting down.
        pgp[hCmdEnt] = nullptr;
        if (!MsgBool(SendSlot(hSystem, MSG_SysIsShuttingDown)))
            work->Release();
    }
    Send(hDoc, MSG_DocRefreshViews);
}

void* CCmd::Msg(MSGDISPATCH)
{
    // Database-class ids go to CDbObject before any command handler sees them.
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdGPoint2: return OnCmdGPoint2(MPPTR);
    case MSG_CmdGPoint3: return OnCmdGPoint3(MPPTR);
    case MSG_CmdGWin2: return OnCmdGWin2(MPPTR);
    case MSG_CmdGWin3: return OnCmdGWin3(MPPTR);
    case MSG_CmdEnt: return OnCmdEnt(MPPTR);
    case MSG_CmdSelected: return OnCmdSelected(MPPTR);
    case MSG_CmdSelSet: return OnCmdSelSet(MPPTR);
    case MSG_CmdInt: return OnCmdInt(MPPTR);
    case MSG_CmdDbl: return OnCmdDbl(MPPTR);
    case MSG_CmdDist: return OnCmdDist(MPPTR);
    case MSG_CmdBrng: return OnCmdBrng(MPPTR);
    case MSG_CmdAWid: return OnCmdAWid(MPPTR);
    case MSG_CmdColor: return OnCmdColor(MPPTR);
    case MSG_CmdLinkId: return OnCmdLinkId(MPPTR);
    case MSG_CmdModResult: return OnCmdModResult(MPPTR);
    case MSG_CmdModNone: return OnCmdModNone(MPPTR);
    case MSG_CmdLayer: return OnCmdLayer(MPPTR);
    case MSG_CmdLStyle: return OnCmdLStyle(MPPTR);
    case MSG_CmdFStyle: return OnCmdFStyle(MPPTR);
    case MSG_CmdSheet: return OnCmdSheet(MPPTR);
    case MSG_CmdRestore: return OnCmdRestore(MPPTR);
    case MSG_CmdDrawCsr: return OnCmdDrawCsr(static_cast<const MSGS_CmdDrawCsr*>(MPPTR));
    case MSG_CmdAdjustCsrPt: return OnCmdAdjustCsrPt(MPPTR);
    case MSG_CmdText: return OnCmdText(MPPTR);
    case MSG_CmdMouse: return OnCmdMouse(MPPTR);
    case MSG_CmdKey: return OnCmdKey(MPPTR);
    case MSG_CmdAllowRClick: return OnCmdAllowRClick(MPPTR);
    case MSG_CmdLineChanged: return OnCmdLineChanged(MPPTR);
    case MSG_CmdGetPickPrompt: return OnCmdGetPickPrompt(MPPTR);
    case MSG_CmdGetWorkEnt: return OnCmdGetWorkEnt(MPPTR);
    case MSG_CmdAbort: return OnAbort(MPPTR);
    case MSG_CmdBreak: return OnCmdBreak(MPPTR);
    case MSG_CmdUndo: return OnCmdUndo(MPPTR);
    case MSG_CmdRedo: return OnCmdRedo(MPPTR);
    case MSG_CtlKey: return OnCtlKey(MPPTR);
    }
    // Ids without a handler of their own go through OnOther, which can filter them.
    return OnOther(MSGID, MPPTR);
}

// Each handler's default: what a command that does not take the id answers.
#define KV_CMD_ANSWERS(Handler, id) \
    void* CCmd::Handler(MSGP) { return CmdAnswer((id), MPPTR); }
#define KV_CMD_RESULT(Handler, id) \
    void* CCmd::Handler(MSGP) { return OnOtherResult((id), MPPTR); }
// Result handlers go through OnOtherResult, so a command that does not override one ends when it
// receives that result (see CmdAnswer).
KV_CMD_RESULT(OnCmdGPoint2, MSG_CmdGPoint2)
KV_CMD_RESULT(OnCmdGPoint3, MSG_CmdGPoint3)
KV_CMD_RESULT(OnCmdGWin2, MSG_CmdGWin2)
KV_CMD_RESULT(OnCmdGWin3, MSG_CmdGWin3)
KV_CMD_RESULT(OnCmdEnt, MSG_CmdEnt)
KV_CMD_RESULT(OnCmdSelected, MSG_CmdSelected)
KV_CMD_RESULT(OnCmdSelSet, MSG_CmdSelSet)
KV_CMD_RESULT(OnCmdInt, MSG_CmdInt)
KV_CMD_RESULT(OnCmdDbl, MSG_CmdDbl)
KV_CMD_RESULT(OnCmdDist, MSG_CmdDist)
KV_CMD_RESULT(OnCmdBrng, MSG_CmdBrng)
KV_CMD_RESULT(OnCmdAWid, MSG_CmdAWid)
KV_CMD_RESULT(OnCmdColor, MSG_CmdColor)
KV_CMD_RESULT(OnCmdLinkId, MSG_CmdLinkId)
#undef KV_CMD_RESULT
KV_CMD_ANSWERS(OnCmdModResult, MSG_CmdModResult)
KV_CMD_ANSWERS(OnCmdModNone, MSG_CmdModNone)
KV_CMD_ANSWERS(OnCmdLayer, MSG_CmdLayer)
KV_CMD_ANSWERS(OnCmdLStyle, MSG_CmdLStyle)
KV_CMD_ANSWERS(OnCmdFStyle, MSG_CmdFStyle)
KV_CMD_ANSWERS(OnCmdSheet, MSG_CmdSheet)
KV_CMD_ANSWERS(OnCmdRestore, MSG_CmdRestore)
KV_CMD_ANSWERS(OnCmdAdjustCsrPt, MSG_CmdAdjustCsrPt)
KV_CMD_ANSWERS(OnCmdText, MSG_CmdText)
KV_CMD_ANSWERS(OnCmdMouse, MSG_CmdMouse)
KV_CMD_ANSWERS(OnCmdKey, MSG_CmdKey)
KV_CMD_ANSWERS(OnCmdAllowRClick, MSG_CmdAllowRClick)
KV_CMD_ANSWERS(OnCmdLineChanged, MSG_CmdLineChanged)
KV_CMD_ANSWERS(OnCmdGetPickPrompt, MSG_CmdGetPickPrompt)
KV_CMD_ANSWERS(OnCmdGetWorkEnt, MSG_CmdGetWorkEnt)
KV_CMD_ANSWERS(OnAbort, MSG_CmdAbort)
KV_CMD_ANSWERS(OnCmdBreak, MSG_CmdBreak)
KV_CMD_ANSWERS(OnCmdUndo, MSG_CmdUndo)
KV_CMD_ANSWERS(OnCmdRedo, MSG_CmdRedo)
KV_CMD_ANSWERS(OnCtlKey, MSG_CtlKey)
#undef KV_CMD_ANSWERS

void* CCmd::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    return CmdAnswer(MSG_CmdDrawCsr, const_cast<MSGS_CmdDrawCsr*>(m));
}

void* CCmd::OnOtherResult(MSGDISPATCH)
{
    return CmdAnswer(MSGID, MPPTR);
}

void* CCmd::OnOther(MSGDISPATCH)
{
    // With fCmdIdsOnly set, ids outside the command class get no answer.
    if (fCmdIdsOnly && (MSGID & MSGC_MASK) != MSGC_CMD)
        return IM_RTN_NOTHING;
    return CmdAnswer(MSGID, MPPTR);
}

void* CCmd::CmdAnswer(MSGDISPATCH)
{
    // With fOwnIdsOnly set, only the repeatable, type and parent queries are answered here.
    if (fOwnIdsOnly && MSGID != MSG_CmdIsRepeatable && MSGID != MSG_CmdGetType && MSGID != MSG_CmdGetParent)
        return IM_RTN_NOTHING;
    // Relies on the result ids running without a gap from MSG_CmdGPoint2 to MSG_CmdLinkId.
    if (MSGID >= MSG_CmdGPoint2 && MSGID <= MSG_CmdLinkId)
        return OnCmdAbort();   // a command that takes no such result ends
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(0x10001);
    case MSG_CmdAbort: return OnCmdAbort();
    // Break is sent on as an abort through Msg, so a command that overrides the abort handler runs
    // its own version.
    case MSG_CmdBreak: Msg(MSG_CmdAbort, nullptr); return IM_RTN_NOTHING;
    case MSG_CmdIsRepeatable: return IM_RTN_TRUE;
    case MSG_CmdGetWorkEnt: return pgp[hCmdEnt];
    case MSG_CmdSetColor: return OnCmdSetColor(MPPTR);
    case MSG_CmdDocClosed: return OnDocClosed(MPPTR);
    case MSG_CmdRestoreCsr: return OnRestoreCsr();
    case MSG_CmdRestoreMouse: return OnRestoreMouse();
    case MSG_CmdUpdCursor: return OnUpdCursor(MPPTR);
    case MSG_CmdUndo:
    case MSG_CmdRedo: return OnUndoRedo(MSGID);
    case MSG_CmdHasBasePt: return MRTNVAL(fBasePt);
    // Any non-null parameter sets the flag to 1; null clears it.
    case MSG_CmdSetBasePt: fBasePt = MPPTR ? 1 : 0; return IM_RTN_NOTHING;
    case MSG_CmdGetType: return MRTNVAL(cmdType);
    case MSG_CmdDocInvalid: return OnCmdDocInvalid(MPPTR);
    case MSG_CmdDocInvalidEx: return OnCmdDocInvalidEx(MPPTR);
    case MSG_CmdError: return OnCmdError(MPPTR);
    case MSG_CmdEntOpHitTest: return OnEntOpHitTest(MPPTR);
    case MSG_CmdEntTargetHitTest: return OnEntTargetHitTest(MPPTR);
    case MSG_CmdSelActiveObj: return SelActiveObj(MPPTR);
    case MSG_CmdClearActiveObj: return ClearActiveObj();
    case MSG_CmdRedrawEdit: return OnRedrawEdit(MPPTR);
    case MSG_CmdMouseToPt3: return OnMouseToPt3(MPPTR);
    case MSG_CmdGetParent: return hParent;
    case MSG_CmdSetNotify: return OnSetNotify(MPPTR);
    case MSG_CmdGetNotify: return hNotify;
    case MSG_CtlSetColor: return OnCtlSetColor(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CCmd::OnUndoRedo(uint32_t id)
{
    // Kept so EndAsRequest sends undo or redo to the parent; the release then ends the command.
    nEndMsg = id;
    Release();
    return IM_RTN_NOTHING;
}

void* CCmd::OnCmdAbort()
{
    if (hDoc) {
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
        // Every selected entity of the document is deselected and redrawn on its own before the
        // views are refreshed.
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(hDoc->Msg(MSG_DocGetEntEnum, nullptr)));
        if (walk) {
            hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
            // With nothing selected anywhere the walk would change nothing;
            // left out, ending a command costs the same in any drawing.
            for (IDbObject* o = DbAnySelected() ? walk->DbEnumNext() : nullptr; o; o = walk->DbEnumNext()) {
                if (!MsgBool(o->Msg(MSG_DbIsSelected, nullptr)))
                    continue;
                o->Msg(MSG_DbSetSelected, MsgParm(0));
                MSGS_DocDrawEnt d{o, 0};
                hDoc->Msg(MSG_DocDrawEnt, &d);
            }
        }
        hDoc->Msg(MSG_DocRefreshViews, nullptr);
    }
    // The command ends whether or not it had a document.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmd::OnCmdError(MSGP)
{
    MPARMPTR(const char16_t*, text);
    SendSlot(hCmdMgr, MSG_CtlHideTooltip);
    // The tooltip is hidden first, then the alert is shown, then the command aborts.
    cmdeng::CmdFailAlert(text);
    Msg(MSG_CmdAbort, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmd::OnCmdDocInvalid(MSGP)
{
    MPARMPTR(MSGS_CmdDocInvalid*, m);
    // Answers false when the document holds the needed kind (making it the command document) and
    // true when it does not; a missing record counts as not valid.
    if (!m)
        return IM_RTN_TRUE;
    hDoc = m->container;
    if (MsgBool(Send(m->container, MSG_DocHasEntKind, MsgParm(m->kind)))) {
        pgp[hCmdDoc] = m->container;
        return IM_RTN_FALSE;
    }
    // The error is shown only when the record carries a text, and it aborts the command.
    if (m->errText)
        Msg(MSG_CmdError, const_cast<char16_t*>(m->errText));
    return IM_RTN_TRUE;
}

void* CCmd::OnCmdDocInvalidEx(MSGP)
{
    MPARMPTR(MSGS_CmdDocInvalid*, m);
    if (!m)
        return IM_RTN_TRUE;
    hDoc = m->container;
    // Unlike OnCmdDocInvalid, nothing is shown, and a record without an error text accepts the
    // document even when the kind is missing.
    if (!MsgBool(Send(m->container, MSG_DocHasEntKind, MsgParm(m->kind))) && m->errText)
        return IM_RTN_TRUE;
    pgp[hCmdDoc] = m->container;
    return IM_RTN_FALSE;
}

void* CCmd::OnUpdCursor(MSGP)
{
    uint32_t id = MsgU32(MPPTR);
    // Id 0 asks for the default: the hand cursor with object actions on, else the plain one.
    if (id == 0)
        id = cmdeng::ObjActionsOn() ? kCursorObjActions : kCursorDefault;
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(id));
    return IM_RTN_NOTHING;
}

void* CCmd::OnSetNotify(MSGP)
{
    IMObject* before = hNotify;
    hNotify = static_cast<IMObject*>(MPPTR);
    // The former receiver is returned so a caller can put it back.
    return before;
}

void* CCmd::OnDocClosed(MSGP)
{
    // Only the closing of this command's own document makes it forget that document.
    if (MPPTR && MPPTR == hDoc)
        hDoc = nullptr;
    return IM_RTN_NOTHING;
}

void* CCmd::OnCtlSetColor(MSGP)
{
    return OnCmdSetColor(MPPTR);
}

void* CCmd::OnCmdSetColor(MSGP)
{
    MPARMPTR(MSGS_CmdSetColor*, m);
    if (!m)
        return IM_RTN_NOTHING;
    MSGS_CmdSetColor copy = *m;
    // A request hands the colour to the parent command; other commands set it on the current
    // document, or the canvas document without one.
    if (IsRequest(this)) {
        Send(hParent, MSG_CmdSetColor, &copy);
        return IM_RTN_NOTHING;
    }
    IMObject* doc = pgp[hCurDoc] ? pgp[hCurDoc] : CanvasDocument();
    Send(doc, MSG_EntSetColor, &copy);
    // The work entity is told to take its props again, so it follows the new colour.
    SendSlot(hCmdEnt, MSG_EntSetProps, nullptr);
    return IM_RTN_NOTHING;
}

void* CCmd::SelActiveObj(MSGP)
{
    MPARMPTR(IMObject*, ent);
    pgp[hActiveObj] = ent;
    // The entity's document is kept with it so ClearActiveObj can redraw it after the slots are
    // cleared.
    pgp[hActiveObjDoc] = ent ? static_cast<IMObject*>(ent->Msg(MSG_EntGetDoc, nullptr)) : nullptr;
    return IM_RTN_NOTHING;
}

void* CCmd::ClearActiveObj()
{
    IMObject* former = pgp[hActiveObj];
    if (!former)
        return IM_RTN_NOTHING;
    IMObject* doc = pgp[hActiveObjDoc];
    // Both slots are emptied before the redraw, so anything reading them during the draw no longer
    // finds the object.
    pgp[hActiveObj] = nullptr;
    pgp[hActiveObjDoc] = nullptr;
    MSGS_DocDrawEnt d{former, 1};
    Send(doc, MSG_DocDrawEnt, &d);
    return IM_RTN_NOTHING;
}

bool CCmd::MBDynPan(MOUSEPKT* pkt)
{
    if (!pkt)
        return false;
    const SESSIONDATA* s = cmdeng::Session();
    // Without a session the middle button starts the dynamic-pan command.
    const int32_t mbType = s ? s->mbType : kMbTypeDynPan;
    switch (pkt->code) {
    case kMcMiddleDown:
        SendSlot(hCsrDoc, MSG_DocEraseCursor, MsgParm(1));
        if (mbType == kMbTypeDynPan) {
            // Mode 0 hands panning to the DYNPAN command; mode 1 records the anchor for drags
            // inside this command.
            SendSlot(hScriptMgr, MSG_ScriptRunText, const_cast<char16_t*>(u"DYNPAN\r"));
        } else if (mbType == kMbTypeDrag) {
            xPanAnchor = pkt->x;
            yPanAnchor = pkt->y;
        }
        return true;
    case kMcMiddleUp:
        Msg(MSG_CmdRestoreMouse, nullptr);
        return true;
    case kMcMiddleDrag: {
        if (mbType != kMbTypeDrag)
            return false;
        SendSlot(hCsrDoc, MSG_DocEraseCursor, MsgParm(1));
        // E.g. anchor (100, 50) and cursor (110, 60) pan by (-10, 10); the anchor then moves to
        // the cursor so the next drag is measured from here.
        MSGS_GPPanPixels d{xPanAnchor - pkt->x, pkt->y - yPanAnchor};
        // Pans the drawing under the cursor when there is one, else the control that sent the
        // packet.
        IMObject* target = pgp[hOverGDraw] ? pgp[hOverGDraw] : pkt->control;
        Send(target, MSG_GPPanPixels, &d);
        xPanAnchor = pkt->x;
        yPanAnchor = pkt->y;
        Send(pkt->control, MSG_CtlDraw);
        return true;
    }
    case kMcWheel: {
        // A positive wheel value zooms in by 0.707, any other by 1.414, about the cursor position
        // in the packet.
        const double factor = pkt->wheel > 0 ? kWheelZoomIn : kWheelZoomOut;
        IMObject* engine = pgp[hOverGDraw];
        IMObject* owner = static_cast<IMObject*>(Send(engine, MSG_GPGetControl));
        if (!engine || !owner || owner == IM_RTN_INVALID)
            return false;
        SendSlot(hCurTooltip, MSG_CtlHideTooltip);
        SendSlot(hCsrDoc, MSG_DocEraseCursor, MsgParm(1));
        // The engine gets the packet as a mouse event before the zoom, so the zoom uses the
        // current cursor position.
        engine->Msg(MSG_CtlMouse, pkt);
        MSGS_GPZoomAt z{factor, pkt};
        engine->Msg(MSG_GPZoomAt, &z);
        owner->Msg(MSG_CtlDraw, nullptr);
        Msg(MSG_CmdRestoreMouse, nullptr);
        return true;
    }
    }
    // False tells the caller the packet was not taken here.
    return false;
}

void* CCmd::MouseToPt3(MOUSEPKT* pkt, GPOINT3D* pt)
{
    auto* engine = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    if (!engine || !pkt || !pt)
        return IM_RTN_NOTHING;
    const int32_t dev[2] = {pkt->x, pkt->y};
    // The point is converted from device to world coordinates, then snapped to the grid in place.
    engine->GPDevToWorld3(dev, pt);
    SendSlot(hCsrOverlay, MSG_GridSnap3, pt);
    return IM_RTN_NOTHING;
}

void* CCmd::OnMouseToPt3(MSGP)
{
    MPARMPTR(MSGS_CmdMouseToPt3*, m);
    return m ? MouseToPt3(m->pkt, m->out) : IM_RTN_NOTHING;
}

void* CCmd::OnRedrawEdit(MSGP)
{
    MPARMPTR(IMObject*, ent);
    if (!ent)
        return IM_RTN_NOTHING;
    auto* doc = static_cast<IMObject*>(ent->Msg(MSG_EntGetDoc, nullptr));
    const SESSIONDATA* s = cmdeng::Session();
    // Without a session, or with edit redraw 0, only the entity is redrawn; otherwise the whole
    // document.
    if (!s || s->editRedraw == 0) {
        MSGS_DocDrawEnt d{ent, 0};
        Send(doc, MSG_DocDrawEnt, &d);
    } else {
        Send(doc, MSG_DocRedraw);
    }
    return IM_RTN_NOTHING;
}

IGeoProc* CCmd::MakeCursorPick(const GPOINT3D& pt)
{
    auto* engine = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    return engine ? MakeGPick(engine, &pt) : nullptr;
}

void* CCmd::OnEntOpHitTest(MSGP)
{
    MPARMPTR(MSGS_CmdEntOpHitTest*, m);
    if (!pgp[hOverGDraw] || !m)
        return IM_RTN_NULL;
    const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2]);
    // A missing cursor point gives the origin.
    MSGS_EntHitTest hit{at ? *at : GPOINT3D{}, nullptr, m->exclude, m->pickMode};
    ObjRef<IGeoProc> pick(MakeCursorPick(hit.pt));
    if (!pick)
        return IM_RTN_NULL;
    pick->Msg(MSG_GPSetPickMode, MsgParm(m->pickMode));
    hit.pick = pick.Get();

    ObjRef<IDbEnumObj> walk;
    if (IMObject* sheet = pgp[hCsrSheet]) {
        // A view made to show one object alone hit-tests that object itself.
        if (MsgBool(SendSlot(hOverGDraw, MSG_ViewGetClearMode)))
            return sheet->Msg(MSG_EntHitTest, &hit);
        walk.Reset(static_cast<IDbEnumObj*>(sheet->Msg(MSG_DbGetEnum, nullptr)));
    } else if (IMObject* doc = pgp[hCsrDoc]) {
        walk.Reset(static_cast<IDbEnumObj*>(doc->Msg(MSG_DocGetEntEnum, nullptr)));
    }
    if (!walk)
        return IM_RTN_NULL;
    // The walk goes to the end: the last hit in list order is drawn on top.
    IMObject* found = nullptr;
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        if (o == m->exclude || !MsgBool(o->Msg(MSG_EntIsPickable, nullptr)))
            continue;
        auto* r = static_cast<IMObject*>(o->Msg(MSG_EntHitTest, &hit));
        // A hit that names the excluded object is not kept.
        if (r && r != m->exclude)
            found = r;
    }
    return found;
}

void CCmd::DoHitTestSL(IDbObject** io, IDbObject* exclude)
{
    if (!io || !*io || !pgp[hOverGDraw])
        return;
    const auto* at = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt2]);
    // The pick processor keeps its default mode; the record carries the
    // same outline-and-area mode the canvas uses.
    MSGS_EntHitTest hit{at ? *at : GPOINT3D{}, nullptr, exclude, 1};
    ObjRef<IGeoProc> pick(MakeCursorPick(hit.pt));
    if (!pick)
        return;
    hit.pick = pick.Get();
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>((*io)->Msg(MSG_DbGetEnum, nullptr)));
    if (!walk)
        return;
    IDbObject* found = nullptr;
    for (IDbObject* o = walk->DbEnumNext(); o; o = walk->DbEnumNext()) {
        if (o == exclude)
            continue;
        if (auto* r = static_cast<IDbObject*>(o->Msg(MSG_EntHitTest, &hit)))
            found = r;
    }
    // Without any hit the object passed in stays in *io; with hits it becomes the last one in list
    // order.
    if (found)
        *io = found;
}

void* CCmd::OnEntTargetHitTest(MSGP)
{
    // Hit-tests with mode 1; without a hit it falls back to the cursor sheet, then the cursor
    // document's current sheet.
    MSGS_CmdEntOpHitTest q{static_cast<IMObject*>(MPPTR), 1};
    if (void* hit = Msg(MSG_CmdEntOpHitTest, &q))
        return hit;
    if (pgp[hCsrSheet])
        return pgp[hCsrSheet];
    return SendSlot(hCsrDoc, MSG_DocGetCurSheet);
}

void CCmd::NewEntityAdded(IEntity* entity, bool select)
{
    auto* ent = reinterpret_cast<IMObject*>(entity);
    if (!ent)
        return;
    // The work-entity slot is cleared when it holds this entity, so EndAsNormal does not release
    // an entity now in the document.
    if (pgp[hCmdEnt] == ent)
        pgp[hCmdEnt] = nullptr;
    // The entity stops being temporary before it is numbered and drawn.
    ent->Msg(MSG_DbSetTemp, MsgParm(0));
    auto* doc = static_cast<IMObject*>(ent->Msg(MSG_EntGetDoc, nullptr));
    // The test reads the command's own object id, not the entity's. Every
    // command is made as a child of the command list with id 0, so every
    // object a command hands over is numbered by its document here, one
    // that already carried an id too; a command with an id of its own would
    // be one that numbers its objects itself.
    if (m_id == 0)
        Send(doc, MSG_DocAssignId, ent);
    Send(doc, MSG_DocEraseCursor, MsgParm(0));
    ent->Msg(MSG_DbDragFrameOff, nullptr);
    ent->Msg(MSG_EntDataChanged, nullptr);
    if (select)
        ent->Msg(MSG_EntNewDrop, nullptr);
    // The object names what to redraw in the out parameter (null: the
    // whole document); its answer carries nothing.
    IMObject* redraw = ent;
    ent->Msg(MSG_EntChgDraws, &redraw);
    // A sheet, like a null target, redraws the whole document instead of one entity.
    if (redraw && !MsgBool(redraw->Msg(MSG_DbAskIsSheet, nullptr))) {
        MSGS_DocDrawEnt d{redraw, 1};
        Send(doc, MSG_DocDrawEnt, &d);
    } else {
        Send(doc, MSG_DocRedraw);
    }
    // Every added entity marks its document modified.
    Send(doc, MSG_DocSetModified, MsgParm(1));
}

void* CCmd::OnRestoreCsr()
{
    if (hDoc) {
        // The cursor is drawn at the point held in pCsrPt.
        MSGS_DocDrawCursor d{this, reinterpret_cast<GPOINT3D*>(pgp[pCsrPt])};
        hDoc->Msg(MSG_DocDrawCursor, &d);
    }
    return IM_RTN_NOTHING;
}

void* CCmd::OnRestoreMouse()
{
    auto* last = static_cast<MOUSEPKT*>(SendSlot(hWinMgr, MSG_WinMgrGetMousePkt));
    if (!last || !pgp[hCurCanvas])
        return IM_RTN_NOTHING;
    // The last packet is copied and replayed to the current canvas as a move, so the canvas
    // updates as if the mouse had just moved there.
    MOUSEPKT pkt = *last;
    pkt.code = kMcMove;
    pgp[hCurCanvas]->Msg(MSG_CtlMouse, &pkt);
    return IM_RTN_NOTHING;
}

bool CCmd::CmdDoAtch(IGeoProc* gp, IEntity* entity, GPOINT3D* pt)
{
    auto* ent = reinterpret_cast<IMObject*>(entity);
    if (!ent || !pt)
        return false;
    // Clears the shared nearest state, so points from an earlier call do not compete.
    ResetNearestTest3();
    // The shared nearest state keeps the best key point; it answers where.
    const GPOINT3D* best = nullptr;
    // Key points are asked by index until the entity answers false; each is offered to the nearest
    // test.
    for (int32_t i = 0;; ++i) {
        GPOINT3D key{};
        MSGS_EntGetLinkPt q{i, &key};
        if (!MsgBool(ent->Msg(MSG_EntGetKeyPoint, &q)))
            break;
        best = NearestTest3(pt, &key);
    }
    // A key point wins only when the pick processor accepts the nearest one; the point is then
    // moved onto it.
    if (best && DoesNearestPick(gp)) {
        *pt = *best;
        return true;
    }
    // Cleared before the on-entity query, so a failed query leaves no on-entity mark.
    g_onSnap.on = false;
    MSGS_EntGetInfo nearest{kEgiNearestPt, pt, &g_onSnap.point};
    if (!MsgBool(ent->Msg(MSG_EntGetInfo, &nearest)))
        return false;
    // Starts at -1 so an entity that does not answer the parameter query gives no snap.
    double t = -1.0;
    MSGS_EntGetInfo param{kEgiParamOfPt, &g_onSnap.point, &t};
    ent->Msg(MSG_EntGetInfo, &param);
    // Only a point whose parameter lies in 0 to 1 counts as on the entity; e.g. 0.5 snaps, 1.2
    // does not.
    if (t >= 0.0 && t <= 1.0) {
        g_onSnap.on = true;
        *pt = g_onSnap.point;
        return true;
    }
    return false;
}

void CCmd::MarkAtchPts(IGeoProc* gp, IEntity* entity, GPOINT3D*)
{
    auto* ent = reinterpret_cast<IMObject*>(entity);
    // Nothing is drawn while the tracker slot or the hCmdEngine94 slot is set.
    if (!gp || !ent || pgp[hCsrTracker] || pgp[hCmdEngine94])
        return;
    gp->GPSetFillColor(kKeyPtFill);
    gp->GPSetLineColor(kKeyPtLine);
    for (int32_t i = 0;; ++i) {
        GPOINT3D key{};
        MSGS_EntGetLinkPt q{i, &key};
        if (!MsgBool(ent->Msg(MSG_EntGetKeyPoint, &q)))
            break;
        gp->Msg(MSG_GPDrawHandle, &key);
    }
    // The on-entity mark reflects the last CmdDoAtch of any command.
    if (g_onSnap.on) {
        gp->GPSetFillColor(kOnPtFill);
        gp->GPSetLineColor(kOnPtLine);
        gp->Msg(MSG_GPDrawHandle, &g_onSnap.point);
    }
}

void CCmd::MarkLinkPts(IGeoProc* gp, IEntity* entity)
{
    auto* ent = reinterpret_cast<IMObject*>(entity);
    if (!gp || !ent)
        return;
    gp->GPSetFillColor(kLinkPtFill);
    gp->GPSetLineColor(kLinkPtLine);
    // Link points are asked by index until the entity answers false; each gets a handle in the
    // link colours.
    for (int32_t i = 0;; ++i) {
        GPOINT3D link{};
        MSGS_EntGetLinkPt q{i, &link};
        if (!MsgBool(ent->Msg(MSG_EntGetLinkPt, &q)))
            break;
        gp->Msg(MSG_GPDrawHandle, &link);
    }
}
