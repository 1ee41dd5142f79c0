#include "hostkit/KeyState.h"

#include <array>
#include <atomic>

namespace hk {

namespace {

constexpr uint32_t kKeyCount = 256;
constexpr uint32_t kShift = 0x10;
constexpr uint32_t kMenu = 0x12;
constexpr uint32_t kLeftShift = 0xA0;

// The keyboard is one per process, as the platform's key state is: this
// table stands in for it.
std::array<std::atomic<uint8_t>, kKeyCount>& Keys()
{
    static std::array<std::atomic<uint8_t>, kKeyCount> keys{};
    return keys;
}

} // namespace

void SetKeyDown(uint32_t vk, bool down)
{
    if (vk < kKeyCount)
        Keys()[vk].store(down ? 1 : 0, std::memory_order_relaxed);
}

bool IsKeyDown(uint32_t vk)
{
    if (vk >= kKeyCount)
        return false;
    if (Keys()[vk].load(std::memory_order_relaxed))
        return true;
    if (vk >= kShift && vk <= kMenu) {
        const uint32_t left = kLeftShift + 2 * (vk - kShift);
        return Keys()[left].load(std::memory_order_relaxed) || Keys()[left + 1].load(std::memory_order_relaxed);
    }
    return false;
}

} // namespace hk
