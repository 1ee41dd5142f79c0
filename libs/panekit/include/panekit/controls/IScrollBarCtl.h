#pragma once
// The scroll bar (message class 0x4A): a position within a range, changed
// by the arrows (with repeat), page steps on the track and the thumb drag.
// The owner sets the range and position and hears every change; the style
// manager paints the bar and says which part lies under the pointer.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_SCROLL = 0x4A00;

enum : uint32_t {
    MSG_ScrollSetMax = 18945,       // double*
    MSG_ScrollSetPos = 18946,       // double*
    MSG_ScrollSetAux = 18947,       // double*: the page step, 0 = an eighth of the range
    MSG_ScrollSetMaxQuiet = 18948,  // double*, no redraw
    MSG_ScrollGetPos = 18949,       // double* out
    MSG_ScrollGetAux = 18950,       // double* out
    MSG_ScrollNotify = 18951,       // MSGS_CtlNotify* (id and sender), to the notify target
};

constexpr uint32_t DBOTYPE_SCROLLBAR = 0x30011;

// Paint states of the bar.
enum : int32_t {
    SBS_NORMAL = 0,
    SBS_HOT = 1,
    SBS_PRESSED = 2,
};

// The one timer id all bars repeat their arrows with.
constexpr uint32_t kScrollRepeatTimer = 1;

class PANEKIT_API IScrollBarCtl : public CControl {
public:
    IScrollBarCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void ScrollSetMax(double v) { Msg(MSG_ScrollSetMax, &v); }
    void ScrollSetPos(double v) { Msg(MSG_ScrollSetPos, &v); }
    void ScrollSetAux(double v) { Msg(MSG_ScrollSetAux, &v); }
    void ScrollSetMaxQuiet(double v) { Msg(MSG_ScrollSetMaxQuiet, &v); }
    double ScrollGetPos()
    {
        double v = 0;
        Msg(MSG_ScrollGetPos, &v);
        return v;
    }
    double ScrollGetAux()
    {
        double v = 0;
        Msg(MSG_ScrollGetAux, &v);
        return v;
    }
};

// Makes a bar as the last child of the parent (which owns it): range 100,
// position 0, page step 10. Null without a parent or a location.
PANEKIT_API IScrollBarCtl* MakeScrollBar(IMObject* parent, uint32_t id, const CTRLLOC* loc);
