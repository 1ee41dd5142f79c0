#pragma once
// A one-bit-per-pixel mask over a rectangle, filled from polygon rings with
// the even-odd rule. The clip region keeps one for every polygon clip.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/geometry/GeomTypes.h"
#include "panekit/core/Export.h"
#include "panekit/render/IClipRgn.h"

enum : uint32_t {
    MSG_StencilFill = 0x85B,     // non-zero sets every bit, 0 clears them
    MSG_StencilAnd = 0x85C,      // IStencil*: AND with a stencil of the same size
    MSG_StencilAndNot = 0x85D,   // IStencil*: AND with the other's complement
};

class KV_EXPORT IStencil : public IMObject {
public:
    bool StencilTestPoint(int32_t x, int32_t y)
    {
        tagPOINT p{x, y};
        return MsgBool(Msg(MSG_DrawClipTestPoint, &p));
    }
    const RECT* StencilBounds() { return static_cast<const RECT*>(Msg(MSG_DrawClipGetBounds, nullptr)); }
    void StencilFill(bool set) { Msg(MSG_StencilFill, MsgParmBool(set)); }
    void StencilAnd(IStencil* other) { Msg(MSG_StencilAnd, other); }
    void StencilAndNot(IStencil* other) { Msg(MSG_StencilAndNot, other); }
};

// A stencil over rect with the ring of n points filled; null when the
// rectangle is empty or too large, or memory runs out.
PANEKIT_API IStencil* MakeStencilPoly(const RECT* rect, const tagPOINT* pts, uint32_t n);
// The same with several rings filled together: the first counts[0] points
// form ring 0, the next counts[1] ring 1, and so on.
PANEKIT_API IStencil* MakeStencilPolyPoly(const RECT* rect, const tagPOINT* pts, const uint32_t* counts,
                                          uint32_t rings);
