#pragma once
// The base of every command: the base command at rest, ordinary commands,
// transparent commands that run inside another, and the requests through
// which a command asks for a value.
//
// Running commands form a chain: each keeps the command that was current
// when it was made as its parent, slot 101 holds the innermost and slot 102
// the base command below them all. A command becomes current in its
// constructor and ends by releasing itself; its destructor makes the parent
// current again, tells it to take over (MSG_CmdRestore) and, for a request,
// hands it the result message.
//
// CCmd::Msg is the one message handler of every command: class 0x100 goes
// to CDbObject::Msg, each result and input a command may be sent goes to
// its own virtual On… handler, and every other id to OnOther. Each
// handler's default is the answer of a command that does not take the id
// (CmdAnswer): an unexpected result ends the command, an empty Enter aborts
// it, and so on. A command overrides only the handlers it answers
// differently; the rungs above this one (CDrawCmd for an object built from
// points, CEditCmd for one undoable change to picked objects) add one
// concern each.

#include <cstdint>

#include <basekit.h>

#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/core/Export.h"

class IEntity;
class IGeoProc;
struct MOUSEPKT;
struct MSGS_CmdDrawCsr;

// Where a command's texts come from: text n of a plug-in's own table (its
// text base plus n) or of the framework's.
using CmdTextFn = const char16_t* (*)(uint32_t n);

class DRAWKIT_API CCmd : public CDbObject {
public:
    explicit CCmd(CMDTYPE type);
    ~CCmd() override;

    void* Msg(MSGDISPATCH) override;

    void* OnCmdDocInvalid(MSGP);
    void* OnCmdDocInvalidEx(MSGP);
    void* OnCmdError(MSGP);
    void* OnCmdAbort();
    void* OnUpdCursor(MSGP);
    void* OnSetNotify(MSGP);
    void* OnDocClosed(MSGP);
    void* OnCtlSetColor(MSGP);
    void* OnCmdSetColor(MSGP);
    void* SelActiveObj(MSGP);
    void* ClearActiveObj();
    // Middle-button pan and wheel zoom; true when the packet was used.
    bool MBDynPan(MOUSEPKT* pkt);
    void* MouseToPt3(MOUSEPKT* pkt, GPOINT3D* pt);
    void* OnMouseToPt3(MSGP);
    void* OnRedrawEdit(MSGP);
    void* OnEntOpHitTest(MSGP);
    // The last object under the cursor among the children of *io; when one
    // is found it takes the container's place in *io.
    void DoHitTestSL(IDbObject** io, IDbObject* exclude);
    void* OnEntTargetHitTest(MSGP);
    // Finishes an entity the command has put into its document.
    void NewEntityAdded(IEntity* ent, bool select);
    void* OnRestoreCsr();
    void* OnRestoreMouse();
    // Snaps pt to a key point of ent or onto ent; true when it snapped.
    bool CmdDoAtch(IGeoProc* gp, IEntity* ent, GPOINT3D* pt);
    void MarkAtchPts(IGeoProc* gp, IEntity* ent, GPOINT3D* pt);
    void MarkLinkPts(IGeoProc* gp, IEntity* ent);

    CMDTYPE CmdType() const { return cmdType; }
    IMObject* Parent() const { return hParent; }
    IMObject* Doc() const { return hDoc; }

protected:
    // What a command answers to an id it does not take: its place in the
    // chain, its base point, type, notify object and colours, the hit tests,
    // the end of an unexpected result. Each handler below defaults to it.
    void* CmdAnswer(MSGDISPATCH);

    // The results a request hands back (MSG_CmdGPoint2 … MSG_CmdSheet).
    // Those of MSG_CmdGPoint2 … MSG_CmdLinkId that a command does not take
    // reach OnOtherResult, which ends the command as the base ends one.
    virtual void* OnOtherResult(MSGDISPATCH);
    virtual void* OnCmdGPoint2(MSGP);       // const GPOINT2D*
    virtual void* OnCmdGPoint3(MSGP);       // const GPOINT3D*
    virtual void* OnCmdGWin2(MSGP);         // const GWIN2*
    virtual void* OnCmdGWin3(MSGP);         // const GWIN3*
    virtual void* OnCmdEnt(MSGP);           // the picked object
    virtual void* OnCmdSelected(MSGP);      // the number selected
    virtual void* OnCmdSelSet(MSGP);        // ISelSet*, its only reference
    virtual void* OnCmdInt(MSGP);           // a whole number, the value itself
    virtual void* OnCmdDbl(MSGP);           // double*
    virtual void* OnCmdDist(MSGP);          // double*: a distance
    virtual void* OnCmdBrng(MSGP);          // double*: an angle in radians
    virtual void* OnCmdAWid(MSGP);          // double*: an angle in degrees
    virtual void* OnCmdColor(MSGP);         // the colour
    virtual void* OnCmdLinkId(MSGP);
    virtual void* OnCmdModResult(MSGP);     // MSGS_CmdModResult*: a point modifier's point
    virtual void* OnCmdModNone(MSGP);       // a point modifier ended without a point
    virtual void* OnCmdLayer(MSGP);         // the layer id
    virtual void* OnCmdLStyle(MSGP);        // the line-style id
    virtual void* OnCmdFStyle(MSGP);        // the fill-style id
    virtual void* OnCmdSheet(MSGP);         // the sheet
    // What the user and the engine send a running command.
    virtual void* OnCmdRestore(MSGP);       // MSG_CmdRestore: show the prompt again
    virtual void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m);   // MSG_CmdDrawCsr: the cursor moved
    virtual void* OnCmdAdjustCsrPt(MSGP);   // MSG_CmdAdjustCsrPt: GPOINT3D* adjusted in place
    virtual void* OnCmdText(MSGP);          // MSG_CmdText: the typed text
    virtual void* OnCmdMouse(MSGP);         // MSG_CmdMouse: the mouse packet
    virtual void* OnCmdKey(MSGP);           // MSG_CmdKey: a key code
    virtual void* OnCmdAllowRClick(MSGP);   // MSG_CmdAllowRClick
    virtual void* OnCmdLineChanged(MSGP);   // MSG_CmdLineChanged: the command line's text
    virtual void* OnCmdGetPickPrompt(MSGP); // MSG_CmdGetPickPrompt, from a selection request
    virtual void* OnCmdGetWorkEnt(MSGP);    // MSG_CmdGetWorkEnt: the object in slot 103
    virtual void* OnAbort(MSGP);            // MSG_CmdAbort
    virtual void* OnCmdBreak(MSGP);         // MSG_CmdBreak: an empty Enter, or a request's "no value"
    virtual void* OnCmdUndo(MSGP);          // MSG_CmdUndo: UNDO typed while the command ran
    virtual void* OnCmdRedo(MSGP);          // MSG_CmdRedo: REDO typed while the command ran
    virtual void* OnCtlKey(MSGP);           // MSG_CtlKey: a key offered to the command as the window manager's tracker
    // Every other id. A command that answers only command ids sets
    // fCmdIdsOnly: it then answers 0 to every id outside class 0xD00.
    virtual void* OnOther(MSGDISPATCH);

    CMDTYPE cmdType;
    uint32_t nEndMsg = 0;            // MSG_CmdUndo / MSG_CmdRedo typed while it ran
    IMObject* hParent = nullptr;     // not counted
    IMObject* hDoc = nullptr;        // not counted
    uint8_t fRepeatable = 0;         // set by derived constructors
    uint32_t nResultMsg = 0;
    void* pResult = nullptr;
    int32_t xPanAnchor = 0;
    int32_t yPanAnchor = 0;
    IMObject* hNotify = nullptr;
    IMObject* hSavedCmdDoc = nullptr;
    GPOINT3D pt3SavedLast{};         // transparent commands only
    uint8_t fBasePt = 0;
    uint8_t fCmdIdsOnly = 0;         // set by derived constructors, read by OnOther
    // Set by a command that waits for its own answers whatever else is
    // typed or sent: each id it does not take is answered 0 (nothing ends
    // it, nothing is answered for it) but the questions about its place in
    // the chain (type, parent, whether it repeats).
    uint8_t fOwnIdsOnly = 0;

private:
    bool IsRequestType() const { return cmdType == CMDTYPE_REQUEST || cmdType == CMDTYPE_REQUEST4; }
    void EndAsRequest();
    void EndAsTransparent();
    void EndAsNormal();
    void* OnUndoRedo(uint32_t id);
    // The point pick processor on the overlay engine at pt, or null.
    IGeoProc* MakeCursorPick(const GPOINT3D& pt);
};
