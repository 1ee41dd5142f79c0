#pragma once
// SCREENCAP and SCREENCAPWH: a picture of the screen is taken at once, the
// capture popup lets the user cut a part of it (of a fixed size for
// SCREENCAPWH), and the part goes to the clipboard on an empty answer or is
// placed in the drawing as an image object: a centre, then an edge that
// stretches it (or, with Shift, moves it).
//
// It stands on CCmd's handlers alone: the drawing rung asks the document
// under the mouse or, with none, its own, where this command asks only the
// one under the mouse, and its second point moves or stretches the picture
// by the cursor's steps instead of setting a point, so the rung's steps
// would change what it does.

#include <drawkit.h>
#include <panekit/scrncap/IPopupScrnCap.h>
#include "basekit/protocol/ObjKinds.h"

class CCmdScreenCap : public CCmd {
public:
    enum State : int32_t { ASK_WIDTH = 1, ASK_HEIGHT = 2, CENTRE = 3, EDGE = 4 };

    // Takes over the reference to screen.
    CCmdScreenCap(IBkImage* screen, bool fixedSize);
    ~CCmdScreenCap() override;

    // The capture popup open in the process, or null.
    static IControl* OpenPopup();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdInt(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnPopupResult(MSGP);
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    // Opens the capture popup on the screen picture; with a size, a fixed frame.
    void OpenPopupNow(bool fixed);
    void PlaceAtCentre(const GPOINT3D& pt);
    void SetEntityPoints();

    ObjRef<IImage> m_chosen;
    ObjRef<IBkImage> m_screen;
    ObjRef<IControl> m_popup;   // the maker's reference to the popup opened
    int32_t m_state = CENTRE;
    GPOINT3D m_origin{}, m_rightSide{}, m_last{};
    double m_delta[3] = {};
    int32_t m_shift = 0, m_shiftBefore = 0;
    int32_t m_width = 0, m_height = 0;
    uint8_t m_popupOpen = 0;
    IMObject* m_entity = nullptr;   // the image object being placed, not counted
};
