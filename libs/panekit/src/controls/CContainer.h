#pragma once
// A container that always fills the area its parent gives it and paints a
// plain, gradient, tiled-image or style-painted background behind its
// children.

#include <cstdint>

#include "panekit/controls/CControl.h"
#include "panekit/controls/IContainer.h"

class CContainer : public CControl {
public:
    CContainer(IMObject* parent, uint32_t id);

    void* Msg(MSGDISPATCH) override;

    void* OnContainerResize(MSGP);
    void* OnContainerDraw();
    void* OnUseStyledBack(MSGP);

private:
    uint8_t m_styled = 0;
    IImage* m_back = nullptr;   // not held
};
