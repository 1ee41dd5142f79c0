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
// A derived command's Msg passes class 0x100 to CDbObject::Msg, answers its
// own ids, passes the rest of class 0xD00 to CCmd::Msg and answers 0 to
// everything else. CCmd::Msg itself does not pass class 0x100 on.

#include <cstdint>

#include <basekit.h>

#include "drawkit/cmd/CmdRecords.h"
#include "drawkit/core/Export.h"

class IEntity;
class IGeoProc;
struct MOUSEPKT;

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

private:
    bool IsRequestType() const { return cmdType == CMDTYPE_REQUEST || cmdType == CMDTYPE_REQUEST4; }
    void EndAsRequest();
    void EndAsTransparent();
    void EndAsNormal();
    void* OnUndoRedo(uint32_t id);
    // The point pick processor on the overlay engine at pt, or null.
    IGeoProc* MakeCursorPick(const GPOINT3D& pt);
};
