#pragma once
// The label of the shipped layouts: the style manager paints its
// background, text, border and glyph.

#include <cstdint>

#include "controls/CLabelBase.h"

class CLabelCtl2 : public CLabelBase {
public:
    CLabelCtl2(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);

    void* Msg(MSGDISPATCH) override;

    void* OnLabelDraw();
};
