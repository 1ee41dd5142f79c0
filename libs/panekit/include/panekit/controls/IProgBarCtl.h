#pragma once
// The progress bar (message class 0x50): how much of a task is done, shown
// as the part position / maximum of its width in the done colour and the
// rest in the to-do colour, inside a bevel frame. It takes no input; the
// owner sets the maximum and the position and then redraws it.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_PROGBAR = 0x5000;

enum : uint32_t {
    MSG_ProgBarSetMax = 20481,       // the maximum (32-bit)
    MSG_ProgBarSetPos = 20482,       // the position (32-bit, may be negative)
    MSG_ProgBarSetRefresh = 20483,   // nonzero: refresh after drawing
};

constexpr uint32_t DBOTYPE_PROGBAR = 0x30019;

class PANEKIT_API IProgBarCtl : public CControl {
public:
    IProgBarCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    // None of these redraws the bar.
    void ProgBarSetMax(int32_t v) { Msg(MSG_ProgBarSetMax, MsgResult(v)); }
    void ProgBarSetPos(int32_t v) { Msg(MSG_ProgBarSetPos, MsgResult(v)); }
    void ProgBarSetRefresh(bool on) { Msg(MSG_ProgBarSetRefresh, MsgParmBool(on)); }
};

// Makes a bar as the last child of the parent (which owns it). Null without
// a parent or a location, or when memory runs out.
PANEKIT_API IProgBarCtl* MakeProgBar(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t maximum,
                                     uint32_t position);
