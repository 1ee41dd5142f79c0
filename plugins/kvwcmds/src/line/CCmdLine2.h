#pragma once
// LINE and LINE2: a chain of two-dimensional lines. The first point opens a
// line, every next point closes it and opens the next one at the same place;
// while the user moves the mouse, the open line follows the cursor. The open
// line is the temporary object in slot 103. An empty Enter or Esc ends the
// chain: the lines handed over stay, the open one goes.

#include <drawkit.h>

class CCmdLine2 : public CCmd {
public:
    CCmdLine2();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnCmdRestore();
    void* OnCmdDrawCsr(MSGP);
    void* OnPoint(MSGP);
    void OnFirstPoint(const GPOINT2D& p);
    void OnNextPoint(const GPOINT2D& q);

    int32_t state = 0;             // 0 the first point, 1 a next point
};

// Registered under "LINE" and "LINE2": the command, waiting for its first point.
IMObject* StartCmdLine2();
