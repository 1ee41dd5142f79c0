#pragma once
// LINE, LINE2 and LINE3: a chain of lines. The first point opens a line,
// every next point closes it and opens the next one at the same place; while
// the user moves the mouse, the open line's end follows the cursor. The open
// line is the temporary object in slot 103. An empty Enter or Esc ends the
// chain: the lines handed over stay, the open one goes. All lines of one
// chain belong to one undo step.
//
// LINE (and LINE2) draws flat lines and LINE3 lines in space; every other
// way in which they differ is a field of their rows and moving points in
// LineCmds.cpp.

#include <cstdint>

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>
#include "basekit/protocol/ObjKinds.h"

// The chain, over the point type of its lines: state 0 waits for the first
// point, state 1 for a next point.
template <class Pt>
class CLineCmd : public CDrawCmd<Pt> {
protected:
    using CDrawCmd<Pt>::CDrawCmd;

    void OnPoint(const Pt& p) override;

private:
    void OnFirstPoint(const Pt& p);
    void OnNextPoint(const Pt& q);
};

// Registered under "LINE" and "LINE2".
class CCmdLine2 final : public CLineCmd<GPOINT2D> {
public:
    CCmdLine2();
};

// Registered under "LINE3".
class CCmdLine3 final : public CLineCmd<GPOINT3D> {
public:
    CCmdLine3();
};

// The commands, waiting for their first point; LINE3 has marked its undo
// step.
IMObject* StartCmdLine2();
IMObject* StartCmdLine3();
