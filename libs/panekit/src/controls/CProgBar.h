#pragma once
// The progress bar (see panekit/controls/IProgBarCtl.h).

#include <cstdint>

#include "panekit/controls/IProgBarCtl.h"

class CProgBar : public IProgBarCtl {
public:
    CProgBar(IMObject* parent, uint32_t id, const CTRLLOC& loc, int32_t maximum, int32_t position);

    void* Msg(MSGDISPATCH) override;

    // The palette colours of the part still to do and the part done, and
    // the bevel the bar sits in.
    static constexpr uint32_t kToDoColor = 70;
    static constexpr uint32_t kDoneColor = 71;
    static constexpr int32_t kFrameStyle = 8;

    // The done part's width within a bar of the width: position / maximum of
    // it, truncated toward zero and kept within 0 and the width.
    static int32_t DoneWidth(int32_t position, int32_t maximum, int32_t width);

private:
    void* OnProgDraw();

    int32_t m_max = 0;
    int32_t m_pos = 0;
    uint8_t m_refresh = 1;
};
