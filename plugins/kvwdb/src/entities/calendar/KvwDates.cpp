/*
 * Wraps the services and system objects for the calendar's time arithmetic, with fallbacks when
 * they are absent.
 */
#include "entities/calendar/KvwDates.h"

#include <limits>

#include "entities/box/KvwBoxPoints.h"

namespace {

// One day when the services are not there to say.
constexpr uint64_t kDayTicks = 864000000000ull;

} // namespace

bool KvwCanSplit(uint64_t time)
{
    // Values above the largest int64 would turn negative when passed as signed times, so they are
    // refused.
    return time <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

uint64_t KvwNow()
{
    uint64_t now = 0;
    if (IMObject* sys = pgp[hSystem])
        sys->Msg(MSG_SysGetTime, &now);
    return now;
}

bool KvwSplit(uint64_t time, bool local, TIMEFIELDS* out)
{
    IMObject* svc = pgp[hServices];
    if (!out || !svc || !KvwCanSplit(time))
        return false;
    const auto t = static_cast<int64_t>(time);
    MSGS_SvcTimeSplit m{&t, out, static_cast<uint8_t>(local ? 1 : 0)};
    svc->Msg(MSG_SvcTimeSplit, &m);
    return true;
}

uint64_t KvwJoin(const TIMEFIELDS& fields)
{
    int64_t t = 0;
    MSGS_SvcTimeJoin m{&fields, &t};
    MsgTo(pgp[hServices], MSG_SvcTimeJoin, &m);
    // The services hold a date before the scale's start below 0.
    return t < 0 ? 0 : static_cast<uint64_t>(t);
}

uint64_t KvwMidnight(uint64_t time)
{
    TIMEFIELDS f{};
    if (!KvwSplit(time, false, &f)) {
        const uint64_t day = KvwDayLength();
        // Without a split, the time is rounded down by whole day lengths counted from zero: with a
        // day of 10 units, 25 gives 20.
        return time - time % day;
    }
    f.hour = 0;
    f.minute = 0;
    f.second = 0;
    f.millisecond = 0;
    return KvwJoin(f);
}

uint64_t KvwDayLength()
{
    int64_t day = 0;
    SvcDayLength(pgp[hServices], &day);
    // A zero or negative answer falls back to kDayTicks.
    return day > 0 ? static_cast<uint64_t>(day) : kDayTicks;
}
