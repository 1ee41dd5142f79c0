#pragma once
// When the start-up script fails the program does not start: it says why on
// standard error and, with the window system up, in a box the user closes,
// then ends with a failure status.

#include <string>

constexpr int kStartupFailedStatus = 1;

// Shows the reason (the start-up processor's own words, or a general one
// when it gave none) and answers the exit status.
int ReportStartupFailure(const std::u16string& reason);
