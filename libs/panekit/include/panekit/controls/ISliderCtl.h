#pragma once
// The slider (message class 0x4B): a value between 0 and a maximum shown as
// a thumb on a thin track that the user drags. The value grows toward the
// top of a vertical slider and toward the left of a horizontal one. The
// notify target hears every move of the thumb and its release, and reads
// the value back with MSG_SliderGetPos.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_SLIDER = 0x4B00;

enum : uint32_t {
    MSG_SliderSetMax = 19201,         // unsigned value; redraws
    MSG_SliderSetPos = 19202,         // unsigned value, not clamped; redraws
    MSG_SliderGetMax = 19203,         // -> the maximum, truncated
    MSG_SliderGetPos = 19204,         // -> the value, truncated
    MSG_SliderTracking = 19205,       // MSGS_CtlNotify* (id and sender), to the notify target
    MSG_SliderChanged = 19206,        // MSGS_CtlNotify* (id and sender), to the notify target
    MSG_SliderSetColor = 19207,       // colour of the thumb
    MSG_SliderSetTrackColor = 19208,  // colour of the track
};

constexpr uint32_t DBOTYPE_SLIDER = 0x30010;

class PANEKIT_API ISliderCtl : public CControl {
public:
    ISliderCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void SliderSetMax(uint32_t v) { Msg(MSG_SliderSetMax, MsgParm(v)); }
    void SliderSetPos(uint32_t v) { Msg(MSG_SliderSetPos, MsgParm(v)); }
    int32_t SliderGetMax() { return MsgI32(Msg(MSG_SliderGetMax, nullptr)); }
    int32_t SliderGetPos() { return MsgI32(Msg(MSG_SliderGetPos, nullptr)); }
    void SliderSetColor(uint32_t c) { Msg(MSG_SliderSetColor, MsgParm(c)); }
    void SliderSetTrackColor(uint32_t c) { Msg(MSG_SliderSetTrackColor, MsgParm(c)); }
};

// Each makes a slider as the last child of the parent (which owns it), then
// sets its value to 128 and its maximum to 255; null without a parent or a
// location. The second kind draws over its window's saved background with
// the track outlined in the user-interface style's colour, and draws no
// children.
PANEKIT_API ISliderCtl* MakeSlider(IMObject* parent, uint32_t id, const CTRLLOC* loc);
PANEKIT_API ISliderCtl* MakeSlider2(IMObject* parent, uint32_t id, const CTRLLOC* loc);
