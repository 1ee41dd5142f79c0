#pragma once
// A small clickable picture: a plain icon notifies on every release, a
// switch icon latches on one press and lets go on the next.

#include <cstdint>

#include "controls/CPictureBase.h"

class CIconCtl : public CPictureBase {
public:
    CIconCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName, bool isSwitch);

    void* Msg(MSGDISPATCH) override;

    void* OnIconDraw();
    void* OnIconMouse(MSGP);

private:
    void Changed();
    void Notify(bool down);

    uint8_t m_switch = 0;
    uint32_t m_state = CTRLSTATE_NORMAL;
    uint8_t m_latched = 0;
};
