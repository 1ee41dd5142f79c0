#pragma once
// The button protocol (message class 0x4D) as far as the picture controls
// speak it: their picture and their press notice.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_BUTTON = 0x4D00;

enum : uint32_t {
    MSG_BtnNotify = 19713,     // MSGS_BtnNotify*, to the notify target
    MSG_BtnSetImage = 19716,   // IImage*: copied
};

struct MSGS_BtnNotify {
    uint32_t id;
    IMObject* control;
    uint8_t down;
};

// Button states.
enum : uint32_t {
    CTRLSTATE_NORMAL = 0,
    CTRLSTATE_HOVER = 1,
    CTRLSTATE_SELECTED = 2,
};

class PANEKIT_API IButtonCtl : public CControl {
public:
    IButtonCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void BtnSetImage(IImage* image) { Msg(MSG_BtnSetImage, image); }
};

// Each makes the control as the last child of the parent (which owns it)
// and answers it, or null without a parent. The picture is loaded from the
// image name; the icon control loads none for a null name.
PANEKIT_API IButtonCtl* MakeIconCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName,
                                    bool isSwitch);
PANEKIT_API IButtonCtl* MakeImageCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, const char16_t* imageName,
                                     bool frame, bool rounded);
