#pragma once
// The base of every popup: a control without a parent that lives alone in a
// popup window of its own. The window holds the popup while it is open; the
// factory's caller holds another reference, which outlives the window: the
// popup leaves its window before it closes it, since a closing window takes
// every child with it whatever else holds it.

#include <basekit.h>

#include "panekit/controls/CControl.h"

class IWindow;

class CPopupCtl : public CControl {
public:
    using CControl::CControl;

protected:
    // A reference held while a handler runs: a close in the middle of it
    // may drop every other one.
    ObjRef<CPopupCtl> Hold()
    {
        AddRef();
        return ObjRef<CPopupCtl>(this);
    }
    // Opens the popup window: a popup whose parent is the window under the
    // mouse, the popup appended as its only child, given the animation kind
    // when not 0 and the stacking level when not 0, made the open popup,
    // shown and laid out. False when no host window could be made.
    bool OpenOwnWindow(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t animation, int32_t level);
    // Leaves the window, closes it and drops the reference it held. The
    // caller holds one (Hold) for the rest of its handler.
    void CloseOwnWindow();
    // CloseOwnWindow with the window manager told that a popup shows before
    // the window goes and that it is hidden after, as the rectangular
    // popups close.
    void CloseOwnWindowAnnounced();

    IWindow* m_popWin = nullptr;   // the window holds the popup, not the other way
};
