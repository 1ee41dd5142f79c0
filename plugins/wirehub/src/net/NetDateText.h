#pragma once
// The date text "Thur, 03 Dec 2026 09:05:07": weekday name, day of the
// month, month name, year and the time, in local time, for the given
// moment (100-nanosecond steps, as the system object counts time). The
// answer lives in a buffer of the calling thread that its next call
// overwrites.

#include <cstdint>

const char16_t* NetDateText(int64_t time);
