#pragma once
// Time: the wall clock on the file-time scale (100-ns steps since 1601-01-01
// UTC), the local time-zone offset, and a monotonic counter for measuring.

#include <cstdint>
#include <ctime>

namespace hk {

constexpr int64_t kFileTimeTicksPerSecond = 10000000;
constexpr int64_t kFileTimeUnixEpochSeconds = 11644473600;   // 1601 to 1970

// Conversions; times before 1601 become 0.
uint64_t FileTimeFromUnix(time_t seconds, long nanoseconds);
void UnixFromFileTime(uint64_t fileTime, time_t* seconds, long* nanoseconds);

uint64_t NowFileTime();
// UTC minus local time, in seconds, daylight time included (west is positive).
int64_t TimeZoneBiasSeconds();

// The monotonic counter and its steps per second.
int64_t CounterNow();
int64_t CounterFrequency();

} // namespace hk
