#pragma once
// Which keys are down now, by virtual-key code (0 to 255). The window system
// records key presses and releases here as it receives them; anyone may ask.
// Shift, Ctrl and Alt (0x10 to 0x12) count as down when either of their left
// or right keys (0xA0 to 0xA5) is down.

#include <cstdint>

#include "hostkit/Shared.h"

namespace hk {

HK_SHARED void SetKeyDown(uint32_t vk, bool down);
HK_SHARED bool IsKeyDown(uint32_t vk);

} // namespace hk
