#pragma once
// Round anti-aliased pens: square 8-bit coverage bitmaps of a disc, 2r + 1
// pixels a side, with which the coverage buffer stamps wide lines.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"

enum : uint32_t {
    MSG_PenAASize = 0x8C8,     // 2r + 1
    MSG_PenAARadius = 0x8C9,   // r
    MSG_PenAABits = 0x8CA,     // the size * size coverage bytes, row after row
};

// Pens of the radii 1 to kPenCacheMaxRadius are made once and kept for the
// life of the process.
constexpr int32_t kPenCacheMaxRadius = 11;
// The largest radius a pen is made with; larger requests get this radius,
// and negative ones radius 0, so that no request asks for unbounded memory.
constexpr int32_t kPenMaxRadius = 1024;

class KV_EXPORT IPenAA : public IMObject {
public:
    int32_t PenSize() { return MsgI32(Msg(MSG_PenAASize, nullptr)); }
    int32_t PenRadius() { return MsgI32(Msg(MSG_PenAARadius, nullptr)); }
    const uint8_t* PenBits() { return static_cast<const uint8_t*>(Msg(MSG_PenAABits, nullptr)); }
};

// The pen of radius r with one reference for the caller: the shared pen for
// cached radii, else a new one. Null when the pen cannot be made.
PANEKIT_API IPenAA* GetPenAA(int32_t r);
