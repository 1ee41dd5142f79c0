#pragma once
// What both labels keep alike: their text, the frame and wrap switches and
// the messages that set and read them. Each label paints in its own way.

#include <cstdint>

#include "panekit/controls/ILabelCtl.h"

class CLabelBase : public ILabelCtl {
public:
    CLabelBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* text);
    ~CLabelBase() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);

protected:
    const char16_t* Text() const;

    uint8_t m_frame = 0;
    uint8_t m_wrap = 0;

private:
    IStr* m_text = nullptr;
};
