#pragma once
// The scroll bar: its side of the contract with the style manager, which
// paints it and hit-tests the pointer, and the arrow repeat on timer 1.

#include <cstdint>

#include "panekit/controls/IScrollBarCtl.h"

class CScrollBar : public IScrollBarCtl {
public:
    CScrollBar(IMObject* parent, uint32_t id, const CTRLLOC& loc);
    ~CScrollBar() override;

    void* Msg(MSGDISPATCH) override;

    // The arrow and page operations the mouse handling and the repeat use.
    virtual void PressBackArrow();
    virtual void StepBack();
    virtual void ReleaseBackArrow();
    virtual void PressForwardArrow();
    virtual void StepForward();
    virtual void ReleaseForwardArrow();
    virtual void PageStep(bool back);

    void* OnBarResize(MSGP);
    void* OnBarMouse(MSGP);
    void* OnBarDraw();
    void* OnTick();
    void* OnSetMax(MSGP, bool redraw);
    void* OnSetPos(MSGP);
    void* OnSetAux(MSGP);
    void* OnGetPos(MSGP);
    void* OnGetAux(MSGP);

private:
    void Notify();
    void Changed();
    void StartRepeat();
    void StopRepeat();
    // Whether timer 1 is running for this bar (another bar may have it).
    bool OwnsRepeatTimer();

    double m_range = 100.0;
    double m_pos = 0.0;
    double m_pageStep = 10.0;
    int32_t m_state = SBS_NORMAL;
    int32_t m_hotPart = 0;
    int32_t m_prevPart = 0;
    int32_t m_prevState = 0;
    uint8_t m_backHeld = 0;
    uint8_t m_fwdHeld = 0;
    uint8_t m_barDragging = 0;
    int32_t m_lastStep = 0;
};
