#pragma once
// Slots of the global pointer table that another thread reads while this
// one fills or empties them: the window manager and the main queue, read by
// every post that wakes the user-interface thread. They are written with a
// release store and read with an acquire load, so a reader that sees an
// object sees it whole, and one that sees the slot empty touches nothing.

#include <atomic>

#include "basekit/core/GPTable.h"

inline void GPPublish(size_t slot, IMObject* obj)
{
    std::atomic_ref<IMObject*>(pgp[slot]).store(obj, std::memory_order_release);
}

inline IMObject* GPAcquire(size_t slot)
{
    return std::atomic_ref<IMObject*>(pgp[slot]).load(std::memory_order_acquire);
}

// Empties the slot only while it still holds obj; true when it did.
inline bool GPWithdraw(size_t slot, IMObject* obj)
{
    return std::atomic_ref<IMObject*>(pgp[slot]).compare_exchange_strong(obj, nullptr, std::memory_order_acq_rel);
}
