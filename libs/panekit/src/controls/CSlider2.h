#pragma once
// The slider drawn over its window's saved background, its track outlined
// in the user-interface style's colour, without children.

#include <cstdint>

#include "controls/CSlider.h"

class CSlider2 : public CSlider {
public:
    CSlider2(IMObject* parent, uint32_t id, const CTRLLOC& loc) : CSlider(parent, id, loc) {}

protected:
    void Redraw() override;
    void PaintBackground(IMObject* draw) override;
    uint32_t OutlineColor() override;
    // Neither children nor a refresh: its redraw goes through MSG_CtlChanged,
    // which refreshes the window itself.
    void FinishDraw() override {}
};
