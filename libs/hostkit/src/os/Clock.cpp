/*
 * Converts between Unix seconds-plus-nanoseconds and a file time counted in 100-nanosecond ticks
 * from the epoch set by kFileTimeUnixEpochSeconds. It also reads the wall clock as a file time,
 * the local zone offset, and a monotonic nanosecond counter whose frequency CounterFrequency
 * reports.
 */
#include "hostkit/Clock.h"

#include <time.h>

namespace hk {

namespace {
constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerTick = 100;
} // namespace

uint64_t FileTimeFromUnix(time_t seconds, long nanoseconds)
{
    int64_t s = static_cast<int64_t>(seconds) + kFileTimeUnixEpochSeconds;
    // A time before the file-time epoch clamps to zero instead of wrapping the unsigned result.
    if (s < 0)
        return 0;
    // Nanoseconds below a whole tick are dropped: 150 ns adds one tick.
    return static_cast<uint64_t>(s) * kFileTimeTicksPerSecond + static_cast<uint64_t>(nanoseconds / kNanosPerTick);
}

void UnixFromFileTime(uint64_t fileTime, time_t* seconds, long* nanoseconds)
{
    *seconds = static_cast<time_t>(static_cast<int64_t>(fileTime / kFileTimeTicksPerSecond) - kFileTimeUnixEpochSeconds);
    *nanoseconds = static_cast<long>((fileTime % kFileTimeTicksPerSecond) * kNanosPerTick);
}

uint64_t NowFileTime()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

int64_t TimeZoneBiasSeconds()
{
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return 0;
    // tm_gmtoff is seconds east of UTC, so the negation is what local time needs added to reach
    // UTC: a zone at UTC+2 gives -7200.
    return -static_cast<int64_t>(local.tm_gmtoff);
}

int64_t CounterNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

int64_t CounterFrequency()
{
    return kNanosPerSecond;
}

} // namespace hk
