#pragma once
// A titled frame around a group of controls, painted by the style manager.

#include <cstdint>

#include "panekit/controls/ILabelCtl.h"

class CGroupBox : public ILabelCtl {
public:
    CGroupBox(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* title);
    ~CGroupBox() override;

    void* Msg(MSGDISPATCH) override;

    void* OnSetText(MSGP);
    void* OnBoxDraw();

private:
    IStr* m_title = nullptr;
};
