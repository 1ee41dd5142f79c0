#pragma once
// The root of the object tree and keeper of undo. Undo keeps no log: every
// node carries the operation at which it was made and the one at which it
// was erased, and an Undoable node exists at operation o when
// creation <= o < erase. Undo and redo move the current operation and bring
// every Undoable node's Erased flag into line with it.

#include "basekit/tree/IDbMasterList.h"

// Redo top when there is nothing to redo.
constexpr DbOp kDbOpNoRedo = 0xFFFFFFFFu;

class KV_EXPORT CDbMasterList : public IDbMasterList {
public:
    CDbMasterList();    // stores itself in slot 70
    ~CDbMasterList() override;

    void* Msg(MSGDISPATCH) override;
    void* OnMarkUndo();
    void* OnUndo();
    void* OnRollbackUndo();
    void* OnRedo();
    void* OnRedoAll();
    void* OnFlip();
    void* OnPurgeAll();
    void* OnMarkLimit();
    void* OnWalk();
    // Every change of an object's Selected flag is counted here, so that a
    // walk that only clears the flags can be left out when none is set.
    // Fewer clears than sets were counted (an object selected before this
    // list was made): the count is no longer trusted.
    void CountSelected(bool on);
    bool AnySelected() const { return m_selectedUnsure || m_selected != 0; }

protected:
    // Commits the present state and opens a new step; false when the counter
    // is at its last number and the present step stays open.
    bool CommitStep();
    // The walk of a mark: what an undone step made goes, what it erased
    // stands for good, and every standing object is told so.
    void WalkToCommit();
    // One step on; the counter stops at kDbOpLast and never reaches the
    // "not erased" value. False when it could not move.
    bool Advance();
    void Reevaluate();

    DbOp m_limit = 0;
    DbOp m_redoTop = kDbOpNoRedo;
    DbOp m_opNow = 0;
    uint8_t m_flipped = 0;
    // Set when the current operation went back (undo); until the next full
    // walk some objects may carry numbers above it, and a mark must walk.
    bool m_wentBack = false;
    uint64_t m_selected = 0;
    bool m_selectedUnsure = false;
};

// Makes the master list and the eight root lists into slots 70 to 80, or
// answers the master list when slot 70 is already set.
BASEKIT_API IDbMasterList* DbInitMasterList();
