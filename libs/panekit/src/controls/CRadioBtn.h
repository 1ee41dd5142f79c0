#pragma once
// The style-painted radio button of the shipped layouts: a press writes its
// value into the variable its group shares, and the release repaints the
// group, whose buttons take their look from that variable.

#include <cstdint>

#include "controls/CStyledButton.h"

class CRadioBtn : public CStyledButton {
public:
    CRadioBtn(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t value);

    void* Msg(MSGDISPATCH) override;

    void* OnRadioMouse(MSGP);
    void* OnRadioDraw();

    // The radio images of the style: 1504 + state.
    static constexpr uint32_t kImageBase = 1504;

private:
    int32_t m_value = 0;
};
