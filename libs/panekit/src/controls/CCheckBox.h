#pragma once
// The style-painted check box of the shipped layouts: it toggles on the
// press, writes its state into the bound variable and repaints on the
// release.

#include <cstdint>

#include "controls/CStyledButton.h"

class IDraw;
class IUIStyleMgr;

class CCheckBox : public CStyledButton {
public:
    CCheckBox(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnCheckMouse(MSGP);
    void* OnCheckDraw();
    void* OnGetState();

    // The check images of the style: 1502 + state.
    static constexpr uint32_t kImageBase = 1502;
};

// The style's paint of a check or radio box: the body, the mark image
// (imageBase + state) and the caption, left and tight.
void PaintMarked(IMObject* control, IUIStyleMgr* style, IDraw* draw, const RECT& rect, uint32_t imageBase,
                 uint8_t state, const char16_t* caption);
