#pragma once
// A text label that paints itself with the renderer: optionally a group
// title on a bevel frame, a frame around it, and word wrapping.

#include <cstdint>

#include "panekit/controls/ILabelCtl.h"

class CLabelCtl : public ILabelCtl {
public:
    CLabelCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);
    ~CLabelCtl() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnLabelDraw();

private:
    IStr* m_text = nullptr;
    uint8_t m_group = 0;
    uint8_t m_frame = 0;
    uint8_t m_wrap = 0;
};
