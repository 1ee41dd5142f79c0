#pragma once
// COPY: the user picks a set and a base point, then places a copy of the
// set at every target point until Enter or Esc. Each copy is its own undo
// step; ending the command keeps the copies made.

#include "commands/editing/CCmdPlaceSet.h"

class CCmdCopy : public CCmdPlaceSet {
public:
    CCmdCopy();

protected:
    void OnPoint(const GPOINT3D& p) override;
    void DrawCursor(IGeoProc* engine, GPOINT3D* point) override;
    void OnEarlyEnd() override;
};

// Registered under "COPY"; answers 2 when no drawing window is open.
IMObject* StartCmdCopy();
