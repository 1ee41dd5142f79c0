#pragma once
// The calendar's date arithmetic through the services object: times are
// 100-ns steps since 1 January 1601 kept as u64, which the services split
// and join as signed values; a time past the signed range is one they
// cannot split.

#include <cstdint>

#include <drawkit.h>

// Whether the services can split the time into calendar fields.
bool KvwCanSplit(uint64_t time);

// The current time from the system object; 0 without one.
uint64_t KvwNow();

// The calendar fields of a time, in local time or as it stands; false (and
// nothing split) for a time the services cannot split.
bool KvwSplit(uint64_t time, bool local, TIMEFIELDS* out);

// The fields joined again into a time.
uint64_t KvwJoin(const TIMEFIELDS& fields);

// The start of the day of a time, split as it stands (no zone applied):
// hour, minute, second and millisecond cleared.
uint64_t KvwMidnight(uint64_t time);

// The length of one day in 100-ns steps, as the services measure it.
uint64_t KvwDayLength();
