#pragma once
// What the icon and the image controls share: the picture they own, made
// from a resource name or a copy of an image, and the message that changes
// it. Each shows and answers the pointer in its own way.

#include <cstdint>

#include "panekit/controls/IButtonCtl.h"

class CPictureBase : public IButtonCtl {
public:
    CPictureBase(IMObject* parent, uint32_t id, const CTRLLOC& loc, const char16_t* imageName);
    ~CPictureBase() override;

    void* Msg(MSGDISPATCH) override;

    // The control keeps its own copy of the image (none for null) and
    // shows it at the next draw.
    void* OnSetImage(MSGP);

protected:
    IImage* m_picture = nullptr;   // owned
};
