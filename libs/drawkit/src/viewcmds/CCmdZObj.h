#pragma once
// ZOBJ: a left press on an object fits the current view to it; the release
// after a press ends the command, whether or not an object was hit.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdZObj : public CCmd {
public:
    CCmdZObj();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;

    int32_t m_pressed = 0;
};
