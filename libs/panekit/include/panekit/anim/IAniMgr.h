#pragma once
// The window animator: plays one show or close animation of a popup or
// floating window into the window's own image, one frame per 16 ms tick of
// the timer manager, and tells the window when it is over.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"

class IControl;
class IImage;
class IWindow;

// Animator messages (class 0x3F00).
enum : uint32_t {
    MSG_AniStart = 16138,         // none: computes the frames and starts the step timer
    MSG_AniStep = 16139,          // none: draws the next frame (1) or ends (0)
    MSG_AniFinishLater = 16141,   // MSGS_AniFinishLater*
    MSG_AniBegin = 16142,         // MSGS_AniBegin*
};

// The animation kinds.
enum : uint32_t {
    ANI_NONE = 0,
    ANI_GROW_TOPLEFT = 1,
    ANI_GROW_TOPRIGHT = 2,
    ANI_GROW_BOTTOMLEFT = 3,
    ANI_GROW_BOTTOMRIGHT = 4,
    ANI_SLIDE_TOP = 5,
    ANI_SLIDE_BOTTOM = 6,
    ANI_SLIDE_LEFT = 7,
    ANI_SLIDE_RIGHT = 8,
    ANI_GROW_CENTRE = 9,
    ANI_TURN = 10,
};

struct MSGS_AniBegin {
    uint32_t kind;
    uint8_t opening;        // 1 when shown, 0 when closing
    IControl* control;      // drawn into
    IImage* first;          // the picture animated
    IImage* second;         // the picture turned to (kind 10)
    IWindow* window;        // told at start and at the end
};

struct MSGS_AniFinishLater {
    IWindow* window;
    uint32_t interval;      // milliseconds
};

class KV_EXPORT IAniMgr : public IMObject {
public:
    void AniBegin(const MSGS_AniBegin& m) { Msg(MSG_AniBegin, const_cast<MSGS_AniBegin*>(&m)); }
    bool AniStep() { return MsgBool(Msg(MSG_AniStep, nullptr)); }
};

// A new animator, or null when it cannot be allocated.
PANEKIT_API IAniMgr* MakeWinAnimator();
