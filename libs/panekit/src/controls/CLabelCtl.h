#pragma once
// A text label that paints itself with the renderer: optionally a group
// title on a bevel frame, a frame around it, and word wrapping.

#include <cstdint>

#include "controls/CLabelBase.h"

class CLabelCtl : public CLabelBase {
public:
    CLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);

    void* Msg(MSGDISPATCH) override;

    void* OnLabelDraw();

private:
    uint8_t m_group = 0;
};
