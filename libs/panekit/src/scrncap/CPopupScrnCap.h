#pragma once
// The screen-capture popup (see panekit/scrncap/IPopupScrnCap.h): two clicks
// span the rectangle, or one click places a frame of fixed size; Enter and
// the arrow keys stand in for the mouse, the digits and Page Up/Down set the
// magnifier's power.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/scrncap/IPopupScrnCap.h"
#include "panekit/window/IWinMgr.h"

class IDraw;
class IWindow;

class CPopupScrnCap : public CControl {
public:
    CPopupScrnCap(SCRNWINRTN mode, IMObject* receiver, bool magnifier, IImage* screen);
    ~CPopupScrnCap() override;

    void* Msg(MSGDISPATCH) override;

    // Makes the window and takes the pointer; construction's second half.
    void Open();

private:
    void* OnMouse(MSGP);
    void* OnKey(MSGP);
    void* OnDraw();
    void* OnSize(MSGP);
    void* OnRecapture();

    void Update(int32_t x, int32_t y);
    void SetLens(int32_t n);
    void Redraw();
    void Finish();
    void DrawMagnifier(IDraw* d);

    IWindow* m_window = nullptr;
    IMObject* m_prevTracker = nullptr;
    IImage* m_screen = nullptr;
    SCRNWINRTN m_mode;
    IMObject* m_receiver;
    int32_t m_anchorX = 0, m_anchorY = 0;
    int32_t m_ptrX = 0, m_ptrY = 0;
    MOUSEPKT m_last{};
    uint8_t m_rectValid = 0;
    uint8_t m_ptrKnown = 0;
    uint8_t m_magnifier;
    uint8_t m_finished = 0;
    int32_t m_lensN = 1;
    int32_t m_lensSrcHalf;
    int32_t m_lensHalf;
    int32_t m_lensRadius;
    int32_t m_fixedW = 0, m_fixedH = 0;
    int32_t m_drag = 0;
};
