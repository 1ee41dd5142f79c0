#pragma once
// What every popup does the same way: the renderer that measures its texts,
// the point on the screen, its popup window, the arrow cursor and the
// services it asks. Only static members: a popup is a control first, and the
// menu popups and the selection popups share nothing else.

#include <cstdint>

#include <basekit.h>

#include "panekit/render/IDraw.h"
#include "panekit/window/IWinMgr.h"


class IUIStyleMgr;
class IWindow;

class CPopupKit {
public:
    // A popup window's stacking level.
    static constexpr int32_t kPopupLevel = 2;
    // A row is this much taller than the widest text measured for it.
    static constexpr double kRowSpacing = 1.3;

    static IUIStyleMgr* Style();

    // The renderer that measures a popup's texts, in the user-interface
    // font: the owner's, or without one the first window's of the controls
    // list. Null when there is none.
    static IDraw* MeasureDraw(IMObject* owner);
    // The text's size; 0 x 0 without a renderer or a text.
    static SIZE TextSize(IDraw* d, const char16_t* text);
    // (x, y) of the owner's window on the screen; a point without an owner
    // already is one.
    static tagPOINT ToScreen(IMObject* owner, int32_t x, int32_t y);
    // Maps a screen point into the client pixels of a control's window.
    static tagPOINT ToClient(IMObject* control, int32_t sx, int32_t sy);

    static void SetCapture(IMObject* control);
    static void Arrow();
    // Puts the popup's window image on the screen.
    static void Update(IWindow* window);

private:
    // (x, y) mapped by the window manager with `msg` (client to screen, or
    // back) for the object's window; as it is without an object.
    static tagPOINT MapPoint(IMObject* obj, int32_t x, int32_t y, uint32_t msg);
};
