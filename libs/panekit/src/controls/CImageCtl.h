#pragma once
// A picture at its own size from the control's top-left, optionally framed
// and with rounded corners.

#include <cstdint>

#include "controls/CPictureBase.h"

class CImageCtl : public CPictureBase {
public:
    CImageCtl(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName);

    void* Msg(MSGDISPATCH) override;

    void* OnImageDraw();
    void SetOptions(bool frame, bool rounded)
    {
        m_frame = frame ? 1 : 0;
        m_rounded = rounded ? 1 : 0;
    }

private:
    uint8_t m_frame = 0;
    uint8_t m_rounded = 0;
};
