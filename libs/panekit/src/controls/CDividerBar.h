#pragma once
// The divider bar: dragging it resizes the control in front of it at the
// same level of its parent, one step at a time, each step offered to the
// notify target first.

#include <cstdint>

#include "panekit/controls/IDividerBar.h"

struct MOUSEPKT;

class CDividerBar : public CControl {
public:
    CDividerBar(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnBarResize(MSGP);
    void* OnBarMouse(MSGP);
    void* OnBarDraw();

private:
    void Remember(const MOUSEPKT& p);
    void Step(const MOUSEPKT& p);

    uint8_t m_vertical = 0;       // taller than wide: it moves sideways
    RECT m_stepRect{};            // the bar's rectangle at the latest accepted step
    int32_t m_stepX = 0;          // the point of that step, client and screen
    int32_t m_stepY = 0;
    int32_t m_stepSX = 0;
    int32_t m_stepSY = 0;
    int32_t m_delta = 0;
};
