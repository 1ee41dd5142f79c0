#pragma once
// The plain in-memory image: its pixel-buffer record and pixels taken from the
// system object. It never changes its size.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "basekit/images/IImage.h"

class CImage : public IImage {
public:
    // A new image of w by h pixels, or null. With fill false the pixels are
    // left as the allocator gave them: only for readers that write every
    // pixel or give the image up.
    static CImage* Make(uint32_t w, uint32_t h, bool fill);

    ~CImage() override;
    void* Msg(MSGDISPATCH) override;

    IMGBITS& Bits() { return m_bits; }

private:
    CImage() = default;

    void* OnSerialize(MSGP);
    void* OnFlatten(MSGP);
    void* OnClear();
    void* OnSaveFile(MSGP);
    void* OnSaveFileA(MSGP);
    void* OnSaveMem(MSGP);
    void* OnSaveMemA(MSGP);

    IMGBITS m_bits{};
};
