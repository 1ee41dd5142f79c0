#pragma once
// The node editor of 2-D paths and polygons ("$DEPATH2"), which also draws
// new ones node by node ("PATH2", "POLY2"). Everything happens on the
// entity's "nodelist2": nodes follow the cursor and are placed by a point,
// Left and Right walk along the list, Insert, Home and End add nodes,
// Delete removes them, and UNDO and REDO typed while the command runs step
// through its own edits. In a polygon's list the last node repeats the
// first.
//
// Two versions of the entity live while nodes are edited: the committed one
// holds the edits accepted so far, and a temporary working copy in front of
// it carries the live state with the node under the cursor. Each accepted
// edit makes the working copy the committed version. The whole edit is one
// undo step: Enter keeps it, Esc takes it back.
//
// The nodes the editor works on are kept as indexes into the list: every
// insertion may move the list's storage.

#include <vector>

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdDynEditPath2 : public CEditCmd {
public:
    enum : uint32_t {
        PHASE_FIRST = 0,    // waiting for the first point of a new path
        PHASE_SECOND = 1,   // waiting for its second point
        PHASE_NODES = 2,    // editing nodes
    };

    CCmdDynEditPath2(uint32_t phase, uint32_t kind);
    ~CCmdDynEditPath2() override;

    // Becomes the window manager's tracker, so that the node keys reach it
    // first, and for a new path asks for the starting point.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    // One edit, applied again with its operation negated to reverse it.
    struct UndoRec {
        int32_t op;          // 1 inserted, 0 moved, -1 deleted
        GPOINT2D node;       // the inserted point, the moved node's other position, the deleted node
        uint32_t index;
        uint32_t prior;
        uint8_t insert;
        uint8_t side;
    };

    void* OnSetEnt(MSGP);
    void* OnCmdGPoint2(MSGP) override;
    void* OnCtlKey(MSGP) override;
    void* OnKey(uint32_t key);
    void* OnCmdUndo(MSGP) override;
    void* OnCmdRedo(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* d) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnOtherResult(MSGDISPATCH) override;

    // After every change; false when the command has ended meanwhile (the
    // container refused the kind), and then nothing of it may be touched.
    bool NextStep(bool askPoint);
    void AskPoint(bool fromBase);
    void SelectNode();
    void TakeBackPreview();
    // Deletes the current node in move mode; false when the command ended.
    bool DeleteNode();
    void AddUndo(int32_t op, GPOINT2D node);
    void Apply(UndoRec& r);
    void RestartRequest();
    void GiveUpWorkingCopy();
    // Whether the document under the mouse refuses the kind; on refusal the
    // check has ended the command.
    bool Refused(uint32_t kind);

    uint32_t Count() const;
    GPOINT2D* NodeAt(uint32_t index) const;
    void SetCurrent(GPOINT2D p);
    // A polygon's closing node repeats its first node.
    void KeepClosed(IArray* list) const;
    GPOINT2D CursorXY() const;
    IMObject* Container() const;

    uint8_t m_insert = 0;
    uint8_t m_side = 1;
    uint8_t m_tracking = 0;
    IMObject* m_prevTracker = nullptr;   // not counted
    IMObject* m_committed = nullptr;     // the drawing's
    IMObject* m_working = nullptr;       // the drawing's, temporary; also GP slot 103
    uint8_t m_closed = 0;
    IArray* m_nodes = nullptr;           // the working copy's "nodelist2"
    uint32_t m_cur = 0;
    uint32_t m_prior = 0;
    uint8_t m_twin = 0;                  // the closing node follows the current one
    GPOINT2D m_saved{};
    std::vector<UndoRec> m_undo;
    uint32_t m_undoPos = 0;
    uint32_t m_phase;
    uint32_t m_kind;                     // 0 until an edited entity names it
    GPOINT3D m_first{};
    GPOINT3D m_second{};
};

// "$DEPATH2": waits for MSG_CmdDynEditSetEnt.
IMObject* StartCmdDynEditPath2();
// "PATH2" and "POLY2": ask for the starting point at once.
IMObject* StartCmdPath2();
IMObject* StartCmdPoly2();
