#pragma once
// The line clipper behind IGLClip3: Cohen-Sutherland in three dimensions on
// doubles, and the point and box tests that share its outcodes.

#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IGLClip3.h"

class CGLClip3 : public IGLClip3 {
public:
    void* Msg(MSGDISPATCH) override;

    // Outcode bits of a point against the box.
    enum : uint32_t {
        OUT_XLOW = 1,
        OUT_XHIGH = 2,
        OUT_YLOW = 4,
        OUT_YHIGH = 8,
        OUT_ZHIGH = 16,
        OUT_ZLOW = 32,
    };
    static uint32_t OutCode(const GEXT3REC& box, double x, double y, double z);

private:
    void* OnClipSegment(MSGP);
    void* OnTestSegment(MSGP);
    void* OnPointInBox(MSGP);
    void* OnBoxOutside(MSGP);
};
