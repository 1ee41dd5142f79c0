#pragma once
// The window image. Its pixels are an ordinary memory image, replaced on
// every resize; the image answers the window-image messages itself and hands
// every other image message to those pixels.

#include <cstdint>

#include <basekit.h>

#include "panekit/images/IBkImage.h"

class CImageM : public IBkImage {
public:
    // followHost: the image takes the host's rectangle on every resize.
    CImageM(const DEVICE& host, const RECT& extent, const RECT& placement, bool followHost);
    ~CImageM() override;

    void* Msg(MSGDISPATCH) override;

    // Whether the pixels exist (the first resize may have been refused).
    bool HasPixels() const { return m_pixels.Get() != nullptr; }

private:
    void* OnResize(MSGP);
    void* OnUpdate(MSGP);
    void* OnPresent();
    void* OnSetLayered(MSGP);
    void* OnFlatten(MSGP);
    void Present(const RECT& r);

    DEVICE m_host{};
    DEVICE m_own{};
    RECT m_placement{};
    ObjRef<IImage> m_pixels;
    IMObject* m_owner = nullptr;   // not held: the owner holds the image
    int32_t m_lock = 0;
    bool m_followHost = false;
    bool m_layered = false;
    bool m_translucent = false;
};
