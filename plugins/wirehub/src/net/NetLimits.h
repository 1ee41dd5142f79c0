#pragma once
// How long a request may wait and how many run at once. The defaults are
// what the program uses; tests shorten the times.

#include <atomic>
#include <cstdint>

struct NetLimits {
    std::atomic<int32_t> idleMs{30000};      // a connection without progress
    std::atomic<int32_t> requestMs{120000};  // one request from connect to its last byte
    std::atomic<int32_t> maxWorkers{16};     // requests running at once; the rest wait in order
};

NetLimits& Limits();
