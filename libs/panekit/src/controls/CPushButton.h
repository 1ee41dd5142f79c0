#pragma once
// The style-painted push button of the shipped layouts: pressed while the
// left button is down, hot while the mouse is over it; every release
// notifies and ends the dialog when the button is marked to.

#include <cstdint>
#include <string>

#include "panekit/controls/IButtonCtl.h"

class CPushButton : public IButtonCtl {
public:
    CPushButton(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnPushMouse(MSGP);
    void* OnPushDraw();
    void* OnSetText(MSGP);
    void* OnSetImage(MSGP);
    void* OnSetState(MSGP);

private:
    void Changed();
    void Notify(uint8_t state);

    IImage* m_image = nullptr;   // not owned, not painted
    uint8_t m_pressed = 0;
    uint8_t m_hot = 0;
    std::u16string m_caption;
};
