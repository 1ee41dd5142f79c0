#pragma once
// Counting what a test double was sent.

#include <cstdint>
#include <type_traits>

// How many of the messages a double kept (as ids, or as {id, parameter}
// pairs) were `id`.
template <class Kept>
int CountSent(const Kept& kept, uint32_t id)
{
    int n = 0;
    for (const auto& k : kept) {
        if constexpr (std::is_integral_v<std::decay_t<decltype(k)>>)
            n += k == id;
        else
            n += k.first == id;
    }
    return n;
}
