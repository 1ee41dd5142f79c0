#pragma once
// A dash pattern defined on the spot from a line-pattern record; the drawing
// engine steps it along each segment it draws.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IDirectStyle.h"

class CGDirectLStyle : public ILStyleIB {
public:
    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetDirect(MSGP);
    void* OnApply(MSGP);

    IMObject* m_source = nullptr;     // stored, not used
    uint8_t m_lineDef[kDirectLineHeader] = {};
    float m_dashes[kDirectLineMaxDashes] = {};
    uint32_t m_dashCount = 0;
    double m_unit = 1.0;
    uint32_t m_penDown = 1;
    uint32_t m_nextDash = 0;          // index into m_dashes
    uint32_t m_dashesLeft = 0;
};
