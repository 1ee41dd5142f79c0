#pragma once
// The style-painted push button of the shipped layouts: pressed while the
// left button is down, hot while the mouse is over it; every release
// notifies and ends the dialog when the button is marked to.

#include <cstdint>

#include "controls/CStyledButton.h"

class CPushButton : public CStyledButton {
public:
    CPushButton(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnPushMouse(MSGP);
    void* OnPushDraw();

private:
    uint8_t m_hot = 0;
};
