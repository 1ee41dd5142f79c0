#pragma once
// ZOBJ: a left press on an object fits the current view to it; the release
// after a press ends the command, whether or not an object was hit.

#include <drawkit.h>

class CCmdZObj : public CCmd {
public:
    CCmdZObj();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnMouse(MSGP);

    int32_t m_pressed = 0;
};
