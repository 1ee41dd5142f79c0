#pragma once
// The screen-capture popup: shows a picture of the whole screen in a
// maximised window over everything and lets the user cut a rectangle out of
// it, with an optional magnifier around the pointer.

#include <cstdint>

#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"

class IControl;
class IImage;
class IMObject;

enum : uint32_t {
    MSG_CtlScreenCapSize = 16686,     // int32_t[2] {width, height}: a fixed-size frame
    MSG_CtlScreenCapResult = 16731,   // MSGS_CtlScreenCapResult*, to the receiver
    MSG_CtlScreenCap = 16732,         // none: takes a new picture of the screen
};

// What the result carries.
enum SCRNWINRTN : uint32_t {
    SCRNWIN_NONE = 0,
    SCRNWIN_IMAGE = 1,
    SCRNWIN_RECT = 3,
};

struct MSGS_CtlScreenCapResult {
    uint32_t result;    // SCRNWINRTN: 0 no rectangle, 1 image, 3 rectangle
    void* data;         // IImage* (the receiver takes the reference), const RECT*, or null
};

// Makes and shows the popup; the caller's reference to screen passes to it.
PANEKIT_API IControl* MakePopupScrnCap(SCRNWINRTN mode, IMObject* receiver, bool magnifier, IImage* screen);
