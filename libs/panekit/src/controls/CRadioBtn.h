#pragma once
// The style-painted radio button of the shipped layouts: a press writes its
// value into the variable its group shares, and the release repaints the
// group, whose buttons take their look from that variable.

#include <cstdint>
#include <string>

#include "panekit/controls/IButtonCtl.h"

class CRadioBtn : public IButtonCtl {
public:
    CRadioBtn(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t value);

    void* Msg(MSGDISPATCH) override;

    void* OnRadioMouse(MSGP);
    void* OnRadioDraw();
    void* OnSetText(MSGP);
    void* OnSetImage(MSGP);
    void* OnSetState(MSGP);
    void* OnBindVar(MSGP);

    // The radio images of the style: 1504 + state.
    static constexpr uint32_t kImageBase = 1504;

private:
    void Notify(uint8_t state);

    IImage* m_image = nullptr;   // not owned, not painted
    int32_t* m_var = nullptr;
    int32_t m_value = 0;
    uint8_t m_state = 0;
    std::u16string m_caption;
};
