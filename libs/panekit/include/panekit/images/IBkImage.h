#pragma once
// The window image: a pixel image that a window, popup or off-screen drawing
// paints into and that is put on the screen through the host window.

#include <cstdint>

#include "basekit/geometry/GeomTypes.h"
#include "basekit/images/IImage.h"
#include "panekit/core/Export.h"
#include "panekit/render/Device.h"
#include "panekit/window/WinIds.h"

// The constant opacity of a translucent layered window.
constexpr uint8_t kTranslucentOpacity = 180;

class KV_EXPORT IBkImage : public IImage {
public:
    void ImgResize(const RECT* r) { Msg(MSG_ImgResize, const_cast<RECT*>(r)); }
    void ImgUpdate(const RECT* r) { Msg(MSG_ImgUpdate, const_cast<RECT*>(r)); }
    IMObject* ImgSetOwner(IMObject* owner) { return static_cast<IMObject*>(Msg(MSG_ImgSetOwner, owner)); }
    void ImgLockUpdate() { Msg(MSG_ImgLockUpdate, nullptr); }
    void ImgUnlockUpdate() { Msg(MSG_ImgUnlockUpdate, nullptr); }
    void ImgPresent() { Msg(MSG_ImgPresent, nullptr); }
    DEVICE* ImgGetDevice() { return static_cast<DEVICE*>(Msg(MSG_ImgGetDevice, nullptr)); }
    DEVICE* ImgGetHostDevice() { return static_cast<DEVICE*>(Msg(MSG_ImgGetHostDevice, nullptr)); }
    void ImgSetLayered(bool on) { Msg(MSG_ImgSetLayered, MsgParmBool(on)); }
};

// An image that follows the host's rectangle on every resize.
PANEKIT_API IBkImage* MakeBkImage(const DEVICE* host);
// A fixed w x h image placed at placement's top-left on the host, opaque black.
PANEKIT_API IBkImage* MakeBkImage(uint32_t w, uint32_t h, const DEVICE* host, const RECT* placement);
// A stand-alone w x h image cleared to 0. The host has no device contexts, so
// *dc (when given) receives null.
PANEKIT_API IBkImage* MakeMemDrawImage(uint32_t w, uint32_t h, void** dc);
// A fixed-size copy of src on src's own device; pixels of an image without
// meaningful alpha become opaque.
PANEKIT_API IBkImage* MakeBkImage(IBkImage* src);
// A picture of the whole screen in a new opaque image, or null when none can
// be taken: on an X11 display the root window is read back; without an X
// display, or under a Wayland session, callers get null and treat it as a
// capture that is not supported.
PANEKIT_API IBkImage* MakeScreenCapture();
