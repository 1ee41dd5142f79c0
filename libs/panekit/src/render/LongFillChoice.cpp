/*
 * Chooses the store a long fill takes and folds each fill's timing into a running cost per way.
 * Next takes the cheaper way, sending every kProbe-th fill the other way; Took scales time to
 * nanoseconds per 65,536 pixels and weighs it in at a quarter.
 */
#include "render/LongFillChoice.h"

#include <algorithm>
#include <limits>

namespace pixelops {

LongFillChoice::Way LongFillChoice::Next()
{
    const uint32_t fill = m_fills.fetch_add(1, std::memory_order_relaxed);
    const Way faster = Cost(kStringStore) <= Cost(kVectorStores) ? kStringStore : kVectorStores;
    // With kProbe 8, fills 7, 15, 23 and so on probe the other way.
    if (fill % kProbe != kProbe - 1)
        return faster;
    return faster == kStringStore ? kVectorStores : kStringStore;
}

void LongFillChoice::Took(Way way, size_t n, uint64_t nanoseconds)
{
    if (n == 0)
        return;
    constexpr uint64_t kMost = std::numeric_limits<uint32_t>::max();
    // A fill of seconds (a stopped process) must not wrap the product.
    const uint64_t per = std::min(nanoseconds, kMost) * 65536 / n;
    // At least 1, so a timed way never reads as untimed 0.
    const uint64_t cost = std::max<uint64_t>(1, std::min(per, kMost));
    const uint64_t old = Cost(way);
    // Old 1000, new 2000: 1000 - 250 + 500 = 1250.
    const uint64_t next = old == 0 ? cost : old - old / 4 + cost / 4;
    m_cost[way].store(uint32_t(next), std::memory_order_relaxed);
}

}  // namespace pixelops
