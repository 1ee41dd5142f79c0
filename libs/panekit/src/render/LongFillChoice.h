#pragma once
// Which of two ways of storing a long run of one value is faster, as the
// processor shows it while the program runs. On a shared machine the answer
// changes: the string store is a fifth faster than vector stores most of the
// time and half as fast in stretches when the memory is busy, stretches of
// milliseconds to seconds. So every long fill is timed, the faster way so far
// is taken, and every kProbe-th fill takes the other way to see whether it
// has caught up. Neither way changes what is stored; only the time differs.
//
// One record serves every thread: its numbers are atomics read and written
// without order, since a stale figure only costs one slower fill.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pixelops {

class LongFillChoice {
public:
    enum Way : uint32_t { kVectorStores = 0, kStringStore = 1 };
    static constexpr uint32_t kProbe = 8;

    // The way the next long fill takes. A way not yet timed counts as the
    // fastest, so the first two fills time both.
    Way Next();
    // What one fill of n pixels (n > 0) the given way took.
    void Took(Way way, size_t n, uint64_t nanoseconds);
    // The running cost of a way: nanoseconds per 65,536 pixels, 0 before it
    // was first timed.
    uint32_t Cost(Way way) const { return m_cost[way].load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_fills{0};
    // Each new time counts a quarter, so that a change shows within a few
    // fills of that way and one disturbed fill does not turn the choice.
    std::atomic<uint32_t> m_cost[2]{};
};

}  // namespace pixelops
