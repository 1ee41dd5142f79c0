#pragma once
// The label of the shipped layouts: the style manager paints its
// background, text, border and glyph.

#include <cstdint>

#include "panekit/controls/ILabelCtl.h"

class CLabelCtl2 : public ILabelCtl {
public:
    CLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);
    ~CLabelCtl2() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnLabelDraw();

private:
    IStr* m_text = nullptr;
    uint8_t m_frame = 0;
    uint8_t m_wrap = 0;
};
