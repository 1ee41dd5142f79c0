#pragma once
// MOVE: the user picks a set, a base point and a target point; the set
// follows the cursor faded in place and is moved once. The whole move is
// the one undo step marked at the start; any other end leaves the drawing
// as it was.

#include "commands/editing/CCmdPlaceSet.h"

class CCmdMove : public CCmdPlaceSet {
public:
    CCmdMove();

protected:
    void OnPoint(const GPOINT3D& p) override;
    void DrawCursor(IGeoProc* engine, GPOINT3D* point) override;
    void OnEarlyEnd() override;
};

// Registered under "MOVE"; answers 2 when no drawing window is open.
IMObject* StartCmdMove();
