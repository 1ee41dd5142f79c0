#pragma once
// A container placed by its location like any control and always painted
// by the style manager.

#include <cstdint>

#include "panekit/controls/CControl.h"
#include "panekit/controls/IContainer.h"

class CContainerEx : public CControl {
public:
    CContainerEx(IMObject* parent, uint32_t id, const CTRLLOC& loc);

    void* Msg(MSGDISPATCH) override;

    void* OnContainerDraw();
};
